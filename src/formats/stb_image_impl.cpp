// stb_image's implementation, compiled once, without warnings: it is not our code to fix.
#define STB_IMAGE_IMPLEMENTATION
#include "formats/stb_image_config.h"
