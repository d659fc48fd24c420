#pragma once
// A temporary folder for one test, removed with everything in it afterwards (folders a test
// locked and links included), with helpers to fill it with folders, files, links and pictures.

#include <QColor>
#include <string>

namespace testing_support {

class TempTree {
  public:
    // Memory: on memory-backed storage when the machine has it, for tests that make and scan
    // hundreds of small trees, which a busy disk would slow to seconds.
    enum class Storage { Disk, Memory };

    explicit TempTree(Storage storage = Storage::Disk);
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    bool ok() const { return !root_.empty(); }
    // The tree's folder, without a trailing '/'.
    const std::string& root() const { return root_; }
    std::string path(const std::string& relative) const { return root_ + "/" + relative; }

    // Each makes the folders above it as needed and returns the full path.
    std::string folder(const std::string& relative) const;
    std::string file(const std::string& relative, const std::string& content = "x") const;
    // A solid-colour picture; the format follows the name's ending unless given.
    std::string picture(const std::string& relative, int width, int height, QColor colour = Qt::red,
                        const char* format = nullptr) const;
    void link(const std::string& target, const std::string& relative) const;

    // Removes a file or a whole folder, links not followed, locked folders opened first.
    static void removeAll(const std::string& target);

  private:
    std::string root_;
};

std::string readBytes(const std::string& file);

// Locks a folder against listing (mode 000); root feels it only without its rights.
void lockFolder(const std::string& folder);

}  // namespace testing_support
