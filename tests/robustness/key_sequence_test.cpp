// Seeded random key presses and clock advances against the slideshow's invariants, with Esc or
// Enter at random points ending the show cleanly.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "slideshow/slideshow_fixture.h"
#include "support/crafted_pictures.h"
#include "support/temp_tree.h"
#include "system/keys.h"

using namespace lumora;

namespace {

namespace key = system::key;

// Keys that drive the show. A press is followed by a check of the invariants, like any other step.
constexpr int kCommandKeys[] = {key::Space, key::Left, key::Up, key::Right, key::Down,
                                key::F6,    key::F7,   key::F8, key::F12};
// Codes the window has no command for, including 999 and -1, which are outside any key range. They
// must leave the invariants intact.
constexpr int kUnknownKeys[] = {0, 'A', key::F1, 36 /* Home */, 46 /* Delete */, 999, -1};
// Advances just below, at and above 1000 ms, plus 5999 and 7000, so steps fall on and around tick
// edges.
constexpr int kAdvances[] = {1, 250, 999, 1000, 1001, 5999, 7000};

enum class Ending { None, Escape, Enter };

class KeySequence : public testing::Test {
  protected:
    // Three real pictures, one of them in a subfolder, plus one broken file, so ticks meet both
    // the shown path and the notice path.
    KeySequence() {
        for (const auto& [name, format] :
             {std::pair{"a.jpg", "JPG"}, {"b.bmp", "BMP"}, {"sub/c.jpg", "JPG"}}) {
            tree.file("pictures/" + std::string(name), crafted::encodedPicture(48, 32, format));
        }
        tree.file("pictures/broken.jpg", "not a picture");
    }

    // One sequence on a fresh platform and window, checked after every step.
    void run(unsigned seed, int steps, Ending ending) {
        SCOPED_TRACE("sequence seed " + std::to_string(seed));
        // The same seed gives the same sequence on the same standard library, so a traced seed
        // reproduces a failure.
        std::mt19937 rng(seed);
        // Returns 0..n-1; n must be at least 1.
        const auto pick = [&rng](int n) {
            return std::uniform_int_distribution<int>(0, n - 1)(rng);
        };

        testing_support::TestPlatform env;
        testing_support::FakeShowHost host;
        host.folder = tree.path("pictures");
        host.listFile = tree.path("cache/TEST.TXT");
        auto window = slideshow::FrmMain::create(env.platform(), host);
        window->listingPatience = std::chrono::hours(1);  // each scan ends within its tick
        window->show();
        // Watches whether the window is freed, without keeping it alive.
        std::weak_ptr<slideshow::FrmMain> watch = window;
        // The ending falls on a step in 0..steps-1; -1 never matches a step, so no ending occurs.
        const int endAt = ending == Ending::None ? -1 : pick(steps);
        bool ended = false;

        for (int step = 0; step < steps && !HasFailure(); ++step) {
            if (step == endAt) {
                // pick(8) sends a random modifier value from 0 to 7 with the ending key.
                window->Form_KeyDown(ending == Ending::Escape ? key::Escape : key::Enter, pick(8));
                ended = true;
                if (ending == Ending::Escape) {
                    expectEndedByEscape(*window, env);
                } else {
                    expectUnloadedByEnter(window, watch, env, host);
                }
                continue;
            }
            // Rolls 0-4 press a key (50%), 5-8 take a listed advance (40%) and 9 advances a random
            // 1..20000 ms (10%).
            const int roll = pick(10);
            if (roll < 5) {
                // About one key in five is an unknown key.
                const int code = pick(5) == 0 ? kUnknownKeys[pick(std::size(kUnknownKeys))]
                                              : kCommandKeys[pick(std::size(kCommandKeys))];
                // After Enter the pointer has been reset, so later key presses are skipped.
                if (window) {
                    window->Form_KeyDown(code, pick(8));
                }
            } else if (roll < 9) {
                env.clock.advance(kAdvances[pick(std::size(kAdvances))]);
            } else {
                env.clock.advance(1 + pick(20000));
            }
            // Escape leaves the window in place, so it is checked for being frozen. After Enter no
            // window is left to check.
            if (!ended) {
                expectInvariants(*window, env, step);
            } else if (window) {
                expectFrozen(*window);
            }
        }
        // Pending deletions are flushed before the window is expected to be gone, in every ending.
        window.reset();
        testing_support::TestPlatform::flushDeletes();
        EXPECT_TRUE(watch.expired());
    }

    static void expectInvariants(const slideshow::FrmMain& w, testing_support::TestPlatform& env,
                                 int step) {
        SCOPED_TRACE("step " + std::to_string(step));
        // The slide interval must stay between 600 and 64900 ms whatever keys raised or lowered
        // it.
        EXPECT_GE(w.Timer1.interval(), 600);
        EXPECT_LE(w.Timer1.interval(), 64900);
        EXPECT_GE(w.slideIndex, 0);
        EXPECT_LE(w.files.count(), slideshow::kPlaylistBound);
        EXPECT_TRUE(w.labelTicks == 0 || w.labelTicks == 1) << w.labelTicks;
        EXPECT_TRUE(w.skipTicks == 0 || w.skipTicks == 1) << w.skipTicks;
        // The pointer value stays at -6 while the show runs; it only becomes non-negative over the
        // chooser.
        EXPECT_EQ(env.pointer.value(), -6);
        EXPECT_TRUE(w.loaded());
        EXPECT_FALSE(env.programEnd.ended());
    }

    void expectEndedByEscape(const slideshow::FrmMain& w, testing_support::TestPlatform& env) {
        EXPECT_TRUE(env.programEnd.ended());
        EXPECT_TRUE(env.clock.stopped());
        // The state at the moment of Esc is recorded so that expectFrozen can compare every later
        // step with it.
        frozenIndex_ = w.slideIndex;
        frozenCaption_ = w.lblTimer.caption();
        frozenInterval_ = w.Timer1.interval();
    }

    void expectUnloadedByEnter(std::shared_ptr<slideshow::FrmMain>& window,
                               const std::weak_ptr<slideshow::FrmMain>& watch,
                               testing_support::TestPlatform& env,
                               const testing_support::FakeShowHost& host) {
        // Enter opens the chooser and unloads the window exactly once each.
        EXPECT_EQ(host.chooserShown, 1);
        EXPECT_EQ(host.unloads, 1);
        EXPECT_FALSE(window->loaded());
        EXPECT_FALSE(window->Timer1.enabled());
        EXPECT_FALSE(window->skipTimer.enabled());
        EXPECT_FALSE(window->labelTimer.enabled());
        EXPECT_GE(env.pointer.value(), 0);  // the pointer shows over the chooser
        EXPECT_FALSE(env.programEnd.ended());
        // The program lets go of the window; nothing may reach it afterwards.
        window.reset();
        testing_support::TestPlatform::flushDeletes();
        EXPECT_TRUE(watch.expired());
    }

    // After Esc no key and no tick changes the show any more.
    void expectFrozen(const slideshow::FrmMain& w) const {
        EXPECT_EQ(w.slideIndex, frozenIndex_);
        EXPECT_EQ(w.lblTimer.caption(), frozenCaption_);
        EXPECT_EQ(w.Timer1.interval(), frozenInterval_);
    }

    // The pictures live in memory storage and are rebuilt for each test, shared by all seeds of
    // that test.
    testing_support::TempTree tree{testing_support::TempTree::Storage::Memory};
    int frozenIndex_ = 0;
    std::string frozenCaption_;
    int frozenInterval_ = 0;
};

TEST_F(KeySequence, RandomCommandsKeepTheShowWithinItsBounds) {
    // The loop stops at the first failing seed, so the scoped trace names the seed that failed.
    for (unsigned seed = 1; seed <= 150 && !HasFailure(); ++seed) {
        run(seed, 150, Ending::None);
    }
}

TEST_F(KeySequence, EscAtARandomPointEndsTheProgramAndFreezesTheShow) {
    // Each sequence has 60 steps, so the Esc point varies between seeds.
    for (unsigned seed = 1001; seed <= 1020 && !HasFailure(); ++seed) {
        run(seed, 60, Ending::Escape);
    }
}

TEST_F(KeySequence, EnterAtARandomPointUnloadsTheShowCleanly) {
    // Each sequence has 60 steps, so the Enter point varies between seeds.
    for (unsigned seed = 2001; seed <= 2020 && !HasFailure(); ++seed) {
        run(seed, 60, Ending::Enter);
    }
}

}  // namespace
