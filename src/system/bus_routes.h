#pragma once
// The desktop services on the session bus that keep the screen on, as data: where each one
// lives, how a hold is asked for and how it is given back. No one service reaches every desktop,
// so the keeper asks each one that is there.

#include <QDBusMessage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace lumora::system {

struct BusRoute {
    // What a hold asks with and what it is answered with.
    enum class Asks {
        AppAndReason,  // Inhibit(app, reason) -> cookie
        Session,       // Inhibit(app, X window, reason, flags) -> cookie
        Portal,        // Inhibit(window, flags, {reason}) -> request handle, closed to release
    };

    QString name;  // what the error line calls it
    QString service;
    QStringList paths;  // tried in order while the service knows no such object
    QString interface;
    Asks asks;
    QString releaseMethod;  // takes the cookie back, on the same object (not the portal's)
};

// The four routes: the screen saver service, GNOME's session manager, the power manager and the
// desktop portal.
const std::vector<BusRoute>& busRoutes();

// The application and the reason every route is told.
inline constexpr const char* kScreenKeeperApp = "lumora";
inline constexpr const char* kScreenKeeperReason = "Slideshow running";

QDBusMessage holdRequest(const BusRoute& route, const QString& path);
// The cookie or request handle of a hold's answer; an invalid QVariant when it has none.
QVariant holdToken(const BusRoute& route, const QDBusMessage& answer);
QDBusMessage releaseRequest(const BusRoute& route, const QString& path, const QVariant& token);

}  // namespace lumora::system
