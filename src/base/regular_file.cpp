/*
 * Opens a path without blocking and hands it back only when the open descriptor is a regular file.
 */
#include "base/regular_file.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace lumora::base {

Result<RegularFile> openRegularFile(const std::string& path, int flags) {
    RegularFile file{
        UniqueFd(::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666)), {}};
    if (file.fd.get() < 0) {
        return Failure{std::strerror(errno)};
    }
    // Checked with fstat on the open descriptor, not the path, so the file tested is the one
    // returned.
    if (::fstat(file.fd.get(), &file.status) != 0 || !S_ISREG(file.status.st_mode)) {
        return Failure{"not a regular file"};
    }
    return file;
}

}  // namespace lumora::base
