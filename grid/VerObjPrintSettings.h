/*
 * Holds the print options of a grid as values that a caller sets and reads back. The setters only
 * store or copy: they check no range, adjust no related option and notify nobody, so the caller
 * keeps combinations consistent. Strings are returned as copies, while fonts and title lines are
 * members handed out by pointer and can be edited in place. Assign carries the whole set from one
 * object to another.
 */
#pragma once
// How the grid prints: header and footer items and where they go, fonts, borders,
// margins and spacing, page numbering and fitting to the page. Kept in settings files
// and copied as a whole with Assign.
#include "platform/gfx/Font.h"
#include "platform/gfx/Pens.h"
#include "platform/print/PrinterOrientation.h"
#include "platform/rtl/StringList.h"

// One set of places shared by Time, Date, PageNr and Title, which all start at ppNone. The numbers
// follow the order of the names, from ppNone = 0 to ppBottomCenter = 6, so a name inserted in the
// middle would renumber those after it.
enum TPrintPosition : int {
    ppNone, ppTopLeft, ppTopRight, ppTopCenter, ppBottomLeft, ppBottomRight, ppBottomCenter
};
// A new settings object starts at pbSingle, value 1, not at the zero value pbNoborder.
enum TPrintBorders : int {
    pbNoborder, pbSingle, pbDouble, pbVertical, pbHorizontal, pbAround, pbAroundVertical,
    pbAroundHorizontal, pbCustom
};
// Numbered from fpNever = 0, the default, to fpCustom = 4.
enum TFitToPage : int { fpNever, fpGrow, fpShrink, fpAlways, fpCustom };

class TPrintSettings : public TPersistent {
public:
    Integer FooterSize() const { return FFooterSize; }
    void SetFooterSize(Integer Value) { FFooterSize = Value; }
    Integer HeaderSize() const { return FHeaderSize; }
    void SetHeaderSize(Integer Value) { FHeaderSize = Value; }
    TPrintPosition Time() const { return FTime; }
    void SetTime(TPrintPosition Value) { FTime = Value; }
    TPrintPosition Date() const { return FDate; }
    void SetDate(TPrintPosition Value) { FDate = Value; }
    TPrintPosition PageNr() const { return FPageNr; }
    void SetPageNr(TPrintPosition Value) { FPageNr = Value; }
    TPrintPosition Title() const { return FTitle; }
    // Stores a place, not a text: on a new object SetTitleText alone leaves this setting at
    // ppNone.
    void SetTitle(TPrintPosition Value) { FTitle = Value; }
    String DateFormat() const { return FDateFormat; }
    void SetDateFormat(const String& Value) { FDateFormat = Value; }
    String TitleText() const { return FTitleText; }
    void SetTitleText(const String& Value) { FTitleText = Value; }
    TPrintBorders Borders() const { return FBorders; }
    void SetBorders(TPrintBorders Value) { FBorders = Value; }
    TPenStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TPenStyle Value) { FBorderStyle = Value; }
    bool Centered() const { return FCentered; }
    void SetCentered(bool Value) { FCentered = Value; }
    bool RepeatFixedRows() const { return FRepeatFixedRows; }
    void SetRepeatFixedRows(bool Value) { FRepeatFixedRows = Value; }
    bool RepeatFixedCols() const { return FRepeatFixedCols; }
    void SetRepeatFixedCols(bool Value) { FRepeatFixedCols = Value; }
    Integer LeftSize() const { return FLeftSize; }
    void SetLeftSize(Integer Value) { FLeftSize = Value; }
    Integer RightSize() const { return FRightSize; }
    void SetRightSize(Integer Value) { FRightSize = Value; }
    Integer ColumnSpacing() const { return FColumnSpacing; }
    void SetColumnSpacing(Integer Value) { FColumnSpacing = Value; }
    Integer RowSpacing() const { return FRowSpacing; }
    void SetRowSpacing(Integer Value) { FRowSpacing = Value; }
    Integer TitleSpacing() const { return FTitleSpacing; }
    void SetTitleSpacing(Integer Value) { FTitleSpacing = Value; }
    TPrinterOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TPrinterOrientation Value) { FOrientation = Value; }
    String PagePrefix() const { return FPagePrefix; }
    void SetPagePrefix(const String& Value) { FPagePrefix = Value; }
    String PageSuffix() const { return FPageSuffix; }
    void SetPageSuffix(const String& Value) { FPageSuffix = Value; }
    Integer PageNumberOffset() const { return FPageNumberOffset; }
    void SetPageNumberOffset(Integer Value) { FPageNumberOffset = Value; }
    Integer MaxPagesOffset() const { return FMaxPagesOffset; }
    void SetMaxPagesOffset(Integer Value) { FMaxPagesOffset = Value; }
    Integer FixedWidth() const { return FFixedWidth; }
    // The size and its flag are independent: after SetFixedWidth(500) on a new object FixedWidth
    // is 500 and UseFixedWidth is still false. FixedHeight and UseFixedHeight behave the same way.
    void SetFixedWidth(Integer Value) { FFixedWidth = Value; }
    Integer FixedHeight() const { return FFixedHeight; }
    void SetFixedHeight(Integer Value) { FFixedHeight = Value; }
    bool UseFixedWidth() const { return FUseFixedWidth; }
    void SetUseFixedWidth(bool Value) { FUseFixedWidth = Value; }
    bool UseFixedHeight() const { return FUseFixedHeight; }
    void SetUseFixedHeight(bool Value) { FUseFixedHeight = Value; }
    TFitToPage FitToPage() const { return FFitToPage; }
    void SetFitToPage(TFitToPage Value) { FFitToPage = Value; }
    String JobName() const { return FJobName; }
    void SetJobName(const String& Value) { FJobName = Value; }
    String PageNumSep() const { return FPageNumSep; }
    void SetPageNumSep(const String& Value) { FPageNumSep = Value; }
    bool NoAutoSize() const { return FNoAutoSize; }
    void SetNoAutoSize(bool Value) { FNoAutoSize = Value; }
    bool NoAutoSizeRow() const { return FNoAutoSizeRow; }
    void SetNoAutoSizeRow(bool Value) { FNoAutoSizeRow = Value; }
    bool PrintGraphics() const { return FPrintGraphics; }
    void SetPrintGraphics(bool Value) { FPrintGraphics = Value; }
    bool UseDisplayFont() const { return FUseDisplayFont; }
    void SetUseDisplayFont(bool Value) { FUseDisplayFont = Value; }

    // The fonts and the title lines belong to the settings; their setters copy.
    TFont* Font() { return &FFont; }
    // Copies into the member, so Value stays the caller's and later changes to it do not reach the
    // settings.
    void SetFont(TFont* Value) { FFont.Assign(Value); }
    TFont* FixedFont() { return &FFixedFont; }
    void SetFixedFont(TFont* Value) { FFixedFont.Assign(Value); }
    TFont* HeaderFont() { return &FHeaderFont; }
    void SetHeaderFont(TFont* Value) { FHeaderFont.Assign(Value); }
    TFont* FooterFont() { return &FFooterFont; }
    void SetFooterFont(TFont* Value) { FFooterFont.Assign(Value); }
    TStringList* TitleLines() { return &FTitleLines; }
    // Takes the wider type TStrings, so the source need not be a TStringList like the member it is
    // copied into.
    void SetTitleLines(TStrings* Value) { FTitleLines.Assign(Value); }

    // Copies every setting of another TPrintSettings, fonts and title lines by value.
    void Assign(TPersistent* Source) override;

private:
    // The initialisers from here on are the whole setup of a new object, as the class declares no
    // constructor. Sizes, spacings and offsets all start at zero.
    Integer FFooterSize = 0;
    Integer FHeaderSize = 0;
    TPrintPosition FTime = ppNone;
    TPrintPosition FDate = ppNone;
    TPrintPosition FPageNr = ppNone;
    TPrintPosition FTitle = ppNone;
    // Only this string and FPageNumSep start with text; the other strings start empty.
    String FDateFormat = "dd/mm/yyyy";
    String FTitleText;
    TPrintBorders FBorders = pbSingle;
    TPenStyle FBorderStyle = psSolid;
    // Among the bool options only this one and FUseDisplayFont start as true.
    bool FCentered = true;
    bool FRepeatFixedRows = false;
    bool FRepeatFixedCols = false;
    Integer FLeftSize = 0;
    Integer FRightSize = 0;
    Integer FColumnSpacing = 0;
    Integer FRowSpacing = 0;
    Integer FTitleSpacing = 0;
    TPrinterOrientation FOrientation = poPortrait;
    String FPagePrefix;
    String FPageSuffix;
    Integer FPageNumberOffset = 0;
    Integer FMaxPagesOffset = 0;
    Integer FFixedWidth = 0;
    Integer FFixedHeight = 0;
    bool FUseFixedWidth = false;
    bool FUseFixedHeight = false;
    TFitToPage FFitToPage = fpNever;
    String FJobName;
    String FPageNumSep = "/";
    bool FNoAutoSize = false;
    bool FNoAutoSizeRow = false;
    bool FPrintGraphics = false;
    bool FUseDisplayFont = true;
    // Held by value, so they are created and destroyed with the settings. A pointer from Font() or
    // its siblings must not be deleted, nor used once the settings object is gone.
    TFont FFont, FFixedFont, FHeaderFont, FFooterFont;
    TStringList FTitleLines;
};
