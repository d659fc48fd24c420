#include "slideshow/duration.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "slideshow/decimal_text.h"

namespace lumora::slideshow {
namespace {

// The estimate counts any delay up to this as 0.95 seconds a picture.
constexpr int32_t kQuickDelayMs = 900;

// Rounds half away from zero, on the decimal value that the text shows.
int64_t roundScaled(double value, double scale) {
    return std::llround(value * scale);
}

// The text is written with a literal point, so it is read back without the locale's help.
double lastFourAsNumber(const std::string& text) {
    double value = 0;
    std::from_chars(text.data() + text.size() - 4, text.data() + text.size(), value);
    return value;
}

int64_t leadingInteger(std::string_view text) {
    int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string twoDigits(int64_t value) {
    return decimalText(value, 2);
}

}  // namespace

std::string formatFixed3(double value) {
    const int64_t scaled = roundScaled(value, 1000.0);
    const int64_t magnitude = std::llabs(scaled);
    std::string text(scaled < 0 ? 1 : 0, '-');
    text += decimalText(magnitude / 1000, 2);
    text += '.';
    text += decimalText(magnitude % 1000, 3);
    return text;
}

std::string formatTwoDigits(double value) {
    return twoDigits(roundScaled(value, 1.0));
}

std::string remainingTime(int32_t intervalMs, int32_t remaining) {
    if (remaining < 0) {
        return "00:00:00";
    }
    const double secondsPerPicture = intervalMs > kQuickDelayMs ? intervalMs / 1000.0 : 0.95;
    const float minutes =
        static_cast<float>(intervalMs > kQuickDelayMs ? secondsPerPicture * remaining / 60.0
                                                      : remaining * 0.95 / 60.0);
    const float hours = minutes / 60.0f;

    const std::string hoursText = formatFixed3(hours);
    const std::string minutesText = formatFixed3(lastFourAsNumber(hoursText) * 60.0);
    const std::string secondsText = formatTwoDigits(lastFourAsNumber(minutesText) * 60.0);

    return assembleTime(hoursText, minutesText, secondsText);
}

std::string assembleTime(const std::string& hoursText, const std::string& minutesText,
                         const std::string& secondsText) {
    // All the hour digits, so a hundred hours or more still reads right.
    int64_t hh = leadingInteger(std::string_view(hoursText).substr(0, hoursText.size() - 4));
    int64_t mm = leadingInteger(std::string_view(minutesText).substr(0, 2));
    int64_t ss = leadingInteger(secondsText);
    if (ss >= 60) {
        ss -= 60;
        ++mm;
    }
    if (mm >= 60) {
        mm -= 60;
        ++hh;
    }
    return twoDigits(hh) + ":" + twoDigits(mm) + ":" + twoDigits(ss);
}

std::string durationCaption(int32_t intervalMs, int32_t count, int32_t slideIndex) {
    // Both are 0 or more (the position only steps on from 0), so the difference cannot overflow.
    const int32_t remaining = count - slideIndex;
    return "Slideshow will last approximately another " + remainingTime(intervalMs, remaining) +
           " before it repeats.";
}

}  // namespace lumora::slideshow
