// The fixture of the window manager tests: each test runs on the virtual clock and starts and
// ends with no windows, log or handlers left over.
#pragma once

#include <gtest/gtest.h>

#include "platform/internal/event_loop.h"
#include "tests/core/recorder.h"

namespace coretest {

class VirtualClockTest : public testing::Test {
protected:
    void SetUp() override {
        platform::loop::UseVirtualClock();
        Reset();
    }
    void TearDown() override { Reset(); }
};

}  // namespace coretest
