#pragma once
// The installed layout the program runs from, made in a temporary folder: bin/lumora (a copy,
// since the program finds its collection through /proc/self/exe, which resolves links) and
// share/lumora/pictora with solid-colour pictures of known sizes in a few subfolders.

#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

namespace e2e {

struct CollectionPicture {
    QString relativePath;  // below the collection folder
    QSize size;            // natural size; empty for the unreadable file
    QColor colour;
    bool readable() const { return !size.isEmpty(); }
};

class PictureCollection {
  public:
    // Playlist positions by what each picture is there to show.
    enum Slot {
        kFitsAsIs,
        kLargerBothWays,
        kTooWide,
        kTooTall,
        kUnreadable,
        kAfterUnreadable,  // the show passes over the picture after an unreadable one
        kInSubfolder,
    };

    // Copies `program` into the prefix and writes the pictures; ok() tells whether it worked.
    explicit PictureCollection(const QString& program);
    // The same with only `playlist`, all in the collection's own folder.
    PictureCollection(const QString& program, std::vector<CollectionPicture> playlist);

    bool ok() const { return failure_.isEmpty(); }
    const QString& failure() const { return failure_; }
    QString programPath() const;
    QString folder() const;  // .../share/lumora/pictora, no trailing slash

    // In the program's playlist order: folder by folder as the scan lists them, names in order.
    const std::vector<CollectionPicture>& playlist() const { return playlist_; }
    // The folders the list file names after a scan of `start` (with trailing slashes).
    QStringList scannedFolders(const QString& start) const;

  private:
    bool write(const CollectionPicture& picture);
    bool copyExecutable(const QString& from, const QString& to);

    QTemporaryDir prefix_;
    std::vector<CollectionPicture> playlist_;
    QString failure_;
};

}  // namespace e2e
