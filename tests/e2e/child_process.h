#pragma once
// A child process that never outlives its owner: ended by its id when the owner goes (also on a
// failed assertion or an exception), and killed by the kernel if the test process itself dies.
// A child that starts a tree of its own (a session bus and the services it activates, a desktop)
// leads a process group of its own instead, and the whole group ends with it.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>

namespace e2e {

class ChildProcess {
  public:
    enum class Scope { Process, Group };

    ChildProcess(const QString& program, const QStringList& arguments,
                 const QProcessEnvironment& environment, Scope scope = Scope::Process);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return started_; }
    // The process group it leads (Scope::Group), 0 otherwise.
    qint64 group() const { return group_; }
    bool running() const { return process_.state() != QProcess::NotRunning; }
    qint64 pid() const { return process_.processId(); }
    QProcess& process() { return process_; }

    // True when the process has ended by itself within `limit`.
    bool waitForExit(std::chrono::milliseconds limit);
    // SIGTERM, then SIGKILL if it lingers; for a group, to every process in it, and whatever of
    // the group outlives its leader is killed too.
    void stop();

  private:
    void startGroupWatchdog();

    QProcess process_;
    qint64 group_ = 0;
    // Kills the group should the test process die without stopping it (a ctest timeout): it
    // waits for the end of a pipe that only the test process holds open.
    std::unique_ptr<QProcess> watchdog_;
    bool started_ = false;
};

// The processes of a process group that have not ended, as "pid name" each; the group's
// zombies (ended, waiting for their parent) are not counted.
QStringList livingProcessesInGroup(qint64 group);

// Runs a short command to its end and returns its standard output; empty on failure.
QString runCommand(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment, bool* ok = nullptr);

}  // namespace e2e
