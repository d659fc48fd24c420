#pragma once
// The whole program on the manual clock and offscreen widgets, with a fixture picture folder.

#include <gtest/gtest.h>

#include "app/program.h"
#include "support/finish_listing.h"
#include "support/temp_tree.h"
#include "support/test_platform.h"

using namespace lumora;

namespace testing_support {

class ProgramTest : public ::testing::Test {
  protected:
    static constexpr float kScreenW = 19200;
    static constexpr float kScreenH = 15360;

    ProgramTest()
        : program(env.platform(),
                  {tree.folder("pictora"), tree.folder("home"), tree.path("cache/TEST.TXT")}) {}
    ~ProgramTest() override { TestPlatform::flushDeletes(); }

    void after(int64_t ms) {
        env.clock.advance(ms);
        finishListing(program.slideshow());
    }

    TestPlatform env;
    TempTree tree;
    app::Program program;
};

}  // namespace testing_support
