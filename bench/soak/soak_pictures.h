#pragma once
// The soak's picture tree: a few dozen generated pictures of small and medium sizes in several
// formats, spread over three folder levels, and one file that is not a picture.

#include <string>

namespace soak {

// Fills `root` (made if missing) and returns the number of picture-named files written.
int writePictureTree(const std::string& root);

}  // namespace soak
