/*
 * Drives xdotool on the session's display: every call builds an argument list and goes through
 * run(), which passes it to runCommand with the stored environment. findWindowId searches by exact
 * title, and findWindow goes on from that id to the geometry xdotool prints in shell form.
 */
#include "desktop_input.h"

#include <QRegularExpression>

#include "child_process.h"

namespace e2e {

// `output` gets what xdotool printed whether or not it succeeded; the result is only runCommand's
// success flag.
bool DesktopInput::run(const QStringList& arguments, QString* output) const {
    bool ok = false;
    const QString out = runCommand("xdotool", arguments, display_, &ok);
    if (output) {
        *output = out;
    }
    return ok;
}

bool DesktopInput::moveTo(int x, int y) const {
    // No --sync: it waits forever when the pointer is already there. The server handles
    // requests in order, so a later click lands at the new place anyway.
    return run({"mousemove", QString::number(x), QString::number(y)});
}

bool DesktopInput::click() const {
    return run({"click", "1"});
}

bool DesktopInput::key(const QString& keys) const {
    return run({"key", keys});
}

bool DesktopInput::type(const QString& text) const {
    return run({"type", "--delay", "20", text});
}

unsigned long DesktopInput::findWindowId(const QString& title) const {
    QString ids;
    // --name takes a regular expression, so the title is escaped and anchored: "a.b" would
    // otherwise also match "axb" or "a.b 2".
    const QString pattern = "^" + QRegularExpression::escape(title) + "$";
    if (!run({"search", "--onlyvisible", "--name", pattern}, &ids)) {
        return 0;  // xdotool search fails when nothing matches
    }
    // Several matches come one per line and only the first is kept; an empty list or a line that
    // is no number gives 0.
    return ids.split('\n', Qt::SkipEmptyParts).value(0).toULong();
}

bool DesktopInput::activate(unsigned long window) const {
    return run({"windowactivate", QString::number(window)});
}

std::optional<QRect> DesktopInput::findWindow(const QString& title) const {
    const unsigned long window = findWindowId(title);
    const QString id = QString::number(window);
    QString shell;
    // Id 0 means no match, so no geometry is asked for.
    if (window == 0 || !run({"getwindowgeometry", "--shell", id}, &shell)) {
        return std::nullopt;
    }
    int x = 0, y = 0, width = 0, height = 0;
    // Lines read like "X=10"; other names are skipped, and a field that never appears stays 0.
    for (const QString& line : shell.split('\n', Qt::SkipEmptyParts)) {
        const QString name = line.section('=', 0, 0);
        const int value = line.section('=', 1).toInt();
        if (name == "X") {
            x = value;
        } else if (name == "Y") {
            y = value;
        } else if (name == "WIDTH") {
            width = value;
        } else if (name == "HEIGHT") {
            height = value;
        }
    }
    return QRect(x, y, width, height);
}

}  // namespace e2e
