#pragma once
// A decoder loader on the misbehaving test worker, with a small memory cap and a deadline that
// passes only when the test says so.

#include <signal.h>

#include <cerrno>
#include <ostream>

#include "decoder/worker_pool.h"
#include "test_deadline.h"

using namespace lumora;

namespace lumora::decoder {

inline void PrintTo(const FaultCounts& f, std::ostream* out) {
    *out << "died " << f.died << ", deadline " << f.deadline << ", memory cap " << f.memoryCap
         << ", protocol " << f.protocol;
}

}  // namespace lumora::decoder

namespace testing_support {

constexpr int kTestMemoryCapMb = 256;

inline decoder::WorkerSettings misbehavingWorker(TestDeadline& deadline) {
    return {LUMORA_TEST_WORKER, decoder::kDecodeDeadline, kTestMemoryCapMb, &deadline, {}};
}

// Gone and reaped: no process, no zombie.
inline bool processGone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace testing_support
