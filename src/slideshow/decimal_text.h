#pragma once
// Whole numbers as plain decimal digits, whatever the locale: captions never take a locale's
// digit grouping, and the estimate reads its own texts back.

#include <charconv>
#include <cstddef>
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

// A count with its thousands set apart by commas ("12,345"), the same in every locale.
inline std::string groupedDecimalText(int64_t value) {
    std::string digits = decimalText(value < 0 ? -value : value);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<size_t>(at), 1, ',');
    }
    return value < 0 ? "-" + digits : digits;
}

}  // namespace lumora::slideshow
