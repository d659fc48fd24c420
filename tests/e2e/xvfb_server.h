#pragma once
// A private X server for one test run: Xvfb on a free display (it picks the number itself and
// reports it through -displayfd), black root, no window manager; one screen or several side by
// side (Xinerama).

#include <QList>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <memory>

#include "child_process.h"

namespace e2e {

class XvfbServer {
  public:
    XvfbServer(int width, int height);
    explicit XvfbServer(const QList<QSize>& screens);

    bool ready() const { return !display_.isEmpty(); }
    const QString& display() const { return display_; }  // ":N"
    const QString& failure() const { return failure_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The environment for a client of this server, free of settings that change Qt's scaling and
    // of the session bus of whoever runs the tests.
    QProcessEnvironment clientEnvironment() const;
    void stop() { server_.reset(); }

  private:
    int width_;
    int height_;
    std::unique_ptr<ChildProcess> server_;
    QString display_;
    QString failure_;
};

}  // namespace e2e
