#pragma once
// The folder scan behind the playlist: walks a start folder three levels deep, writes every
// folder it finds to a list file, then collects the pictures of those folders into a playlist.

#include <atomic>
#include <string>
#include <string_view>

#include "base/file_list.h"
#include "base/result.h"
#include "base/string_list.h"

namespace lumora::playlist::Module1 {

// What a scan running on another thread tells the window (how many pictures it has found so
// far), and what the window tells it (stop: the result is no longer wanted). Both sides may
// use it at once.
class ScanProgress {
  public:
    int picturesFound() const { return found_.load(std::memory_order_relaxed); }
    void found() { found_.fetch_add(1, std::memory_order_relaxed); }
    void abandon() { abandoned_.store(true, std::memory_order_relaxed); }
    bool abandoned() const { return abandoned_.load(std::memory_order_relaxed); }

  private:
    std::atomic<int> found_{0};
    std::atomic<bool> abandoned_{false};
};

// Appends the pictures under `startFolder` (itself and three levels below) to `files`, listing
// each folder through `File1`. The folder list goes to `listFilePath` (its folder is made when
// missing). On failure the scan stops; nothing is appended unless the failure comes while
// collecting, in which case what was appended before it stays. A playlist at its capacity
// drops further pictures, which is no failure.
// A failure's error names the folder or file concerned and the reason. With `progress`, every
// picture found is counted there, and an abandoned scan stops at its next folder with a failure.
// Whether a scan can start at `startFolder`: a failure says why not (none given, or a line break
// in its name, which the list file's lines cannot hold).
base::Result<> scannableStart(const std::string& startFolder);

base::Result<> scanFolders(const std::string& startFolder, base::FileList& File1,
                           base::StringList& files, const std::string& listFilePath,
                           ScanProgress* progress = nullptr);

// The failure of a scan stopped by ScanProgress::abandon.
inline constexpr std::string_view kScanAbandoned = "The folder scan was abandoned";

// $XDG_CACHE_HOME/lumora/TEST.TXT when that variable is an absolute path, otherwise
// $HOME/.cache/lumora/TEST.TXT.
std::string defaultListFilePath();

// A file name the playlist takes: judged by its last four characters, ignoring ASCII case.
bool isPictureName(std::string_view name);

// The playlist entry for `name` in `folder` as a file list reports it ("/" for the root).
std::string playlistEntry(const std::string& folder, std::string_view name);

}  // namespace lumora::playlist::Module1
