#pragma once
// Paints the image control's picture: at its natural size, or scaled to the control when
// stretched. A picture decoded at the size it is shown is drawn pixel for pixel.

#include <QImage>
#include <QWidget>
#include <functional>

namespace lumora::ui {

class ImageWidget : public QWidget {
  public:
    explicit ImageWidget(QWidget* parent) : QWidget(parent) {}
    QImage image;
    QSizeF naturalSize;  // logical pixels
    bool stretch = false;
    std::function<void()> clickHandler;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace lumora::ui
