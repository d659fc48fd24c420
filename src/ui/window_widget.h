#pragma once
// The Qt side of a Window: paints the background, forwards keys, clicks and the close box.
// Handlers are copied before they run, so a handler may destroy its own window.

#include <QImage>
#include <QWidget>
#include <functional>
#include <future>

namespace lumora::ui {

class WindowWidget : public QWidget {
  public:
    WindowWidget() = default;

    std::function<void(int, int)> keyHandler;
    std::function<void()> clickHandler;
    std::function<void()> closeHandler;
    // Moves and resizes, among them the ones that come when the window manager adds its frame.
    std::function<void()> geometryHandler;
    // Activation and window-state changes (minimised, restored by the desktop).
    std::function<void()> desktopStateHandler;
    // The background picture is decoded on another thread while the window is being mapped;
    // the first paint takes it.
    std::future<QImage> backgroundLoad;
    QImage background;

    void clearHandlers() {
        keyHandler = nullptr;
        clickHandler = nullptr;
        closeHandler = nullptr;
        geometryHandler = nullptr;
        desktopStateHandler = nullptr;
    }

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace lumora::ui
