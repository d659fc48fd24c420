#pragma once
// A stand-in for the rest of the program as the folder chooser sees it: records each call, and
// whether the chooser was on screen at a new-slideshow call.

#include <functional>
#include <string>
#include <vector>

#include "chooser/frm_load.h"

using namespace lumora;

namespace testing_support {

class FakeChooserHost : public chooser::ChooserHost {
  public:
    void startNewSlideshow() override {
        calls.push_back(shown && shown() ? "startNewSlideshow (chooser shown)"
                                         : "startNewSlideshow");
    }
    void chooserClosed() override { calls.push_back("chooserClosed"); }

    std::vector<std::string> calls;
    std::function<bool()> shown;  // whether the chooser is on screen during a call
};

}  // namespace testing_support
