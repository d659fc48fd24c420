/*
 * Shows a base::FileList in a QListWidget and lists folders through system::FolderListing, which
 * either answers at once or calls back later. setPath hands a prompt listing straight to the
 * FileList; a late one arrives in filesArrived. Every change the FileList reports goes through
 * listChanged, which drops any pending listing and redraws. Redraws are deferred through stale_: a
 * hidden widget is only marked stale, and ShowWatcher refreshes it when it is shown.
 */
#include "ui/file_list_box.h"

#include <QEvent>
#include <QFile>
#include <QListWidget>
#include <QStringList>
#include <optional>
#include <utility>

namespace lumora::ui {
namespace {

// Runs a handler whenever the widget it watches comes on screen.
class ShowWatcher : public QObject {
  public:
    // Parented to the watched widget, so Qt deletes it together with that widget.
    ShowWatcher(QWidget* watched, std::function<void()> onShow)
        : QObject(watched), onShow_(std::move(onShow)) {
        watched->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            onShow_();
        }
        // Never consumes the show event, so the widget still receives it.
        return false;
    }

  private:
    std::function<void()> onShow_;
};

}  // namespace

FileListBox::FileListBox(Container& parent, base::FileList& files, system::FolderReading reading)
    : Control(parent, new QListWidget), files_(files), listing_(std::move(reading)) {
    listWidget()->setSelectionMode(QAbstractItemView::SingleSelection);
    // Takes over the list's onChanged. The destructor clears it because the list outlives the box.
    files_.onChanged = [this] { listChanged(); };
    // The pointer is not kept; the widget owns the watcher.
    new ShowWatcher(widget_, [this] {
        if (stale_) {
            refresh();
        }
    });
}

FileListBox::~FileListBox() {
    files_.onChanged = nullptr;
}

QListWidget* FileListBox::listWidget() const {
    return static_cast<QListWidget*>(widget_.data());
}

base::Result<> FileListBox::setPath(const std::string& folder) {
    std::optional<base::Result<base::FolderEntries>> read = listing_.list(
        folder, base::Listing::FilesOnly, [this, folder](base::Result<base::FolderEntries> late) {
            filesArrived(folder, std::move(late));
        });
    // No result yet means the listing is still on its way.
    if (!read) {
        redraw();  // "Reading..."
        return {};
    }
    if (!read->ok()) {
        return base::Failure{read->error()};
    }
    files_.setListing(folder, std::move(read->value().files));
    return {};
}

void FileListBox::filesArrived(const std::string& folder,
                               base::Result<base::FolderEntries> listed) {
    if (listed.ok()) {
        files_.setListing(folder, std::move(listed.value().files));
    } else {
        redraw();  // the list where it was, without "Reading..."
    }
}

// Whoever pointed the list elsewhere has the last word over a listing still on its way.
void FileListBox::listChanged() {
    // Dropped before redrawing, since refresh chooses between "Reading..." and the files by
    // reading().
    listing_.drop();
    redraw();
}

void FileListBox::redraw() {
    stale_ = true;
    // widget_ can be null once the window is gone; then the box only stays marked stale.
    if (widget_ && widget_->isVisible()) {
        refresh();
    }
}

void FileListBox::refresh() {
    if (!widget_) {
        return;  // the window went first
    }
    stale_ = false;
    QListWidget* w = listWidget();
    w->clear();
    // While a listing is pending, only the caption row is shown, none of the list.
    if (reading()) {
        auto* item = new QListWidgetItem(QString::fromUtf8(kReadingCaption), w);
        item->setFlags(Qt::NoItemFlags);  // greyed, and never selected
        return;
    }
    QStringList names;
    const int count = files_.listCount();
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        names.append(QFile::decodeName(QByteArray::fromStdString(files_.list(i))));
    }
    w->addItems(names);
}

std::vector<std::string> FileListBox::shownItems() const {
    std::vector<std::string> items;
    if (!widget_) {
        return items;
    }
    const QListWidget* w = listWidget();
    items.reserve(static_cast<size_t>(w->count()));
    for (int i = 0; i < w->count(); ++i) {
        // encodeName turns each shown name back into bytes, reversing the decodeName used in
        // refresh. While reading, this returns the caption row.
        items.push_back(QFile::encodeName(w->item(i)->text()).toStdString());
    }
    return items;
}

}  // namespace lumora::ui
