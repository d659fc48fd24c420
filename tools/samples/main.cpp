// Draws the sample collection bundled with the program into the folder given on the command line.

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "catalogue.h"
#include "extras.h"
#include "generator_main.h"
#include "picture_file.h"
#include "sample_picture.h"

namespace {

using namespace lumora::samples;

// Grain keeps JPEGs looking like photographs; in GIF, TIFF and PNG it would only bloat the file.
bool wantsGrain(Format format) {
    return format == Format::Jpeg || format == Format::Bmp || format == Format::Tga;
}

// Draws, writes and reads back one sample; returns an error message, or empty on success.
QString makeSample(const QDir& root, const Sample& sample, int number) {
    const QString path = root.filePath(QString::fromUtf8(sample.path));
    const std::optional<Format> format = formatOf(path);
    if (!format) {
        return QStringLiteral("%1: no picture format has this suffix").arg(path);
    }
    if (!QDir().mkpath(QFileInfo(path).path())) {
        return QStringLiteral("%1: cannot create its folder").arg(path);
    }
    const QImage image = drawSample(sample.width, sample.height, sample.scene,
                                    static_cast<std::uint64_t>(number) * 0x51ed2701u,
                                    QString::number(number), wantsGrain(*format));
    Encoding encoding;
    // Half the TGA files store their rows top-down, as some programs write them.
    encoding.tgaRows = number % 2 ? RowOrder::TopDown : RowOrder::BottomUp;
    QString error = writePicture(image, path, encoding);
    if (error.isEmpty()) {
        error = checkPicture(path, image);
    }
    return error.isEmpty() ? QString() : QStringLiteral("%1: %2").arg(path, error);
}

QStringList makeCollection(const QDir& root) {
    // Each sample has its own seed, so sharing them out over threads changes nothing drawn.
    const auto samples = catalogue();
    std::atomic<std::size_t> next{0};
    std::mutex errorsLock;
    QStringList errors;
    const auto work = [&] {
        for (std::size_t i = next++; i < samples.size(); i = next++) {
            const QString error = makeSample(root, samples[i], static_cast<int>(i) + 1);
            if (!error.isEmpty()) {
                const std::lock_guard lock(errorsLock);
                errors << error;
            }
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::jthread> workers;
    for (unsigned t = 1; t < threads; ++t) {
        workers.emplace_back(work);
    }
    work();
    workers.clear();

    if (const QString error = writeExtras(root); !error.isEmpty()) {
        errors << error;
    }
    return errors;
}

}  // namespace

int main(int argc, char* argv[]) {
    return runGenerator(argc, argv, "lumora-samples", makeCollection);
}
