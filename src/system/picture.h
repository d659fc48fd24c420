#pragma once
// A decoded picture, as the decoder hands it to the show. Made by the picture formats (in the
// decoder process, or in process in tests and tools) and read by the window side.

#include <QImage>

namespace lumora::system {

class Picture {
  public:
    Picture() = default;
    Picture(QImage image, int naturalWidth, int naturalHeight)
        : image_(std::move(image)), naturalWidth_(naturalWidth), naturalHeight_(naturalHeight) {}

    bool empty() const { return image_.isNull(); }
    int naturalWidth() const { return naturalWidth_; }  // pixels
    int naturalHeight() const { return naturalHeight_; }
    // The decoded pixels; smaller than the natural size when decoded reduced to fit a screen.
    const QImage& image() const { return image_; }

  private:
    QImage image_;
    int naturalWidth_ = 0;
    int naturalHeight_ = 0;
};

}  // namespace lumora::system
