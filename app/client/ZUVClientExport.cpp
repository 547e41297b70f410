// The client's exports: both charts as bitmap files, the table as a fixed-width text file
// and as a workbook. Each asks for a folder and names its files after the time of the
// archive's first record; a file already there is replaced only when the user agrees.
// Every file is written beside the one it replaces and takes its place only once it is
// whole: a full disk or a killed program leaves the old file as it was.
#include <algorithm>
#include <exception>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "app/WaitProgress.h"
#include "app/client/ClientArchiveFiles.h"
#include "app/client/ZUVClient.h"
// The chart headers go before the grid's and the control library's, whose names would
// otherwise make the charts' ambiguous when sources are compiled together.
#include "charts/Chart.h"
#include "app/client/ClientExportProgress.h"
#include "grid/VerAvur.h"
#include "grid/editors/VerAvurOffice.h"
#include "grid/editors/VerAvurTextFiles.h"
#include "platform/gfx/Bitmap.h"
#include "platform/ole/AutoObject.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/Files.h"
#include "platform/ui/Application.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/win/MessageBoxes.h"

namespace {

const char* const BitmapExportCaption = "Сохранение в BMP-файл";
const char* const TextExportCaption = "Сохранение в TXT-файл";
const char* const XlsExportCaption = "Экспорт в Excel";
// What the grid says when no spreadsheet program is there to write the workbook.
const char* const NoSpreadsheetProgram = "Excel OLE server not found";

int ShowExportBox(const String& Text, const char* Caption, UINT Flags) {
    return Application->MessageBox(Text.c_str(), Caption, static_cast<int>(Flags));
}

void ShowExportSaved(const String& Name, const char* Caption) {
    ShowExportBox("Файл '" + Name + "' успешно сохранен.", Caption, MB_OK | MB_ICONINFORMATION);
}

// The folder the user chooses, joined with the stem of the first record's time; false
// when there is nothing to export or the user cancelled.
bool ChooseClientExportBase(const TZUVClient_Form& Form, String& Base) {
    if (Form.ClientArchive == nullptr || Form.ClientArchive->RecordCount < 1 || Form.ClientArchive->Records.empty())
        return false;
    const String start = FieldText(Form.ZUVClientSettings.ArcPathName);
    String folder = start;
    if (!SelectDirectory("Укажите каталог для сохранения файлов", start, folder)) return false;
    RemoveStaleClientTemporaries(folder);
    Base = folder + "/" + ArchiveFileStem(Form.ClientArchive->Records[0].Time);
    return true;
}

// True when the files Names may be written: those not there, and those there once the
// user agreed to replace each of them. Nothing is deleted: the new files take the old
// ones' places only once they are written whole.
bool MayWriteClientExport(std::initializer_list<String> Names, const char* Caption) {
    for (const String& name : Names) {
        if (!FileExists(name)) continue;
        if (ShowExportBox(ReplaceFileQuestion(name), Caption, MB_YESNO | MB_ICONWARNING) != IDYES) return false;
    }
    return true;
}

// Why the export of Name failed, as the innermost error says it: a file's error names the
// file and the system's reason (also when the spreadsheet program passes it on); any other
// is told with the file it was for.
String ExportFailureText(const String& Name, const std::exception& Error) {
    try {
        std::rethrow_if_nested(Error);
    } catch (const std::exception& inner) {
        return ExportFailureText(Name, inner);
    } catch (...) {
    }
    const String text = Error.what();
    if (dynamic_cast<const EStreamError*>(&Error) != nullptr || dynamic_cast<const EInOutError*>(&Error) != nullptr ||
        dynamic_cast<const EOleServerError*>(&Error) != nullptr || text.find("'" + Name + "'") != String::npos)
        return text;
    return "Не удается сохранить файл '" + Name + "': " + text;
}

// The innermost error of a failed workbook export is the grid's own when no spreadsheet
// program could be started.
bool NoSpreadsheetProgramIn(const std::exception& Error) {
    try {
        std::rethrow_if_nested(Error);
    } catch (const std::exception& inner) {
        return NoSpreadsheetProgramIn(inner);
    } catch (...) {
    }
    return String(Error.what()) == NoSpreadsheetProgram;
}

void ShowExportFailed(const String& Name, const std::exception& Error, const char* Caption) {
    ShowExportBox(ExportFailureText(Name, Error), Caption, MB_OK | MB_ICONERROR);
}

// Writes each chart's picture beside its file, and flushes them all to the disk before any
// takes its file's place: a failure while they are written or flushed (a full or failing
// disk) keeps every old file. Then they take their places one after another, so that a
// failure there (a picture's close or rename, say) leaves the pictures before it in their
// files' places and the rest as they were.
void SaveChartPictures(const std::vector<std::pair<TChart*, String>>& Pictures) {
    std::vector<std::unique_ptr<TFileReplacement>> files;
    for (const auto& [chart, name] : Pictures) {
        const std::unique_ptr<TBitmap> bitmap(chart->DiaCreateBitmap(clWhite, chart->GetRectangle(), pfDevice));
        files.push_back(std::make_unique<TFileReplacement>(name));
        bitmap->SaveToStream(files.back().get());
    }
    for (const auto& file : files) file->Flush();
    for (const auto& file : files) file->Commit();
}

// The header row of the device columns holds the column hints while the table is
// written, and is empty again afterwards, however the writing ends. Meanwhile the table
// is not drawn: its header draws the hints turned upright, over which the cells' own
// texts would lie. It draws again, as it was, once they are gone.
class TClientExportHeader {
public:
    explicit TClientExportHeader(TZUVClient_Form& Form) : FGrid(*Form.ZUVPoll_RedIzevozUvuv) {
        FGrid.BeginUpdate();
        FColumns = std::min<Integer>(static_cast<Integer>(Form.ColumnHints.size()), FGrid.ColCount() - 1);
        for (Integer c = 1; c <= FColumns; ++c) FGrid.SetCells(c, 0, Form.ColumnHints[static_cast<std::size_t>(c - 1)]);
    }
    ~TClientExportHeader() {
        for (Integer c = 1; c <= FColumns; ++c) FGrid.SetCells(c, 0, "");
        FGrid.EndUpdate();
    }
    TClientExportHeader(const TClientExportHeader&) = delete;
    TClientExportHeader& operator=(const TClientExportHeader&) = delete;

private:
    TRedIzevozUvuv& FGrid;
    Integer FColumns = 0;
};

}  // namespace

void TZUVClient_Form::SaveClientChartBitmaps() {
    String base;
    if (!ChooseClientExportBase(*this, base)) return;
    // The КВР instruments measure one value: only the temperature chart is saved.
    const bool kvr = ZUVClientSettings.ClientMode == KvrFamily;
    const String rhName = base + "_RH.BMP";
    const String tName = kvr ? base + ".BMP" : base + "_TC.BMP";
    if (!(kvr ? MayWriteClientExport({tName}, BitmapExportCaption)
              : MayWriteClientExport({rhName, tName}, BitmapExportCaption)))
        return;
    try {
        TWaitProgress wait;
        if (kvr)
            SaveChartPictures({{TC_Chart, tName}});
        else
            SaveChartPictures({{RH_Chart, rhName}, {TC_Chart, tName}});
    } catch (const std::exception& e) {
        ShowExportFailed(kvr ? tName : rhName, e, BitmapExportCaption);
        return;
    }
    if (kvr) {
        if (FileExists(tName)) ShowExportSaved(tName, BitmapExportCaption);
    } else if (FileExists(rhName) && FileExists(tName)) {
        ShowExportBox("Файлы '" + rhName + "' и '" + tName + "' успешно сохранены.", BitmapExportCaption,
                      MB_OK | MB_ICONINFORMATION);
    }
}

void TZUVClient_Form::SaveClientTableText() {
    String base;
    if (!ChooseClientExportBase(*this, base)) return;
    const String name = base + ".TXT";
    if (!MayWriteClientExport({name}, TextExportCaption)) return;
    try {
        TClientExportProgress progress(*ZUVPoll_RedIzevozUvuv, TClientExportProgress::TextExport);
        TClientExportHeader header(*this);
        SaveToASCII(*ZUVPoll_RedIzevozUvuv, name);
    } catch (const std::exception& e) {
        ShowExportFailed(name, e, TextExportCaption);
        return;
    }
    if (FileExists(name)) ShowExportSaved(name, TextExportCaption);
}

void TZUVClient_Form::ExportClientTableXls() {
    String base;
    if (!ChooseClientExportBase(*this, base)) return;
    // The spreadsheet program chooses the extension: either name may be taken.
    const String xls = base + ".XLS", xlsx = base + ".XLSX";
    if (!MayWriteClientExport({xls, xlsx}, XlsExportCaption)) return;
    const bool replacesXls = FileExists(xls);
    try {
        TClientExportProgress progress(*ZUVPoll_RedIzevozUvuv, TClientExportProgress::WorkbookExport);
        TClientExportHeader header(*this);
        SaveToXLS(*ZUVPoll_RedIzevozUvuv, base, true);
    } catch (const std::exception& e) {
        // Only a missing spreadsheet program is blamed on it; a file that cannot be written
        // says which file and why.
        if (NoSpreadsheetProgramIn(e))
            ShowExportBox("Ошибка выполнения операции преобразования.\rПроверьте наличие установленного ПО MS Office Excel.",
                          XlsExportCaption, MB_OK | MB_ICONERROR);
        else
            ShowExportFailed(xlsx, e, XlsExportCaption);
        return;
    }
    // The workbook is saved as the ".XLSX" one; an old ".XLS" the user agreed to replace
    // goes only now that the new workbook is whole.
    if (replacesXls && FileExists(xlsx)) DeleteFile(xls);
    if (FileExists(xls) || FileExists(xlsx)) ShowExportSaved(base, XlsExportCaption);
}
