/*
 * Starts a program under QProcess and ties its life to the test's. A hook run in the child before
 * exec can make it lead its own process group and asks the kernel to SIGKILL it when its parent
 * dies. For a group, a shell watchdog kills the whole group once its standard input reaches its
 * end. stop() removes the watchdog, then escalates from SIGTERM to SIGKILL and sweeps what is left
 * of the group. livingProcessesInGroup reads /proc for checks, and runCommand runs one short
 * command to its end.
 */
#include "child_process.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <chrono>

#include "poll_until.h"

namespace e2e {

ChildProcess::ChildProcess(const QString& program, const QStringList& arguments,
                           const QProcessEnvironment& environment, Scope scope) {
    process_.setProgram(program);
    process_.setArguments(arguments);
    process_.setProcessEnvironment(environment);
    // If the test is killed (a ctest timeout), nothing it started may stay behind.
    const bool ownGroup = scope == Scope::Group;
    // The modifier runs in the forked child before exec. setpgid(0, 0) gives the child a group
    // whose id is its own pid, which is why group_ is taken from processId() below.
    process_.setChildProcessModifier([ownGroup] {
        if (ownGroup) {
            ::setpgid(0, 0);
        }
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    process_.start();
    started_ = process_.waitForStarted(5000);
    if (started_ && ownGroup) {
        group_ = process_.processId();
        startGroupWatchdog();
    }
}

ChildProcess::~ChildProcess() {
    stop();
}

void ChildProcess::startGroupWatchdog() {
    watchdog_ = std::make_unique<QProcess>();
    watchdog_->setProgram("/bin/sh");
    // "$1" is the group id, and the minus sign makes kill reach every member. `read` returns only
    // at end of input, so the kill runs once this process's end of the watchdog's standard input
    // closes.
    watchdog_->setArguments(
        {"-c", "read -r _; kill -9 -\"$1\" 2>/dev/null", "sh", QString::number(group_)});
    watchdog_->setStandardOutputFile(QProcess::nullDevice());
    watchdog_->setStandardErrorFile(QProcess::nullDevice());
    watchdog_->start();
    watchdog_->waitForStarted(5000);
}

bool ChildProcess::waitForExit(std::chrono::milliseconds limit) {
    if (!running()) {
        return true;
    }
    return process_.waitForFinished(static_cast<int>(limit.count()));
}

void ChildProcess::stop() {
    if (watchdog_) {
        // The watchdog is killed before reset() drops it, so that its kill -9 never runs here and
        // the group is given SIGTERM first.
        watchdog_->kill();
        watchdog_->waitForFinished(2000);
        watchdog_.reset();
    }
    if (group_ != 0) {
        ::kill(static_cast<pid_t>(-group_), SIGTERM);
    } else if (running()) {
        process_.terminate();
    }
    // This looks only at the leader. It gets 2 s after SIGTERM, then SIGKILL.
    if (running() && !process_.waitForFinished(2000)) {
        process_.kill();
        process_.waitForFinished(2000);
    }
    if (group_ != 0) {
        // Services started by the bus leave their parents: give them a moment to go, then
        // kill what remains of the group.
        pollUntil([this] { return ::kill(static_cast<pid_t>(-group_), 0) != 0; },
                  std::chrono::seconds(1), std::chrono::milliseconds(50));
        ::kill(static_cast<pid_t>(-group_), SIGKILL);
        // With group_ cleared, a second stop(), such as the destructor's after an explicit call,
        // skips the group steps.
        group_ = 0;
    }
}

QStringList livingProcessesInGroup(qint64 group) {
    QStringList living;
    const QStringList pids = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        QFile stat("/proc/" + pid + "/stat");
        if (!stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        // pid (name) state ppid pgrp ...; the name may hold spaces and parentheses.
        const QByteArray line = stat.readAll();
        // For a stat line like "12 (a) b) S 1 12", the last ')' ends the name, and close + 2 skips
        // ") ". That leaves fields[0] as the state, fields[1] as the parent and fields[2] as the
        // group.
        const qsizetype close = line.lastIndexOf(')');
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (close < 0 || fields.size() < 3 || fields[0] == "Z" || fields[2].toLongLong() != group) {
            continue;
        }
        const qsizetype open = line.indexOf('(');
        living << pid + " " + QString::fromLocal8Bit(line.mid(open + 1, close - open - 1));
    }
    return living;
}

QString runCommand(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment, bool* ok) {
    ChildProcess child(program, arguments, environment);
    // A child that failed to start counts as not finished. One still running after 10 s counts as
    // failed and is stopped by the destructor.
    const bool finished = child.started() && child.waitForExit(std::chrono::seconds(10));
    const bool succeeded = finished && child.process().exitStatus() == QProcess::NormalExit &&
                           child.process().exitCode() == 0;
    if (ok) {
        *ok = succeeded;
    }
    // Only standard output is returned, and only for a normal exit with code 0.
    return succeeded ? QString::fromLocal8Bit(child.process().readAllStandardOutput()) : QString();
}

}  // namespace e2e
