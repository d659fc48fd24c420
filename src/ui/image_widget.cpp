#include "ui/image_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace lumora::ui {

void ImageWidget::paintEvent(QPaintEvent*) {
    if (image.isNull()) {
        return;
    }
    QPainter painter(this);
    const QRectF target = stretch ? QRectF(rect()) : QRectF(QPointF(0, 0), naturalSize);
    // A picture decoded at the size it is shown can still miss the control's size by the rounding
    // of twips to whole logical pixels (half a logical pixel) and of its own decoded size (one
    // device pixel): scaling it by that little would only blur it, so it is drawn pixel for pixel.
    const double ratio = devicePixelRatioF();
    const QSizeF devicePixels = target.size() * ratio;
    const double slack = ratio / 2 + 1;
    if (std::abs(devicePixels.width() - image.width()) < slack &&
        std::abs(devicePixels.height() - image.height()) < slack) {
        QImage exact = image;
        exact.setDevicePixelRatio(ratio);
        painter.drawImage(target.topLeft(), exact);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
}

void ImageWidget::mouseReleaseEvent(QMouseEvent* event) {
    auto handler = clickHandler;
    if (handler && event->button() == Qt::LeftButton) {
        handler();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace lumora::ui
