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

ScanResult tableFull(const std::string& folder) {
    return base::Result::failure("Folder table full, too many folders to scan: " + folder);
}

bool breaksLine(const std::string& name) {
    return name.find_first_of("\r\n") != name.npos;
}

// The subfolders of `folder` that fit on one line of the list file. A folder that cannot be
// opened (no permission, like lost+found) or that has vanished has none: only the collecting
// pass fails, on a folder of the list file that is gone.
void listSubfolders(const ListFolders& list, const std::string& folder,
                    base::FolderEntries& entries) {
    if (!list(folder, entries).ok) {
        entries.folders.clear();
        return;
    }
    auto& names = entries.folders;
    names.erase(std::remove_if(names.begin(), names.end(), breaksLine), names.end());
}

}  // namespace

base::Result listFoldersOnDisk(const std::string& folder, base::FolderEntries& entries) {
    return base::readFolder(folder, entries, base::Listing::FoldersOnly);
}

ScanResult walkFolders(const std::string& start, ListFileWriter& out, const ListFolders& list) {
    base::FolderEntries entries;

    // Pass 1: record 0 holds the level-1 names in slots 0, 1, ...
    listSubfolders(list, start, entries);
    std::vector<Level1> level1;
    level1.reserve(entries.folders.size());
    for (std::string& name : entries.folders) {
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
        listSubfolders(list, record.path, entries);
        if (entries.folders.size() >= kTableSize) {
            return tableFull(record.path);
        }
        record.names = std::move(entries.folders);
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
            listSubfolders(list, folder, entries);
            size_t count = 0;
            for (const std::string& name : entries.folders) {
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
