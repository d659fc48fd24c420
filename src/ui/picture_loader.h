#pragma once
// Loads a picture file by its path (raw bytes, so any file name works). Empty text gives no
// picture and no failure; a missing, unreadable or unsupported file is a failure. The natural
// size is the upright size after the file's orientation tag has been applied.

#include <QImage>
#include <string>

namespace ui {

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

struct LoadResult {
    bool ok = true;
    Picture picture;
    std::string error;  // why the file could not be loaded
};

class PictureLoader {
  public:
    virtual ~PictureLoader() = default;
    // `maxWidth` and `maxHeight` (pixels; 0 for no limit) bound the decoded size: a larger
    // picture is decoded reduced to fit, keeping its proportions and natural size.
    virtual LoadResult load(const std::string& path, int maxWidth = 0, int maxHeight = 0) const;
};

}  // namespace ui
