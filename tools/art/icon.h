#pragma once

#include <QImage>

namespace lumora::art {

// The program's icon, a framed picture of a sun over two hills, drawn at `size` × `size`.
// lumora.svg is the same drawing by hand; keep the two alike.
QImage drawIcon(int size);

}  // namespace lumora::art
