#pragma once
// The file list control's widget: draws a FileList. A list pointed at another folder is redrawn
// at once while the box is on screen, otherwise when it comes on screen: the scan points the
// chooser's list at every folder of the tree while the chooser is hidden. The list must outlive
// the box.

#include <string>
#include <vector>

#include "base/file_list.h"
#include "base/folder_reader.h"
#include "base/result.h"
#include "system/folder_listing.h"
#include "ui/controls.h"

class QListWidget;

namespace lumora::ui {

class FileListBox : public Control {
  public:
    FileListBox(Container& parent, base::FileList& files, system::FolderReading reading = {});
    ~FileListBox() override;

    // Points the list at a folder, read off the window's thread: one that answers within the
    // patience is listed at once. A slower one leaves the list at its folder, the box reading
    // "Reading..." until it answers. A folder that cannot be read leaves the list where it was
    // (the error says why when it fails promptly); a list pointed elsewhere meanwhile (the scan
    // hands over its last folder) drops the listing.
    base::Result<> setPath(const std::string& folder);
    bool reading() const { return listing_.pending(); }

    std::vector<std::string> shownItems() const;  // what the widget lists, top to bottom

  private:
    QListWidget* listWidget() const;
    void filesArrived(const std::string& folder, base::Result<base::FolderEntries> listed);
    void listChanged();
    void redraw();
    void refresh();

    base::FileList& files_;
    bool stale_ = true;  // the widget does not show the list as it is
    system::FolderListing listing_;
};

}  // namespace lumora::ui
