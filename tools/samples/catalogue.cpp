/*
 * Holds the bundled sample collection as a constant table of relative paths, pixel sizes and
 * scenes. It hands the table out as a span over static storage. Callers read it in place, and its
 * order is the collection's numbering.
 */
#include "catalogue.h"

namespace lumora::samples {

namespace {

using painting::Scene;

constexpr Sample kSamples[] = {
    {"welcome.jpg", 1024, 768, Scene::Landscape},
    {"first light.jpg", 1280, 960, Scene::Sunset},
    {"colours.gif", 800, 600, Scene::Stripes},
    {"quiet morning.jpeg", 1600, 1200, Scene::Landscape},

    {"landscapes/meadow.jpg", 1600, 1200, Scene::Landscape},
    {"landscapes/valley.jpg", 1280, 853, Scene::Landscape},
    {"landscapes/hills.jpg", 1024, 768, Scene::Landscape},
    {"landscapes/lake.jpg", 1200, 900, Scene::Landscape},
    {"landscapes/fields.JPG", 1600, 1067, Scene::Landscape},
    {"landscapes/highland.jpg", 2400, 1600, Scene::Mountains},
    {"landscapes/morning-haze.jpg", 800, 600, Scene::Landscape},
    {"landscapes/green.jpg", 640, 480, Scene::Landscape},
    {"landscapes/ridge.jpg", 1440, 960, Scene::Mountains},
    {"landscapes/plain.bmp", 640, 480, Scene::Landscape},
    {"landscapes/dusk.jpg", 1280, 720, Scene::Sunset},
    {"landscapes/wide.jpg", 4000, 1000, Scene::Landscape},

    {"landscapes/mountains/peak.jpg", 1600, 1200, Scene::Mountains},
    {"landscapes/mountains/glacier.jpg", 1200, 800, Scene::Mountains},
    {"landscapes/mountains/summit.jpeg", 1024, 768, Scene::Mountains},
    {"landscapes/mountains/alpine.jpg", 3000, 2000, Scene::Mountains},
    {"landscapes/mountains/snowfield.tif", 800, 600, Scene::Mountains},
    {"landscapes/mountains/pass.jpg", 960, 720, Scene::Mountains},
    {"landscapes/mountains/north/fjord.jpg", 1280, 960, Scene::Mountains},
    {"landscapes/mountains/north/tundra.jpg", 1000, 750, Scene::Landscape},
    {"landscapes/mountains/north/aurora.jpg", 1280, 800, Scene::Night},

    {"sunsets/orange.jpg", 1280, 960, Scene::Sunset},
    {"sunsets/red-sky.jpg", 1600, 900, Scene::Sunset},
    {"sunsets/golden.jpg", 1024, 768, Scene::Sunset},
    {"sunsets/harbour.jpg", 1200, 800, Scene::Sunset},
    {"sunsets/afterglow.gif", 640, 480, Scene::Sunset},
    {"sunsets/evening.jpg", 1920, 1080, Scene::Sunset},
    {"sunsets/sea.JPG", 1366, 768, Scene::Sunset},
    {"sunsets/purple.jpg", 800, 600, Scene::Sunset},
    {"sunsets/coast/bay.jpg", 1600, 1200, Scene::Sunset},
    {"sunsets/coast/cliffs.jpg", 1280, 853, Scene::Sunset},
    {"sunsets/coast/tide.tga", 640, 480, Scene::Sunset},
    {"sunsets/coast/beacon.jpg", 1152, 864, Scene::Night},
    {"sunsets/coast/low sun.jpg", 1024, 683, Scene::Sunset},

    {"patterns/stripes.jpg", 1200, 900, Scene::Stripes},
    {"patterns/tiles.bmp", 640, 480, Scene::Geometric},
    {"patterns/rings.jpg", 1024, 1024, Scene::Circles},
    {"patterns/shards.jpg", 1280, 960, Scene::Geometric},
    {"patterns/bands.tga", 512, 384, Scene::Stripes},
    {"patterns/dots.gif", 800, 600, Scene::Circles},
    {"patterns/2019/january.jpg", 1024, 768, Scene::Geometric},
    {"patterns/2019/march.jpg", 1280, 960, Scene::Stripes},
    {"patterns/2019/may.jpeg", 1600, 1200, Scene::Circles},
    {"patterns/2019/july.jpg", 1000, 2500, Scene::Stripes},
    {"patterns/2019/september.tiff", 640, 480, Scene::Geometric},
    {"patterns/2019/november.jpg", 1200, 900, Scene::Circles},
    {"patterns/2019/december.jpg", 320, 240, Scene::Geometric},
    {"patterns/2019/bright/yellow.jpg", 1024, 768, Scene::Stripes},
    {"patterns/2019/bright/magenta.gif", 640, 480, Scene::Geometric},
    {"patterns/2019/bright/cyan.jpg", 1280, 1024, Scene::Circles},
    {"patterns/2019/bright/lime.bmp", 320, 240, Scene::Stripes},

    {"gradients/blue.jpg", 1280, 960, Scene::Gradient},
    {"gradients/dawn.jpg", 1600, 1200, Scene::Gradient},
    {"gradients/soft.tif", 800, 600, Scene::Gradient},
    {"gradients/ember.jpg", 1024, 768, Scene::Gradient},
    {"gradients/ocean.jpg", 2400, 1600, Scene::Gradient},
    {"gradients/mist.jpeg", 1200, 800, Scene::Gradient},
    {"gradients/violet.tga", 320, 240, Scene::Gradient},

    {"travel/departure.jpg", 1280, 960, Scene::Landscape},
    {"travel/road.jpg", 1600, 1000, Scene::Landscape},
    {"travel/2020/arrival.jpg", 1024, 768, Scene::Landscape},
    {"travel/2020/station.gif", 800, 600, Scene::Geometric},
    {"travel/2020/harbour.jpg", 1200, 900, Scene::Sunset},
    {"travel/2020/summer/beach.jpg", 1600, 1200, Scene::Sunset},
    {"travel/2020/summer/island.jpg", 1280, 960, Scene::Landscape},
    {"travel/2020/summer/dunes.jpg", 1440, 1080, Scene::Landscape},
    {"travel/2020/summer/lagoon.JPG", 1024, 768, Scene::Landscape},
    {"travel/2020/summer/market.jpg", 1200, 1600, Scene::Geometric},
    {"travel/2020/summer/campsite.jpg", 960, 1280, Scene::Night},
    {"travel/2020/summer/vineyard.jpg", 1600, 1067, Scene::Landscape},
    {"travel/2020/summer/heat.tif", 640, 480, Scene::Gradient},
    {"travel/2020/summer/lighthouse.jpg", 800, 600, Scene::Sunset},
    {"travel/2020/summer/last day.jpg", 1280, 720, Scene::Sunset},
    {"travel/2020/winter/snow.jpg", 1600, 1200, Scene::Mountains},
    {"travel/2020/winter/cabin.jpg", 1024, 768, Scene::Night},
    {"travel/2020/winter/frost.jpeg", 1200, 900, Scene::Mountains},
    {"travel/2020/winter/skiing.jpg", 3000, 2000, Scene::Mountains},
    {"travel/2020/winter/icicles.bmp", 320, 240, Scene::Stripes},
    {"travel/2020/winter/frozen lake.jpg", 1280, 853, Scene::Mountains},
    {"travel/2021/city.jpg", 1280, 960, Scene::Geometric},
    {"travel/2021/river.jpg", 1600, 1200, Scene::Landscape},
    {"travel/2021/night train.jpg", 1024, 768, Scene::Night},
    {"travel/2021/desert.tiff", 800, 600, Scene::Sunset},
    {"travel/2021/oasis.jpg", 2000, 1500, Scene::Landscape},

    {"archive/scan-001.jpg", 640, 480, Scene::Landscape},
    {"archive/scan-002.jpg", 640, 480, Scene::Sunset},
    {"archive/scan-003.gif", 320, 240, Scene::Circles},
    {"archive/scan-004.jpg", 800, 600, Scene::Gradient},
    {"archive/old/1998.jpg", 640, 480, Scene::Landscape},
    {"archive/old/1999.tga", 512, 384, Scene::Stripes},
    {"archive/old/2001.jpg", 1024, 768, Scene::Mountains},
    {"archive/old/2003.tif", 320, 240, Scene::Circles},
    {"archive/old/deeper/box-1.jpg", 800, 600, Scene::Night},
    {"archive/old/deeper/box-2.jpg", 1024, 768, Scene::Gradient},
    {"archive/old/deeper/box-3.jpg", 640, 480, Scene::Geometric},
    {"archive/old/deeper/box-4.jpg", 1600, 1200, Scene::Sunset},

    {"archive/old/deeper/deepest/forgotten-1.jpg", 1024, 768, Scene::Landscape},
    {"archive/old/deeper/deepest/forgotten-2.jpg", 800, 600, Scene::Circles},
};

}  // namespace

// Returns the whole table, 102 entries; numbering from 1 makes index i picture i+1, so index 99 is
// archive/old/deeper/box-4.jpg, picture 100, and indexes 100 and 101 are the two forgotten
// pictures.
std::span<const Sample> catalogue() {
    // The array converts to a fixed-size span over static storage, so the returned view stays
    // valid for the whole run of the program and needs no owner.
    return kSamples;
}

}  // namespace lumora::samples
