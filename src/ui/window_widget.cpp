/*
 * Hands the Qt events of a window to the owner's std::function handlers: key presses with a known
 * key code, left-button releases inside the widget, the close box, activation and window-state
 * changes, moves, resizes and the event type frameChangedEvent() returns. Each handler is copied
 * into a local before it runs, so the handler may clear the handlers or destroy the widget while
 * its own copy is still alive. Painting takes the background from the pending future once and then
 * draws it unscaled.
 */
#include "ui/window_widget.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "system/keys.h"
#include "ui/desktop.h"

namespace lumora::ui {

void WindowWidget::keyPressEvent(QKeyEvent* event) {
    auto handler = keyHandler;
    const int code = system::keyCodeFromQt(event->key());
    // A key that keyCodeFromQt maps to 0, or any key while no handler is set, goes on to QWidget's
    // own handling.
    if (!handler || code == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    handler(code, system::modifierMaskFromQt(static_cast<int>(event->modifiers().toInt())));
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* event) {
    auto handler = clickHandler;
    // A release outside the widget, as after pressing and dragging off it, is no click and falls
    // through to QWidget.
    if (handler && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint())) {
        handler();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void WindowWidget::closeEvent(QCloseEvent* event) {
    auto handler = closeHandler;
    if (handler) {
        event->ignore();  // the owner decides what closing means
        handler();
        return;
    }
    QWidget::closeEvent(event);
}

void WindowWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowStateChange) {
        if (auto handler = desktopStateHandler) {
            handler();
        }
    }
}

bool WindowWidget::event(QEvent* event) {
    if (event->type() == frameChangedEvent()) {
        if (auto handler = geometryHandler) {
            handler();
        }
        // The custom event is taken as handled here; passing it on to QWidget::event would gain
        // nothing.
        return true;
    }
    return QWidget::event(event);
}

void WindowWidget::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (auto handler = geometryHandler) {
        handler();
    }
}

void WindowWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (auto handler = geometryHandler) {
        handler();
    }
}

void WindowWidget::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // get() waits if the decode is still running and leaves the future invalid, so later paints
    // reuse the stored picture.
    if (backgroundLoad.valid()) {
        background = backgroundLoad.get();
    }
    if (background.isNull()) {
        return;
    }
    // One picture pixel per device pixel, from the top-left corner, never scaled.
    QImage picture = background;
    // With the ratio set, the painter draws the picture at width divided by the ratio in logical
    // pixels: at ratio 2 a 1920-pixel-wide picture covers 960 logical pixels, one device pixel
    // each.
    picture.setDevicePixelRatio(devicePixelRatioF());
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), picture);
}

}  // namespace lumora::ui
