// The program as it starts, ending at the start screen's first paint.
#include <QApplication>

#include "app/run_program.h"
#include "first_paint.h"

using namespace lumora;

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    bench::FirstPaint firstPaint;
    application.installEventFilter(&firstPaint);
    return app::runProgram(std::nullopt);
}
