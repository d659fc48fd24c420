// The two one-second timers that finish a command, the clicks that end the show, and the
// remaining-time estimate.

#include "slideshow/duration.h"
#include "slideshow/frm_main.h"

namespace lumora::slideshow {

// Hides a notice a second after it was written, unless the progress caption is to stay.
void FrmMain::labelTimer_Timer() {
    if (flag::isSet(showProgress)) {
        labelTimer.setEnabled(false);
        labelTicks = 0;
    } else if (labelTicks == 0) {
        status_.hide();
        ++labelTicks;
    } else if (labelTicks == 1) {
        status_.hide();
        labelTimer.setEnabled(false);
        labelTicks = 0;
    }
}

// Holds the slide timer for a second after a skip or a delay change, then starts it afresh.
void FrmMain::skipTimer_Timer() {
    if (skipTicks == 0) {
        state_.holdForSkip();
        applyState();
        ++skipTicks;
    } else if (skipTicks == 1) {
        state_.releaseSkip();  // whatever stopped the slides before: they run again
        applyState();
        skipTicks = 0;
        skipTimer.setEnabled(false);
    }
}

void FrmMain::Form_Click() {
    showPointerAndEnd();
}

void FrmMain::imgPictures_Click() {
    showPointerAndEnd();
}

void FrmMain::showPointerAndEnd() {
    showPointer();
    platform_.programEnd.end();
}

void FrmMain::calcDuration() {
    if (!lblDuration.visible()) {
        return;
    }
    lblDuration.setCaption(durationCaption(Timer1.interval(), files.count(), slideIndex));
    centreOnScreen(lblDuration, platform_.screen);
}

}  // namespace lumora::slideshow
