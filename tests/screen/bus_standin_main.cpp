// Stands in for the desktop's services that keep the screen on, on the session bus it is given:
// the screen saver, GNOME's session manager, the power manager and the desktop portal, each
// only when named on the command line. It answers as they do (cookies; the portal a request
// object that Close ends) and writes one line to standard output for every hold, every release
// and every client that leaves the bus, so a test can tell what is held at any moment:
//   ready
//   hold <route> <token> <client> <app> <reason...>
//   release <route> <token> <client>
//   stray <route> <token> <client>      a release of nothing held
//   refuse <route> <client>             a hold refused (--fail)
//   left <client>                       its holds are dropped, as the services do
// Fields are separated by tabs.
//
//   lumora_bus_standin [--offer ROUTE]... [--fail ROUTE]... [--silent ROUTE]...
// ROUTE: screensaver, screensaver-old (at /ScreenSaver only), session, power, portal.
// --fail owns the service and refuses every hold; --silent owns it and never answers one.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>
#include <QMap>
#include <QSet>
#include <cstdio>

namespace {

constexpr quint32 kIdle = 8;

struct Service {
    QString route;  // as the record names it
    QString name;
    QString path;
    QString interface;
    QString signature;  // of Inhibit
    QString release;    // the method that takes a cookie back; empty for the portal
};

const QList<Service> kServices{
    {"screensaver", "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
     "org.freedesktop.ScreenSaver", "ss", "UnInhibit"},
    {"screensaver", "org.freedesktop.ScreenSaver", "/ScreenSaver", "org.freedesktop.ScreenSaver",
     "ss", "UnInhibit"},
    {"session", "org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager",
     "susu", "Uninhibit"},
    {"power", "org.freedesktop.PowerManagement", "/org/freedesktop/PowerManagement/Inhibit",
     "org.freedesktop.PowerManagement.Inhibit", "ss", "UnInhibit"},
    {"portal", "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
     "org.freedesktop.portal.Inhibit", "sua{sv}", ""},
};

const Service* serviceOf(const QString& option) {
    static const QMap<QString, int> index{
        {"screensaver", 0}, {"screensaver-old", 1}, {"session", 2}, {"power", 3}, {"portal", 4}};
    return index.contains(option) ? &kServices[index[option]] : nullptr;
}

void record(const QStringList& fields) {
    std::fputs((fields.join('\t') + '\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

struct Hold {
    const Service* service;
    QString client;
};

class Standin : public QDBusVirtualObject {
  public:
    explicit Standin(QDBusConnection bus) : bus_(std::move(bus)) {
        leaving_.setConnection(bus_);
        leaving_.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
        QObject::connect(&leaving_, &QDBusServiceWatcher::serviceUnregistered,
                         [this](const QString& client) { left(client); });
    }

    void offer(const Service* service, bool fails, bool silent) {
        offered_.insert(service->path, service);
        if (fails) {
            failing_.insert(service);
        }
        if (silent) {
            silent_.insert(service);
        }
    }

    QString introspect(const QString& /*path*/) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& /*bus*/) override {
        if (message.type() != QDBusMessage::MethodCallMessage) {
            return false;
        }
        if (message.interface() == "org.freedesktop.portal.Request" &&
            requests_.contains(message.path())) {
            close(message);
            return true;
        }
        const Service* service = offered_.value(message.path());
        if (!service || message.interface() != service->interface) {
            return refuse(message, "org.freedesktop.DBus.Error.UnknownObject", "no such object");
        }
        if (message.member() == "Inhibit") {
            return inhibit(*service, message);
        }
        if (message.member() == service->release && message.signature() == "u") {
            return uninhibit(*service, message);
        }
        return refuse(message, "org.freedesktop.DBus.Error.UnknownMethod", "no such method");
    }

  private:
    bool refuse(const QDBusMessage& message, const QString& error, const QString& why) {
        bus_.send(message.createErrorReply(error, why));
        return true;
    }

    bool inhibit(const Service& service, const QDBusMessage& message) {
        if (silent_.contains(&service)) {
            return true;
        }
        if (failing_.contains(&service)) {
            record({"refuse", service.route, message.service()});
            return refuse(message, "org.freedesktop.DBus.Error.AccessDenied",
                          "refused\nfor the test");
        }
        const QVariantList args = message.arguments();
        if (message.signature() != service.signature) {
            return refuse(message, "org.freedesktop.DBus.Error.InvalidArgs", "wrong signature");
        }
        QString app = args.value(0).toString();
        QString reason = args.value(1).toString();
        if (service.route == "session") {
            reason = args.value(2).toString();
            if (args.value(3).toUInt() != kIdle) {
                return refuse(message, "org.freedesktop.DBus.Error.InvalidArgs", "not idle");
            }
        } else if (service.route == "portal") {
            app = "-";
            reason = qdbus_cast<QVariantMap>(args.value(2)).value("reason").toString();
            if (args.value(1).toUInt() != kIdle) {
                return refuse(message, "org.freedesktop.DBus.Error.InvalidArgs", "not idle");
            }
        }
        const QString client = message.service();
        leaving_.addWatchedService(client);
        ++count_;
        QVariant token = count_;
        QString shown = QString::number(count_);
        if (service.route == "portal") {
            QString sender = client.mid(1).replace('.', '_');
            shown = "/org/freedesktop/portal/desktop/request/" + sender + "/t" + shown;
            requests_.insert(shown, Hold{&service, client});
            token = QVariant::fromValue(QDBusObjectPath(shown));
        } else {
            cookies_.insert(count_, Hold{&service, client});
        }
        record({"hold", service.route, shown, client, app, reason});
        bus_.send(message.createReply(token));
        return true;
    }

    bool uninhibit(const Service& service, const QDBusMessage& message) {
        const quint32 cookie = message.arguments().value(0).toUInt();
        const QString client = message.service();
        const auto held = cookies_.find(cookie);
        const bool known = held != cookies_.end() && held->service->route == service.route &&
                           held->client == client;
        record({known ? "release" : "stray", service.route, QString::number(cookie), client});
        if (known) {
            cookies_.erase(held);
        }
        bus_.send(message.createReply());
        return true;
    }

    void close(const QDBusMessage& message) {
        const Hold held = requests_.take(message.path());
        record({"release", held.service->route, message.path(), message.service()});
        bus_.send(message.createReply());
    }

    void left(const QString& client) {
        record({"left", client});
        leaving_.removeWatchedService(client);
        for (auto it = cookies_.begin(); it != cookies_.end();) {
            it = it->client == client ? cookies_.erase(it) : std::next(it);
        }
        for (auto it = requests_.begin(); it != requests_.end();) {
            it = it->client == client ? requests_.erase(it) : std::next(it);
        }
    }

    QDBusConnection bus_;
    QDBusServiceWatcher leaving_;
    QMap<QString, const Service*> offered_;  // by object path
    QSet<const Service*> failing_;
    QSet<const Service*> silent_;
    quint32 count_ = 0;
    QMap<quint32, Hold> cookies_;
    QMap<QString, Hold> requests_;  // the portal's, by handle
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption offer("offer", "Offer ROUTE.", "ROUTE");
    const QCommandLineOption fail("fail", "Offer ROUTE, refusing every hold.", "ROUTE");
    const QCommandLineOption silent("silent", "Offer ROUTE, answering no hold.", "ROUTE");
    parser.addOptions({offer, fail, silent});
    parser.process(app);

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "lumora_bus_standin: no session bus: %s\n",
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    Standin standin(bus);
    for (const QCommandLineOption* option : {&offer, &fail, &silent}) {
        for (const QString& route : parser.values(*option)) {
            const Service* service = serviceOf(route);
            if (!service) {
                std::fprintf(stderr, "lumora_bus_standin: no route %s\n", qPrintable(route));
                return 2;
            }
            standin.offer(service, option == &fail, option == &silent);
            if (!bus.interface()->registerService(service->name).isValid()) {
                std::fprintf(stderr, "lumora_bus_standin: cannot own %s\n",
                             qPrintable(service->name));
                return 1;
            }
        }
    }
    if (!bus.registerVirtualObject("/", &standin, QDBusConnection::SubPath)) {
        std::fprintf(stderr, "lumora_bus_standin: cannot serve the objects\n");
        return 1;
    }
    record({"ready"});
    return QCoreApplication::exec();
}
