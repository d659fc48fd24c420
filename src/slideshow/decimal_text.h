#pragma once
// Whole numbers as plain decimal digits, whatever the locale: captions never take a locale's
// digit grouping, and the estimate reads its own texts back.

#include <charconv>
#include <cstdint>
#include <string>

namespace lumora::slideshow {

// `value` in decimal, padded with leading zeros to at least `minDigits` digits.
inline std::string decimalText(int64_t value, int minDigits = 1) {
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const char* first = value < 0 ? digits + 1 : digits;  // after the sign
    const auto count = static_cast<int>(end - first);
    // Built by appending only: GCC 12 warns falsely (-Wrestrict) on a string put in front.
    std::string text(value < 0 ? 1 : 0, '-');
    text.append(static_cast<size_t>(count < minDigits ? minDigits - count : 0), '0');
    text.append(first, end);
    return text;
}

}  // namespace lumora::slideshow
