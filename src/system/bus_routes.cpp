/*
 * Turns each route into the bus messages for one hold. `holdArguments` shapes the Inhibit
 * arguments for the route's kind, and `holdRequest` sends them to one of the route's paths.
 * `holdToken` takes the cookie or handle from the answer, and `releaseRequest` uses it to give the
 * hold back.
 */
#include "system/bus_routes.h"

#include <QDBusObjectPath>
#include <QVariantMap>

namespace lumora::system {

namespace {

// The "idle" flag of GNOME's session manager and of the portal: blanking and locking.
constexpr quint32 kInhibitIdle = 8;

// The portal is released by calling Close on the request object that the hold's handle names, not
// on the route's own object.
constexpr const char* kPortalRequest = "org.freedesktop.portal.Request";

// AppAndReason breaks out of the switch to the two-argument list at the end; the other kinds
// return their own shapes.
QVariantList holdArguments(const BusRoute& route) {
    const QString app = kScreenKeeperApp;
    const QString reason = kScreenKeeperReason;
    switch (route.asks) {
        case BusRoute::Asks::AppAndReason:
            break;
        case BusRoute::Asks::Session:
            return {app, quint32{0} /* no X window */, reason, kInhibitIdle};
        case BusRoute::Asks::Portal:
            return {QString() /* no parent window */, kInhibitIdle,
                    QVariantMap{{"reason", reason}}};
    }
    return {app, reason};
}

}  // namespace

const std::vector<BusRoute>& busRoutes() {
    // Built once on first call. RouteHold keeps pointers into it, so it is never changed. The
    // portal's empty release method is never read, because releaseRequest closes the handle
    // instead.
    static const std::vector<BusRoute> routes{
        // Older screen savers serve the interface at /ScreenSaver only.
        {"org.freedesktop.ScreenSaver",
         "org.freedesktop.ScreenSaver",
         {"/org/freedesktop/ScreenSaver", "/ScreenSaver"},
         "org.freedesktop.ScreenSaver",
         BusRoute::Asks::AppAndReason,
         "UnInhibit"},
        {"org.gnome.SessionManager",
         "org.gnome.SessionManager",
         {"/org/gnome/SessionManager"},
         "org.gnome.SessionManager",
         BusRoute::Asks::Session,
         "Uninhibit"},
        {"org.freedesktop.PowerManagement",
         "org.freedesktop.PowerManagement",
         {"/org/freedesktop/PowerManagement/Inhibit"},
         "org.freedesktop.PowerManagement.Inhibit",
         BusRoute::Asks::AppAndReason,
         "UnInhibit"},
        {"org.freedesktop.portal.Inhibit",
         "org.freedesktop.portal.Desktop",
         {"/org/freedesktop/portal/desktop"},
         "org.freedesktop.portal.Inhibit",
         BusRoute::Asks::Portal,
         ""},
    };
    return routes;
}

QDBusMessage holdRequest(const BusRoute& route, const QString& path) {
    QDBusMessage request =
        QDBusMessage::createMethodCall(route.service, path, route.interface, "Inhibit");
    request.setArguments(holdArguments(route));
    // A service that is not running is not there: the bus must not start one for us.
    request.setAutoStartService(false);
    return request;
}

// An answer with no arguments gives an invalid `first`, so it fails both checks. A cookie of any
// type but quint32 is refused too.
QVariant holdToken(const BusRoute& route, const QDBusMessage& answer) {
    const QVariant first = answer.arguments().value(0);
    if (route.asks == BusRoute::Asks::Portal) {
        const bool isPath = first.metaType() == QMetaType::fromType<QDBusObjectPath>() &&
                            !first.value<QDBusObjectPath>().path().isEmpty();
        return isPath ? first : QVariant();
    }
    return first.metaType() == QMetaType::fromType<quint32>() ? first : QVariant();
}

// For the portal, `path` is ignored: the token's own object path is the target.
QDBusMessage releaseRequest(const BusRoute& route, const QString& path, const QVariant& token) {
    if (route.asks == BusRoute::Asks::Portal) {
        return QDBusMessage::createMethodCall(route.service, token.value<QDBusObjectPath>().path(),
                                              kPortalRequest, "Close");
    }
    QDBusMessage request =
        QDBusMessage::createMethodCall(route.service, path, route.interface, route.releaseMethod);
    request.setArguments({token});
    return request;
}

}  // namespace lumora::system
