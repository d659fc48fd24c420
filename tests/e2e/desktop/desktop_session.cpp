/*
 * Builds one test desktop: a private Xvfb sized for one or two screens, an X probe connected to
 * it, and then the window manager or nested compositor that the Desktop value picks, each started
 * under its own dbus-run-session. Any failing stage sets failure_ and ends the constructor early,
 * which ready() then reports. startX11WindowManager and startCompositor both create runtime_
 * before calling startInSession, because that helper puts HOME and the bus file inside it.
 * Afterwards programEnvironment joins the server's client environment with the captured bus
 * address and, for Wayland desktops, the compositor's socket.
 */
#include "desktop_session.h"

#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include "poll_until.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kTwoScreensWidth = 1280;
constexpr int kTwoScreensHeight = 1024;

}  // namespace

DesktopSession::DesktopSession(Desktop desktop) : desktop_(desktop) {
    // TwoScreens is the only two-screen kind, and both screens get the same size, so its
    // screenshot is 2 × 1280 = 2560 wide by 1024 high.
    screens_ = desktop == Desktop::TwoScreens ? 2 : 1;
    const QSize size =
        screens_ == 2 ? QSize(kTwoScreensWidth, kTwoScreensHeight) : QSize(kWidth, kHeight);
    // The primary screen is the leftmost one, at the origin of the screenshot.
    primary_ = QRect(QPoint(0, 0), size);
    server_ = std::make_unique<XvfbServer>(QList<QSize>(screens_, size));
    if (!server_->ready()) {
        failure_ = server_->failure();
        return;
    }
    probe_ = std::make_unique<X11Probe>(server_->display());
    if (!probe_->ok()) {
        failure_ = "cannot open " + server_->display();
        return;
    }
    // Bare starts nothing and counts as started, so it only gets the painted root and the dock.
    bool started = true;
    switch (desktop) {
        case Desktop::Bare:
            break;
        case Desktop::Openbox:
        case Desktop::TwoScreens:
            // TwoScreens uses the same openbox setup as Openbox; only the server's screen list
            // differs.
            started = startX11WindowManager("openbox", {"--sm-disable"});
            break;
        case Desktop::Xfwm4:
            started = startX11WindowManager("xfwm4", {"--compositor=off", "--sm-client-disable"});
            break;
        case Desktop::MutterX11:
            started = startX11WindowManager("mutter", {"--x11"});
            break;
        case Desktop::Weston:
            started = startCompositor(
                "weston", {"--backend=x11-backend.so", "--use-pixman", "--idle-time=0",
                           QString("--width=%1").arg(kWidth), QString("--height=%1").arg(kHeight)});
            break;
        case Desktop::MutterWayland:
            started = startCompositor("mutter", {"--nested", "--wayland", "--no-x11"});
            break;
    }
    // The start helper has already set failure_.
    if (!started) {
        return;
    }
    // The root colour and the kDockHeight dock along the primary screen are set up only for X11
    // desktops.
    if (!wayland()) {
        probe_->paintRoot(kRootColour);
        probe_->addDock(primary_, kDockHeight, kDockColour);
    }
    QThread::msleep(300);  // the window manager takes in the dock and its strut
}

bool DesktopSession::startInSession(const QString& program, const QStringList& arguments,
                                    QProcessEnvironment env) {
    // Needs runtime_ to exist already; each start helper creates it first.
    const QString busFile = runtime_->path() + "/session-bus";
    // The outer bus address is dropped, so the wrapped shell sees only the bus that
    // dbus-run-session provides.
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    env.insert("HOME", runtime_->path());
    env.insert("XDG_RUNTIME_DIR", runtime_->path());
    env.insert("LUMORA_E2E_BUS_FILE", busFile);
    // The shell between the bus and the desktop tells the test where the bus is, so that the
    // program joins the same session, as it would under a desktop session.
    const QStringList wrapped =
        QStringList{"--",
                    "/bin/sh",
                    "-c",
                    "printf '%s' \"$DBUS_SESSION_BUS_ADDRESS\" > \"$LUMORA_E2E_BUS_FILE\"; "
                    "exec \"$@\"",
                    "sh",
                    program} +
        arguments;
    processes_.push_back(std::make_unique<ChildProcess>("dbus-run-session", wrapped, env,
                                                        ChildProcess::Scope::Group));
    const QString name = program + " " + arguments.join(' ');
    // This checks only that dbus-run-session started, not the program it wraps.
    if (!processes_.back()->started()) {
        failure_ = "dbus-run-session did not start (scripts/install-deps.sh installs it)";
        return false;
    }
    QFile file(busFile);
    // Polls every 50 ms for up to 15 s until the shell has written something into the file; an
    // empty file means the bus is not up yet.
    if (!pollUntil([&] { return file.size() > 0; }, 15s, 50ms) || !file.open(QIODevice::ReadOnly)) {
        failure_ = "no session bus came up for " + name;
        return false;
    }
    // bus_ stays empty for Bare, and programEnvironment then leaves the bus address alone.
    bus_ = QString::fromLocal8Bit(file.readAll());
    return true;
}

bool DesktopSession::startX11WindowManager(const QString& program, const QStringList& arguments) {
    runtime_ = std::make_unique<QTemporaryDir>();
    if (!startInSession(program, arguments, server_->clientEnvironment())) {
        return false;
    }
    // The probe asks the X server whether a window manager has announced itself, again for up to
    // 15 s.
    if (!pollUntil([&] { return probe_->windowManagerRunning(); }, 15s, 50ms)) {
        failure_ = program + " " + arguments.join(' ') + " did not announce itself";
        return false;
    }
    return true;
}

bool DesktopSession::startCompositor(const QString& program, const QStringList& arguments) {
    runtime_ = std::make_unique<QTemporaryDir>();
    // The folder is made owner-only because it serves as XDG_RUNTIME_DIR for the compositor.
    QFile::setPermissions(runtime_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    socket_ = "lumora-e2e";
    QProcessEnvironment env = server_->clientEnvironment();
    // Sets mutter's dummy mode to kWidth×kHeight, the same size as weston's window.
    env.insert("MUTTER_DEBUG_DUMMY_MODE_SPECS", QString("%1x%2").arg(kWidth).arg(kHeight));
    QStringList all = arguments;
    // Each compositor takes the socket name through its own flag; since XDG_RUNTIME_DIR is
    // runtime_, the socket appears at runtime_/lumora-e2e.
    all << (program == "weston" ? "--socket=" + socket_ : "--wayland-display=" + socket_);
    if (!startInSession(program, all, env)) {
        return false;
    }
    const QString path = runtime_->path() + "/" + socket_;
    if (!pollUntil([&] { return QFile::exists(path); }, 15s, 50ms)) {
        failure_ = all.join(' ') + " made no Wayland socket";
        return false;
    }
    QThread::msleep(1500);  // its panel and background come up after the socket
    return true;
}

QList<qint64> DesktopSession::processGroups() const {
    QList<qint64> groups;
    for (const auto& process : processes_) {
        // Processes that report group 0 are left out.
        if (process->group() != 0) {
            groups << process->group();
        }
    }
    return groups;
}

QRect DesktopSession::changesByItself() const {
    // Only Weston reports a region: the top-right strip 320 wide and 32 high, from x = 1600 to
    // 1920. Every other desktop returns a null QRect.
    return desktop_ == Desktop::Weston ? QRect(kWidth - 320, 0, 320, 32) : QRect();
}

QProcessEnvironment DesktopSession::programEnvironment() const {
    QProcessEnvironment env = server_->clientEnvironment();
    if (!bus_.isEmpty()) {
        env.insert("DBUS_SESSION_BUS_ADDRESS", bus_);
    }
    // Wayland desktops give the program the socket name together with the same runtime folder, so
    // that the name resolves, and they remove DISPLAY so the program gets no X display.
    if (wayland()) {
        env.insert("QT_QPA_PLATFORM", "wayland");
        env.insert("WAYLAND_DISPLAY", socket_);
        env.insert("XDG_RUNTIME_DIR", runtime_->path());
        env.remove("DISPLAY");
    }
    return env;
}

}  // namespace e2e
