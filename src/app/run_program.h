#pragma once
// Runs the program on the real platform, from its start screen until it ends, showing
// `pictureFolder` or, without one, the sample collection. The application object
// (ui::Application) must exist already.

#include <optional>
#include <string>

namespace lumora::app {

// Starts decoding the start screen's background on a thread of its own, beside connecting to
// the display and loading the fonts: called first, before the application object is made.
void startReadingOwnPictures();

int runProgram(const std::optional<std::string>& pictureFolder);

}  // namespace lumora::app
