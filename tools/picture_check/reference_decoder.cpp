#include "reference_decoder.h"

#include <unistd.h>

#include <QColorSpace>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace picture_check {
namespace {

constexpr int kTimeoutMs = 60'000;

// The name's ending after its last dot, when it looks like one: ImageMagick tells Targa (which
// has no signature) by its ending.
std::string endingOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    const std::string ending = path.substr(dot + 1);
    if (ending.empty() || ending.size() > 8) {
        return {};
    }
    for (const char c : ending) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!plain) {
            return {};
        }
    }
    return '.' + ending;
}

// ImageMagick's first error (warnings come before it), without its program prefix, source
// location and the name of our link.
std::string shortMessage(const QByteArray& standardError, const QString& link, int exitCode) {
    const QStringList lines = QString::fromUtf8(standardError).split('\n', Qt::SkipEmptyParts);
    QString text = lines.value(0);
    for (const QString& line : lines) {
        if (line.contains(QLatin1String(" @ error/")) || line.contains(QLatin1String(" @ fatal"))) {
            text = line;
            break;
        }
    }
    const qsizetype colon = text.indexOf(QLatin1String(": "));
    if (text.startsWith(QLatin1String("convert")) && colon >= 0) {
        text = text.mid(colon + 2);
    }
    const qsizetype at = text.lastIndexOf(QLatin1String(" @ "));
    if (at >= 0) {
        text = text.left(at);
    }
    text.remove(QStringLiteral(" `%1'").arg(link));
    text.replace(link, QLatin1String("the file"));
    if (text.isEmpty()) {
        text = QStringLiteral("convert exited with %1").arg(exitCode);
    }
    return text.toStdString();
}

bool isGif(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    char magic[4] = {};
    return file.read(magic, sizeof magic) && std::string_view(magic, sizeof magic) == "GIF8";
}

}  // namespace

ReferenceDecoder::ReferenceDecoder() {
    if (!dir_.isValid()) {
        return;
    }
    profile_ = dir_.filePath(QStringLiteral("srgb.icc"));
    QFile file(profile_);
    const QByteArray icc = QColorSpace(QColorSpace::SRgb).iccProfile();
    ready_ = !icc.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(icc) == icc.size();
}

bool ReferenceDecoder::available() {
    QProcess process;
    process.start(QStringLiteral("convert"), {QStringLiteral("-version")});
    return process.waitForFinished(kTimeoutMs) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

ReferenceResult ReferenceDecoder::decodeAt(const std::string& path, QSize size) const {
    return run(path, QStringLiteral("%1x%2!").arg(size.width()).arg(size.height()), size, true);
}

ReferenceResult ReferenceDecoder::tryRead(const std::string& path, QSize bounds) const {
    return run(path, QStringLiteral("%1x%2>").arg(bounds.width()).arg(bounds.height()), QSize(),
               true);
}

ReferenceResult ReferenceDecoder::run(const std::string& path, const QString& resize, QSize size,
                                      bool convertColour) const {
    const bool wantPixels = size.isValid();
    ReferenceResult result;
    // The file goes in through a link with a plain name: ImageMagick reads brackets, colons and
    // percent signs in a name as instructions, and a name's bytes need not be valid text.
    const QString link =
        dir_.filePath(QStringLiteral("picture") + QString::fromStdString(endingOf(path)));
    const QByteArray linkBytes = QFile::encodeName(link);
    ::unlink(linkBytes.constData());
    std::error_code absoluteError;  // a relative target would be read from the link's folder
    const std::string target = std::filesystem::absolute(path, absoluteError).native();
    if (absoluteError || ::symlink(target.c_str(), linkBytes.constData()) != 0) {
        result.error = "cannot link the file for convert";
        return result;
    }
    QStringList arguments = {link + QStringLiteral("[0]")};
    if (convertColour) {
        arguments << QStringLiteral("-profile") << profile_;
    }
    // A GIF's first frame may be smaller than its canvas: put in its place on it, as the show
    // draws it. Other formats keep ignoring their page offsets, which viewers do not apply.
    if (isGif(target)) {
        arguments << QStringLiteral("-coalesce");
    }
    arguments << QStringList{
        QStringLiteral("-auto-orient"),
        QStringLiteral("-background"),
        QStringLiteral("black"),
        QStringLiteral("-alpha"),
        QStringLiteral("remove"),
        QStringLiteral("-alpha"),
        QStringLiteral("off"),
        QStringLiteral("-resize"),
        resize,
        QStringLiteral("-depth"),
        QStringLiteral("8"),
        wantPixels ? QStringLiteral("rgb:-") : QStringLiteral("null:"),
    };
    QProcess process;
    process.start(QStringLiteral("convert"), arguments);
    const bool finished = process.waitForFinished(kTimeoutMs);
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    ::unlink(linkBytes.constData());
    if (!finished) {
        result.error = process.error() == QProcess::FailedToStart ? "convert could not be started"
                                                                  : "convert took over 60 s";
        return result;
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        result.error = "convert crashed";
        return result;
    }
    if (process.exitCode() != 0) {
        const QByteArray standardError = process.readAllStandardError();
        // A profile it cannot apply (a broken one, or one of another colour model) fails the
        // conversion, not the reading: the picture is then taken as it is.
        if (convertColour && standardError.contains("error/profile.c")) {
            return run(path, resize, size, false);
        }
        result.error = shortMessage(standardError, link, process.exitCode());
        return result;
    }
    if (!wantPixels) {
        result.ok = true;
        return result;
    }
    const QByteArray rgb = process.readAllStandardOutput();
    const qsizetype rowBytes = static_cast<qsizetype>(size.width()) * 3;
    if (rgb.size() != rowBytes * size.height()) {
        result.error = "convert gave " + std::to_string(rgb.size()) + " bytes, not " +
                       std::to_string(rowBytes * size.height());
        return result;
    }
    QImage image(size, QImage::Format_RGB888);
    for (int y = 0; y < size.height(); ++y) {
        std::copy_n(rgb.constData() + y * rowBytes, rowBytes, image.scanLine(y));
    }
    result.ok = true;
    result.image = std::move(image);
    return result;
}

}  // namespace picture_check
