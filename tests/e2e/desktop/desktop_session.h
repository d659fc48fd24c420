#pragma once
// One desktop for the scenario: a private Xvfb with a window manager and a 32 px dock, two
// screens side by side, or a Wayland compositor running in the Xvfb as a window of its own
// (so that the same screenshots and X test-extension key presses reach it). Window managers and
// compositors run under a session bus of their own, as a desktop session starts them.

#include <QProcessEnvironment>
#include <QRect>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "child_process.h"
#include "x11_probe.h"
#include "xvfb_server.h"

namespace e2e {

enum class Desktop { Bare, Openbox, Xfwm4, MutterX11, TwoScreens, Weston, MutterWayland };

class DesktopSession {
  public:
    static constexpr int kDockHeight = 32;
    static constexpr unsigned long kDockColour = 0x3366cc;
    static constexpr unsigned long kRootColour = 0x6b8e5a;

    explicit DesktopSession(Desktop desktop);

    bool ready() const { return failure_.isEmpty(); }
    const QString& failure() const { return failure_; }
    Desktop desktop() const { return desktop_; }
    bool wayland() const {
        return desktop_ == Desktop::Weston || desktop_ == Desktop::MutterWayland;
    }
    // A window manager or compositor that keeps windows on screen and places them itself.
    bool managed() const { return desktop_ != Desktop::Bare; }
    // The primary screen within the screenshot.
    QRect primary() const { return primary_; }
    QSize screenshotSize() const { return {server_->width() * screens_, server_->height()}; }
    // Where a screenshot may change by itself (the compositor panel's clock).
    QRect changesByItself() const;

    // The process groups of the desktop's session, each ended with the session.
    QList<qint64> processGroups() const;

    // For the X tools (xdotool, xwd) and the probe.
    QProcessEnvironment xEnvironment() const { return server_->clientEnvironment(); }
    const QString& display() const { return server_->display(); }
    X11Probe& probe() { return *probe_; }
    // For the program: the X server, or the compositor with Qt's Wayland platform.
    QProcessEnvironment programEnvironment() const;

  private:
    // Starts a desktop the way a session starts it: under a session bus of its own, in a
    // process group that ends, bus and services included, when the session does.
    bool startInSession(const QString& program, const QStringList& arguments,
                        QProcessEnvironment env);
    bool startX11WindowManager(const QString& program, const QStringList& arguments);
    bool startCompositor(const QString& program, const QStringList& arguments);

    Desktop desktop_;
    int screens_ = 1;
    QRect primary_;
    std::unique_ptr<XvfbServer> server_;
    std::unique_ptr<X11Probe> probe_;
    std::unique_ptr<QTemporaryDir> runtime_;  // the compositor's socket lives here
    std::vector<std::unique_ptr<ChildProcess>> processes_;
    QString socket_;
    QString bus_;  // the session bus address, for the program
    QString failure_;
};

}  // namespace e2e
