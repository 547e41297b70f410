// The builders of parameter rows: each makes the row object in the next free slot,
// joins it to the group being built and writes its grid cells.
#include <algorithm>

#include "app/Main.h"
#include "app/ParameterColumns.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/StringList.h"

namespace {

// Makes the parameter rows of the table, one builder for each kind of value. Each builder fills
// the slot at ParameterSlotCount, joins the row to the group ParameterGroupAdd opened last, counts
// the slot and then writes the cells. A full slot table makes a builder return without adding
// anything. The row objects live on the heap, so the group can keep pointers to their Row fields.
// AddPollCheckBox adds a polling tick to a row and records it in PollList.
constexpr int ParameterButtonWidth = 80;
constexpr int ParameterButtonHeight = 20;
// A row on this register gets no Read and Write buttons.
constexpr Integer RegisterWithoutButtons = 255;

// The register column: the register in hexadecimal and what kind of register it is.
String RegisterColumnText(Integer Register, Byte Holding, bool DiscreteInput, const char* Closing) {
    // The bracket opened here is closed by Closing: register 18 as a holding integer gives "0x0012
    // (Holding Reg, Integer Val)".
    String text = "0x" + IntToHex(Register, 4);
    if (Holding) text += " (Holding Reg";
    else if (DiscreteInput) text += " (Discrete inputs";
    else text += " (Input Reg";
    return text + Closing;
}

}  // namespace

// GroupOpen is set to point at the group's own Open flag, so the row sees each open and close
// without being told, and GroupOfOpenFlag can find the group from it. It is null for a row made
// before any group; AnyPollRowChecked tests for that.
void TMain_Form::RegisterParameterRow(Integer* RowField, Byte*& GroupOpen) {
    ParameterGroupAdd(false, RowField);
    GroupOpen = CurrentParameterGroup >= 0 ? &ParameterGroups[CurrentParameterGroup].Open : nullptr;
}

void TMain_Form::WriteParameterCells(Integer Row, const String& Name, const String& AddressText, Integer Register,
                                     Byte ReadOnly) {
    TRedIzevozUvuv* grid = Pars_RedIzevozUvuv;
    grid->SetCells(NameColumn, Row, Name);
    grid->AddComment(ValueColumn, Row, Name);
    grid->SetCells(RegisterColumn, Row, AddressText);
    if (Register != RegisterWithoutButtons) {
        grid->AddButton(ReadColumn, Row, ParameterButtonWidth, ParameterButtonHeight, "Прочитать", haBeforeText,
                        vaCenter);
        // A read-only row keeps its Read button and goes without Write.
        if (!ReadOnly)
            grid->AddButton(WriteColumn, Row, ParameterButtonWidth, ParameterButtonHeight, "Записать", haBeforeText,
                            vaCenter);
    }
}

void TMain_Form::AddIntParameter(const String& Name, Integer Row, Byte Holding, Integer Register, Byte ReadOnly,
                                 TStringList* List, Integer Max, Integer Min, Integer Default, Integer Step,
                                 Integer Kind) {
    if (ParameterSlotCount >= MaxParameterSlots) return;
    TParameterSlot& slot = ParameterSlots[ParameterSlotCount];
    // Starting from an empty slot leaves just one kind of row object set, and ApplyReply chooses
    // the decoding by which one that is.
    slot = TParameterSlot{};
    slot.Int = std::make_unique<IntParameter>();
    IntParameter& p = *slot.Int;
    p.Name = Name;
    p.Row = Row;
    p.Register = Register;
    p.Holding = Holding;
    p.ReadOnly = ReadOnly;
    p.List = List;
    p.Max = Max;
    p.Min = Min;
    p.Default = Default;
    p.Value = Default;
    p.Step = Step;
    p.Kind = Kind;
    // Row has to be set by now, as ParameterGroupAdd reads it through the pointer to work out the
    // group's Span.
    RegisterParameterRow(&p.Row, p.GroupOpen);
    ++ParameterSlotCount;

    const bool discrete = Kind == KindDiscreteInput;
    const char* closing = discrete ? ")" : Kind == KindDateTime ? ", DWORD)" : ", Integer Val)";
    // The service-mode row shows no register: the register is the instrument's switch.
    const bool serviceRow = CatalogueRows.ServiceMode.Slot >= 0 && Row == CatalogueRows.ServiceMode.Row;
    // CatalogueRows.ServiceMode must be filled in before its row is built, or the register would
    // show.
    WriteParameterCells(Row, Name, serviceRow ? String() : RegisterColumnText(Register, Holding, discrete, closing),
                        Register, ReadOnly);
    TRedIzevozUvuv* grid = Pars_RedIzevozUvuv;
    if (List != nullptr) {
        // Default is an index into List here; one outside the list leaves the cell unwritten.
        if (Default >= 0 && Default < List->Count()) grid->SetCells(ValueColumn, Row, List->Strings(Default));
    } else if (Kind == KindPlain || Kind == KindNetAddress) {
        // Kinds other than these two, when they have no list, get no starting number in the value
        // cell.
        grid->SetInts(ValueColumn, Row, Default);
    }
    if (Kind == KindPercent) grid->AddProgress(ValueColumn, Row, clBlue, clWhite);
}

void TMain_Form::AddFloatParameter(const String& Name, Integer Row, Byte Holding, Integer Register, Byte ReadOnly,
                                   Integer Divisor, Single Max, Single Min, Single Default, Single Step,
                                   Integer Decimals, const String& Format) {
    if (ParameterSlotCount >= MaxParameterSlots) return;
    TParameterSlot& slot = ParameterSlots[ParameterSlotCount];
    slot = TParameterSlot{};
    slot.Float = std::make_unique<FloatParameter>();
    FloatParameter& p = *slot.Float;
    p.Name = Name;
    p.Divisor = Divisor;
    p.Row = Row;
    p.Register = Register;
    p.Holding = Holding;
    p.ReadOnly = ReadOnly;
    p.Max = Max;
    p.Min = Min;
    p.Default = Default;
    p.Value = Default;
    p.Step = Step;
    p.Decimals = Decimals;
    p.Format = Format;
    RegisterParameterRow(&p.Row, p.GroupOpen);
    ++ParameterSlotCount;

    WriteParameterCells(Row, Name, RegisterColumnText(Register, Holding, false, ", Float Val)"), Register, ReadOnly);
    // The bare number is passed to the grid; Format and Decimals are only stored here.
    Pars_RedIzevozUvuv->SetFloats(ValueColumn, Row, Default);
}

void TMain_Form::AddIPAddrParameter(const String& Name, Integer Row, Byte Holding, Integer Register, Byte ReadOnly,
                                    Byte Octet1, Byte Octet2, Byte Octet3, Byte Octet4) {
    if (ParameterSlotCount >= MaxParameterSlots) return;
    TParameterSlot& slot = ParameterSlots[ParameterSlotCount];
    slot = TParameterSlot{};
    slot.IPAddr = std::make_unique<IPAddrParameter>();
    IPAddrParameter& p = *slot.IPAddr;
    p.Name = Name;
    p.Octets[0] = Octet1;
    p.Octets[1] = Octet2;
    p.Octets[2] = Octet3;
    p.Octets[3] = Octet4;
    p.Row = Row;
    p.Register = Register;
    p.Holding = Holding;
    p.ReadOnly = ReadOnly;
    RegisterParameterRow(&p.Row, p.GroupOpen);
    ++ParameterSlotCount;

    WriteParameterCells(Row, Name, RegisterColumnText(Register, Holding, false, ", DWORD)"), Register, ReadOnly);
    // The text comes from the row object, so the octets must be set first.
    Pars_RedIzevozUvuv->SetCells(ValueColumn, Row, p.Text());
}

void TMain_Form::AddTextParameter(const String& Name, Integer Row, Byte Holding, Integer Register, Byte ReadOnly,
                                  Integer Length, const String& DefaultText, Byte Password) {
    if (ParameterSlotCount >= MaxParameterSlots) return;
    TParameterSlot& slot = ParameterSlots[ParameterSlotCount];
    slot = TParameterSlot{};
    slot.Text = std::make_unique<TextParameter>();
    TextParameter& p = *slot.Text;
    p.Name = Name;
    p.Length = Length;
    p.SetText(DefaultText);
    p.Row = Row;
    p.Register = Register;
    p.Holding = Holding;
    p.ReadOnly = ReadOnly;
    p.Password = Password;
    RegisterParameterRow(&p.Row, p.GroupOpen);
    ++ParameterSlotCount;

    WriteParameterCells(Row, Name, RegisterColumnText(Register, Holding, false, ", ASCIIZ)"), Register, ReadOnly);
    // Taken from the object rather than from DefaultText, so the cell agrees with what SetText
    // kept.
    Pars_RedIzevozUvuv->SetCells(ValueColumn, Row, p.Text());
}

void TMain_Form::AddPollCheckBox(Integer Slot, Integer Row) {
    if (PollListCount >= MaxPollEntries) return;
    Pars_RedIzevozUvuv->AddCheckBox(PollCheckColumn, Row, false, false);
    TPollEntry& entry = PollList[PollListCount];
    entry.Slot = Slot;
    entry.Row = Row;
    // The entry's own Row joins the group too, so the check box is looked up on the right row
    // after a shift. A polled row thus takes two of the group's MaxGroupMembers places, and the
    // call belongs after the row's builder and before the next group opens.
    ParameterGroupAdd(false, &entry.Row);
    ++PollListCount;
}
