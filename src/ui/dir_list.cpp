#include "ui/dir_list.h"

#include <QFile>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <filesystem>
#include <optional>
#include <utility>

namespace lumora::ui {

namespace {

constexpr int kIndexRole = Qt::UserRole;  // absent on the "Reading..." row

// The folder icons come from the style's icon theme, and the first one asked for makes Qt list
// and load its icon engine plugins. The show keeps a hidden chooser for its file list; that one
// never needs them, so a tree sets its icons only once it is seen.
void setFolderIcons(QTreeWidget* t) {
    const QIcon openIcon = t->style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = t->style()->standardIcon(QStyle::SP_DirClosedIcon);
    for (QTreeWidgetItemIterator it(t); *it; ++it) {
        const QVariant index = (*it)->data(0, kIndexRole);
        if (index.isValid()) {
            (*it)->setIcon(0, index.toInt() < 0 ? openIcon : closedIcon);
        }
    }
}

// Every level is always open, so the expand arrows would only be noise; the indent stays.
class FolderTree : public QTreeWidget {
  protected:
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}
    void showEvent(QShowEvent* event) override {
        QTreeWidget::showEvent(event);
        setFolderIcons(this);
    }
};

// The folder's names from the root down; "." and ".." are resolved by name, without asking the
// file system, so a list entry always names its place in the list.
std::vector<std::string> partsOf(const std::string& folder) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    if (ec) {
        absolute = std::filesystem::path("/") / folder;  // no working folder
    }
    std::vector<std::string> parts;
    for (const std::filesystem::path& part : absolute.lexically_normal().relative_path()) {
        if (!part.empty() && part != "..") {  // ".." above the root stays at the root
            parts.push_back(part.string());
        }
    }
    return parts;
}

std::string child(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

QString shownName(const std::string& name) {
    return QFile::decodeName(QByteArray::fromStdString(name));
}

}  // namespace

DirList::DirList(Container& parent, system::FolderReading reading)
    : Control(parent, new FolderTree), listing_(std::move(reading)) {
    QTreeWidget* t = tree();
    t->setHeaderHidden(true);
    t->setColumnCount(1);
    t->setRootIsDecorated(false);
    t->setItemsExpandable(false);
    t->setExpandsOnDoubleClick(false);
    t->setIndentation(12);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    // A click or the arrow keys move the highlight; a double click opens.
    connections_.push_back(QObject::connect(t, &QTreeWidget::currentItemChanged,
                                            [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
                                                if (item && item->data(0, kIndexRole).isValid()) {
                                                    index_ = item->data(0, kIndexRole).toInt();
                                                }
                                            }));
    connections_.push_back(
        QObject::connect(t, &QTreeWidget::itemDoubleClicked, [this](QTreeWidgetItem* item, int) {
            if (item->data(0, kIndexRole).isValid()) {
                open(item->data(0, kIndexRole).toInt());
            }
        }));
}

DirList::~DirList() {
    for (const QMetaObject::Connection& connection : connections_) {
        QObject::disconnect(connection);
    }
}

QTreeWidget* DirList::tree() const {
    return static_cast<QTreeWidget*>(widget_.data());
}

base::Result<> DirList::setPath(const std::string& folder) {
    if (folder.empty()) {
        return base::Failure{"No folder was given"};
    }
    const std::vector<std::string> parts = partsOf(folder);
    std::vector<std::string> ancestry{"/"};
    for (const std::string& part : parts) {
        ancestry.push_back(child(ancestry.back(), part));
    }
    std::optional<base::Result<base::FolderEntries>> read = listing_.list(
        ancestry.back(), base::Listing::FoldersOnly,
        [this](base::Result<base::FolderEntries> late) { subfoldersArrived(std::move(late)); });
    if (read && !read->ok()) {
        return base::Failure{read->error()};
    }
    path_ = ancestry.back();
    ancestry_ = std::move(ancestry);
    subfolders_.clear();
    if (read) {
        takeSubfolders(read->value().folders);
    }
    index_ = -1;
    rebuild();
    auto handler = handler_;  // the handler may destroy this control's window
    if (handler) {
        handler();
    }
    return {};
}

void DirList::takeSubfolders(const std::vector<std::string>& names) {
    subfolders_.clear();
    subfolders_.reserve(names.size());
    for (const std::string& name : names) {
        subfolders_.push_back(child(path_, name));
    }
}

// The folder was opened already; only its subfolders come now. A highlight moved meanwhile
// (to a parent, the only rows there were) stays.
void DirList::subfoldersArrived(base::Result<base::FolderEntries> listed) {
    if (listed.ok()) {
        takeSubfolders(listed.value().folders);
    }
    const int highlighted = index_;
    rebuild();
    setListIndex(highlighted);
}

void DirList::rebuild() {
    QTreeWidget* t = tree();
    const QSignalBlocker quiet(t);
    t->clear();

    QTreeWidgetItem* parent = nullptr;
    const int depth = static_cast<int>(ancestry_.size());
    for (int level = 0; level < depth; ++level) {
        const std::string& folder = ancestry_[static_cast<size_t>(level)];
        const std::string name = level == 0 ? folder : folder.substr(folder.rfind('/') + 1);
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(t);
        item->setText(0, shownName(name));
        item->setData(0, kIndexRole, level - depth);
        parent = item;
    }
    for (int i = 0; i < listCount(); ++i) {
        const std::string& folder = subfolders_[static_cast<size_t>(i)];
        auto* item = new QTreeWidgetItem(parent);
        item->setText(0, shownName(folder.substr(folder.rfind('/') + 1)));
        item->setData(0, kIndexRole, i);
    }
    if (reading() && parent) {
        auto* item = new QTreeWidgetItem(parent);
        item->setText(0, QString::fromUtf8(kReadingCaption));
        item->setFlags(Qt::NoItemFlags);  // greyed, and never highlighted or opened
    }
    if (t->isVisible()) {
        setFolderIcons(t);
    }
    t->expandAll();
    if (parent) {
        t->setCurrentItem(parent);
        t->scrollToItem(parent);
    }
}

bool DirList::inRange(int index) const {
    return index >= -static_cast<int>(ancestry_.size()) && index < listCount();
}

std::string DirList::list(int index) const {
    if (!inRange(index)) {
        return {};
    }
    if (index < 0) {
        return ancestry_[ancestry_.size() - static_cast<size_t>(-index)];
    }
    return subfolders_[static_cast<size_t>(index)];
}

void DirList::setListIndex(int index) {
    if (!inRange(index)) {
        return;
    }
    index_ = index;
    QTreeWidget* t = tree();
    const QSignalBlocker quiet(t);
    for (QTreeWidgetItemIterator it(t); *it; ++it) {
        if ((*it)->data(0, kIndexRole).toInt() == index) {
            t->setCurrentItem(*it);
            break;
        }
    }
}

void DirList::open(int index) {
    // A folder gone since it was listed stays in the list; there is nothing to open.
    static_cast<void>(setPath(list(index)));
}

}  // namespace lumora::ui
