#pragma once
// What the show is doing, as one value: where its window is, whether its slides advance (and
// if not, what stopped them last), and what its current slide waits for. It changes only through
// the named transitions below, and `effects()` derives from it everything that follows: whether
// the slide timer runs, what the screen shows, whether the desktop's way back to a hidden window
// is watched, whether the screen is to be kept awake. Keys, ticks and timers ask it instead of
// looking at widths and timers.

#include <string>

namespace lumora::slideshow {

class ShowState {
  public:
    // Where the show's window is: on the screen, hidden by F12, or gone for good.
    enum class Place { OnScreen, Hidden, Unloaded };
    // Whether the slides advance. The last command wins: the skip timer's release lets them run
    // again even while the show is paused or hidden, as the keys have always done.
    enum class Motion { Running, Paused, StoppedByHiding, HeldBySkip };
    // The current slide: its picture (or its notice) is on screen; it waits for a picture that
    // outlasted its patience; a key gave up that wait and the screen stays black until the next
    // tick; or it waits for the folder scan that refills the playlist (what was on screen stays).
    enum class Slide { Shown, WaitingForPicture, GaveUpWaiting, WaitingForListing };

    // What the screen shows.
    enum class Screen { Nothing, OffScreen, Slide, BlackWithCaptions };

    struct Effects {
        bool slideTimerRuns = false;
        Screen screen = Screen::Nothing;
        bool wayBackWatched = false;    // the task bar or window switcher may bring it back
        bool screenKeptAwake = false;   // on screen, running or paused
        bool tickShowsSlide = false;    // a tick that comes while the slide waits returns at once
        bool listingTimerRuns = false;  // the scan's progress is written while it takes long
        bool operator==(const Effects&) const = default;
    };

    // Space.
    void pause();
    void resume();
    // F12, and F12 again or the desktop's way back.
    void hide();
    void restore();
    // The skip timer: held one second after a skip or delay change, released the next.
    void holdForSkip();
    void releaseSkip();
    // The slide tick: its picture did not come within its patience.
    void waitForPicture(std::string entry);
    // The picture, or its notice, is on screen.
    void slideShown();
    // The slide tick at the end of the playlist: the folder scan runs elsewhere meanwhile.
    void waitForListing();
    // The scan ended (the slide goes on), or its result is no longer wanted.
    void listingEnded();
    // A skip key, a new slideshow or the end of the program gives up a waiting slide.
    void giveUpWaiting();
    // The window is closed for good; later transitions change nothing.
    void unload();

    Place place() const { return place_; }
    Motion motion() const { return motion_; }
    Slide slide() const { return slide_; }
    bool loaded() const { return place_ != Place::Unloaded; }
    bool hidden() const { return place_ == Place::Hidden; }
    bool waitingForListing() const { return slide_ == Slide::WaitingForListing; }
    // The entry whose picture the slide waits for, or nothing.
    const std::string* waitingFor() const;

    Effects effects() const;

  private:
    Place place_ = Place::OnScreen;
    Motion motion_ = Motion::Running;
    Slide slide_ = Slide::Shown;
    std::string waitingEntry_;
};

}  // namespace lumora::slideshow
