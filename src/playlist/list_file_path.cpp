#include <cstdlib>

#include "base/home_folder.h"
#include "playlist/module1.h"

namespace Module1 {

std::string defaultListFilePath() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && cache[0] == '/') {
        return std::string(cache) + "/lumora/TEST.TXT";
    }
    return ui::homeFolder() + "/.cache/lumora/TEST.TXT";
}

}  // namespace Module1
