// The client's exports: both charts as bitmap files, the table as a fixed-width text file
// and as a workbook. Each asks for a folder and names its files after the time of the
// archive's first record; a file already there is replaced only when the user agrees.
#include <algorithm>
#include <initializer_list>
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
#include "platform/rtl/Files.h"
#include "platform/ui/Application.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/win/MessageBoxes.h"

namespace {

const char* const BitmapExportCaption = "Сохранение в BMP-файл";
const char* const TextExportCaption = "Сохранение в TXT-файл";
const char* const XlsExportCaption = "Экспорт в Excel";
const char* const ExportFailedText = "Ошибка выполнения операции.";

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
    Base = folder + "/" + ArchiveFileStem(Form.ClientArchive->Records[0].Time);
    return true;
}

// True when the files Names may be written: those not there, and those there once the
// user agreed to replace each of them. The agreed ones are deleted only after the last
// answer, so that a later No keeps every file as it was.
bool MayWriteClientExport(std::initializer_list<String> Names, const char* Caption) {
    std::vector<String> replaced;
    for (const String& name : Names) {
        if (!FileExists(name)) continue;
        if (ShowExportBox(ReplaceFileQuestion(name), Caption, MB_YESNO | MB_ICONWARNING) != IDYES) return false;
        replaced.push_back(name);
    }
    for (const String& name : replaced) DeleteFile(name);
    return true;
}

// The header row of the device columns shows the column hints while the table is
// written, and is empty again afterwards, however the writing ends.
class TClientExportHeader {
public:
    explicit TClientExportHeader(TZUVClient_Form& Form) : FGrid(*Form.ZUVPoll_RedIzevozUvuv) {
        FColumns = std::min<Integer>(static_cast<Integer>(Form.ColumnHints.size()), FGrid.ColCount() - 1);
        for (Integer c = 1; c <= FColumns; ++c) FGrid.SetCells(c, 0, Form.ColumnHints[static_cast<std::size_t>(c - 1)]);
    }
    ~TClientExportHeader() {
        for (Integer c = 1; c <= FColumns; ++c) FGrid.SetCells(c, 0, "");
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
    const bool kvr = ZUVClientSettings.ClientMode == 1;
    const String rhName = base + "_RH.BMP";
    const String tName = kvr ? base + ".BMP" : base + "_TC.BMP";
    if (!(kvr ? MayWriteClientExport({tName}, BitmapExportCaption)
              : MayWriteClientExport({rhName, tName}, BitmapExportCaption)))
        return;
    try {
        TWaitProgress wait;
        if (!kvr) RH_Chart->SaveToBitmapFile(rhName);
        TC_Chart->SaveToBitmapFile(tName);
    } catch (const std::exception&) {
        ShowExportBox(ExportFailedText, BitmapExportCaption, MB_OK | MB_ICONERROR);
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
        TClientExportProgress progress(*ZUVPoll_RedIzevozUvuv);
        TClientExportHeader header(*this);
        SaveToASCII(*ZUVPoll_RedIzevozUvuv, name);
    } catch (const std::exception&) {
        ShowExportBox(ExportFailedText, TextExportCaption, MB_OK | MB_ICONERROR);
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
    try {
        TClientExportProgress progress(*ZUVPoll_RedIzevozUvuv);
        TClientExportHeader header(*this);
        SaveToXLS(*ZUVPoll_RedIzevozUvuv, base, true);
    } catch (const std::exception&) {
        ShowExportBox("Ошибка выполнения операции преобразования.\rПроверьте наличие установленного ПО MS Office Excel.",
                      XlsExportCaption, MB_OK | MB_ICONERROR);
        return;
    }
    if (FileExists(xls) || FileExists(xlsx)) ShowExportSaved(base, XlsExportCaption);
}
