// The save range as an XML document of records.
#include "grid/editors/VerAvurFileSupport.h"
#include "grid/editors/VerAvurHTML.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/TextFiles.h"

namespace {

// The characters markup reads, as entities.
String XMLEscaped(const String& S) {
    String Result;
    Result.reserve(S.size());
    for (char C : S) {
        // Each source character is looked at once, so the ampersands of entities already added are
        // not escaped again: A&B gives A&amp;B.
        switch (C) {
        case '&': Result += "&amp;"; break;
        case '>': Result += "&gt;"; break;
        case '<': Result += "&lt;"; break;
        case '"': Result += "&quot;"; break;
        default: Result.push_back(C);
        }
    }
    return Result;
}

}  // namespace

// Writes one element per row and, inside it, one per column. Only cell text is escaped; the list,
// record and field names go out as they come, so callers must pass valid element names.
void SaveToXML(TRedIzevozUvuv& Grid, const String& FileName, const String& ListName, const String& RecordName,
               TStrings* FieldNames) {
    TextFile F;
    CreateText(F, FileName, "Cannot Create file ");
    WriteLn(F, "<?xml version=\"1.0\" encoding=\"windows-1251\" ?>");
    WriteLn(F, "<" + ListName + ">");
    const int FirstCol = Grid.GetSaveStartCol();
    {
        // The run lives for this block only, so it ends before the file is closed.
        TExportRun Run(Grid);
        for (int r = Grid.GetSaveStartRow(); r <= Grid.GetSaveEndRow(); ++r) {
            Grid.ExportNotification(esExportNewRow, r);
            WriteLn(F, "<" + RecordName + ">");
            for (int c = FirstCol; c <= Grid.GetSaveEndCol(); ++c) {
                // Names count from the first saved column, not from the grid's: with FirstCol 2,
                // column 4 has Index 2 and takes the third name, or FIELD2 when the list is null
                // or too short.
                const int Index = c - FirstCol;
                const String Name = FieldNames != nullptr && Index < FieldNames->Count() ? FieldNames->Strings(Index)
                                                                                         : "FIELD" + IntToStr(Index);
                WriteLn(F, "<" + Name + ">" + XMLEscaped(ExportedText(Grid, c, r)) + "</" + Name + ">");
            }
            WriteLn(F, "</" + RecordName + ">");
        }
        WriteLn(F, "</" + ListName + ">");
    }
    CloseFile(F);
}
