#pragma once

#include <QImage>

namespace lumora::art {

// The start screen's backdrop: a lakeside landscape at late afternoon under the title.
QImage drawBackground();

}  // namespace lumora::art
