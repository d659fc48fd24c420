#pragma once
// Runs the program on the real platform, from its start screen until it ends, showing
// `pictureFolder` or, without one, the sample collection. The application object
// (ui::Application) must exist already.

#include <optional>
#include <string>

namespace lumora::app {

int runProgram(const std::optional<std::string>& pictureFolder);

}  // namespace lumora::app
