/*
 * Wraps Qt widgets as controls whose geometry is kept in twips and turned into pixels through the
 * parent container's screen on every change. Each control creates its widget, parents it to the
 * container's host widget and shows it. The widget is held by a QPointer, so the pointer becomes
 * null if Qt deletes the widget along with its parent. Subclasses reach their own widget type by
 * static casts on that pointer. Those that size themselves, auto-sized labels and unstretched
 * images, write width_ and height_ directly before reapplying the geometry.
 */
#include "ui/controls.h"

#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <cmath>

#include "ui/fonts.h"
#include "ui/image_widget.h"

namespace lumora::ui {

Control::Control(Container& parent, QWidget* widget) : parent_(parent), widget_(widget) {
    // Parenting to host() places the widget on a window or inside a frame's group box; every
    // control starts with an 8.25-point sans font.
    widget_->setParent(parent.host());
    widget_->setFont(toQFont(Font::sans(8.25f)));
    widget_->show();
}

void Control::move(float left, float top) {
    left_ = left;
    top_ = top;
    applyGeometry();
}

void Control::move(float left, float top, float width, float height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    applyGeometry();
}

void Control::setWidth(float width) {
    width_ = width;
    applyGeometry();
}

void Control::setHeight(float height) {
    height_ = height;
    applyGeometry();
}

// Every geometry setter ends here, so all four values are rounded to pixels together; for example,
// 1440 twips at 15 per pixel give 96.
void Control::applyGeometry() {
    const system::Screen& s = screen();
    widget_->setGeometry(s.toPixels(left_), s.toPixels(top_), s.toPixels(width_),
                         s.toPixels(height_));
}

void Control::setVisible(bool visible) {
    // The flag is stored separately because the widget's own visibility also depends on whether
    // its window is shown.
    visible_ = visible;
    widget_->setVisible(visible);
}

void Control::setEnabled(bool enabled) {
    enabled_ = enabled;
    widget_->setEnabled(enabled);
}

void Control::setFont(const Font& font) {
    widget_->setFont(toQFont(font));
}

void Control::bringToFront() {
    widget_->raise();
}

void Control::takeKeyboardFocus() {
    widget_->setFocus();
}

// Label ---------------------------------------------------------------------------------------

Label::Label(Container& parent, const std::string& caption) : Control(parent, new QLabel) {
    label()->setTextFormat(Qt::PlainText);
    label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label()->setMargin(0);
    // Clicks on a label are clicks on what lies under it.
    label()->setAttribute(Qt::WA_TransparentForMouseEvents);
    setCaption(caption);
}

QLabel* Label::label() const {
    return static_cast<QLabel*>(widget_.data());
}

void Label::setCaption(const std::string& caption) {
    caption_ = caption;
    label()->setText(QString::fromUtf8(caption_));
    // With auto-size on, only the width follows the text; the height is kept.
    if (autoSize_) {
        fitToText();
    }
}

void Label::setAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    if (autoSize_) {
        fitToText();
    }
}

void Label::fitToText() {
    const QFontMetricsF metrics(label()->font());
    // The text width in logical pixels is rounded up so that no glyph is clipped, then stored in
    // twips.
    const double pixels = std::ceil(metrics.horizontalAdvance(label()->text()));
    width_ = screen().toTwips(static_cast<int>(pixels));
    applyGeometry();
}

void Label::setFont(const Font& font) {
    Control::setFont(font);
    // A new font changes the text's width, so an auto-sized label is measured again.
    if (autoSize_) {
        fitToText();
    }
}

void Label::setColours(Rgb text, Rgb background) {
    QPalette palette = label()->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(text));
    // Disabled text is always mid grey, whatever text colour is given.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
    palette.setColor(QPalette::Window, QColor::fromRgb(background));
    label()->setPalette(palette);
    // Without auto-fill, the Window colour would not be painted behind the text.
    label()->setAutoFillBackground(true);
}

// Button --------------------------------------------------------------------------------------

Button::Button(Container& parent, const std::string& caption) : Control(parent, new QPushButton) {
    button()->setText(QString::fromStdString(caption));
    // The clicked signal also fires for click() and for keyboard activation, so all three reach
    // the same handler.
    QObject::connect(button(), &QPushButton::clicked, [this] {
        auto handler = handler_;  // the handler may destroy this button's window
        if (handler) {
            handler();
        }
    });
}

QPushButton* Button::button() const {
    return static_cast<QPushButton*>(widget_.data());
}

std::string Button::caption() const {
    return button()->text().toStdString();
}

void Button::onClick(std::function<void()> handler) {
    handler_ = std::move(handler);
}

void Button::click() {
    button()->click();
}

// TextBox -------------------------------------------------------------------------------------

TextBox::TextBox(Container& parent, Kind kind)
    : Control(parent, kind == Kind::SingleLine ? static_cast<QWidget*>(new QLineEdit)
                                               : static_cast<QWidget*>(new QPlainTextEdit)),
      kind_(kind) {
    // The scrolled kind gets no wrapping and both scroll bars always on, so long lines scroll
    // sideways instead of breaking.
    if (kind_ == Kind::MultiLineScrolled) {
        auto* edit = static_cast<QPlainTextEdit*>(widget_.data());
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
}

std::string TextBox::text() const {
    if (kind_ == Kind::SingleLine) {
        return static_cast<QLineEdit*>(widget_.data())->text().toStdString();
    }
    return static_cast<QPlainTextEdit*>(widget_.data())->toPlainText().toStdString();
}

void TextBox::setText(const std::string& text) {
    const QString t = QString::fromStdString(text);
    if (kind_ == Kind::SingleLine) {
        static_cast<QLineEdit*>(widget_.data())->setText(t);
    } else {
        static_cast<QPlainTextEdit*>(widget_.data())->setPlainText(t);
    }
}

void TextBox::setColours(Rgb text, Rgb background) {
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Text, QColor::fromRgb(text));
    palette.setColor(QPalette::Base, QColor::fromRgb(background));
    widget_->setPalette(palette);
}

int TextBox::verticalScroll() const {
    // A single-line edit has no vertical scroll, so it reads 0 and setVerticalScroll ignores it.
    if (kind_ == Kind::SingleLine) {
        return 0;
    }
    return static_cast<QPlainTextEdit*>(widget_.data())->verticalScrollBar()->value();
}

void TextBox::setVerticalScroll(int value) {
    if (kind_ == Kind::MultiLineScrolled) {
        static_cast<QPlainTextEdit*>(widget_.data())->verticalScrollBar()->setValue(value);
    }
}

bool TextBox::wraps() const {
    return kind_ == Kind::MultiLineScrolled &&
           static_cast<QPlainTextEdit*>(widget_.data())->lineWrapMode() != QPlainTextEdit::NoWrap;
}

// Image ---------------------------------------------------------------------------------------

Image::Image(Container& parent) : Control(parent, new ImageWidget(nullptr)) {
    widget_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Image::setPicture(system::Picture picture) {
    picture_ = std::move(picture);
    auto* w = static_cast<ImageWidget*>(widget_.data());
    w->image = picture_.image();
    // The widget keeps the natural size in logical pixels: a 200-pixel-wide picture on a ratio-2
    // screen is 100 wide.
    const float ratio = screen().devicePixelRatio;
    w->naturalSize = QSizeF(static_cast<float>(picture_.naturalWidth()) / ratio,
                            static_cast<float>(picture_.naturalHeight()) / ratio);
    if (!stretch_) {
        // Unstretched, the control takes the picture's size at one device pixel per screen pixel;
        // for example, 200 device pixels at 15 twips per pixel and ratio 2 give 1500 twips.
        width_ = screen().deviceToTwips(picture_.naturalWidth());
        height_ = screen().deviceToTwips(picture_.naturalHeight());
        applyGeometry();
    }
    w->update();
}

void Image::setStretch(bool stretch) {
    stretch_ = stretch;
    auto* w = static_cast<ImageWidget*>(widget_.data());
    // Toggling stretch does not resize the control; only the drawing changes until the next
    // setPicture.
    w->stretch = stretch;
    w->update();
}

void Image::onClick(std::function<void()> handler) {
    auto* w = static_cast<ImageWidget*>(widget_.data());
    // Clicks pass through to what lies below while there is no handler; an empty handler makes the
    // image transparent to clicks again.
    w->setAttribute(Qt::WA_TransparentForMouseEvents, !handler);
    w->clickHandler = std::move(handler);
}

// Frame ---------------------------------------------------------------------------------------

Frame::Frame(Container& parent, const std::string& caption) : Control(parent, new QGroupBox) {
    static_cast<QGroupBox*>(widget_.data())->setTitle(QString::fromStdString(caption));
}

QWidget* Frame::host() {
    // Controls made on a frame become children of its group box, so they move and hide with it.
    return widget_;
}

std::string Frame::caption() const {
    return static_cast<QGroupBox*>(widget_.data())->title().toStdString();
}

}  // namespace lumora::ui
