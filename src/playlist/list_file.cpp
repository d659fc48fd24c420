#include "playlist/list_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace Module1 {

namespace {

constexpr size_t kBufferSize = 1 << 16;

std::string reason(int err) {
    return std::strerror(err);
}

// Makes every missing folder on the way to `folder`, private to the user like the cache is.
bool makeFolders(const std::string& folder, std::string* error) {
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            *error = "Cannot make the list file's folder: " + part + " (" + reason(errno) + ")";
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

}  // namespace

bool ListFileWriter::open(const std::string& path, std::string* error) {
    path_ = path;
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        const std::string folder = path.substr(0, slash);
        struct stat st;
        if (stat(folder.c_str(), &st) != 0 && !makeFolders(folder, error)) {
            return false;
        }
    }
    // A regular file only, opened without blocking: a FIFO in its place would stop the scan for
    // good, and a device would feed the reading pass endless bytes.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = "Cannot write the list file: " + path + " (" + reason(errno) + ")";
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *error = "Cannot write the list file: " + path + " (not a regular file)";
        return false;
    }
    file_.reset(fdopen(fd, "wb"));
    if (!file_) {
        *error = "Cannot write the list file: " + path + " (" + reason(errno) + ")";
        ::close(fd);
        return false;
    }
    std::setvbuf(file_.get(), nullptr, _IOFBF, kBufferSize);
    return true;
}

void ListFileWriter::writeLine(std::string_view folder, std::string_view name) {
    std::FILE* f = file_.get();
    std::fwrite(folder.data(), 1, folder.size(), f);
    if (!name.empty()) {
        std::fwrite(name.data(), 1, name.size(), f);
        std::fputc('/', f);
    }
    std::fwrite("\r\n", 1, 2, f);
}

bool ListFileWriter::close(std::string* error) {
    std::FILE* f = file_.release();
    if (!f) {
        return true;
    }
    const bool writeFailed = std::ferror(f) != 0;
    errno = 0;
    const bool closeFailed = std::fclose(f) != 0;
    if (writeFailed || closeFailed) {
        *error = "Cannot write the list file: " + path_;
        if (errno != 0) {
            *error += " (" + reason(errno) + ")";
        }
        return false;
    }
    return true;
}

ListFileReader::~ListFileReader() {
    std::free(buffer_);
}

bool ListFileReader::open(const std::string& path, std::string* error) {
    file_.reset(std::fopen(path.c_str(), "rbe"));
    if (!file_) {
        *error = "Cannot read the list file: " + path + " (" + reason(errno) + ")";
        return false;
    }
    std::setvbuf(file_.get(), nullptr, _IOFBF, kBufferSize);
    return true;
}

bool ListFileReader::next(std::string& line) {
    ssize_t length = getline(&buffer_, &capacity_, file_.get());
    if (length < 0) {
        return false;
    }
    if (length > 0 && buffer_[length - 1] == '\n') {
        --length;
    }
    if (length > 0 && buffer_[length - 1] == '\r') {
        --length;
    }
    line.assign(buffer_, static_cast<size_t>(length));
    return true;
}

bool ListFileReader::failed() const {
    return std::ferror(file_.get()) != 0;
}

}  // namespace Module1
