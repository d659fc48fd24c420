#include "private_bus.h"

#include <signal.h>
#include <sys/prctl.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTimer>

namespace bus_testing {
namespace {

// Any client may own any name and talk to any other; nothing is started on demand, so a
// service the test did not start is absent, as on a desktop without it.
constexpr const char* kConfiguration = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// Killed by the kernel should the test process die first (a ctest timeout).
void endWithTheTest(QProcess& process) {
    // The modifier runs in the child before exec, so the death signal is set on the child itself.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

// Sends SIGTERM and allows two seconds, then SIGKILL with two more; a process that is not running
// is left alone.
void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    process.terminate();
    if (!process.waitForFinished(2000)) {
        process.kill();
        process.waitForFinished(2000);
    }
}

}  // namespace

// Blocks in processEvents until an event comes; the single-shot timer supplies one at the limit.
// Once it has fired, the condition is checked a last time before giving up.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    QTimer deadline;  // wakes the wait when nothing else does
    deadline.setSingleShot(true);
    deadline.start(limit);
    while (!condition()) {
        if (!deadline.isActive()) {
            return condition();
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

PrivateBus::PrivateBus() {
    QFile configuration(folder_.filePath("bus.conf"));
    // Any failure below leaves failure_ set and address_ empty; %1 puts the listening socket in
    // the temporary folder.
    if (!folder_.isValid() || !configuration.open(QIODevice::WriteOnly) ||
        configuration.write(QString(kConfiguration).arg(folder_.path()).toUtf8()) < 0) {
        failure_ = "cannot write the bus configuration in a temporary folder";
        return;
    }
    configuration.close();
    endWithTheTest(daemon_);
    daemon_.start("dbus-daemon", {"--config-file=" + configuration.fileName(), "--nofork",
                                  "--nopidfile", "--print-address"});
    if (!daemon_.waitForStarted(5000)) {
        failure_ = "dbus-daemon did not start (scripts/install-deps.sh installs it)";
        return;
    }
    // The address comes on standard output once the bus takes clients.
    QByteArray out;
    // At most ten seconds in all for the first newline, and less if the daemon exits, since each
    // wait takes only the time that remains.
    const QDeadlineTimer deadline(10000);
    while (!out.contains('\n') && !deadline.hasExpired() && daemon_.state() == QProcess::Running) {
        daemon_.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        out += daemon_.readAllStandardOutput();
    }
    address_ = QString::fromUtf8(out).trimmed();
    if (!out.contains('\n') || address_.isEmpty()) {
        failure_ = "dbus-daemon gave no address: " +
                   QString::fromLocal8Bit(daemon_.readAllStandardError());
    }
}

PrivateBus::~PrivateBus() {
    stop(daemon_);
}

// Adds the bus address to base, replacing any address it already held.
QProcessEnvironment PrivateBus::environment(QProcessEnvironment base) const {
    base.insert("DBUS_SESSION_BUS_ADDRESS", address_);
    return base;
}

BusStandin::BusStandin(const PrivateBus& bus, const QStringList& arguments) {
    process_.setProcessEnvironment(bus.environment());
    endWithTheTest(process_);
    process_.start(LUMORA_BUS_STANDIN, arguments);
    // ready_ is true only when the process started within five seconds and then printed "ready".
    ready_ =
        process_.waitForStarted(5000) && waitUntil([this] { return lines().contains("ready"); });
}

BusStandin::~BusStandin() {
    stop(process_);
}

// partial_ keeps a line whose newline has not come yet, until the rest arrives.
void BusStandin::read() {
    // What has come since, even when no event has been handled in between.
    while (process_.waitForReadyRead(0)) {
    }
    partial_ += process_.readAllStandardOutput();
    for (qsizetype end = partial_.indexOf('\n'); end >= 0; end = partial_.indexOf('\n')) {
        lines_ << QString::fromUtf8(partial_.left(end));
        partial_.remove(0, end + 1);
    }
}

const QStringList& BusStandin::lines() {
    read();
    return lines_;
}

QStringList BusStandin::linesOf(const QString& kind) {
    QStringList found;
    for (const QString& line : lines()) {
        if (line.section('\t', 0, 0) == kind) {
            found << line;
        }
    }
    return found;
}

// Replays every line in order: a hold adds "route token" with its client, a release drops the
// first match, and a left drops all of that client's holds; stray and refuse change nothing. E.g.
// two holds by one client followed by its left give an empty list.
QStringList BusStandin::held() {
    QStringList holds;   // "route token"
    QStringList owners;  // the client of each
    for (const QString& line : lines()) {
        const QStringList f = line.split('\t');
        const QString kind = f.value(0);
        if (kind == "hold") {
            holds << f.value(1) + ' ' + f.value(2);
            owners << f.value(3);
        } else if (kind == "release") {
            const qsizetype at = holds.indexOf(f.value(1) + ' ' + f.value(2));
            if (at >= 0) {
                holds.removeAt(at);
                owners.removeAt(at);
            }
        } else if (kind == "left") {
            for (qsizetype at = owners.indexOf(f.value(1)); at >= 0;
                 at = owners.indexOf(f.value(1))) {
                holds.removeAt(at);
                owners.removeAt(at);
            }
        }
    }
    return holds;
}

// Sorted, with duplicates kept: two screensaver holds give "screensaver" twice.
QStringList BusStandin::routesHeld() {
    QStringList routes;
    for (const QString& hold : held()) {
        routes << hold.section(' ', 0, 0);
    }
    routes.sort();
    return routes;
}

bool BusStandin::waitUntil(const std::function<bool()>& condition,
                           std::chrono::milliseconds limit) {
    return bus_testing::waitUntil(
               [&] { return condition() || process_.state() == QProcess::NotRunning; }, limit) &&
           condition();
}

QString BusStandin::errors() {
    return QString::fromLocal8Bit(process_.readAllStandardError());
}

}  // namespace bus_testing
