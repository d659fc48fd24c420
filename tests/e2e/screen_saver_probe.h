#pragma once
// The X server's own screen saver, as a person's settings set it (`xset s 3 0`) and as the
// MIT-SCREEN-SAVER extension reports it. The settings are the server's, so the probe puts back
// the ones it found when it goes.

#include <xcb/xcb.h>

#include <QString>
#include <memory>
#include <optional>

namespace e2e {

class ScreenSaverProbe {
  public:
    explicit ScreenSaverProbe(const QString& display);
    ~ScreenSaverProbe();
    ScreenSaverProbe(const ScreenSaverProbe&) = delete;
    ScreenSaverProbe& operator=(const ScreenSaverProbe&) = delete;

    // The saver comes on after `seconds` without input, without cycling.
    bool setTimeout(int seconds);
    // Whether the saver is on now; nothing when the server cannot say.
    std::optional<bool> on() const;

  private:
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection_;
    std::optional<int> foundTimeout_;
    int foundInterval_ = 0;
};

}  // namespace e2e
