#include "playlist/folder_walk.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/folder_reader.h"

namespace lumora::playlist::Module1 {

namespace {

// A level-1 folder and the names of its subfolders (record i of pass 2).
struct Level1 {
    std::string path;
    std::vector<std::string> names;
};

base::Failure tableFull(const std::string& folder) {
    return {"Folder table full, too many folders to scan: " + folder};
}

bool breaksLine(const std::string& name) {
    return name.find_first_of("\r\n") != name.npos;
}

// The subfolders of `folder` that fit on one line of the list file. A folder that cannot be
// opened (no permission, like lost+found) or that has vanished has none: only the collecting
// pass fails, on a folder of the list file that is gone.
std::vector<std::string> listSubfolders(const ListFolders& list, const std::string& folder) {
    std::vector<std::string> names = list(folder).valueOr({}).folders;
    names.erase(std::remove_if(names.begin(), names.end(), breaksLine), names.end());
    return names;
}

}  // namespace

base::Result<base::FolderEntries> listFoldersOnDisk(const std::string& folder) {
    return base::readFolder(folder, base::Listing::FoldersOnly);
}

base::Result<> walkFolders(const std::string& start, ListFileWriter& out, const ListFolders& list) {
    // Pass 1: record 0 holds the level-1 names in slots 0, 1, ...
    const std::vector<std::string> names = listSubfolders(list, start);
    std::vector<Level1> level1;
    level1.reserve(names.size());
    for (const std::string& name : names) {
        if (level1.size() >= kTableSize) {
            return tableFull(start);
        }
        out.writeLine(start, name);
        level1.push_back({start + name + '/', {}});
    }

    // Pass 2: records 1..L1 hold the level-2 names in slots 1, 2, ...
    for (size_t i = 1; i <= level1.size(); ++i) {
        Level1& record = level1[i - 1];
        if (i >= kTableSize) {
            return tableFull(record.path);
        }
        record.names = listSubfolders(list, record.path);
        if (record.names.size() >= kTableSize) {
            return tableFull(record.path);
        }
    }

    // Pass 3: one record per listing, the level-1 folder itself first, then each level-2 one.
    size_t next = level1.size() + 1;
    std::string folder;
    for (Level1& record : level1) {
        for (size_t k = 0; k <= record.names.size(); ++k) {
            folder = record.path;
            if (k > 0) {
                folder += record.names[k - 1];
                folder += '/';
            }
            if (next >= kTableSize) {
                return tableFull(folder);
            }
            size_t count = 0;
            for (const std::string& name : listSubfolders(list, folder)) {
                if (++count >= kTableSize) {
                    return tableFull(folder);
                }
                out.writeLine(folder, name);
            }
            ++next;
        }
        record.names = {};  // no longer needed
    }
    return {};
}

}  // namespace lumora::playlist::Module1
