// The main window's menu bar and what its items do.
#include "app/Main.h"

#include "app/Adjustment.h"
#include "app/InstrumentModels.h"
#include "app/PortSettings.h"

#include "controls/ZEVAboutDlg.h"
#include "grid/WinXP.h"
#include "grid/editors/VerAvurTextFiles.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menus.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/win/MessageBoxes.h"

namespace {

// Builds the main window's menu bar and dialogs and answers its commands. CreateMainMenu must run
// first: AddModeMenuItems hangs the model items under ModeSelect_MenuItem, and the item pointers
// kept in the form are what EnableIdleCommands, SetPolling and SetConfiguratorMode enable, tick or
// hide later. The handlers stay thin, passing on to SetPolling, other windows or the grid's file
// routines. Commands that open the connection or calibration window switch polling off first, and
// the two table commands share TableFolder.
TMenuItem* MenuItem(TComponent* Owner, TMenuItem* Parent, const char* Name, const String& Caption,
                    TNotifyEvent OnClick = nullptr) {
    auto* item = new TMenuItem(Owner);
    item->SetName(Name);
    item->SetCaption(Caption);
    item->OnClick = std::move(OnClick);
    Parent->Add(item);
    return item;
}

}  // namespace

void TMain_Form::CreateMainMenu() {
    MainMenu = new TMainMenu(this);
    MainMenu->SetName("MainMenu");
    TMenuItem* bar = MainMenu->Items();
    // The returned closure holds this and the method pointer by value, so it stays usable after
    // CreateMainMenu has ended, for as long as the form lives.
    auto handler = [this](void (TMain_Form::*Method)(TObject*)) {
        return [this, Method](TObject* Sender) { (this->*Method)(Sender); };
    };
    N1 = MenuItem(this, bar, "N1", "Файл");
    N4 = MenuItem(this, N1, "N4", "Сохранить таблицу в файл", handler(&TMain_Form::N4Click));
    N5 = MenuItem(this, N1, "N5", "Читать таблицу из файла", handler(&TMain_Form::N5Click));
    // N4 and N5 have their handlers already, so making the three items visible is enough to offer
    // the table commands.
    N1->SetVisible(false);
    N4->SetVisible(false);
    N5->SetVisible(false);
    N2 = MenuItem(this, bar, "N2", "Соединение", handler(&TMain_Form::N2Click));
    // It has no handler of its own, being a submenu that AddModeMenuItems fills.
    ModeSelect_MenuItem = MenuItem(this, bar, "ModeSelect_MenuItem", "Режим конфигуратора");
    ZUVClient_MenuItem = MenuItem(this, bar, "ZUVClient_MenuItem", "", handler(&TMain_Form::ZUVClient_MenuItemClick));
    AnalogsPoll_MenuItem = MenuItem(this, bar, "AnalogsPoll_MenuItem", "Опрос");
    AnalogsPollStart_MenuItem = MenuItem(this, AnalogsPoll_MenuItem, "AnalogsPollStart_MenuItem", "Начать",
                                         handler(&TMain_Form::AnalogsPollStart_MenuItemClick));
    AnalogsPollStop_MenuItem = MenuItem(this, AnalogsPoll_MenuItem, "AnalogsPollStop_MenuItem", "Остановить",
                                        handler(&TMain_Form::AnalogsPollStop_MenuItemClick));
    Log_MenuItem = MenuItem(this, AnalogsPoll_MenuItem, "Log_MenuItem", "Запись протокола",
                            handler(&TMain_Form::Log_MenuItemClick));
    ReadParsOnExpand_MenuItem =
        MenuItem(this, AnalogsPoll_MenuItem, "ReadParsOnExpand_MenuItem", "Читать параметры при открытии закладки",
                 handler(&TMain_Form::ReadParsOnExpand_MenuItemClick));
    Adj_MenuItem = MenuItem(this, bar, "Adj_MenuItem", "");
    DevAdj_MenuItem = MenuItem(this, Adj_MenuItem, "DevAdj_MenuItem", "Прибора", handler(&TMain_Form::DevAdj_MenuItemClick));
    DevAdj_MenuItem->SetEnabled(false);  // service mode only
    SensAdj_MenuItem =
        MenuItem(this, Adj_MenuItem, "SensAdj_MenuItem", "Датчиков", handler(&TMain_Form::SensAdj_MenuItemClick));
    ZUVAdj_MenuItem = MenuItem(this, Adj_MenuItem, "ZUVAdj_MenuItem", "", handler(&TMain_Form::ZUVAdj_MenuItemClick));
    N3 = MenuItem(this, bar, "N3", "О программе", handler(&TMain_Form::N3Click));
    N6 = MenuItem(this, bar, "N6", "Выход из программы", handler(&TMain_Form::N6Click));
    MainMenu->AttachTo(this);

    SaveTable_SaveDialog = new TSaveDialog(this);
    SaveTable_SaveDialog->SetName("SaveTable_SaveDialog");
    LoadTable_OpenDialog = new TOpenDialog(this);
    LoadTable_OpenDialog->SetName("LoadTable_OpenDialog");
    WinXP1 = new TWinXP(this);
    WinXP1->SetName("WinXP1");
    ZEVAboutDlg1 = new TZEVAboutDlg(this);
    ZEVAboutDlg1->SetName("ZEVAboutDlg1");
    ZEVAboutDlg1->SetVersion("Версия 1.9.1.1");
}

// One item per model the menu offers: every model but the third.
void TMain_Form::AddModeMenuItems() {
    // The skipped model leaves no gap in the menu, so positions and model numbers differ after it.
    // With UnofferedModel at 2, models 0, 1 and 3 become items 0, 1 and 2. ModeMenuItemClick
    // counts the same way and has to change along with this loop.
    for (int model = 0; model < ModelList->Count(); ++model) {
        if (model == UnofferedModel) continue;
        auto* item = new TMenuItem(this);
        item->SetCaption(ModelList->Strings(model));
        item->SetEnabled(true);
        item->OnClick = [this](TObject* Sender) { ModeMenuItemClick(Sender); };
        ModeSelect_MenuItem->Add(item);
    }
}

void TMain_Form::N2Click(TObject*) {
    // Switching an active poll off also empties the request queue, so its requests are gone before
    // the connection window appears.
    SetPolling(false);
    if (PortSettings_Form != nullptr) PortSettings_Form->Show();
}

void TMain_Form::N3Click(TObject*) { ZEVAboutDlg1->Execute(); }

void TMain_Form::N6Click(TObject*) { Close(); }

void TMain_Form::ShowCalibrationPage(Integer Page) {
    SetPolling(false);
    if (Adjustment_Form == nullptr) return;
    // The page is chosen before ShowModal because that call returns only once the window is
    // closed.
    Adjustment_Form->Adjustment_PageControl->SetActivePageIndex(Page);
    Adjustment_Form->ShowModal();
}

// The numbers are positions in Adjustment_PageControl, so they have to follow the order of its tab
// sheets.
void TMain_Form::DevAdj_MenuItemClick(TObject*) { ShowCalibrationPage(0); }
void TMain_Form::SensAdj_MenuItemClick(TObject*) { ShowCalibrationPage(1); }
void TMain_Form::ZUVAdj_MenuItemClick(TObject*) { ShowCalibrationPage(2); }

void TMain_Form::ZUVClient_MenuItemClick(TObject*) {
    if (ShowClientWindow) ShowClientWindow();
}

void TMain_Form::AnalogsPollStart_MenuItemClick(TObject*) { SetPolling(true); }
void TMain_Form::AnalogsPollStop_MenuItemClick(TObject*) { SetPolling(false); }

void TMain_Form::Log_MenuItemClick(TObject*) {
    Log = !Log;
    Log_MenuItem->SetChecked(Log);
}

void TMain_Form::ReadParsOnExpand_MenuItemClick(TObject*) {
    // The tick is itself the setting: SetConfiguratorMode and the grid's expand handler read it
    // from the item, with no separate flag as Log has.
    ReadParsOnExpand_MenuItem->SetChecked(!ReadParsOnExpand_MenuItem->Checked());
}

// Saves the grid into a text cell file the user picks, asking before replacing one.
void TMain_Form::N4Click(TObject*) {
    TRedIzevozUvuv* grid = Pars_RedIzevozUvuv;
    grid->SetEnabled(false);
    // Cancelling the dialog leaves without saving. Any answer but Yes to the question opens the
    // dialog again, so a refused replacement lets the user pick another name.
    for (;;) {
        SaveTable_SaveDialog->SetInitialDir(TableFolder);
        if (!SaveTable_SaveDialog->Execute()) {
            grid->SetEnabled(true);
            return;
        }
        const String name = SaveTable_SaveDialog->FileName();
        // Kept before the question is asked, so after a refusal the dialog starts in the folder
        // just chosen, and N5Click starts there too.
        TableFolder = ExtractFilePath(name);
        if (!FileExists(name)) break;
        const String question = "Файл '" + name + "' уже сущеcтвует. Заменить?";
        if (Application->MessageBox(question.c_str(), "Сохранить таблицу в файл", MB_YESNO | MB_ICONWARNING) == IDYES)
            break;
    }
    SaveToFile(*grid, SaveTable_SaveDialog->FileName());
    grid->SetEnabled(true);
}

void TMain_Form::N5Click(TObject*) {
    TRedIzevozUvuv* grid = Pars_RedIzevozUvuv;
    grid->SetEnabled(false);
    // A file that cannot be loaded is reported, and the table takes input again.
    TScopeExit enable([grid] { grid->SetEnabled(true); });
    LoadTable_OpenDialog->SetInitialDir(TableFolder);
    if (LoadTable_OpenDialog->Execute()) {
        // Set before loading, so the folder is remembered even when the file cannot be loaded.
        TableFolder = ExtractFilePath(LoadTable_OpenDialog->FileName());
        LoadFromFile(*grid, LoadTable_OpenDialog->FileName());
        grid->CellControlsUpdate();
    }
}

// While requests run, the commands that would start other work are greyed, and the
// calibration window with them (which a procedure of its own may hold longer).
void TMain_Form::EnableIdleCommands(bool Idle) {
    if (Adjustment_Form != nullptr) Adjustment_Form->SetEngineIdle(Idle);
    Adj_MenuItem->SetEnabled(Idle);
    N2->SetEnabled(Idle);
    ModeSelect_MenuItem->SetEnabled(Idle);
    ZUVClient_MenuItem->SetEnabled(Idle);
    // Going busy needs no step here, since the parent Adj_MenuItem is greyed. Going idle puts the
    // device item back to what ServiceMode says, whatever it was set to in between.
    if (Idle) DevAdj_MenuItem->SetEnabled(ServiceMode);
}
