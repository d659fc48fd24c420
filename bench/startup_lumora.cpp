// The program as it starts, ending at the start screen's first paint.
#include <QApplication>

#include "app/run_program.h"
#include "first_paint.h"
#include "ui/application.h"

using namespace lumora;

int main(int argc, char** argv) {
    app::startReadingOwnPictures();
    ui::Application application(argc, argv);  // as the program makes it
    bench::FirstPaint firstPaint;
    qApp->installEventFilter(&firstPaint);
    return app::runProgram(std::nullopt);
}
