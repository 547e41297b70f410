// A form holding one of each standard control, painted and written as a PNG file beside
// the test for a person to look at; a few pixels are checked where the look is certain.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/controls/CheckListBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/Forms.h"
#include "platform/ui/controls/HeaderControl.h"
#include "platform/ui/controls/MaskEdit.h"
#include "platform/ui/controls/RichEdit.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/Snapshots.h"

namespace {

// The form is both owner and parent, so the caller has nothing to delete. T needs a constructor
// that takes the owner.
template <class T>
T* Place(TForm* form, int x, int y, int w, int h) {
    auto* c = new T(form);
    c->SetParent(form);
    c->SetBounds(x, y, w, h);
    return c;
}

TEST(StandardControls, SnapshotOfAFormWithOneOfEach) {
    HeadlessApp app;
    auto* form = app.CreateForm<TForm>();
    form->SetBounds(0, 0, 420, 300);

    auto* header = new THeaderControl(form);
    header->SetParent(form);
    // The first element names std::pair so that the type of the list can be deduced; the others
    // then need only braces.
    for (auto [text, width] : {std::pair{"Прибор", 120}, {"ID", 50}, {"Адрес", 140}}) {
        THeaderSection* s = header->Sections()->Add();
        s->SetText(text);
        s->SetWidth(width);
    }

    auto* edit = Place<TEdit>(form, 10, 30, 130, 21);
    edit->SetText("Конфигуратор");
    auto* ip = Place<TMaskEdit>(form, 150, 30, 110, 21);
    ip->SetEditMask("!999.999.999.999;1;0");
    ip->SetText("192.168.0.254");
    auto* combo = Place<TComboBox>(form, 270, 30, 130, 21);
    combo->SetStyle(csDropDownList);
    combo->Items()->SetText("Нет\r\nЧет\r\nНечет\r\n");
    // The index comes after the items, since there must be an item 1 to choose.
    combo->SetItemIndex(1);

    auto* list = Place<TListBox>(form, 10, 60, 130, 90);
    list->Items()->SetText("COM1\r\nCOM2\r\nCOM3\r\nCOM4\r\n");
    list->SetItemIndex(1);
    auto* checks = Place<TCheckListBox>(form, 150, 60, 130, 90);
    checks->Items()->SetText("Температура\r\nВлажность\r\nДавление\r\n");
    // Item 1 stays unchecked, so the picture shows both states.
    checks->SetChecked(0, true);
    checks->SetChecked(2, true);
    auto* memo = Place<TMemo>(form, 290, 60, 110, 90);
    memo->SetScrollBars(ssVertical);
    memo->SetReadOnly(true);
    // Eight lines are more than the 90 pixel high memo can show, which gives the scrolling checks
    // at the end something to prove.
    for (int i = 1; i <= 8; ++i) memo->Lines()->Add("Строка журнала " + std::to_string(i));
    auto* rich = Place<TRichEdit>(form, 10, 160, 390, 60);
    rich->SetText("Обычный, жирный и красный текст");
    // The first word, its comma and the space take positions 0 to 8, so the bold word is 9 to 14.
    // Three characters later the red one starts at 18 and has seven letters.
    rich->SetSelStart(9);
    rich->SetSelLength(6);
    rich->SelAttributes()->SetStyle({fsBold});
    rich->SetSelStart(18);
    rich->SetSelLength(7);
    rich->SelAttributes()->SetColor(clRed);
    // Drops the selection, so that it is not there when the form is painted.
    rich->SetSelLength(0);

    form->Show();
    // Painting must be done before the picture is saved and pixels are read.
    app.RunUntilIdle();

    auto file = SnapshotPath("standard-controls.png");
    ASSERT_TRUE(app.SaveToPNG(form, file));
    EXPECT_TRUE(std::filesystem::exists(file));

    // The selected list item is on the highlight colour, the header on the button face.
    TRect item = list->ItemRect(1);
    // Three pixels from the right edge the short item text does not reach, so this is the
    // background of the item selected above.
    EXPECT_EQ(app.Pixel(list->Handle(), item.Right - 3, item.Top + 1) & 0xFFFFFF, 0x0A246Au);
    EXPECT_EQ(app.Pixel(header->Handle(), 60, header->ClientHeight() / 2) & 0xFFFFFF, 0xD4D0C8u);
    EXPECT_EQ(app.Pixel(edit->Handle(), edit->ClientWidth() - 3, 3) & 0xFFFFFF, 0xFFFFFFu);
    // The log shows its last line.
    LRESULT end = memo->Perform(EM_POSFROMCHAR, static_cast<WPARAM>(memo->Text().size()), 0);
    EXPECT_LT(LParamToPoint(end).Y, memo->ClientHeight());
    EXPECT_GT(memo->Perform(EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

}  // namespace
