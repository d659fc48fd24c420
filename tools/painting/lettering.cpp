/*
 * Picks the bold font and draws captions as filled, outlined paths with a shadow, so text reads
 * over any picture.
 */
#include "lettering.h"

#include <QPainterPath>

#include <algorithm>

namespace lumora::painting {

QFont boldFont(int pixelSize) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Bold);
    return font;
}

void drawOutlinedText(QPainter& painter, const QString& text, const QFont& font, QPointF centre,
                      const QColor& fill, const QColor& outline) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    // The text is laid out at the origin first, then shifted so the centre of its bounding box
    // lands on `centre`.
    path.translate(centre - path.boundingRect().center());
    // The outline widens with the font: a 72-pixel font gets 4, and anything below 36 pixels stays
    // at 2.
    const double stroke = std::max(2.0, font.pixelSize() / 18.0);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A faint copy down and to the right lifts the text off busy backgrounds.
    painter.fillPath(path.translated(stroke, stroke), QColor(0, 0, 0, 110));
    painter.setPen(QPen(outline, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
    painter.drawPath(path);
    painter.restore();
}

}  // namespace lumora::painting
