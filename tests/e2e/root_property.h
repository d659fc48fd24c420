#pragma once
// Properties of the X server's root window, set the way a colour manager or a window manager
// sets them, for the program to find when it starts.

#include <QByteArray>
#include <QString>

namespace e2e {

// 8-bit CARDINAL data of any length (sent in pieces, as no one request holds more than 16 MB).
bool setRootProperty(const QString& display, const char* name, const QByteArray& bytes);
bool removeRootProperty(const QString& display, const char* name);

}  // namespace e2e
