#pragma once
// Checks a folder of pictures against a reference decoder: each file the slideshow would take is
// decoded as the show decodes it and by ImageMagick at the same size, and the two are compared.
//
//   files = pictureFiles(folder);  checks += checkFile(folder, file, reference);  report(checks)

#include <QImage>
#include <string>
#include <vector>

#include "reference_decoder.h"

namespace picture_check {

// The bounds the show decodes for.
inline constexpr int kShowWidth = 1920;
inline constexpr int kShowHeight = 1080;
// The mean error, as a fraction of 255, up to which two decodes count as the same picture.
inline constexpr double kSameError = 0.05;

enum class Verdict {
    Shown,                     // both read it, alike
    Differs,                   // both read it, unlike
    Refused,                   // neither reads it
    RefusedButReferenceReads,  // only the reference reads it
    ReferenceRefuses,          // only we read it
};

struct FileCheck {
    std::string file;  // relative to the folder checked, as raw bytes
    Verdict verdict = Verdict::Refused;
    double error = 0;            // mean absolute error over R, G and B, 0..1; when both read it
    std::string ourError;        // when we refuse it
    std::string referenceError;  // when the reference refuses it
    QImage ours, reference;      // both flattened on black; kept for Differs only
};

// The files under `folder` (every level) whose names the slideshow takes, hidden ones left out
// as the scan leaves them out, relative to `folder` and sorted by their bytes.
std::vector<std::string> pictureFiles(const std::string& folder);

// `ours` and `reference` of the same size, both Format_RGB888.
double meanAbsoluteError(const QImage& ours, const QImage& reference);

// The picture on black, as RGB888: what the show draws of a picture with transparent parts.
QImage flattenedOnBlack(const QImage& picture);

Verdict verdictOf(bool weRead, bool referenceReads, double error);

FileCheck checkFile(const std::string& folder, const std::string& file,
                    const ReferenceDecoder& reference);

// A Markdown table of the counts, then the files of every class but Shown. Plain ASCII.
std::string report(const std::vector<FileCheck>& checks);

const char* verdictName(Verdict verdict);

}  // namespace picture_check
