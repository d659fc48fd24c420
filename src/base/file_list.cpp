/*
 * Holds one folder's path and its file names. setPath reads the folder itself, while setListing
 * and adopt take names read elsewhere; each calls onChanged only after both fields are updated.
 */
#include "base/file_list.h"

#include <algorithm>
#include <utility>

#include "base/folder_reader.h"

namespace lumora::base {

namespace {

constexpr auto kMaxCount = static_cast<size_t>(kMaxCount16);

std::string withoutTrailingSlashes(const std::string& folder) {
    std::string path = folder;
    // The loop stops at one character so the root stays "/": "/a/b//" becomes "/a/b" and "///"
    // becomes "/".
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

}  // namespace

Result<> FileList::setPath(const std::string& folder) {
    std::string path = withoutTrailingSlashes(folder);
    Result<FolderEntries> read = readFolder(path, Listing::FilesOnly);
    // The fields change only after a good read, so a failure leaves the old folder and names in
    // place.
    if (!read.ok()) {
        return Failure{read.error()};
    }
    setListing(path, std::move(read.value().files));
    return {};
}

void FileList::setListing(const std::string& folder, std::vector<std::string> files) {
    path_ = withoutTrailingSlashes(folder);
    names_ = std::move(files);
    if (onChanged) {
        onChanged();
    }
}

void FileList::adopt(FileList&& listed) {
    path_ = std::move(listed.path_);
    names_ = std::move(listed.names_);
    if (onChanged) {
        onChanged();
    }
}

int16_t FileList::listCount() const {
    // Names past INT16_MAX stay in names_ but are not counted, and list() returns empty text for
    // them.
    return static_cast<int16_t>(std::min(names_.size(), kMaxCount));
}

std::string FileList::list(int index) const {
    if (index < 0 || index >= listCount()) {
        return {};
    }
    return names_[static_cast<size_t>(index)];
}

}  // namespace lumora::base
