/*
 * Checks timers driven by a manual clock that only moves when advanced. Due ticks from several
 * timers run in time order. Enabling, re-enabling, disabling and changing the interval decide when
 * the next tick falls. A handler may destroy another timer or stop the clock, and no later tick
 * reaches it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/clock.h"

using namespace lumora;

namespace {

struct Recorder {
    system::ManualClock clock;
    std::vector<std::string> log;
    void tickOf(system::Timer& timer, const std::string& name) {
        // Each tick logs the timer's name and the clock time it ran at, so the log shows both
        // order and timing.
        timer.onTick([this, name] { log.push_back(name + "@" + std::to_string(clock.now())); });
    }
};

TEST(Timers, TickEveryIntervalInTimeOrder) {
    Recorder r;
    system::Timer slow(r.clock, 700, true);
    system::Timer fast(r.clock, 300, true);
    r.tickOf(slow, "slow");
    r.tickOf(fast, "fast");
    r.clock.advance(1400);
    // Traced: fast falls due at 300, 600, 900 and 1200, slow at 700 and 1400, interleaved by time;
    // fast's next, 1500, lies past the advance.
    EXPECT_EQ(r.log, (std::vector<std::string>{"fast@300", "fast@600", "slow@700", "fast@900",
                                               "fast@1200", "slow@1400"}));
}

TEST(Timers, EnableDisableAndIntervalRules) {
    Recorder r;
    system::Timer t(r.clock, 1000, false);
    r.tickOf(t, "t");
    r.clock.advance(500);
    // Enabled at 500, so the first tick is due at 1500, and 999 ms later the log is still empty.
    t.setEnabled(true);  // a whole interval from now
    r.clock.advance(999);
    EXPECT_TRUE(r.log.empty());
    r.clock.advance(1);
    EXPECT_EQ(r.log.back(), "t@1500");

    r.clock.advance(300);
    // Re-enabled at 1800 while running, so the tick stays at 2500 rather than 2800.
    t.setEnabled(true);  // already running: keeps its phase
    r.clock.advance(700);
    EXPECT_EQ(r.log.back(), "t@2500");

    r.clock.advance(900);
    // At 3400 the tick due at 3500 is dropped, and re-enabling counts a fresh 1000 ms to 4400.
    t.setEnabled(false);  // drops the pending tick
    t.setEnabled(true);
    r.clock.advance(999);
    EXPECT_EQ(r.log.size(), 2u);
    r.clock.advance(1);
    EXPECT_EQ(r.log.back(), "t@4400");

    r.clock.advance(400);
    // Set at 4800, so the next tick comes 2000 ms later, at 6800.
    t.setInterval(2000);  // restarts the count
    r.clock.advance(1999);
    EXPECT_EQ(r.log.size(), 3u);
    r.clock.advance(1);
    EXPECT_EQ(r.log.back(), "t@6800");
}

TEST(Timers, HandlerMayStopOrDestroyOtherTimers) {
    system::ManualClock clock;
    auto victim = std::make_unique<system::Timer>(clock, 100, true);
    int victimTicks = 0;
    victim->onTick([&] { ++victimTicks; });
    // At 100 the victim ticks first, then the killer destroys it, so at 200 only the killer runs.
    system::Timer killer(clock, 100, true);  // due at the same moment, made later: runs second
    killer.onTick([&] { victim.reset(); });
    clock.advance(250);
    EXPECT_EQ(victimTicks, 1);
    EXPECT_EQ(victim, nullptr);
}

TEST(Timers, StoppedClockDeliversNothing) {
    system::ManualClock clock;
    system::Timer t(clock, 100, true);
    int ticks = 0;
    t.onTick([&] {
        ++ticks;
        // Stopping inside the handler at 100 keeps the ticks due at 200 to 1000 from running.
        clock.stop();
    });
    clock.advance(1000);
    EXPECT_EQ(ticks, 1);
}

}  // namespace
