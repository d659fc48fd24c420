#pragma once
// The remaining-time estimate as text: pure arithmetic, so a table of cases can check it.

#include <cstdint>
#include <string>

namespace lumora::slideshow {

// "#00.##0": rounded to three decimals, at least two integer digits, exactly three decimals.
std::string formatFixed3(double value);
// "00": rounded to a whole number, at least two digits.
std::string formatTwoDigits(double value);

// hh:mm:ss from the three texts: all the digits of the hours before the point, the first two
// characters of the minutes text, the seconds text; a seconds field of 60 carries.
std::string assembleTime(const std::string& hoursText, const std::string& minutesText,
                         const std::string& secondsText);

// hh:mm:ss for `remaining` pictures at `intervalMs` each. Delays of 900 ms or less count 0.95 s;
// the minutes and seconds come from the three-decimal texts of the hours and minutes, so they
// are approximate. A negative count reads 00:00:00; a seconds field that rounds to 60 carries.
std::string remainingTime(int32_t intervalMs, int32_t remaining);

// The whole caption of the remaining-time label.
std::string durationCaption(int32_t intervalMs, int32_t count, int32_t slideIndex);

}  // namespace lumora::slideshow
