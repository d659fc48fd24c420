/*
 * Checks the text arithmetic behind the remaining-time estimate: the number formats, the coarse
 * time from a delay and a count, its assembly, the caption, and calcDuration, which writes that
 * caption only while its label is shown.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "slideshow/duration.h"
#include "slideshow_fixture.h"

namespace {

using namespace slideshow;

// Both formats pad the whole part to two digits and round half away from zero: 59.52 gives "60"
// with no carry into a minute, and -0.5 gives "-00.500" and "-01".
TEST(DurationFormats, ThreeDecimalsAndTwoDigits) {
    const struct {
        double value;
        const char* fixed3;
        const char* twoDigits;
    } cases[] = {
        {0.19444, "00.194", "00"}, {11.64, "11.640", "12"}, {590.7156, "590.716", "591"},
        {38.4, "38.400", "38"},    {0.0, "00.000", "00"},   {-0.5, "-00.500", "-01"},
        {59.52, "59.520", "60"},   {7.0, "07.000", "07"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(formatFixed3(c.value), c.fixed3);
        EXPECT_EQ(formatTwoDigits(c.value), c.twoDigits);
    }
}

// Counts of zero or below give all zeros and hours have no two-digit cap; 900 ms and 901 ms over
// 60 pictures give 58 s and 54 s.
TEST(RemainingTime, FromDelayAndPictureCount) {
    const struct {
        int intervalMs;
        int remaining;
        const char* time;
    } cases[] = {
        {7000, 100, "00:11:38"},  // the exact value would be 11:40: the method is coarse
        {700, 100, "00:01:34"},   // short delays count 0.95 s
        {7000, 1, "00:00:07"},           {900, 60, "00:00:58"},  {901, 60, "00:00:54"},
        {7000, 0, "00:00:00"},           {7000, -3, "00:00:00"},  // past the end of the list
        {64900, 32767, "590:42:58"},                              // a hundred hours and more
        {60000, 7, "00:07:01"},          {900, 1, "00:00:00"},   {7000, 40000, "77:46:41"},
        {700, 32768, "08:38:49"},         // past the old 16-bit count
        {64900, 1000000, "18027:46:37"},  // the playlist's bound; float hours, 3 s off
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.intervalMs) + " ms x " + std::to_string(c.remaining));
        EXPECT_EQ(remainingTime(c.intervalMs, c.remaining), c.time);
    }
}

// The estimate reads its own three-decimal texts back; the program runs in the user's locale.
TEST(RemainingTime, SameInADecimalCommaLocale) {
    // The name is copied first because setlocale's returned text may be overwritten by the next
    // call, and the copy is what restores the setting.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no de_DE.UTF-8 locale; scripts/install-deps.sh makes it";
    }
    const std::string time = remainingTime(7000, 100);
    const std::string caption = durationCaption(700, 100, 0);
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(time, "00:11:38");
    EXPECT_EQ(caption, "Slideshow will last approximately another 00:01:34 before it repeats.");
}

// Only the whole part of the hours and minutes texts is kept; a seconds text of "60" carries a
// minute, which can roll 59 minutes into the next hour.
TEST(AssembleTime, HoursKeepAllDigitsAndSixtySecondsCarry) {
    const struct {
        const char *hours, *minutes, *seconds, *time;
    } cases[] = {
        {"00.194", "11.640", "38", "00:11:38"}, {"123.088", "05.280", "17", "123:05:17"},
        {"00.999", "59.940", "60", "01:00:00"}, {"02.016", "00.960", "60", "02:01:00"},
        {"00.000", "00.000", "00", "00:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(assembleTime(c.hours, c.minutes, c.seconds), c.time) << c.hours;
    }
}

// The third argument is taken off the count: 5 less 4 leaves one picture of 7000 ms, and 40000
// less 32767 leaves 7233.
TEST(DurationCaption, ExactWording) {
    EXPECT_EQ(durationCaption(7000, 100, 0),
              "Slideshow will last approximately another 00:11:38 before it repeats.");
    EXPECT_EQ(durationCaption(7000, 5, 4),
              "Slideshow will last approximately another 00:00:07 before it repeats.");
    EXPECT_EQ(durationCaption(7000, 40000, 32767),
              "Slideshow will last approximately another 14:03:50 before it repeats.");
}

using CalcDuration = testing_support::SlideshowTest;

// Once shown, the caption covers the 100 entries; the label is sized first, then centred across
// the screen at a top of 480.
TEST_F(CalcDuration, WritesOnlyWhileShownAndCentresAfterSizing) {
    auto& w = open();
    for (int i = 0; i < 100; ++i) {
        w.files.append("/p/" + std::to_string(i) + ".jpg");
    }
    w.calcDuration();
    EXPECT_EQ(w.lblDuration.caption(), "");  // hidden: nothing computed

    w.lblDuration.setVisible(true);
    w.calcDuration();
    EXPECT_EQ(w.lblDuration.caption(),
              "Slideshow will last approximately another 00:11:38 before it repeats.");
    EXPECT_GT(w.lblDuration.width(), 0);
    EXPECT_FLOAT_EQ(w.lblDuration.left(), (kScreenW - w.lblDuration.width()) / 2);
    EXPECT_FLOAT_EQ(w.lblDuration.top(), 480);

    w.lblDuration.setVisible(false);
    w.slideIndex = 99;
    w.calcDuration();
    EXPECT_NE(w.lblDuration.caption().find("00:11:38"), std::string::npos);  // left unchanged
}

}  // namespace
