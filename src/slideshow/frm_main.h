#pragma once
// The slideshow window: a borderless full-screen window that shows one picture at a time,
// scaled down to fit and centred on black, with three overlay captions. It owns the playlist
// and the show's state; the slide tick, the one-second timers, the keys and the remaining-time
// estimate all work on them.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/string_list.h"
#include "slideshow/fit.h"
#include "slideshow/overlay_labels.h"
#include "slideshow/playlist_listing.h"
#include "slideshow/show_host.h"
#include "slideshow/show_rules.h"
#include "slideshow/show_state.h"
#include "system/clock.h"
#include "system/picture_prefetcher.h"
#include "system/platform.h"
#include "ui/controls.h"
#include "ui/window.h"

namespace lumora::slideshow {

// The longest a slide holds up the window for its picture. A 24 MP photo or a 70 MP panorama
// decodes well within it; a picture that takes longer (the largest the loader allows in a format
// that cannot be decoded reduced, or a decoder that hangs until its deadline) is shown when it
// arrives, or given its notice then, while the keys keep working.
constexpr std::chrono::milliseconds kDecodePatience{500};
// The longest a slide holds up the window for the folder scan at the end of the playlist: a
// local library is scanned within it and its first picture follows in the same tick; a tree on a
// slow share is scanned while the window paints and takes keys, and the slide goes on when the
// scan ends.
constexpr std::chrono::milliseconds kListingPatience{20};
// A scan that has taken this long shows how many pictures it has found, renewed at every tick of
// `listingTimer`.
constexpr int kListingQuietMs = 1000;
constexpr int kListingProgressMs = 250;

class FrmMain : public std::enable_shared_from_this<FrmMain> {
  public:
    static constexpr int16_t kTrue = flag::kTrue;
    static constexpr int16_t kFalse = flag::kFalse;

    // How a picture is fitted to the screen; a test may hand in one that fails.
    using FitRule = std::function<ImageGeometry(ImageGeometry, float screenW, float screenH)>;

    // Creates the window and runs its load step; `show()` puts it on screen.
    static std::shared_ptr<FrmMain> create(const system::Platform& platform, ShowHost& host,
                                           int firstDelayMs = delay::kDefaultMs,
                                           FitRule fit = fitToScreen);
    ~FrmMain();
    FrmMain(const FrmMain&) = delete;
    FrmMain& operator=(const FrmMain&) = delete;

    void show();
    // Closes the window and stops its timers; the object goes when the last handler returns.
    void unload();
    bool loaded() const { return state_.loaded(); }
    // What the show is doing; it changes only through the handlers.
    const ShowState& state() const { return state_; }

    // Event handlers.
    void Timer1_Timer();
    void labelTimer_Timer();
    void listingTimer_Timer();
    void skipTimer_Timer();
    void Form_Click();
    void imgPictures_Click();
    void Form_KeyDown(int keyCode, int shift);
    void Form_BroughtBack();
    void calcDuration();

    // Controls and state, read by the tests and the rest of the window.
    ui::Window form;
    ui::Image imgPictures;
    ui::Label lblTimer;
    ui::Label lblDuration;
    ui::Label lblFilename;
    base::StringList files;
    system::Timer Timer1;
    system::Timer skipTimer;
    system::Timer labelTimer;
    system::Timer listingTimer;  // renews the scan's progress while the slide waits for it

    int32_t slideIndex = 0;
    int16_t showProgress = kFalse;
    int16_t showFilename = kFalse;
    int16_t paused = kFalse;
    int16_t labelTicks = 0;
    int16_t skipTicks = 0;

  private:
    FrmMain(const system::Platform& platform, ShowHost& host, int firstDelayMs, FitRule fit);
    void Form_Load();
    void fitPicture();

    void wireHandlers();
    void refillPlaylist();
    void showSlide();
    void showPicture();
    system::PicturePrefetcher::Request slideRequest(const std::string& entry) const;
    void prefetchNext();
    void showUnreadableNotice(const std::string& entry);
    void showFallbackDisplay();
    void startLabelTimer();
    void startSkipTimer();
    void showPointerAndEnd();
    void showPointer();
    void hidePointer();
    void showFilenameLabel();

    // Keyboard commands.
    void shortenDelay();
    void lengthenDelay();
    void afterDelayChange();
    void pauseOrResume();
    void skipBackward();
    void skipForward();
    void toggleProgress();
    void toggleDuration();
    void toggleFilename();
    void hideOrRestore();
    void restoreShow();
    void endProgram();
    void newSlideshow();

    system::Platform platform_;
    ShowHost& host_;
    FitRule fit_;
    StatusLabel status_{lblTimer, platform_.screen};  // lblTimer's captions
    ShowState state_;
    // Makes the window do what the show's state says: the slide timer, the black screen of a
    // waiting slide, the watch for the desktop's way back. Called after every transition.
    void applyState();

    // The only ways in and out of waiting for a picture.
    void startWaiting(const std::string& entry);  // the slide tick, its picture not ready
    void pictureArrived();                        // a decode finished: the waiting slide's?
    void finishSlide(const std::string& entry, base::Result<system::Picture> loaded);
    void abandonWaiting();  // a skip key, Enter, Esc, the window's end
    // The scan at the end of the playlist: the slide goes on when it has ended.
    void listingArrived();
    void abandonListing();  // Enter, Esc, the window's end: nothing of the scan is appended
    int listingTicks_ = 0;

  public:
    // How long a slide waits on its picture before it lets the window go on and finishes when the
    // picture arrives (tests set it).
    std::chrono::milliseconds decodePatience = kDecodePatience;
    // How long the slide tick holds up the window for the folder scan (tests set it).
    std::chrono::milliseconds listingPatience = kListingPatience;
    // The most entries the playlist holds before a pass at its end starts it afresh (tests set it
    // small).
    int32_t playlistBound = kPlaylistBound;
    // Runs the folder scan at the end of the playlist on a thread of its own.
    PlaylistListing listing;
    // Decodes the picture at slideIndex while the current one is on screen. Declared last so that
    // its worker stops before anything else of the window goes.
    system::PicturePrefetcher prefetcher;
};

// "Displaying picture: " followed by the position + 1.
std::string progressCaption(int32_t slideIndex);

}  // namespace lumora::slideshow
