#pragma once
// Passes 1 to 3 of the scan: the folders of the first three levels below the start folder,
// written to the list file in walk order.

#include <functional>
#include <string>

#include "base/folder_reader.h"
#include "base/result.h"
#include "playlist/list_file.h"
#include "playlist/module1.h"

namespace lumora::playlist::Module1 {

// The walk's table has records 0..2000 and every record slots 0..2000. Only what the walk finds
// is kept; these numbers are checked, never allocated.
inline constexpr size_t kTableSize = 2001;

// Lists the subfolders of one folder; the walk reads the file system only through it.
using ListFolders = std::function<base::Result<base::FolderEntries>(const std::string& folder)>;
base::Result<base::FolderEntries> listFoldersOnDisk(const std::string& folder);

// `start` ends with '/' and is already the list file's first line. A folder that is missing
// when the walk lists it, even one found a pass earlier, has no subfolders.
base::Result<> walkFolders(const std::string& start, ListFileWriter& out,
                           const ListFolders& list = listFoldersOnDisk);

}  // namespace lumora::playlist::Module1
