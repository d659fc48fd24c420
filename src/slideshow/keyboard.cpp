// Keyboard commands: one table from key code to command. Modifiers are ignored.

#include <array>
#include <utility>

#include "slideshow/decimal_text.h"
#include "slideshow/frm_main.h"
#include "system/keys.h"

namespace lumora::slideshow {
namespace {

constexpr float kHiddenSize = 100;
constexpr float kHiddenPosition = -3000;

std::string delayCaption(int intervalMs) {
    return "Slide Timer:  " + decimalText(intervalMs) + " milliseconds.";
}

}  // namespace

void FrmMain::Form_KeyDown(int keyCode, int /*shift*/) {
    using Command = void (FrmMain::*)();
    static constexpr std::array<std::pair<int, Command>, 11> kCommands{{
        {system::key::Enter, &FrmMain::newSlideshow},
        {system::key::Escape, &FrmMain::endProgram},
        {system::key::Space, &FrmMain::pauseOrResume},
        {system::key::Left, &FrmMain::skipBackward},
        {system::key::Up, &FrmMain::shortenDelay},
        {system::key::Right, &FrmMain::skipForward},
        {system::key::Down, &FrmMain::lengthenDelay},
        {system::key::F6, &FrmMain::toggleProgress},
        {system::key::F7, &FrmMain::toggleDuration},
        {system::key::F8, &FrmMain::toggleFilename},
        {system::key::F12, &FrmMain::hideOrRestore},
    }};
    if (!loaded() || platform_.programEnd.ended()) {
        return;
    }
    for (const auto& [code, command] : kCommands) {
        if (code == keyCode) {
            auto keep = shared_from_this();  // Enter lets go of this window
            (this->*command)();
            return;
        }
    }
}

void FrmMain::shortenDelay() {
    if (Timer1.interval() >= delay::kUpFromMs) {
        Timer1.setInterval(Timer1.interval() - delay::kStepMs);
    }
    afterDelayChange();
}

void FrmMain::lengthenDelay() {
    if (Timer1.interval() <= delay::kDownUpToMs) {
        Timer1.setInterval(Timer1.interval() + delay::kStepMs);
    }
    afterDelayChange();
}

void FrmMain::afterDelayChange() {
    status_.show(delayCaption(Timer1.interval()));
    startLabelTimer();
    startSkipTimer();
    calcDuration();
}

void FrmMain::pauseOrResume() {
    if (!flag::isSet(paused)) {
        paused = flag::kTrue;
        state_.pause();
        applyState();
        status_.show("SlideShow Paused.");
    } else {
        paused = flag::kFalse;
        state_.resume();
        applyState();
        status_.hide();
        startLabelTimer();
    }
}

void FrmMain::skipBackward() {
    if (position::stepBack(slideIndex)) {
        status_.write(progressCaption(slideIndex));
        startSkipTimer();
        abandonWaiting();  // the show moved on: the next tick shows the new position
        prefetchNext();
    }
    if (flag::isSet(showFilename)) {
        showFilenameLabel();
    }
}

void FrmMain::skipForward() {
    position::step(slideIndex);  // no test against the playlist: the tick starts over past its end
    status_.write(progressCaption(slideIndex));
    startSkipTimer();
    abandonWaiting();
    prefetchNext();
    if (flag::isSet(showFilename)) {
        showFilenameLabel();
    }
}

void FrmMain::toggleProgress() {
    if (!flag::isSet(showProgress)) {
        showProgress = flag::kTrue;
        status_.show(progressCaption(slideIndex));
    } else {
        showProgress = flag::kFalse;
        status_.hide();
    }
}

void FrmMain::toggleDuration() {
    lblDuration.setVisible(!lblDuration.visible());
}

void FrmMain::toggleFilename() {
    if (!flag::isSet(showFilename)) {
        showFilename = flag::kTrue;
        showFilenameLabel();
    } else {
        showFilename = flag::kFalse;
        lblFilename.setVisible(false);
    }
}

void FrmMain::hideOrRestore() {
    if (state_.hidden()) {
        restoreShow();
    } else {
        state_.hide();
        applyState();  // before the move, so that the window watches for the way back
        form.move(kHiddenPosition, kHiddenPosition, kHiddenSize, kHiddenSize);
        form.takeKeyboardFocus();  // so that F12 still reaches this window
    }
}

void FrmMain::restoreShow() {
    state_.restore();
    applyState();
    const system::Screen& screen = platform_.screen;
    form.move(0, 0, screen.widthTwips, screen.heightTwips);
}

// A hidden show that the desktop brings back (task bar, window switcher) is restored as F12
// would: a minimised window gets no keys, so that is the person's way back.
void FrmMain::Form_BroughtBack() {
    if (state_.hidden() && !platform_.programEnd.ended()) {
        restoreShow();
    }
}

void FrmMain::endProgram() {
    abandonWaiting();
    abandonListing();
    platform_.programEnd.end();
}

void FrmMain::newSlideshow() {
    showPointer();
    if (const base::Result<> shown = host_.showChooser(); !shown.ok()) {
        // Nothing would take this window's place: the show goes on, with the reason on screen.
        hidePointer();
        status_.show(shown.error());
        startLabelTimer();
        return;
    }
    abandonWaiting();
    abandonListing();
    host_.unloadSlideshow();
    unload();
}

}  // namespace lumora::slideshow
