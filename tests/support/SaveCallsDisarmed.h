#pragma once
// No save call fails, and none waits, once a test is over, however it ends.
#include "platform/rtl/SaveCalls.h"

struct TSaveCallsDisarmed {
    TSaveCallsDisarmed() = default;
    ~TSaveCallsDisarmed() { DisarmSaveCalls(); }
    TSaveCallsDisarmed(const TSaveCallsDisarmed&) = delete;
    TSaveCallsDisarmed& operator=(const TSaveCallsDisarmed&) = delete;
};
