#pragma once
// Controls with twips geometry, placed on a window or a frame: label, button, text box, image
// control and frame. Each keeps its own visible and enabled flags, as the windows read them.

#include <QPointer>
#include <functional>
#include <string>

#include "system/picture_loader.h"
#include "ui/style.h"
#include "ui/window.h"

class QLabel;
class QPushButton;
class QWidget;

namespace lumora::ui {

class Control {
  public:
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    void move(float left, float top);
    void move(float left, float top, float width, float height);
    void setWidth(float width);
    void setHeight(float height);
    float left() const { return left_; }
    float top() const { return top_; }
    float width() const { return width_; }
    float height() const { return height_; }

    bool visible() const { return visible_; }
    void setVisible(bool visible);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    virtual void setFont(const Font& font);
    // Drawn over the controls made before it on the same window.
    void bringToFront();
    void takeKeyboardFocus();

  protected:
    friend QWidget* widgetOf(const Control& control);
    Control(Container& parent, QWidget* widget);
    void applyGeometry();
    const system::Screen& screen() const { return parent_.screen(); }

    Container& parent_;
    QPointer<QWidget> widget_;
    float left_ = 0;
    float top_ = 0;
    float width_ = 0;
    float height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
};

class Label : public Control {
  public:
    explicit Label(Container& parent, const std::string& caption = {});

    const std::string& caption() const { return caption_; }
    // An auto-sized label takes the width of its new text before anyone measures it.
    void setCaption(const std::string& caption);
    void setAutoSize(bool autoSize);
    void setColours(Rgb text, Rgb background);  // opaque background
    void setFont(const Font& font) override;

  private:
    void fitToText();
    QLabel* label() const;
    std::string caption_;
    bool autoSize_ = false;
};

class Button : public Control {
  public:
    Button(Container& parent, const std::string& caption);
    std::string caption() const;
    void onClick(std::function<void()> handler);
    void click();  // as a mouse click would

  private:
    QPushButton* button() const;
    std::function<void()> handler_;
};

class TextBox : public Control {
  public:
    enum class Kind { SingleLine, MultiLineScrolled };
    TextBox(Container& parent, Kind kind);

    std::string text() const;
    void setText(const std::string& text);
    void setColours(Rgb text, Rgb background);
    // Scroll positions, for the windows that keep them.
    int verticalScroll() const;
    void setVerticalScroll(int value);
    bool wraps() const;

  private:
    Kind kind_;
};

class Image : public Control {
  public:
    explicit Image(Container& parent);

    // With stretch off the control takes the picture's natural size (an empty picture: 0 by 0);
    // with stretch on the picture is drawn scaled to the control's size.
    void setPicture(system::Picture picture);
    const system::Picture& picture() const { return picture_; }
    bool stretch() const { return stretch_; }
    void setStretch(bool stretch);
    void onClick(std::function<void()> handler);

  private:
    system::Picture picture_;
    bool stretch_ = false;
};

class Frame : public Control, public Container {
  public:
    Frame(Container& parent, const std::string& caption);
    const system::Screen& screen() const override { return parent_.screen(); }
    std::string caption() const;

  private:
    QWidget* host() override;
};

}  // namespace lumora::ui
