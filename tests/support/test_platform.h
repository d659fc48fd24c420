#pragma once
// A platform for tests: a manual clock, a pointer counter, a screen of the test's choosing, a
// program end that only records that it was called, and the chooser's folder reading.

#include <QCoreApplication>

#include "formats/in_process_loader.h"
#include "system/clock.h"
#include "system/platform.h"
#include "system/pointer.h"
#include "system/screen.h"

using namespace lumora;

namespace testing_support {

struct TestPlatform {
    explicit TestPlatform(int screenWidthPx = 1280, int screenHeightPx = 1024)
        : screen(system::Screen::fromPixels(screenWidthPx, screenHeightPx)) {}
    ~TestPlatform() { flushDeletes(); }

    system::Platform platform() { return {clock, pointer, screen, loader, programEnd, folders}; }

    // Runs posted events, widget deletions included.
    static void flushDeletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    system::ManualClock clock;
    system::PointerCounter pointer;
    system::Screen screen;
    formats::InProcessLoader loader;
    system::ProgramEnd programEnd{clock};
    system::FolderReading folders;
};

}  // namespace testing_support
