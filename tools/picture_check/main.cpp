// lumora-picture-check [--write-diffs OUT] DIR
// Decodes every picture under DIR as the slideshow does and with ImageMagick, and prints a
// Markdown table of how the two compare. Exits 0 when it ran, whatever it found; 2 on bad
// arguments; 1 when ImageMagick cannot be run.

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "picture_check.h"

namespace {

int usage() {
    std::fputs("usage: lumora-picture-check [--write-diffs OUT] DIR\n", stderr);
    return 2;
}

// Ours on the left, the reference on the right, for looking at by eye.
bool writeSideBySide(const std::string& folder, const picture_check::FileCheck& check) {
    constexpr int kGap = 8;
    const QImage& ours = check.ours;
    QImage pair(ours.width() * 2 + kGap, ours.height(), QImage::Format_RGB888);
    pair.fill(Qt::white);
    QPainter painter(&pair);
    painter.drawImage(0, 0, ours);
    painter.drawImage(ours.width() + kGap, 0, check.reference);
    painter.end();
    std::string name = check.file;
    std::replace(name.begin(), name.end(), '/', '_');
    return pair.save(QFile::decodeName(QByteArray::fromStdString(folder + "/" + name + ".png")),
                     "PNG");
}

}  // namespace

int main(int argc, char** argv) {
    const QCoreApplication app(argc, argv);
    std::string diffs;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--write-diffs" && i + 1 < argc) {
            diffs = argv[++i];
        } else if (folder.empty() && !argument.starts_with("-")) {
            folder = argument;
        } else {
            return usage();
        }
    }
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
        return usage();
    }
    while (folder.size() > 1 && folder.ends_with('/')) {
        folder.pop_back();
    }
    if (!diffs.empty() && !std::filesystem::create_directories(diffs, error) && error) {
        std::fprintf(stderr, "lumora-picture-check: cannot make %s\n", diffs.c_str());
        return 2;
    }
    const picture_check::ReferenceDecoder reference;
    if (!picture_check::ReferenceDecoder::available() || !reference.ready()) {
        std::fputs("lumora-picture-check: ImageMagick's convert cannot be run here\n", stderr);
        return 1;
    }

    std::vector<picture_check::FileCheck> checks;
    for (const std::string& file : picture_check::pictureFiles(folder)) {
        picture_check::FileCheck check = picture_check::checkFile(folder, file, reference);
        if (!diffs.empty() && check.verdict == picture_check::Verdict::Differs &&
            !writeSideBySide(diffs, check)) {
            std::fprintf(stderr, "lumora-picture-check: cannot write the pair of %s\n",
                         file.c_str());
        }
        check.ours = {};
        check.reference = {};
        checks.push_back(std::move(check));
    }
    std::fputs(picture_check::report(checks).c_str(), stdout);
    return 0;
}
