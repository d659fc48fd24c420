#pragma once
// Passes 1 to 3 of the scan: the folders of the first three levels below the start folder,
// written to the list file in walk order.

#include <string>

#include "playlist/list_file.h"
#include "playlist/module1.h"

namespace Module1 {

// The walk's table has records 0..2000 and every record slots 0..2000. Only what the walk finds
// is kept; these numbers are checked, never allocated.
inline constexpr size_t kTableSize = 2001;

// `start` ends with '/' and is already the list file's first line.
ScanResult walkFolders(const std::string& start, ListFileWriter& out);

}  // namespace Module1
