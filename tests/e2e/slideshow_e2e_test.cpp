// The real program on a real X server: key presses and clicks through the X test extension,
// checked on screenshots and on disk.

#include <QColor>
#include <QDir>
#include <QProcess>
#include <cmath>
#include <functional>

#include "pointer_probe.h"
#include "root_property.h"
#include "slideshow_fixture.h"
#include "support/colour_fixtures.h"

namespace e2e {
namespace {

using P = PictureCollection;

TEST_F(Slideshow, RunsFromTheStartScreenThroughItsKeysAndEndsOnAClick) {
    ASSERT_NO_FATAL_FAILURE(launch());
    const auto start =
        waitFor("the start screen", [&](const QImage& s) { return startScreenShown(s); });
    ASSERT_TRUE(start);
    // W - 100 by H - 100 twips, centred; no window manager, so no frame.
    const QRect strip = startScreenStrip();
    const QRect belowPicture(0, strip.top() - 1, kScreenWidth, strip.height() + 10);
    EXPECT_TRUE(isWithinAPixel(boundingBox(*start, kLightCyan, belowPicture), strip));
    EXPECT_LE(std::abs(boundingBoxOfOthers(*start, kBlack, start->rect()).top() - strip.left()), 1)
        << "the top margin matches the side ones";
    EXPECT_EQ(pointerIsBlank(display()), std::optional<bool>(false)) << "over the start screen";

    ASSERT_NO_FATAL_FAILURE(startOneSecondShow());
    ASSERT_TRUE(waitFor(
        "the black full-screen slideshow",
        [&](const QImage& s) { return isPlain(s, s.rect(), kBlack); }, 5s));
    EXPECT_TRUE(waitUntil(
        "the pointer to be hidden over the slideshow",
        [&] { return pointerIsBlank(display()) == true; }, 3s));

    // A second per slide from the seconds box; the standard delay would take seven.
    const auto first = waitFor("the first picture", shows(P::kFitsAsIs), 4s);
    ASSERT_TRUE(first);
    expectPlaced(*first, P::kFitsAsIs);
    EXPECT_TRUE(captionShown(*first)) << "the progress caption";

    const auto second = waitFor("the second picture", shows(P::kLargerBothWays), 3s);
    ASSERT_TRUE(second);
    expectPlaced(*second, P::kLargerBothWays);
    const QColor fullScreen = picture(P::kLargerBothWays).colour;
    expectBlackLabel(*second, QRect(0, 0, kScreenWidth, 60), fullScreen, statusBox());

    ASSERT_TRUE(input().key("F6"));
    ASSERT_TRUE(waitFor(
        "F6 to take the progress caption away", [&](const QImage& s) { return captionGone(s); },
        3s));
    ASSERT_TRUE(input().key("F8"));
    ASSERT_TRUE(waitFor(
        "F8 to show the file name",
        [&](const QImage& s) { return !textBox(s, fileNameBand()).isNull(); }, 3s));

    const auto paused = pauseOn(P::kLargerBothWays);
    ASSERT_TRUE(paused);
    // The file name label is centred; its black box shows on the full-screen picture.
    const QRect band = fileNameBand();
    const QRect nearBand = band.adjusted(0, -20, 0, 10);
    const int nameRight = boundingBoxOfOthers(*paused, fullScreen, nearBand).right();
    expectBlackLabel(
        *paused, nearBand, fullScreen,
        QRect(QPoint(kScreenWidth - 1 - nameRight, band.top()), QPoint(nameRight, band.bottom())));
    EXPECT_TRUE(holdsFor(3500ms, shows(P::kLargerBothWays))) << "paused for several delays";

    ASSERT_TRUE(input().key("space"));
    const auto third = waitFor("Space to resume with the next picture", shows(P::kTooWide), 3s);
    ASSERT_TRUE(third);
    expectPlaced(*third, P::kTooWide);
    EXPECT_TRUE(captionGone(*third)) << "F6 keeps the progress caption off";
    EXPECT_FALSE(textBox(*third, band).isNull()) << "F8 keeps the file name on";

    // Right while paused: the show goes on past the next picture.
    ASSERT_TRUE(pauseOn(P::kTooWide));
    ASSERT_TRUE(input().key("Right"));
    bool skippedShown = false;
    const auto notice = waitFor(
        "the unreadable picture's notice",
        [&](const QImage& s) {
            skippedShown = skippedShown || shows(P::kTooTall)(s);
            return unreadableNoticeShown(s);
        },
        6s);
    ASSERT_TRUE(notice);
    EXPECT_FALSE(skippedShown) << "Right did not skip a picture";

    // The show passes over the picture after an unreadable one.
    bool passedOverShown = false;
    const auto next = waitFor(
        "the picture in the subfolder",
        [&](const QImage& s) {
            passedOverShown = passedOverShown || shows(P::kAfterUnreadable)(s);
            return shows(P::kInSubfolder)(s);
        },
        4s);
    ASSERT_TRUE(next);
    EXPECT_FALSE(passedOverShown);
    expectPlaced(*next, P::kInSubfolder);

    EXPECT_EQ(listFile(), listOf(collection().folder())) << "the list file of the scan";

    ASSERT_TRUE(input().click());
    expectEndsWithinASecond();
}

TEST_F(Slideshow, EscEndsTheShow) {
    ASSERT_NO_FATAL_FAILURE(startOneSecondShow());
    ASSERT_TRUE(waitFor("the first picture", shows(P::kFitsAsIs), 5s));
    ASSERT_TRUE(input().key("Escape"));
    expectEndsWithinASecond();
}

// "lumora FOLDER": the same start screen, then a show of that folder instead of the collection.
TEST_F(Slideshow, FolderOnTheCommandLineIsShownAndWrittenToTheListFile) {
    const QString folder = collection().folder() + "/b";
    ASSERT_NO_FATAL_FAILURE(startOneSecondShow(nullptr, {folder}));
    bool otherFolderShown = false;
    const auto first = waitFor(
        "the first picture of the folder on the command line",
        [&](const QImage& s) {
            const int shown = shownPicture(s);
            otherFolderShown = otherFolderShown || (shown >= 0 && shown < P::kTooTall);
            return shown == P::kTooTall;  // b's first
        },
        5s);
    ASSERT_TRUE(first);
    EXPECT_FALSE(otherFolderShown);
    expectPlaced(*first, P::kTooTall);
    EXPECT_EQ(listFile(), listOf(folder));
    ASSERT_TRUE(input().key("Escape"));
    expectEndsWithinASecond();
}

// The show's folder goes away for longer than a pass (a share that drops out while its server
// restarts) and comes back: the show goes on over black with its notices, and shows the
// pictures again by itself, no key pressed.
TEST_F(Slideshow, FolderThatGoesAwayAndComesBackIsShownAgainByItself) {
    const QSize size(400, 300);
    const PictureCollection own(qEnvironmentVariable("LUMORA_E2E_PROGRAM"),
                                {{"a.bmp", size, Qt::red}, {"b.bmp", size, Qt::blue}});
    ASSERT_TRUE(own.ok()) << own.failure().toStdString();
    const QPoint middle(kScreenWidth / 2, kScreenHeight / 2);
    const auto pictureShown = [&](const QImage& s) {
        return near(s.pixel(middle), Qt::red, 12) || near(s.pixel(middle), Qt::blue, 12);
    };
    ASSERT_NO_FATAL_FAILURE(startOneSecondShow(&own));
    ASSERT_TRUE(waitFor("a picture", pictureShown, 5s));

    const QString away = own.folder() + ".away";
    ASSERT_TRUE(QDir().rename(own.folder(), away));
    EXPECT_TRUE(waitFor(
        "black, the pictures gone",
        [&](const QImage& s) { return near(s.pixel(middle), Qt::black, 12); }, 5s));
    // Two pictures and the rescan a pass: four seconds are more than a pass.
    EXPECT_TRUE(holdsFor(4s, [&](const QImage& s) { return !pictureShown(s); }));
    EXPECT_TRUE(program().running());

    ASSERT_TRUE(QDir().rename(away, own.folder()));
    EXPECT_TRUE(waitFor("a picture again", pictureShown, 6s));
    ASSERT_TRUE(input().key("Escape"));
    expectEndsWithinASecond();
}

// The command line is answered before any display is opened: run without one, the real binary
// prints and ends with its status, where opening a window would have aborted.
TEST_F(Slideshow, CommandLineIsAnsweredWithoutADisplay) {
    const QString missing = collection().folder() + "/missing";
    struct Case {
        QStringList args;
        int status;
        std::string out;  // its start
        QString err;
    };
    const Case cases[] = {
        {{missing}, 2, "", "lumora: " + missing + ": no such file or folder\n"},
        {{"a", "b"}, 2, "", "lumora: one folder or picture at most, not 2 (a, b, ...)\n"},
        {{"--version"}, 0, "lumora ", ""},  // the version itself: the package test
        {{"--help"}, 0, "Usage: lumora [options] [FOLDER|PICTURE]\n", ""},
    };
    for (const Case& c : cases) {
        QProcess run;
        QProcessEnvironment bare;  // no DISPLAY, no WAYLAND_DISPLAY (an empty one is inherited)
        bare.insert("LC_ALL", "C");
        run.setProcessEnvironment(bare);
        run.start(collection().programPath(), c.args);
        ASSERT_TRUE(run.waitForFinished(10000)) << c.args.join(' ').toStdString();
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), c.status) << c.args.join(' ').toStdString();
        const std::string out = run.readAllStandardOutput().toStdString();
        EXPECT_EQ(out.substr(0, c.out.size()), c.out);
        EXPECT_EQ(QString::fromUtf8(run.readAllStandardError()), c.err);
    }
}

TEST_F(Slideshow, EnterOpensTheChooserAndOkShowsTheChosenFolder) {
    ASSERT_NO_FATAL_FAILURE(startOneSecondShow());
    ASSERT_TRUE(waitFor("the first picture", shows(P::kFitsAsIs), 5s));
    ASSERT_TRUE(input().key("Return"));

    std::optional<QRect> chooser;
    ASSERT_TRUE(waitUntil("the folder chooser", [&] {
        chooser = input().findWindow("Select location of files");
        return chooser.has_value();
    }));
    const QPoint origin = chooser->topLeft();
    auto onChooser = [&](const QRectF& twips) {
        return origin + QPoint(px(twips.left()), px(twips.top()));
    };
    // The slideshow has gone: only the chooser is on the black screen, with the pointer back.
    ASSERT_TRUE(waitFor(
        "the slideshow to go",
        [&](const QImage& s) {
            return isPlain(s, QRect(0, 0, kScreenWidth, chooser->top() - 1), kBlack);
        },
        3s));
    ASSERT_TRUE(input().moveTo(chooser->center().x(), chooser->center().y()));
    EXPECT_TRUE(waitUntil(
        "the pointer to show over the chooser", [&] { return pointerIsBlank(display()) == false; },
        3s));

    // The folder tree lists the ancestors, the opened collection, then its subfolders: End
    // highlights the last of them, b.
    const QPoint tree = onChooser(kFolderTree) + QPoint(40, 10);
    ASSERT_TRUE(input().clickAt(tree.x(), tree.y()));
    ASSERT_TRUE(input().key("End"));
    const QPoint ok =
        onChooser(kOkButton) + QPoint(px(kOkButton.width() / 2), px(kOkButton.height() / 2));
    ASSERT_TRUE(input().clickAt(ok.x(), ok.y()));

    // The new show has the standard delay of seven seconds.
    bool otherFolderShown = false;
    const auto first = waitFor(
        "the first picture of the chosen folder",
        [&](const QImage& s) {
            const int shown = shownPicture(s);
            otherFolderShown = otherFolderShown || (shown >= 0 && shown < P::kTooTall);
            return shown == P::kTooTall;  // b's first
        },
        12s);
    ASSERT_TRUE(first);
    EXPECT_FALSE(otherFolderShown);
    expectPlaced(*first, P::kTooTall);
    EXPECT_EQ(listFile(), listOf(collection().folder() + "/b"));

    ASSERT_TRUE(input().click());
    expectEndsWithinASecond();
}

struct ScreenProfileCase {
    const char* name;
    std::function<QByteArray()> profile;
    QColor shown;
};

void PrintTo(const ScreenProfileCase& c, std::ostream* out) {
    *out << c.name;
}

// A colour manager's profile on the root window, there before the program starts: a picture
// that carries a profile is shown in the screen's colours; a profile the program cannot use
// leaves sRGB.
class ScreenProfile : public Slideshow, public testing::WithParamInterface<ScreenProfileCase> {
  protected:
    void TearDown() override {
        EXPECT_TRUE(removeRootProperty(display(), "_ICC_PROFILE"));
        Slideshow::TearDown();
    }
};

TEST_P(ScreenProfile, ShowsAProfiledPictureInTheScreensColours) {
    const QSize size(400, 300);
    const PictureCollection own(qEnvironmentVariable("LUMORA_E2E_PROGRAM"),
                                {{"red.jpg", size, Qt::red}});
    ASSERT_TRUE(own.ok()) << own.failure().toStdString();
    QImage red(size, QImage::Format_RGB32);
    red.fill(Qt::red);
    red.setColorSpace(QColorSpace::SRgb);
    ASSERT_TRUE(red.save(own.folder() + "/red.jpg", nullptr, 100));
    ASSERT_TRUE(setRootProperty(display(), "_ICC_PROFILE", GetParam().profile()));

    ASSERT_NO_FATAL_FAILURE(startOneSecondShow(&own));
    const QPoint middle(kScreenWidth / 2, kScreenHeight / 2);
    EXPECT_TRUE(waitFor(
        "the picture in the screen's colours",
        [&](const QImage& s) { return near(s.pixel(middle), GetParam().shown, 12); }, 5s));
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, ScreenProfile,
    testing::Values(
        ScreenProfileCase{"swapped", [] { return colour_fixtures::swappedRedGreen().iccProfile(); },
                          QColor(0, 255, 0)},
        ScreenProfileCase{"unparsable", [] { return QByteArray(2000, '\x33'); }, QColor(255, 0, 0)},
        // Read no further than 16 MB: refused whole.
        ScreenProfileCase{"past_the_cap",
                          [] {
                              QByteArray bytes = colour_fixtures::swappedRedGreen().iccProfile();
                              bytes.append((16 << 20) + 1 - bytes.size(), '\0');
                              return bytes;
                          },
                          QColor(255, 0, 0)}),
    [](const testing::TestParamInfo<ScreenProfileCase>& info) { return info.param.name; });

}  // namespace
}  // namespace e2e
