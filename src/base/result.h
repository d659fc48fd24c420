#pragma once
// What a step at a module's edge gives back: whether it worked and, when not, why. A step that
// also hands back something fills an out-parameter and returns this.

#include <string>
#include <utility>

namespace lumora::base {

struct [[nodiscard]] Result {
    bool ok = true;
    std::string error;  // the folder or file concerned and the reason

    static Result failure(std::string why) { return {false, std::move(why)}; }
};

}  // namespace lumora::base
