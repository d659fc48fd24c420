#pragma once
// The program's own pictures and help text, compiled in.

#include <string>

#include "system/resource_text.h"

namespace lumora::app::resource {

inline constexpr const char* background = ":/lumora/background.jpg";
inline constexpr const char* icon = ":/lumora/icon-16.png";
inline constexpr const char* helpText = ":/lumora/help.txt";

inline std::string text(const char* path) {
    return system::resourceText(path);
}

}  // namespace lumora::app::resource
