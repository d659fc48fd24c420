#pragma once
// A reply waiter for the tests: it waits for the worker as long as it takes, until the test lets
// the deadline pass; then the wait under way, or else the next one, ends as the real deadline
// would. No test waits on the wall clock.

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "decoder/reply_waiter.h"

using namespace lumora;

class TestDeadline : public decoder::ReplyWaiter {
  public:
    TestDeadline() : passed_(::eventfd(0, EFD_CLOEXEC)) {}
    ~TestDeadline() override { ::close(passed_); }
    TestDeadline(const TestDeadline&) = delete;
    TestDeadline& operator=(const TestDeadline&) = delete;

    void passDeadline() {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(passed_, &one, sizeof(one));
    }

    // Returns once a decode waits on its worker: it has gone to that worker, so abandoning it
    // now ends the worker.
    void waitForAWait() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return waiting_ > 0; });
    }

    bool waitReadable(int socket, std::chrono::milliseconds) override {
        const Waiting waiting(*this);
        pollfd watched[2] = {{passed_, POLLIN, 0}, {socket, POLLIN, 0}};
        while (::poll(watched, 2, -1) < 0) {
        }
        if (watched[0].revents & POLLIN) {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = ::read(passed_, &count, sizeof(count));
            return false;
        }
        return true;
    }

  private:
    struct Waiting {
        explicit Waiting(TestDeadline& d) : deadline(d) { add(1); }
        ~Waiting() { add(-1); }
        void add(int n) {
            {
                std::lock_guard lock(deadline.mutex_);
                deadline.waiting_ += n;
            }
            deadline.changed_.notify_all();
        }
        TestDeadline& deadline;
    };

    int passed_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int waiting_ = 0;
};

// Bounds how long the test's thread may be held up while a worker hangs: unless over() comes
// within `bound`, the deadline passes, so a wait on that worker ends as the real deadline would
// end it and the test fails instead of hanging. A generous bound on blocking, never a measure of
// speed.
class HeldAtMost {
  public:
    HeldAtMost(TestDeadline& deadline, std::chrono::milliseconds bound)
        : watch_([this, &deadline, bound] {
              std::unique_lock lock(mutex_);
              if (!changed_.wait_for(lock, bound, [&] { return over_; })) {
                  ranOut_ = true;
                  deadline.passDeadline();
              }
          }) {}
    ~HeldAtMost() { over(); }
    HeldAtMost(const HeldAtMost&) = delete;
    HeldAtMost& operator=(const HeldAtMost&) = delete;

    // Ends the watch: false when the bound ran out first.
    bool over() {
        {
            std::lock_guard lock(mutex_);
            over_ = true;
        }
        changed_.notify_all();
        if (watch_.joinable()) {
            watch_.join();
        }
        return !ranOut_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool over_ = false;
    bool ranOut_ = false;
    std::thread watch_;  // last: starts once the rest is made
};
