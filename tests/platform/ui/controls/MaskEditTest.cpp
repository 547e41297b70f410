// Masked edits driven by keys: the address field's typing, caret skipping, refusals,
// validation on leaving, and Text against EditText.
#include <gtest/gtest.h>

#include "platform/win/ClipboardText.h"
#include "platform/ui/Forms.h"
#include "platform/ui/controls/MaskEdit.h"
#include "platform/win/VirtualKeys.h"
#include "tests/support/HeadlessApp.h"

namespace {

struct MaskFixture : ::testing::Test {
    HeadlessApp app;
    TForm* form = nullptr;
    TMaskEdit* ip = nullptr;
    TEdit* other = nullptr;
    std::vector<String> seen;  // Text at each change, as the address handler reads it

    void SetUp() override {
        form = app.CreateForm<TForm>();
        form->SetBounds(0, 0, 320, 200);
        ip = new TMaskEdit(form);
        ip->SetParent(form);
        ip->SetBounds(10, 10, 120, 21);
        ip->SetEditMask("!999.999.999.999;1;0");
        ip->OnChange = [this](TObject*) { seen.push_back(ip->Text()); };
        other = new TEdit(form);
        other->SetParent(form);
        other->SetBounds(10, 40, 120, 21);
        form->Show();
        app.RunUntilIdle();
        app.Focus(ip);
        app.KeyPress(VK_HOME);
    }

};

TEST_F(MaskFixture, EmptyAddressShowsZeroesAndTextShowsBlanks) {
    EXPECT_EQ(ip->EditText(), "000.000.000.000");
    EXPECT_EQ(ip->Text(), "   .   .   .   ");
    EXPECT_EQ(ip->MaxLength(), 15);
}

TEST_F(MaskFixture, TypingFillsGroupsSkipsDotsAndRefusesLetters) {
    app.TypeText("192");
    EXPECT_EQ(ip->EditText(), "192.000.000.000");
    EXPECT_EQ(ip->SelStart(), 4);  // past the dot, the next place marked
    EXPECT_EQ(ip->SelLength(), 1);
    seen.clear();
    app.TypeText("z");
    EXPECT_EQ(ip->EditText(), "192.000.000.000");
    EXPECT_TRUE(seen.empty());
    app.TypeText(".168.0.254");
    EXPECT_EQ(ip->EditText(), "192.168.000.254");
    EXPECT_EQ(ip->Text(), "192.168.   .254");

    app.KeyPress(VK_BACK);  // the caret stands at the end: the last digit goes
    EXPECT_EQ(ip->EditText(), "192.168.000.250");
    app.KeyPress(VK_HOME);
    app.KeyPress(VK_RIGHT);
    app.KeyPress(VK_RIGHT);
    app.KeyPress(VK_RIGHT);  // over the dot
    EXPECT_EQ(ip->SelStart(), 4);
    app.KeyPress(VK_LEFT);
    EXPECT_EQ(ip->SelStart(), 2);
    app.KeyPress(VK_DELETE);
    EXPECT_EQ(ip->EditText(), "190.168.000.250");
}

TEST_F(MaskFixture, SettingTextFormatsItAndFiresChange) {
    ip->SetText("10.0.0.2");
    EXPECT_EQ(ip->EditText(), "010.000.000.002");
    ASSERT_FALSE(seen.empty());
    // The blank is "0", so the zero of "10" reads as a blank too; the address
    // handlers put zeroes back for blanks.
    EXPECT_EQ(seen.back(), " 1 .   .   .  2");
    ip->SetEditText("127-000-000-001");  // the literals stay the mask's
    EXPECT_EQ(ip->EditText(), "127.000.000.001");
}

TEST_F(MaskFixture, PasteTypesEachCharacterUntilOneIsRefused) {
    PutClipboardText("10.1x.5");
    app.KeyDown(VK_CONTROL);
    app.KeyPress('V');
    app.KeyUp(VK_CONTROL);
    EXPECT_EQ(ip->EditText(), "010.100.000.000");

    app.KeyDown(VK_CONTROL);  // undo takes the paste back as one step
    app.KeyPress('Z');
    app.KeyUp(VK_CONTROL);
    EXPECT_EQ(ip->EditText(), "000.000.000.000");
}

TEST(MaskEdit, LeavingWithARequiredPlaceBlankRaisesTheInvalidInputError) {
    HeadlessApp app;
    auto* form = app.CreateForm<TForm>();
    form->SetBounds(0, 0, 320, 200);
    auto* code = new TMaskEdit(form);
    code->SetParent(form);
    code->SetEditMask("000;1;_");
    code->SetAutoSelect(false);
    form->Show();
    app.RunUntilIdle();
    code->SetText("12");
    EXPECT_EQ(code->EditText(), "12_");
    try {
        code->ValidateEdit();
        FAIL() << "no error";
    } catch (const EDBEditError& e) {
        EXPECT_EQ(e.Message(), "Invalid input value.  Use escape key to abandon changes");
    }
    EXPECT_EQ(code->SelStart(), 2);
    code->SetText("123");
    EXPECT_NO_THROW(code->ValidateEdit());
    EXPECT_EQ(code->Text(), "123");
}

}  // namespace
