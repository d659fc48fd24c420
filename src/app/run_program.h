#pragma once
// Runs the program on the real platform, from its start screen until it ends. The application
// object (ui::Application) must exist already.

namespace lumora::app {

int runProgram();

}  // namespace lumora::app
