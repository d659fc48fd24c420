#pragma once
// The drive list control: a combo box of the mounted volumes, "/" first. Choosing an entry, by
// the user or by setListIndex, raises the change handler.

#include <QMetaObject>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/controls.h"

class QComboBox;

namespace lumora::ui {

class DriveList : public Control {
  public:
    // Filled with the volumes mounted now.
    explicit DriveList(Container& parent);
    DriveList(Container& parent, std::vector<std::string> entries);
    ~DriveList() override;

    // Replaces the entries; the first one is chosen, without a change event.
    void setEntries(std::vector<std::string> entries);

    int listCount() const { return static_cast<int>(entries_.size()); }
    std::string list(int index) const;  // empty text outside 0..listCount()-1
    int listIndex() const { return index_; }
    // Out-of-range indexes are ignored; choosing another entry raises the change handler.
    void setListIndex(int index);
    void onChange(std::function<void()> handler) { handler_ = std::move(handler); }

  private:
    QComboBox* combo() const;
    void choose(int index);

    std::vector<std::string> entries_;
    int index_ = -1;
    std::function<void()> handler_;
    QMetaObject::Connection connection_;
};

// The mount points worth browsing in a mounts table (the /proc/self/mounts format): pseudo file
// systems left out, each point once, escapes decoded, "/" first and the rest in name order.
std::vector<std::string> volumesFromMounts(std::string_view mounts);

// volumesFromMounts of /proc/self/mounts; just "/" when that cannot be read.
std::vector<std::string> mountedVolumes();

}  // namespace lumora::ui
