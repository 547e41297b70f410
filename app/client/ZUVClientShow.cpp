// The client window as the user opens and closes it: the main window hides behind it,
// the view settings come from the settings file and go back to it, the list of polled
// devices switches them on and off the table and the charts, and the poll settings
// dialog opens over it.
#include <algorithm>

#include "app/Main.h"
#include "app/Work.h"
#include "app/client/ZUVClient.h"
#include "app/client/ZUVClientPollSettings.h"
#include "charts/Chart.h"
#include "charts/Series.h"
#include "grid/VerAvur.h"
#include "platform/ui/Application.h"
#include "platform/ui/controls/CheckListBox.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/controls/Panels.h"
#include "platform/win/MessageBoxes.h"

namespace {

constexpr int VisibleListItemHeight = 16;
constexpr int VisibleListTextIndent = 2;

}  // namespace

void TZUVClient_Form::HookWindowEvents() {
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    VisibleWrkLst_CheckListBox->SetStyle(lbOwnerDrawFixed);
    VisibleWrkLst_CheckListBox->SetItemHeight(VisibleListItemHeight);
    VisibleWrkLst_CheckListBox->OnClickCheck = [this](TObject* Sender) { VisibleWrkLst_CheckListBoxClickCheck(Sender); };
    VisibleWrkLst_CheckListBox->OnDrawItem = [this](TWinControl* Control, int Index, TRect Rect,
                                                    TOwnerDrawState State) {
        VisibleWrkLst_CheckListBoxDrawItem(Control, Index, Rect, State);
    };
    // The list is narrower than most names: the one under the mouse shows whole as a hint.
    VisibleWrkLst_CheckListBox->SetShowHint(true);
    VisibleWrkLst_CheckListBox->OnMouseMove = [this](TObject*, TShiftState, int X, int Y) {
        ShowDeviceNameHint(X, Y);
    };
    // The chart page gets its size only when the pages are laid out on screen; its
    // division follows every size it takes.
    if (ChartPage_Panel != nullptr) ChartPage_Panel->OnResize = [this](TObject* Sender) { FormResize(Sender); };
    ZUVClient_PageControl = dynamic_cast<TPageControl*>(FindComponent("ZUVClient_PageControl"));
    if (ZUVClient_PageControl != nullptr)
        ZUVClient_PageControl->OnChange = [this](TObject* Sender) { ZUVClient_PageControlChange(Sender); };
}

// ---- showing and closing

void TZUVClient_Form::FormShow(TObject*) {
    if (Main_Form == nullptr) return;
    Main_Form->Hide();
    if (Main_Form->ConnMode == UDPMode) {
        Application->MessageBox("Соединение в режиме UDPSearch для работы в Клиенте не доступно.\r\n"
                                "Переход в режим соединения через Modbus TCP/IP.",
                                "Клиент", MB_ICONWARNING);
        SetConnectionMode(ModbusTCPMode);
    }
    ReadClientViewSettings(Main_Form->SettingsFileName);
}

void TZUVClient_Form::FormClose(TObject*, TCloseAction&) {
    // Stopping drops the pending record of a running poll; without one (an opened
    // archive, or one being replayed into the table) every measurement stays.
    if (ClientPolling) SetClientPolling(false);
    if (Main_Form != nullptr) WriteClientViewSettings(Main_Form->SettingsFileName);
    if (Main_Form != nullptr) Main_Form->Show();
}

void TZUVClient_Form::ShowWithPollSettings() {
    Show();
    TZUVClient_PollSettings_Form* dialog = ZUVClient_PollSettings_Form;
    if (dialog != nullptr && !dialog->Visible()) dialog->ShowModal();
}

void TZUVClient_Form::ZUVClient_PageControlChange(TObject*) {
    if (ZUVClient_PageControl->ActivePageIndex() == 1) ZUVPoll_RedIzevozUvuv->SetTopRow(1);
}

// ---- the device visibility list

void TZUVClient_Form::VisibleWrkLst_CheckListBoxDrawItem(TWinControl*, int Index, TRect Rect, TOwnerDrawState) {
    if (Index < 0 || Index >= PollListCount) return;
    TCanvas* canvas = VisibleWrkLst_CheckListBox->Canvas();
    const Cardinal colour = PollList[Index]->Colour & 0xFFFFFF;
    canvas->Font()->SetStyle(TFontStyles());
    canvas->Font()->SetColor(static_cast<TColor>(0xFFFFFF - colour));
    canvas->Brush()->SetColor(static_cast<TColor>(colour));
    canvas->FillRect(Rect);
    canvas->TextOut(Rect.Left + VisibleListTextIndent, Rect.Top, VisibleWrkLst_CheckListBox->Items()->Strings(Index));
}

void TZUVClient_Form::ShowDeviceNameHint(int X, int Y) {
    TCheckListBox* list = VisibleWrkLst_CheckListBox;
    const int index = list->ItemAtPos(TPoint{X, Y}, true);
    const String name = index >= 0 ? list->Items()->Strings(index) : String();
    if (name == list->Hint()) return;
    // The hint of another entry: the one shown goes, and the new one comes after the pause.
    list->SetHint(name);
    Application->CancelHint();
}

void TZUVClient_Form::VisibleWrkLst_CheckListBoxClickCheck(TObject*) {
    TCheckListBox* list = VisibleWrkLst_CheckListBox;
    const Integer count = std::min<Integer>(PollListCount, list->Items()->Count());
    Integer ticked = 0;
    Integer changed = -1;
    for (Integer i = 0; i < count; ++i) {
        ticked += list->Checked(i) ? 1 : 0;
        if (PollList[i]->Shown != nullptr && (*PollList[i]->Shown != 0) != list->Checked(i)) changed = i;
    }
    if (ticked == 0) {
        // One device at least stays in the table and on the charts.
        if (changed >= 0) list->SetChecked(changed, true);
        return;
    }
    for (Integer i = 0; i < count; ++i) {
        TClientPollSlot& slot = *PollList[i];
        const bool shown = list->Checked(i);
        if (slot.Shown != nullptr) *slot.Shown = shown ? 1 : 0;
        for (TChartSeries* series : {slot.RHSeries, slot.TSeries})
            if (series != nullptr) series->SetActive(shown);
    }
    UpdateClientColumnWidths();
}
