#pragma once
// The directory list control: the opened folder under its ancestors, its subfolders below it,
// indexed the classic way. list(-1) is the opened folder, list(-2) its parent and so on up to
// "/"; list(0)..list(listCount()-1) are the subfolders' full paths, hidden ones left out, in
// name order. A click highlights an entry (listIndex), a double click opens it.
// Paths carry no trailing '/', except the root "/".
// Folders are listed off the window's thread (system::FolderListing): one that answers within
// the patience opens as if read in place; a slower one opens at once with "Reading..." under it,
// its subfolders filling in when it answers.

#include <QMetaObject>
#include <functional>
#include <string>
#include <vector>

#include "base/folder_reader.h"
#include "base/result.h"
#include "system/folder_listing.h"
#include "ui/controls.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace lumora::ui {

class DirList : public Control {
  public:
    explicit DirList(Container& parent, system::FolderReading reading = {});
    ~DirList() override;

    // The opened folder; empty until one is opened.
    const std::string& path() const { return path_; }
    // Opens a folder (relative paths are taken from the working folder). On success listIndex
    // becomes -1 and the change handler runs, even for the folder already open, which is
    // listed again. A folder that is missing or cannot be listed leaves everything as it was
    // and the error says why. A folder slower than the patience is opened (and the handler run)
    // at once; should it fail then, it stays opened with nothing under it. Opening another
    // folder meanwhile drops its listing.
    base::Result<> setPath(const std::string& folder);
    // The opened folder's subfolders are still being read.
    bool reading() const { return listing_.pending(); }

    std::string list(int index) const;  // empty text outside the range above
    int listCount() const { return static_cast<int>(subfolders_.size()); }
    int listIndex() const { return index_; }
    // Highlights list(index): nothing is opened and no change event runs. Indexes outside the
    // range above are ignored.
    void setListIndex(int index);
    void onChange(std::function<void()> handler) { handler_ = std::move(handler); }

  private:
    QTreeWidget* tree() const;
    bool inRange(int index) const;
    void takeSubfolders(const std::vector<std::string>& names);
    void subfoldersArrived(base::Result<base::FolderEntries> listed);
    void rebuild();
    void open(int index);

    std::string path_;
    std::vector<std::string> ancestry_;  // "/" down to the opened folder
    std::vector<std::string> subfolders_;
    int index_ = -1;
    std::function<void()> handler_;
    std::vector<QMetaObject::Connection> connections_;
    system::FolderListing listing_;
};

}  // namespace lumora::ui
