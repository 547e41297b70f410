#pragma once
// The common dialogs: open and save (file name with filters, initial folder, default
// extension, the overwrite and must-exist checks), a folder chooser, print and printer
// set-up, and colour. Each is a form of our own controls; under test a responder
// stands in for the user and says what the user typed or chose, and the dialog then
// does what it does when its OK button is pressed (so the checks and their questions
// still run).
#include <functional>
#include <optional>
#include <vector>

#include "platform/gfx/Colors.h"
#include "platform/rtl/Component.h"
#include "platform/ui/DialogResponder.h"
#include "platform/win/WinTypes.h"


class TCommonDialog : public TComponent {
public:
    explicit TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}
    // Shows the dialog; true when the user confirmed it.
    virtual bool Execute() = 0;
    TNotifyEvent OnShow;
    TNotifyEvent OnClose;
};

enum TOpenOption : int {
    ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate,
    ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt,
    ofShareAware, ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames,
    ofOldStyleDialog, ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing,
    ofDontAddToRecent, ofForceShowHidden,
};
using TOpenOptions = TSet<TOpenOption>;

// One entry of a filter: "Архив Клиента(*.zuv)" with its masks "*.zuv".
struct TFileFilter {
    String Description;
    std::vector<String> Masks;
};
// "Text|*.txt;*.log|All|*.*" as its entries; a trailing description without masks is dropped.
std::vector<TFileFilter> ParseFileFilter(const String& Filter);
// Whether a file name (no folder) fits a mask with * and ?, ignoring case.
bool MatchesMask(const String& FileName, const String& Mask);

class TOpenDialog : public TCommonDialog {
public:
    explicit TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}

    const String& FileName() const { return FFileName; }
    void SetFileName(const String& Value) { FFileName = Value; }
    const String& Filter() const { return FFilter; }
    void SetFilter(const String& Value) { FFilter = Value; }
    // 1-based, as the user last left it.
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int Value) { FFilterIndex = Value; }
    const String& InitialDir() const { return FInitialDir; }
    void SetInitialDir(const String& Value) { FInitialDir = Value; }
    // Without the dot ("zuv"); a leading dot is ignored.
    const String& DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const String& Value);
    const String& Title() const { return FTitle; }
    void SetTitle(const String& Value) { FTitle = Value; }
    TOpenOptions Options() const { return FOptions; }
    void SetOptions(TOpenOptions Value) { FOptions = Value; }

    bool Execute() override;

    // What pressing the OK button with Typed in the name box does: the full name
    // (folder of the dialog, default extension), then the checks the options ask for,
    // with their questions. True when the dialog may close with FileName set.
    bool Accept(const String& Typed);
    // The folder the dialog starts in: InitialDir, else the folder of FileName, else
    // the current folder.
    String StartFolder() const;
    // The title shown when Title is empty.
    virtual String DefaultTitle() const { return "Открыть"; }
    bool IsSave() const { return FSave; }

protected:
    virtual String Kind() const { return "open"; }
    bool FSave = false;

private:
    String FileNameFor(const String& Typed) const;

    String FFileName, FFilter, FInitialDir, FDefaultExt, FTitle;
    int FFilterIndex = 1;
    TOpenOptions FOptions{ofHideReadOnly, ofEnableSizing};
};

class TSaveDialog : public TOpenDialog {
public:
    explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) { FSave = true; }
    String DefaultTitle() const override { return "Сохранить как"; }

protected:
    String Kind() const override { return "save"; }
};

// The folder chooser: true with Directory set to the chosen folder.
bool SelectDirectory(const String& Caption, const String& Root, String& Directory);

// The printers the print dialogs list; the printing layer replaces the list source.
using TPrinterListSource = std::function<std::vector<String>()>;
void SetPrinterListSource(TPrinterListSource Source);
std::vector<String> PrinterNames();
// The printing layer's current printer: the dialogs start from it, and the one the user
// chooses becomes current.
struct TPrinterSelection {
    std::function<String()> Current;
    std::function<void(const String&)> Choose;
};
void SetPrinterSelection(TPrinterSelection Selection);

class TPrintDialog : public TCommonDialog {
public:
    explicit TPrintDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
    int Copies() const { return FCopies; }
    void SetCopies(int Value) { FCopies = Value < 1 ? 1 : Value; }
    bool Collate() const { return FCollate; }
    void SetCollate(bool Value) { FCollate = Value; }
    // The printer chosen (the first of the list until the user picks another).
    const String& PrinterName() const { return FPrinterName; }
    // Copies, or "copies printer" (a number, then the printer's name); false without a printer.
    bool Execute() override;

private:
    int FCopies = 1;
    bool FCollate = false;
    String FPrinterName;
};

class TPrinterSetupDialog : public TCommonDialog {
public:
    explicit TPrinterSetupDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
    const String& PrinterName() const { return FPrinterName; }
    bool Execute() override;

private:
    String FPrinterName;
};

class TColorDialog : public TCommonDialog {
public:
    explicit TColorDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    // "ColorA=RRGGBB" ... entries, as the user's sixteen custom colours.
    std::vector<String>& CustomColors() { return FCustomColors; }
    bool Execute() override;

private:
    TColor FColor = 0;
    std::vector<String> FCustomColors;
};
