// The port selection dialog over pseudo-terminal ports, driven as a user would.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/rtl/Exceptions.h"
#include "platform/ui/controls/Buttons.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/TimerComponent.h"
#include "platform/win/VirtualKeys.h"
#include "serial/SioSelComForm.h"
#include "tests/serial/SocatPorts.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/Snapshots.h"

namespace {
// Runs Action once from the dialog's modal loop, as soon as the loop runs.
void WhenShown(TComponent* Owner, std::function<void()> Action) {
    // The timer belongs to the dialog, so nothing here deletes it. Action is copied into the
    // handler because WhenShown returns long before the timer fires.
    auto* timer = new TTimer(Owner);
    timer->SetInterval(10);
    timer->OnTimer = [timer, Action](TObject*) {
        // Switched off before Action runs: an action that handles messages itself could otherwise
        // let a second tick repeat the clicks.
        timer->SetEnabled(false);
        Action();
    };
}
}  // namespace

TEST(PortSelection, ListsThePresentPortsUpToFiftyAndSelectsTheFirst) {
    // The flag tells whether a port is present. COM2 must be missing from the list because it is
    // absent, and COM51 because it lies past fifty.
    SocatPorts ports({{1, true}, {2, false}, {3, true}, {51, true}});
    HeadlessApp app;
    // As the port component does: owned by the application, freed by the caller.
    std::unique_ptr<TComSelectForm> form(new TComSelectForm(&app.App()));
    std::vector<String> listed;
    // ItemIndex gives -1 for no selection, so -2 would show that the action never ran.
    int index = -2;
    // The locals may be captured by reference because ShowModal, which runs the action, is called
    // below in the same scope.
    WhenShown(form.get(), [&] {
        for (int i = 0; i < form->PortsComboBox->Items()->Count(); ++i)
            listed.push_back(form->PortsComboBox->Items()->Strings(i));
        index = form->PortsComboBox->ItemIndex();
        const auto file = SnapshotPath("port-selection.png");
        EXPECT_TRUE(app.SaveToPNG(form.get(), file));
        EXPECT_TRUE(std::filesystem::exists(file));
        // This click ends the modal loop; without it ShowModal would not return.
        app.Click(form->OkBtn);
    });

    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(listed, (std::vector<String>{"COM1", "COM3"}));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(form->SelectedCom(), "COM1");
    EXPECT_EQ(form->SelectedComNum(), 1);
    EXPECT_EQ(form->ClientWidth(), 220);
    EXPECT_EQ(form->ClientHeight(), 131);
}

TEST(PortSelection, TheUsersChoiceAndAnswerComeBack) {
    SocatPorts ports({{1, true}, {3, true}});
    struct Case {
        const char* name;
        std::function<void(HeadlessApp&, TComSelectForm*)> act;
        int result;
        // The first port is selected when the dialog opens, so Cancel still reads back as COM1.
        // The caller has to look at the modal result to know whether the choice counts.
        const char* chosen;
    };
    const Case cases[] = {
        {"the second port, then Enter presses OK",
         [](HeadlessApp& app, TComSelectForm* f) {
             // One step down from the preselected COM1 reaches COM3, the second entry in the list.
             app.KeyPress(f->PortsComboBox, VK_DOWN);
             app.KeyPress(VK_RETURN);
         },
         mrOk, "COM3"},
        {"Cancel", [](HeadlessApp& app, TComSelectForm* f) { app.Click(f->AbortBtn); }, mrCancel, "COM1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh application and form for each case keep the choice made in one from reaching the
        // next. The form is declared last and so goes before the application that owns it.
        HeadlessApp app;
        std::unique_ptr<TComSelectForm> form(new TComSelectForm(&app.App()));
        WhenShown(form.get(), [&] { c.act(app, form.get()); });
        EXPECT_EQ(form->ShowModal(), c.result);
        EXPECT_EQ(form->SelectedCom(), c.chosen);
    }
}

TEST(PortSelection, WithNoPortsNothingIsSelectedAndThereIsNoNumber) {
    // A port that is known but not present leaves the list empty.
    SocatPorts ports({{2, false}});
    HeadlessApp app;
    auto* form = app.CreateForm<TComSelectForm>();  // its creation handler runs here
    EXPECT_EQ(form->PortsComboBox->Items()->Count(), 0);
    EXPECT_EQ(form->PortsComboBox->ItemIndex(), -1);
    EXPECT_EQ(form->SelectedCom(), "");
    // There is no text to take a number from, so the conversion raises. Callers must check for an
    // empty selection before they ask for the number.
    EXPECT_THROW(form->SelectedComNum(), EConvertError);
}
