/*
 * Runs the open, save, folder, print, printer set-up and colour dialogs and applies the user's
 * answer. Each asks AskDialogResponder first; an empty optional means nobody answered, and the
 * matching form is shown instead. File names given by a responder go through TOpenDialog::Accept,
 * which may refuse one and leave the dialog running for another. The two print dialogs share the
 * printer source and selection held in function-local statics, which the setters replace. OnShow
 * fires before the question and OnClose after the answer is settled, but a print dialog that finds
 * no printers returns before either.
 */
#include "platform/ui/dialogs/CommonDialogs.h"

#include <algorithm>
#include <cstdlib>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/StrUtils.h"
#include "platform/ui/dialogs/CommonDialogForms.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/Windows.h"

namespace {

// Built on first use, so a setter called during static initialisation still finds it constructed.
// While it is empty, PrinterNames uses its built-in list.
TPrinterListSource& PrinterSource() {
    static TPrinterListSource s;
    return s;
}

// Either function in it may be empty, and calling an empty std::function throws, so users test the
// member first.
TPrinterSelection& Selection() {
    static TPrinterSelection s;
    return s;
}

// The printer a dialog starts from: the current one, else the first.
String StartingPrinter(const std::vector<String>& Printers) {
    // The current printer counts only while it is listed: with printers A and B and current C, the
    // dialog starts from A.
    if (Selection().Current) {
        String current = Selection().Current();
        if (std::find(Printers.begin(), Printers.end(), current) != Printers.end()) return current;
    }
    // front() needs a non-empty list; both Execute methods return early when there are no
    // printers.
    return Printers.front();
}

void ChoosePrinter(const String& Name) {
    if (Selection().Choose) Selection().Choose(Name);
}

// The glob match of one mask, with * and ? over Windows-1251 upper case.
bool Glob(const char* name, const char* mask) {
    // Compares bytes exactly; MatchesMask has already upper-cased both strings.
    while (*mask != 0) {
        if (*mask == '*') {
            while (*mask == '*') ++mask;
            // A closing star takes whatever is left, even nothing, which the loop below would not
            // accept.
            if (*mask == 0) return true;
            // Tries the rest of the mask at each position: for "A.TXT" and "*.TXT", ".TXT" fails
            // at "A" and fits from the dot.
            for (const char* n = name; *n != 0; ++n)
                if (Glob(n, mask)) return true;
            return false;
        }
        if (*name == 0) return false;
        if (*mask != '?' && *mask != *name) return false;
        ++mask;
        ++name;
    }
    // The mask is used up, so the name must be too: mask "A" does not fit "AB".
    return *name == 0;
}

}  // namespace

std::vector<TFileFilter> ParseFileFilter(const String& Filter) {
    std::vector<String> parts;
    size_t start = 0;
    // The piece after the last bar is kept even when empty, so "A|*.a|" gives three parts, and the
    // pairing below drops the odd third.
    for (;;) {
        size_t bar = Filter.find('|', start);
        parts.push_back(Filter.substr(start, bar == String::npos ? String::npos : bar - start));
        if (bar == String::npos) break;
        start = bar + 1;
    }
    std::vector<TFileFilter> out;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        TFileFilter f;
        f.Description = parts[i];
        size_t s = 0;
        const String& masks = parts[i + 1];
        for (;;) {
            size_t semi = masks.find(';', s);
            String m = Trim(masks.substr(s, semi == String::npos ? String::npos : semi - s));
            // Blank masks are skipped, so "*.a; ;*.b" gives two. An entry left with no masks at
            // all is still added.
            if (!m.empty()) f.Masks.push_back(m);
            if (semi == String::npos) break;
            s = semi + 1;
        }
        out.push_back(f);
    }
    return out;
}

bool MatchesMask(const String& FileName, const String& Mask) {
    if (Mask == "*.*") return true;  // every name, with or without a dot
    String n = AnsiUpperCase(FileName), m = AnsiUpperCase(Mask);
    return Glob(n.c_str(), m.c_str());
}

// ---- open and save ---------------------------------------------------------------------

void TOpenDialog::SetDefaultExt(const String& Value) {
    // FileNameFor adds its own dot, so ".zuv" is stored as "zuv" to avoid a doubled one.
    FDefaultExt = !Value.empty() && Value[0] == '.' ? Value.substr(1) : Value;
}

String TOpenDialog::StartFolder() const {
    // InitialDir comes first because Accept stores a folder the user typed there, and later
    // relative names must start from it.
    if (!FInitialDir.empty()) return FInitialDir;
    String dir = ExtractFileDir(FFileName);
    if (!dir.empty()) return dir;
    return GetCurrentDir();
}

String TOpenDialog::FileNameFor(const String& Typed) const {
    String name = Trim(Typed);
    if (name.empty()) return name;
    if (name[0] != '/') name = IncludeTrailingPathDelimiter(StartFolder()) + name;
    // With folder /data and extension "zuv", "report" becomes /data/report.zuv, while "report.txt"
    // keeps its own extension.
    if (ExtractFileExt(name).empty() && !FDefaultExt.empty()) name += "." + FDefaultExt;
    return name;
}

bool TOpenDialog::Accept(const String& Typed) {
    String trimmed = Trim(Typed);
    if (trimmed.empty()) return false;
    // A folder typed in the name box opens that folder; the dialog stays.
    String asFolder = trimmed[0] == '/' ? trimmed : IncludeTrailingPathDelimiter(StartFolder()) + trimmed;
    // Tested before the default extension is added, so "docs" opens an existing folder docs
    // instead of naming docs.zuv.
    if (DirectoryExists(asFolder)) {
        FInitialDir = ExcludeTrailingPathDelimiter(asFolder);
        return false;
    }
    String name = FileNameFor(Typed);
    const String title = FTitle.empty() ? DefaultTitle() : FTitle;
    HWND owner = GetActiveWindow();
    String folder = ExtractFileDir(name);
    // Applies to open and save alike, whatever the options, and comes before the questions about
    // the file itself.
    if (!folder.empty() && !DirectoryExists(folder)) {
        String text = name + "\nПуть не существует.\nПроверьте правильность пути.";
        MessageBox(owner, text.c_str(), title.c_str(), MB_OK | MB_ICONWARNING);
        return false;
    }
    const bool exists = FileExists(name);
    if (!FSave && FOptions.contains(ofFileMustExist) && !exists) {
        String text = name + "\nФайл не найден.\nПроверьте правильность имени файла.";
        MessageBox(owner, text.c_str(), title.c_str(), MB_OK | MB_ICONWARNING);
        return false;
    }
    // No is the default button, and every answer but Yes keeps the dialog open.
    if (FSave && FOptions.contains(ofOverwritePrompt) && exists) {
        String text = name + " уже существует.\nЗаменить?";
        if (MessageBox(owner, text.c_str(), title.c_str(), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
            return false;
    }
    // Reached only when all checks pass; a refused name leaves the earlier FileName in place.
    FFileName = name;
    return true;
}

bool TOpenDialog::Execute() {
    if (OnShow) OnShow(this);
    // Read after OnShow, so a title set by that handler is used.
    const String title = FTitle.empty() ? DefaultTitle() : FTitle;
    bool ok = false;
    for (;;) {
        std::optional<TDialogAnswer> answer = AskDialogResponder({Kind(), title});
        if (!answer) {
            // Can also be reached after refused answers, in which case the form starts from any
            // folder Accept has stored.
            ok = ShowFileDialogForm(*this);
            break;
        }
        if (!answer->Accept) break;
        if (Accept(answer->Value)) {
            ok = true;
            break;
        }
        // The dialog stays open after a refused name: the next answer goes on from here.
    }
    if (OnClose) OnClose(this);
    return ok;
}

// ---- folders ----------------------------------------------------------------------------

bool SelectDirectory(const String& Caption, const String& Root, String& Directory) {
    std::optional<TDialogAnswer> answer = AskDialogResponder({"folder", Caption});
    if (!answer) return ShowFolderDialogForm(Caption, Root, Directory);
    // Directory is left untouched on a refusal or when the folder does not exist. Root matters
    // only to the form.
    if (!answer->Accept || !DirectoryExists(answer->Value)) return false;
    Directory = ExcludeTrailingPathDelimiter(answer->Value);
    return true;
}

// ---- printing ----------------------------------------------------------------------------

void SetPrinterListSource(TPrinterListSource Source) { PrinterSource() = std::move(Source); }
void SetPrinterSelection(TPrinterSelection Value) { Selection() = std::move(Value); }

std::vector<String> PrinterNames() {
    // The first call fetches the stored function, the second runs it. An empty result is passed on
    // as it is.
    if (PrinterSource()) return PrinterSource()();
    return {"PDF"};
}

bool TPrintDialog::Execute() {
    std::vector<String> printers = PrinterNames();
    if (printers.empty()) return false;
    // A name kept from an earlier run is used again without being looked up in the list.
    if (FPrinterName.empty()) FPrinterName = StartingPrinter(printers);
    if (OnShow) OnShow(this);
    bool ok;
    std::optional<TDialogAnswer> answer = AskDialogResponder({"print", "Печать"});
    if (!answer) {
        ok = ShowPrintDialogForm(*this, FCopies, FPrinterName, false);
    } else {
        ok = answer->Accept;
        if (ok && !Trim(answer->Value).empty()) {
            String v = Trim(answer->Value);
            // "3 Office Laser" gives 3 copies on "Office Laser"; "2" alone changes only the
            // copies. Text that is no number reads as 0, which SetCopies raises to 1. An empty
            // answer keeps both values.
            size_t space = v.find(' ');
            SetCopies(std::atoi(v.substr(0, space).c_str()));
            if (space != String::npos) FPrinterName = Trim(v.substr(space + 1));
        }
    }
    // The shared selection changes only on OK, though FPrinterName may already have been filled
    // with the starting printer.
    if (ok) ChoosePrinter(FPrinterName);
    if (OnClose) OnClose(this);
    return ok;
}

bool TPrinterSetupDialog::Execute() {
    std::vector<String> printers = PrinterNames();
    if (printers.empty()) return false;
    if (FPrinterName.empty()) FPrinterName = StartingPrinter(printers);
    if (OnShow) OnShow(this);
    bool ok;
    std::optional<TDialogAnswer> answer = AskDialogResponder({"printer setup", "Настройка печати"});
    if (!answer) {
        // The form takes the copies by reference, so set-up passes a local whose value is dropped.
        int copies = 1;
        ok = ShowPrintDialogForm(*this, copies, FPrinterName, true);
    } else {
        ok = answer->Accept;
        // The whole answer is the printer's name here, with no leading number, so spaces in it are
        // kept.
        if (ok && !Trim(answer->Value).empty()) FPrinterName = Trim(answer->Value);
    }
    if (ok) ChoosePrinter(FPrinterName);
    if (OnClose) OnClose(this);
    return ok;
}

// ---- colour -------------------------------------------------------------------------------

bool TColorDialog::Execute() {
    if (OnShow) OnShow(this);
    bool ok;
    std::optional<TDialogAnswer> answer = AskDialogResponder({"colour", "Цвет"});
    if (!answer) {
        ok = ShowColorDialogForm(*this);
    } else {
        ok = answer->Accept;
        if (ok) {
            try {
                // The assignment happens only after a successful conversion; unreadable text keeps
                // the old colour and counts as a cancel, and OnClose still fires.
                FColor = StringToColor(Trim(answer->Value));
            } catch (EConvertError&) {
                ok = false;
            }
        }
    }
    if (OnClose) OnClose(this);
    return ok;
}
