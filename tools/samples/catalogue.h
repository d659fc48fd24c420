#pragma once

#include <span>

#include "scenes.h"

namespace lumora::samples {

struct Sample {
    const char* path;  // below the collection's folder; the suffix names the file format
    int width;
    int height;
    painting::Scene scene;
};

// The bundled collection, numbered from 1 in this order. The last ones sit in a folder four
// levels down, deeper than the program looks, and so are numbered past the pictures it shows.
std::span<const Sample> catalogue();

}  // namespace lumora::samples
