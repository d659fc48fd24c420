#pragma once
// Loads a picture file by its path (raw bytes, so any file name works): the decoded picture, or
// why not (a missing, unreadable or unsupported file; empty text names no file). The natural
// size is the upright size after the file's orientation tag has been applied.
//
// A picture larger than the bounds given is decoded reduced, at the size it will be shown, so a
// camera photo never costs its full size in memory. The format is recognised by content.

#include <sys/types.h>

#include <optional>
#include <string>

#include "base/result.h"
#include "base/unique_fd.h"
#include "system/decode_abandon.h"
#include "system/picture.h"

namespace lumora::system {

// Tells whether a file is still the one that was read: a picture decoded ahead of time is only
// used while its file is unchanged. The change time moves with a new mode or owner, and with a
// rewrite whose modification time was set back.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
    bool operator==(const FileStamp&) const = default;

    // The stamp of the file at `path` now, looked up without opening it: nothing when it is
    // gone or no longer a regular file. A file made unreadable since shows by its change time.
    static std::optional<FileStamp> of(const std::string& path);
};

// A picture file open for reading, and the stamp of what was opened.
struct OpenPicture {
    base::UniqueFd fd;
    FileStamp stamp;
};

// Opens a picture file for reading: regular files only, never blocking, so a FIFO or a device
// named like a picture cannot hang the show. A failure's error is the bare reason.
base::Result<OpenPicture> openPictureFile(const std::string& path);

// A file the loader opened: the stamp of what it opened and read, and the picture decoded from
// it or why not.
struct DecodedFile {
    FileStamp stamp;
    base::Result<Picture> picture;
};

class PictureLoader {
  public:
    virtual ~PictureLoader() = default;
    // Called when a slideshow starts: a loader that needs time to get ready starts now.
    virtual void prepare() {}
    // `maxWidth` and `maxHeight` (pixels; 0 for no limit) bound the decoded size: a larger
    // picture is decoded reduced to fit, keeping its proportions and natural size. Safe to call
    // from any thread. The file is always opened here (openPictureFile), whatever decodes it.
    base::Result<Picture> load(const std::string& path, int maxWidth = 0, int maxHeight = 0);
    // The same, with the stamp of the file it opened once and decoded, for a decode that another
    // thread may give up through `abandon`: it then comes back at once, as a failed picture
    // nobody reads. A failure when the file could not be opened.
    base::Result<DecodedFile> loadAbandonable(const std::string& path, int maxWidth, int maxHeight,
                                              DecodeAbandon& abandon);

  protected:
    // Decodes the open regular file `fd`. The program's loader hands it to the decoder process
    // (decoder::WorkerLoader); tests and tools decode in process (formats::InProcessLoader).
    virtual base::Result<Picture> decodeOpenFile(int fd, int maxWidth, int maxHeight,
                                                 DecodeAbandon& abandon) = 0;
};

}  // namespace lumora::system
