// A planted fault for the layer check: a file of the window's program that includes a picture
// format reader, which only the decoder process may run.
#include "formats/tiff_decoder.h"

namespace lumora::slideshow {

int plantedFormatReader();

}  // namespace lumora::slideshow
