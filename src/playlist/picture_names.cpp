/*
 * Decides which file names count as pictures, by their last four characters, and builds playlist
 * entries by joining a folder and a name with exactly one slash between them.
 */
#include <array>

#include "playlist/module1.h"

namespace lumora::playlist::Module1 {

bool isPictureName(std::string_view name) {
    static constexpr std::array<std::string_view, 9> kEndings = {
        "jpeg", ".jpg", ".gif", ".bmp", ".tif", ".jpe", ".pic", ".tga", "tiff"};
    if (name.size() < 4) {
        return false;  // every ending is four characters long
    }
    char tail[4];
    for (size_t i = 0; i < 4; ++i) {
        // Only ASCII capitals are lowered, so "PHOTO.JPG" matches ".jpg", while every other byte
        // is compared as stored.
        const char c = name[name.size() - 4 + i];
        tail[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    const std::string_view lowered(tail, 4);
    for (std::string_view ending : kEndings) {
        if (lowered == ending) {
            return true;
        }
    }
    return false;
}

std::string playlistEntry(const std::string& folder, std::string_view name) {
    std::string entry;
    entry.reserve(folder.size() + 1 + name.size());
    entry += folder;
    // An empty folder or one without a trailing slash gets one, so "/" and "a.gif" give "/a.gif",
    // not "//a.gif".
    if (entry.empty() || entry.back() != '/') {
        entry += '/';
    }
    entry += name;
    return entry;
}

}  // namespace lumora::playlist::Module1
