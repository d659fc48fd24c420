/*
 * Checks the chooser's window caption, size and centred position, where each control and each key
 * help label sits in twips, and their captions, parent widgets and fonts.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <string>

#include "chooser/chooser_fixture.h"
#include "ui/widget_access.h"

using namespace lumora;

namespace chooser_test {
namespace {

// One expected placement, in twips, the unit the controls report. control is a reference, so the
// table points at the chooser's own controls.
struct Place {
    const char* name;
    const ui::Control& control;
    float left, top, width, height;
};

TEST_F(ChooserTest, WindowAndControlsSitWhereTheyBelong) {
    EXPECT_EQ(chooser->form.caption(), "Select location of files");
    // At 15 twips per pixel, 6450 / 15 = 430 and 7755 / 15 = 517.
    EXPECT_EQ(ui::widgetOf(chooser->form)->size(), QSize(430, 517));  // 6450 x 7755 twips
    // Centred on the 1280 x 1024 pixel test screen: 6375, 3802.5 twips.
    EXPECT_EQ(ui::widgetOf(chooser->form)->pos(), QPoint(425, 254));

    const Place places[] = {
        {"Drive1", chooser->Drive1, 120, 120, 6255, 315},
        {"Dir1", chooser->Dir1, 120, 480, 6255, 2790},
        {"File1", chooser->File1Box, 120, 3360, 6255, 1845},
        {"Frame1", chooser->Frame1, 120, 5400, 6255, 1815},
        {"cmdOk", chooser->cmdOk, 2640, 7320, 1215, 375},
    };
    for (const Place& p : places) {
        EXPECT_EQ(p.control.left(), p.left) << p.name;
        EXPECT_EQ(p.control.top(), p.top) << p.name;
        EXPECT_EQ(p.control.width(), p.width) << p.name;
        EXPECT_EQ(p.control.height(), p.height) << p.name;
        // Every control sits directly on the form, not inside another container.
        EXPECT_EQ(ui::widgetOf(p.control)->parentWidget(), ui::widgetOf(chooser->form)) << p.name;
    }
    EXPECT_EQ(chooser->Frame1.caption(),
              "The following are valid commands while watching the slideshow:");
    // The frame uses 9.75 points, while its labels below use 8.25.
    EXPECT_EQ(ui::widgetOf(chooser->Frame1)->font().pointSizeF(), 9.75);
}

TEST_F(ChooserTest, KeyHelpLabelsReadInOrder) {
    struct Expected {
        const char* caption;
        float left, top;
        bool bold;
    };
    // Label1..Label10 the left half, Label11..Label20 the right, each row key then action.
    const Expected expected[chooser::FrmLoad::kLabelCount] = {
        {"Esc:", 240, 360, true},           {"End Program", 1320, 360, false},
        {"Enter:", 240, 600, true},         {"Create a new slideshow", 1320, 600, false},
        {"Space bar:", 240, 840, true},     {"Pause Slideshow", 1320, 840, false},
        {"Up Arrow:", 240, 1200, true},     {"Decrease Slide delay", 1440, 1200, false},
        {"Down Arrow:", 240, 1440, true},   {"Increase Slide delay", 1440, 1440, false},
        {"F6:", 3360, 360, true},           {"Show/Hide File Progress", 3840, 360, false},
        {"F7:", 3360, 600, true},           {"Show/Hide Estimated Duration", 3840, 600, false},
        {"F8:", 3360, 840, true},           {"Show/Hide Filename", 3840, 840, false},
        {"Right Arrow:", 3360, 1200, true}, {"Skip Forward", 4560, 1200, false},
        {"Left Arrow:", 3360, 1440, true},  {"Skip Backward", 4560, 1440, false},
    };
    // Labels holds kLabelCount labels in order, Label1 at index 0, and each one is checked against
    // the same row of expected.
    for (int i = 0; i < chooser::FrmLoad::kLabelCount; ++i) {
        const ui::Label& label = *chooser->Labels[static_cast<size_t>(i)];
        const Expected& e = expected[i];
        SCOPED_TRACE("Label" + std::to_string(i + 1));
        EXPECT_EQ(label.caption(), e.caption);
        EXPECT_EQ(label.left(), e.left);
        EXPECT_EQ(label.top(), e.top);
        // Every label is 195 twips high with some positive width, sits inside Frame1, and is bold
        // only when it names a key.
        EXPECT_EQ(label.height(), 195);
        EXPECT_GT(label.width(), 0);
        EXPECT_EQ(ui::widgetOf(label)->parentWidget(), ui::widgetOf(chooser->Frame1));
        EXPECT_EQ(ui::widgetOf(label)->font().bold(), e.bold);
        EXPECT_EQ(ui::widgetOf(label)->font().pointSizeF(), 8.25);
    }
}

}  // namespace
}  // namespace chooser_test
