/*
 * Opens picture files, records a stamp of what was opened, and hands the open descriptor to the
 * subclass's decodeOpenFile. Both loads go through openPictureFile, so the stamp describes the
 * very file that was decoded rather than one looked up separately; load reuses loadAbandonable
 * with an abandon that nobody triggers.
 */
#include "system/picture_loader.h"

#include <sys/stat.h>

#include "base/regular_file.h"

namespace lumora::system {
namespace {

int64_t nanoseconds(const timespec& t) {
    // Seconds and nanoseconds combine into one count, so times within the same second still
    // compare by their fraction; e.g. 2 s and 5 ns give 2000000005.
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

FileStamp stampOf(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
}

}  // namespace

base::Result<OpenPicture> openPictureFile(const std::string& path) {
    base::Result<base::RegularFile> opened = base::openRegularFile(path);
    if (!opened.ok()) {
        return base::Failure{opened.error()};
    }
    base::RegularFile& file = opened.value();
    return OpenPicture{std::move(file.fd), stampOf(file.status)};
}

std::optional<FileStamp> FileStamp::of(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    return stampOf(st);
}

base::Result<Picture> PictureLoader::load(const std::string& path, int maxWidth, int maxHeight) {
    // No other thread holds this abandon, so the decode always runs to its end.
    DecodeAbandon never;
    base::Result<DecodedFile> decoded = loadAbandonable(path, maxWidth, maxHeight, never);
    if (!decoded.ok()) {
        return base::Failure{decoded.error()};
    }
    return std::move(decoded).value().picture;
}

base::Result<DecodedFile> PictureLoader::loadAbandonable(const std::string& path, int maxWidth,
                                                         int maxHeight, DecodeAbandon& abandon) {
    const base::Result<OpenPicture> opened = openPictureFile(path);
    if (!opened.ok()) {
        return base::Failure{opened.error()};
    }
    const OpenPicture& file = opened.value();
    // Only an open failure fails here; a decode failure travels inside DecodedFile, together with
    // the stamp.
    return DecodedFile{file.stamp, decodeOpenFile(file.fd.get(), maxWidth, maxHeight, abandon)};
}

}  // namespace lumora::system
