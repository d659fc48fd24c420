// The real program on a real X server: key presses and clicks through the X test extension,
// checked on screenshots and on disk.

#include <QColor>
#include <QProcess>
#include <cmath>
#include <functional>

#include "pointer_probe.h"
#include "program_session.h"
#include "root_property.h"
#include "screen_checks.h"
#include "support/colour_fixtures.h"

namespace e2e {
namespace {

constexpr double kTwipsPerPixel = 15;  // 96 dpi
const QColor kBlack(0, 0, 0);
const QColor kLightCyan(192, 255, 255);

int px(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

// Places on the start screen, in twips from the top-left of its client area.
constexpr double kMarginTwips = 50;     // the start screen is 100 twips smaller than the screen
constexpr int kBackgroundHeight = 907;  // the start screen's picture, pixels from the top
const QRectF kSecondsBox(5880, 8520, 495, 285);
const QRectF kStartButton(7320, 5280, 1455, 375);

// Places on the chooser, in twips from the top-left of its client area.
const QRectF kFolderTree(120, 480, 6255, 2790);
const QRectF kOkButton(2640, 7320, 1215, 375);

using P = PictureCollection;

class Slideshow : public ProgramSession {
  protected:
    QPoint onStartScreen(const QRectF& twips) const {
        return {px(kMarginTwips + twips.center().x()), px(kMarginTwips + twips.center().y())};
    }

    // Light cyan where the start screen's picture does not reach: the strip along the bottom.
    QRect startScreenStrip() const {
        const QRect client(px(kMarginTwips), px(kMarginTwips),
                           px(kScreenWidth * kTwipsPerPixel - 2 * kMarginTwips),
                           px(kScreenHeight * kTwipsPerPixel - 2 * kMarginTwips));
        return QRect(client.left(), client.top() + kBackgroundHeight, client.width(),
                     client.height() - kBackgroundHeight);
    }

    bool startScreenShown(const QImage& shot) const {
        return isPlain(shot, startScreenStrip().adjusted(1, 1, -1, -1), kLightCyan);
    }

    // Waits for the start screen, types 1 into the seconds box and presses Start; the show is
    // of the suite's collection unless another is given, or a folder on the command line.
    void startOneSecondShow(const PictureCollection* from = nullptr,
                            const QStringList& arguments = {}) {
        ASSERT_NO_FATAL_FAILURE(launch(from ? *from : collection(), arguments));
        ASSERT_TRUE(
            waitFor("the start screen", [&](const QImage& s) { return startScreenShown(s); }));
        const QPoint box = onStartScreen(kSecondsBox);
        ASSERT_TRUE(input().clickAt(box.x(), box.y()));
        ASSERT_TRUE(input().key("ctrl+a"));
        ASSERT_TRUE(input().type("1"));
        const QPoint start = onStartScreen(kStartButton);
        ASSERT_TRUE(input().clickAt(start.x(), start.y()));
    }

    // The status label at the top: 3300 x 240 twips, 120 twips down, centred.
    QRect statusBox() const {
        return QRect(px((kScreenWidth * kTwipsPerPixel - 3300) / 2), px(120), px(3300), px(240));
    }

    // The file name label: 240 twips high, 400 twips above the bottom edge; as wide as its text.
    QRect fileNameBand() const {
        return QRect(0, px(kScreenHeight * kTwipsPerPixel - 400), kScreenWidth, px(240));
    }

    const CollectionPicture& picture(int index) const {
        return collection().playlist().at(static_cast<size_t>(index));
    }

    QRectF placeOf(int index) const { return fittedRect(picture(index).size, screenSize()); }

    // Picture `index` fills its place: a grid of points inside it has its colour.
    ScreenCondition shows(int index) const {
        return [this, index](const QImage& shot) {
            const QRect inner = placeOf(index).toAlignedRect().adjusted(3, 3, -3, -3);
            for (int i = 0; i <= 4; ++i) {
                for (int j = 0; j <= 4; ++j) {
                    const QPoint p(inner.left() + inner.width() * i / 4,
                                   inner.top() + inner.height() * j / 4);
                    if (!near(shot.pixel(p), picture(index).colour)) {
                        return false;
                    }
                }
            }
            return true;
        };
    }

    int shownPicture(const QImage& shot) const {
        for (int i = 0; i < int(collection().playlist().size()); ++i) {
            if (picture(i).readable() && shows(i)(shot)) {
                return i;
            }
        }
        return -1;
    }

    void expectPlaced(const QImage& shot, int index) const {
        EXPECT_TRUE(
            isPlacedAt(boundingBox(shot, picture(index).colour), placeOf(index), screenSize()))
            << "picture " << picture(index).relativePath.toStdString();
    }

    bool captionShown(const QImage& shot) const { return !textBox(shot, statusBox()).isNull(); }

    // Nothing of the status label: around it the screen matches the row below it.
    bool captionGone(const QImage& shot) const {
        const QRect around = statusBox().adjusted(-2, -2, 2, 2);
        for (int x = around.left(); x <= around.right(); ++x) {
            const QRgb below = shot.pixel(x, 60);
            for (int y = around.top(); y <= around.bottom(); ++y) {
                if (!near(shot.pixel(x, y), QColor(below), 8)) {
                    return false;
                }
            }
        }
        return true;
    }

    // No picture: black everywhere but the caption rows at the top and bottom.
    bool noPicture(const QImage& shot) const {
        return isPlain(shot, QRect(0, 60, kScreenWidth, fileNameBand().top() - 70), kBlack);
    }

    // A long caption is cut at the label's right edge; the standard ones end well before it.
    bool unreadableNoticeShown(const QImage& shot) const {
        const QRect text = textBox(shot, statusBox());
        return !text.isNull() && text.right() >= statusBox().right() - 12 && noPicture(shot);
    }

    // A label drawn as an opaque black box over `background` within a pixel of `expected`,
    // with text on it.
    void expectBlackLabel(const QImage& shot, const QRect& searchArea, const QColor& background,
                          const QRect& expected) const {
        const QRect box = boundingBoxOfOthers(shot, background, searchArea);
        EXPECT_TRUE(isWithinAPixel(box, expected)) << "the label's box";
        EXPECT_FALSE(textBox(shot, box).isNull()) << "no text on the label";
        EXPECT_TRUE(boundingBox(shot, background, box.adjusted(1, 1, -1, -1)).isNull())
            << "the label is not opaque";
    }

    // Space until the show holds still on picture `index`: the paused caption shows with it.
    // A pause that lands on a later picture is undone and tried again on the next round.
    std::optional<QImage> pauseOn(int index) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!waitFor(QString("picture %1 to pause on").arg(index), shows(index))) {
                return std::nullopt;
            }
            EXPECT_TRUE(input().key("space"));
            auto paused = waitFor(
                "the paused caption", [&](const QImage& s) { return captionShown(s); }, 3s);
            if (!paused || shows(index)(*paused)) {
                return paused;
            }
            EXPECT_TRUE(input().key("space"));
        }
        ADD_FAILURE() << "could not pause on picture " << index;
        return std::nullopt;
    }

    QByteArray listOf(const QString& start) const {
        return (collection().scannedFolders(start).join("\r\n") + "\r\n").toUtf8();
    }
};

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
