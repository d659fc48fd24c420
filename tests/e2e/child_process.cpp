#include "child_process.h"

#include <signal.h>
#include <sys/prctl.h>

namespace e2e {

ChildProcess::ChildProcess(const QString& program, const QStringList& arguments,
                           const QProcessEnvironment& environment) {
    process_.setProgram(program);
    process_.setArguments(arguments);
    process_.setProcessEnvironment(environment);
    // If the test is killed (a ctest timeout), nothing it started may stay behind.
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process_.start();
    started_ = process_.waitForStarted(5000);
}

ChildProcess::~ChildProcess() {
    stop();
}

bool ChildProcess::waitForExit(std::chrono::milliseconds limit) {
    if (!running()) {
        return true;
    }
    return process_.waitForFinished(static_cast<int>(limit.count()));
}

void ChildProcess::stop() {
    if (!running()) {
        return;
    }
    process_.terminate();
    if (!process_.waitForFinished(2000)) {
        process_.kill();
        process_.waitForFinished(2000);
    }
}

QString runCommand(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment, bool* ok) {
    ChildProcess child(program, arguments, environment);
    const bool finished = child.started() && child.waitForExit(std::chrono::seconds(10));
    const bool succeeded = finished && child.process().exitStatus() == QProcess::NormalExit &&
                           child.process().exitCode() == 0;
    if (ok) {
        *ok = succeeded;
    }
    return succeeded ? QString::fromLocal8Bit(child.process().readAllStandardOutput()) : QString();
}

}  // namespace e2e
