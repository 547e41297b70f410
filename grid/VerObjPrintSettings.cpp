/*
 * Copies one settings object into another: plain values and strings by assignment, fonts and title
 * lines through their own Assign. A field added to the class needs a line here too, or the target
 * keeps its old value for it after a copy.
 */
#include "grid/VerObjPrintSettings.h"

void TPrintSettings::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TPrintSettings*>(Source);
    // The cast also gives null for a null Source. Both that and a foreign class go to the base,
    // before any field here has changed.
    if (S == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    FFooterSize = S->FFooterSize;
    FHeaderSize = S->FHeaderSize;
    FTime = S->FTime;
    FDate = S->FDate;
    FPageNr = S->FPageNr;
    FTitle = S->FTitle;
    FDateFormat = S->FDateFormat;
    FTitleText = S->FTitleText;
    FBorders = S->FBorders;
    FBorderStyle = S->FBorderStyle;
    FCentered = S->FCentered;
    FRepeatFixedRows = S->FRepeatFixedRows;
    FRepeatFixedCols = S->FRepeatFixedCols;
    FLeftSize = S->FLeftSize;
    FRightSize = S->FRightSize;
    FColumnSpacing = S->FColumnSpacing;
    FRowSpacing = S->FRowSpacing;
    FTitleSpacing = S->FTitleSpacing;
    FOrientation = S->FOrientation;
    FPagePrefix = S->FPagePrefix;
    FPageSuffix = S->FPageSuffix;
    FPageNumberOffset = S->FPageNumberOffset;
    FMaxPagesOffset = S->FMaxPagesOffset;
    FFixedWidth = S->FFixedWidth;
    FFixedHeight = S->FFixedHeight;
    FUseFixedWidth = S->FUseFixedWidth;
    FUseFixedHeight = S->FUseFixedHeight;
    FFitToPage = S->FFitToPage;
    FJobName = S->FJobName;
    FPageNumSep = S->FPageNumSep;
    FNoAutoSize = S->FNoAutoSize;
    FNoAutoSizeRow = S->FNoAutoSizeRow;
    FPrintGraphics = S->FPrintGraphics;
    FUseDisplayFont = S->FUseDisplayFont;
    // The contents go into the target's own font objects, so pointers obtained earlier from Font()
    // and its siblings stay valid.
    FFont.Assign(&S->FFont);
    FFixedFont.Assign(&S->FFixedFont);
    FHeaderFont.Assign(&S->FHeaderFont);
    FFooterFont.Assign(&S->FFooterFont);
    FTitleLines.Assign(&S->FTitleLines);
}
