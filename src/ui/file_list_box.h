#pragma once
// The file list control's widget: draws a FileList and redraws whenever the list is pointed at
// another folder. The list must outlive the box.

#include <string>
#include <vector>

#include "base/file_list.h"
#include "ui/controls.h"

class QListWidget;

namespace ui {

class FileListBox : public Control {
  public:
    FileListBox(Container& parent, FileList& files);
    ~FileListBox() override;

    FileList& files() { return files_; }
    std::vector<std::string> shownItems() const;  // what the widget lists, top to bottom

  private:
    QListWidget* listWidget() const;
    void refresh();

    FileList& files_;
};

}  // namespace ui
