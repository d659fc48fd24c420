#pragma once
// The overlay captions: centring on the screen, and the status label `lblTimer`, which the tick,
// the keys and the scan's failures all write.

#include <string>

#include "system/screen.h"
#include "ui/controls.h"

namespace lumora::slideshow {

// Left edge at (screen width - label width) / 2, measured after the caption has resized it; the
// top edge stays.
inline void centreOnScreen(ui::Label& label, const system::Screen& screen) {
    label.move((screen.widthTwips - label.width()) / 2, label.top());
}

class StatusLabel {
  public:
    StatusLabel(ui::Label& label, const system::Screen& screen) : label_(label), screen_(screen) {}

    // The caption only: place and visibility stay as they are.
    void write(const std::string& caption) { label_.setCaption(caption); }
    // The caption, centred and shown.
    void show(const std::string& caption) {
        write(caption);
        centreOnScreen(label_, screen_);
        label_.setVisible(true);
    }
    void hide() { label_.setVisible(false); }

  private:
    ui::Label& label_;
    const system::Screen& screen_;
};

}  // namespace lumora::slideshow
