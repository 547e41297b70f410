// The rename that never replaces a file takes the road its file system offers: the
// no-replace rename; where that is refused, a second name and then the first removed;
// where second names are refused too, a placeholder made under the new name and then
// replaced. On each road any call that fails fails the rename with its error, keeps the
// file under its old name and leaves no name of the rename's own; a file another program
// puts in the placeholder's place is neither replaced nor removed.
#include <gtest/gtest.h>

#include <sys/syscall.h>

#include <cerrno>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/SaveCalls.h"
#include "tests/platform/rtl/TempFolder.h"
#include "tests/support/FlockFailing.h"
#include "tests/support/SaveCallsDisarmed.h"

TEST(RenameNoReplace, ACallFailingOnAnyRoadFailsTheRenameAndLeavesNoNameOfItsOwn) {
    const TSaveCallsDisarmed disarmed;
    // Each road as the file system makes the rename take it, and the n-th call of a kind
    // on it failing.
    const struct {
        const char* What;
        std::initializer_list<std::pair<long, int>> Refused;
        TSaveCall Call;
        int Nth;
    } cases[] = {
        {"the no-replace rename", {}, TSaveCall::Rename, 1},
        {"the second name", {{SYS_renameat2, EINVAL}}, TSaveCall::Link, 1},
        {"the first name's removal", {{SYS_renameat2, ENOSYS}}, TSaveCall::Unlink, 1},
        {"the placeholder's making", {{SYS_renameat2, EINVAL}, {SYS_link, EPERM}}, TSaveCall::Create, 1},
        {"the question of what the placeholder is", {{SYS_renameat2, EINVAL}, {SYS_link, EPERM}}, TSaveCall::Fstat, 1},
        {"the look at what has the name", {{SYS_renameat2, EINVAL}, {SYS_link, EOPNOTSUPP}}, TSaveCall::Lstat, 1},
        {"the placeholder's rename", {{SYS_renameat2, EINVAL}, {SYS_link, EPERM}}, TSaveCall::Rename, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const String folder = FreshFolder();
        const std::string a = NativeFileName(folder + "a"), b = NativeFileName(folder + "b");
        WriteBytes(folder + "a", "A");
        int error = 0;
        const std::string why = WithSystemCallsFailing(c.Refused, [&] {
            FailSaveCall(c.Call, c.Nth, EIO);
            error = SaveRenameNoReplace(a.c_str(), b.c_str());
            DisarmSaveCalls();
        });
        if (!why.empty()) GTEST_SKIP() << why;
        EXPECT_EQ(error, EIO);
        EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"a"});
        EXPECT_EQ(FileBytes(folder + "a"), "A");
    }
}

// Just before the rename looks at what has the name, another program puts a file of its
// own there in the placeholder's place, or writes into the placeholder: the rename is
// refused, and the other program's bytes stay. Where the placeholder's handle would not
// tell what it is, the rename fails at once, and the look before the placeholder is removed
// finds the other program's bytes all the same.
TEST(RenameNoReplace, AFileAnotherProgramPutsUnderThePlaceholdersNameIsNeitherReplacedNorRemoved) {
    const TSaveCallsDisarmed disarmed;
    const struct {
        const char* What;
        void (*Act)(const String& Folder);
    } acts[] = {
        {"a file renamed over the placeholder",
         [](const String& Folder) {
             WriteBytes(Folder + "other", "another's");
             ASSERT_EQ(std::rename(NativeFileName(Folder + "other").c_str(), NativeFileName(Folder + "b").c_str()), 0);
         }},
        {"the placeholder written into",
         [](const String& Folder) {
             std::FILE* f = std::fopen(NativeFileName(Folder + "b").c_str(), "r+b");
             ASSERT_NE(f, nullptr);
             std::fputs("another's", f);
             std::fclose(f);
         }},
    };
    for (const auto& act : acts) {
        for (const bool handleTells : {true, false}) {
            SCOPED_TRACE(std::string(act.What) + (handleTells ? "" : ", the placeholder's handle telling nothing"));
            const String folder = FreshFolder();
            const std::string a = NativeFileName(folder + "a"), b = NativeFileName(folder + "b");
            WriteBytes(folder + "a", "A");
            bool acted = false;
            BeforeSaveCall(TSaveCall::Lstat, [&] {
                if (!std::exchange(acted, true)) act.Act(folder);
            });
            if (!handleTells) FailSaveCall(TSaveCall::Fstat, 1, EIO);
            int error = 0;
            const std::string why = WithSystemCallsFailing({{SYS_renameat2, EINVAL}, {SYS_link, EPERM}},
                                                           [&] { error = SaveRenameNoReplace(a.c_str(), b.c_str()); });
            DisarmSaveCalls();
            if (!why.empty()) GTEST_SKIP() << why;
            EXPECT_TRUE(acted);
            EXPECT_EQ(error, handleTells ? EEXIST : EIO);
            EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"a", "b"}));
            EXPECT_EQ(FileBytes(folder + "a"), "A");
            EXPECT_EQ(FileBytes(folder + "b"), "another's");
        }
    }
}
