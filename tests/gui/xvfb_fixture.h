// The fixture of the tests on a real X server: each test gets its own Xvfb display, and is
// skipped where the desktop tools are not installed.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "tests/gui/xvfb.h"

namespace guitest {

class XvfbTest : public testing::Test {
protected:
    XvfbTest(int width, int height) : width_(width), height_(height) {}

    // A derived SetUp calls this first and goes on only when
    // !IsSkipped() && !HasFatalFailure().
    void SetUp() override {
        if (!Xvfb::ToolsInstalled()) GTEST_SKIP() << "Xvfb, xdotool or ImageMagick is not installed";
        xvfb_ = std::make_unique<Xvfb>(width_, height_);
        ASSERT_FALSE(xvfb_->display().empty()) << "Xvfb did not start";
    }

    std::unique_ptr<Xvfb> xvfb_;

private:
    int width_, height_;
};

}  // namespace guitest
