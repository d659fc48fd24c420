#pragma once
// How long the program waits for a worker's reply. The real waiter polls the socket until the
// deadline; tests inject one that lets the deadline pass when they say so, so no test waits on
// the wall clock.

#include <chrono>

namespace lumora::decoder {

class ReplyWaiter {
  public:
    virtual ~ReplyWaiter() = default;
    // True once `socket` has something to read (a reply, or the worker's end); false when the
    // deadline passed first.
    virtual bool waitReadable(int socket, std::chrono::milliseconds deadline) = 0;
};

class PollWaiter : public ReplyWaiter {
  public:
    bool waitReadable(int socket, std::chrono::milliseconds deadline) override;
};

}  // namespace lumora::decoder
