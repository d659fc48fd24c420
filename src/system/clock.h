#pragma once
// Timers that tick on the user-interface thread, driven by one clock. The program runs them on
// a real clock; tests run them on a manual clock that they advance, so "one second later" is a
// line of test code.
//
// Timer rules, as the windows expect them: enabling a stopped timer counts a whole interval from
// that moment; enabling a running one keeps its phase; disabling drops a pending tick; changing
// the interval of a running timer restarts its count. A tick that falls due while a handler runs
// is delivered once, afterwards.

#include <QElapsedTimer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <vector>

namespace lumora::system {

class Timer;

class Clock {
  public:
    virtual ~Clock();
    virtual int64_t now() const = 0;  // milliseconds

    // After the program has ended no tick is delivered any more.
    void stop() { stopped_ = true; }
    bool stopped() const { return stopped_; }

  protected:
    // Delivers every tick due at or before `until`, earliest first.
    void fireDue(int64_t until);
    int64_t nextDue() const;  // -1 when no timer runs
    virtual void scheduleChanged() {}
    virtual void onFire(int64_t /*due*/) {}

  private:
    friend class Timer;
    void add(Timer* timer);
    void remove(Timer* timer);

    std::vector<Timer*> timers_;
    bool firing_ = false;
    bool stopped_ = false;
    uint64_t nextSerial_ = 0;
};

class ManualClock : public Clock {
  public:
    int64_t now() const override { return now_; }
    // Moves time on by `ms`, running every tick that falls due on the way.
    void advance(int64_t ms);

  private:
    void onFire(int64_t due) override;
    int64_t now_ = 0;
};

class RealClock : public Clock {
  public:
    RealClock();
    int64_t now() const override { return elapsed_.elapsed(); }

  private:
    void scheduleChanged() override;
    QElapsedTimer elapsed_;
    QTimer wake_;
};

class Timer {
  public:
    Timer(Clock& clock, int intervalMs, bool enabled);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void onTick(std::function<void()> handler) { handler_ = std::move(handler); }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    int interval() const { return interval_; }
    void setInterval(int ms);

  private:
    friend class Clock;
    bool running() const { return enabled_ && interval_ > 0; }
    void restartCount();

    Clock& clock_;
    int interval_;
    bool enabled_;
    int64_t due_ = 0;
    uint64_t serial_ = 0;
    std::function<void()> handler_;
};

}  // namespace lumora::system
