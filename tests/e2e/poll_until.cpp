/*
 * Polling on an elapsed-time clock: the condition is asked before the clock is read, so even a
 * zero limit asks once.
 */
#include "poll_until.h"

#include <QElapsedTimer>
#include <QThread>

namespace e2e {

bool pollUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit,
               std::chrono::milliseconds pause) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (condition()) {
            return true;
        }
        // With a 100 ms limit and a 20 ms pause it asks about six times, and may overrun by one
        // condition call.
        if (clock.elapsed() >= limit.count()) {
            return false;
        }
        QThread::msleep(static_cast<unsigned long>(pause.count()));
    }
}

ScreenPoll pollScreenUntil(const std::function<QImage()>& shoot,
                           const std::function<bool(const QImage&)>& condition,
                           const ChildProcess* program, std::chrono::milliseconds limit,
                           std::chrono::milliseconds pause) {
    ScreenPoll poll;
    pollUntil(
        [&] {
            poll.last = shoot();
            poll.held = !poll.last.isNull() && condition(poll.last);
            // A null program or one that has ended stops the poll at once, and held tells success
            // apart from that.
            return poll.held || !program || !program->running();
        },
        limit, pause);
    return poll;
}

}  // namespace e2e
