// Message boxes: the driver's scripted answers and records, MessageDlg's requests, and
// the box's own form (icon, text, buttons, default and cancel buttons).
#include <cstdlib>
#include <memory>

#include "platform/gfx/Font.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/TextOut.h"
#include "platform/ui/controls/Buttons.h"
#include "platform/ui/controls/Labels.h"
#include "platform/ui/dialogs/MessageBoxForms.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TimerComponent.h"
#include "platform/win/SystemInfo.h"
#include "tests/platform/ui/ControlProbes.h"
#include "tests/support/Snapshots.h"
#include "tests/support/Later.h"

using namespace probes;

namespace {
// Builds the request from which the box's form is made, so the form tests can state text, caption
// and flags in one line. The tests go from the outside in: first boxes answered by the driver and
// recorded, then the requests MessageDlg() makes of its type and button set, then the form built
// from a request. That form is first examined without a modal loop, and at last shown modally,
// with a Later() callback pressing its keys and buttons.
TMessageBoxRequest Box(const String& text, const String& caption, UINT flags) {
    TMessageBoxRequest r;
    r.Text = text;
    r.Caption = caption;
    r.Flags = flags;
    return r;
}
}  // namespace

TEST(MessageBoxes, AScriptedAnswerIsReturnedAndTheBoxIsRecorded) {
    HeadlessApp app;
    app.AnswerNextBox(IDYES, "Выйти");
    const int answer = Application->MessageBox("Выйти из программы?", "Конфигуратор КВР - ЗУВ - Ярен-М",
                                               MB_YESNO | MB_ICONWARNING);
    EXPECT_EQ(answer, IDYES);
    ASSERT_EQ(app.Boxes().size(), 1u);
    EXPECT_EQ(app.Boxes()[0].Text, "Выйти из программы?");
    EXPECT_EQ(app.Boxes()[0].Caption, "Конфигуратор КВР - ЗУВ - Ярен-М");
    // Icon() and Buttons() each pick their own group out of the combined flags: 0x34 gives 0x30,
    // MB_ICONWARNING, and 0x04, MB_YESNO.
    EXPECT_EQ(app.Boxes()[0].Icon(), UINT(MB_ICONWARNING));
    EXPECT_EQ(app.Boxes()[0].Buttons(), UINT(MB_YESNO));

    // A box nobody scripted fails the test, naming its text.
    String problem;
    app.OnProblem = [&](const String& p) { problem = p; };
    // The plain MessageBox() call reaches the driver just as Application->MessageBox() does.
    MessageBox(nullptr, "Устройство не опознано!", "", MB_OK | MB_ICONEXCLAMATION);
    EXPECT_NE(problem.find("Устройство не опознано!"), String::npos);
}

TEST(MessageBoxes, MessageDlgAsksWithTheTypesCaptionIconAndButtons) {
    HeadlessApp app;
    app.AnswerNextBox(mrAll);
    // No MB_ button constant includes an "All" button, so the answer is scripted and returned as
    // mrAll, and only caption and icon are compared below.
    EXPECT_EQ(MessageDlg("Replace?", mtConfirmation, TMsgDlgButtons{mbYes, mbNo, mbCancel, mbAll}, 0), mrAll);
    const TRecordedBox& b = app.Boxes().back();
    EXPECT_EQ(b.Caption, "Подтверждение");
    EXPECT_EQ(b.Icon(), UINT(MB_ICONQUESTION));

    // MessageDlgRequest() only builds the request and asks nothing, so no answer is queued. The
    // answers follow the buttons' order, and the first of them is the default.
    const TMessageBoxRequest r = MessageDlgRequest("x", mtWarning, mbYesNoCancel);
    EXPECT_EQ(r.Answers(), (std::vector<int>{mrYes, mrNo, mrCancel}));
    EXPECT_EQ(r.DefaultAnswer(), mrYes);
    EXPECT_EQ(MessageDlgRequest("x", mtError, mbOKCancel).DefaultAnswer(), mrOk);
    EXPECT_EQ(MessageDlgRequest("x", mtError, mbOKCancel).Caption, "Ошибка");
}

TEST(MessageBoxForms, TheFormShowsTheTextIconAndButtonsWithTheDefaultOne) {
    HeadlessApp app;
    TForm* form = CreateMessageBoxForm(
        Box("       Нет связи с устройством.\n\rПерейти в режим конфигурации?", "Конфигуратор КВР - ЗУВ - Ярен-М",
            MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2));
    form->Show();
    // Lets the pending paint work finish before a pixel is read below.
    app.RunUntilIdle();
    EXPECT_EQ(form->Caption(), "Конфигуратор КВР - ЗУВ - Ярен-М");
    // A button is named after the answer it gives: 6 is IDYES, 7 IDNO, 2 IDCANCEL and, in the next
    // test, 1 IDOK.
    auto* yes = dynamic_cast<TButton*>(form->FindComponent("Button6"));
    auto* no = dynamic_cast<TButton*>(form->FindComponent("Button7"));
    auto* cancel = dynamic_cast<TButton*>(form->FindComponent("Button2"));
    ASSERT_TRUE(yes && no && cancel);
    EXPECT_EQ(yes->Caption(), "&Да");
    // MB_DEFBUTTON2 counts in button order: of Yes, No and Cancel the second is No.
    EXPECT_TRUE(no->Default());
    EXPECT_TRUE(cancel->Cancel());
    EXPECT_LT(yes->Left(), no->Left());
    auto* text = dynamic_cast<TLabel*>(form->FindComponent("Message"));
    ASSERT_NE(text, nullptr);
    // The leading blanks are kept, while the pair "\n\r" becomes a single line break.
    EXPECT_EQ(text->Caption(), "       Нет связи с устройством.\nПерейти в режим конфигурации?");
    EXPECT_GE(form->ClientWidth(), text->Left() + text->Width());
    // The icon: yellow inside the warning triangle, left of the mark.
    EXPECT_EQ(app.Pixel(form->Handle(), 11 + 8, 11 + 26) & 0xFFFFFF, 0xFFFF00u);
    app.SaveToPNG(form, SnapshotPath("message-box.png"));
    // The caller owns the form that CreateMessageBoxForm() returns, and must delete it while the
    // application still exists.
    delete form;
}

TEST(MessageBoxForms, ABoxIsWideEnoughForItsWholeCaption) {
    HeadlessApp app;
    const String caption = "Конфигуратор КВР - ЗУВ - Ярен-М";
    TFont bold;
    bold.SetName("Tahoma");
    bold.SetHeight(-11);
    bold.SetStyle(TFontStyles{fsBold});
    HDC dc = CreateCompatibleDC(nullptr);
    // Without the font selected, the extent would be that of the context's default font. The
    // context is deleted before the font goes out of scope.
    SelectObject(dc, bold.Handle());
    TSize captionSize{0, 0};
    GetTextExtentPoint32(dc, caption.c_str(), static_cast<int>(caption.size()), &captionSize);
    DeleteDC(dc);

    std::unique_ptr<TForm> wide(CreateMessageBoxForm(Box("Нет связи", caption, MB_OK)));
    // The caption's text beside the frame's icon and its buttons.
    EXPECT_GE(wide->ClientWidth(),
              captionSize.cx + GetSystemMetrics(SM_CXSMICON) + 3 * GetSystemMetrics(SM_CXSIZE));
    auto* ok = dynamic_cast<TButton*>(wide->FindComponent("Button1"));
    ASSERT_NE(ok, nullptr);
    // Halving whole numbers can lose a pixel: a button 75 wide at 62 in a width of 200 has its
    // centre at 99, against 100.
    EXPECT_LE(std::abs(ok->Left() + ok->Width() / 2 - wide->ClientWidth() / 2), 1) << "the button stays centred";

    // A short caption leaves the box as narrow as its text and buttons.
    std::unique_ptr<TForm> narrow(CreateMessageBoxForm(Box("Нет связи", "", MB_OK)));
    // Even the long caption's text alone is wider than this box, so the width above came from the
    // caption and not from a fixed minimum.
    EXPECT_LT(narrow->ClientWidth(), captionSize.cx);
}

TEST(MessageBoxForms, ShownModallyTheyAnswerTheButtonPressedEnterAndEscape) {
    struct Case {
        UINT flags;
        Word key;  // 0: click the second button
        int answer;
    };
    // Enter takes the default button, the first unless the flags say otherwise. Escape gives
    // Cancel where there is one, and IDOK for a box with only an OK button.
    const Case cases[] = {
        {MB_YESNO | MB_ICONQUESTION, 0, IDNO},
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, VK_RETURN, IDNO},
        {MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
        {MB_OK | MB_ICONINFORMATION, VK_ESCAPE, IDOK},
        {MB_RETRYCANCEL | MB_ICONERROR, VK_RETURN, IDRETRY},
    };
    for (const Case& c : cases) {
        // A new application for each case, so that no form or focus is carried over from the one
        // before.
        HeadlessApp app;
        TForm* main = ShownForm(app);
        Later(main, 20, [&] {
            TCustomForm* box = Screen->ActiveForm();
            ASSERT_NE(box, main);
            if (c.key != 0) {
                app.KeyPress(c.key);
            } else {
                // For MB_YESNO the second answer is IDNO, 7, so "Button7" is clicked. A case with
                // key 0 needs at least two buttons, or the index runs past the answers.
                app.Click(box->FindComponent("Button" + std::to_string(Box("", "", c.flags).Answers()[1])));
            }
        });
        // Shows the real form directly, so no scripted answer and no TWithoutResponder are needed;
        // the callback set above is what ends the call.
        EXPECT_EQ(ShowMessageBoxForm(Box("Текст", "Заголовок", c.flags)), c.answer) << c.flags << " " << c.key;
    }
}
