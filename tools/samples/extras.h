#pragma once

#include <QDir>
#include <QString>

namespace lumora::samples {

// The files in the collection that the program must pass over: two text files and a PNG, a
// format it does not collect. Returns an error message, or an empty string on success.
QString writeExtras(const QDir& root);

}  // namespace lumora::samples
