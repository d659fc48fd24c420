#pragma once

#include <QImage>
#include <QString>

namespace lumora::samples {

enum class RowOrder { BottomUp, TopDown };

// Uncompressed 24-bit true-colour TGA with the version 2 footer, which Qt's reader insists on.
// Returns an error message, or an empty string on success.
QString writeTga(const QImage& image, const QString& path, RowOrder order);

}  // namespace lumora::samples
