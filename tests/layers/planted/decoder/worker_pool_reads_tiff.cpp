// A planted fault for the layer check: a file of the decoder's program side (it runs in the
// window's program) that includes a picture format reader, which only the worker may run.
#include "formats/tiff_decoder.h"

namespace lumora::decoder {

int plantedFormatReader();

}  // namespace lumora::decoder
