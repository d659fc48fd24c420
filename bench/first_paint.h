#pragma once
// Start-up probes: once the first window has painted, print the monotonic time in milliseconds
// and leave at once, so the measurement ends at the first paint and not at tear-down.

#include <unistd.h>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <ctime>

namespace bench {

class FirstPaint : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // After this paint cycle, including the flush of the window's backing store.
            QTimer::singleShot(0, [] {
                timespec ts{};
                clock_gettime(CLOCK_MONOTONIC, &ts);
                std::printf("%.3f\n", static_cast<double>(ts.tv_sec) * 1e3 +
                                          static_cast<double>(ts.tv_nsec) / 1e6);
                std::fflush(stdout);
                ::_exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool seen_ = false;
};

}  // namespace bench
