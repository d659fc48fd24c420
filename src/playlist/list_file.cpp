#include "playlist/list_file.h"

#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/regular_file.h"

namespace lumora::playlist::Module1 {

namespace {

constexpr size_t kBufferSize = 1 << 16;

std::string reason(int err) {
    return std::strerror(err);
}

// Makes every missing folder on the way to `folder`, private to the user like the cache is.
base::Result<> makeFolders(const std::string& folder) {
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return base::Failure{"Cannot make the list file's folder: " + part + " (" +
                                 reason(errno) + ")"};
        }
        if (slash == std::string::npos) {
            return {};
        }
    }
}

// A regular file only, opened without blocking: a FIFO in its place would stop the scan for
// good (opened for writing it waits for a reader, for reading it waits for a writer), and a
// device would feed the reading pass endless bytes. On success the file goes to `file`.
base::Result<> openListFile(const std::string& path, int flags, const char* failure,
                            std::unique_ptr<std::FILE, FileCloser>& file) {
    base::Result<base::RegularFile> opened = base::openRegularFile(path, flags);
    if (!opened.ok()) {
        return base::Failure{failure + path + " (" + opened.error() + ")"};
    }
    base::UniqueFd& fd = opened.value().fd;
    std::FILE* stream = fdopen(fd.get(), (flags & O_ACCMODE) == O_RDONLY ? "rb" : "wb");
    if (!stream) {
        return base::Failure{failure + path + " (" + reason(errno) + ")"};
    }
    static_cast<void>(fd.release());  // the stream closes it now
    file.reset(stream);
    std::setvbuf(stream, nullptr, _IOFBF, kBufferSize);
    return {};
}

}  // namespace

base::Result<> ListFileWriter::open(const std::string& path) {
    path_ = path;
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        const std::string folder = path.substr(0, slash);
        struct stat st;
        if (stat(folder.c_str(), &st) != 0) {
            if (base::Result<> made = makeFolders(folder); !made.ok()) {
                return made;
            }
        }
    }
    file_.reset();
    return openListFile(path, O_WRONLY | O_CREAT | O_TRUNC, "Cannot write the list file: ", file_);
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

base::Result<> ListFileWriter::close() {
    std::FILE* f = file_.release();
    if (!f) {
        return {};
    }
    const bool writeFailed = std::ferror(f) != 0;
    errno = 0;
    const bool closeFailed = std::fclose(f) != 0;
    if (writeFailed || closeFailed) {
        std::string error = "Cannot write the list file: " + path_;
        if (errno != 0) {
            error += " (" + reason(errno) + ")";
        }
        return base::Failure{std::move(error)};
    }
    return {};
}

void ListFileWriter::discard() {
    if (file_) {
        __fpurge(file_.get());
        file_.reset();
    }
}

ListFileReader::~ListFileReader() {
    std::free(buffer_);
}

// Checked again: something else may have taken the file's place since it was written.
base::Result<> ListFileReader::open(const std::string& path) {
    path_ = path;
    file_.reset();
    return openListFile(path, O_RDONLY, "Cannot read the list file: ", file_);
}

base::Result<std::optional<std::string>> ListFileReader::next() {
    ssize_t length = getline(&buffer_, &capacity_, file_.get());
    if (length < 0) {
        if (std::ferror(file_.get()) != 0) {
            return base::Failure{"Cannot read the list file: " + path_};
        }
        return std::optional<std::string>();
    }
    if (length > 0 && buffer_[length - 1] == '\n') {
        --length;
    }
    if (length > 0 && buffer_[length - 1] == '\r') {
        --length;
    }
    return std::optional<std::string>(std::in_place, buffer_, static_cast<size_t>(length));
}

}  // namespace lumora::playlist::Module1
