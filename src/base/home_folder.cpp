/*
 * Finds the home folder from an absolute $HOME first, then from the password entry for the real
 * user ID.
 */
#include "base/home_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace lumora::base {

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        return home;
    }
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        return pw->pw_dir;
    }
    return {};
}

}  // namespace lumora::base
