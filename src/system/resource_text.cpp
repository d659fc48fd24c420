/*
 * Reads a whole file or Qt resource path through QFile into a byte string; failing to open it
 * gives an empty string.
 */
#include "system/resource_text.h"

#include <QFile>

namespace lumora::system {

std::string resourceText(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll().toStdString();
}

}  // namespace lumora::system
