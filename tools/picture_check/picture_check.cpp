/*
 * Walks a folder for picture files, decodes each one with the show's own decoder and with the
 * reference decoder, and turns the pair into a verdict. pictureFiles collects relative names and
 * sorts them. checkFile opens and decodes one file. When our decode gave pixels it asks the
 * reference for exactly that size; otherwise it asks only whether the reference reads the file. It
 * then flattens our picture on black, scores it with meanAbsoluteError and lets verdictOf classify
 * the pair. Only Differs checks keep both images.
 */
#include "picture_check.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "formats/picture_decoder.h"
#include "playlist/module1.h"
#include "system/picture_loader.h"

using namespace lumora;

namespace picture_check {

std::vector<std::string> pictureFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path root(folder);
    std::vector<std::string> files;
    std::error_code error;
    // Unreadable subfolders are skipped rather than ending the walk; an error opening the root or
    // advancing stops the loop, and the files found so far are still returned.
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().native();
        // A dot-named entry is passed over; for a directory, disable_recursion_pending also keeps
        // the walk out of everything beneath it.
        if (name.starts_with('.')) {
            it.disable_recursion_pending();
            continue;
        }
        // A failed type check reads as not a regular file, so the entry is skipped without
        // stopping the walk.
        std::error_code typeError;
        if (it->is_regular_file(typeError) && playlist::Module1::isPictureName(name)) {
            files.push_back(it->path().lexically_relative(root).native());
        }
    }
    // Sorting makes the list come out the same whatever order the directory walk yields.
    std::sort(files.begin(), files.end());
    return files;
}

double meanAbsoluteError(const QImage& ours, const QImage& reference) {
    const int width = ours.width();
    const int height = ours.height();
    // An empty picture scores 0, which verdictOf counts as the same, and the division below is
    // never by zero.
    if (width == 0 || height == 0) {
        return 0;
    }
    int64_t sum = 0;
    for (int y = 0; y < height; ++y) {
        const uchar* a = ours.constScanLine(y);
        const uchar* b = reference.constScanLine(y);
        // Only the first width*3 bytes of each line are read, so scan-line padding never counts;
        // both images must be RGB888 of this size.
        for (int i = 0; i < width * 3; ++i) {
            sum += std::abs(int{a[i]} - int{b[i]});
        }
    }
    // Normalised to 0..1: a 2x1 image whose six channels each differ by 51 sums to 306, and 306 /
    // (255*3*2*1) = 0.2.
    return static_cast<double>(sum) / (255.0 * 3.0 * width * height);
}

QImage flattenedOnBlack(const QImage& picture) {
    // Premultiplied colour is the colour composited over black.
    const QImage premultiplied = picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    QImage flat(picture.size(), QImage::Format_RGB888);
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* from = premultiplied.constScanLine(y);
        uchar* to = flat.scanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            // Keeps R, G and B of each premultiplied pixel and drops alpha; half-transparent red
            // (255,0,0,128) premultiplies to about (128,0,0), red darkened toward black.
            std::copy_n(from + 4 * x, 3, to + 3 * x);
        }
    }
    return flat;
}

Verdict verdictOf(bool weRead, bool referenceReads, double error) {
    if (weRead && referenceReads) {
        // The bound is inclusive: an error of exactly kSameError is still Shown.
        return error <= kSameError ? Verdict::Shown : Verdict::Differs;
    }
    if (weRead) {
        return Verdict::ReferenceRefuses;
    }
    return referenceReads ? Verdict::RefusedButReferenceReads : Verdict::Refused;
}

FileCheck checkFile(const std::string& folder, const std::string& file,
                    const ReferenceDecoder& reference) {
    const std::string path = folder + "/" + file;
    FileCheck check;
    check.file = file;

    const base::Result<system::OpenPicture> opened = system::openPictureFile(path);
    base::Result<system::Picture> ours = base::Failure{};
    if (opened.ok()) {
        // Our decode is bounded by the show's size, and the size it gives becomes the size the
        // reference must match.
        ours = formats::decodePictureFile(opened.value().fd.get(), kShowWidth, kShowHeight);
        check.ourError = ours.error();
    } else {
        check.ourError = opened.error();
    }
    const QImage picture = ours.ok() ? ours.value().image() : QImage();
    const bool weRead = opened.ok() && ours.ok() && !picture.isNull();
    // A decode that reports success but yields a null image counts as refused, with its own
    // message.
    if (opened.ok() && ours.ok() && picture.isNull()) {
        check.ourError = "no pixels";
    }

    // With our pixels the reference is resized to exactly our size so the comparison is byte for
    // byte; otherwise it is only asked whether it reads the file, fitted into the show bounds.
    const ReferenceResult theirs = weRead ? reference.decodeAt(path, picture.size())
                                          : reference.tryRead(path, {kShowWidth, kShowHeight});
    check.referenceError = theirs.error;
    QImage flat;
    if (weRead && theirs.ok) {
        // Flattened on black to match the reference, which removes its alpha against a black
        // background.
        flat = flattenedOnBlack(picture);
        check.error = meanAbsoluteError(flat, theirs.image);
    }
    // check.error stays 0 unless both read, and verdictOf looks at it only in that case.
    check.verdict = verdictOf(weRead, theirs.ok, check.error);
    if (check.verdict == Verdict::Differs) {
        check.ours = std::move(flat);
        check.reference = theirs.image;
    }
    return check;
}

}  // namespace picture_check
