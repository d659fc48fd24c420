/*
 * Builds the full-screen slideshow window and keeps it in step with the show's state. create wires
 * the prefetcher's finish callback and runs the load step while the object is already held by a
 * shared_ptr, and show then puts the window on screen. Each change of ShowState is followed by
 * applyState, which drives the slide and listing timers, the screen-awake request and the watch
 * for the hidden window's return. unload also stops the two one-second timers that applyState does
 * not cover.
 */
#include "slideshow/frm_main.h"

#include <utility>

#include "slideshow/decimal_text.h"
#include "system/events.h"

namespace lumora::slideshow {
namespace {

constexpr float kFilenameLabelLeft = 3000;
constexpr float kFilenameLabelFromBottom = 400;

}  // namespace

std::string progressCaption(int32_t slideIndex) {
    // Widened to 64 bits so the +1 cannot overflow at INT32_MAX; slideIndex 4 gives "Displaying
    // picture: 5".
    return "Displaying picture: " + decimalText(int64_t{slideIndex} + 1);
}

std::shared_ptr<FrmMain> FrmMain::create(const system::Platform& platform, ShowHost& host,
                                         int firstDelayMs, FitRule fit) {
    // Plain new, because make_shared cannot reach the private constructor.
    std::shared_ptr<FrmMain> window(new FrmMain(platform, host, firstDelayMs, std::move(fit)));
    // A slide that stopped waiting finishes when its picture arrives, on the window's thread.
    window->prefetcher.onFinished([weak = std::weak_ptr<FrmMain>(window)] {
        // The work is posted to the window's thread, and the weak pointer lets a window that has
        // already gone ignore a late decode.
        system::postToWindowThread([weak] {
            if (const std::shared_ptr<FrmMain> alive = weak.lock()) {
                alive->pictureArrived();
            }
        });
    });
    window->Form_Load();
    return window;
}

FrmMain::FrmMain(const system::Platform& platform, ShowHost& host, int firstDelayMs, FitRule fit)
    : form(platform, ui::Window::Border::None, "Slideshow Program"),
      imgPictures(form),
      lblTimer(form, "Slide Timer:  3000 milliseconds."),
      lblDuration(form),
      lblFilename(form),
      Timer1(platform.clock, firstDelayMs, true),
      skipTimer(platform.clock, 1000, false),
      labelTimer(platform.clock, 1000, false),
      listingTimer(platform.clock, kListingProgressMs, false),
      platform_(platform),
      host_(host),
      fit_(std::move(fit)),
      prefetcher(platform.loader) {
    platform_.loader.prepare();  // the decoder starts with the show, not with the start screen
    form.setBackground(ui::colour::menuText);
    for (ui::Label* label : {&lblTimer, &lblDuration, &lblFilename}) {
        label->setColours(ui::colour::highlightText, ui::colour::windowText);
        label->setFont(ui::Font::sans(9.75f, true));
        label->setVisible(false);
        label->bringToFront();  // drawn over the picture
    }
    lblTimer.move(3120, 120, 3300, 240);
    lblTimer.setEnabled(false);
    lblDuration.move(3120, 480, 0, 240);
    lblDuration.setAutoSize(true);
    lblFilename.setHeight(240);
    lblFilename.setAutoSize(true);
    wireHandlers();
}

FrmMain::~FrmMain() = default;

void FrmMain::wireHandlers() {
    Timer1.onTick([this] { Timer1_Timer(); });
    skipTimer.onTick([this] { skipTimer_Timer(); });
    labelTimer.onTick([this] { labelTimer_Timer(); });
    listingTimer.onTick([this] { listingTimer_Timer(); });
    // The captions lie on the window: a click on them is a click on the slideshow.
    form.onClick([this] { Form_Click(); });
    imgPictures.onClick([this] { imgPictures_Click(); });
    form.onKeyDown([this](int keyCode, int shift) { Form_KeyDown(keyCode, shift); });
    form.onBroughtBack([this] { Form_BroughtBack(); });
    // Closing from the window manager ends the show as Esc does.
    form.onCloseBox([this] { endProgram(); });
}

void FrmMain::Form_Load() {
    hidePointer();
    imgPictures.setVisible(false);
    const system::Screen& screen = platform_.screen;
    form.move(0, 0, screen.widthTwips, screen.heightTwips);
    imgPictures.setPicture(
        platform_.loader.load(files.entry(slideIndex)).valueOr(system::Picture()));
    fitPicture();
    lblFilename.move(kFilenameLabelLeft, screen.heightTwips - kFilenameLabelFromBottom);
    imgPictures.setVisible(true);
    showProgress = flag::kTrue;
    position::restart(slideIndex);
}

void FrmMain::show() {
    form.show();
    form.takeKeyboardFocus();
    applyState();  // on screen from now: the screen is kept on
}

void FrmMain::unload() {
    if (!loaded()) {
        return;
    }
    abandonListing();
    state_.unload();
    // Once unloaded, effects() returns an untouched Effects, so the timers and requests it drives
    // take their default setting.
    applyState();
    prefetcher.cancel();
    // applyState does not drive these two timers, so they are stopped here.
    skipTimer.setEnabled(false);
    labelTimer.setEnabled(false);
    form.hide();
}

void FrmMain::applyState() {
    const ShowState::Effects effects = state_.effects();
    Timer1.setEnabled(effects.slideTimerRuns);
    listingTimer.setEnabled(effects.listingTimerRuns);
    form.watchForWayBack(effects.wayBackWatched);
    form.keepScreenOn(effects.screenKeptAwake);
    // This only hides the picture; no Screen value makes it visible again here.
    if (effects.screen == ShowState::Screen::BlackWithCaptions) {
        imgPictures.setVisible(false);
    }
}

void FrmMain::fitPicture() {
    ImageGeometry g{imgPictures.left(), imgPictures.top(), imgPictures.width(),
                    imgPictures.height(), imgPictures.stretch()};
    g = fit_(g, platform_.screen.widthTwips, platform_.screen.heightTwips);
    imgPictures.setStretch(g.stretch);
    imgPictures.move(g.left, g.top, g.width, g.height);
}

void FrmMain::showFilenameLabel() {
    lblFilename.setCaption(files.entry(slideIndex));
    // Centred after the caption is set, because autosize has resized the label by then.
    centreOnScreen(lblFilename, platform_.screen);
    lblFilename.setVisible(true);
}

void FrmMain::startLabelTimer() {
    labelTimer.setEnabled(true);
    // Ticks restart at 0: the first tick hides the caption and the second stops the timer.
    labelTicks = 0;
}

void FrmMain::startSkipTimer() {
    skipTimer.setEnabled(true);
    // Ticks restart at 0: the first tick holds the slide timer and the second releases it.
    skipTicks = 0;
}

void FrmMain::hidePointer() {
    int counter = 0;
    // Repeats until the returned counter is below -5, whatever count the pointer started at.
    do {
        counter = platform_.pointer.show(false);
    } while (counter >= -5);
}

void FrmMain::showPointer() {
    int counter = 0;
    do {
        counter = platform_.pointer.show(true);
    } while (counter <= 5);
}

}  // namespace lumora::slideshow
