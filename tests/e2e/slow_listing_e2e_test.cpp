// A picture library on a slow share: the program runs under strace, which holds every folder
// listing (getdents64) for 20 ms as a network share would. The first slide's scan then takes
// seconds; the window must answer its keys meanwhile, and the scan must end as on a fast disk.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <functional>
#include <memory>

#include "poll_until.h"
#include "screen_capture.h"
#include "slideshow_fixture.h"

namespace e2e {
namespace {

// Only getdents64 is stopped (strace's seccomp filter), so the rest of the program, the confined
// decoder included, runs at full speed; the decoder's own seccomp filter stacks on strace's.
const QStringList kSlowShare = {"strace",
                                "--seccomp-bpf",
                                "-f",
                                "-e",
                                "trace=getdents64",
                                "-e",
                                "inject=getdents64:delay_enter=20000",
                                "-o",
                                "/dev/null"};

// Year, month and day folders of empty files named like pictures (the scan only lists them),
// 200 day folders: the slow scan takes several seconds. The first picture of the playlist is a
// real one.
constexpr int kYears = 2;
constexpr int kMonths = 10;
constexpr int kDays = 10;
constexpr int kPerDay = 40;
// Each day folder is listed at least once, each listing held at least 20 ms.
constexpr qint64 kMinimumScanMs = qint64(kYears) * kMonths * kDays * 20;
const CollectionPicture kFirst = {"2020/01/01/IMG_0000.jpg", {400, 300}, QColor(220, 30, 30)};

class SlowListing : public Slideshow {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Slideshow::SetUp());
        ASSERT_FALSE(QStandardPaths::findExecutable("strace").isEmpty())
            << "strace is not installed (scripts/install-deps.sh installs it)";
        library_ = std::make_unique<PictureCollection>(qEnvironmentVariable("LUMORA_E2E_PROGRAM"),
                                                       std::vector<CollectionPicture>{kFirst});
        ASSERT_TRUE(library_->ok()) << library_->failure().toStdString();
        for (int y = 0; y < kYears; ++y) {
            for (int m = 1; m <= kMonths; ++m) {
                for (int d = 1; d <= kDays; ++d) {
                    const QString day = QString("%1/%2/%3/%4")
                                            .arg(library_->folder())
                                            .arg(2020 + y)
                                            .arg(m, 2, 10, QChar('0'))
                                            .arg(d, 2, 10, QChar('0'));
                    ASSERT_TRUE(QDir().mkpath(day));
                    for (int i = (y == 0 && m == 1 && d == 1) ? 1 : 0; i < kPerDay; ++i) {
                        QFile file(day + QString("/IMG_%1.jpg").arg(i, 4, 10, QChar('0')));
                        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                    }
                }
            }
        }
    }

    const PictureCollection& library() const { return *library_; }

    QRect firstPicturePlace() const {
        return fittedRect(kFirst.size, screenSize()).toAlignedRect().adjusted(3, 3, -3, -3);
    }

    bool firstPictureShown(const QImage& shot) const {
        return isPlain(shot, firstPicturePlace(), kFirst.colour) && captionShown(shot);
    }

    // Grabs only `region` until `condition` holds on it: the milliseconds since `clock` started
    // then, or -1 after `limit`.
    qint64 msUntil(const QElapsedTimer& clock, const QRect& region,
                   const std::function<bool(const QImage&)>& condition,
                   std::chrono::milliseconds limit) const {
        const bool held = pollUntil(
            [&] {
                const QImage grab = captureRegion(display(), region);
                return !grab.isNull() && condition(grab);
            },
            limit, 2ms);
        return held ? clock.elapsed() : -1;
    }

    QRect aroundStatus() const { return statusBox().adjusted(-2, -2, 2, 2); }

  private:
    std::unique_ptr<PictureCollection> library_;
};

bool hasText(const QImage& grab) {
    return !textBox(grab, grab.rect()).isNull();
}

TEST_F(SlowListing, KeysAreAnsweredWhileTheFoldersAreListed) {
    ASSERT_NO_FATAL_FAILURE(startOneSecondShow(&library(), {}, kSlowShare));
    QElapsedTimer sinceStart;
    sinceStart.start();
    // The scan's progress caption comes a second into the scan, at a tick of its 250 ms timer.
    ASSERT_GE(msUntil(sinceStart, aroundStatus(), hasText, 20s), 0) << "no progress caption";

    // F6 hides the status label until the next progress tick renews it.
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(input().key("F6"));
    const qint64 hidden = msUntil(
        clock, aroundStatus(), [](const QImage& g) { return isPlain(g, g.rect(), kBlack); }, 3s);
    EXPECT_TRUE(hidden >= 0 && hidden <= 500) << "F6 answered after " << hidden << " ms";

    // Still in the middle of the scan: no picture yet, and too early for the scan to have ended,
    // since it lists over 200 folders at 20 ms each after the first slide's second.
    const QImage place = captureRegion(display(), firstPicturePlace());
    ASSERT_TRUE(!place.isNull() && isPlain(place, place.rect(), kBlack)) << "the scan has ended";
    ASSERT_LT(sinceStart.elapsed(), 1000 + kMinimumScanMs) << "the scan may have ended";
    clock.restart();
    ASSERT_TRUE(input().key("Escape"));
    const bool ended = program().waitForExit(3s);
    EXPECT_TRUE(ended && clock.elapsed() <= 500)
        << "Esc answered after " << clock.elapsed() << " ms" << (ended ? "" : " (still running)");
    EXPECT_EQ(program().process().exitCode(), 0);
}

TEST_F(SlowListing, EndsOnTheSameFirstPictureAndListFileAsAFastDisk) {
    ASSERT_NO_FATAL_FAILURE(startOneSecondShow(&library()));
    const auto fast = waitFor(
        "the first picture", [&](const QImage& s) { return firstPictureShown(s); }, 10s);
    ASSERT_TRUE(fast);
    const QByteArray fastList = listFile();
    ASSERT_TRUE(input().key("Escape"));
    expectEndsWithinASecond();
    ASSERT_TRUE(QFile::remove(listFilePath()));

    ASSERT_NO_FATAL_FAILURE(startOneSecondShow(&library(), {}, kSlowShare));
    const auto slow = waitFor(
        "the first picture after the slow scan",
        [&](const QImage& s) { return firstPictureShown(s); }, 40s);
    ASSERT_TRUE(slow);
    EXPECT_TRUE(*slow == *fast) << "the first slide differs from the fast disk's";
    EXPECT_EQ(listFile(), fastList);
    ASSERT_TRUE(input().key("Escape"));
    expectEndsWithinASecond();
}

}  // namespace
}  // namespace e2e
