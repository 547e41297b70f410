// The parameter grid's editing events: which cells may be edited and with which editor,
// how float cells are shown, which cells are masked, and how edited values go back into
// their parameter rows.
#include <cmath>

#include "app/Main.h"
#include "app/NumInput.h"
#include "app/ParameterColumns.h"
#include "app/SharedTexts.h"
#include "grid/editors/VerAvurEditorSet.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/controls/Labels.h"

// Turns a grid row number into an index into ParameterSlots by a linear search; the first match
// wins. It returns -1 when no open parameter row is drawn there, so callers test the result before
// indexing with it.
Integer TMain_Form::SlotDrawnAt(Integer Row) const {
    for (Integer s = 0; s < ParameterSlotCount; ++s) {
        const TParameterSlot& slot = ParameterSlots[s];
        const Byte* open = slot.GroupOpen();
        // The group test comes first: a slot whose group is closed is passed over even if its
        // stored row number equals Row.
        if (open != nullptr && *open != 0 && *slot.RowField() == Row) return s;
    }
    return -1;
}

// Looks through the queued entries for one that belongs to the given grid row. The entry's row and
// group are read through pointers at the time of the call, so the answer follows the grid as it is
// laid out now.
bool TMain_Form::RowHasQueuedRequest(Integer Row) const {
    for (Integer i = 0; i < RequestQueueCount; ++i) {
        const RequestQueueEntry& entry = RequestQueue[i];
        // Custom function requests are passed over before their Slot is used as an index, as are
        // entries tied to no row or group.
        if (entry.CustomCode != 0 || entry.Row == nullptr || entry.GroupOpen == nullptr) continue;
        const TParameterSlot& slot = ParameterSlots[entry.Slot];
        // Only integer and float rows count here; a queued request of an address or text row
        // leaves the result false.
        if ((slot.Int || slot.Float) && *entry.GroupOpen != 0 && *entry.Row == Row) return true;
    }
    return false;
}

// Decides in three steps whose order matters: the row's own rights, then the lock of a queued
// request, then the poll check boxes, which override both.
void TMain_Form::Pars_RedIzevozUvuvCanEditCell(TObject*, int ARow, int ACol, bool& CanEdit) {
    CanEdit = false;
    const Integer s = SlotDrawnAt(ARow);
    if (s >= 0) {
        const TParameterSlot& slot = ParameterSlots[s];
        // The last arm dereferences Text untested, so it relies on a drawn slot holding one of the
        // four record kinds.
        const bool readOnly = slot.Int ? slot.Int->ReadOnly : slot.Float ? slot.Float->ReadOnly
                            : slot.IPAddr ? slot.IPAddr->ReadOnly : slot.Text->ReadOnly;
        const bool dateTime = slot.Int && slot.Int->Kind == KindDateTime;
        // A date-time row keeps its Write button, but its value cell stays closed to typing
        // because a click on it opens a dialog instead.
        if (!readOnly && (ACol == WriteColumn || (ACol == ValueColumn && !dateTime))) CanEdit = true;
        if (ACol == ReadColumn) CanEdit = true;
    }
    // While a request of the row waits, its value, Read and Write cells are all shut, so the value
    // cannot be edited under a pending write.
    if (RowHasQueuedRequest(ARow)) CanEdit = false;
    if (ACol == PollCheckColumn)
        for (Integer i = 0; i < PollListCount; ++i)
            if (PollList[i].Row == ARow) CanEdit = true;
}

// Picks the editor by the kind of record in the slot and loads the row's list or limits into it.
// This happens per request because the limits differ from row to row; cells outside the value
// column get no editor.
void TMain_Form::Pars_RedIzevozUvuvGetEditorType(TObject*, int ACol, int ARow, TEditorType& AEditor) {
    AEditor = edNone;
    if (ACol != ValueColumn) return;
    const Integer s = SlotDrawnAt(ARow);
    if (s < 0) return;
    const TParameterSlot& slot = ParameterSlots[s];
    if (slot.Text) {
        AEditor = slot.Text->Password ? edPassword : edNormal;
    } else if (slot.IPAddr) {
        AEditor = edNormal;
    } else if (slot.Int) {
        const IntParameter& row = *slot.Int;
        if (row.List != nullptr) {
            AEditor = edComboList;
            if (TGridCombo* combo = GridComboEditor(Pars_RedIzevozUvuv)) combo->Items()->Assign(row.List);
        } else if (row.Kind == KindDateTime) {
            AEditor = edNormal;
        } else {
            AEditor = edSpinEdit;
            if (TGridSpin* spin = GridSpinEditor(Pars_RedIzevozUvuv)) {
                spin->SetMaxValue(row.Max);
                spin->SetMinValue(row.Min);
                spin->SetIncrement(row.Step);
                // Integer rows also hand the editor their stored value; the float branch below
                // sets limits and increment only.
                spin->SetValue(row.Value);
            }
        }
    } else if (slot.Float) {
        const FloatParameter& row = *slot.Float;
        AEditor = edFloatSpinEdit;
        if (TGridSpin* spin = GridSpinEditor(Pars_RedIzevozUvuv)) {
            spin->SetMaxFloatValue(row.Max);
            spin->SetMinFloatValue(row.Min);
            spin->SetIncrementFloat(row.Step);
        }
    }
}

void TMain_Form::Pars_RedIzevozUvuvGetEditMask(TObject*, int ACol, int ARow, String& Value) {
    Value.clear();
    if (ACol != ValueColumn) return;
    const Integer s = SlotDrawnAt(ARow);
    if (s >= 0 && ParameterSlots[s].IPAddr) Value = IPAddressEditMask;
}

// Float cells keep ten decimals; with the display formats on, each row shows its own.
void TMain_Form::Pars_RedIzevozUvuvGetFloatFormat(TObject*, int ACol, int ARow, bool& IsFloat, String& FloatFormat) {
    // With FltFmtEna off the cell is reported as not a float and FloatFormat is left untouched.
    IsFloat = false;
    if (ACol != ValueColumn || !FltFmtEna) return;
    const Integer s = SlotDrawnAt(ARow);
    if (s < 0 || !ParameterSlots[s].Float) return;
    const FloatParameter& row = *ParameterSlots[s].Float;
    IsFloat = true;
    // The decimals come from the divisor's power of ten: 10 gives "%.1f" and 100 gives "%.2f". A
    // zero divisor marks a value kept as a single, which uses the row's own format and must not
    // reach the logarithm.
    if (row.Divisor != 0)
        FloatFormat = "%." + IntToStr(static_cast<Integer>(std::lround(std::log10(static_cast<double>(row.Divisor))))) +
                      "f";
    else
        FloatFormat = row.Format;
}

void TMain_Form::Pars_RedIzevozUvuvIsPasswordCell(TObject*, int ARow, int ACol, bool& IsPassword) {
    IsPassword = false;
    if (ACol != ValueColumn) return;
    const Integer s = SlotDrawnAt(ARow);
    if (s < 0 || !ParameterSlots[s].Text) return;
    const TextParameter& row = *ParameterSlots[s].Text;
    // An empty password is not masked, so the cell shows that nothing is set.
    IsPassword = row.Password != 0 && !row.Text().empty();
}

// Date-time rows are set in the number dialog rather than in the cell.
void TMain_Form::Pars_RedIzevozUvuvClickCell(TObject*, int ARow, int ACol) {
    // A row with a queued request does not open the dialog, which would otherwise change the value
    // before the request is composed.
    if (RowHasQueuedRequest(ARow) || ACol != ValueColumn) return;
    const Integer s = SlotDrawnAt(ARow);
    if (s < 0 || !ParameterSlots[s].Int) return;
    IntParameter& row = *ParameterSlots[s].Int;
    if (row.Kind != KindDateTime || row.ReadOnly || NumInput_Form == nullptr) return;
    TDateTime value = UnixSecondsToDateTime(row.Value);
    NumInput_Form->Mode = NumInputDateTime;
    // The dialog works on this local variable through a pointer, so the pointer is reset right
    // after ShowModal, before any return can leave it dangling.
    NumInput_Form->DateTimeValue = &value;
    NumInput_Form->Info_Label->SetCaption(row.Name);
    const int result = NumInput_Form->ShowModal();
    NumInput_Form->DateTimeValue = nullptr;
    if (result != mrOk) return;
    // The seconds must be stored here: TakeValueCell skips date-time rows and never reads the
    // cell's text back.
    row.Value = DateTimeToUnixSeconds(value);
    Pars_RedIzevozUvuv->SetCells(ValueColumn, row.Row, DateTimeToStr(value));
}

// For a list row the item index is itself the register value. It is stored at once, since a later
// Write does not parse the cell's text for such rows.
void TMain_Form::Pars_RedIzevozUvuvComboChange(TObject*, int, int ARow, int AItemIndex, String) {
    const Integer s = SlotDrawnAt(ARow);
    if (s >= 0 && ParameterSlots[s].Int) ParameterSlots[s].Int->Value = AItemIndex;
}

// The new value goes straight into the row; for a plain number, a later Write takes it from the
// cell again through TakeValueCell.
void TMain_Form::Pars_RedIzevozUvuvSpinClick(TObject*, int, int ARow, int AValue, bool) {
    const Integer s = SlotDrawnAt(ARow);
    if (s >= 0 && ParameterSlots[s].Int) ParameterSlots[s].Int->Value = AValue;
}

// The cell keeps the row's decimals: a later Write sends what the cell holds.
void TMain_Form::Pars_RedIzevozUvuvFloatSpinClick(TObject*, int ACol, int ARow, double AValue, bool) {
    const Integer s = SlotDrawnAt(ARow);
    if (s < 0 || !ParameterSlots[s].Float) return;
    FloatParameter& row = *ParameterSlots[s].Float;
    row.Value = static_cast<Single>(AValue);
    // With Decimals 2 the scale is 100, so a cell holding 1.23456 becomes 123.456, rounds to 123
    // and is put back as 1.23. The row itself holds the unrounded AValue until the cell is next
    // taken.
    const double scale = std::pow(10.0, row.Decimals);
    Pars_RedIzevozUvuv->SetFloats(ACol, ARow, std::round(Pars_RedIzevozUvuv->Floats(ACol, ARow) * scale) / scale);
}

// Address cells have their blanks read as zeros and are rewritten in full; text rows
// take their cell's text.
void TMain_Form::Pars_RedIzevozUvuvEditingDone(TObject*) {
    TRedIzevozUvuv* grid = Pars_RedIzevozUvuv;
    for (Integer s = 0; s < ParameterSlotCount; ++s) {
        const TParameterSlot& slot = ParameterSlots[s];
        const Byte* open = slot.GroupOpen();
        // Closed groups are skipped because their stored row numbers need not belong to them in
        // the grid as drawn; reading those cells could take another row's text.
        if (open == nullptr || *open == 0) continue;
        if (slot.IPAddr) {
            IPAddrParameter& row = *slot.IPAddr;
            String text = grid->Cells(ValueColumn, row.Row);
            for (char& c : text)
                if (c == ' ') c = '0';
            ParseIPv4Text(text, row.Octets);
            grid->SetCells(ValueColumn, row.Row, row.Text());
        } else if (slot.Text) {
            slot.Text->SetText(grid->Cells(ValueColumn, slot.Text->Row));
        }
    }
}

// Ticking a reading also ticks its partner row; the poll can start while a ticked row
// is in an open group.
void TMain_Form::Pars_RedIzevozUvuvCheckBoxClick(TObject*, int, int ARow, bool State) {
    TRedIzevozUvuv* grid = Pars_RedIzevozUvuv;
    const TCatalogueRows& n = CatalogueRows;
    // The link runs one way: ticking the error register or the temperature row by itself leaves
    // its partner alone.
    if (ARow == n.MeasuredValue.Row) grid->SetCheckBoxState(PollCheckColumn, n.ErrorRegister.Row, State);
    if (ARow == n.Humidity.Row) grid->SetCheckBoxState(PollCheckColumn, n.Temperature.Row, State);
    // This check follows the partner updates so that it counts their new state. Clearing the last
    // tick stops a running poll, while ticking a row only enables the menu command and does not
    // start the poll.
    if (!AnyPollRowChecked()) SetPolling(false);
    else if (!PollingActive) AnalogsPollStart_MenuItem->SetEnabled(true);
    grid->Repaint();
}

// Connects the grid's events to the form's handlers. Some events pass row before column and others
// column before row; both are plain integers, so a swapped pair would compile and address the
// wrong cell. Each lambda captures the form, which must therefore outlive the binding.
void TMain_Form::BindParameterGridEvents() {
    TRedIzevozUvuv* g = Pars_RedIzevozUvuv;
    g->OnCanEditCell = [this](TObject* S, int R, int C, bool& E) { Pars_RedIzevozUvuvCanEditCell(S, R, C, E); };
    g->OnGetEditorType = [this](TObject* S, int C, int R, TEditorType& E) { Pars_RedIzevozUvuvGetEditorType(S, C, R, E); };
    g->OnGetEditMask = [this](TObject* S, int C, int R, String& M) { Pars_RedIzevozUvuvGetEditMask(S, C, R, M); };
    g->OnGetFloatFormat = [this](TObject* S, int C, int R, bool& F, String& Fmt) {
        Pars_RedIzevozUvuvGetFloatFormat(S, C, R, F, Fmt);
    };
    g->OnIsPasswordCell = [this](TObject* S, int R, int C, bool& P) { Pars_RedIzevozUvuvIsPasswordCell(S, R, C, P); };
    g->OnButtonClick = [this](TObject* S, int C, int R) { Pars_RedIzevozUvuvButtonClick(S, C, R); };
    g->OnClickCell = [this](TObject* S, int R, int C) { Pars_RedIzevozUvuvClickCell(S, R, C); };
    g->OnComboChange = [this](TObject* S, int C, int R, int I, String T) { Pars_RedIzevozUvuvComboChange(S, C, R, I, T); };
    g->OnSpinClick = [this](TObject* S, int C, int R, int V, bool U) { Pars_RedIzevozUvuvSpinClick(S, C, R, V, U); };
    g->OnFloatSpinClick = [this](TObject* S, int C, int R, double V, bool U) {
        Pars_RedIzevozUvuvFloatSpinClick(S, C, R, V, U);
    };
    g->OnEditingDone = [this](TObject* S) { Pars_RedIzevozUvuvEditingDone(S); };
    g->OnCheckBoxClick = [this](TObject* S, int C, int R, bool State) { Pars_RedIzevozUvuvCheckBoxClick(S, C, R, State); };
    g->OnKeyUp = [this](TObject* S, Word& K, TShiftState Sh) { Pars_RedIzevozUvuvKeyUp(S, K, Sh); };
}

// Mirrors BindParameterGridEvents: an event added there needs its reset here, or the grid would
// keep a handler that still points at the form.
void TMain_Form::UnbindParameterGridEvents() {
    TRedIzevozUvuv* g = Pars_RedIzevozUvuv;
    g->OnCanEditCell = nullptr;
    g->OnGetEditorType = nullptr;
    g->OnGetEditMask = nullptr;
    g->OnGetFloatFormat = nullptr;
    g->OnIsPasswordCell = nullptr;
    g->OnButtonClick = nullptr;
    g->OnClickCell = nullptr;
    g->OnComboChange = nullptr;
    g->OnSpinClick = nullptr;
    g->OnFloatSpinClick = nullptr;
    g->OnEditingDone = nullptr;
    g->OnCheckBoxClick = nullptr;
    g->OnKeyUp = nullptr;
}
