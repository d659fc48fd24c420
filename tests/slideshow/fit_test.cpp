/*
 * Checks that fitToScreen shrinks a picture to the screen with its aspect kept, never enlarges it,
 * and centres it.
 */
#include <gtest/gtest.h>

#include "slideshow/fit.h"

using namespace lumora;

namespace {

using slideshow::fitToScreen;
using slideshow::ImageGeometry;

constexpr float SW = 19200;
constexpr float SH = 15360;

struct FitCase {
    const char* name;
    float width, height;
    ImageGeometry expected;
};

TEST(FitToScreen, ScalesDownNeverUpAndCentres) {
    const FitCase cases[] = {
        {"as wide as the screen, less tall", SW, SH / 2, {0, SH / 4, SW, SH / 2, false}},
        {"twice as wide, half as tall", 2 * SW, SH / 2, {0, SH * 3 / 8, SW, SH / 4, true}},
        {"twice as wide, three times as tall",
         2 * SW,
         3 * SH,
         {(SW - SH / (1.5f * SH) * SW) / 2, 0, SH / (1.5f * SH) * SW, SH, true}},
        {"smaller both ways", 1500, 900, {(SW - 1500) / 2, (SH - 900) / 2, 1500, 900, false}},
        {"exactly the screen", SW, SH, {0, 0, SW, SH, false}},
        {"no picture", 0, 0, {SW / 2, SH / 2, 0, 0, false}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // stretch is true only when the size was reduced: 2 SW by SH/2 becomes SW by SH/4 at a top
        // of 3 SH/8; a zero size sits at the centre.
        const ImageGeometry g = fitToScreen({0, 0, c.width, c.height, false}, SW, SH);
        EXPECT_FLOAT_EQ(g.left, c.expected.left);
        EXPECT_FLOAT_EQ(g.top, c.expected.top);
        EXPECT_FLOAT_EQ(g.width, c.expected.width);
        EXPECT_FLOAT_EQ(g.height, c.expected.height);
        EXPECT_EQ(g.stretch, c.expected.stretch);
    }
}

TEST(FitToScreen, TooWideThenStillTooTallEndsTwoThirdsWide) {
    // Narrowed first to SW by 1.5 SH, still too tall, then to 2 SW/3 by SH at a left of SW/6; two
    // float steps need EXPECT_NEAR.
    const ImageGeometry g = fitToScreen({0, 0, 2 * SW, 3 * SH, false}, SW, SH);
    EXPECT_NEAR(g.width, SW * 2 / 3, 0.01);
    EXPECT_FLOAT_EQ(g.height, SH);
    EXPECT_NEAR(g.left, SW / 6, 0.01);
}

}  // namespace
