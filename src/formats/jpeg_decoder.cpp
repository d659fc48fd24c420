#include "formats/jpeg_decoder.h"

#include <unistd.h>

#include <QColorSpace>
#include <QPainter>
#include <QSysInfo>
#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

#include "formats/decode_plan.h"
#include "formats/exif_orientation.h"
#include "formats/orientation.h"

namespace lumora::formats {

using system::Picture;

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
// Real progressive files have about ten scans; a crafted one with thousands would make the
// decoder walk the whole frame's coefficients for each.
constexpr int kMostScans = 1000;
constexpr const char* kTooManyScans = "more than 1000 scans";
constexpr int kRowsAtOnce = 16;

// libjpeg's state in one block the caller owns. Every call into libjpeg runs in a stage below
// that set its jump point first: an error longjmps back to it across libjpeg's C frames and our
// plain callbacks only, so no C++ destructor is ever jumped over.
struct Session {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX]{};
    jpeg_source_mgr source{};
    int fd = -1;
    off_t offset = 0;
    JOCTET buffer[kReadChunk]{};
    jpeg_progress_mgr progress{};
    JOCTET* icc = nullptr;
    unsigned int iccLength = 0;
    bool created = false;

    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() {
        if (created) {
            jpeg_destroy_decompress(&cinfo);
        }
        std::free(icc);  // NOLINT: jpeg_read_icc_profile allocates with malloc
    }
};

Session& sessionOf(j_common_ptr cinfo) {
    return *static_cast<Session*>(cinfo->client_data);
}
Session& sessionOf(j_decompress_ptr cinfo) {
    return *static_cast<Session*>(cinfo->client_data);
}

[[noreturn]] void failDecode(j_common_ptr cinfo) {
    Session& session = sessionOf(cinfo);
    cinfo->err->format_message(cinfo, session.message);
    std::longjmp(session.jump, 1);
}

// Warnings (a file cut short, corrupt data libjpeg passes over) are not printed: the decode
// goes on as Qt's reader lets it.
void stayQuiet(j_common_ptr) {}

void limitScans(j_common_ptr cinfo) {
    if (cinfo->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMostScans) {
        Session& session = sessionOf(cinfo);
        std::snprintf(session.message, sizeof session.message, "%s", kTooManyScans);
        std::longjmp(session.jump, 1);
    }
}

void startReading(j_decompress_ptr) {}
void endReading(j_decompress_ptr) {}

// The file is read with pread from its own offset, never through the descriptor's position.
boolean fillBuffer(j_decompress_ptr cinfo) {
    Session& session = sessionOf(cinfo);
    ssize_t got = 0;
    do {
        got = ::pread(session.fd, session.buffer, kReadChunk, session.offset);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        // A file cut short ends as libjpeg's own readers end it: a warning and an end marker,
        // so the rows decoded so far show and the rest is grey, as in Qt's reader.
        cinfo->err->msg_code = JWRN_JPEG_EOF;
        cinfo->err->emit_message(reinterpret_cast<j_common_ptr>(cinfo), -1);
        session.buffer[0] = 0xFF;
        session.buffer[1] = JPEG_EOI;
        got = 2;
    } else {
        session.offset += got;
    }
    session.source.next_input_byte = session.buffer;
    session.source.bytes_in_buffer = static_cast<std::size_t>(got);
    return TRUE;
}

void skipBytes(j_decompress_ptr cinfo, long count) {
    Session& session = sessionOf(cinfo);
    if (count <= 0) {
        return;
    }
    const auto bytes = static_cast<std::size_t>(count);
    if (bytes <= session.source.bytes_in_buffer) {
        session.source.next_input_byte += bytes;
        session.source.bytes_in_buffer -= bytes;
        return;
    }
    session.offset += static_cast<off_t>(bytes - session.source.bytes_in_buffer);
    session.source.bytes_in_buffer = 0;  // the next read starts past the skipped bytes
}

// Stages: each sets the jump point, so each returns false with session.message on an error.
// Their locals are plain values, as are those of everything a longjmp leaves.

bool create(Session* s) {
    if (setjmp(s->jump) != 0) {
        return false;
    }
    s->cinfo.err = jpeg_std_error(&s->errors);
    s->errors.error_exit = failDecode;
    s->errors.output_message = stayQuiet;
    s->cinfo.client_data = s;
    s->created = true;  // destroying is safe from the first step of creating on
    jpeg_CreateDecompress(&s->cinfo, JPEG_LIB_VERSION, sizeof s->cinfo);
    s->source.init_source = startReading;
    s->source.fill_input_buffer = fillBuffer;
    s->source.skip_input_data = skipBytes;
    s->source.resync_to_restart = jpeg_resync_to_restart;
    s->source.term_source = endReading;
    s->cinfo.src = &s->source;
    s->progress.progress_monitor = limitScans;
    s->cinfo.progress = &s->progress;
    return true;
}

bool readHeader(Session* s) {
    if (setjmp(s->jump) != 0) {
        return false;
    }
    jpeg_save_markers(&s->cinfo, JPEG_APP0 + 1, 0xFFFF);  // EXIF
    jpeg_save_markers(&s->cinfo, JPEG_APP0 + 2, 0xFFFF);  // ICC profile
    jpeg_read_header(&s->cinfo, TRUE);
    jpeg_read_icc_profile(&s->cinfo, &s->icc, &s->iccLength);
    return true;
}

bool prepareOutput(Session* s, int eighths, J_COLOR_SPACE space) {
    if (setjmp(s->jump) != 0) {
        return false;
    }
    s->cinfo.scale_num = static_cast<unsigned int>(eighths);
    s->cinfo.scale_denom = 8;
    s->cinfo.out_color_space = space;
    jpeg_calc_output_dimensions(&s->cinfo);
    return true;
}

// Adobe's CMYK is stored inverted (255 is no ink); each colour is darkened by its black, as
// Qt's reader shows it.
void cmykToRgb(uchar* row, JDIMENSION width) {
    auto* out = reinterpret_cast<QRgb*>(row);
    for (JDIMENSION x = 0; x < width; ++x) {
        const int c = row[4 * x];
        const int m = row[4 * x + 1];
        const int y = row[4 * x + 2];
        const int k = row[4 * x + 3];
        out[x] = qRgb(k * c / 255, k * m / 255, k * y / 255);
    }
}

// The rows straight into `image`, which has the output's size. Returns why it stopped short, or
// nullptr.
const char* readRows(Session* s, QImage& image, bool cmyk) {
    jpeg_decompress_struct& cinfo = s->cinfo;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_width != static_cast<JDIMENSION>(image.width()) ||
        cinfo.output_height != static_cast<JDIMENSION>(image.height()) ||
        static_cast<qsizetype>(cinfo.output_width) * cinfo.output_components >
            image.bytesPerLine()) {
        return "decoded at another size than planned";
    }
    JSAMPROW rows[kRowsAtOnce];
    while (cinfo.output_scanline < cinfo.output_height) {
        const JDIMENSION first = cinfo.output_scanline;
        const JDIMENSION wanted =
            std::min<JDIMENSION>(kRowsAtOnce, cinfo.output_height - cinfo.output_scanline);
        for (JDIMENSION i = 0; i < wanted; ++i) {
            rows[i] = image.scanLine(static_cast<int>(first + i));
        }
        const JDIMENSION got = jpeg_read_scanlines(&cinfo, rows, wanted);
        if (got == 0) {
            return "the decoder stopped before the last row";  // never leave rows unwritten
        }
        for (JDIMENSION i = 0; cmyk && i < got; ++i) {
            cmykToRgb(rows[i], cinfo.output_width);
        }
    }
    return nullptr;
}

bool decodeRows(Session* s, QImage* image, bool cmyk) {
    if (setjmp(s->jump) != 0) {
        return false;
    }
    if (const char* stopped = readRows(s, *image, cmyk)) {
        std::snprintf(s->message, sizeof s->message, "%s", stopped);
        return false;
    }
    return true;
}

struct Layout {
    J_COLOR_SPACE space;
    QImage::Format format;
    bool cmyk;
};

// Greys as greys, colour straight into Qt's 32-bit pixels, CMYK and YCCK through CMYK.
std::optional<Layout> layoutFor(J_COLOR_SPACE stored) {
    constexpr J_COLOR_SPACE kQtOrder =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    switch (stored) {
        case JCS_GRAYSCALE:
            return Layout{JCS_GRAYSCALE, QImage::Format_Grayscale8, false};
        case JCS_RGB:
        case JCS_YCbCr:
            return Layout{kQtOrder, QImage::Format_RGB32, false};
        case JCS_CMYK:
        case JCS_YCCK:
            return Layout{JCS_CMYK, QImage::Format_RGB32, true};
        default:
            return std::nullopt;
    }
}

// The M/8 decode leaves a few percent to reduce for most photos (1512 x 1134 to 1440 x 1080 for a
// 12 MP one). That far, one bilinear pass is the same picture to the eye as Qt's area-averaging
// scale (over 50 dB apart) at a third of its cost; a larger reduction averages areas.
constexpr double kBilinearReductionUpTo = 1.25;

QImage reduceTo(const QImage& image, const QSize& target) {
    const bool slight = image.width() <= target.width() * kBilinearReductionUpTo &&
                        image.height() <= target.height() * kBilinearReductionUpTo;
    if (slight && image.format() == QImage::Format_RGB32) {
        QImage reduced(target, QImage::Format_RGB32);
        if (!reduced.isNull()) {
            QPainter painter(&reduced);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(QPointF(0, 0), QSizeF(target)), image);
            return reduced;
        }
    }
    return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

std::vector<unsigned char> exifBytes(const jpeg_decompress_struct& cinfo) {
    std::vector<unsigned char> bytes;
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m != nullptr; m = m->next) {
        if (m->marker == JPEG_APP0 + 1) {
            bytes.insert(bytes.end(), m->data, m->data + m->data_length);
        }
    }
    return bytes;
}

}  // namespace

base::Result<Picture> decodeJpeg(int fd, int maxWidth, int maxHeight) {
    const auto session = std::make_unique<Session>();
    Session* s = session.get();
    s->fd = fd;
    if (!create(s) || !readHeader(s)) {
        return base::Failure{s->message};
    }
    const std::optional<Layout> layout = layoutFor(s->cinfo.jpeg_color_space);
    if (!layout) {
        // Qt's reader takes one, three or four components too, so it reads nothing more.
        return base::Failure{"a JPEG colour layout this program cannot show"};
    }
    const int orientation = exifOrientation(exifBytes(s->cinfo));
    const QSize stored(static_cast<int>(s->cinfo.image_width),
                       static_cast<int>(s->cinfo.image_height));
    const QSize upright = sideways(orientation) ? stored.transposed() : stored;
    const DecodePlan plan = planDecode(upright, maxWidth, maxHeight, true);
    if (!plan.allowed) {
        return base::Failure{"too large to show"};
    }
    if (!prepareOutput(s, plan.eighths, layout->space)) {
        return base::Failure{s->message};
    }
    const QSize decoded(static_cast<int>(s->cinfo.output_width),
                        static_cast<int>(s->cinfo.output_height));
    if (static_cast<int64_t>(decoded.width()) * decoded.height() > plan.decodePixels) {
        return base::Failure{"too large to show"};
    }
    QImage image(decoded, layout->format);
    if (image.isNull()) {
        return base::Failure{"not enough memory to decode"};
    }
    if (!decodeRows(s, &image, layout->cmyk)) {
        return base::Failure{s->message};
    }
    const QSize storedTarget = sideways(orientation) ? plan.target.transposed() : plan.target;
    if (image.size() != storedTarget) {
        image = reduceTo(image, storedTarget);
    }
    if (s->icc != nullptr) {
        image.setColorSpace(QColorSpace::fromIccProfile(QByteArray(
            reinterpret_cast<const char*>(s->icc), static_cast<qsizetype>(s->iccLength))));
    }
    return Picture(turnUpright(std::move(image), orientation), upright.width(), upright.height());
}

}  // namespace lumora::formats
