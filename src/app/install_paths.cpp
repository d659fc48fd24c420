#include "app/install_paths.h"

#include <filesystem>

namespace app {

std::string executableFolder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? "." : self.parent_path().string();
}

std::string defaultPictureFolder() {
    // The executable's folder is <prefix>/bin; the collection is <prefix>/share/lumora/pictora.
    const std::string bin = executableFolder();
    const auto slash = bin.rfind('/');
    const std::string prefix = slash == std::string::npos || slash == 0 ? "" : bin.substr(0, slash);
    return prefix + "/share/lumora/pictora";
}

}  // namespace app
