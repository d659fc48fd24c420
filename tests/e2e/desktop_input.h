#pragma once
// Real input through the X server's test extension (xdotool), and the window lookups that go
// with it. Each call returns false when xdotool fails.

#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <optional>

namespace e2e {

class DesktopInput {
  public:
    explicit DesktopInput(QProcessEnvironment display) : display_(std::move(display)) {}

    bool moveTo(int x, int y) const;
    bool click() const;  // left button, where the pointer is
    bool clickAt(int x, int y) const { return moveTo(x, y) && click(); }
    bool key(const QString& keys) const;  // xdotool key names: "space", "ctrl+a", "F6"
    bool type(const QString& text) const;

    // The first mapped window whose title is exactly `title`, with its geometry on screen.
    std::optional<QRect> findWindow(const QString& title) const;
    // The X id of that window; 0 when there is none.
    unsigned long findWindowId(const QString& title) const;
    // Asks the window manager to bring the window to the front, as a task bar does.
    bool activate(unsigned long window) const;

  private:
    bool run(const QStringList& arguments, QString* output = nullptr) const;
    QProcessEnvironment display_;
};

}  // namespace e2e
