#pragma once
// Opening a file that must be a regular one, never blocking on the way: a FIFO in its place
// would wait for a peer for good and a device would feed endless bytes, so both are refused
// before anything reads them.

#include <fcntl.h>
#include <sys/stat.h>

#include <string>

#include "base/result.h"
#include "base/unique_fd.h"

namespace lumora::base {

struct RegularFile {
    UniqueFd fd;  // still non-blocking, which a regular file ignores
    struct stat status;
};

// Opens `path` with `flags` (O_RDONLY, or O_WRONLY with O_CREAT and O_TRUNC for a new file,
// made 0666 less the umask). A failure's error is the bare reason, "not a regular file" or the
// system's text; the caller names the file.
Result<RegularFile> openRegularFile(const std::string& path, int flags = O_RDONLY);

}  // namespace lumora::base
