#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QString>

namespace lumora::painting {

// Text that stays legible over any picture: light fill, dark outline and a soft drop shadow,
// centred on `centre`.
void drawOutlinedText(QPainter& painter, const QString& text, const QFont& font, QPointF centre,
                      const QColor& fill, const QColor& outline);

// A bold sans-serif font `pixelSize` pixels high, from the fonts the build machine has.
QFont boldFont(int pixelSize);

}  // namespace lumora::painting
