/*
 * The first end() stops the clock and runs any handler; later calls return at once. exitProcess
 * flushes all stdio streams, then calls _exit(0).
 */
#include "system/platform.h"

#include <unistd.h>

#include <cstdio>

namespace lumora::system {

void ProgramEnd::end() {
    if (ended_) {
        return;
    }
    ended_ = true;
    clock_.stop();
    if (handler_) {
        handler_();
    }
}

void ProgramEnd::exitProcess() {
    std::fflush(nullptr);
    _exit(0);
}

}  // namespace lumora::system
