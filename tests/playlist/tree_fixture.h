#pragma once
// A small folder tree in a fresh temporary folder; everything in it goes away with the object,
// folders a test locked included.

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace lumora_test {

class TempTree {
  public:
    TempTree() {
        std::string base = testing::TempDir();
        if (base.empty() || base.back() != '/') {
            base += '/';
        }
        std::string pattern = base + "lumora_tree_XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp " << pattern << ": " << std::strerror(errno);
        }
        root_ = pattern;
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;
    ~TempTree() { removeAll(root_); }

    // The tree's folder, without a trailing '/'.
    const std::string& root() const { return root_; }
    std::string path(const std::string& relative) const { return root_ + "/" + relative; }

    // Makes `relative` and any missing folder above it.
    void folder(const std::string& relative) const {
        for (size_t slash = 0; slash != std::string::npos;) {
            slash = relative.find('/', slash + 1);
            const std::string part = path(relative.substr(0, slash));
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
                ADD_FAILURE() << "mkdir " << part << ": " << std::strerror(errno);
            }
        }
    }

    // An empty file; its folders are made as needed.
    void file(const std::string& relative) const {
        const size_t slash = relative.rfind('/');
        if (slash != std::string::npos) {
            folder(relative.substr(0, slash));
        }
        std::FILE* f = std::fopen(path(relative).c_str(), "wb");
        if (f == nullptr) {
            ADD_FAILURE() << "create " << path(relative) << ": " << std::strerror(errno);
            return;
        }
        std::fclose(f);
    }

    void link(const std::string& target, const std::string& relative) const {
        if (symlink(target.c_str(), path(relative).c_str()) != 0) {
            ADD_FAILURE() << "symlink " << relative << ": " << std::strerror(errno);
        }
    }

    // Removes a file or a whole folder, links not followed.
    static void removeAll(const std::string& target) {
        struct stat st;
        if (lstat(target.c_str(), &st) != 0) {
            return;
        }
        if (!S_ISDIR(st.st_mode)) {
            unlink(target.c_str());
            return;
        }
        chmod(target.c_str(), 0700);
        if (DIR* dir = opendir(target.c_str())) {
            while (const dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..") {
                    removeAll(target + "/" + name);
                }
            }
            closedir(dir);
        }
        rmdir(target.c_str());
    }

  private:
    std::string root_;
};

inline std::string readBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Locks a folder against listing (mode 000); root feels it only without its rights.
inline void lockFolder(const std::string& folder) {
    chmod(folder.c_str(), 0);
}

}  // namespace lumora_test
