#pragma once
// stb_image with only the two decoders this program needs: a smaller surface for hostile files.
// Every file that includes stb_image goes through here so that all see the same options.

#define STBI_ONLY_TGA
#define STBI_ONLY_PIC
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 65536
#include <stb/stb_image.h>
