/*
 * Finds the scan's list file under the XDG cache folder, or else under the home folder's .cache.
 */
#include <cstdlib>

#include "base/home_folder.h"
#include "playlist/module1.h"

namespace lumora::playlist::Module1 {

std::string defaultListFilePath() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // An empty or relative XDG_CACHE_HOME is ignored.
    if (cache && cache[0] == '/') {
        return std::string(cache) + "/lumora/TEST.TXT";
    }
    return base::homeFolder() + "/.cache/lumora/TEST.TXT";
}

}  // namespace lumora::playlist::Module1
