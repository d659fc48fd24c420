// What any window of the start screen's size with a line of text costs to its first paint: a
// second reference beside the bare window, for the part of start-up that is the price of text
// (the font configuration, a font, a backing store of nearly the whole screen).
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include "first_paint.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    bench::FirstPaint firstPaint;
    application.installEventFilter(&firstPaint);
    QWidget window;
    window.resize(QApplication::primaryScreen()->size() - QSize(7, 7));  // 100 twips less
    QLabel label(QStringLiteral("If desired enter number of seconds"), &window);
    label.setFont(QFont(QStringLiteral("Liberation Serif"), 12, QFont::Bold));
    label.move(8, 568);
    window.show();
    return QApplication::exec();
}
