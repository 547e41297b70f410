/*
 * Holds the options for the HTML export as plain values, which the exporting code reads through
 * the getters. Setters store what they are given without checking ranges, opening the named files
 * or looking at the tags. The column widths are the exception: they live in an owned integer list
 * that callers fill and read through a pointer.
 */
#pragma once
// How the grid writes itself as an HTML table: border, spacing, colours and fonts,
// files and tags around the table, and the width of the table and its columns.
#include <memory>

#include "grid/VerObjIntList.h"

// The unique_ptr member means that objects of this class cannot be copied by construction or plain
// assignment.
class THTMLSettings : public TPersistent {
public:
    // The column widths the export writes (not a published setting).
    TIntList* ColWidths() const { return FColWidths.get(); }

    Integer BorderSize() const { return FBorderSize; }
    void SetBorderSize(Integer Value) { FBorderSize = Value; }
    Integer CellSpacing() const { return FCellSpacing; }
    void SetCellSpacing(Integer Value) { FCellSpacing = Value; }
    Integer CellPadding() const { return FCellPadding; }
    void SetCellPadding(Integer Value) { FCellPadding = Value; }
    bool SaveColor() const { return FSaveColor; }
    void SetSaveColor(bool Value) { FSaveColor = Value; }
    bool SaveFonts() const { return FSaveFonts; }
    void SetSaveFonts(bool Value) { FSaveFonts = Value; }
    // The text getters return copies, so changing the returned string leaves the setting as it
    // was; use the setter to change it.
    String FooterFile() const { return FFooterFile; }
    void SetFooterFile(const String& Value) { FFooterFile = Value; }
    String HeaderFile() const { return FHeaderFile; }
    void SetHeaderFile(const String& Value) { FHeaderFile = Value; }
    String TableStyle() const { return FTableStyle; }
    void SetTableStyle(const String& Value) { FTableStyle = Value; }
    String PrefixTag() const { return FPrefixTag; }
    void SetPrefixTag(const String& Value) { FPrefixTag = Value; }
    String SuffixTag() const { return FSuffixTag; }
    void SetSuffixTag(const String& Value) { FSuffixTag = Value; }
    Integer Width() const { return FWidth; }
    void SetWidth(Integer Value) { FWidth = Value; }
    bool XHTML() const { return FXHTML; }
    void SetXHTML(bool Value) { FXHTML = Value; }
    bool ConvertSpecialChars() const { return FConvertSpecialChars; }
    void SetConvertSpecialChars(bool Value) { FConvertSpecialChars = Value; }
    bool AutoPreview() const { return FAutoPreview; }
    void SetAutoPreview(bool Value) { FAutoPreview = Value; }
    bool NonBreakingText() const { return FNonBreakingText; }
    void SetNonBreakingText(bool Value) { FNonBreakingText = Value; }

private:
    // The list exists from construction and starts empty, so ColWidths does not return null. It is
    // freed with this object, so callers must neither delete it nor keep the pointer longer. The
    // two zeros are the column and row the list would pass to an OnChange handler.
    std::unique_ptr<TIntList> FColWidths = std::make_unique<TIntList>(0, 0);
    Integer FBorderSize = 1;
    Integer FCellSpacing = 0;
    Integer FCellPadding = 0;
    // Colours and fonts are the only switches that start on; the others have to be asked for.
    bool FSaveColor = true;
    bool FSaveFonts = true;
    String FFooterFile;
    String FHeaderFile;
    String FTableStyle;
    String FPrefixTag;
    String FSuffixTag;
    Integer FWidth = 100;
    bool FXHTML = false;
    bool FConvertSpecialChars = false;
    bool FAutoPreview = false;
    bool FNonBreakingText = false;
};
