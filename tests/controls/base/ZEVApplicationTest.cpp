// The library's application object: its state before the first window, the order its
// start-up objects go in, the visual-style switch, pattern bitmaps, the registry path,
// the stopwatch and the shutdown request.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "controls/base/ZEVIniCtrl.h"
#include "controls/base/ZEVTimer.h"
#include "controls/base/ZEVUxTheme.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/sys/Modules.h"
#include "platform/sys/Shutdown.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Screen.h"
#include "tests/controls/base/LibraryFixture.h"

namespace {

// Hears which of the components it watches goes, in order.
class TDeparture : public TComponent {
public:
    // No owner is given because the tests create it on the stack, where an owner would try to free
    // it a second time.
    TDeparture() : TComponent(nullptr) {}
    // FreeNotification makes C call Notification below with opRemove when it is destroyed. The
    // name is kept beside the pointer because by then the component can no longer be asked for
    // anything useful.
    void Watch(TComponent* C, const char* Name) {
        FNames.emplace_back(C, Name);
        C->FreeNotification(this);
    }
    std::vector<String> Gone;

protected:
    void Notification(TComponent* C, TOperation Operation) override {
        TComponent::Notification(C, Operation);
        // The same method also reports insertions, which say nothing about the order of departure.
        if (Operation != opRemove) return;
        for (auto& [component, name] : FNames)
            if (component == C) Gone.push_back(name);
    }

private:
    // The stored pointers are compared and not followed, so an entry may stay here after its
    // component is gone.
    std::vector<std::pair<TComponent*, String>> FNames;
};

using ApplicationObject = ControlLibraryTest;

// The fixture's constructor has already ended the library, so these values come from a fresh start
// and not from what an earlier test set.
TEST_F(ApplicationObject, StartsWithItsDefaultsBeforeAnyForm) {
    ASSERT_EQ(Screen->FormCount(), 0);
    TZEVApplication* a = ZEVApplication;
    EXPECT_EQ(a->Options(), (TZEVApplicationOptions{aoMouseCtrlActive, aoLogAlwaysClear, aoLogHeader, aoLogNr}));
    EXPECT_EQ(a->EditMode(), TZEVEditModes{emInsert});
    EXPECT_EQ(a->EffectDelay(), 3);
    EXPECT_EQ(a->CheckWidth(), 13);  // the 52 x 39 check-box bitmap: four columns, three rows
    EXPECT_EQ(a->CheckHeight(), 13);
    ASSERT_NE(a->IniCtrl(), nullptr);
    // Without an owner, the settings object is not freed by another component; the library's
    // shutdown does it, as the next test shows.
    EXPECT_EQ(a->IniCtrl()->Owner(), nullptr);
    EXPECT_EQ(a->IniCtrl()->Target(), itAuto);
    EXPECT_EQ(a->IniCtrl()->EncKey(), 27409);
    EXPECT_EQ(a->IniCtrl()->MaxEntries(), 16);
    EXPECT_EQ(a->IniCtrl()->IniPrefix(), ppWindows);
    EXPECT_TRUE(a->IniCtrl()->Common());
    ASSERT_NE(a->TimerPool(), nullptr);
    EXPECT_EQ(a->TimerPool()->MinInterval(), 50);
    EXPECT_EQ(a->TimerPool()->GetCount(), 0);
    EXPECT_TRUE(a->UseXPThemes());
    EXPECT_EQ(a->LogPrefix(), ppProgram);
    EXPECT_EQ(a->LogMaxSize(), -1);
    EXPECT_EQ(a->LogMask(), "#tdl");
    EXPECT_EQ(a->GetTimerFrequency(), 1e7);
}

// The watcher gets a free notification from all four objects, then the library is ended and the
// recorded names are compared. The theme manager goes first and the application object last, so
// the later objects can still reach the earlier ones while they are being destroyed.
TEST_F(ApplicationObject, EverythingTheStartMadeIsFreedInReverseOrder) {
    TDeparture departure;
    departure.Watch(ZEVApplication, "application");
    departure.Watch(ZEVApplication->IniCtrl(), "settings");
    departure.Watch(ZEVApplication->TimerPool(), "timer pool");
    departure.Watch(ZEVThemeManager(), "theme manager");
    ASSERT_NE(GetModuleHandle("UxTheme.dll"), nullptr);

    // Ended here and not left to the fixture, since the order has to be read while the watcher
    // still exists. The fixture's destructor ends the library once more after the restart below.
    ZEVFinishLibrary();
    EXPECT_EQ(departure.Gone, (std::vector<String>{"theme manager", "timer pool", "settings", "application"}));
    EXPECT_EQ(GetModuleHandle("UxTheme.dll"), nullptr);  // released after the objects
    // A later use starts the library again.
    EXPECT_EQ(ZEVApplication->EffectDelay(), 3);
}

TEST_F(ApplicationObject, ThemeFunctionsWithoutAnActiveTheme) {
    EXPECT_TRUE(XPThemesAvailable);
    // This takes a reference of the test's own, so the module handle stays valid for the lookups
    // until FreeLibrary.
    HMODULE library = LoadLibrary("UxTheme.dll");
    const auto entries = ZEVUxThemeEntries();
    ASSERT_EQ(entries.size(), 33u);
    // An entry may be null, but exactly when the module does not export that name; the table must
    // agree with GetProcAddress in both directions.
    for (const auto& [name, entry] : entries) EXPECT_EQ(entry != nullptr, GetProcAddress(library, name) != nullptr) << name;
    FreeLibrary(library);

    TZEVApplication* a = ZEVApplication;
    // UseXPThemes is the switch as set, while GetUseXPThemes also needs a theme that is supported.
    // Here the switch is on and the result is still false.
    EXPECT_TRUE(a->UseXPThemes());
    EXPECT_FALSE(a->GetXPThemesSupported());
    EXPECT_FALSE(a->GetUseXPThemes());
    a->SetXPThemeSupport(true);
    EXPECT_TRUE(a->UseXPThemes());
    EXPECT_FALSE(a->GetUseXPThemes());
    // Off is taken; on again is refused while no theme is active.
    a->SetXPThemeSupport(false);
    a->SetXPThemeSupport(true);
    EXPECT_FALSE(a->UseXPThemes());
    EXPECT_EQ(ZEVOpenThemeData(nullptr, u"BUTTON"), nullptr);
}

TEST_F(ApplicationObject, WithoutTheVisualStyleLibraryEveryEntryIsNull) {
    // The library is ended before the module is hidden, so that the next use looks the entries up
    // again instead of keeping those already found.
    ZEVFinishLibrary();
    SetModuleAbsent("UxTheme.dll", true);
    EXPECT_FALSE(XPThemesAvailable);
    for (const auto& [name, entry] : ZEVUxThemeEntries()) EXPECT_EQ(entry, nullptr) << name;
    EXPECT_FALSE(ZEVApplication->GetXPThemesSupported());
    // Switching off must work even when no theme function could be found.
    ZEVApplication->SetXPThemeSupport(false);
    EXPECT_FALSE(ZEVApplication->UseXPThemes());
    // Ended again before the module returns, so the start made without it does not carry over.
    ZEVFinishLibrary();
    SetModuleAbsent("UxTheme.dll", false);
    EXPECT_TRUE(XPThemesAvailable);
}

// A form and a control that count the theme messages they get.
struct TThemeCounts {
    int LibraryMessages = 0, SystemMessages = 0;
};
class TCountingPanel : public TWinControl {
public:
    TCountingPanel(TComponent* Owner, TThemeCounts* Counts) : TWinControl(Owner), FCounts(Counts) {}
    void WndProc(TMessage& Message) override {
        // Both messages are counted and then passed on, so the control still handles them as
        // usual.
        if (Message.Msg == CM_ZEVTHEMECHANGED) ++FCounts->LibraryMessages;
        if (Message.Msg == WM_THEMECHANGED) ++FCounts->SystemMessages;
        TWinControl::WndProc(Message);
    }

private:
    TThemeCounts* FCounts;
};
class TCountingForm : public TForm {
public:
    explicit TCountingForm(TComponent* Owner) : TForm(Owner) {}
    void WndProc(TMessage& Message) override {
        if (Message.Msg == WM_THEMECHANGED) ++Counts.SystemMessages;
        TForm::WndProc(Message);
    }
    TThemeCounts Counts;
};

TEST_F(ApplicationObject, SwitchingStylesWithAnActiveThemeTellsTheShownForms) {
    std::vector<TThemeDraw> drawn;
    // With this theme installed the system counts as supporting styles, which the switch needs
    // before it can be turned on again.
    InstallRecordingTheme(&drawn);
    auto* form = app.CreateForm<TCountingForm>();
    TThemeCounts panelCounts;
    auto* panel = new TCountingPanel(form, &panelCounts);
    panel->SetParent(form);
    form->Show();
    auto* hidden = app.CreateForm<TCountingForm>();
    // The hidden form gets a window handle and could receive messages, so its count of 0 below
    // shows that being shown is what matters.
    hidden->HandleNeeded();

    TZEVApplication* a = ZEVApplication;
    EXPECT_TRUE(a->GetXPThemesSupported());
    EXPECT_TRUE(a->GetUseXPThemes());
    a->SetXPThemeSupport(false);
    EXPECT_FALSE(a->GetUseXPThemes());
    EXPECT_EQ(GetThemeAppProperties(), 0u);
    EXPECT_EQ(panelCounts.LibraryMessages, 1);
    EXPECT_EQ(panelCounts.SystemMessages, 1);
    EXPECT_EQ(form->Counts.SystemMessages, 1);
    EXPECT_EQ(hidden->Counts.SystemMessages, 0);

    a->SetXPZEVOnly(true);  // the forms' own frames stay as they are
    a->SetXPThemeSupport(true);
    EXPECT_EQ(GetThemeAppProperties(), 3u);
    // The count goes from 1 to 3 across the two calls above, while the form's own count stays at
    // 1: controls are told, the form is not.
    EXPECT_EQ(panelCounts.SystemMessages, 3);
    EXPECT_EQ(form->Counts.SystemMessages, 1);
    // The theme is removed while the switch is on, so the false at the end must come from the
    // theme manager's handling of WM_CREATE.
    RemoveRecordingTheme();

    // The theme manager sets the switch to what the system supports when it is made.
    TMessage create;
    create.Msg = WM_CREATE;
    ZEVThemeManager()->WndProc(create);
    EXPECT_FALSE(a->UseXPThemes());
}

TEST_F(ApplicationObject, ThePatternBitmapIsACachedCheckerboard) {
    TZEVApplication* a = ZEVApplication;
    TBitmap* red = a->GetBrushBitmap(clRed);
    ASSERT_EQ(red->Width(), 8);
    ASSERT_EQ(red->Height(), 8);
    // Squares with an odd x + y take the colour and the others are white: (1, 0) is red, (0, 0)
    // and (1, 1) are white.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(red->Canvas()->Pixels(x, y), (x + y) % 2 == 1 ? clRed : clWhite) << x << "," << y;
    // Asking again for the same colour returns the same object, so callers share it and must not
    // free it.
    EXPECT_EQ(a->GetBrushBitmap(clRed), red);
    TBitmap* black = a->GetBitmap();
    EXPECT_NE(black, red);
    EXPECT_EQ(black->Canvas()->Pixels(1, 0), clBlack);
    EXPECT_EQ(black->Canvas()->Pixels(1, 1), clWhite);
    EXPECT_EQ(a->GetBitmap(), black);

    EXPECT_EQ(a->GetCheckCustomWidth(), 0);
    TBitmap custom;
    custom.SetSize(60, 12);
    a->SetCheckBitmap(&custom);
    // The 60 x 12 picture is read as one row of six cells, so a cell is 60 / 6 = 10 wide and 12
    // high. Before a picture is set the width is 0.
    EXPECT_EQ(a->GetCheckCustomWidth(), 10);
    EXPECT_EQ(a->GetCheckCustomHeight(), 12);
}

TEST_F(ApplicationObject, TheDefaultRegistryPathLeavesOutEmptyParts) {
    TZEVApplication* a = ZEVApplication;
    app.App().SetTitle("T");
    a->SetCompany("C");
    a->SetVersion("1");
    EXPECT_EQ(a->GetDefaultRegPath(), "Software\\C\\T\\1\\");
    a->SetCompany("");
    EXPECT_EQ(a->GetDefaultRegPath(), "Software\\T\\1\\");
    // A company that already ends in a backslash must not produce a doubled one, and the empty
    // version leaves no empty part at the end.
    a->SetCompany("C\\");
    a->SetVersion("");
    EXPECT_EQ(a->GetDefaultRegPath(), "Software\\C\\T\\");
}

TEST_F(ApplicationObject, TheStopwatchRunsOnTheLayersClock) {
    TZEVApplication* a = ZEVApplication;
    EXPECT_EQ(a->STWStop(), 0);  // never started
    a->STWStart();
    // The clock is moved by hand, so the result is exact: 1500 milliseconds, or 1.5 in seconds
    // from STWStopExt. Stopping does not reset the start, so the second reading still sees the
    // same span.
    app.TestClock().Advance(1500);
    EXPECT_EQ(a->STWStop(), 1500);
    EXPECT_DOUBLE_EQ(a->STWStopExt(), 1.5);
}

TEST_F(ApplicationObject, TheSystemRefusesToShutDownAndTheProgramGoesOn) {
    // Requests recorded earlier would otherwise show up in the list compared below.
    ClearExitWindowsRequests();
    TZEVApplication* a = ZEVApplication;
    EXPECT_FALSE(a->QuitWindows(ecQuit));
    EXPECT_FALSE(a->QuitWindows(ecReboot));
    EXPECT_FALSE(a->QuitWindows(ecRestart));
    // Quitting and rebooting are forced, whereas ecRestart asks for a plain log-off. The requests
    // are listed in call order although each was refused.
    EXPECT_EQ(ExitWindowsRequests(),
              (std::vector<unsigned>{EWX_SHUTDOWN | EWX_FORCE, EWX_REBOOT | EWX_FORCE, EWX_LOGOFF}));
    EXPECT_FALSE(app.App().Terminated());
}

TEST_F(ApplicationObject, FormAnimationsRunWithTheEffectDelay) {
    auto* form = app.CreateForm<TForm>();
    form->SetBounds(100, 100, 200, 150);
    form->Show();
    // A short delay keeps the animations brief.
    ZEVApplication->SetEffectDelay(1);
    ZEVExplodeForm(form);
    ZEVExplodeForm2(form);
    // Both animations must leave the form where it was: left 100 plus width 200 gives right 300,
    // top 100 plus height 150 gives bottom 250.
    EXPECT_EQ(form->BoundsRect(), (TRect{100, 100, 300, 250}));
}

} // namespace
