/*
 * Takes the install prefix as the parent of the running executable's folder and builds the sample
 * collection and decoder paths under it.
 */
#include "app/install_paths.h"

#include <filesystem>

namespace lumora::app {

std::string executableFolder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An unreadable /proc/self/exe gives "." here, which has no slash and so an empty prefix.
    return ec ? "." : self.parent_path().string();
}

namespace {

// The executable's folder is <prefix>/bin.
std::string installPrefix() {
    const std::string bin = executableFolder();
    const auto slash = bin.rfind('/');
    // For example, "/usr/bin" gives "/usr". A folder directly under the root, or one without a
    // slash, gives "", so the paths start at "/share".
    return slash == std::string::npos || slash == 0 ? "" : bin.substr(0, slash);
}

}  // namespace

std::string defaultPictureFolder() {
    return installPrefix() + "/share/lumora/pictora";
}

std::string decoderProgram() {
    return installPrefix() + "/libexec/lumora/lumora-decoder";
}

}  // namespace lumora::app
