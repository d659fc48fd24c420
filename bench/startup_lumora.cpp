// The program as it starts (the same steps as its main), ending at the start screen's first paint.
#include <QApplication>

#include "app/install_paths.h"
#include "app/program.h"
#include "first_paint.h"
#include "playlist/module1.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    bench::FirstPaint firstPaint;
    application.installEventFilter(&firstPaint);
    QApplication::setApplicationName("lumora");
    QApplication::setQuitOnLastWindowClosed(false);

    ui::RealClock clock;
    ui::PointerCounter pointer;
    ui::PictureLoader loader;
    ui::ProgramEnd programEnd(clock);
    programEnd.onEnd(&ui::ProgramEnd::exitProcess);
    const ui::Platform platform{clock, pointer, ui::Screen::primary(), loader, programEnd};
    app::Program program(
        platform, {app::defaultPictureFolder(), app::homeFolder(), Module1::defaultListFilePath()});
    program.start();
    return QApplication::exec();
}
