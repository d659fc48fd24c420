// The picture check: each class reached by a file made here, and the report's rows.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "picture_check.h"
#include "support/crafted_pictures.h"
#include "support/temp_tree.h"

namespace {

using picture_check::FileCheck;
using picture_check::Verdict;

// A Sun raster, which ImageMagick knows by its signature whatever the name, and the show does
// not read.
std::string sunRaster(int width, int height) {
    // The pixel rows are built first because the header's fifth field is their byte length,
    // padding included.
    std::string rows;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Each pixel is three bytes; in the 6 x 5 raster used below, y * 40 reaches 160 and x
            // * 30 reaches 150, so no value wraps.
            rows += {static_cast<char>(200), static_cast<char>(y * 40), static_cast<char>(x * 30)};
        }
        // Earlier rows leave the total even, so its parity is this row's: a 15-byte row gets one
        // zero and an 18-byte row gets none.
        rows.append(rows.size() % 2, '\0');  // rows end on 16 bits
    }
    std::string out;
    for (const uint32_t field :
         {0x59a66a95u, static_cast<uint32_t>(width), static_cast<uint32_t>(height), 24u,
          static_cast<uint32_t>(rows.size()), 1u, 0u, 0u}) {
        crafted::detail::putBig32(out, field);
    }
    return out + rows;
}

// Alpha from clear to opaque: the two decodes agree only when both are put on black.
QImage translucent(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Alpha runs from 0 on the top row to 255 on the bottom, so height must be at least 2.
            image.setPixel(x, y, qRgba(230, x * 255 / width, 40, y * 255 / (height - 1)));
        }
    }
    return image;
}

// A BMP whose file header claims more bytes than the file holds: ImageMagick refuses it, the
// show reads the pixels, which are all there.
std::string claimingLargerFile(std::string bmp) {
    // Twice the real size. For a 1000-byte file, 2000 is written as the bytes D0 07 00 00 at
    // offsets 2 to 5, least significant first.
    const auto claimed = static_cast<uint32_t>(bmp.size() * 2);
    for (int i = 0; i < 4; ++i) {
        bmp[static_cast<size_t>(2 + i)] = static_cast<char>((claimed >> (8 * i)) & 0xff);
    }
    return bmp;
}

// A GIF whose only frame covers only the left of a wider canvas: the show draws the canvas.
std::string frameSmallerThanCanvas() {
    std::string gif = crafted::gif(crafted::twoTone(20, 16));
    // Only the low byte is rewritten, which is enough while the width stays below 256.
    gif[6] = 32;  // the canvas width, little-endian
    return gif;
}

struct FileCase {
    const char* name;
    std::string bytes;
    Verdict verdict;
};

TEST(PictureCheck, EachFileGetsTheClassOfWhatBothDecodersMakeOfIt) {
    ASSERT_TRUE(picture_check::ReferenceDecoder::available()) << "ImageMagick's convert is missing";
    const picture_check::ReferenceDecoder reference;
    ASSERT_TRUE(reference.ready());
    testing_support::TempTree tree;
    // One BMP serves two cases: cut in half, and with an inflated size field.
    const std::string bmp = crafted::encodedPicture(40, 30, "BMP");
    // The .gif name holding PNG bytes still expects Shown, so the verdict cannot hang on the
    // name's ending.
    const std::vector<FileCase> cases = {
        {"alike.jpg", crafted::encodedPicture(64, 48, "JPG"), Verdict::Shown},
        {"deeper/translucent.gif", crafted::encoded(translucent(32, 24), "PNG"), Verdict::Shown},
        {"small-frame.gif", frameSmallerThanCanvas(), Verdict::Shown},
        {"cut-short.bmp", bmp.substr(0, bmp.size() / 2), Verdict::Refused},
        {"sun-raster.bmp", sunRaster(6, 5), Verdict::RefusedButReferenceReads},
        {"claims-more.bmp", claimingLargerFile(bmp), Verdict::ReferenceRefuses},
    };
    std::vector<std::string> names;
    for (const FileCase& c : cases) {
        tree.file(c.name, c.bytes);
        names.push_back(c.name);
    }
    // Neither file may be listed: one lacks a picture ending, and the other has the first case's
    // bytes, so only its leading dot keeps it out.
    tree.file("notes.txt", "not a picture name");
    tree.file(".hidden.jpg", cases[0].bytes);
    // pictureFiles must return root-relative paths, subfolders included, in sorted order.
    std::sort(names.begin(), names.end());

    EXPECT_EQ(picture_check::pictureFiles(tree.root()), names);
    for (const FileCase& c : cases) {
        const FileCheck check = picture_check::checkFile(tree.root(), c.name, reference);
        // Comparing names rather than enum values makes a failure print readable classes.
        EXPECT_STREQ(picture_check::verdictName(check.verdict),
                     picture_check::verdictName(c.verdict))
            << c.name << ": ours '" << check.ourError << "', reference '" << check.referenceError
            << "', error " << check.error;
    }
}

TEST(PictureCheck, AlikeUpToFivePercentOfFullScale) {
    struct Case {
        bool weRead, referenceReads;
        double error;
        Verdict verdict;
    };
    // 0.05 is the last error still Shown; 0.0501 already Differs.
    for (const Case& c :
         {Case{true, true, 0.05, Verdict::Shown}, Case{true, true, 0.0501, Verdict::Differs},
          Case{true, false, 0, Verdict::ReferenceRefuses},
          Case{false, true, 0, Verdict::RefusedButReferenceReads},
          Case{false, false, 0, Verdict::Refused}}) {
        EXPECT_EQ(picture_check::verdictOf(c.weRead, c.referenceReads, c.error), c.verdict)
            << c.weRead << c.referenceReads << " " << c.error;
    }
}

TEST(PictureCheck, ReportCountsEveryClassAndNamesTheOddFilesInPlainAscii) {
    auto check = [](std::string file, Verdict verdict) {
        FileCheck c;
        c.file = std::move(file);
        c.verdict = verdict;
        return c;
    };
    // The middle name carries a table separator and a byte that is not ASCII, and the report must
    // escape both.
    std::vector<FileCheck> checks = {check("a.jpg", Verdict::Shown),
                                     check("odd|name\xff.tif", Verdict::Differs),
                                     check("x/cut.bmp", Verdict::Refused)};
    checks[1].error = 0.0734;
    checks[2].ourError = "too short";
    checks[2].referenceError = "insufficient image data";

    const std::string text = picture_check::report(checks);

    // Classes are counted even at zero. 0.0734 prints as 7.3 %, and the pipe and the 0xFF byte
    // come out as \| and \xFF inside backticks.
    for (const char* row : {"| shown | 1 |\n", "| differs | 1 |\n", "| refused | 1 |\n",
                            "| refused-but-reference-reads | 0 |\n", "| all | 3 |\n",
                            "| `odd\\|name\\xFF.tif` | 7.3 % |\n",
                            "| `x/cut.bmp` | too short | insufficient image data |\n"}) {
        EXPECT_NE(text.find(row), std::string::npos) << row << "\nin:\n" << text;
    }
    EXPECT_EQ(text.find("a.jpg"), std::string::npos) << "shown files are only counted";
    EXPECT_EQ(text.find("### refused-but"), std::string::npos) << "no section for an empty class";
}

}  // namespace
