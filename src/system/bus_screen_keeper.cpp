#include "system/bus_screen_keeper.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QObject>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "system/bus_routes.h"

namespace lumora::system {

namespace {

// The session bus the environment names, else the user's bus in the runtime folder, where a
// systemd user session keeps it. No bus is started for the program: one of its own would carry
// none of the desktop's services.
QString sessionBusAddress() {
    const QString named = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!named.isEmpty()) {
        return named;
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + "/bus")) {
        return "unix:path=" + runtime + "/bus";
    }
    return {};
}

// One line, whatever the service put in its message.
void sayLine(const QString& line) {
    QString text = line;
    for (QChar& c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            c = QLatin1Char('?');
        }
    }
    std::fprintf(stderr, "lumora: %s\n", text.toLocal8Bit().constData());
}

bool isOneOf(const QString& error, std::initializer_list<QDBusError::ErrorType> types) {
    for (QDBusError::ErrorType type : types) {
        if (error == QDBusError::errorString(type)) {
            return true;
        }
    }
    return false;
}

// A service that is not running: the route is not there, nothing to say.
bool serviceAbsent(const QString& error) {
    return isOneOf(error, {QDBusError::ServiceUnknown}) ||
           error == "org.freedesktop.DBus.Error.NameHasNoOwner";
}

// The service is there but not at this object path: the next path may serve it.
bool objectAbsent(const QString& error) {
    return isOneOf(error, {QDBusError::UnknownObject, QDBusError::UnknownMethod,
                           QDBusError::UnknownInterface});
}

std::atomic<int> connectionCount{0};

// One route's hold, moved on only by the keeper's wish and the service's answers: a request or
// release waits for its answer before the next goes out, so a hold let go while its answer is
// on its way is released when the cookie comes, and none is ever asked for twice.
struct RouteHold {
    enum class Step { Free, Asking, Held, Releasing };

    explicit RouteHold(const BusRoute& r) : route(&r) {}

    const BusRoute* route;
    Step step = Step::Free;
    qsizetype path = 0;  // of route->paths: the one that answers
    QVariant token;
    bool gaveUp = false;  // absent or failed during this hold; asked again at the next
    bool told = false;    // its failure has been said
};

}  // namespace

class BusScreenKeeper::Session {
  public:
    explicit Session(Options options)
        : options_(std::move(options)),
          name_("lumora-screen-keeper-" + QString::number(++connectionCount)) {
        for (const BusRoute& route : busRoutes()) {
            routes_.emplace_back(route);
        }
    }

    ~Session() {
        bus_ = Bus::Missing;  // an answer that still comes asks for nothing more
        if (joining_.joinable()) {
            joining_.join();
        }
        if (connection_) {
            connection_.reset();
            QDBusConnection::disconnectFromBus(name_);
        }
    }

    void hold(bool held) {
        if (held == wanted_) {
            return;
        }
        wanted_ = held;
        if (held) {
            for (RouteHold& r : routes_) {
                r.gaveUp = false;
            }
            if (bus_ == Bus::NotJoined) {
                join();
                return;
            }
        }
        settleAll();
    }

    bool pending() const {
        return bus_ == Bus::Joining ||
               std::any_of(routes_.begin(), routes_.end(), [](const RouteHold& r) {
                   return r.step == RouteHold::Step::Asking || r.step == RouteHold::Step::Releasing;
               });
    }

  private:
    enum class Bus { NotJoined, Joining, Joined, Missing };
    using Answered = std::function<void(const QDBusMessage&)>;

    // Connecting waits for the bus's greeting, so it runs on a thread of its own.
    void join() {
        bus_ = Bus::Joining;
        joining_ = std::thread([this, address = options_.address, name = name_] {
            const QString where = address.isEmpty() ? sessionBusAddress() : address;
            std::optional<QDBusConnection> connection;
            QString failure = "no session bus (DBUS_SESSION_BUS_ADDRESS is not set)";
            if (!where.isEmpty()) {
                connection = QDBusConnection::connectToBus(where, name);
                if (!connection->isConnected()) {
                    failure = connection->lastError().message();
                    connection.reset();
                    QDBusConnection::disconnectFromBus(name);
                }
            }
            QMetaObject::invokeMethod(
                &context_, [this, connection, failure] { joined(connection, failure); },
                Qt::QueuedConnection);
        });
    }

    void joined(const std::optional<QDBusConnection>& connection, const QString& failure) {
        joining_.join();
        if (!connection) {
            bus_ = Bus::Missing;
            sayLine("cannot keep the screen on through the session bus: " + failure);
            return;
        }
        bus_ = Bus::Joined;
        connection_ = connection;
        settleAll();
    }

    void settleAll() {
        for (RouteHold& r : routes_) {
            settle(r);
        }
    }

    void settle(RouteHold& r) {
        if (bus_ != Bus::Joined) {
            return;
        }
        if (r.step == RouteHold::Step::Free && wanted_ && !r.gaveUp) {
            r.step = RouteHold::Step::Asking;
            send(holdRequest(*r.route, r.route->paths.at(r.path)),
                 [this, &r](const QDBusMessage& answer) { answered(r, answer); });
        } else if (r.step == RouteHold::Step::Held && !wanted_) {
            r.step = RouteHold::Step::Releasing;
            send(releaseRequest(*r.route, r.route->paths.at(r.path), r.token),
                 [this, &r](const QDBusMessage& answer) { released(r, answer); });
        }
    }

    void answered(RouteHold& r, const QDBusMessage& answer) {
        r.step = RouteHold::Step::Free;
        if (answer.type() == QDBusMessage::ErrorMessage) {
            const QString error = answer.errorName();
            if (serviceAbsent(error)) {
                r.gaveUp = true;
            } else if (objectAbsent(error) && r.path + 1 < r.route->paths.size()) {
                ++r.path;
            } else {
                r.path = 0;
                r.gaveUp = true;
                tell(r, error + ": " + answer.errorMessage());
            }
        } else if (const QVariant token = holdToken(*r.route, answer); token.isValid()) {
            r.token = token;
            r.step = RouteHold::Step::Held;
        } else {
            r.gaveUp = true;
            tell(r, "its answer holds no cookie");
        }
        settle(r);
    }

    void released(RouteHold& r, const QDBusMessage& answer) {
        if (answer.type() == QDBusMessage::ErrorMessage) {
            tell(r, answer.errorName() + ": " + answer.errorMessage());
        }
        r.step = RouteHold::Step::Free;
        r.token.clear();
        settle(r);
    }

    void send(const QDBusMessage& request, Answered onAnswer) {
        const QDBusPendingCall call =
            connection_->asyncCall(request, static_cast<int>(options_.replyDeadline.count()));
        auto* watcher = new QDBusPendingCallWatcher(call, &context_);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &context_,
                         [watcher, onAnswer = std::move(onAnswer)] {
                             watcher->deleteLater();
                             onAnswer(watcher->reply());
                         });
    }

    static void tell(RouteHold& r, const QString& what) {
        if (!r.told) {
            r.told = true;
            sayLine("cannot keep the screen on through " + r.route->name + ": " + what);
        }
    }

    Options options_;
    QString name_;
    bool wanted_ = false;
    Bus bus_ = Bus::NotJoined;
    std::thread joining_;
    std::optional<QDBusConnection> connection_;
    std::vector<RouteHold> routes_;
    QObject context_;  // receives the answers; gone with the keeper, and with it its watchers
};

BusScreenKeeper::BusScreenKeeper() : BusScreenKeeper(Options{}) {}

BusScreenKeeper::BusScreenKeeper(Options options)
    : session_(std::make_unique<Session>(std::move(options))) {}

BusScreenKeeper::~BusScreenKeeper() = default;

void BusScreenKeeper::hold(bool held) {
    session_->hold(held);
}

bool BusScreenKeeper::pending() const {
    return session_->pending();
}

}  // namespace lumora::system
