/*
 * Writes the collection's non-picture extras under a root folder: a readme, a text file named .doc
 * with CRLF line ends, and a PNG drawn by drawSample, written and then checked with checkPicture.
 * Each step stops at the first failure and returns its message, so an empty string means all three
 * were written.
 */
#include "extras.h"

#include <QFile>

#include "picture_file.h"
#include "sample_picture.h"

namespace lumora::samples {

namespace {

constexpr char kReadme[] =
    "Lumora sample collection\n"
    "========================\n"
    "\n"
    "One hundred pictures to try the slideshow with, numbered 1 to 100 and spread over\n"
    "folders up to three levels deep. Every picture was drawn by a small program that\n"
    "is part of Lumora's build, so they can be shared freely.\n"
    "\n"
    "Formats: JPEG, GIF, BMP, TIFF and TGA, in many sizes from 320x240 to 4000x1000.\n"
    "\n"
    "archive/old/deeper/deepest/ is one level deeper than Lumora looks, so the\n"
    "pictures there never appear in a slideshow.\n";

constexpr char kNotes[] =
    "Notes\r\n"
    "\r\n"
    "This is a plain text file with a .doc name. It is here to show that Lumora\r\n"
    "only picks up pictures and passes over everything else in a folder.\r\n";

QString writeText(const QString& path, const char* text) {
    QFile file(path);
    // write(const char*) stops at the terminating null, so the constant's trailing zero is not
    // written.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) < 0) {
        return QStringLiteral("%1: cannot write: %2").arg(path, file.errorString());
    }
    return {};
}

}  // namespace

QString writeExtras(const QDir& root) {
    // mkpath also creates travel and travel/2020, which notes.doc and the PNG both need.
    if (!root.mkpath(QStringLiteral("travel/2020/summer"))) {
        return QStringLiteral("%1: cannot create the travel folders").arg(root.path());
    }
    // The list is built first, so both texts are written before either error is looked at; the
    // first non-empty message is returned.
    for (const QString& error :
         {writeText(root.filePath(QStringLiteral("readme.txt")), kReadme),
          writeText(root.filePath(QStringLiteral("travel/notes.doc")), kNotes)}) {
        if (!error.isEmpty()) {
            return error;
        }
    }
    const QString png = root.filePath(QStringLiteral("travel/2020/summer/postcard.png"));
    const QImage postcard =
        drawSample(800, 600, painting::Scene::Landscape, 0x706e67, QStringLiteral("PNG"), false);
    QString error = writePicture(postcard, png, {});
    if (error.isEmpty()) {
        error = checkPicture(png, postcard);
    }
    // The PNG's path is put in front of its message; the text errors already carry theirs.
    return error.isEmpty() ? QString() : QStringLiteral("%1: %2").arg(png, error);
}

}  // namespace lumora::samples
