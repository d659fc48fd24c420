/*
 * Makes one test's scratch folder and fills it. The constructor creates a uniquely named folder
 * under /dev/shm or the system temporary folder, and the destructor deletes it recursively. Errors
 * become non-fatal test failures and the call goes on, so a failed mkdtemp leaves root_ empty and
 * ok() false. folder, file and picture first make any missing parent folders.
 */
#include "support/temp_tree.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testing_support {

TempTree::TempTree(Storage storage) {
    // Memory falls back to the temporary folder when /dev/shm is not writable.
    std::string base = storage == Storage::Memory && ::access("/dev/shm", W_OK) == 0
                           ? std::string("/dev/shm")
                           : std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/lumora-test-XXXXXX";
    // mkdtemp fills in the XXXXXX inside pattern's own buffer, so on success pattern names the
    // created folder.
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "mkdtemp " << pattern << ": " << std::strerror(errno);
        return;
    }
    root_ = pattern;
}

TempTree::~TempTree() {
    if (ok()) {
        removeAll(root_);
    }
}

std::string TempTree::folder(const std::string& relative) const {
    std::error_code ec;
    std::filesystem::create_directories(path(relative), ec);
    if (ec) {
        ADD_FAILURE() << "mkdir " << path(relative) << ": " << ec.message();
    }
    return path(relative);
}

std::string TempTree::file(const std::string& relative, const std::string& content) const {
    // A bare name like "a.txt" has an empty parent, so this only makes the existing root again,
    // which is not an error.
    folder(std::filesystem::path(relative).parent_path().string());
    std::ofstream out(path(relative), std::ios::binary);
    if (!out) {
        ADD_FAILURE() << "create " << path(relative);
    }
    out << content;
    return path(relative);
}

std::string TempTree::picture(const std::string& relative, int width, int height, QColor colour,
                              const char* format) const {
    folder(std::filesystem::path(relative).parent_path().string());
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    // The save result is not checked; a null format lets Qt choose by the name's ending.
    image.save(QString::fromStdString(path(relative)), format);
    return path(relative);
}

void TempTree::link(const std::string& target, const std::string& relative) const {
    if (symlink(target.c_str(), path(relative).c_str()) != 0) {
        ADD_FAILURE() << "symlink " << relative << ": " << std::strerror(errno);
    }
}

void TempTree::removeAll(const std::string& target) {
    struct stat st;
    // lstat, not stat, so a link is unlinked itself and never followed into its target.
    if (lstat(target.c_str(), &st) != 0) {
        return;
    }
    if (!S_ISDIR(st.st_mode)) {
        unlink(target.c_str());
        return;
    }
    // A folder locked with mode 000 cannot be listed, so it is opened up before it is read and
    // emptied.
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

std::string readBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void lockFolder(const std::string& folder) {
    chmod(folder.c_str(), 0);
}

}  // namespace testing_support
