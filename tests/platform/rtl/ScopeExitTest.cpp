/*
 * Checks a guard that runs a given action when its scope ends, whether by reaching the end, by
 * return or by an exception, unless it was dismissed first. The tests also fix the order of
 * several guards and what happens when the action itself throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/rtl/ScopeExit.h"

namespace {
// A type of its own, so that no exception from elsewhere can pass for the one thrown here.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};
}  // namespace

TEST(ScopeExit, RestoresOnEveryExitUnlessDismissed) {
    enum class Leave { End, Return, Throw };
    struct Case {
        Leave leave;
        bool dismiss;
        int restores;
    };
    for (const Case c : {Case{Leave::End, false, 1}, Case{Leave::Return, false, 1}, Case{Leave::Throw, false, 1},
                         Case{Leave::End, true, 0}, Case{Leave::Throw, true, 0}}) {
        int restores = 0;
        auto body = [&] {
            TScopeExit restore([&] { ++restores; });
            if (c.dismiss) restore.Dismiss();
            if (c.leave == Leave::Return) return;
            if (c.leave == Leave::Throw) throw Failure("inside");
            EXPECT_EQ(restores, 0);  // not before the scope ends
        };
        if (c.leave == Leave::Throw) {
            EXPECT_THROW(body(), Failure);
        } else {
            body();
        }
        EXPECT_EQ(restores, c.restores) << "leave " << int(c.leave) << ", dismissed " << c.dismiss;
    }
}

TEST(ScopeExit, SeveralRestoresRunInReverseOrder) {
    std::string order;
    try {
        TScopeExit first([&] { order += "1"; });
        TScopeExit second([&] { order += "2"; });
        throw Failure("inside");
    } catch (const Failure&) {
        order += "c";
    }
    EXPECT_EQ(order, "21c");  // both before the handler, the last made first
}

TEST(ScopeExit, AFailingRestoreRaisesOnANormalExitAndYieldsToAnExceptionOnItsWay) {
    auto restoreFails = [] { throw Failure("restore"); };
    // A destructor is noexcept by default, so the guard's must be declared to allow exceptions, or
    // this would end the program.
    EXPECT_THROW({ TScopeExit restore(restoreFails); }, Failure);
    try {
        TScopeExit restore(restoreFails);
        // The guard now runs during unwinding, where an exception leaving its destructor would
        // call std::terminate, so it has to swallow its own.
        throw Failure("inside");
    } catch (const Failure& e) {
        EXPECT_STREQ(e.what(), "inside");  // the first failure is the one reported
    }
}
