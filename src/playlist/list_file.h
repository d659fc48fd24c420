#pragma once
// The list file: one folder per line, each line ending in CR LF, names as raw bytes.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace lumora::playlist::Module1 {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

class ListFileWriter {
  public:
    // Makes the file's folder when missing, then creates or truncates the file.
    base::Result<> open(const std::string& path);
    // Writes `folder` followed, when `name` is not empty, by `name` and '/'.
    void writeLine(std::string_view folder, std::string_view name = {});
    // Flushes and closes; reports a write that failed on the way.
    base::Result<> close();
    // Closes without writing what is still buffered: an abandoned scan, which may come back from
    // a slow folder long after a newer scan rewrote the file, adds nothing to it.
    void discard();

  private:
    std::string path_;
    std::unique_ptr<std::FILE, FileCloser> file_;
};

class ListFileReader {
  public:
    ListFileReader() = default;
    ListFileReader(const ListFileReader&) = delete;
    ListFileReader& operator=(const ListFileReader&) = delete;
    ~ListFileReader();

    base::Result<> open(const std::string& path);
    // The next line without its line end, nothing at the end of the file, or a failure when the
    // file could not be read.
    base::Result<std::optional<std::string>> next();

  private:
    std::string path_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    char* buffer_ = nullptr;  // getline's buffer, reused for every line
    size_t capacity_ = 0;
};

}  // namespace lumora::playlist::Module1
