// The shell's calls with a display that shows windows to a user.
#include "X11Fixture.h"

#include "platform/sys/Shell.h"
#include "platform/win/ShellAbout.h"
#include "tests/platform/sys/RecordingOpener.h"

namespace {

TEST_F(X11Test, ShellExecuteStartsTheOpenerWithTheAddressAsItsOneArgument) {
    TRecordingOpener opener;
    EXPECT_TRUE(ShellLaunches());
    HINSTANCE r = ShellExecute(nullptr, "open", "https://example.org/a b", nullptr, nullptr, 1);
    // ShellExecute reports success as a value above 32; lower ones are error codes.
    EXPECT_GT(ShellResult(r), 32);
    // The opener runs apart from the call, so its record is read only after this wait.
    WaitForShellLaunches();
    EXPECT_EQ(opener.Arguments(), "https://example.org/a b\n");
}

TEST_F(X11Test, ShellAboutShowsAModalBoxTitledByTheTextBeforeTheHash) {
    // The answer is set up first, because the modal box holds ShellAbout until it is answered.
    App->AnswerNextBox(IDOK, "Конфигуратор");
    EXPECT_TRUE(ShellAbout(nullptr, "О программе#Конфигуратор", "© Maker", nullptr));
    ASSERT_EQ(App->Boxes().size(), 1u);
    EXPECT_EQ(App->Boxes()[0].Caption, "О программе");
    EXPECT_NE(App->Boxes()[0].Text.find("© Maker"), String::npos);
}

TEST_F(X11Test, WithoutTheDisplayTheShellOnlyRecords) {
    SetDisplayBackend(nullptr);
    EXPECT_FALSE(ShellLaunches());
    // The display backend is shared by the whole process, so the fixture's own is put back.
    SetDisplayBackend(Backend.get());
}

}  // namespace
