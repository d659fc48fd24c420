#include "app/install_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace app {

std::string executableFolder() {
    std::vector<char> buffer(4096);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) {
        return ".";
    }
    std::string path(buffer.data(), static_cast<size_t>(n));
    const auto slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

namespace {

// The executable's folder is <prefix>/bin.
std::string installPrefix() {
    const std::string bin = executableFolder();
    const auto slash = bin.rfind('/');
    return slash == std::string::npos || slash == 0 ? "" : bin.substr(0, slash);
}

}  // namespace

std::string defaultPictureFolder() {
    return installPrefix() + "/share/lumora/pictora";
}

std::string decoderProgram() {
    return installPrefix() + "/libexec/lumora/lumora-decoder";
}

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        return home;
    }
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        return pw->pw_dir;
    }
    return "/";
}

}  // namespace app
