#include "ui/application.h"

#include <QApplication>

namespace lumora::ui {

Application::Application(int& argc, char** argv)
    : application_(std::make_unique<QApplication>(argc, argv)) {}

Application::~Application() = default;

void Application::setUpForProgram() {
    QApplication::setApplicationName("lumora");
    QApplication::setQuitOnLastWindowClosed(false);
}

int Application::run() {
    return QApplication::exec();
}

}  // namespace lumora::ui
