#pragma once
// A start folder "P" in a temporary tree, the list file beside it, and the scan's inputs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/file_list.h"
#include "base/string_list.h"
#include "playlist/module1.h"
#include "support/temp_tree.h"

using namespace lumora;

namespace lumora_test {

using testing_support::readBytes;
using testing_support::TempTree;

class ScanTest : public testing::Test {
  protected:
    base::Result<> scan(const std::string& start) {
        return playlist::Module1::scanFolders(start, list, files, listFile);
    }
    base::Result<> scan() { return scan(start); }

    std::vector<std::string> entries() const {
        std::vector<std::string> all;
        for (int i = 0; i < files.count(); ++i) {
            all.push_back(files.entry(i));
        }
        return all;
    }
    std::string listText() const { return readBytes(listFile); }
    // A path below the start folder, as the scan writes and returns it.
    std::string at(const std::string& relative) const { return start + "/" + relative; }

    TempTree tree;
    std::string start = tree.path("P");
    std::string listFile = tree.path("cache/lumora/TEST.TXT");
    base::FileList list;
    base::StringList files;
};

}  // namespace lumora_test
