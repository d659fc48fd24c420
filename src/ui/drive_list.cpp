/*
 * Turns the kernel's mount table into a list of mount points and shows them in a combo box.
 * mountedVolumes reads /proc/self/mounts whole, and volumesFromMounts parses it line by line into
 * sorted, unique, absolute points. DriveList keeps entries_ and index_ beside the combo. Both the
 * combo's own index changes and setListIndex end in choose, which runs the handler only when
 * index_ actually moves. setEntries blocks the combo's signals, so refilling it reports no change.
 */
#include "ui/drive_list.h"

#include <QComboBox>
#include <QFile>
#include <QSignalBlocker>
#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <sstream>

#include "base/folder_reader.h"

namespace lumora::ui {

namespace {

// Kernel and container plumbing, never a place for pictures.
constexpr std::array<std::string_view, 22> kPseudoTypes = {
    "autofs",    "binfmt_misc", "bpf",      "cgroup",         "cgroup2",    "configfs",
    "debugfs",   "devpts",      "devtmpfs", "efivarfs",       "fusectl",    "hugetlbfs",
    "mqueue",    "nsfs",        "proc",     "pstore",         "rpc_pipefs", "securityfs",
    "selinuxfs", "sysfs",       "tracefs",  "fuse.gvfsd-fuse"};

// Exact match against the table, so a type such as "fuse.sshfs" is kept while "fuse.gvfsd-fuse" is
// dropped.
bool isPseudo(std::string_view type) {
    return std::find(kPseudoTypes.begin(), kPseudoTypes.end(), type) != kPseudoTypes.end();
}

bool isOctal(char c) {
    return c >= '0' && c <= '7';
}

// The table writes space, tab, newline and backslash in names as \ooo.
std::string decodeField(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        // Needs three octal digits after the backslash; any other backslash is copied as it is.
        // "\040" gives (0<<6)|(4<<3)|0 = 32, a space. i += 3, plus the loop's step, skips all four
        // characters.
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) &&
            isOctal(field[i + 2]) && isOctal(field[i + 3])) {
            out += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) |
                                     (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> volumesFromMounts(std::string_view mounts) {
    std::vector<std::string> points;
    // Fields are split on whitespace, which is why names in the table escape their spaces.
    std::istringstream lines{std::string(mounts)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string device;
        std::string point;
        std::string type;
        // Lines with fewer than three fields are skipped. The type is tested before any decoding,
        // and the device is read only to reach the later fields.
        if (!(fields >> device >> point >> type) || isPseudo(type)) {
            continue;
        }
        point = decodeField(point);
        // Keeps only absolute points, and only the first mount of each. "/" is held back here so
        // it can be put first after sorting.
        if (point != "/" && !point.empty() && point.front() == '/' &&
            std::find(points.begin(), points.end(), point) == points.end()) {
            points.push_back(std::move(point));
        }
    }
    // Sorted with base::nameLess before "/" is put in front.
    std::sort(points.begin(), points.end(),
              [](const std::string& a, const std::string& b) { return base::nameLess(a, b); });
    points.insert(points.begin(), "/");  // always there, whatever its type
    return points;
}

std::vector<std::string> mountedVolumes() {
    std::ifstream in("/proc/self/mounts", std::ios::binary);
    if (!in) {
        // An unreadable table still yields the root.
        return {"/"};
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return volumesFromMounts(text);
}

DriveList::DriveList(Container& parent) : DriveList(parent, mountedVolumes()) {}

DriveList::DriveList(Container& parent, std::vector<std::string> entries)
    : Control(parent, new QComboBox) {
    combo()->setEditable(false);
    // The lambda captures this. It is disconnected in the destructor so it cannot run once the
    // control is gone.
    connection_ = QObject::connect(combo(), &QComboBox::currentIndexChanged,
                                   [this](int index) { choose(index); });
    setEntries(std::move(entries));
}

DriveList::~DriveList() {
    QObject::disconnect(connection_);
}

QComboBox* DriveList::combo() const {
    return static_cast<QComboBox*>(widget_.data());
}

void DriveList::setEntries(std::vector<std::string> entries) {
    entries_ = std::move(entries);
    // Blocks currentIndexChanged so clearing and refilling never reach choose.
    const QSignalBlocker quiet(combo());
    combo()->clear();
    for (const std::string& entry : entries_) {
        combo()->addItem(QFile::decodeName(QByteArray::fromStdString(entry)));
    }
    // index_ is set directly, so no handler runs. An empty list gives -1 and no current item.
    index_ = entries_.empty() ? -1 : 0;
    combo()->setCurrentIndex(index_);
}

std::string DriveList::list(int index) const {
    if (index < 0 || index >= listCount()) {
        return {};
    }
    return entries_[static_cast<size_t>(index)];
}

void DriveList::setListIndex(int index) {
    // Choosing the entry already chosen raises nothing.
    if (index < 0 || index >= listCount() || index == index_) {
        return;
    }
    {
        // Blocked so choose runs once, from the line below, instead of also through the signal.
        const QSignalBlocker quiet(combo());
        combo()->setCurrentIndex(index);
    }
    choose(index);
}

void DriveList::choose(int index) {
    // -1, the combo's "no current item", is ignored. So is a repeat of the current index.
    if (index < 0 || index == index_) {
        return;
    }
    index_ = index;
    // A copy, so the function object stays alive while it runs even if the control is destroyed.
    auto handler = handler_;  // the handler may destroy this control's window
    if (handler) {
        handler();
    }
}

}  // namespace lumora::ui
