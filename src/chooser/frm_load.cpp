/*
 * Builds and runs the folder chooser window. The constructor lays out the drive list, the
 * directory list, the file box, the key-help frame with twenty labels taken from kKeyHelp, and Ok,
 * then wires their events. create() builds the form and runs formLoad(), which opens the start
 * folder in Dir1, lets pending events run and hides the form; if that fails, the half-made chooser
 * is dropped. Picking a drive re-points Dir1, picking a folder re-points the file box, and Ok
 * hides the form before the host is asked for a new slideshow.
 */
#include "chooser/frm_load.h"

#include "system/events.h"
#include "ui/style.h"

namespace lumora::chooser {

namespace {

// One key-help label: its caption, its place inside Frame1 in twips, and whether it is drawn bold.
struct LabelPlace {
    const char* caption;
    float left;
    float top;
    bool bold;  // the keys
};

// Twips, relative to Frame1; in Label1..Label20 order.
constexpr std::array<LabelPlace, FrmLoad::kLabelCount> kKeyHelp = {{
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
}};

// One height, in twips, shared by every key-help label.
constexpr float kLabelHeight = 195;

}  // namespace

FrmLoad::FrmLoad(const system::Platform& platform, ChooserHost& host)
    : form(platform, ui::Window::Border::Sizable, "Select location of files"),
      Drive1(form),
      Dir1(form, platform.folders),
      File1Box(form, File1, platform.folders),
      Frame1(form, "The following are valid commands while watching the slideshow:"),
      cmdOk(form, "&Ok"),
      host_(host) {
    // Placed once: the controls keep their places when the window is resized.
    form.setClientSize(6450, 7755);
    form.centreOnScreen();
    Drive1.move(120, 120, 6255, 315);
    Dir1.move(120, 480, 6255, 2790);
    File1Box.move(120, 3360, 6255, 1845);
    Frame1.move(120, 5400, 6255, 1815);
    Frame1.setFont(ui::Font::sans(9.75f));
    // Labels and kKeyHelp both have kLabelCount entries, so index i pairs Label(i+1) with its
    // caption and place.
    for (size_t i = 0; i < Labels.size(); ++i) {
        const LabelPlace& place = kKeyHelp[i];
        auto label = std::make_unique<ui::Label>(Frame1, place.caption);
        label->setFont(ui::Font::sans(8.25f, place.bold));
        // The width is given as zero; setAutoSize follows, so the caption decides the width.
        label->move(place.left, place.top, 0, kLabelHeight);
        label->setAutoSize(true);
        Labels[i] = std::move(label);
    }
    cmdOk.move(2640, 7320, 1215, 375);

    // The handlers capture this; the controls are members, so they are destroyed together with the
    // FrmLoad they call back into.
    Dir1.onChange([this] { dir1Change(); });
    Drive1.onChange([this] { drive1Change(); });
    cmdOk.onClick([this] { cmdOkClick(); });
    form.onCloseBox([this] { host_.chooserClosed(); });
}

base::Result<std::unique_ptr<FrmLoad>> FrmLoad::create(const system::Platform& platform,
                                                       ChooserHost& host,
                                                       const std::string& startFolder) {
    // Plain new because the constructor is private and std::make_unique could not reach it.
    std::unique_ptr<FrmLoad> made(new FrmLoad(platform, host));
    if (base::Result<> loaded = made->formLoad(startFolder); !loaded.ok()) {
        return base::Failure{loaded.error()};
    }
    return made;
}

base::Result<> FrmLoad::formLoad(const std::string& startFolder) {
    if (base::Result<> opened = Dir1.setPath(startFolder); !opened.ok()) {
        return opened;  // the error names the folder and the reason
    }
    system::runPendingEvents();
    form.hide();
    return {};
}

void FrmLoad::dir1Change() {
    // A folder that vanished since it was listed just leaves the file list where it was.
    static_cast<void>(File1Box.setPath(Dir1.list(Dir1.listIndex())));
}

void FrmLoad::drive1Change() {
    // A drive that cannot be opened is no error: the folder lists stay where they were.
    static_cast<void>(Dir1.setPath(Drive1.list(Drive1.listIndex())));
}

void FrmLoad::cmdOkClick() {
    // Hidden before the host is told, as ChooserHost::startNewSlideshow expects the chooser to be
    // hidden by then.
    form.hide();
    host_.startNewSlideshow();
}

}  // namespace lumora::chooser
