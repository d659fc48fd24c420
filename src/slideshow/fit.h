#pragma once
// Fitting a picture to the screen: scaled down when wider or taller than the screen, never up,
// proportions kept, then centred. Single-precision arithmetic on twips, step by step.

namespace lumora::slideshow {

struct ImageGeometry {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    bool stretch = false;
};

ImageGeometry fitToScreen(ImageGeometry image, float screenWidth, float screenHeight);

}  // namespace lumora::slideshow
