#pragma once
// The toolkit's font for each of the program's fonts.

#include <QFont>

#include "ui/style.h"

namespace lumora::ui {

QFont toQFont(const Font& font);

}  // namespace lumora::ui
