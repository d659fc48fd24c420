#pragma once
// A temporary folder for one test, removed afterwards, with helpers to fill it with folders,
// plain files and small pictures of known sizes.

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testing_support {

class TempTree {
  public:
    TempTree() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumora-test-XXXXXX");
        root_ = ::mkdtemp(pattern.data());
    }
    ~TempTree() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& root() const { return root_; }
    std::string path(const std::string& relative) const { return root_ + "/" + relative; }

    std::string folder(const std::string& relative) const {
        std::filesystem::create_directories(path(relative));
        return path(relative);
    }
    std::string file(const std::string& relative, const std::string& content = "x") const {
        makeParent(relative);
        std::ofstream(path(relative), std::ios::binary) << content;
        return path(relative);
    }
    // A solid-colour picture; the format follows the name's ending unless given.
    std::string picture(const std::string& relative, int width, int height, QColor colour = Qt::red,
                        const char* format = nullptr) const {
        makeParent(relative);
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        image.save(QString::fromStdString(path(relative)), format);
        return path(relative);
    }

  private:
    void makeParent(const std::string& relative) const {
        std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
    }
    std::string root_;
};

}  // namespace testing_support
