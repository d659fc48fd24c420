/*
 * Keeps the show's state in three parts (where the window is, whether slides advance, and what the
 * slide waits for) and derives from them the Effects the window applies. Hiding, restoring and
 * entering a wait all check loaded, so none of them takes effect after unload.
 */
#include "slideshow/show_state.h"

#include <utility>

namespace lumora::slideshow {

void ShowState::pause() {
    motion_ = Motion::Paused;
}

void ShowState::resume() {
    motion_ = Motion::Running;
}

void ShowState::hide() {
    if (loaded()) {
        place_ = Place::Hidden;
        motion_ = Motion::StoppedByHiding;
    }
}

void ShowState::restore() {
    if (loaded()) {
        place_ = Place::OnScreen;
        // Restoring sets Running whatever the motion was before hiding, a pause included.
        motion_ = Motion::Running;
    }
}

void ShowState::holdForSkip() {
    motion_ = Motion::HeldBySkip;
}

void ShowState::releaseSkip() {
    motion_ = Motion::Running;
}

void ShowState::waitForPicture(std::string entry) {
    if (loaded()) {
        slide_ = Slide::WaitingForPicture;
        waitingEntry_ = std::move(entry);
    }
}

void ShowState::slideShown() {
    slide_ = Slide::Shown;
    waitingEntry_.clear();
}

void ShowState::waitForListing() {
    if (loaded()) {
        slide_ = Slide::WaitingForListing;
        waitingEntry_.clear();
    }
}

void ShowState::listingEnded() {
    if (slide_ == Slide::WaitingForListing) {
        slide_ = Slide::Shown;
    }
}

void ShowState::giveUpWaiting() {
    if (slide_ == Slide::WaitingForPicture) {
        slide_ = Slide::GaveUpWaiting;
        waitingEntry_.clear();
    }
}

void ShowState::unload() {
    // Ending both waits first makes waitingFor return null once unloaded.
    giveUpWaiting();
    listingEnded();
    place_ = Place::Unloaded;
}

const std::string* ShowState::waitingFor() const {
    return slide_ == Slide::WaitingForPicture ? &waitingEntry_ : nullptr;
}

ShowState::Effects ShowState::effects() const {
    Effects e;
    if (!loaded()) {
        // When unloaded, every effect keeps its default.
        return e;
    }
    e.slideTimerRuns = motion_ == Motion::Running;
    e.wayBackWatched = hidden();
    e.screenKeptAwake = place_ == Place::OnScreen;
    // GaveUpWaiting lets the tick show slides again, while the screen stays black until slideShown
    // is called.
    e.tickShowsSlide = slide_ != Slide::WaitingForPicture && slide_ != Slide::WaitingForListing;
    e.listingTimerRuns = slide_ == Slide::WaitingForListing;
    if (hidden()) {
        e.screen = Screen::OffScreen;
    } else if (slide_ == Slide::WaitingForPicture || slide_ == Slide::GaveUpWaiting) {
        e.screen = Screen::BlackWithCaptions;
    } else {
        e.screen = Screen::Slide;
    }
    return e;
}

}  // namespace lumora::slideshow
