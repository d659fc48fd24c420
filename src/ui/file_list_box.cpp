#include "ui/file_list_box.h"

#include <QFile>
#include <QListWidget>
#include <QStringList>

namespace ui {

FileListBox::FileListBox(Container& parent, FileList& files)
    : Control(parent, new QListWidget), files_(files) {
    listWidget()->setSelectionMode(QAbstractItemView::SingleSelection);
    files_.onChanged = [this] { refresh(); };
    refresh();
}

FileListBox::~FileListBox() {
    files_.onChanged = nullptr;
}

QListWidget* FileListBox::listWidget() const {
    return static_cast<QListWidget*>(widget_.data());
}

void FileListBox::refresh() {
    if (!widget_) {
        return;  // the window went first
    }
    QStringList names;
    const int count = files_.listCount();
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        names.append(QFile::decodeName(QByteArray::fromStdString(files_.list(i))));
    }
    QListWidget* w = listWidget();
    w->clear();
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
        items.push_back(QFile::encodeName(w->item(i)->text()).toStdString());
    }
    return items;
}

}  // namespace ui
