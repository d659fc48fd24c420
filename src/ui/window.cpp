#include "ui/window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include "ui/desktop.h"
#include "ui/own_pictures.h"
#include "ui/wayland_idle_inhibitor.h"
#include "ui/window_widget.h"

namespace lumora::ui {
Window::Window(const system::Platform& platform, Border border, const std::string& caption)
    : platform_(platform), border_(border), widget_(new WindowWidget) {
    widget_->setWindowTitle(QString::fromStdString(caption));
    widget_->setAutoFillBackground(true);
    switch (border_) {
        case Border::None:
            widget_->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
            outerSize_ = false;
            break;
        case Border::FixedTool:
            // An ordinary window type: a tool window without a parent names a window that is
            // never shown as its transient parent, which some window managers refuse (they then
            // keep the focus away from it). It stays out of the task bar through its state.
            widget_->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
            break;
        case Border::Sizable:
            widget_->setWindowFlags(Qt::Window);
            break;
    }
    widget_->geometryHandler = [this] { frameMayHaveChanged(); };
    widget_->desktopStateHandler = [this] { desktopStateChanged(); };
    if (platform_.screen.windowing == system::Windowing::X11) {
        watchFrames();
    }
}

Window::~Window() {
    keepScreenOn(false);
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
    widget_->backgroundLoad = ownPicture(resourcePath);
    widget_->update();
}

void setProgramIcon(const std::string& resourcePath) {
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(ownPicture(resourcePath).get())));
}

void Window::move(float left, float top, float width, float height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    outerSize_ = border_ != Border::None;
    centred_ = false;
    applyGeometry();
}

void Window::resize(float width, float height) {
    width_ = width;
    height_ = height;
    outerSize_ = border_ != Border::None;
    applyGeometry();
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
    centred_ = true;
    applyGeometry();
}

Placement Window::placement() const {
    return {left_, top_, width_, height_, outerSize_, centred_};
}

// Only a borderless window on a real desktop uses the desktop's states; on a plain one the
// geometry is taken as it is.
Presentation Window::presentation() const {
    if (border_ != Border::None || screen().windowing == system::Windowing::Plain) {
        return Presentation::Windowed;
    }
    return presentationFor(placement(), screen());
}

FrameMargins Window::frame() const {
    const QWindow* window = widget_->windowHandle();
    if (!widget_->isVisible() || !window) {
        return {};  // not known before the window manager has framed the window
    }
    // From the platform each time: the widget's own copy is not renewed when the frame comes.
    const QMargins m = window->frameMargins();
    return {m.left(), m.top(), m.right(), m.bottom()};
}

void Window::applyGeometry() {
    switch (presentation()) {
        case Presentation::FullScreen:
            bringBack_.shown();
            if (widget_->isVisible()) {
                showFullScreen();
            }
            return;
        case Presentation::OffScreen:
            if (hideMeansFor(screen().windowing, x11WindowManagerRunning()) ==
                HideMeans::Minimise) {
                // Out of the full-screen state too: a compositor may keep its black backdrop
                // behind a full-screen window that it minimises.
                if (widget_->isVisible()) {
                    if (wayBackWatched_) {
                        bringBack_.hidden();
                    }
                    widget_->setWindowState(Qt::WindowMinimized);
                }
                return;
            }
            break;
        case Presentation::Windowed:
            break;
    }
    bringBack_.shown();
    applyWindowedGeometry();
}

void Window::applyWindowedGeometry() {
    if (widget_->windowState() & (Qt::WindowFullScreen | Qt::WindowMinimized)) {
        widget_->setWindowState(Qt::WindowNoState);
    }
    appliedFrame_ = frame();
    framed_ = framed_ || appliedFrame_ != FrameMargins{};
    const PixelRect r = clientRect(placement(), screen(), appliedFrame_);
    if (screen().windowing == system::Windowing::Wayland) {
        widget_->resize(r.width, r.height);  // the compositor places the window
    } else {
        widget_->setGeometry(r.x, r.y, r.width, r.height);
    }
    if (border_ == Border::FixedTool) {
        widget_->setFixedSize(r.width, r.height);
    }
}

// The window manager chooses the monitor by where the window is, so it starts on the primary.
void Window::showFullScreen() {
    const system::Screen& s = screen();
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        widget_->setScreen(primary);
    }
    const int width = s.toPixels(s.widthTwips);
    const int height = s.toPixels(s.heightTwips);
    if (s.windowing == system::Windowing::Wayland) {
        // A compositor applies the full-screen state with the next frame the window commits;
        // one size short, the window has to draw a frame at the full size.
        widget_->resize(width, height - 1);
    } else {
        widget_->setGeometry(s.originX, s.originY, width, height);
    }
    widget_->setWindowState(Qt::WindowFullScreen);
    widget_->show();
}

// Only the first frame the window manager gives the window refits it: later frame changes are
// the window manager's own (maximising, restoring) and are left alone.
void Window::frameMayHaveChanged() {
    if (framed_ || !widget_->isVisible() || presentation() != Presentation::Windowed ||
        !(outerSize_ || centred_)) {
        return;
    }
    if (frame() != appliedFrame_) {
        applyWindowedGeometry();
    }
}

void Window::desktopStateChanged() {
    const bool minimisedReported = screen().windowing == system::Windowing::X11;
    if (bringBack_.broughtBack(widget_->isActiveWindow(), widget_->isMinimized(),
                               minimisedReported)) {
        if (auto handler = broughtBackHandler_) {
            handler();
        }
    }
}

void Window::show() {
    if (presentation() == Presentation::FullScreen) {
        showFullScreen();
        return;
    }
    const bool firstShow = !shownBefore_;
    if (firstShow && border_ == Border::FixedTool) {
        keepOutOfTaskBar(widget_);
    }
    shownBefore_ = true;
    widget_->show();
    if (firstShow || presentation() != Presentation::Windowed) {
        // With the frame, where the window manager has added it already; shown again, a window
        // stays where the user left it.
        applyGeometry();
    }
    // A window that comes up takes the keyboard: without a window manager nobody else gives
    // it, and some window managers do not for a window that stays out of the task bar.
    widget_->activateWindow();
}

void Window::hide() {
    widget_->hide();
}

bool Window::visible() const {
    return widget_->isVisible();
}

void Window::takeKeyboardFocus() {
    if (minimised()) {
        return;
    }
    widget_->activateWindow();
    widget_->setFocus(Qt::OtherFocusReason);
}

bool Window::minimised() const {
    return widget_->isMinimized();
}

void Window::onKeyDown(std::function<void(int, int)> handler) {
    widget_->setFocusPolicy(handler ? Qt::StrongFocus : Qt::NoFocus);
    widget_->keyHandler = std::move(handler);
}

void Window::onClick(std::function<void()> handler) {
    widget_->clickHandler = std::move(handler);
}

void Window::onBroughtBack(std::function<void()> handler) {
    broughtBackHandler_ = std::move(handler);
}

void Window::watchForWayBack(bool watched) {
    wayBackWatched_ = watched;
    if (!watched) {
        bringBack_.shown();
    }
}

void Window::keepScreenOn(bool on) {
    if (on == screenKeptOn_) {
        return;
    }
    screenKeptOn_ = on;
    platform_.screenKeeper.hold(on);
    // Only a window that holds the screen follows its surface.
    if (on && !idleInhibitor_ && screen().windowing == system::Windowing::Wayland) {
        idleInhibitor_ = std::make_unique<WaylandIdleInhibitor>(widget_);
    }
    if (idleInhibitor_) {
        idleInhibitor_->keep(on);
    }
}

void Window::onCloseBox(std::function<void()> handler) {
    widget_->closeHandler = std::move(handler);
}

}  // namespace lumora::ui
