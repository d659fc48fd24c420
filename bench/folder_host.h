#pragma once
// The rest of the program as the benchmarks need it: a fixed folder to show and a list file.

#include <string>

#include "base/file_list.h"
#include "slideshow/show_host.h"

using namespace lumora;

namespace bench {

class FolderHost : public slideshow::ShowHost {
  public:
    FolderHost(std::string folder, std::string listFile)
        : folder_(std::move(folder)), listFile_(std::move(listFile)) {}
    base::Result<std::string> selectedFolder() override { return folder_; }
    base::FileList& fileList() override { return fileList_; }
    std::string listFilePath() override { return listFile_; }
    base::Result<> showChooser() override { return {}; }
    void unloadSlideshow() override {}

  private:
    std::string folder_;
    std::string listFile_;
    base::FileList fileList_;
};

}  // namespace bench
