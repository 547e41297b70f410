#pragma once
// What the catalogue's group builders write with: one call per row, in grid order, each
// advancing the row counter. Only the catalogue's sources include this.
#include "app/Main.h"
#include "platform/rtl/StringList.h"

constexpr Byte HoldingReg = 1;
constexpr Byte InputReg = 0;  // input register, or discrete input for a discrete-input row
constexpr Byte ReadOnlyRow = 1;
constexpr Byte WritableRow = 0;
constexpr Integer SingleFloat = 0;  // divisor of a float kept as an IEEE single

class TCatalogueWriter {
public:
    TCatalogueWriter(TMain_Form& Form, Integer& Row) : F(Form), R(Row) {}

    void Int(const String& Name, Byte Reg, Integer Address, Byte RO, Integer Min, Integer Max, Integer Default,
             Integer Step, Integer Kind) {
        F.AddIntParameter(Name, R++, Reg, Address, RO, nullptr, Max, Min, Default, Step, Kind);
    }
    // A row whose value is an index into List: 0 up to the list's last entry.
    void Choice(const String& Name, Byte Reg, Integer Address, Byte RO, TStringList* List, Integer Default,
                Integer Step, Integer Kind = KindPlain) {
        F.AddIntParameter(Name, R++, Reg, Address, RO, List, List->Count() - 1, 0, Default, Step, Kind);
    }
    void Float(const String& Name, Byte Reg, Integer Address, Byte RO, Integer Divisor, Single Min, Single Max,
               Single Default, Single Step, Integer Decimals, const String& Format) {
        F.AddFloatParameter(Name, R++, Reg, Address, RO, Divisor, Max, Min, Default, Step, Decimals, Format);
    }
    void IPAddr(const String& Name, Integer Address, Byte O1, Byte O2, Byte O3, Byte O4) {
        F.AddIPAddrParameter(Name, R++, HoldingReg, Address, WritableRow, O1, O2, O3, O4);
    }
    void Text(const String& Name, Integer Address, Integer Length, const String& Default, Byte Masked = 0) {
        F.AddTextParameter(Name, R++, HoldingReg, Address, WritableRow, Length, Default, Masked);
    }
    // The next row carries a poll check box.
    void Poll() { F.AddPollCheckBox(F.ParameterSlotCount, R); }
    // The next row is one that other code addresses.
    void Named(TNamedRow& Record) {
        Record.Slot = F.ParameterSlotCount;
        Record.Row = R;
        F.ParameterGroupAdd(false, &Record.Row);
    }

private:
    TMain_Form& F;
    Integer& R;
};
