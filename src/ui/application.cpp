#include "ui/application.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>

#include "ui/fonts.h"

namespace lumora::ui {

// Fontconfig is thread-safe and keeps one configuration per process, which Qt's font database
// then finds loaded.
Application::Application(int& argc, char** argv)
    : fontConfiguration_(std::async(std::launch::async, [] { FcInit(); })),
      application_(std::make_unique<QApplication>(argc, argv)) {}

Application::~Application() = default;

void Application::setUpForProgram() {
    QApplication::setApplicationName("lumora");
    QApplication::setQuitOnLastWindowClosed(false);
    // Every control is given the dialog font; as the default too, a line box made before its
    // font is set lays out its text in that font, and the desktop's own is never loaded.
    QApplication::setFont(toQFont(Font{}));
}

int Application::run() {
    return QApplication::exec();
}

}  // namespace lumora::ui
