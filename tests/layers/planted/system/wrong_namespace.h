// A planted fault for the layer check: a file of system that declares its names in ui's namespace.
#pragma once

namespace lumora::ui {

int plantedInTheWrongLayer();

}  // namespace lumora::ui
