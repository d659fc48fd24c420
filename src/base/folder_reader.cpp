/*
 * Lists one folder's visible entries as plain files, subfolders or both, with each list sorted by
 * nameLess. Entry kinds come from readdir's d_type where it is definite and from fstatat
 * otherwise. Open and read errors become failures that give the reason and the folder.
 */
#include "base/folder_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace lumora::base {

namespace {

enum class Kind { Other, File, Folder };

// Lets unique_ptr close the directory on every return, the early failures included.
struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

unsigned char lowerAscii(unsigned char c) {
    // Only A to Z fold; bytes from 128 up compare as they are.
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// d_type answers for nearly every entry; only links and file systems that leave it unknown need
// a stat, which follows links so a link to a folder lists as a folder.
Kind kindOf(int dirFd, const dirent& entry) {
    switch (entry.d_type) {
        case DT_DIR:
            return Kind::Folder;
        case DT_REG:
            return Kind::File;
        case DT_UNKNOWN:
        case DT_LNK:
            break;
        default:
            return Kind::Other;
    }
    struct stat st;
    if (fstatat(dirFd, entry.d_name, &st, 0) != 0) {
        return Kind::Other;  // dangling link or vanished entry
    }
    if (S_ISDIR(st.st_mode)) {
        return Kind::Folder;
    }
    return S_ISREG(st.st_mode) ? Kind::File : Kind::Other;
}

// The reason comes first: notices are read in a narrow status label.
Failure fail(const std::string& folder, const char* what, int err) {
    return {what + folder + " (" + std::strerror(err) + ")"};
}

}  // namespace

bool nameLess(std::string_view a, std::string_view b) {
    // The shared prefix is compared ignoring ASCII case, then the shorter name goes first, so "ab"
    // precedes "Abc".
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char ca = lowerAscii(static_cast<unsigned char>(a[i]));
        const unsigned char cb = lowerAscii(static_cast<unsigned char>(b[i]));
        if (ca != cb) {
            return ca < cb;
        }
    }
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    // Equal but for case: std::string_view compares as unsigned char.
    return a < b;
}

Result<FolderEntries> readFolder(const std::string& folder, Listing what) {
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir) {
        const int err = errno;
        // A missing path, or a path through a file, reads as not found; any other failure, such as
        // denied permission, reads as cannot open.
        if (err == ENOENT || err == ENOTDIR) {
            return fail(folder, "Folder not found: ", err);
        }
        return fail(folder, "Cannot open folder: ", err);
    }

    const bool wantFiles = what != Listing::FoldersOnly;
    const bool wantFolders = what != Listing::FilesOnly;
    FolderEntries out;
    if (wantFiles) {
        out.files.reserve(64);
    }
    if (wantFolders) {
        out.folders.reserve(16);
    }

    const int fd = dirfd(dir.get());
    for (;;) {
        // errno is cleared first because readdir returns null both at the end and on error, and
        // only errno tells them apart.
        errno = 0;
        const dirent* entry = readdir(dir.get());
        if (!entry) {
            if (errno != 0) {
                const int err = errno;
                return fail(folder, "Cannot read folder: ", err);
            }
            break;
        }
        if (entry->d_name[0] == '.') {
            continue;  // hidden, and "." and ".."
        }
        // Entries whose d_type already shows an unwanted kind are dropped without calling kindOf.
        // Links and unknown kinds still go through kindOf and are filtered in the switch.
        if (entry->d_type == DT_REG && !wantFiles) {
            continue;
        }
        if (entry->d_type == DT_DIR && !wantFolders) {
            continue;
        }
        switch (kindOf(fd, *entry)) {
            case Kind::File:
                if (wantFiles) {
                    out.files.emplace_back(entry->d_name);
                }
                break;
            case Kind::Folder:
                if (wantFolders) {
                    out.folders.emplace_back(entry->d_name);
                }
                break;
            case Kind::Other:
                break;
        }
    }

    // Sorting happens after the loop because readdir gives no set order. nameLess breaks case ties
    // by bytes, so each run yields the same order.
    const auto less = [](const std::string& a, const std::string& b) { return nameLess(a, b); };
    std::sort(out.files.begin(), out.files.end(), less);
    std::sort(out.folders.begin(), out.folders.end(), less);
    return out;
}

}  // namespace lumora::base
