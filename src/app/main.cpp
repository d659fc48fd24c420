// Starts the program on its start screen.
#include "app/run_program.h"
#include "ui/application.h"

int main(int argc, char** argv) {
    lumora::ui::Application application(argc, argv);
    return lumora::app::runProgram();
}
