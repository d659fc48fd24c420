#pragma once
// A stand-in for the rest of the program as the slideshow window sees it: a fixed folder or a
// failure to hand out, a file list of its own, and counts of what the window asked for.

#include <functional>
#include <string>

#include "base/file_list.h"
#include "base/result.h"
#include "slideshow/show_host.h"

using namespace lumora;

namespace testing_support {

class FakeShowHost : public slideshow::ShowHost {
  public:
    base::Result<std::string> selectedFolder() override {
        ++folderReads;
        if (duringRead) {
            duringRead();
        }
        if (!folderError.empty()) {
            return base::Failure{folderError};
        }
        return folder;
    }
    base::FileList& fileList() override { return File1; }
    std::string listFilePath() override { return listFile; }
    base::Result<> showChooser() override {
        ++chooserShown;
        if (!chooserError.empty()) {
            return base::Failure{chooserError};
        }
        return {};
    }
    void unloadSlideshow() override { ++unloads; }

    std::string folder;
    std::string folderError;
    std::string chooserError;  // Enter finds no chooser to show
    std::string listFile;
    std::function<void()> duringRead;
    base::FileList File1;
    int folderReads = 0;
    int chooserShown = 0;
    int unloads = 0;
};

}  // namespace testing_support
