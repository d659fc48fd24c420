#include "ui/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>

#include "system/keys.h"
#include "ui/window_widget.h"

namespace ui {
namespace {

// The program's own pictures are read with their format named after the ending: left to guess,
// Qt loads every image plugin and its libraries first, which shows in the start-up time.
QImage readOwnPicture(const std::string& path) {
    const auto dot = path.rfind('.');
    const std::string format = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    QImageReader reader(QString::fromStdString(path), QByteArray(format.c_str()));
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

}  // namespace

void WindowWidget::keyPressEvent(QKeyEvent* event) {
    auto handler = keyHandler;
    const int code = keyCodeFromQt(event->key());
    if (!handler || code == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    handler(code, modifierMaskFromQt(static_cast<int>(event->modifiers().toInt())));
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* event) {
    auto handler = clickHandler;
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

void WindowWidget::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (backgroundLoad.valid()) {
        background = backgroundLoad.get();
    }
    if (background.isNull()) {
        return;
    }
    // One picture pixel per device pixel, from the top-left corner, never scaled.
    QImage picture = background;
    picture.setDevicePixelRatio(devicePixelRatioF());
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), picture);
}

Window::Window(const Platform& platform, Border border, const std::string& caption)
    : platform_(platform), border_(border), widget_(new WindowWidget) {
    widget_->setWindowTitle(QString::fromStdString(caption));
    widget_->setAutoFillBackground(true);
    switch (border_) {
        case Border::None:
            widget_->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
            outerSize_ = false;
            break;
        case Border::FixedTool:
            widget_->setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                    Qt::MSWindowsFixedSizeDialogHint);
            break;
        case Border::Sizable:
            widget_->setWindowFlags(Qt::Window);
            break;
    }
}

Window::~Window() {
    if (widget_) {
        widget_->clearHandlers();
        widget_->hide();
        widget_->deleteLater();
    }
}

QWidget* Window::host() {
    return widget_;
}

std::string Window::caption() const {
    return widget_->windowTitle().toStdString();
}

void Window::setBackground(Rgb colour) {
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(colour));
    widget_->setPalette(palette);
}

void Window::setBackgroundPicture(const std::string& resourcePath) {
    widget_->backgroundLoad = std::async(std::launch::async, readOwnPicture, resourcePath);
    widget_->update();
}

void setProgramIcon(const std::string& resourcePath) {
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(readOwnPicture(resourcePath))));
}

void Window::move(float left, float top, float width, float height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    outerSize_ = border_ != Border::None;
    applyGeometry();
}

void Window::resize(float width, float height) {
    move(left_, top_, width, height);
}

void Window::setClientSize(float width, float height) {
    width_ = width;
    height_ = height;
    outerSize_ = false;
    applyGeometry();
}

void Window::centreOnScreen() {
    left_ = (screen().widthTwips - width_) / 2;
    top_ = (screen().heightTwips - height_) / 2;
    applyGeometry();
}

void Window::applyGeometry() {
    const Screen& s = screen();
    int w = s.toPixels(width_);
    int h = s.toPixels(height_);
    if (outerSize_ && widget_->isVisible()) {
        // A window manager's frame counts in the outer size.
        const QSize frame = widget_->frameGeometry().size() - widget_->size();
        w -= frame.width();
        h -= frame.height();
    }
    widget_->move(s.toPixels(left_), s.toPixels(top_));
    widget_->resize(std::max(1, w), std::max(1, h));
    if (border_ == Border::FixedTool) {
        widget_->setFixedSize(widget_->size());
    }
}

void Window::show() {
    widget_->show();
    if (outerSize_) {
        applyGeometry();  // the frame is known only once the window is shown
    }
}

void Window::hide() {
    widget_->hide();
}

bool Window::visible() const {
    return widget_->isVisible();
}

void Window::takeKeyboardFocus() {
    widget_->activateWindow();
    widget_->setFocus(Qt::OtherFocusReason);
}

void Window::onKeyDown(std::function<void(int, int)> handler) {
    widget_->setFocusPolicy(handler ? Qt::StrongFocus : Qt::NoFocus);
    widget_->keyHandler = std::move(handler);
}

void Window::onClick(std::function<void()> handler) {
    widget_->clickHandler = std::move(handler);
}

void Window::onCloseBox(std::function<void()> handler) {
    widget_->closeHandler = std::move(handler);
}

}  // namespace ui
