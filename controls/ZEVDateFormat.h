#pragma once
// The date layout a masked edit shows: the short or long system date format or a layout
// of its own, written for display, written with fixed field widths for editing, read
// back field by field, and the geometry of the fields inside an edit text.
#include <cstdint>
#include <functional>

#include "controls/base/Zevbase.h"

enum TZEVDateFormats : Byte { dfShortSystem, dfLongSystem, dfCustom };

class TZEVDateFormat : public TZEVObject {
public:
    TZEVDateFormats Format() const { return FFormat; }
    void SetFormat(TZEVDateFormats Value);
    const String& FormatStr() const { return FFormatStr; }
    void SetFormatStr(const String& Value);
    // -1: the platform's two-digit-year window.
    std::int8_t YearDelta() const { return FYearDelta; }
    void SetYearDelta(std::int8_t Value) { FYearDelta = Value; }
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

    // The layout in force; a custom layout's '/' is the date separator.
    String GetFormatStr() const;
    String DateToStr(TDateTime Date) const;
    String GetEditString(Word Year, Word Month, Word Day) const;
    String GetDTEditString(TDateTime Date) const;
    void StrToYMD(const String& S, Word& Year, Word& Month, Word& Day) const;
    // Raises Exception "Invalid date format!" for a text that makes no date.
    TDateTime StrToDate(const String& S) const;

    // Field kinds: D 1..4, M 11..14, Y 20 + run length; fields numbered from 1.
    void GetPatInfo(Integer Index, const String& S, Integer& Kind, Integer& EndPos, Integer& StartPos) const;
    Integer GetPattern(Integer Pos, const String& S) const;
    Integer CurrentType(Integer Pos, const String& S) const;
    Integer CurrentStart(Integer Pos, const String& S) const;
    Integer CurrentLength(Integer Pos, const String& S) const;
    Integer NextEditPos(Integer Pos, const String& S) const;
    Integer PrevEditPos(Integer Pos, const String& S) const;

    static Integer GetLongMonthExtend();
    static Integer GetShortMonthExtend();
    static Integer GetLongDayExtend();
    static Integer GetShortDayExtend();
    static Word CurrentYear();
    Integer GetYearDelta() const;

    TNotifyEvent OnBeforeFormatChange;
    TNotifyEvent OnAfterFormatChange;

private:
    TZEVDateFormats FFormat = dfShortSystem;
    String FFormatStr;
    std::int8_t FYearDelta = -1;
};
