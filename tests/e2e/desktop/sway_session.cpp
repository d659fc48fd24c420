/*
 * Runs a headless sway compositor together with swayidle and one long-lived wtype keyboard, inside
 * a temporary folder that serves as both HOME and XDG_RUNTIME_DIR. The constructor starts sway and
 * waits for its Wayland and IPC sockets, and only then starts swayidle, which creates an idle
 * marker file after the given seconds without input and removes it on resume, and wtype.
 * environment() builds each child's environment from scratch and adds WAYLAND_DISPLAY and SWAYSOCK
 * only once socket_ is set. Under root, run() starts every process as nobody through setpriv.
 * idle() checks the marker, key() types through a short-lived wtype, and window() searches the
 * tree that swaymsg returns.
 */
#include "sway_session.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QThread>
#include <functional>

#include "poll_until.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

constexpr uid_t kNobody = 65534;

// A window node of sway's tree by its title, floating ones included.
std::optional<QJsonObject> findWindow(const QJsonObject& node, const QString& title) {
    // Nodes without app_id are never returned, even when their name matches.
    if (node.value("name").toString().trimmed() == title.trimmed() && node.contains("app_id")) {
        return node;
    }
    // The search is depth-first, tiled children before floating ones at each level, and the first
    // match wins when titles repeat.
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue child : node.value(children).toArray()) {
            if (auto found = findWindow(child.toObject(), title)) {
                return found;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

SwaySession::SwaySession(int idleSeconds) : runtime_(std::make_unique<QTemporaryDir>()) {
    if (!runtime_->isValid()) {
        failure_ = "no runtime folder";
        return;
    }
    QFile::setPermissions(runtime_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Under root the folder goes to nobody, because run() drops sway and its helpers to that user
    // and they must create their sockets there.
    if (geteuid() == 0 &&
        chown(runtime_->path().toLocal8Bit().constData(), kNobody, kNobody) != 0) {
        failure_ = "cannot hand the runtime folder to nobody";
        return;
    }
    QProcessEnvironment compositor = environment();
    // A headless backend with the pixman renderer and no input devices needs no display or GPU; -c
    // /dev/null gives sway an empty configuration.
    compositor.insert("WLR_BACKENDS", "headless");
    compositor.insert("WLR_RENDERER", "pixman");
    compositor.insert("WLR_LIBINPUT_NO_DEVICES", "1");
    processes_.push_back(run("sway", {"-c", "/dev/null"}, compositor, ChildProcess::Scope::Group));
    if (!processes_.back()->started()) {
        failure_ = "sway did not start (scripts/install-deps.sh installs it)";
        return;
    }
    const QDir runtime(runtime_->path());
    // Only names such as wayland-1 count; the pattern leaves out, for example, wayland-1.lock.
    const auto sockets = [&] {
        return runtime.entryList({"wayland-*"}, QDir::System)
            .filter(QRegularExpression("^wayland-\\d+$"));
    };
    // Both sockets must exist, because the helpers started next get their environment from
    // environment(), which needs both.
    if (!pollUntil(
            [&] {
                return !sockets().isEmpty() &&
                       !runtime.entryList({"sway-ipc.*"}, QDir::System).isEmpty();
            },
            15s, 50ms)) {
        failure_ = "sway made no Wayland socket: " +
                   QString::fromLocal8Bit(processes_.back()->process().readAllStandardError());
        return;
    }
    socket_ = sockets().first();
    const QString marker = runtime_->path() + "/idle";
    // With idleSeconds 3, the marker appears 3 s after the last input and disappears on the next
    // one.
    processes_.push_back(run("swayidle",
                             {"-w", "timeout", QString::number(idleSeconds),
                              "touch '" + marker + "'", "resume", "rm -f '" + marker + "'"},
                             environment()));
    // One keyboard for the whole session: a keyboard that comes and goes with each key press
    // changes the seat, and the focused window takes each new one as being activated again.
    processes_.push_back(run("wtype", {"-s", "600000"}, environment()));
    // Indices 1 and 2 are swayidle and wtype, in the order they were pushed after sway at 0.
    if (!processes_[1]->started() || !processes_[2]->started()) {
        failure_ = "swayidle or wtype did not start (scripts/install-deps.sh installs them)";
        return;
    }
    QThread::msleep(300);  // sway takes in the keyboard
}

QProcessEnvironment SwaySession::environment() const {
    QProcessEnvironment env;
    // Nothing is inherited except PATH, which falls back to /usr/bin:/bin when unset.
    env.insert("PATH", qEnvironmentVariable("PATH", "/usr/bin:/bin"));
    env.insert("HOME", runtime_->path());
    env.insert("XDG_RUNTIME_DIR", runtime_->path());
    env.insert("XDG_CACHE_HOME", runtime_->path() + "/cache");
    env.insert("LANG", "C.UTF-8");
    if (!socket_.isEmpty()) {
        env.insert("WAYLAND_DISPLAY", socket_);
        const QStringList ipc = QDir(runtime_->path()).entryList({"sway-ipc.*"}, QDir::System);
        if (!ipc.isEmpty()) {
            // SWAYSOCK points swaymsg at this sway's IPC socket rather than any other.
            env.insert("SWAYSOCK", runtime_->path() + "/" + ipc.first());
        }
    }
    return env;
}

// As nobody under a root run; the parent-death signal is asked for again, as changing the user
// clears it.
std::unique_ptr<ChildProcess> SwaySession::run(const QString& program, const QStringList& arguments,
                                               const QProcessEnvironment& env,
                                               ChildProcess::Scope scope) const {
    // A non-root run starts the program directly.
    if (geteuid() != 0) {
        return std::make_unique<ChildProcess>(program, arguments, env, scope);
    }
    const QString user = QString::number(kNobody);
    // setpriv switches the user and group, clears the supplementary groups and sets the
    // parent-death signal to KILL before it runs the program.
    return std::make_unique<ChildProcess>(
        "setpriv",
        QStringList{"--reuid=" + user, "--regid=" + user, "--clear-groups", "--pdeathsig=KILL",
                    "--", program} +
            arguments,
        env, scope);
}

std::unique_ptr<ChildProcess> SwaySession::start(const QString& program,
                                                 const QStringList& arguments) {
    QProcessEnvironment env = environment();
    env.insert("QT_QPA_PLATFORM", "wayland");
    return run(program, arguments, env);
}

bool SwaySession::key(const QString& name, const QString& modifier) {
    // A modifier is held around the key, so key("o", "alt") gives -M alt -k o -m alt.
    const QStringList press = modifier.isEmpty()
                                  ? QStringList{"-k", name}
                                  : QStringList{"-M", modifier, "-k", name, "-m", modifier};
    const auto typed = run("wtype", press, environment());
    // Returns true only if wtype started, exited within 5 s and returned exit code 0.
    return typed->started() && typed->waitForExit(5s) && typed->process().exitCode() == 0;
}

bool SwaySession::idle() const {
    return QFile::exists(runtime_->path() + "/idle");
}

std::optional<QJsonObject> SwaySession::window(const QString& title) const {
    const auto asked = run("swaymsg", {"-r", "-t", "get_tree"}, environment());
    // A swaymsg that fails or hangs gives the same nullopt as a missing window.
    if (!asked->started() || !asked->waitForExit(5s)) {
        return std::nullopt;
    }
    // Output that is not JSON yields an empty object, and findWindow then returns nullopt.
    return findWindow(QJsonDocument::fromJson(asked->process().readAllStandardOutput()).object(),
                      title);
}

}  // namespace e2e
