// Draws the program's own art into the folder given on the command line: the start screen's
// background and the icon at the sizes desktops ask for.

#include <QDir>
#include <QFile>
#include <QImageReader>

#include <cstdlib>

#include "background.h"
#include "generator_main.h"
#include "icon.h"
#include "jpeg_budget.h"

namespace {

// The start screen loads the background at once, so it is held to about a quarter megabyte.
constexpr qint64 kBackgroundTarget = 256 * 1024;
constexpr qint64 kBackgroundLeeway = 30 * 1024;

QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return QStringLiteral("%1: cannot write: %2").arg(path, file.errorString());
    }
    return {};
}

QString checkLoads(const QString& path, const QSize& size) {
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.size() != size) {
        return QStringLiteral("%1: does not load at %2×%3: %4")
            .arg(path)
            .arg(size.width())
            .arg(size.height())
            .arg(reader.errorString());
    }
    return {};
}

QStringList drawArt(const QDir& out) {
    QStringList errors;
    const QImage background = lumora::art::drawBackground();
    const QByteArray jpeg = lumora::art::encodeJpegNear(background, kBackgroundTarget);
    if (std::llabs(jpeg.size() - kBackgroundTarget) > kBackgroundLeeway) {
        errors << QStringLiteral(
                      "background.jpg: %1 bytes at best, too far from %2; change how "
                      "much detail it has")
                      .arg(jpeg.size())
                      .arg(kBackgroundTarget);
    }
    const QString backgroundPath = out.filePath(QStringLiteral("background.jpg"));
    errors << writeFile(backgroundPath, jpeg) << checkLoads(backgroundPath, background.size());

    for (const int size : {16, 48, 256}) {
        const QString path = out.filePath(QStringLiteral("icon-%1.png").arg(size));
        if (!lumora::art::drawIcon(size).save(path, "png")) {
            errors << QStringLiteral("%1: cannot write").arg(path);
        }
        errors << checkLoads(path, QSize(size, size));
    }
    errors.removeAll(QString());
    return errors;
}

}  // namespace

int main(int argc, char* argv[]) {
    return runGenerator(argc, argv, "lumora-art", drawArt);
}
