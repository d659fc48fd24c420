// Bad pictures shown through the slide tick: each ends in the unreadable notice or a correct
// picture, without a crash, a hang or a large allocation.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "slideshow/slideshow_fixture.h"
#include "support/crafted_pictures.h"
#include "support/process_probes.h"
#include "support/without_root_rights.h"

using namespace lumora;

namespace {

using crafted::encodedPicture;

// Either marks inputs whose result may differ between decoders; the test then prints the outcome
// it saw instead of checking it.
enum class Outcome { Unreadable, Shown, Either };

// Declared ahead because the `make` member of BadInput takes a BadPictureTest before that class is
// defined.
class BadPictureTest;

// One parameter row. The members after `expected` default to null, so rows with no extra step or
// check can leave them out.
struct BadInput {
    const char* name;
    // Makes the input in the fixture's picture folder and returns its full path.
    std::function<std::string(BadPictureTest&)> make;
    Outcome expected;
    // Runs once the scan has listed the folder, before the tick loads the picture.
    std::function<void(const std::string& path)> afterListing = nullptr;
    // Further checks on a picture that was shown.
    std::function<void(const slideshow::FrmMain&, const std::string& path)> check = nullptr;
};

// gtest finds this overload by argument lookup and prints only the row's name for the parameter,
// not the std::function members.
void PrintTo(const BadInput& input, std::ostream* out) {
    *out << input.name;
}

// 200 * 1024 kB is 200 MB of allowed growth in resident memory while the first tick loads the
// input.
constexpr long kMaxGrowthKb = 200 * 1024;

class BadPictureTest : public testing_support::SlideshowTest,
                       public testing::WithParamInterface<BadInput> {
  public:
    // Writes the bytes under pictures/ in the fixture's tree and returns the full path that
    // tree.file gives back.
    std::string file(const std::string& name, const std::string& bytes) {
        return tree.file("pictures/" + name, bytes);
    }
    // A valid 64 x 48 JPEG. Rows whose afterListing replaces or deletes the file after the scan
    // start from this.
    std::string jpeg(const std::string& name) { return file(name, encodedPicture(64, 48, "JPG")); }

    // A start folder deep enough that one picture three levels below it has a path of about
    // 4000 bytes, each name within the 255-byte limit.
    std::string picturePathOfAbout4000Bytes() {
        // Built by appending: "/" + std::string(...) trips a false -Wrestrict in GCC 12 at -O3.
        std::string below;
        // The part below the start folder is three 250-letter folders and a 240-letter stem, each
        // after a slash, plus ".jpg": 4 + 990 + 4 = 998 bytes.
        for (const auto& [letter, length] :
             {std::pair{'a', 250}, {'b', 250}, {'c', 250}, {'f', 240}}) {
            below.append(1, '/').append(static_cast<size_t>(length), letter);
        }
        below += ".jpg";
        std::string start = host.folder;
        // Each round adds a slash and min(250, room) letters, so start + below never passes 4000.
        // With below at 998, the loop stops once start + below is 3999 or 4000, and that is the
        // picture path's length.
        while (start.size() + 1 + below.size() < 4000) {
            const size_t room = 4000 - 1 - start.size() - below.size();
            start.append(1, '/').append(std::min<size_t>(250, room), 's');
        }
        // The scan starts at the deep folder, so the picture is found three levels below it.
        host.folder = start;
        const std::string full = start + below;
        // The slice cuts the tree root and its slash off, since tree.file takes a relative path.
        // This relies on host.folder lying inside the tree.
        tree.file(full.substr(tree.root().size() + 1), encodedPicture(32, 32, "JPG"));
        return full;
    }
};

// Deletes the listed file, then lets `make` put a special file at the same path. The function
// returns void, which ASSERT_EQ needs, and a failure returns only from here.
void replaceWith(const std::string& path, const std::function<int(const char*)>& make) {
    std::remove(path.c_str());
    ASSERT_EQ(make(path.c_str()), 0) << path;
}

// Checks the natural size, meaning the file's own dimensions. The panorama row shows this can
// differ from the decoded image's size.
void expectShownAt(const slideshow::FrmMain& w, int width, int height) {
    EXPECT_EQ(w.imgPictures.picture().naturalWidth(), width);
    EXPECT_EQ(w.imgPictures.picture().naturalHeight(), height);
}

// The outcome is compared as text, so a mismatch prints "shown" against "unreadable notice" rather
// than two booleans.
const char* describe(bool shown) {
    return shown ? "shown" : "unreadable notice";
}

TEST_P(BadPictureTest, EndsInTheNoticeOrAPictureWithinBoundedMemory) {
    const BadInput& input = GetParam();
    // The input is made before open(), so it is already in the folder when the window's first scan
    // lists it.
    const std::string path = input.make(*this);
    ASSERT_FALSE(path.empty());
    if (input.afterListing) {
        // afterListing runs on the first change of File1 only. The `done` flag in the mutable
        // lambda keeps later changes, such as the rescan, from running it again.
        host.File1.onChanged = [&, done = false]() mutable {
            if (!done) {
                done = true;
                input.afterListing(path);
            }
        };
    }
    auto& w = open();

    // The watchdog and the memory probe start after open(), so the peak covers only the 7000 ms in
    // which the tick loads the bad input.
    testing_support::HangWatchdog watchdog(60);
    testing_support::PeakMemory peak;
    after(7000);
    EXPECT_LT(peak.growthKb(), kMaxGrowthKb)
        << "resident memory grew by " << peak.growthKb() << " kB";

    // The scan must have listed the bad file as the first entry, with its path unchanged.
    ASSERT_GE(w.files.count(), 1);
    EXPECT_EQ(w.files.entry(0), path);
    // An empty picture means the loader gave up and the notice path was taken.
    const bool shown = !w.imgPictures.picture().empty();
    if (input.expected != Outcome::Either) {
        EXPECT_EQ(describe(shown), describe(input.expected == Outcome::Shown));
    } else {
        std::printf("[   NOTE   ] %s: %s\n", input.name, describe(shown));
    }
    if (shown) {
        EXPECT_EQ(w.lblTimer.caption(), "Displaying picture: 1");
        EXPECT_EQ(w.slideIndex, 1);
        EXPECT_TRUE(w.imgPictures.visible());
        // Whatever size the header claims, the decoded image stays within 1280 x 1024, which keeps
        // memory bounded.
        const QSize decoded = w.imgPictures.picture().image().size();
        EXPECT_LE(decoded.width(), 1280);
        EXPECT_LE(decoded.height(), 1024);
        if (input.check) {
            input.check(w, path);
        }
    } else {
        EXPECT_EQ(w.lblTimer.caption(), path + " was unreadable!");
        EXPECT_TRUE(w.lblTimer.visible());
        EXPECT_EQ(w.slideIndex, 2);  // the next tick is two entries on
    }

    // The show goes on: the next tick is past the end and rescans.
    after(7000);
    // Two folder reads: the scan at open and the rescan when the index runs past the end.
    EXPECT_EQ(host.folderReads, 2);
    EXPECT_GE(w.slideIndex, 1);
}

const BadInput kBadInputs[] = {
    {"ZeroByteJpeg", [](BadPictureTest& t) { return t.file("empty.jpg", ""); },
     Outcome::Unreadable},
    {"JpegCutInHalf",
     [](BadPictureTest& t) {
         // Only the first half of a 320 x 240 JPEG is kept. If a decoder still shows it, the
         // header is intact, so the check expects the full 320 x 240 natural size.
         const std::string whole = encodedPicture(320, 240, "JPG");
         return t.file("cut.jpg", whole.substr(0, whole.size() / 2));
     },
     Outcome::Either, nullptr,
     [](const slideshow::FrmMain& w, const std::string&) { expectShownAt(w, 320, 240); }},
    {"TextNamedJpeg", [](BadPictureTest& t) { return t.file("notes.jpg", "just some text\n"); },
     Outcome::Unreadable},
    {"PngNamedGif",
     [](BadPictureTest& t) { return t.file("really-png.gif", encodedPicture(40, 30, "PNG")); },
     Outcome::Shown, nullptr,
     [](const slideshow::FrmMain& w, const std::string&) { expectShownAt(w, 40, 30); }},
    {"OnePixel", [](BadPictureTest& t) { return t.file("dot.bmp", encodedPicture(1, 1, "BMP")); },
     Outcome::Shown, nullptr,
     [](const slideshow::FrmMain& w, const std::string&) {
         // A 1 x 1 picture keeps its natural size but is laid out 15 units wide.
         expectShownAt(w, 1, 1);
         EXPECT_FLOAT_EQ(w.imgPictures.width(), 15);
     }},
    {"Panorama20000x100",
     [](BadPictureTest& t) { return t.file("panorama.jpg", encodedPicture(20000, 100, "JPG")); },
     Outcome::Shown, nullptr,
     [](const slideshow::FrmMain& w, const std::string&) {
         expectShownAt(w, 20000, 100);
         // The 20000-pixel width is decoded down to 1280, and the layout width of 19200 matches
         // neither the natural nor the decoded width.
         EXPECT_EQ(w.imgPictures.picture().image().width(), 1280);
         EXPECT_FLOAT_EQ(w.imgPictures.width(), 19200);
     }},
    {"PngHeaderClaiming60000Square",
     [](BadPictureTest& t) { return t.file("huge-png.gif", crafted::pngClaiming(60000, 60000)); },
     Outcome::Either},
    {"BmpHeaderClaiming60000Square",
     [](BadPictureTest& t) { return t.file("huge.bmp", crafted::bmpClaiming(60000, 60000)); },
     Outcome::Either},
    {"JpegFrameClaiming60000Square",
     [](BadPictureTest& t) { return t.file("huge.jpg", crafted::jpegClaiming(60000, 60000)); },
     Outcome::Either},
    // Formats without a reduced decode: a 12000 x 12000 claim would take over 400 MB in full, so
    // the loader has to refuse it from the header (smaller than 60000 so that a fault cannot
    // exhaust a shared machine).
    {"TgaHeaderClaiming12000Square",
     [](BadPictureTest& t) { return t.file("huge.tga", crafted::tgaClaiming(12000, 12000)); },
     Outcome::Either},
    {"PicHeaderClaiming12000Square",
     [](BadPictureTest& t) { return t.file("huge.pic", crafted::picClaiming(12000, 12000)); },
     Outcome::Either},
    {"DeletedAfterTheScan", [](BadPictureTest& t) { return t.jpeg("gone.jpg"); },
     Outcome::Unreadable, [](const std::string& path) { std::remove(path.c_str()); }},
    {"FifoAfterTheScan", [](BadPictureTest& t) { return t.jpeg("pipe.jpg"); }, Outcome::Unreadable,
     [](const std::string& path) {
         // Reading a FIFO that has no writer blocks, so the 60 s watchdog catches a hang here. The
         // notice is the expected end.
         replaceWith(path, [](const char* p) { return mkfifo(p, 0644); });
     }},
    {"LinkToDevZeroAfterTheScan", [](BadPictureTest& t) { return t.jpeg("zero.jpg"); },
     Outcome::Unreadable,
     [](const std::string& path) {
         // /dev/zero never reaches end of file, so a loader that read it to the end would not
         // stop. The tick must give the notice instead.
         replaceWith(path, [](const char* p) { return symlink("/dev/zero", p); });
     }},
    {"LinkToDevUrandomAfterTheScan", [](BadPictureTest& t) { return t.jpeg("random.jpg"); },
     Outcome::Unreadable,
     [](const std::string& path) {
         // /dev/urandom also has no end and yields random bytes, which must not be taken for a
         // picture.
         replaceWith(path, [](const char* p) { return symlink("/dev/urandom", p); });
     }},
    {"NameNotUtf8", [](BadPictureTest& t) { return t.jpeg("caf\xe9-\xff\xfe.jpg"); },
     Outcome::Shown},
    {"NameWithLineBreak", [](BadPictureTest& t) { return t.jpeg("two\nlines.jpg"); },
     Outcome::Shown},
    {"PathOfAbout4000Bytes", [](BadPictureTest& t) { return t.picturePathOfAbout4000Bytes(); },
     Outcome::Shown, nullptr,
     [](const slideshow::FrmMain&, const std::string& path) {
         // picturePathOfAbout4000Bytes yields 3999 or 4000 bytes. The upper bound keeps the path
         // under Linux's 4096-byte PATH_MAX.
         EXPECT_GE(path.size(), 3950u);
         EXPECT_LT(path.size(), 4096u);
     }},
};

// Test names come from the row names, so each name must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Inputs, BadPictureTest, testing::ValuesIn(kBadInputs),
                         [](const testing::TestParamInfo<BadInput>& info) {
                             return std::string(info.param.name);
                         });

using BadFolderEntries = testing_support::SlideshowTest;

// Special files never reach the playlist, however they are named.
TEST_F(BadFolderEntries, FifosAndDeviceLinksAreLeftOutOfThePlaylist) {
    // The special files carry picture extensions, so only their file type can keep them out of the
    // playlist.
    ASSERT_EQ(mkfifo(tree.path("pictures/a-pipe.jpg").c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", tree.path("pictures/b-zero.jpg").c_str()), 0);
    ASSERT_EQ(symlink("/dev/urandom", tree.path("pictures/c-random.gif").c_str()), 0);
    const std::string good = picture("d.bmp");
    auto& w = open();
    testing_support::HangWatchdog watchdog(60);
    after(7000);
    // Exactly one entry: the pipe and both device links were dropped, and the real picture
    // remains.
    ASSERT_EQ(w.files.count(), 1);
    EXPECT_EQ(w.files.entry(0), good);
    EXPECT_FALSE(w.imgPictures.picture().empty());
}

// Reading is blocked for the unprivileged user only; a root run drops its rights for the tick.
TEST_F(BadFolderEntries, FileWithoutReadPermissionGivesTheNotice) {
    const std::string locked = tree.file("pictures/locked.jpg", encodedPicture(8, 8, "JPG"));
    // Mode 000 denies reading to any user without root rights.
    chmod(locked.c_str(), 0);
    auto& w = open();
    testing_support::openToNobody(tree.root());
    testing_support::openToNobody(tree.folder("cache"), true);
    {
        // Rights are dropped only inside this block. The object's lifetime ends before the checks
        // that follow.
        testing_support::WithoutRootRights unprivileged;
        ASSERT_TRUE(unprivileged.active()) << "root could not switch to an unprivileged user";
        after(7000);
    }
    EXPECT_EQ(w.lblTimer.caption(), locked + " was unreadable!");
    // As in the unreadable case above, the index moves two entries on.
    EXPECT_EQ(w.slideIndex, 2);
}

}  // namespace
