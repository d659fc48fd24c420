#pragma once
// The fixture of the slideshow's end-to-end tests: where the start screen's controls and the
// show's captions lie, starting a show with a one-second delay, and reading its screenshots.

#include <QColor>
#include <cmath>
#include <optional>

#include "program_session.h"
#include "screen_checks.h"

namespace e2e {

inline constexpr double kTwipsPerPixel = 15;  // 96 dpi
inline const QColor kBlack(0, 0, 0);
inline const QColor kLightCyan(192, 255, 255);

inline int px(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

// Places on the start screen, in twips from the top-left of its client area.
inline constexpr double kMarginTwips = 50;  // the start screen is 100 twips smaller than the screen
inline constexpr int kBackgroundHeight = 907;  // the start screen's picture, pixels from the top
inline const QRectF kSecondsBox(5880, 8520, 495, 285);
inline const QRectF kStartButton(7320, 5280, 1455, 375);

// Places on the chooser, in twips from the top-left of its client area.
inline const QRectF kFolderTree(120, 480, 6255, 2790);
inline const QRectF kOkButton(2640, 7320, 1215, 375);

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
    // of the suite's collection unless another is given, or a folder on the command line; the
    // program runs under `wrapper` when one is given.
    void startOneSecondShow(const PictureCollection* from = nullptr,
                            const QStringList& arguments = {}, const QStringList& wrapper = {}) {
        ASSERT_NO_FATAL_FAILURE(launch(from ? *from : collection(), arguments, wrapper));
        ASSERT_TRUE(
            waitFor("the start screen", [&](const QImage& s) { return startScreenShown(s); }));
        ASSERT_NO_FATAL_FAILURE(startOneSecondShowFromStartScreen());
    }

    // Types 1 into the seconds box of the start screen on screen and presses Start.
    void startOneSecondShowFromStartScreen() {
        ASSERT_NO_FATAL_FAILURE(typeOneSecond());
        ASSERT_NO_FATAL_FAILURE(pressStart());
    }

    // On the start screen: 1 into the seconds box.
    void typeOneSecond() {
        const QPoint box = onStartScreen(kSecondsBox);
        ASSERT_TRUE(input().clickAt(box.x(), box.y()));
        ASSERT_TRUE(input().key("ctrl+a"));
        ASSERT_TRUE(input().type("1"));
    }

    void pressStart() {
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

}  // namespace e2e
