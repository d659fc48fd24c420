// The least a Qt Widgets program does to put a window on screen: the start-up reference.
#include <QApplication>
#include <QWidget>

#include "first_paint.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    bench::FirstPaint firstPaint;
    application.installEventFilter(&firstPaint);
    QWidget window;
    window.resize(640, 480);
    window.show();
    return QApplication::exec();
}
