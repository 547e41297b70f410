// The clipboard through the system's calls and the clipboard object, and what an edit
// pastes from it.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/rtl/LastError.h"
#include "platform/ui/Forms.h"
#include "platform/ui/controls/StdEdit.h"
#include "platform/win/Clipboard.h"
#include "platform/win/ClipboardText.h"
#include "tests/support/HeadlessApp.h"

namespace {

// Allocates one byte past the length so the terminating zero travels with the text: "x" takes 2
// bytes. A movable block has an address only while locked, hence the lock around the copy. The
// block is the caller's until SetClipboardData accepts it.
HGLOBAL TextBlock(const char* Text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, std::strlen(Text) + 1);
    std::memcpy(GlobalLock(block), Text, std::strlen(Text) + 1);
    GlobalUnlock(block);
    return block;
}

struct ClipboardFixture : ::testing::Test {
    HeadlessApp app;
    // The clipboard outlives a single test, so text is cleared on both sides: nothing left earlier
    // can satisfy a check here, and nothing stays for later tests.
    void SetUp() override { EmptyClipboardText(); }
    void TearDown() override { EmptyClipboardText(); }
};

TEST_F(ClipboardFixture, TextSetThroughTheCallsReachesTheObjectAndAnEditsPaste) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr));  // one holder at a time
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL block = TextBlock("Привет, прибор");
    // Getting the same handle back means success. From here the clipboard owns the block, so the
    // test must not free it.
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
    ASSERT_TRUE(CloseClipboard());

    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
    EXPECT_FALSE(Clipboard()->HasFormat(CF_DIB));
    EXPECT_EQ(Clipboard()->AsText(), "Привет, прибор");

    auto* form = app.CreateForm<TForm>();
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    form->Show();
    edit->SetText("<>");
    // The caret goes between the brackets with nothing selected, so the paste inserts there and
    // replaces neither of them.
    edit->SetSelStart(1);
    edit->SetSelLength(0);
    SendMessage(edit->Handle(), WM_PASTE, 0, 0);
    EXPECT_EQ(edit->Text(), "<Привет, прибор>");
}

TEST_F(ClipboardFixture, AfterEmptyingNoTextIsThere) {
    Clipboard()->SetAsText("abc");
    ASSERT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    CloseClipboard();
    EXPECT_EQ(Clipboard()->AsText(), "");
}

TEST_F(ClipboardFixture, TheCallsWantTheClipboardOpenAndHandOutABlockTheyOwn) {
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(SetClipboardData(CF_TEXT, TextBlock("x")), nullptr);
    EXPECT_FALSE(CloseClipboard());

    Clipboard()->SetAsText("copied");
    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL block = GetClipboardData(CF_TEXT);
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(block)), "copied");
    GlobalUnlock(block);
    // The handle still belongs to the clipboard: the test unlocks it after reading but does not
    // free it.
    EXPECT_EQ(GetClipboardData(CF_TEXT), block);  // the same block while the text is the same
    EXPECT_EQ(GetClipboardData(CF_DIB), nullptr);
    HGLOBAL other = TextBlock("x");
    EXPECT_EQ(SetClipboardData(0, other), nullptr);  // no format 0
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // A refused block stays with the caller, which has to free it.
    GlobalFree(other);
    CloseClipboard();
}

TEST_F(ClipboardFixture, TheObjectsOpeningsNest) {
    Clipboard()->Open();
    Clipboard()->Open();
    Clipboard()->SetAsText("one");
    // Two openings less one close leave one, so the direct call below is still refused; the second
    // close lets it in.
    Clipboard()->Close();
    EXPECT_FALSE(OpenClipboard(nullptr));  // still open by the object
    Clipboard()->Close();
    EXPECT_TRUE(OpenClipboard(nullptr));
    // An opening made by the direct call is not one the object can nest in, so it throws.
    EXPECT_THROW(Clipboard()->Open(), Exception);
    CloseClipboard();
}

}  // namespace
