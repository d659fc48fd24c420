#pragma once
// A top-level window with twips geometry. Controls are placed on a window or on a frame inside
// it (both are containers). Destroying a Window object removes its widget safely, even from
// inside one of the window's own event handlers.

#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "system/platform.h"
#include "ui/style.h"
#include "ui/window_placement.h"

class QWidget;

namespace lumora::ui {

class Control;
class Frame;

class Container {
  public:
    virtual ~Container() = default;
    virtual const system::Screen& screen() const = 0;

  private:
    // The widget that the container's controls are placed on.
    friend class Control;
    friend QWidget* widgetOf(Container& container);
    virtual QWidget* host() = 0;
};

class WindowWidget;
class WaylandIdleInhibitor;

class Window : public Container {
  public:
    enum class Border { None, Sizable, FixedTool };

    Window(const system::Platform& platform, Border border, const std::string& caption);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const system::Screen& screen() const override { return platform_.screen; }
    const system::Platform& platform() const { return platform_; }

    std::string caption() const;
    void setBackground(Rgb colour);
    // Drawn at its natural size from the top-left corner, clipped, under the controls.
    void setBackgroundPicture(const std::string& resourcePath);

    // Outer geometry in twips (for a borderless window the same as the client area). A borderless
    // window covering the whole screen takes the desktop's full-screen state; moved wholly off
    // the screen it is hidden as the desktop allows (see HideMeans).
    void move(float left, float top, float width, float height);
    void resize(float width, float height);
    void setClientSize(float width, float height);
    // Centred on the screen with its frame; where the compositor places windows (Wayland), it
    // does.
    void centreOnScreen();
    float left() const { return left_; }
    float top() const { return top_; }
    float width() const { return width_; }
    float height() const { return height_; }

    void show();
    void hide();
    bool visible() const;
    // Activates the window; a minimised one stays minimised, since activating would show it.
    void takeKeyboardFocus();
    bool minimised() const;

    // Handlers: key presses (key code and modifier mask), a click on the window's own surface
    // and the close box. Without a close handler the close box just closes. Only a window that
    // handles keys takes the keyboard focus itself; the others pass it among their controls.
    void onKeyDown(std::function<void(int, int)> handler);
    void onClick(std::function<void()> handler);
    void onCloseBox(std::function<void()> handler);
    // The desktop brought back the window while it was hidden by minimising it (see HideMeans):
    // the task bar, the window switcher or an activation request. Watched only while the owner
    // says so (set before the move that hides the window).
    void onBroughtBack(std::function<void()> handler);
    void watchForWayBack(bool watched);
    // Keeps the screen on while the owner asks (through the platform's keepers, and on Wayland
    // an idle inhibitor on the window's own surface); let go when the window is destroyed.
    void keepScreenOn(bool on);

  private:
    QWidget* host() override;
    Placement placement() const;
    Presentation presentation() const;
    FrameMargins frame() const;
    void applyGeometry();
    void applyWindowedGeometry();
    void showFullScreen();
    void frameMayHaveChanged();
    void desktopStateChanged();

    system::Platform platform_;
    Border border_;
    QPointer<WindowWidget> widget_;
    float left_ = 0;
    float top_ = 0;
    float width_ = 0;
    float height_ = 0;
    bool outerSize_ = true;
    bool centred_ = false;
    bool shownBefore_ = false;
    FrameMargins appliedFrame_;  // the frame the real geometry was last worked out with
    bool framed_ = false;        // worked out with the window manager's frame once
    BringBackWatch bringBack_;
    bool wayBackWatched_ = false;
    bool screenKeptOn_ = false;
    std::unique_ptr<WaylandIdleInhibitor> idleInhibitor_;  // on Wayland, from the first hold
    std::function<void()> broughtBackHandler_;
};

// The icon of every window of the program, those made later included.
void setProgramIcon(const std::string& resourcePath);

}  // namespace lumora::ui
