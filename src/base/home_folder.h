#pragma once
// The user's home folder: $HOME when it is an absolute path, else the password database's entry
// (HOME is unset under some service managers); empty when neither gives one.

#include <string>

namespace lumora::base {

std::string homeFolder();

}  // namespace lumora::base
