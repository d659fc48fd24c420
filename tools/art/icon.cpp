/*
 * Draws the icon at any size by scaling one 256-unit layout: a dark rounded frame, a light mat, a
 * sky gradient, then a sun and two overlapping hills kept inside the picture by a clip.
 */
#include "icon.h"

#include <QLinearGradient>
#include <QPainter>

namespace lumora::art {

QImage drawIcon(int size) {
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    // Laid out on a 256 grid whose lines fall on whole pixels at 16 and 48 as well.
    painter.scale(size / 256.0, size / 256.0);
    painter.setPen(Qt::NoPen);

    painter.setBrush(QColor(0x3b, 0x46, 0x58));
    painter.drawRoundedRect(QRectF(16, 32, 224, 192), 20, 20);
    painter.setBrush(QColor(0xe9, 0xe2, 0xd0));
    painter.drawRoundedRect(QRectF(40, 56, 176, 144), 4, 4);

    const QRectF picture(48, 64, 160, 128);
    QLinearGradient sky(0, 64, 0, 192);
    sky.setColorAt(0, QColor(0x3d, 0x8f, 0xd6));
    sky.setColorAt(1, QColor(0xbf, 0xe6, 0xff));
    painter.fillRect(picture, sky);

    // The hills reach past the picture's bottom at 192 (the first is centred at 212 with radius
    // 84), so the clip trims them to the picture.
    painter.setClipRect(picture);
    painter.setBrush(QColor(0xff, 0xc5, 0x3d));
    painter.drawEllipse(QPointF(160, 104), 22, 22);
    painter.setBrush(QColor(0x6f, 0xb3, 0x5a));
    painter.drawEllipse(QPointF(96, 212), 100, 84);
    painter.setBrush(QColor(0x2f, 0x7d, 0x3b));
    painter.drawEllipse(QPointF(196, 228), 100, 76);
    return icon;
}

}  // namespace lumora::art
