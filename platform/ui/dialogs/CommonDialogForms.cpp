/*
 * Builds small modal dialogs in code, for text input, file, folder, printer and colour choice, and
 * hands the user's answer back to the caller. Each function creates a form with DialogForm, fills
 * it through Put and OkCancel, then calls Run, which ends the loading state and blocks until the
 * form closes. Event handlers are lambdas that capture the function's locals by reference, so they
 * are valid only while that function waits in Run. The input, folder, print and colour dialogs
 * write their result only after Run returns true, while the file dialog works on its TOpenDialog
 * as the user goes.
 */
#include "platform/ui/dialogs/CommonDialogForms.h"

#include <algorithm>
#include <memory>

#include "platform/rtl/Files.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/controls/Buttons.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Labels.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/ProgressBars.h"
#include "platform/ui/controls/StdEdit.h"

namespace {

// A dialog form built in code: fixed border, centred, the platform's dialog font.
std::unique_ptr<TForm> DialogForm(const String& Caption, int ClientWidth, int ClientHeight) {
    auto form = std::make_unique<TForm>(Application);
    form->SetBorderStyle(bsDialog);
    form->SetPosition(poScreenCenter);
    form->SetCaption(Caption);
    form->Font()->SetName("MS Sans Serif");
    form->Font()->SetHeight(-11);
    form->SetClientWidth(ClientWidth);
    form->SetClientHeight(ClientHeight);
    // Built in code as a form description is read: the controls come inside the
    // loading bracket, which Run closes.
    form->BeginLoading();
    return form;
}

// The form is passed as owner and so deletes the control; the returned pointer must not be deleted
// or used after the form is gone. An empty Caption leaves the control's caption as it is.
template <class T>
T* Put(TForm* Form, const String& Name, TRect R, const String& Caption = "") {
    auto* c = new T(Form);
    c->SetName(Name);
    c->SetParent(Form);
    c->SetBounds(R.Left, R.Top, R.Width(), R.Height());
    if (!Caption.empty()) c->SetCaption(Caption);
    return c;
}

// Closes the loading bracket and shows the form modally; true for OK.
bool Run(TForm* Form) {
    // Controls have to be put on the form before this point, while it is still loading. A form
    // closed with any result but mrOk counts as a refusal.
    Form->EndLoading();
    return Form->ShowModal() == mrOk;
}

// OK and Cancel at the bottom right.
TButton* OkCancel(TForm* Form, const String& OkCaption) {
    // Positions come from the client size, which must already be set: on a 320 by 110 form OK
    // lands at (150, 77) and Cancel at (233, 77). Cancel closes the form by its modal result, but
    // OK is returned without one, so the caller decides whether it closes at once or checks the
    // input first.
    const int w = Form->ClientWidth(), h = Form->ClientHeight();
    auto* ok = Put<TButton>(Form, "OkButton", Bounds(w - 170, h - 33, 75, 23), OkCaption);
    ok->SetDefault(true);
    auto* cancel = Put<TButton>(Form, "CancelButton", Bounds(w - 87, h - 33, 75, 23), "Отмена");
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    return ok;
}

// The sub-folders and (when Masks is not empty) the files of a folder that fit them.
void ListFolder(const String& Folder, const std::vector<String>& Masks, TStrings* Folders, TStrings* Files) {
    Folders->Clear();
    if (Files != nullptr) Files->Clear();
    // The root has no parent to go up to: "/" without its trailing delimiter is empty, so it gets
    // no ".." entry.
    if (ExcludeTrailingPathDelimiter(Folder) != "") Folders->Add("..");
    TSearchRec f;
    // One pass over everything fills both lists; the masks are tested on files only, so folders
    // stay reachable under any filter.
    if (FindFirst(IncludeTrailingPathDelimiter(Folder) + "*", faAnyFile, f) == 0) {
        do {
            // In a do-while loop continue still evaluates the condition, so FindNext moves on past
            // the skipped entry.
            if (f.Name == "." || f.Name == "..") continue;
            if (f.Attr & faDirectory) {
                Folders->Add(f.Name);
            } else if (Files != nullptr) {
                for (const String& m : Masks)
                    if (MatchesMask(f.Name, m)) {
                        Files->Add(f.Name);
                        // Stops at the first mask that fits, so a.txt is listed once even under
                        // both *.txt and *.*.
                        break;
                    }
            }
        } while (FindNext(f) == 0);
        // The search is closed only when FindFirst succeeded and opened it.
        FindClose(f);
    }
}

// The folder a list entry leads to from Folder.
String Into(const String& Folder, const String& Entry) {
    // Going up from "/home/user/" strips the delimiter first and yields "/home"; without that step
    // ExtractFileDir would only drop the delimiter and stay in the same folder. An empty parent
    // becomes "/".
    if (Entry == "..") {
        String parent = ExtractFileDir(ExcludeTrailingPathDelimiter(Folder));
        return parent.empty() ? String("/") : parent;
    }
    return IncludeTrailingPathDelimiter(Folder) + Entry;
}

}  // namespace

bool ShowInputQueryForm(const String& Caption, const String& Prompt, String& Value) {
    auto form = DialogForm(Caption, 320, 110);
    // The pairs must be replaced first: otherwise "a\r\nb" would turn into "a\n\nb" and show a
    // blank line.
    String prompt = StringReplace(StringReplace(Prompt, "\r\n", "\n", {rfReplaceAll}), "\r", "\n", {rfReplaceAll});
    auto* label = Put<TLabel>(form.get(), "Prompt", Bounds(8, 8, 304, 30), prompt);
    label->SetAutoSize(false);
    label->SetWordWrap(true);
    auto* edit = Put<TEdit>(form.get(), "Value", Bounds(8, 42, 304, 21));
    edit->SetText(Value);
    edit->SelectAll();
    OkCancel(form.get(), "ОК")->SetModalResult(mrOk);
    form->SetActiveControl(edit);
    // On Cancel the caller's Value keeps its old text.
    if (!Run(form.get())) return false;
    Value = edit->Text();
    return true;
}

bool ShowFileDialogForm(TOpenDialog& Dialog) {
    const String title = Dialog.Title().empty() ? Dialog.DefaultTitle() : Dialog.Title();
    auto form = DialogForm(title, 460, 300);
    TForm* f = form.get();
    auto* where = Put<TLabel>(f, "Folder", Bounds(8, 8, 444, 15));
    where->SetAutoSize(false);
    Put<TLabel>(f, "FoldersLabel", Bounds(8, 28, 100, 15), "Папки:");
    auto* folders = Put<TListBox>(f, "Folders", Bounds(8, 44, 170, 160));
    Put<TLabel>(f, "FilesLabel", Bounds(186, 28, 100, 15), "Файлы:");
    auto* files = Put<TListBox>(f, "Files", Bounds(186, 44, 266, 160));
    Put<TLabel>(f, "NameLabel", Bounds(8, 215, 80, 15), "Имя файла:");
    auto* name = Put<TEdit>(f, "FileName", Bounds(96, 212, 356, 21));
    Put<TLabel>(f, "FilterLabel", Bounds(8, 242, 80, 15), "Тип файлов:");
    auto* filter = Put<TComboBox>(f, "Filter", Bounds(96, 239, 190, 21));
    filter->SetStyle(csDropDownList);
    TButton* ok = OkCancel(f, Dialog.IsSave() ? "Сохранить" : "Открыть");

    const std::vector<TFileFilter> filters = ParseFileFilter(Dialog.Filter());
    for (const TFileFilter& ff : filters) filter->Items()->Add(ff.Description);
    // FilterIndex counts from 1 and the combo box from 0. With three filters, 0 selects item 0 and
    // 7 is clamped to 3, item 2. The empty check also keeps clamp's upper bound from falling below
    // its lower one.
    if (!filters.empty()) filter->SetItemIndex(std::clamp(Dialog.FilterIndex(), 1, static_cast<int>(filters.size())) - 1);
    name->SetText(ExtractFileName(Dialog.FileName()));

    String folder = Dialog.StartFolder();
    auto refresh = [&] {
        std::vector<String> masks{"*.*"};
        // Items were added in the order of filters, so the item index finds the masks directly;
        // with nothing selected, "*.*" stays in force.
        if (filter->ItemIndex() >= 0) masks = filters[static_cast<size_t>(filter->ItemIndex())].Masks;
        ListFolder(folder, masks, folders->Items(), files->Items());
        where->SetCaption(folder);
    };
    refresh();
    filter->OnChange = [&](TObject*) {
        Dialog.SetFilterIndex(filter->ItemIndex() + 1);
        refresh();
    };
    folders->OnDblClick = [&](TObject*) {
        if (folders->ItemIndex() < 0) return;
        folder = Into(folder, folders->Items()->Strings(folders->ItemIndex()));
        refresh();
    };
    files->OnClick = [&](TObject*) {
        if (files->ItemIndex() >= 0) name->SetText(files->Items()->Strings(files->ItemIndex()));
    };
    // A double click on a file takes it, as its name and OK would.
    files->OnDblClick = [&](TObject*) {
        if (files->ItemIndex() < 0) return;
        name->SetText(files->Items()->Strings(files->ItemIndex()));
        // Goes through the OK handler, so a double-clicked file passes the same Accept check as a
        // typed name.
        ok->Click();
    };
    ok->OnClick = [&](TObject*) {
        // Set before Accept so that a later difference from folder shows that Accept moved the
        // dialog elsewhere. Accepted names close the form; a refusal with a new InitialDir lists
        // that folder; any other refusal leaves the form open with the name still in the box.
        Dialog.SetInitialDir(folder);
        if (Dialog.Accept(name->Text())) {
            f->SetModalResult(mrOk);
        } else if (Dialog.InitialDir() != folder) {
            folder = Dialog.InitialDir();  // a folder typed as the name: go there
            name->SetText("");
            refresh();
        }
    };
    f->SetActiveControl(name);
    return Run(f);
}

bool ShowFolderDialogForm(const String& Caption, const String& Root, String& Directory) {
    auto form = DialogForm("Обзор папок", 320, 280);
    TForm* f = form.get();
    auto* prompt = Put<TLabel>(f, "Prompt", Bounds(8, 8, 304, 30), Caption);
    prompt->SetAutoSize(false);
    prompt->SetWordWrap(true);
    auto* where = Put<TLabel>(f, "Folder", Bounds(8, 40, 304, 15));
    where->SetAutoSize(false);
    auto* folders = Put<TListBox>(f, "Folders", Bounds(8, 58, 304, 176));
    OkCancel(f, "ОК")->SetModalResult(mrOk);
    // Root is only the second choice of starting point, used when Directory does not exist; the
    // current directory comes last.
    String folder = DirectoryExists(Directory) ? Directory : DirectoryExists(Root) ? Root : GetCurrentDir();
    folder = ExcludeTrailingPathDelimiter(folder);
    auto refresh = [&] {
        // Null for the files list makes this a listing of folders alone, so no masks are needed.
        ListFolder(folder, {}, folders->Items(), nullptr);
        where->SetCaption(folder);
    };
    refresh();
    folders->OnDblClick = [&](TObject*) {
        if (folders->ItemIndex() < 0) return;
        folder = ExcludeTrailingPathDelimiter(Into(folder, folders->Items()->Strings(folders->ItemIndex())));
        // Stripping the delimiter from "/" leaves nothing, so the root is put back.
        if (folder.empty()) folder = "/";
        refresh();
    };
    if (!Run(f)) return false;
    Directory = folder;
    return true;
}

bool ShowPrintDialogForm(TCommonDialog&, int& Copies, String& PrinterName, bool SetupOnly) {
    auto form = DialogForm(SetupOnly ? "Настройка печати" : "Печать", 320, SetupOnly ? 90 : 120);
    TForm* f = form.get();
    Put<TLabel>(f, "PrinterLabel", Bounds(8, 12, 60, 15), "Принтер:");
    auto* printers = Put<TComboBox>(f, "Printers", Bounds(70, 8, 242, 21));
    printers->SetStyle(csDropDownList);
    const std::vector<String> names = PrinterNames();
    for (const String& n : names) printers->Items()->Add(n);
    auto it = std::find(names.begin(), names.end(), PrinterName);
    // A printer name that is not in the list selects the first entry.
    printers->SetItemIndex(it == names.end() ? 0 : static_cast<int>(it - names.begin()));
    // Stays null in setup mode, which has no copies box and therefore leaves Copies unchanged.
    TEdit* copies = nullptr;
    if (!SetupOnly) {
        Put<TLabel>(f, "CopiesLabel", Bounds(8, 46, 60, 15), "Копии:");
        copies = Put<TEdit>(f, "Copies", Bounds(70, 42, 50, 21));
        auto* spin = Put<TUpDown>(f, "CopiesUpDown", Bounds(120, 42, 17, 21));
        spin->SetMin(1);
        spin->SetMax(999);
        spin->SetAssociate(copies);
        spin->SetPosition(Copies);
        copies->SetText(IntToStr(Copies));
    }
    OkCancel(f, "ОК")->SetModalResult(mrOk);
    if (!Run(f)) return false;
    if (printers->ItemIndex() >= 0) PrinterName = printers->Items()->Strings(printers->ItemIndex());
    // Text that is not a number keeps the earlier count, and anything below 1 becomes 1: with
    // Copies at 2, "abc" gives 2 and "0" gives 1.
    if (copies != nullptr) Copies = std::max(1, StrToIntDef(copies->Text(), Copies));
    return true;
}

namespace {
// One colour of the colour dialog; a click chooses it.
class TSwatch : public TGraphicControl {
public:
    // Chosen points to one variable of the caller's, shared by the swatches of a dialog and not
    // owned; it must stay alive while they can be painted or clicked.
    TSwatch(TComponent* AOwner, TColor Colour, TColor* Chosen) : TGraphicControl(AOwner), FColour(Colour), FChosen(Chosen) {}

protected:
    void Paint() override {
        TCanvas* c = Canvas();
        TRect r = ClientRect();
        // Selection is judged by colour value, not by position. An unselected swatch draws its
        // frame in the face colour, which covers an earlier black one.
        c->Brush()->SetColor(*FChosen == FColour ? clBlack : clBtnFace);
        c->FrameRect(r);
        InflateRect(&r, -2, -2);
        c->Brush()->SetColor(FColour);
        c->FillRect(r);
    }
    void Click() override {
        *FChosen = FColour;
        // The whole parent is repainted because the swatch chosen before must lose its frame too.
        if (Parent() != nullptr) Parent()->Invalidate();
        TGraphicControl::Click();
    }

private:
    TColor FColour;
    TColor* FChosen;
};
}  // namespace

bool ShowColorDialogForm(TColorDialog& Dialog) {
    // TColor keeps red in the low byte: 0x0000FF is red and 0xFF0000 is blue.
    static const TColor basic[] = {
        0x8080FF, 0x80FFFF, 0x80FF80, 0x80FF00, 0xFFFF80, 0xFF8000, 0xC080FF, 0xFF80FF,
        0x0000FF, 0x00FFFF, 0x00FF80, 0x40FF00, 0xFFFF00, 0xC08000, 0xC08080, 0xFF00FF,
        0x404080, 0x4080FF, 0x00FF00, 0x808000, 0x804000, 0xFF8080, 0x400080, 0x8000FF,
        0x000080, 0x0080FF, 0x008000, 0x408000, 0xFF0000, 0xA00000, 0x800080, 0xFF0080,
        0x000040, 0x004080, 0x004000, 0x404000, 0x800000, 0x400000, 0x400040, 0x800040,
        0x000000, 0x008080, 0x408080, 0x808080, 0x808040, 0xC0C0C0, 0x400040, 0xFFFFFF,
    };
    auto form = DialogForm("Цвет", 8 * 26 + 16, 6 * 22 + 60);
    TForm* f = form.get();
    TColor chosen = Dialog.Color();
    // The count must match the table, 6 rows of 8. Entry 10 falls in column 2 of row 1, at (60,
    // 30).
    for (int i = 0; i < 48; ++i) {
        auto* s = new TSwatch(f, basic[i], &chosen);
        s->SetParent(f);
        s->SetBounds(8 + (i % 8) * 26, 8 + (i / 8) * 22, 24, 20);
    }
    OkCancel(f, "ОК")->SetModalResult(mrOk);
    if (!Run(f)) return false;
    // A starting colour outside the table frames no swatch and comes back unchanged if OK is
    // pressed without a choice.
    Dialog.SetColor(chosen);
    return true;
}
