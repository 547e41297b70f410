// The client window's save and open commands for archive files and images.
#include "app/WaitProgress.h"
#include "app/client/ClientArchiveFiles.h"
#include "app/client/ZUVClient.h"
// The chart headers go before the control library's, whose bevel style names would
// otherwise make the charts' bevel cuts ambiguous when sources are compiled together.
#include "charts/Chart.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/win/MessageBoxes.h"

namespace {

// The dialogs live on the window, as placed components, and keep what the user last chose.
template <class T>
T* ArchiveDialog(TZUVClient_Form* Form, const char* Name) {
    if (auto* dialog = dynamic_cast<T*>(Form->FindComponent(Name))) return dialog;
    auto* dialog = new T(Form);
    dialog->SetName(Name);
    return dialog;
}

String ClientArchiveFilter() { return String("Архив Клиента(*") + ClientArchiveExt + ")|*" + ClientArchiveExt; }

// A file goes to the client archive reader when its extension is part of ".zuv",
// whatever the letters' case; every other file is taken for an image.
bool IsClientArchiveName(const String& Name) {
    const String ext = AnsiLowerCase(ExtractFileExt(Name));
    return !ext.empty() && Pos(ext, ClientArchiveExt) > 0;
}

}  // namespace

void TZUVClient_Form::SaveClientArchiveDialog() {
    if (ClientArchive == nullptr || ClientArchive->RecordCount < 1 || ClientArchive->Records.empty()) return;
    auto* dialog = ArchiveDialog<TSaveDialog>(this, "SaveArchive_SaveDialog");
    dialog->SetFileName(ArchiveFileStem(ClientArchive->Records[0].Time) + ClientArchiveExt);
    dialog->SetDefaultExt(ClientArchiveExt);
    dialog->SetFilter(ClientArchiveFilter());
    dialog->SetInitialDir(FieldText(ZUVClientSettings.ArcPathName));
    TOpenOptions options = dialog->Options();
    options.exclude(ofOverwritePrompt);  // the window asks on its own
    dialog->SetOptions(options);
    for (;;) {
        if (!dialog->Execute()) return;
        const String name = ChangeFileExt(dialog->FileName(), ClientArchiveExt);
        if (FileExists(name) &&
            ShowArchiveMessage(ReplaceFileQuestion(name), "Сохранить архив в файл", MB_YESNO | MB_ICONWARNING) != IDYES)
            continue;
        // A day's archive may take a while to reach a slow disk: the box counts it, and
        // the windows are painted meanwhile.
        TWaitProgress wait;
        WriteClientArchive(*ClientArchive, ZUVClientSettings, name);
        return;
    }
}

void TZUVClient_Form::OpenClientArchiveDialog() {
    if (!ClearClientArchive(true)) return;
    auto* dialog = ArchiveDialog<TOpenDialog>(this, "OpenArchive_OpenDialog");
    dialog->SetDefaultExt(ClientArchiveExt);
    dialog->SetFilter(ClientArchiveFilter() + "|Образ архива ЗУВ-03/КВР-01/Ярен-М(*" + DeviceImageExt + ")|*" +
                      DeviceImageExt);
    dialog->SetInitialDir(FieldText(ZUVClientSettings.ArcPathName));
    dialog->SetFileName("");
    if (!dialog->Execute()) return;

    const String name = dialog->FileName();
    std::unique_ptr<TZUVClientSettings> block;
    // The dialog is gone before the file is read; the wait box shows the reading and then
    // the records shown.
    TWaitProgress wait;
    const auto readProgress = [&wait](Int64 Done, Int64 Total) {
        if (Total != wait.Total()) wait.Restart("Прочитано записей", Total);
        wait.Step(Done);
    };
    ClientArchive = IsClientArchiveName(name) ? ReadClientArchive(name, block, readProgress)
                                              : ReadDeviceArchiveImage(name, block);
    if (ClientArchive == nullptr || block == nullptr) {
        ClientArchive.reset();
        return;
    }
    ApplyClientSettings(*block, false);
    ReplayClientArchive(*ClientArchive);
    block.reset();
    EnableArchiveButtons(true);
    UpdateClientStatistics();
}
