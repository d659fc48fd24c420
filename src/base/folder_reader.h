#pragma once
// One pass over a folder: its plain files and its subfolders, hidden names left out, in name
// order. Names are raw bytes; nothing here assumes they are valid UTF-8.

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace lumora::base {

// What a caller needs from the pass; skipping the other kind saves a string per entry.
enum class Listing { All, FilesOnly, FoldersOnly };

struct FolderEntries {
    std::vector<std::string> files;
    std::vector<std::string> folders;
};

// A folder that does not exist, is not a folder or cannot be listed is a failure whose error
// names the folder and why.
Result<FolderEntries> readFolder(const std::string& folder, Listing what = Listing::All);

// Case-insensitive on ASCII letters, ties broken by the exact bytes, so the order is total.
bool nameLess(std::string_view a, std::string_view b);

}  // namespace lumora::base
