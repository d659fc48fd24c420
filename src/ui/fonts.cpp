#include "ui/fonts.h"

namespace lumora::ui {

// Liberation Sans stands in for the classic dialog font: the desktop's usual sans-serif is too
// wide for captions laid out at fixed positions.
QFont toQFont(const Font& font) {
    QFont f(font.family == Font::Family::Serif ? QStringLiteral("Liberation Serif")
                                               : QStringLiteral("Liberation Sans"));
    f.setStyleHint(font.family == Font::Family::Serif ? QFont::Serif : QFont::SansSerif);
    f.setPointSizeF(font.points);
    f.setBold(font.bold);
    return f;
}

}  // namespace lumora::ui
