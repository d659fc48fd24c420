/*
 * Timers join their clock when built and leave it when destroyed. fireDue fires the earliest
 * running tick first, resetting its due time before the handler runs so the handler can change it.
 * ManualClock's time jumps to each tick as it fires; RealClock keeps one single-shot Qt timer
 * armed for the earliest tick, rearmed by scheduleChanged after each change.
 */
#include "system/clock.h"

#include <algorithm>

namespace lumora::system {

Clock::~Clock() = default;

void Clock::add(Timer* timer) {
    // The serial breaks ties: of two timers due at once, the one built first fires first.
    timer->serial_ = nextSerial_++;
    timers_.push_back(timer);
}

void Clock::remove(Timer* timer) {
    std::erase(timers_, timer);
    scheduleChanged();
}

int64_t Clock::nextDue() const {
    int64_t best = -1;
    for (const Timer* t : timers_) {
        if (t->running() && (best < 0 || t->due_ < best)) {
            best = t->due_;
        }
    }
    return best;
}

void Clock::fireDue(int64_t until) {
    if (firing_) {
        return;  // a handler let pending events run; its own tick comes first
    }
    firing_ = true;
    while (!stopped_) {
        // Re-scan each time: a handler may stop, start or destroy any timer.
        Timer* next = nullptr;
        for (Timer* t : timers_) {
            if (t->running() && t->due_ <= until &&
                (!next || t->due_ < next->due_ ||
                 (t->due_ == next->due_ && t->serial_ < next->serial_))) {
                next = t;
            }
        }
        if (!next) {
            break;
        }
        const int64_t due = next->due_;
        onFire(due);
        // Ticks missed during a long handler collapse into one.
        int64_t following = due + next->interval_;
        // running() ensures a positive interval, so this loop ends; e.g. interval 100, due 1000
        // and now 1350 leave the next due time at 1300, dropping 1100 and 1200.
        while (following + next->interval_ <= now()) {
            following += next->interval_;
        }
        next->due_ = following;
        if (next->handler_) {
            auto handler = next->handler_;  // the timer may die inside its own handler
            handler();
        }
    }
    firing_ = false;
    scheduleChanged();
}

void ManualClock::advance(int64_t ms) {
    const int64_t target = now_ + ms;
    fireDue(target);
    now_ = std::max(now_, target);
}

void ManualClock::onFire(int64_t due) {
    // Handlers thus see now() at their own due time, and a restart in a handler counts from it.
    now_ = std::max(now_, due);
}

RealClock::RealClock() {
    elapsed_.start();
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wake_, &QTimer::timeout, [this] { fireDue(now()); });
}

void RealClock::scheduleChanged() {
    const int64_t due = nextDue();
    if (due < 0 || stopped()) {
        wake_.stop();
        return;
    }
    // An overdue tick arms the wake with 0, so it fires on the next event pass.
    wake_.start(static_cast<int>(std::max<int64_t>(0, due - now())));
}

Timer::Timer(Clock& clock, int intervalMs, bool enabled)
    : clock_(clock), interval_(intervalMs), enabled_(enabled) {
    clock_.add(this);
    if (enabled_) {
        restartCount();
    }
}

Timer::~Timer() {
    clock_.remove(this);
}

void Timer::restartCount() {
    due_ = clock_.now() + interval_;
    clock_.scheduleChanged();
}

void Timer::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;  // a running timer keeps its phase
    }
    enabled_ = enabled;
    if (enabled_) {
        restartCount();
    } else {
        // A disabled timer is no longer running, so nextDue skips it and the wake is rearmed for
        // the others.
        clock_.scheduleChanged();
    }
}

void Timer::setInterval(int ms) {
    interval_ = ms;
    if (enabled_) {
        restartCount();
    }
}

}  // namespace lumora::system
