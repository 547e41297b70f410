// The calibration window's construction: its pages, spin edits, buttons, the access
// password field and the access log list.
#include "app/Adjustment.h"

#include <algorithm>
#include <utility>

#include "app/Main.h"
#include "controls/ZEVEdit.h"
#include "controls/ZEVGroupBox.h"
#include "controls/ZEVListBox.h"
#include "grid/editors/VivIdov.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/controls/Buttons.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/HeaderControl.h"
#include "platform/ui/controls/Labels.h"
#include "platform/ui/controls/PageControl.h"

// Builds the calibration window in code: a page control with three pages, and on them the spin
// edits, buttons, sensor type list, password field and log list. The constructor makes the page
// sheets first, because the three page methods put their controls on them through small helpers
// that name, place and wire a control. Events reach the form's own methods through lambdas that
// hold the form's pointer. CreateTransmitterPage ends with FitPointButtons, which widens the
// layout when captions need it. The global below takes a form constructed while it is null and
// returns to null when that form is destroyed.
TAdjustment_Form* Adjustment_Form = nullptr;

namespace {

// The client area the literal coordinates below are laid out for. FitPointButtons may add to the
// width, never to the height.
constexpr int AdjustmentWidth = 700;
constexpr int AdjustmentHeight = 370;
constexpr int SpinEditWidth = 110;
constexpr int SpinEditHeight = 21;
// A button is 4 pixels higher than a spin edit, so an edit beside a button is placed 2 pixels
// lower to share its middle: edit top 28 goes with button top 26.
constexpr int AdjButtonHeight = 25;
constexpr int AdjButtonWidth = 210;
// The transmitter page: its point buttons side by side in a group, the access groups
// to the right of the groups.
constexpr int PointButtonWidth = 176, PointButtonGap = 2;
// Holds a row of two point buttons: 10 on the left, 176 + 2 + 176, and 6 left over on the right.
constexpr int PointGroupWidth = 370;
// The access groups start at 388, so they end at 684 and leave 16 pixels of the 700.
constexpr int AccessGroupWidth = 296;
// Room on each side of a button's caption.
constexpr int ButtonCaptionRoom = 10;

// The width of a button that shows its caption with room on both sides.
int FittingButtonWidth(TButton& Button) {
    // An off-screen bitmap lends its canvas for measuring, so nothing has to be on the screen yet.
    // The canvas must take the button's font first, or the width would be that of another font.
    TBitmap surface;
    TCanvas* c = surface.Canvas();
    c->Font()->Assign(Button.Font());
    // A caption 180 pixels wide gives a button of 180 + 2 * 10 = 200.
    return c->TextWidth(Button.Caption()) + 2 * ButtonCaptionRoom;
}

TTabSheet* AdjustmentPage(TAdjustment_Form* Form, const char* Name, const char* Caption) {
    auto* page = new TTabSheet(Form);
    page->SetName(Name);
    page->SetCaption(Caption);
    // Attaching the sheet adds its tab, so the tabs stand in the order of the calls to this
    // helper. The page control must exist by then.
    page->SetPageControl(Form->Adjustment_PageControl);
    return page;
}

TZEVGroupBox* AdjustmentGroup(TAdjustment_Form* Form, TWinControl* Parent, const char* Name, const char* Caption,
                              int Left, int Top, int Width, int Height) {
    auto* group = new TZEVGroupBox(Form);
    group->SetName(Name);
    group->SetCaption(Caption);
    group->SetParent(Parent);
    // The bounds are relative to Parent, here the page. Controls later put into the group count
    // from the group's own corner instead.
    group->SetBounds(Left, Top, Width, Height);
    return group;
}

TLabel* AdjustmentLabel(TAdjustment_Form* Form, TWinControl* Parent, const char* Name, const char* Caption, int Left,
                        int Top, int Width) {
    auto* label = new TLabel(Form);
    label->SetName(Name);
    label->SetParent(Parent);
    label->SetCaption(Caption);
    label->SetBounds(Left, Top, Width, 16);
    return label;
}

}  // namespace

// Sets up the window's frame, then the pages, then what depends on the finished controls. The
// order matters: the sheets need the page control, the page methods need the sheets, and the hint
// loop needs the spin edits of all three pages.
TAdjustment_Form::TAdjustment_Form(TComponent* AOwner) : TForm(AOwner) {
    SetName("Adjustment_Form");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetAutoScroll(false);
    SetClientWidth(AdjustmentWidth);
    SetClientHeight(AdjustmentHeight);
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    // Called directly so that the caption is set during construction, whether or not OnCreate
    // fires later. A second run does no harm, as FormCreate just sets the same caption again.
    // Anything added there must stand being repeated, and must not use the pages, which do not
    // exist yet.
    FormCreate(this);

    Adjustment_PageControl = new TPageControl(this);
    Adjustment_PageControl->SetName("Adjustment_PageControl");
    Adjustment_PageControl->SetParent(this);
    Adjustment_PageControl->SetAlign(alClient);
    DevAdj_TabSheet = AdjustmentPage(this, "DevAdj_TabSheet", "Прибор");
    SensAdj_TabSheet = AdjustmentPage(this, "SensAdj_TabSheet", "Датчики");
    ZUVAdj_TabSheet = AdjustmentPage(this, "ZUVAdj_TabSheet", "ЗУВ-03 / Ярен-М");
    CreateDevicePage();
    CreateSensorsPage();
    CreateTransmitterPage();
    // Connected after the pages are built, so that adding sheets cannot run the handler while
    // control pointers are still null.
    Adjustment_PageControl->OnChange = [this](TObject* Sender) { Adjustment_PageControlChange(Sender); };

    // The device page belongs to service mode (and the КВР-01 models) only.
    DevAdj_TabSheet->SetEnabled(false);
    // The page is hidden rather than left out: its edits and buttons exist in either case, so the
    // loop below and other methods can use their pointers. Showing the page takes both settings,
    // enabled and tab visible.
    DevAdj_TabSheet->SetTabVisible(false);
    // Every spin edit tells which decimal separator to type.
    const String hint = Main_Form != nullptr ? Main_Form->FloatHint : String();
    for (TVivIdovEdit* edit : {Analog1_VivIdovEdit, ADCx8_VivIdovEdit, ADCx1_VivIdovEdit, RES_VivIdovEdit,
                               Signal1_VivIdovEdit, Signal2_VivIdovEdit, SHTRH_VivIdovEdit, SHTTC_VivIdovEdit}) {
        edit->SetHint(hint);
        edit->SetShowHint(true);
    }
    SetShowHint(true);
    // A second form built while the first lives leaves the global alone; the destructor makes the
    // matching check. The engine's access log reply goes to the form this points at.
    if (Adjustment_Form == nullptr) Adjustment_Form = this;
}

// The handlers cleared here capture the form's pointer, and their controls are not deleted in this
// body. Once it ends, the form's own members are destroyed before the base class is, so an event
// fired during the base's teardown would otherwise run methods on a form that is already partly
// gone.
TAdjustment_Form::~TAdjustment_Form() {
    OnCreate = nullptr;
    OnShow = nullptr;
    OnClose = nullptr;
    if (Adjustment_PageControl != nullptr) Adjustment_PageControl->OnChange = nullptr;
    if (AdjAccessPassword_ZEVEdit != nullptr) {
        AdjAccessPassword_ZEVEdit->OnChange = nullptr;
        AdjAccessPassword_ZEVEdit->OnKeyUp = nullptr;
    }
    // Just the registered form clears the global, so destroying another one does not cut off the
    // form still in use.
    if (Adjustment_Form == this) Adjustment_Form = nullptr;
}

void TAdjustment_Form::FormCreate(TObject*) { SetCaption("Изменение поправочных коэффициентов"); }

// Makes one signed float edit with its label above it; Top is the edit's own top, so the caller
// has to leave room for the label. No limits are set here: the ranges named in the button captions
// are text and do not bind the edit.
TVivIdovEdit* TAdjustment_Form::AddSpinEdit(TWinControl* Page, const char* Name, const String& Caption, int Left,
                                            int Top) {
    auto* edit = new TVivIdovEdit(this);
    edit->SetName(Name);
    edit->SetSpinType(sptFloat);
    edit->SetSigned(true);
    edit->SetParent(Page);
    edit->SetLabelPosition(lpTopLeft);
    edit->SetLabelCaption(Caption);
    edit->SetBounds(Left, Top, SpinEditWidth, SpinEditHeight);
    edit->SetFloatValue(0);
    // Connected after the starting zero is set, so that this first value does not pass through
    // VivIdovEditChange.
    edit->OnChange = [this](TObject* Sender) { VivIdovEditChange(Sender); };
    edit->OnKeyUp = [this](TObject* Sender, Word& Key, TShiftState Shift) { VivIdovEditKeyUp(Sender, Key, Shift); };
    return edit;
}

// Makes one button of the common height. Handler is a pointer to a member of the form, so a single
// helper can wire any click method with this signature.
TButton* TAdjustment_Form::AddButton(TWinControl* Page, const char* Name, const String& Caption, int Left, int Top,
                                     int Width, void (TAdjustment_Form::*Handler)(TObject*)) {
    auto* button = new TButton(this);
    button->SetName(Name);
    button->SetCaption(Caption);
    button->SetParent(Page);
    button->SetBounds(Left, Top, Width, AdjButtonHeight);
    // Both the form's pointer and Handler are captured by value, because the click comes long
    // after this call has returned.
    button->OnClick = [this, Handler](TObject* Sender) { (this->*Handler)(Sender); };
    return button;
}

// Lays out four quantities in rows 60 pixels apart, each with one edit that stands beside all the
// point buttons of that quantity. The second button column starts at 140 + 210 + 8 = 358 and ends
// at 568, inside the 700.
void TAdjustment_Form::CreateDevicePage() {
    TTabSheet* page = DevAdj_TabSheet;
    const int editLeft = 16, buttonLeft = 140, secondLeft = buttonLeft + AdjButtonWidth + 8;
    Analog1_VivIdovEdit = AddSpinEdit(page, "Analog1_VivIdovEdit", "Температура прибора", editLeft, 28);
    WriteAnalog1Shift_Button = AddButton(page, "WriteAnalog1Shift_Button", "Записать температуру", buttonLeft, 26,
                                         AdjButtonWidth, &TAdjustment_Form::WriteAnalog1Shift_ButtonClick);
    RES_VivIdovEdit = AddSpinEdit(page, "RES_VivIdovEdit", "Опорный резистор, Ом", editLeft, 88);
    WriteRefResP1_Button = AddButton(page, "WriteRefResP1_Button", "Записать точку 1 ( 50-100 Ом )", buttonLeft, 86,
                                     AdjButtonWidth, &TAdjustment_Form::WriteRefResP1_ButtonClick);
    WriteRefResP2_Button = AddButton(page, "WriteRefResP2_Button", "Записать  точку 2 ( 500-600 Ом )", secondLeft, 86,
                                     AdjButtonWidth, &TAdjustment_Form::WriteRefResP2_ButtonClick);
    ADCx8_VivIdovEdit = AddSpinEdit(page, "ADCx8_VivIdovEdit", "АЦП (шкала x8), мВ", editLeft, 148);
    WriteADCx8P1_Button = AddButton(page, "WriteADCx8P1_Button", "Записать точку 1 ( 0-5мВ )", buttonLeft, 146,
                                    AdjButtonWidth, &TAdjustment_Form::WriteADCx8P1_ButtonClick);
    WriteADCx8P2_Button = AddButton(page, "WriteADCx8P2_Button", "Записать точку 2 ( 50-60мВ )", secondLeft, 146,
                                    AdjButtonWidth, &TAdjustment_Form::WriteADCx8P2_ButtonClick);
    ADCx1_VivIdovEdit = AddSpinEdit(page, "ADCx1_VivIdovEdit", "АЦП (шкала x1), мВ", editLeft, 208);
    WriteADCx1P1_Button = AddButton(page, "WriteADCx1P1_Button", "Записать точку 1 ( 40-60мВ )", buttonLeft, 206,
                                    AdjButtonWidth, &TAdjustment_Form::WriteADCx1P1_ButtonClick);
    WriteADCx1P2_Button = AddButton(page, "WriteADCx1P2_Button", "Записать точку 2 ( 100-200мВ )", secondLeft, 206,
                                    AdjButtonWidth, &TAdjustment_Form::WriteADCx1P2_ButtonClick);
    // The third point does not fit beside the other two, so it goes under the first: that button
    // ends at 206 + 25 = 231, which leaves 7 pixels up to 238.
    WriteADCx1P3_Button = AddButton(page, "WriteADCx1P3_Button", "Записать точку 3 (1000-1200 мВ)", buttonLeft, 238,
                                    AdjButtonWidth, &TAdjustment_Form::WriteADCx1P3_ButtonClick);
}

void TAdjustment_Form::CreateSensorsPage() {
    TTabSheet* page = SensAdj_TabSheet;
    // Kept in a local variable and not in a field, since it is fixed text; the form is still given
    // as its owner.
    auto* typeLabel = new TLabel(this);
    typeLabel->SetName("SensorType_Label");
    typeLabel->SetParent(page);
    typeLabel->SetCaption("Тип датчика");
    typeLabel->SetBounds(16, 12, 200, 16);
    SensorType_ComboBox = new TComboBox(this);
    SensorType_ComboBox->SetName("SensorType_ComboBox");
    // The user can pick a type but not type in a text of their own, so the choice is an index into
    // the list.
    SensorType_ComboBox->SetStyle(csDropDownList);
    SensorType_ComboBox->SetParent(page);
    SensorType_ComboBox->SetBounds(16, 30, 260, SpinEditHeight);
    // Seventeen rows show the indices 0 to 16 without scrolling; SelectedSensorType runs up to 16.
    SensorType_ComboBox->SetDropDownCount(17);
    // Without the main window or its list the box stays empty. The items have to be there before
    // an index is selected below.
    if (Main_Form != nullptr && Main_Form->SensorTypeList) SensorType_ComboBox->Items()->Assign(Main_Form->SensorTypeList.get());
    // Must agree with the starting value of SelectedSensorType, which is also 1. The handler is
    // connected on the next line, after this selection, so it is not there to bring the two
    // together.
    SensorType_ComboBox->SetItemIndex(1);
    SensorType_ComboBox->OnChange = [this](TObject* Sender) { SensorType_ComboBoxChange(Sender); };

    Signal1_VivIdovEdit = AddSpinEdit(page, "Signal1_VivIdovEdit", "Минимальный сигнал", 16, 90);
    ReadSignal1_Button = AddButton(page, "ReadSignal1_Button", "Измерить", 140, 88, 120,
                                   &TAdjustment_Form::ReadSignal1_ButtonClick);
    WriteSignalShift_Button = AddButton(page, "WriteSignalShift_Button", "Записать сдвиг", 268, 88, 160,
                                        &TAdjustment_Form::WriteSignalShift_ButtonClick);
    Signal2_VivIdovEdit = AddSpinEdit(page, "Signal2_VivIdovEdit", "Максимальный сигнал", 16, 150);
    ReadSignal2_Button = AddButton(page, "ReadSignal2_Button", "Измерить", 140, 148, 120,
                                   &TAdjustment_Form::ReadSignal2_ButtonClick);
    WriteSignalSlope_Button = AddButton(page, "WriteSignalSlope_Button", "Записать наклон", 268, 148, 160,
                                        &TAdjustment_Form::WriteSignalSlope_ButtonClick);
}

// Puts the two measuring groups and the reset button on the left and the access groups on the
// right, all at literal coordinates meant for point buttons of the smallest width. The groups come
// before their contents, which take them as parent.
void TAdjustment_Form::CreateTransmitterPage() {
    TTabSheet* page = ZUVAdj_TabSheet;
    const char* readCaption = "Прочесть текущее показание датчика";
    Label8 = AdjustmentLabel(this, page, "Label8", "Характеристика ЗУВ-03/Ярен-М", 8, 8, 200);
    SHTInt_Label = AdjustmentLabel(this, page, "SHTInt_Label", "Внутренняя (сервисный режим)", 210, 8, 180);
    SHTInt_Label->Font()->SetColor(clRed);
    // Starts hidden, since it applies to service mode. It begins at 210, just past Label8, which
    // ends at 8 + 200 = 208.
    SHTInt_Label->SetVisible(false);

    SHTRH_ZEVGroupBox = AdjustmentGroup(this, page, "SHTRH_ZEVGroupBox", "Относительная влажность, %", 8, 28, PointGroupWidth, 110);
    // The parent is the group, so 10 and 42 count from the group's corner, not the page's.
    SHTRH_VivIdovEdit = AddSpinEdit(SHTRH_ZEVGroupBox, "SHTRH_VivIdovEdit", "Истинное значение", 10, 42);
    SHTRHRead_Button = AddButton(SHTRH_ZEVGroupBox, "SHTRHRead_Button", readCaption, 130, 40, 230,
                                 &TAdjustment_Form::SHTRHRead_ButtonClick);
    SHTRHP1_Button = AddButton(SHTRH_ZEVGroupBox, "SHTRHP1_Button", "Записать точку 1 (10-35 % )", 10, 74, PointButtonWidth,
                               &TAdjustment_Form::SHTRHP1_ButtonClick);
    SHTRHP2_Button = AddButton(SHTRH_ZEVGroupBox, "SHTRHP2_Button", "Записать точку 2 (70-90 % )", 188, 74, PointButtonWidth,
                               &TAdjustment_Form::SHTRHP2_ButtonClick);

    SHTTC_ZEVGroupBox = AdjustmentGroup(this, page, "SHTTC_ZEVGroupBox", "Температура, град.C", 8, 146, PointGroupWidth, 110);
    SHTTC_VivIdovEdit = AddSpinEdit(SHTTC_ZEVGroupBox, "SHTTC_VivIdovEdit", "Истинное значение", 10, 42);
    SHTTCRead_Button = AddButton(SHTTC_ZEVGroupBox, "SHTTCRead_Button", readCaption, 130, 40, 230,
                                 &TAdjustment_Form::SHTTCRead_ButtonClick);
    SHTTCP1_Button = AddButton(SHTTC_ZEVGroupBox, "SHTTCP1_Button", "Записать точку 1 (15-25 град.C )", 10, 74, PointButtonWidth,
                               &TAdjustment_Form::SHTTCP1_ButtonClick);
    SHTTCP2_Button = AddButton(SHTTC_ZEVGroupBox, "SHTTCP2_Button", "Записать точку 2 (95-105 град.C )", 188, 74, PointButtonWidth,
                               &TAdjustment_Form::SHTTCP2_ButtonClick);

    ResetAdjCoefs_Button = AddButton(page, "ResetAdjCoefs_Button", "Сброс поправочных коэффициентов", 8, 266, PointGroupWidth,
                                     &TAdjustment_Form::ResetAdjCoefs_ButtonClick);

    AdjAccess_ZEVGroupBox = AdjustmentGroup(this, page, "AdjAccess_ZEVGroupBox", "Доступ", 388, 8, AccessGroupWidth, 60);
    AdjAccessPassword_ZEVEdit = new TZEVEdit(this);
    AdjAccessPassword_ZEVEdit->SetName("AdjAccessPassword_ZEVEdit");
    AdjAccessPassword_ZEVEdit->SetParent(AdjAccess_ZEVGroupBox);
    AdjAccessPassword_ZEVEdit->SetBounds(10, 26, 100, 21);
    AdjAccessPassword_ZEVEdit->SetPasswordChar('*');
    // Each change is checked for length: the handler cuts the text back to six characters, the
    // length the entry password row takes.
    AdjAccessPassword_ZEVEdit->OnChange = [this](TObject* Sender) { AdjAccessPassword_ZEVEditChange(Sender); };
    // Enter in the field does the same as the button beside it, as the key handler calls that
    // button's click method.
    AdjAccessPassword_ZEVEdit->OnKeyUp = [this](TObject* Sender, Word& Key, TShiftState Shift) {
        AdjAccessPassword_ZEVEditKeyUp(Sender, Key, Shift);
    };
    AdjAccessLogEnter_Button = AddButton(AdjAccess_ZEVGroupBox, "AdjAccessLogEnter_Button", "Вход в режим доступа", 120,
                                         24, 166, &TAdjustment_Form::AdjAccessLogEnter_ButtonClick);

    AdjAccessLog_ZEVGroupBox = AdjustmentGroup(this, page, "AdjAccessLog_ZEVGroupBox",
                                               "Журнал доступа к поправочным коэффициентам", 388, 76, AccessGroupWidth, 254);
    AdjAccessLogRefresh_Button = AddButton(AdjAccessLog_ZEVGroupBox, "AdjAccessLogRefresh_Button", "Обновить", 10, 22,
                                           100, &TAdjustment_Form::AdjAccessLogRefresh_ButtonClick);
    AdjAccessLog_ZEVListBox = new TZEVListBox(this);
    AdjAccessLog_ZEVListBox->SetName("AdjAccessLog_ZEVListBox");
    AdjAccessLog_ZEVListBox->SetParent(AdjAccessLog_ZEVGroupBox);
    AdjAccessLog_ZEVListBox->SetBounds(10, 54, 276, 190);
    THeaderSections* sections = AdjAccessLog_ZEVListBox->GetHeaderSections();
    // Cleared first, so that the list ends up with exactly the two columns added below, whatever
    // it started with.
    sections->Clear();
    // The order must match the lines AdjAccessLogRefresh_ButtonClick adds: the access number, then
    // its time. The widths come to 250 of the list's 276 pixels.
    for (const auto& [text, width] : {std::pair<const char*, int>{"Доступ №", 80}, {"Дата и время", 170}}) {
        THeaderSection* column = sections->Add();
        column->SetText(text);
        column->SetWidth(width);
    }
    // Has to come last, because it measures and moves controls created throughout this method.
    FitPointButtons();
}

// The point buttons grow to their captions in the font they are drawn in: their groups,
// the reset button below them, the access groups beside them and the window follow.
void TAdjustment_Form::FitPointButtons() {
    const std::pair<TButton*, TButton*> rows[] = {{SHTRHP1_Button, SHTRHP2_Button}, {SHTTCP1_Button, SHTTCP2_Button}};
    // Starting from the standard width makes it the minimum: short captions never shrink the
    // buttons. The widest of the four captions decides for all, so both rows stay aligned.
    int width = PointButtonWidth;
    for (const auto& [first, second] : rows) width = std::max({width, FittingButtonWidth(*first), FittingButtonWidth(*second)});
    // The literal coordinates already fit this width: 10 + 176 + 2 = 188, the left of the second
    // buttons.
    if (width == PointButtonWidth) return;
    // Two buttons stand in a row, so the group grows by twice the gain of one. With a width of 200
    // that is 370 + 2 * 24 = 418.
    const int groupWidth = PointGroupWidth + 2 * (width - PointButtonWidth);
    for (const auto& [first, second] : rows) {
        first->SetWidth(width);
        // In the same example the second button moves to 10 + 200 + 2 = 212 and ends at 412, which
        // keeps the 6 pixels to the group's right edge.
        second->SetBounds(first->Left() + width + PointButtonGap, second->Top(), width, second->Height());
    }
    SHTRH_ZEVGroupBox->SetWidth(groupWidth);
    SHTTC_ZEVGroupBox->SetWidth(groupWidth);
    ResetAdjCoefs_Button->SetWidth(groupWidth);
    // What the left side has gained, 48 in the example: the access groups move from 388 to 436 and
    // keep their distance.
    const int shift = groupWidth - PointGroupWidth;
    for (TControl* access : {static_cast<TControl*>(AdjAccess_ZEVGroupBox), static_cast<TControl*>(AdjAccessLog_ZEVGroupBox)})
        access->SetLeft(access->Left() + shift);
    // The window grows by the same amount, from 700 to 748, so the right margin stays as it was.
    // This step and the move above add to the current values, so the method is meant to run once
    // per form; a second run would shift them again.
    SetClientWidth(ClientWidth() + shift);
}
