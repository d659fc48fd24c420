#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "playlist/module1.h"

namespace Module1 {

std::string defaultListFilePath() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && cache[0] == '/') {
        return std::string(cache) + "/lumora/TEST.TXT";
    }
    std::string home;
    if (const char* env = std::getenv("HOME"); env && env[0] != '\0') {
        home = env;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;  // HOME unset, as under some service managers
    }
    return home + "/.cache/lumora/TEST.TXT";
}

}  // namespace Module1
