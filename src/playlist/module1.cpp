#include "playlist/module1.h"

#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <string>

#include "playlist/folder_walk.h"
#include "playlist/list_file.h"

namespace lumora::playlist::Module1 {

namespace {

// After the file list refused a folder of the list file: only a folder that is gone stops the
// scan; one that exists but cannot be opened is passed over.
bool hasVanished(const std::string& folder) {
    struct stat st;
    if (stat(folder.c_str(), &st) == 0) {
        return !S_ISDIR(st.st_mode);
    }
    return errno == ENOENT || errno == ENOTDIR;
}

base::Failure abandoned() {
    return {std::string(kScanAbandoned)};
}

base::Result<> collectPictures(const std::string& listFilePath, base::FileList& File1,
                               base::StringList& files, ScanProgress* progress) {
    ListFileReader reader;
    if (base::Result<> opened = reader.open(listFilePath); !opened.ok()) {
        return opened;
    }
    for (;;) {
        base::Result<std::optional<std::string>> line = reader.next();
        if (!line.ok()) {
            return base::Failure{line.error()};
        }
        if (!line.value()) {
            return {};
        }
        const std::string& folder = *line.value();
        if (progress && progress->abandoned()) {
            return abandoned();
        }
        if (const base::Result<> listed = File1.setPath(folder); !listed.ok()) {
            if (hasVanished(folder)) {
                return base::Failure{listed.error() + ", listed in " + listFilePath};
            }
            continue;
        }
        // All the folder's names, not the control's 16-bit count of them.
        for (const std::string& name : File1.names()) {
            if (isPictureName(name)) {
                files.append(playlistEntry(File1.path(), name));  // a full list drops it
                if (progress) {
                    progress->found();
                }
            }
        }
    }
}

}  // namespace

base::Result<> scannableStart(const std::string& startFolder) {
    if (startFolder.empty()) {
        return base::Failure{"No folder to scan was given"};  // "" + "/" would scan everything
    }
    if (startFolder.find_first_of("\r\n") != std::string::npos) {
        return base::Failure{"Cannot scan a folder with a line break in its name: " + startFolder};
    }
    return {};
}

base::Result<> scanFolders(const std::string& startFolder, base::FileList& File1,
                           base::StringList& files, const std::string& listFilePath,
                           ScanProgress* progress) {
    if (base::Result<> scannable = scannableStart(startFolder); !scannable.ok()) {
        return scannable;
    }
    std::string start = startFolder;
    if (start.back() != '/') {
        start += '/';
    }

    if (progress && progress->abandoned()) {
        return abandoned();  // the list file stays as the last scan left it
    }
    {
        ListFileWriter out;
        if (base::Result<> opened = out.open(listFilePath); !opened.ok()) {
            return opened;
        }
        out.writeLine(start);
        // An abandoned walk stops at its next listing.
        bool stopped = false;
        const ListFolders list =
            [&](const std::string& folder) -> base::Result<base::FolderEntries> {
            if (progress && progress->abandoned()) {
                stopped = true;
                return base::FolderEntries{};
            }
            return listFoldersOnDisk(folder);
        };
        if (base::Result<> walked = walkFolders(start, out, list); !walked.ok()) {
            return walked;
        }
        if (stopped) {
            out.discard();
            return abandoned();
        }
        if (base::Result<> closed = out.close(); !closed.ok()) {
            return closed;
        }
    }
    return collectPictures(listFilePath, File1, files, progress);
}

}  // namespace lumora::playlist::Module1
