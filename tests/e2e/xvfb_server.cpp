/*
 * Starts a private Xvfb server and learns which display it took, then hands clients an environment
 * aimed at it. The constructor builds the command line from the screen sizes, launches the server
 * as a child process and reads its standard output until the display number arrives. On any
 * failure it sets failure_ and drops the process, so display_ stays empty and ready() is false.
 */
#include "xvfb_server.h"

#include <QDeadlineTimer>

namespace e2e {

// One screen is just the list form with a single size.
XvfbServer::XvfbServer(int width, int height) : XvfbServer(QList<QSize>{QSize(width, height)}) {}

XvfbServer::XvfbServer(const QList<QSize>& screens)
    : width_(screens.value(0).width()), height_(screens.value(0).height()) {
    // -displayfd 1 has Xvfb pick a free display and write its number to standard output; -noreset
    // keeps the server up when its last client leaves.
    QStringList arguments{"-displayfd", "1", "-dpi", "96", "-br", "-nolisten", "tcp", "-noreset"};
    for (int i = 0; i < screens.size(); ++i) {
        arguments << "-screen" << QString::number(i)
                  << QString("%1x%2x24").arg(screens[i].width()).arg(screens[i].height());
    }
    // Xinerama joins several screens into one wide screen, side by side.
    if (screens.size() > 1) {
        arguments << "+xinerama";
    }
    server_ =
        std::make_unique<ChildProcess>("Xvfb", arguments, QProcessEnvironment::systemEnvironment());
    if (!server_->started()) {
        failure_ = "Xvfb did not start (is the xvfb package installed? scripts/install-deps.sh)";
        server_.reset();
        return;
    }
    // The display number arrives on standard output once the server accepts clients.
    QByteArray out;
    const QDeadlineTimer deadline(10000);
    // Output may arrive in pieces, so reading goes on until a newline, the ten-second deadline, or
    // the server's exit.
    while (!out.contains('\n') && !deadline.hasExpired() && server_->running()) {
        server_->process().waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        out += server_->process().readAllStandardOutput();
    }
    bool ok = false;
    // For example "42\n" trims to "42" and becomes display ":42".
    const int number = out.trimmed().toInt(&ok);
    if (!out.contains('\n') || !ok) {
        failure_ = "Xvfb reported no display: " +
                   QString::fromLocal8Bit(server_->process().readAllStandardError());
        server_.reset();
        return;
    }
    display_ = QString(":%1").arg(number);
}

QProcessEnvironment XvfbServer::clientEnvironment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_);
    env.insert("QT_QPA_PLATFORM", "xcb");
    // Drops variables that would rescale Qt's drawing and move pixels from where the checks expect
    // them, and the caller's X authority and session bus.
    for (const char* name :
         {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI",
          "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING", "QT_USE_PHYSICAL_DPI",
          "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS"}) {
        env.remove(name);
    }
    return env;
}

}  // namespace e2e
