#include "picture_collection.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace e2e {
namespace {

// Sizes chosen for a 1280 x 1024 screen: one that fits, one larger both ways, one too wide,
// one too tall. The colours are far from each other and from grey caption text. In the order of
// PictureCollection::Slot.
const std::vector<CollectionPicture> kPlaylist = {
    {"a/1 red.bmp", {200, 100}, QColor(220, 30, 30)},
    {"a/2 green.jpg", {2560, 2048}, QColor(30, 200, 60)},
    {"a/3 blue.bmp", {1600, 400}, QColor(40, 60, 220)},
    {"b/1 yellow.jpeg", {300, 1500}, QColor(240, 220, 40)},
    {"b/2 broken.jpg", {}, {}},
    {"b/3 teal.bmp", {120, 90}, QColor(20, 150, 150)},
    {"b/c/magenta.bmp", {640, 480}, QColor(210, 40, 200)},
};

// Four levels below the collection, one too deep for a scan of all of it; a scan from b/ takes it.
const CollectionPicture kDeep = {"b/c/d/e/orange.bmp", {64, 64}, QColor(250, 140, 20)};

// Every folder of the tree, in the order a scan lists them.
const QStringList kFolders = {"", "a/", "b/", "b/c/", "b/c/d/", "b/c/d/e/"};
constexpr int kScanDepth = 3;

}  // namespace

PictureCollection::PictureCollection(const QString& program)
    : PictureCollection(program, kPlaylist) {
    if (ok()) {
        write(kDeep);
    }
}

PictureCollection::PictureCollection(const QString& program,
                                     std::vector<CollectionPicture> playlist)
    : playlist_(std::move(playlist)) {
    if (!prefix_.isValid()) {
        failure_ = "no temporary folder";
        return;
    }
    // The program and its decoder, laid out as installed: bin/ and libexec/lumora/.
    const QString decoder = QFileInfo(program).path() + "/../libexec/lumora/lumora-decoder";
    if (!copyExecutable(program, programPath()) ||
        !copyExecutable(decoder, prefix_.path() + "/libexec/lumora/lumora-decoder")) {
        return;
    }
    for (const CollectionPicture& picture : playlist_) {
        if (!write(picture)) {
            return;
        }
    }
}

bool PictureCollection::copyExecutable(const QString& from, const QString& to) {
    if (!QDir().mkpath(QFileInfo(to).path()) || !QFile::copy(from, to) ||
        !QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                       QFile::ReadGroup | QFile::ExeGroup)) {
        failure_ = "cannot copy " + from + " to " + to;
        return false;
    }
    return true;
}

bool PictureCollection::write(const CollectionPicture& picture) {
    const QString path = folder() + "/" + picture.relativePath;
    if (!QDir().mkpath(QFileInfo(path).path())) {
        failure_ = "cannot make the folder of " + path;
        return false;
    }
    bool written = false;
    if (picture.readable()) {
        QImage image(picture.size, QImage::Format_RGB32);
        image.fill(picture.colour);
        written = image.save(path, nullptr, 100);
    } else {
        QFile file(path);  // named like a picture, but no decoder takes it
        written = file.open(QIODevice::WriteOnly) && file.write("this is not a picture\n") > 0;
    }
    if (!written) {
        failure_ = "cannot write " + path;
    }
    return written;
}

QString PictureCollection::programPath() const {
    return prefix_.path() + "/bin/lumora";
}

QString PictureCollection::folder() const {
    return prefix_.path() + "/share/lumora/pictora";
}

QStringList PictureCollection::scannedFolders(const QString& start) const {
    QStringList folders;
    const QString relative = QDir(folder()).relativeFilePath(start);
    const QString prefix = relative == "." ? "" : relative + "/";
    for (const QString& f : kFolders) {
        if (f.startsWith(prefix) && f.mid(prefix.size()).count('/') <= kScanDepth) {
            folders << folder() + "/" + f;
        }
    }
    return folders;
}

}  // namespace e2e
