#pragma once
// What the slideshow window needs from the rest of the program: the folder chooser's selected
// folder and file list, the list file's place, and the way to a new slideshow. The program wires
// it, so the slideshow and the chooser never include each other.

#include <string>

#include "base/file_list.h"
#include "base/result.h"

namespace lumora::slideshow {

class ShowHost {
  public:
    virtual ~ShowHost() = default;
    // The chooser's selected folder; the first read creates the chooser hidden. Pending events
    // may run inside this call. A failure says why no folder could be had.
    virtual base::Result<std::string> selectedFolder() = 0;
    // The chooser's file list, through which the scan lists every folder.
    virtual base::FileList& fileList() = 0;
    virtual std::string listFilePath() = 0;
    // New slideshow: show the chooser (creating it if need be), then let go of this window.
    // A failure, with the reason, when no chooser could be put on screen.
    virtual base::Result<> showChooser() = 0;
    virtual void unloadSlideshow() = 0;
};

}  // namespace lumora::slideshow
