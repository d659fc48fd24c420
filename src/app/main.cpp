// Starts the program on its start screen.

#include <QApplication>

#include "app/run_program.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return app::runProgram();
}
