#pragma once
// The slideshow window: a borderless full-screen window that shows one picture at a time,
// scaled down to fit and centred on black, with three overlay captions. It owns the playlist
// and the show's state; the slide tick, the one-second timers, the keys and the remaining-time
// estimate all work on them.

#include <cstdint>
#include <memory>
#include <string>

#include "slideshow/show_host.h"
#include "ui/clock.h"
#include "ui/controls.h"
#include "ui/picture_prefetcher.h"
#include "ui/platform.h"
#include "ui/string_list.h"
#include "ui/window.h"

namespace slideshow {

class FrmMain : public std::enable_shared_from_this<FrmMain> {
  public:
    static constexpr int kDefaultDelayMs = 7000;
    static constexpr int16_t kTrue = -1;
    static constexpr int16_t kFalse = 0;

    // Creates the window and runs its load step; `show()` puts it on screen.
    static std::shared_ptr<FrmMain> create(const ui::Platform& platform, ShowHost& host,
                                           int firstDelayMs = kDefaultDelayMs);
    // The same for a window class derived from this one.
    template <class Derived>
    static std::shared_ptr<Derived> createAs(const ui::Platform& platform, ShowHost& host,
                                             int firstDelayMs = kDefaultDelayMs) {
        std::shared_ptr<Derived> window(new Derived(platform, host, firstDelayMs));
        window->Form_Load();
        return window;
    }
    virtual ~FrmMain();
    FrmMain(const FrmMain&) = delete;
    FrmMain& operator=(const FrmMain&) = delete;

    void show();
    // Closes the window and stops its timers; the object goes when the last handler returns.
    void unload();
    bool loaded() const { return loaded_; }

    // Event handlers.
    void Timer1_Timer();
    void labelTimer_Timer();
    void skipTimer_Timer();
    void Form_Click();
    void imgPictures_Click();
    void Form_KeyDown(int keyCode, int shift);
    void calcDuration();

    // Controls and state, read by the tests and the rest of the window.
    ui::Window form;
    ui::Image imgPictures;
    ui::Label lblTimer;
    ui::Label lblDuration;
    ui::Label lblFilename;
    ui::StringList files;
    ui::Timer Timer1;
    ui::Timer skipTimer;
    ui::Timer labelTimer;

    int16_t slideIndex = 0;
    int16_t showProgress = kFalse;
    int16_t showFilename = kFalse;
    int16_t paused = kFalse;
    int16_t labelTicks = 0;
    int16_t skipTicks = 0;

    FrmMain(const ui::Platform& platform, ShowHost& host, int firstDelayMs);

  protected:
    void Form_Load();
    virtual void fitPicture();

  private:
    void wireHandlers();
    bool refillPlaylist();
    void showPicture();
    void prefetchNext();
    void showUnreadableNotice(const std::string& entry);
    void showFallbackDisplay();
    void centre(ui::Label& label);
    void startLabelTimer();
    void startSkipTimer();
    void showPointerAndEnd();
    void showPointer();
    void hidePointer();
    void writeProgress(ui::Label& label);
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
    void endProgram();
    void newSlideshow();

    ui::Platform platform_;
    ShowHost& host_;
    bool loaded_ = true;

  public:
    // Decodes the picture at slideIndex while the current one is on screen. Declared last so that
    // its worker stops before anything else of the window goes.
    ui::PicturePrefetcher prefetcher;
};

// "Displaying picture: " followed by the position + 1, counted wider than 16 bits.
std::string progressCaption(int16_t slideIndex);

}  // namespace slideshow
