#pragma once
// Where the program finds its sample collection: share/lumora/pictora beside the folder of the
// running executable, so it works installed under any prefix and straight from the build tree.

#include <string>

namespace lumora::app {

std::string executableFolder();
std::string defaultPictureFolder();
// The confined picture decoder, <prefix>/libexec/lumora/lumora-decoder.
std::string decoderProgram();

}  // namespace lumora::app
