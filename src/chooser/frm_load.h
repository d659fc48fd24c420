#pragma once
// The folder chooser: a drive list, a directory list and the opened folder's files, the
// slideshow's key help, and Ok to start a new slideshow from the selected folder. Created hidden.
// Its lists read folders off the window's thread, so a folder on a slow share never holds up Ok
// or the close box: such a folder opens at once and its lists read "Reading..." until it answers.
//
// The key help labels, Labels[0] being Label1: Label1..Label10 are the left half row by row,
// key then action (Esc:, End Program, Enter:, ...); Label11..Label20 the right half the same way
// (F6:, Show/Hide File Progress, F7:, ...).

#include <array>
#include <memory>
#include <string>

#include "base/file_list.h"
#include "base/result.h"
#include "system/platform.h"
#include "ui/controls.h"
#include "ui/dir_list.h"
#include "ui/drive_list.h"
#include "ui/file_list_box.h"
#include "ui/window.h"

namespace lumora::chooser {

// What the chooser asks of the rest of the program.
class ChooserHost {
  public:
    virtual ~ChooserHost() = default;
    virtual void startNewSlideshow() = 0;  // after Ok; the chooser is hidden by then
    virtual void chooserClosed() = 0;      // the close box
};

class FrmLoad {
  public:
    static constexpr int kLabelCount = 20;

    // Builds the window with `startFolder` opened, lets pending events run and leaves the
    // chooser hidden (the slideshow that reads it always exists by then), then hands it over. A
    // start folder that cannot be opened is a failure that names the folder and the reason; one
    // that takes longer than the patience to answer is taken, and fills in when it answers.
    static base::Result<std::unique_ptr<FrmLoad>> create(const system::Platform& platform,
                                                         ChooserHost& host,
                                                         const std::string& startFolder);

    std::string selectedFolder() const { return Dir1.list(Dir1.listIndex()); }
    base::FileList& fileList() { return File1; }

    void show() { form.show(); }
    void hide() { form.hide(); }
    bool visible() const { return form.visible(); }

    // The window and its controls, in creation order.
    ui::Window form;
    ui::DriveList Drive1;
    ui::DirList Dir1;
    base::FileList File1;
    ui::FileListBox File1Box;
    ui::Frame Frame1;
    std::array<std::unique_ptr<ui::Label>, kLabelCount> Labels;
    ui::Button cmdOk;

  private:
    FrmLoad(const system::Platform& platform, ChooserHost& host);

    base::Result<> formLoad(const std::string& startFolder);
    void dir1Change();
    void drive1Change();
    void cmdOkClick();

    ChooserHost& host_;
};

}  // namespace lumora::chooser
