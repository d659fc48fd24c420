// The show's state: each run of transitions, from a fresh show, against what follows from it.
#include "slideshow/show_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace lumora;
using slideshow::ShowState;

namespace {

using Step = void (ShowState::*)();
using Screen = ShowState::Screen;

// A free function rather than a Step, because waitForPicture takes the entry's path and so cannot
// be named as a no-argument member pointer.
void waitForP1(ShowState& s) {
    s.waitForPicture("/p/1.jpg");
}

// One scenario: its steps run in order on a fresh ShowState, and name tags each failed
// expectation.
struct Case {
    const char* name;
    std::vector<std::function<void(ShowState&)>> steps;
    ShowState::Effects expected;
};

// Turns a no-argument transition into the same callable type as waitForP1, so both kinds of step
// can share one vector; the member pointer is captured by value.
std::function<void(ShowState&)> step(Step transition) {
    return [transition](ShowState& s) { (s.*transition)(); };
}

// Builds each state only through transitions and reads all of its effects at the end, so each case
// checks the combined result of its whole sequence.
TEST(ShowState, EffectsFollowFromTheLastTransitions) {
    // timer, screen, way back watched, kept awake, tick shows a slide, scan's progress timer
    const ShowState::Effects running{true, Screen::Slide, false, true, true};
    // Differs from running only in the slide timer: a pause keeps the picture on screen and the
    // screen awake.
    const ShowState::Effects paused{false, Screen::Slide, false, true, true};
    // Hidden stops the timer, moves the window off screen, watches the way back and lets the
    // screen sleep.
    const ShowState::Effects hidden{false, Screen::OffScreen, true, false, true};
    // While waiting, the timer keeps running but a tick does not show a slide, and the screen is
    // black with captions.
    const ShowState::Effects waiting{true, Screen::BlackWithCaptions, false, true, false};
    // Value-initialized, so every boolean in an unloaded show's effects is false.
    const ShowState::Effects gone{};
    const std::vector<Case> cases{
        {"a new show runs", {}, running},
        {"paused", {step(&ShowState::pause)}, paused},
        {"resumed", {step(&ShowState::pause), step(&ShowState::resume)}, running},
        {"hidden", {step(&ShowState::hide)}, hidden},
        {"restored", {step(&ShowState::hide), step(&ShowState::restore)}, running},
        {"restored while paused runs",
         {step(&ShowState::pause), step(&ShowState::hide), step(&ShowState::restore)},
         running},
        {"held by a skip", {step(&ShowState::holdForSkip)}, paused},
        {"a skip's release runs a paused show",
         {step(&ShowState::pause), step(&ShowState::holdForSkip), step(&ShowState::releaseSkip)},
         running},
        {"a skip's release runs a hidden show off screen",
         {step(&ShowState::hide), step(&ShowState::holdForSkip), step(&ShowState::releaseSkip)},
         {true, Screen::OffScreen, true, false, true}},
        {"waiting for its picture", {waitForP1}, waiting},
        {"a waiting slide hidden",
         {waitForP1, step(&ShowState::hide)},
         {false, Screen::OffScreen, true, false, false}},
        {"the picture came", {waitForP1, step(&ShowState::slideShown)}, running},
        {"a skip gave up the wait: black until the next tick",
         {waitForP1, step(&ShowState::giveUpWaiting)},
         {true, Screen::BlackWithCaptions, false, true, true}},
        {"giving up without a wait changes nothing", {step(&ShowState::giveUpWaiting)}, running},
        {"unloaded", {step(&ShowState::unload)}, gone},
        {"unloaded while hidden and waiting",
         {step(&ShowState::hide), waitForP1, step(&ShowState::unload)},
         gone},
        {"waiting for its scan: the picture stays, ticks return at once",
         {step(&ShowState::waitForListing)},
         {true, Screen::Slide, false, true, false, true}},
        {"the scan ended",
         {step(&ShowState::waitForListing), step(&ShowState::listingEnded)},
         running},
        {"a skip leaves the scan alone",
         {step(&ShowState::waitForListing), step(&ShowState::giveUpWaiting)},
         {true, Screen::Slide, false, true, false, true}},
        {"unloaded while scanning",
         {step(&ShowState::waitForListing), step(&ShowState::unload)},
         gone},
        {"nothing brings an unloaded show back",
         {step(&ShowState::unload), step(&ShowState::restore), step(&ShowState::resume), waitForP1},
         gone},
    };
    // A new ShowState for each case, so no transition from one case carries into the next.
    for (const Case& c : cases) {
        ShowState state;
        for (const auto& s : c.steps) {
            s(state);
        }
        // Effects are read once, after the last step, and compared field by field, so a failure
        // names both the field and the case.
        const ShowState::Effects e = state.effects();
        EXPECT_EQ(e.slideTimerRuns, c.expected.slideTimerRuns) << c.name;
        EXPECT_EQ(e.screen, c.expected.screen) << c.name;
        EXPECT_EQ(e.wayBackWatched, c.expected.wayBackWatched) << c.name;
        EXPECT_EQ(e.screenKeptAwake, c.expected.screenKeptAwake) << c.name;
        EXPECT_EQ(e.tickShowsSlide, c.expected.tickShowsSlide) << c.name;
        // listingTimerRuns is the sixth member; the five-value initializers above leave it false,
        // so only the scan-wait cases expect it running.
        EXPECT_EQ(e.listingTimerRuns, c.expected.listingTimerRuns) << c.name;
    }
}

// waitingFor gives a pointer to the awaited path, or null when no picture is awaited; both ends of
// a wait, the picture arriving and a skip giving up, must clear it.
TEST(ShowState, OnlyAWaitingSlideNamesItsEntry) {
    ShowState state;
    EXPECT_EQ(state.waitingFor(), nullptr);
    state.waitForPicture("/p/1.jpg");
    // ASSERT rather than EXPECT, so the dereference below never runs on a null pointer.
    ASSERT_NE(state.waitingFor(), nullptr);
    EXPECT_EQ(*state.waitingFor(), "/p/1.jpg");
    state.slideShown();
    EXPECT_EQ(state.waitingFor(), nullptr);
    state.waitForPicture("/p/2.jpg");
    state.giveUpWaiting();
    EXPECT_EQ(state.waitingFor(), nullptr);
}

}  // namespace
