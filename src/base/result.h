#pragma once
// What a step at a module's edge gives back: whether it worked and, when not, why.

#include <string>
#include <utility>

namespace ui {

struct Result {
    bool ok = true;
    std::string error;  // the folder or file concerned and the reason

    static Result failure(std::string why) { return {false, std::move(why)}; }
};

}  // namespace ui
