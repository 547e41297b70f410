// The common dialogs answered by the test driver in the user's place: file names made
// whole, the checks of the options with their questions, folders, printers, colours.
#include <gtest/gtest.h>

#include "platform/rtl/Files.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/dialogs/MessageBoxForms.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TimerComponent.h"
#include "tests/platform/ui/ControlProbes.h"
#include "tests/platform/rtl/TempFolder.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/Snapshots.h"
#include "tests/support/Later.h"

// These tests drive the common dialogs in two ways. In the scripted way, answers are queued on
// HeadlessApp before Execute() or a call such as SelectDirectory(), which then takes them in order
// instead of showing a form; the questions asked meanwhile are kept in Boxes(). In the other way,
// TWithoutResponder takes the responder away so that the real form appears, and a callback set
// with Later() beforehand works the form while the call is still waiting. The files live in a
// fresh folder made by each test that needs one, and the filter parsing is checked with no
// application at all.
TEST(SaveDialog, ScriptedPathGetsTheDefaultExtensionAndAsksBeforeOverwriting) {
    HeadlessApp app;
    String dir = FreshFolder();
    WriteBytes(dir + "old.zuv", "x");
    TSaveDialog dlg(nullptr);
    dlg.SetInitialDir(dir);
    // The extension is given with its dot here and without one in the file form's test; both forms
    // complete "new" to "new.zuv".
    dlg.SetDefaultExt(".zuv");
    dlg.SetFilter("Архив Клиента(*.zuv)|*.zuv");
    dlg.SetOptions(dlg.Options() + TOpenOptions{ofOverwritePrompt});

    app.AnswerNextDialog(dir + "new", "save");
    ASSERT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.FileName(), dir + "new.zuv");
    // The overwrite option is on, but new.zuv does not exist, so no question may be asked.
    EXPECT_TRUE(app.Boxes().empty());

    // An existing file: "No" keeps the dialog open, the next name is taken.
    app.AnswerNextDialog("old", "save");
    // "No" sends the dialog back for another name, so this single Execute() uses up both names and
    // the box answer. The bare "old" is completed to folder and extension before the check, which
    // is why the question names old.zuv.
    app.AnswerNextBox(IDNO, "old.zuv");
    app.AnswerNextDialog("other.zuv", "save");
    ASSERT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.FileName(), dir + "other.zuv");
    ASSERT_EQ(app.Boxes().size(), 1u);
    EXPECT_EQ(app.Boxes()[0].Text, dir + "old.zuv уже существует.\nЗаменить?");
    EXPECT_EQ(app.Boxes()[0].Caption, "Сохранить как");
    EXPECT_EQ(app.Boxes()[0].Buttons(), UINT(MB_YESNO));
    EXPECT_EQ(app.Boxes()[0].Icon(), UINT(MB_ICONWARNING));

    app.AnswerNextDialog("old.zuv", "save");
    app.AnswerNextBox(IDYES);
    ASSERT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.FileName(), dir + "old.zuv");

    // Without the option an existing file is taken silently.
    dlg.SetOptions(dlg.Options() - TOpenOptions{ofOverwritePrompt});
    app.AnswerNextDialog("old.zuv");
    ASSERT_TRUE(dlg.Execute());
    // Boxes() grows over all the Execute() calls: one from "No", one from "Yes". A third would
    // mean the question was asked despite the removed option.
    EXPECT_EQ(app.Boxes().size(), 2u);
}

TEST(OpenDialog, FileMustExistRefusesAMissingNameAndCancelLeavesTheNameAlone) {
    HeadlessApp app;
    String dir = FreshFolder();
    WriteBytes(dir + "data.bin", "x");
    TOpenDialog dlg(nullptr);
    dlg.SetInitialDir(dir);
    dlg.SetFileName("before");
    dlg.SetOptions(dlg.Options() + TOpenOptions{ofFileMustExist});

    app.CancelNextDialog("open");
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(dlg.FileName(), "before");

    app.AnswerNextDialog("missing.bin");
    // The refusal is only a message: after OK the dialog asks again, and the second scripted name
    // is what ends Execute().
    app.AnswerNextBox(IDOK, "Файл не найден");
    app.AnswerNextDialog(dir + "data.bin");
    ASSERT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.FileName(), dir + "data.bin");

    // A name in a folder that is not there is refused even without the option.
    dlg.SetOptions(TOpenOptions{});
    app.AnswerNextDialog(dir + "nowhere/x.bin");
    app.AnswerNextBox(IDOK, "Путь не существует");
    // The refused path leaves the dialog waiting for another name, so a cancel must follow to let
    // Execute() return, here with false.
    app.CancelNextDialog();
    EXPECT_FALSE(dlg.Execute());
}

TEST(OpenDialog, AnUnscriptedDialogFailsTheTestWithItsTitle) {
    HeadlessApp app;
    String problem;
    // Catches the driver's complaint in a local string, so that the test can look at it instead of
    // failing by it.
    app.OnProblem = [&](const String& p) { problem = p; };
    TOpenDialog dlg(nullptr);
    dlg.SetTitle("Читать таблицу из файла");
    EXPECT_FALSE(dlg.Execute());
    EXPECT_NE(problem.find("Читать таблицу из файла"), String::npos);
}

TEST(FileFilter, EntriesAndMasks) {
    // The text splits at each bar into pairs of description and mask. These seven pieces make
    // three pairs, and the odd last one, "dangling", is dropped.
    auto f = ParseFileFilter("Архив Клиента(*.zuv)|*.zuv|Образ(*.bin)|*.bin; *.BIN|Все|*.*|dangling");
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].Description, "Архив Клиента(*.zuv)");
    // Masks are split at the semicolon and lose the blank after it; spellings that differ only in
    // case both stay.
    EXPECT_EQ(f[1].Masks, (std::vector<String>{"*.bin", "*.BIN"}));

    struct Case { const char* name; const char* mask; bool fits; };
    // Letter case is ignored, in Cyrillic too. A mask must cover the whole name, so "*.zuv"
    // refuses "a.zuv.bak", while "*.*" also takes "README", which has no dot.
    const Case cases[] = {
        {"a.zuv", "*.zuv", true}, {"A.ZUV", "*.zuv", true}, {"a.zuv.bak", "*.zuv", false},
        {"README", "*.*", true},  {"ab.c", "?b.*", true},   {"Архив.zuv", "а*.ZUV", true},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchesMask(c.name, c.mask), c.fits) << c.name << " " << c.mask;
}

TEST(OtherDialogs, FolderPrintAndColourTakeTheScriptedValues) {
    HeadlessApp app;
    String dir = FreshFolder();
    String chosen = "unchanged";
    app.AnswerNextDialog(dir, "folder");
    EXPECT_TRUE(SelectDirectory("Укажите каталог для сохранения файлов", "", chosen));
    // The answer ends with a path delimiter, the result does not: callers have to add one before
    // appending a file name.
    EXPECT_EQ(chosen, ExcludeTrailingPathDelimiter(dir));
    EXPECT_EQ(app.Dialogs().back().Title, "Укажите каталог для сохранения файлов");
    app.AnswerNextDialog(dir + "absent", "folder");
    EXPECT_FALSE(SelectDirectory("x", "", chosen));

    TPrintDialog print(nullptr);
    // The print dialog reads its scripted answer as the number of copies; the printer stays the
    // first of PrinterNames(), a list that must not be empty for front().
    app.AnswerNextDialog("3", "print");
    ASSERT_TRUE(print.Execute());
    EXPECT_EQ(print.Copies(), 3);
    EXPECT_EQ(print.PrinterName(), PrinterNames().front());

    TColorDialog colour(nullptr);
    // The colour is scripted by its constant's name and comes back as the value.
    app.AnswerNextDialog("clRed", "colour");
    ASSERT_TRUE(colour.Execute());
    EXPECT_EQ(colour.Color(), clRed);
    app.CancelNextDialog("colour");
    EXPECT_FALSE(colour.Execute());
}

namespace {
// Shows the real forms for the rest of the scope: no responder answers in the user's place.
struct TWithoutResponder {
    // Setting null hands back the responder in force, which is kept here until the destructor
    // restores it. Declare this object after the HeadlessApp, so that the restoring happens while
    // the application still exists.
    TDialogResponder Saved = SetDialogResponder(nullptr);
    ~TWithoutResponder() { SetDialogResponder(std::move(Saved)); }
};

}  // namespace

TEST(DialogForms, TheFileFormListsTheFolderAndTakesTheTypedName) {
    HeadlessApp app;
    TForm* main = probes::ShownForm(app);
    String dir = FreshFolder();
    WriteBytes(dir + "a.zuv", "x");
    WriteBytes(dir + "b.bin", "x");
    ForceDirectories(dir + "sub");
    TSaveDialog dlg(nullptr);
    dlg.SetInitialDir(dir);
    dlg.SetDefaultExt("zuv");
    dlg.SetFilter("Архив Клиента(*.zuv)|*.zuv|Образ(*.bin)|*.bin");
    TWithoutResponder real;
    std::vector<String> files, folders;
    // Must be set before Execute(), which does not return until the form closes. The locals
    // captured by reference are still alive then.
    Later(main, 20, [&] {
        TCustomForm* f = Screen->ActiveForm();
        // A failed ASSERT leaves only this callback, not the test, but it does so before the main
        // form is searched for controls it lacks.
        ASSERT_NE(f, main);
        auto* fileList = dynamic_cast<TListBox*>(f->FindComponent("Files"));
        auto* folderList = dynamic_cast<TListBox*>(f->FindComponent("Folders"));
        // The lists are copied out now because the form is only reachable while the dialog is
        // open; the checks come after Execute().
        for (int i = 0; i < fileList->Items()->Count(); ++i) files.push_back(fileList->Items()->Strings(i));
        for (int i = 0; i < folderList->Items()->Count(); ++i) folders.push_back(folderList->Items()->Strings(i));
        app.SaveToPNG(f, SnapshotPath("save-dialog.png"));
        app.Focus(dynamic_cast<TWinControl*>(f->FindComponent("FileName")));
        app.TypeText("new");
        app.Click(f->FindComponent("OkButton"));
    });
    ASSERT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.FileName(), dir + "new.zuv");
    // The first filter entry applies from the start, so b.bin is not listed.
    EXPECT_EQ(files, std::vector<String>{"a.zuv"});
    EXPECT_EQ(folders, (std::vector<String>{"..", "sub"}));
}

TEST(DialogForms, ADoubleClickOnAFileOpensIt) {
    HeadlessApp app;
    TForm* main = probes::ShownForm(app);
    String dir = FreshFolder();
    WriteBytes(dir + "a.zuv", "x");
    WriteBytes(dir + "b.zuv", "x");
    TOpenDialog dlg(nullptr);
    dlg.SetInitialDir(dir);
    dlg.SetFilter("Архив Клиента(*.zuv)|*.zuv");
    dlg.SetOptions({ofFileMustExist});
    TWithoutResponder real;
    bool stillOpen = false;
    Later(main, 20, [&] {
        TCustomForm* f = Screen->ActiveForm();
        ASSERT_NE(f, main);
        auto* fileList = dynamic_cast<TListBox*>(f->FindComponent("Files"));
        const int index = fileList->Items()->IndexOf("b.zuv");
        // IndexOf() gives -1 for a name not listed, which has no item rectangle to click.
        ASSERT_GE(index, 0);
        app.DoubleClick(fileList->Handle(), Centre(fileList->ItemRect(index)));
    });
    // Not taken: the test ends the dialog itself rather than hang.
    Later(main, 200, [&] {
        TCustomForm* f = Screen->ActiveForm();
        // stillOpen starts as false and turns true only if another form than main is active at
        // this later moment, that is, if the double click did not close the dialog.
        stillOpen = f != main;
        if (stillOpen) app.Click(f->FindComponent("CancelButton"));
    });
    EXPECT_TRUE(dlg.Execute());
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(dlg.FileName(), dir + "b.zuv");
}

TEST(DialogForms, InputQueryAsksForALineAndCancelKeepsTheValue) {
    HeadlessApp app;
    TForm* main = probes::ShownForm(app);
    TWithoutResponder real;
    String value = "старое";
    Later(main, 20, [&] {
        app.TypeText("новое");  // the edit has the focus with its text selected
        // Enter confirms the line as the OK button would, and ends the waiting InputQuery() below.
        app.KeyPress(VK_RETURN);
    });
    ASSERT_TRUE(InputQuery("Название прибора", "Укажите дополнительную информацию\rо приборе, если требуется:", value));
    EXPECT_EQ(value, "новое");
    Later(main, 20, [&] { app.KeyPress(VK_ESCAPE); });
    EXPECT_FALSE(InputQuery("Название прибора", "?", value));
    EXPECT_EQ(value, "новое");
}

TEST(DialogForms, InputQueryIsAnsweredByTheResponderUnderTest) {
    HeadlessApp app;
    String value;
    app.AnswerNextDialog("Котельная", "input");
    EXPECT_TRUE(InputQuery("Название прибора", "Укажите", value));
    EXPECT_EQ(value, "Котельная");
    app.CancelNextDialog("input");
    // InputBox() returns the text itself and has no way to report a cancel, so the caller gets the
    // default it passed in.
    EXPECT_EQ(InputBox("Название прибора", "Укажите", "было"), "было");
}
