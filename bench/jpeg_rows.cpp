/*
 * Times the program's JPEG decode entry point on the 12, 24 and 48 MP corpus photos and builds
 * result rows from it. For each photo, planDecode picks the M/8 scale and target size. Each round
 * then times djpeg at that scale and at 3/8, decodePictureFile, and Qt's reader scaled to the same
 * target, interleaved so that machine drift touches every column alike. The last decoded image is
 * compared by PSNR with a full decode smoothly scaled to its size, which gives one quality row for
 * all three photos.
 */
#include "jpeg_rows.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QImageReader>
#include <string>

#include "formats/decode_plan.h"
#include "formats/picture_decoder.h"
#include "process_run.h"

using namespace lumora;

namespace bench {
namespace {

constexpr int kFitWidth = 1920;
constexpr int kFitHeight = 1080;

struct Photo {
    const char* name;
    const char* label;
};

double djpegMs(const std::string& file, int eighths) {
    return runProcess(
               {"djpeg", "-scale", std::to_string(eighths) + "/8", "-outfile", "/dev/null", file})
        .ms;
}

// The program's decode entry point as the worker calls it, the file's opening included.
QImage decodeTimed(const std::string& file, double& ms) {
    const double start = monotonicMs();
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    base::Result<system::Picture> picture = formats::decodePictureFile(fd, kFitWidth, kFitHeight);
    ::close(fd);
    // Failure is reported as -1 ms and a null image. The time covers opening, decoding and closing
    // the file.
    ms = picture.ok() ? monotonicMs() - start : -1;
    return picture.ok() ? picture.value().image() : QImage();
}

// The reader this decode replaced: Qt's, which halves inside libjpeg (1/2, 1/4, 1/8) and scales
// the rest smoothly.
double qtReaderMs(const std::string& file, QSize target) {
    const double start = monotonicMs();
    QFile device(QString::fromStdString(file));
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device);
    reader.setAutoTransform(true);
    reader.setScaledSize(target);
    const bool read = !reader.read().isNull();
    // -1 when the reader returns a null image, so a failed read never passes for a fast one.
    return read ? monotonicMs() - start : -1;
}

// For example, 3 gives "3/8", the scale text djpeg takes.
std::string eighthsText(int eighths) {
    return std::to_string(eighths) + "/8";
}

}  // namespace

std::vector<Row> jpegScaleRows(const std::filesystem::path& corpus, int rounds) {
    // A limit of 0 turns off Qt's allocation limit. The full-size reference decodes of the 48 MP
    // photo would otherwise exceed it.
    QImageReader::setAllocationLimit(0);  // the full decodes of the quality row
    // Passes when the first Stats' minimum is above zero. The timing helpers record -1 for a
    // failed read, so any failure in a round fails the row.
    const auto onlyShown = [](const Stats& s, const Stats&) { return s.min > 0; };
    Row quality{
        "quality: decodePictureFile (M/8, then smooth) vs full decode + smooth scale (12, "
        "24, 48 MP)",
        "dB",
        "–",
        {},
        {},
        "≥ 40 dB",
        [](const Stats& s, const Stats&) { return s.min >= 40; }};
    std::vector<Row> rows;
    for (const Photo photo : {Photo{"photo-12mp.jpg", "12 MP"}, Photo{"photo-24mp.jpg", "24 MP"},
                              Photo{"photo-48mp.jpg", "48 MP"}}) {
        const std::string file = (corpus / photo.name).string();
        const QSize natural = QImageReader(QString::fromStdString(file)).size();
        // The program's own plan, so both djpeg and Qt's reader are asked for the same scale and
        // target that decodePictureFile uses.
        const formats::DecodePlan plan = formats::planDecode(natural, kFitWidth, kFitHeight, true);
        const std::string scale = eighthsText(plan.eighths);
        const std::string what = std::string("decodePictureFile, ") + photo.label + " (" +
                                 std::to_string(natural.width()) + " × " +
                                 std::to_string(natural.height()) + ") to " +
                                 std::to_string(plan.target.width()) + " × " +
                                 std::to_string(plan.target.height()) + " at " + scale;
        Row sameM{what,
                  "ms",
                  "`djpeg -scale " + scale + "` (the same M)",
                  {},
                  {},
                  "≤ 1.05×",
                  [](const Stats&, const Stats& r) { return r.median <= 1.05; }};
        Row threeEighths{"… the same decode", "ms", "`djpeg -scale 3/8`", {}, {}, "–", onlyShown};
        Row before{
            std::string("before: Qt's reader (1/2, 1/4 or 1/8, then smooth), ") + photo.label,
            "ms",
            "`djpeg -scale 3/8`",
            {},
            {},
            "–",
            onlyShown};
        QImage shown;
        for (int i = 0; i < rounds; ++i) {
            sameM.ref.push_back(djpegMs(file, plan.eighths));
            double ms = 0;
            // One timed decode serves as the subject of both the same-M row and the 3/8 row.
            shown = decodeTimed(file, ms);
            sameM.subject.push_back(ms);
            threeEighths.ref.push_back(djpegMs(file, 3));
            threeEighths.subject.push_back(ms);
            before.ref.push_back(djpegMs(file, 3));
            before.subject.push_back(qtReaderMs(file, plan.target));
        }
        rows.push_back(sameM);
        // When the plan is already 3/8, this row would only repeat the same-M row.
        if (plan.eighths != 3) {
            rows.push_back(threeEighths);
        }
        rows.push_back(before);
        // Only the last round's image is scored. A failed decode scores 0, which fails the ≥ 40 dB
        // check.
        if (!shown.isNull()) {
            const QImage reference =
                QImageReader(QString::fromStdString(file))
                    .read()
                    .scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            quality.subject.push_back(psnr(shown, reference));
        } else {
            quality.subject.push_back(0);
        }
    }
    rows.push_back(quality);
    return rows;
}

}  // namespace bench
