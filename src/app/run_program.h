#pragma once
// Runs the program on the real platform, from its start screen until it ends. A QApplication
// must exist already.

namespace app {

int runProgram();

}  // namespace app
