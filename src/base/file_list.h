#pragma once
// The file list control's model: the plain files of one folder, hidden ones left out, in name
// order. The chooser draws it; the folder scan lists every folder through it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/result.h"

namespace lumora::base {

// The control's count is a signed 16-bit number, as the chooser reads it, so it lists at most
// this many names of a folder.
constexpr int16_t kMaxCount16 = INT16_MAX;

class FileList {
  public:
    // Points the list at a folder (a trailing '/' is accepted). A folder that does not exist or
    // cannot be read is a failure: the list keeps its previous folder and the error says why.
    Result<> setPath(const std::string& folder);

    // Takes a listing of `folder`'s plain files read elsewhere (off the window's thread, say), as
    // if this list had been pointed there.
    void setListing(const std::string& folder, std::vector<std::string> files);

    // Takes the folder and names another list read (on another thread, say), as if this one
    // had been pointed there.
    void adopt(FileList&& listed);

    // The folder as the control reports it: no trailing '/', except for the root "/".
    const std::string& path() const { return path_; }
    int16_t listCount() const;
    std::string list(int index) const;  // empty text outside 0..listCount()-1
    // Every name of the folder, past what the control lists: the scan collects them all.
    const std::vector<std::string>& names() const { return names_; }

    std::function<void()> onChanged;  // the widget that draws the list redraws itself

  private:
    std::string path_;
    std::vector<std::string> names_;
};

}  // namespace lumora::base
