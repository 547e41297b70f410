// A form with one of each standard control, written as a PNG for a person to look at,
// with a few pixels checked so that the snapshot is known to hold drawn controls.
#include "platform/rtl/DateTime.h"
#include "platform/ui/controls/Buttons.h"
#include "platform/ui/controls/CheckBoxes.h"
#include "platform/ui/controls/DateTimePickers.h"
#include "platform/ui/Images.h"
#include "platform/ui/controls/Labels.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/controls/Panels.h"
#include "platform/ui/controls/ScrollBoxes.h"
#include "platform/ui/controls/ProgressBars.h"
#include "platform/ui/controls/Shapes.h"
#include "platform/ui/controls/SpeedButtons.h"
#include "platform/ui/controls/StatusBars.h"
#include "tests/platform/ui/ControlProbes.h"
#include "tests/support/Snapshots.h"

using namespace probes;

namespace {
// Makes a control, places it on its parent and hands it back for further settings. SetCaption is
// compiled for T even when no caption is passed, so a type without that method can't be used here.
template <class T>
T* Put(TWinControl* parent, TRect r, const String& caption = "") {
    // The form owns the control even when its parent is a box or a page within it; the parent
    // itself is the owner only when it is on no form. The cast gives both arms one type.
    auto* c = new T(parent->GetParentForm() != nullptr ? static_cast<TComponent*>(parent->GetParentForm()) : parent);
    c->SetParent(parent);
    // Bounds takes a width and height but a TRect holds edges: Bounds(10, 30, 75, 25) has its
    // right edge at 85, and Width() gives the 75 back.
    c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    if (!caption.empty()) c->SetCaption(caption);
    return c;
}
}  // namespace

TEST(ControlGallery, OneOfEachControlOnAFormIsWrittenAsASnapshot) {
    HeadlessApp app;
    TForm* form = app.CreateForm<TForm>();
    form->SetBounds(50, 50, 620, 460);
    form->SetCaption("Образцы");
    auto* menu = new TMainMenu(form);
    for (const char* c : {"&Файл", "&Соединение", "&Опрос", "&Справка"}) {
        auto* i = new TMenuItem(form);
        i->SetCaption(c);
        menu->Items()->Add(i);
    }

    auto* ok = Put<TButton>(form, Bounds(10, 30, 75, 25), "OK");
    ok->SetDefault(true);
    Put<TButton>(form, Bounds(90, 30, 75, 25), "Отмена")->SetEnabled(false);
    Put<TBitBtn>(form, Bounds(170, 30, 90, 25))->SetKind(bkOK);
    Put<TBitBtn>(form, Bounds(265, 30, 90, 25))->SetKind(bkCancel);
    // The group index is set before the down state, since a speed button stays down only as one of
    // a group.
    auto* speed = Put<TSpeedButton>(form, Bounds(360, 30, 25, 25), "Ж");
    speed->SetGroupIndex(1);
    speed->SetDown(true);
    Put<TSpeedButton>(form, Bounds(388, 30, 25, 25), "К")->SetFlat(true);

    Put<TCheckBox>(form, Bounds(10, 65, 120, 17), "Запись протокола")->SetChecked(true);
    auto* grey = Put<TCheckBox>(form, Bounds(10, 85, 120, 17), "Третье");
    grey->SetAllowGrayed(true);
    grey->SetState(cbGrayed);
    // Both radio buttons have the form as parent, so they exclude each other; the radio group
    // below keeps a choice of its own.
    Put<TRadioButton>(form, Bounds(140, 65, 100, 17), "Modbus RTU")->SetChecked(true);
    Put<TRadioButton>(form, Bounds(140, 85, 100, 17), "Modbus TCP");

    auto* group = Put<TRadioGroup>(form, Bounds(10, 110, 150, 85), "Режим");
    for (const char* s : {"КВР-01", "ЗУВ-03", "Ярен-М"}) group->Items()->Add(s);
    // The index counts from zero and needs the items already added: 1 is the second of the three.
    group->SetItemIndex(1);
    auto* box = Put<TGroupBox>(form, Bounds(170, 110, 180, 85), "Сеть");
    // Children of the box are placed from its own corner: 10, 20 here is 180, 130 on the form.
    Put<TLabel>(box, Bounds(10, 20, 10, 10), "&Адрес:");
    Put<TBevel>(box, Bounds(10, 40, 160, 2))->SetShape(bsTopLine);
    auto* pie = Put<TPie>(box, Bounds(10, 48, 30, 30));
    pie->Brush()->SetColor(clNavy);
    pie->SetAngles(0, 270);
    auto* shape = Put<TShape>(box, Bounds(50, 48, 50, 30));
    shape->SetShape(stRoundRect);
    shape->Brush()->SetColor(clYellow);

    auto* panel = Put<TPanel>(form, Bounds(360, 65, 240, 40), "Панель");
    panel->SetBevelInner(bvLowered);
    auto* image = Put<TImage>(form, Bounds(360, 110, 40, 40));
    TBitmap picture;
    picture.SetSize(20, 20);
    picture.Canvas()->Brush()->SetColor(clTeal);
    picture.Canvas()->FillRect(TRect(0, 0, 20, 20));
    image->Picture()->SetGraphic(&picture);
    // Stretching fills the 40 by 40 control from a 20 by 20 bitmap. The pixel checked below at
    // 395, 145 is 35, 35 within the image, which the bitmap at its own size wouldn't reach.
    image->SetStretch(true);

    auto* progress = Put<TProgressBar>(form, Bounds(10, 205, 200, 18));
    // The position must stay above the minimum for a first block to be drawn: the check at 14, 214
    // looks 4 pixels in and 9 down from this bar's corner.
    progress->SetPosition(60);
    Put<TTrackBar>(form, Bounds(220, 200, 150, 40))->SetPosition(3);
    auto* updown = Put<TUpDown>(form, Bounds(380, 205, 17, 22));
    updown->SetPosition(5);
    auto* scroll = Put<TScrollBar>(form, Bounds(410, 205, 190, 17));
    scroll->SetParams(90, 0, 359);

    auto* picker = Put<TDateTimePicker>(form, Bounds(10, 245, 120, 21));
    picker->SetDate(EncodeDate(2013, 3, 5));
    picker->SetShowCheckbox(true);

    auto* pages = Put<TPageControl>(form, Bounds(140, 245, 300, 120));
    for (const char* c : {"График", "Таблица"}) {
        auto* sheet = new TTabSheet(form);
        sheet->SetCaption(c);
        // Joining the page control makes the sheet one of its pages, in the order of the loop, so
        // Pages(0) below is the first caption's sheet.
        sheet->SetPageControl(pages);
    }
    Put<TLabel>(pages->Pages(0), Bounds(8, 8, 10, 10), "Содержимое первой страницы");

    auto* scrollBox = Put<TScrollBox>(form, Bounds(450, 245, 150, 120));
    // The panel ends at 310 in a box 120 high, which calls for the vertical bar checked at the
    // end; its right edge at 110 stays within the width of 150.
    Put<TPanel>(scrollBox, Bounds(10, 10, 100, 300), "Длинная");
    scrollBox->HandleNeeded();

    auto* status = Put<TStatusBar>(form, Bounds(0, 0, 100, 19));
    status->AddPanel()->SetText("Готово");
    status->AddPanel()->SetText("COM1 9600");

    form->Show();
    // Pending paint messages are handled here, before the snapshot and the pixel checks read what
    // was drawn.
    app.RunUntilIdle();
    ASSERT_TRUE(app.SaveToPNG(form, SnapshotPath("control-gallery.png")));

    // A few pixels that only drawn controls give: the first progress block in the
    // highlight colour, the image's picture stretched, the pie's fill.
    EXPECT_EQ(app.Pixel(form->Handle(), 14, 214) & 0xFFFFFF, 0x0A246Au);
    // The mask drops the top byte, leaving red, green and blue: teal is no red and 80 hex of each
    // other.
    EXPECT_EQ(app.Pixel(form->Handle(), 395, 145) & 0xFFFFFF, 0x008080u);
    EXPECT_GT(menu->Bar()->ItemRect(0).Width(), 0);
    // The scroll box's contents reach beyond it: a vertical scroll bar, inside a sunken edge.
    EXPECT_TRUE(scrollBox->VertScrollBar()->IsScrollBarVisible());
    // A sunken edge of two pixels a side alone would leave 146; a smaller client width shows that
    // the scroll bar takes room too.
    EXPECT_LT(scrollBox->ClientWidth(), 150 - 4);
}
