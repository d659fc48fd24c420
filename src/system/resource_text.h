#pragma once
// Text compiled into the program as a resource.

#include <string>

namespace lumora::system {

std::string resourceText(const std::string& path);  // empty when there is no such resource

}  // namespace lumora::system
