// The screen's profile handed to the worker: pictures come back in its colours, and a profile
// that cannot be used leaves sRGB without costing the worker anything.
#include <gtest/gtest.h>

#include "support/colour_fixtures.h"
#include "support/temp_tree.h"
#include "system/screen.h"
#include "worker_fixture.h"

using namespace lumora;

namespace {

using namespace colour_fixtures;

TEST(WorkerScreenProfile, PicturesComeBackInTheScreensColours) {
    testing_support::TempTree tree;
    QImage red(kPatchSide, kPatchSide, QImage::Format_RGB32);
    red.fill(Qt::red);
    red.setColorSpace(QColorSpace::SRgb);
    const std::string picture = tree.file("red.jpg", encoded(red, "JPG"));
    // A real profile padded with zero bytes to one past kMaxScreenProfileBytes, so it is refused
    // for its size alone, not for its content.
    QByteArray pastTheCap = swappedRedGreen().iccProfile();
    pastTheCap.append(system::kMaxScreenProfileBytes + 1 - pastTheCap.size(), '\0');
    struct Case {
        const char* name;
        QByteArray profile;
        QColor shown;
    };
    // Only the parsed swapped profile changes what is shown: the red patch comes back green. An
    // empty, unparsable or oversized profile leaves the picture in sRGB, so it stays red.
    const Case cases[] = {
        {"red and green swapped", swappedRedGreen().iccProfile(), QColor(0, 255, 0)},
        {"none: sRGB", {}, QColor(255, 0, 0)},
        {"bytes that do not parse", QByteArray(3000, '\x11'), QColor(255, 0, 0)},
        {"past the size cap", pastTheCap, QColor(255, 0, 0)},
    };
    for (const Case& c : cases) {
        // Each case gets its own deadline and loader, so no worker or state carries over to the
        // next case.
        TestDeadline deadline;
        decoder::WorkerSettings settings = testing_support::misbehavingWorker(deadline);
        settings.screenProfile = c.profile;
        decoder::WorkerLoader loader(settings);
        const base::Result<system::Picture> result = loader.load(picture);
        ASSERT_TRUE(result.ok()) << c.name << ": " << result.error();
        // Allows a distance of up to 4 from the expected colour at pixel (8, 8).
        EXPECT_LE(colourDistance(result.value().image().pixelColor(8, 8), c.shown), 4)
            << c.name << ": " << result.value().image().pixelColor(8, 8).name().toStdString();
        // FaultCounts{} means no fault of any kind was counted, so even a refused profile cost the
        // worker nothing.
        EXPECT_EQ(loader.faults(), decoder::FaultCounts{}) << c.name;
    }
}

}  // namespace
