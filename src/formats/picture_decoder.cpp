/*
 * Decodes an open picture file into a Picture bounded by the caller's size. decodeAsStored sniffs
 * the format from the first bytes, refuses headers whose claims exceed the pixel limit or the
 * file's length, and hands the file to the JPEG, TIFF, BMP bit-field, stb or Qt path. Each path
 * asks planDecode for its target: Qt's reader shrinks while decoding when it can, and loadWhole
 * scales a full decode afterwards. decodePictureFile then converts only a successful result to the
 * display's colours.
 */
#include "formats/picture_decoder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QColorSpace>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "formats/bmp_bit_fields.h"
#include "formats/claimed_size.h"
#include "formats/decode_plan.h"
#include "formats/display_colours.h"
#include "formats/jpeg_decoder.h"
#include "formats/picture_format.h"
#include "formats/stb_decoder.h"
#include "formats/tiff_decoder.h"

namespace lumora::formats {

using system::Picture;

namespace {

constexpr const char* kUnknownFormat = "not a picture this program can read";
constexpr const char* kTooLarge = "too large to show";
constexpr const char* kTooShort = "too short for the size its header claims";

// Qt refuses any image over its allocation limit (128 MB by default, about 33 MP). Our own plan
// already bounds every decode, so the limit only has to let the planned ones through.
void raiseQtAllocationLimit() {
    static std::once_flag once;
    std::call_once(once, [] {
        // kFullDecodePixelLimit pixels at 8 bytes each, in megabytes, plus one to round up;
        // std::max never lowers a larger limit already set, and call_once sets it once across
        // threads.
        constexpr int kMegabytes = static_cast<int>(kFullDecodePixelLimit * 8 / (1024 * 1024)) + 1;
        QImageReader::setAllocationLimit(std::max(QImageReader::allocationLimit(), kMegabytes));
    });
}

base::Result<Picture> loadWithQt(int fd, int maxWidth, int maxHeight, bool runLengthBmp = false) {
    raiseQtAllocationLimit();
    // The reader starts at the descriptor's current position, and readStbHeader, tried before the
    // last fallback, leaves that position undefined.
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        return base::Failure{"cannot be read"};
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        return base::Failure{"cannot be opened"};
    }
    QImageReader reader(&file);  // no file name: the format is sniffed from the content
    reader.setAutoTransform(true);
    // A top-down BMP's height comes with its minus sign.
    const QSize stored(std::abs(reader.size().width()), std::abs(reader.size().height()));
    if (stored.isEmpty()) {
        return base::Failure{kUnknownFormat};
    }
    // The plan is made on the upright size, and the scaled size goes back to the reader in stored
    // axes: stored 4000x3000 turned gives upright 3000x4000, and a target of 750x1000 becomes
    // setScaledSize(1000x750).
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize upright = turned ? stored.transposed() : stored;
    const bool reducible = reader.supportsOption(QImageIOHandler::ScaledSize);
    const DecodePlan plan = planDecode(upright, maxWidth, maxHeight, reducible);
    if (!plan.allowed) {
        return base::Failure{kTooLarge};
    }
    if (plan.target != upright) {
        reader.setScaledSize(turned ? plan.target.transposed() : plan.target);
    }
    // A run-length BMP may skip pixels, which Qt's reader leaves as the memory it got: they are
    // given the palette's first colour instead.
    QImage image;
    // Only at the natural size does the prefilled buffer match the picture the reader writes.
    if (runLengthBmp && plan.target == upright) {
        image = QImage(upright, QImage::Format_Indexed8);
        image.fill(0);
    }
    // A failed read may leave part of an image; it is dropped so the reader's own error is
    // reported.
    if (!reader.read(&image)) {
        image = QImage();
    }
    if (image.isNull()) {
        return base::Failure{reader.errorString().toStdString()};
    }
    // The Picture carries the upright natural size beside the possibly reduced image.
    return Picture(std::move(image), upright.width(), upright.height());
}

// The decoders that cannot reduce hand over the whole picture, scaled here to the plan's size.
// `decode` runs only when the plan allows the natural size.
template <typename Decode>
base::Result<Picture> loadWhole(QSize natural, int maxWidth, int maxHeight, Decode decode) {
    // With no reduction, the plan is allowed only when the whole natural decode fits.
    const DecodePlan plan = planDecode(natural, maxWidth, maxHeight, false);
    if (!plan.allowed) {
        return base::Failure{kTooLarge};
    }
    base::Result<QImage> decoded = decode();
    if (!decoded.ok() || decoded.value().isNull()) {
        return base::Failure{decoded.error().empty() ? "corrupt picture" : decoded.error()};
    }
    QImage image = std::move(decoded).value();
    if (image.size() != plan.target) {
        // The colour space is saved and set again around the scale so the display conversion still
        // has it.
        const QColorSpace space = image.colorSpace();
        image = image.scaled(plan.target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        image.setColorSpace(space);
    }
    return Picture(std::move(image), natural.width(), natural.height());
}

base::Result<Picture> loadWithTiff(int fd, int maxWidth, int maxHeight) {
    base::Result<TiffFile> tiff = TiffFile::open(fd);
    if (!tiff.ok()) {
        return base::Failure{tiff.error()};
    }
    TiffFile& page = tiff.value();
    return loadWhole(page.uprightSize(), maxWidth, maxHeight, [&page] { return page.read(); });
}

base::Result<Picture> decodeAsStored(int fd, int maxWidth, int maxHeight) {
    std::array<unsigned char, kClaimHeadBytes> head{};
    const ssize_t got = ::pread(fd, head.data(), head.size(), 0);
    // A failed or empty read gives an empty span, which no magic test matches.
    const std::span<const unsigned char> whole(head.data(), got > 0 ? static_cast<size_t>(got) : 0);
    const std::span<const unsigned char> start = whole.first(std::min(whole.size(), kSniffBytes));
    // True when the file is smaller than the header needs or its size cannot be read; a claim of 0
    // or less sets no minimum.
    const auto shorterThan = [fd](int64_t fewestBytes) {
        struct stat st {};
        return fewestBytes > 0 && (::fstat(fd, &st) != 0 || st.st_size < fewestBytes);
    };
    const bool gif = isGif(whole);
    const bool jpeg = hasJpegMagic(whole);
    if (gif || jpeg) {  // their claims can lie past the first bytes
        // A longer read: the GIF canvas is checked against the pixel limit and the JPEG's minimum
        // length against the file before any decode starts.
        std::vector<unsigned char> longHead(kLongHeadBytes);
        const ssize_t read = ::pread(fd, longHead.data(), longHead.size(), 0);
        longHead.resize(read > 0 ? static_cast<size_t>(read) : 0);
        if (gif && gifCanvasPixels(longHead) > kFullDecodePixelLimit) {
            return base::Failure{kTooLarge};
        }
        if (jpeg && shorterThan(minimumJpegBytes(longHead))) {
            return base::Failure{kTooShort};
        }
    }
    // JPEG is tested before hasQtMagic, which also accepts it, so it goes to libjpeg-turbo rather
    // than Qt.
    if (jpeg) {
        return decodeJpeg(fd, maxWidth, maxHeight);
    }
    if (hasTiffMagic(start)) {
        return loadWithTiff(fd, maxWidth, maxHeight);
    }
    if (hasQtMagic(start)) {
        if (shorterThan(minimumBmpBytes(whole))) {
            return base::Failure{kTooShort};
        }
        // A BMP with bit-field masks is decoded whole by the program's own reader, then scaled.
        if (const auto bitFields = readBmpBitFields(whole)) {
            return loadWhole(bitFields->size, maxWidth, maxHeight,
                             [fd, &bitFields] { return decodeBmpBitFields(fd, *bitFields); });
        }
        return loadWithQt(fd, maxWidth, maxHeight, isRunLengthBmp(whole));
    }
    // Targa has no magic number, so stb is asked only after every format that has one has declined
    // the bytes.
    if (const std::optional<QSize> stb = readStbHeader(fd)) {
        if (shorterThan(minimumEncodedBytes(whole))) {
            return base::Failure{kTooShort};
        }
        return loadWhole(*stb, maxWidth, maxHeight, [fd] { return decodeWithStb(fd); });
    }
    if (hasSoftimageMagic(start)) {
        return base::Failure{kUnknownFormat};  // a PIC that stb cannot read: no other reader can
    }
    // Whatever is left is sniffed by Qt, which fails with kUnknownFormat when it reports no size.
    return loadWithQt(fd, maxWidth, maxHeight);
}

}  // namespace

base::Result<Picture> decodePictureFile(int fd, int maxWidth, int maxHeight) {
    base::Result<Picture> result = decodeAsStored(fd, maxWidth, maxHeight);
    if (result.ok()) {
        toDisplayColours(result.value());
    }
    return result;
}

}  // namespace lumora::formats
