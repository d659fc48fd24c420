#pragma once
// A slideshow window on the manual clock and offscreen widgets, with a stand-in for the rest of
// the program that hands out a fixture folder.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "slideshow/frm_main.h"
#include "support/fake_show_host.h"
#include "support/finish_listing.h"
#include "support/temp_tree.h"
#include "support/test_platform.h"
#include "system/events.h"

using namespace lumora;

namespace testing_support {

// Screen 1280 x 1024 pixels: 19200 x 15360 twips.
class SlideshowTest : public ::testing::Test {
  protected:
    static constexpr float kScreenW = 19200;
    static constexpr float kScreenH = 15360;

    SlideshowTest() {
        host.folder = tree.folder("pictures");
        host.listFile = tree.path("cache/TEST.TXT");
    }
    ~SlideshowTest() override {
        window.reset();
        TestPlatform::flushDeletes();
    }

    slideshow::FrmMain& open(int firstDelayMs = 7000) {
        window = slideshow::FrmMain::create(env.platform(), host, firstDelayMs);
        window->show();
        return *window;
    }
    // Moves the manual clock on, running every tick that falls due.
    void after(int64_t ms) {
        env.clock.advance(ms);
        finishListing(window.get());
    }
    // The same up to a slide, finished however busy the machine: a slide whose decode outlasts
    // its patience hides the picture until the decode arrives, so that arrival is waited for and
    // handled as the window's event loop would handle it.
    void afterSlide(int64_t ms) {
        after(ms);
        if (window && window->loaded() && !window->imgPictures.visible()) {
            window->prefetcher.waitIdle();
            system::runPendingEvents();
        }
    }
    std::string picture(const std::string& name, int w = 64, int h = 48) {
        return tree.picture("pictures/" + name, w, h);
    }

    TestPlatform env;
    TempTree tree;
    FakeShowHost host;
    std::shared_ptr<slideshow::FrmMain> window;
};

}  // namespace testing_support
