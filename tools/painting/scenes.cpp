/*
 * Sends each Scene value to the function that paints it, passing on the same image and generator.
 */
#include "scenes.h"

namespace lumora::painting {

void paintScene(QImage& image, Scene scene, Rng& rng) {
    // Each enumerator has a case; any other value matches none, and nothing is painted.
    switch (scene) {
        case Scene::Landscape:
            return paintLandscape(image, rng);
        case Scene::Mountains:
            return paintMountains(image, rng);
        case Scene::Sunset:
            return paintSunset(image, rng);
        case Scene::Night:
            return paintNight(image, rng);
        case Scene::Gradient:
            return paintGradient(image, rng);
        case Scene::Geometric:
            return paintGeometric(image, rng);
        case Scene::Stripes:
            return paintStripes(image, rng);
        case Scene::Circles:
            return paintCircles(image, rng);
    }
}

}  // namespace lumora::painting
