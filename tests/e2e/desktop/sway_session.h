#pragma once
// sway with no screen and no input devices (wlroots' headless backend, drawn in software), run
// as an unprivileged user since sway refuses root: nobody when the tests run as root. Everything
// that talks to it runs as the same user, with a runtime folder that user owns: swayidle as the
// observer of idle time, a virtual keyboard for key presses, swaymsg for the windows' state, and
// the program.

#include <QJsonObject>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "child_process.h"

namespace e2e {

class SwaySession {
  public:
    // `idleSeconds` without input counts as idle for swayidle; it marks idle in a file that
    // it removes again on the next input.
    explicit SwaySession(int idleSeconds);

    bool ready() const { return failure_.isEmpty(); }
    const QString& failure() const { return failure_; }

    // Starts `program` as the session's user on the compositor, with Qt's Wayland platform.
    std::unique_ptr<ChildProcess> start(const QString& program, const QStringList& arguments = {});
    // xkb key names ("space", "F12"), with a modifier held if one is named ("alt").
    bool key(const QString& name, const QString& modifier = {});
    bool idle() const;
    // The window with this title in the compositor's tree, as swaymsg reports it.
    std::optional<QJsonObject> window(const QString& title) const;

  private:
    std::unique_ptr<ChildProcess> run(
        const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
        ChildProcess::Scope scope = ChildProcess::Scope::Process) const;
    QProcessEnvironment environment() const;

    std::unique_ptr<QTemporaryDir> runtime_;
    std::vector<std::unique_ptr<ChildProcess>> processes_;
    QString socket_;
    QString failure_;
};

}  // namespace e2e
