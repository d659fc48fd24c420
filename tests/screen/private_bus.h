#pragma once
// The session bus of the screen keeper's tests and the recording stand-in of the desktop's
// services on it (lumora_bus_standin). The bus is a dbus-daemon of the test's own, with a
// configuration that starts no service and lets any client own any name; the machine's bus is
// never touched. Both processes end with their objects, or with the test process.

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <functional>

namespace bus_testing {

using namespace std::chrono_literals;

// Handles events until `condition` holds, at most `limit`; true when it held. Each event wakes
// it: the stand-in's output, an answer for the keeper in this process.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s);

class PrivateBus {
  public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool ok() const { return failure_.isEmpty(); }
    const QString& failure() const { return failure_; }
    const QString& address() const { return address_; }
    // The environment's session bus is this one.
    QProcessEnvironment environment(
        QProcessEnvironment base = QProcessEnvironment::systemEnvironment()) const;

  private:
    QTemporaryDir folder_;
    QProcess daemon_;
    QString address_;
    QString failure_;
};

// The stand-in's record read as it comes: what was asked, and what is held now.
class BusStandin {
  public:
    // `arguments` choose the routes it offers (see bus_standin_main.cpp).
    BusStandin(const PrivateBus& bus, const QStringList& arguments);
    ~BusStandin();
    BusStandin(const BusStandin&) = delete;
    BusStandin& operator=(const BusStandin&) = delete;

    bool ready() const { return ready_; }
    // Every line so far, fields joined by tabs.
    const QStringList& lines();
    // The holds that stand now, as "route token", in the order they were taken.
    QStringList held();
    // The routes of those holds, sorted: one route held twice shows twice.
    QStringList routesHeld();
    // The lines that start with `kind` ("hold", "release", "stray", "left").
    QStringList linesOf(const QString& kind);

    // waitUntil, given up early should the stand-in end.
    bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s);
    // The stand-in's own complaints, for a failing test's message.
    QString errors();

  private:
    void read();

    QProcess process_;
    QStringList lines_;
    QByteArray partial_;
    bool ready_ = false;
};

}  // namespace bus_testing
