#pragma once
// Tests of the library's start-up objects: each starts the control library afresh on the
// headless display (a manual clock) and ends it again, so no test sees another's
// application object, timers or log.
#include <gtest/gtest.h>

#include "controls/base/ZEVClass.h"
#include "tests/support/HeadlessApp.h"

class ControlLibraryTest : public ::testing::Test {
protected:
    ControlLibraryTest() { ZEVFinishLibrary(); }
    ~ControlLibraryTest() override { ZEVFinishLibrary(); }

    HeadlessApp app;
};
