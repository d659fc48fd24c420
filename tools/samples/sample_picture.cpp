/*
 * Paints a seeded scene into a black RGB32 image, gives it a finish and draws the label centred
 * and outlined on top. One Rng, seeded from `seed`, feeds paintScene and then applyFinish, so
 * changing that order changes every picture a seed gives.
 */
#include "sample_picture.h"

#include <QPainter>

#include <algorithm>

#include "finish.h"
#include "lettering.h"

namespace lumora::samples {

namespace {

// Nature scenes get the stronger finish values below: 0.45 and 0.35 instead of 0.25 and 0.2.
bool isNature(painting::Scene scene) {
    using painting::Scene;
    return scene == Scene::Landscape || scene == Scene::Mountains || scene == Scene::Sunset ||
           scene == Scene::Night;
}

}  // namespace

QImage drawSample(int width, int height, painting::Scene scene, std::uint64_t seed,
                  const QString& label, bool grain) {
    painting::Rng rng(seed);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    painting::paintScene(image, scene, rng);

    const bool nature = isNature(scene);
    painting::applyFinish(image, rng, {nature ? 0.45 : 0.25, nature ? 0.35 : 0.2, grain ? 4 : 0});

    QPainter painter(&image);
    // The font size follows the shorter side with integer division: 800×600 gives 600 * 2 / 5 =
    // 240.
    const int side = std::min(width, height);
    painting::drawOutlinedText(painter, label, painting::boldFont(side * 2 / 5),
                               QPointF(width / 2.0, height / 2.0), QColor(255, 255, 255),
                               QColor(20, 20, 30));
    return image;
}

}  // namespace lumora::samples
