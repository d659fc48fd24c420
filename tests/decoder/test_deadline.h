#pragma once
// A reply waiter for the tests: it waits for the worker as long as it takes, until the test lets
// the deadline pass; then the wait under way, or else the next one, ends as the real deadline
// would. No test waits on the wall clock.

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

#include "decoder/reply_waiter.h"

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

    bool waitReadable(int socket, std::chrono::milliseconds) override {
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
    int passed_;
};
