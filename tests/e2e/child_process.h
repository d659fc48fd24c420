#pragma once
// A child process that never outlives its owner: ended by its id when the owner goes (also on a
// failed assertion or an exception), and killed by the kernel if the test process itself dies.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <chrono>

namespace e2e {

class ChildProcess {
  public:
    ChildProcess(const QString& program, const QStringList& arguments,
                 const QProcessEnvironment& environment);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return started_; }
    bool running() const { return process_.state() != QProcess::NotRunning; }
    qint64 pid() const { return process_.processId(); }
    QProcess& process() { return process_; }

    // True when the process has ended by itself within `limit`.
    bool waitForExit(std::chrono::milliseconds limit);
    // SIGTERM, then SIGKILL if it lingers.
    void stop();

  private:
    QProcess process_;
    bool started_ = false;
};

// Runs a short command to its end and returns its standard output; empty on failure.
QString runCommand(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment, bool* ok = nullptr);

}  // namespace e2e
