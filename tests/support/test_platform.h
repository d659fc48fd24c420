#pragma once
// A platform for tests: a manual clock, a pointer counter, a screen of the test's choosing, a
// program end that only records that it was called, the chooser's folder reading, and a screen
// keeper that records whether it is held.

#include <QCoreApplication>

#include "formats/in_process_loader.h"
#include "system/clock.h"
#include "system/platform.h"
#include "system/pointer.h"
#include "system/screen.h"
#include "system/screen_keeper.h"

using namespace lumora;

namespace testing_support {

// Whether the screen is held on, and how often it was taken.
struct RecordingScreenKeeper : system::ScreenKeeper {
    void hold(bool on) override {
        holds += on && !held ? 1 : 0;
        held = on;
    }
    bool held = false;
    int holds = 0;
};

struct TestPlatform {
    explicit TestPlatform(int screenWidthPx = 1280, int screenHeightPx = 1024)
        : screen(system::Screen::fromPixels(screenWidthPx, screenHeightPx)) {}
    ~TestPlatform() { flushDeletes(); }

    system::Platform platform() {
        return {clock, pointer, screen, loader, programEnd, folders, screenKeeper};
    }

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
    RecordingScreenKeeper screenKeeper;
};

}  // namespace testing_support
