#pragma once
// The shared start of both generators: a GUI application without a screen (drawing text needs
// one), one argument naming the output folder, and the errors printed at the end.

#include <QDir>
#include <QStringList>
#include <functional>

// Runs `generate` on the output folder; returns the process exit status.
int runGenerator(int argc, char* argv[], const char* name,
                 const std::function<QStringList(const QDir&)>& generate);
