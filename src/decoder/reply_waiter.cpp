/*
 * Waits on one socket with poll, restarting after signal interruptions with only the time left
 * before the deadline fixed at the call.
 */
#include "decoder/reply_waiter.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace lumora::decoder {

bool PollWaiter::waitReadable(int socket, std::chrono::milliseconds deadline) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + deadline;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        pollfd watched{socket, POLLIN, 0};
        // A deadline already past polls with 0: one check, no waiting.
        const int ready = ::poll(&watched, 1, static_cast<int>(std::max<int64_t>(left.count(), 0)));
        if (ready > 0) {
            return true;
        }
        if (ready == 0 || errno != EINTR) {
            return ready != 0;  // a poll error: let the read find out what is wrong
        }
    }
}

}  // namespace lumora::decoder
