#pragma once
// The file list control's widget: draws a FileList. A list pointed at another folder is redrawn
// at once while the box is on screen, otherwise when it comes on screen: the scan points the
// chooser's list at every folder of the tree while the chooser is hidden. The list must outlive
// the box.

#include <string>
#include <vector>

#include "base/file_list.h"
#include "ui/controls.h"

class QListWidget;

namespace lumora::ui {

class FileListBox : public Control {
  public:
    FileListBox(Container& parent, base::FileList& files);
    ~FileListBox() override;

    std::vector<std::string> shownItems() const;  // what the widget lists, top to bottom

  private:
    QListWidget* listWidget() const;
    void listChanged();
    void refresh();

    base::FileList& files_;
    bool stale_ = true;  // the widget does not show the list as it is
};

}  // namespace lumora::ui
