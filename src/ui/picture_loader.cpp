/*
 * Loads a picture file through Qt's image reader, accepting only a regular file, and has the
 * reader decode it already reduced to fit the bounds. The orientation tag is read first: for a
 * quarter turn the stored size is swapped to the upright size, the fit is worked out upright, and
 * the scaled size is swapped back before it goes to the reader. An empty path returns ok with an
 * empty picture.
 */
#include "ui/picture_loader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QImageReader>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace ui {
namespace {

// Opens regular files only and never blocks: a FIFO or a device named like a picture must not
// hang the show.
bool openRegularFile(const std::string& path, QFile& file, std::string& error) {
    // O_NONBLOCK keeps open from waiting on a FIFO with no writer; fstat then tests the type of
    // the file actually opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "not a regular file";
        return false;
    }
    // With AutoCloseHandle the QFile owns the descriptor and closes it; it is closed here only
    // when QFile refuses it.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        error = "cannot be opened";
        return false;
    }
    return true;
}

// Only shrinks, width first and then height, keeping proportions, never below 1×1: 4000×3000 into
// 1920×1080 gives 1920×1440, then 1440×1080.
QSize fitWithin(QSize natural, int maxWidth, int maxHeight) {
    double w = natural.width();
    double h = natural.height();
    if (maxWidth > 0 && w > maxWidth) {
        h = maxWidth / w * h;
        w = maxWidth;
    }
    if (maxHeight > 0 && h > maxHeight) {
        w = maxHeight / h * w;
        h = maxHeight;
    }
    return {std::max(1, static_cast<int>(std::lround(w))),
            std::max(1, static_cast<int>(std::lround(h)))};
}

}  // namespace

LoadResult PictureLoader::load(const std::string& path, int maxWidth, int maxHeight) const {
    LoadResult result;
    if (path.empty()) {
        return result;
    }
    QFile file;
    if (!openRegularFile(path, file, result.error)) {
        result.ok = false;
        return result;
    }
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    QSize stored = reader.size();
    if (!stored.isValid()) {
        result.ok = false;
        result.error = "not a picture this program can read";
        return result;
    }
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize upright = turned ? stored.transposed() : stored;
    const QSize target = fitWithin(upright, maxWidth, maxHeight);
    // An unchanged size sets no scaled size, so the reader decodes at full size.
    if (target != upright) {
        reader.setScaledSize(turned ? target.transposed() : target);
    }
    QImage image = reader.read();
    if (image.isNull()) {
        result.ok = false;
        result.error = reader.errorString().toStdString();
        return result;
    }
    result.picture = Picture(std::move(image), upright.width(), upright.height());
    return result;
}

}  // namespace ui
