// A component in front of its form's window procedure: it sees the form's messages
// first, and the form gets its own procedure back however the component goes.
#include <gtest/gtest.h>

#include <vector>

#include "controls/base/ZEVWndProcComponent.h"
#include "platform/ui/Forms.h"
#include "tests/controls/base/LibraryFixture.h"

namespace {

// A number from the range Windows leaves to private messages. The classes here log or count only
// this one, so the other messages a window gets do not disturb the expected lists.
constexpr UINT Probe = WM_USER + 7;

// Writes "form" when a probe reaches the form's own procedure. Log is borrowed from the fixture
// and must be set before the first probe is sent, as it starts out null.
class TLoggingForm : public TForm {
public:
    explicit TLoggingForm(TComponent* Owner) : TForm(Owner) {}
    void WndProc(TMessage& Message) override {
        // Logged before the message is passed on, so the log shows the order in which the
        // procedures are entered.
        if (Message.Msg == Probe) Log->push_back("form");
        TForm::WndProc(Message);
    }
    std::vector<String>* Log = nullptr;
};

class TLoggingHook : public TZEVWndProcComponent {
public:
    TLoggingHook(TComponent* Owner, const String& Tag, std::vector<String>* Log)
        : TZEVWndProcComponent(Owner), FTag(Tag), FLog(Log) {}
    void WndProc(TMessage& Message) override {
        if (Message.Msg == Probe) FLog->push_back(FTag);
        // The inherited procedure hands the message on. Without this call the probe would end here
        // and "form" would never follow in the log.
        TZEVWndProcComponent::WndProc(Message);
    }

private:
    String FTag;
    std::vector<String>* FLog;
};

// The hooks belong to their form, and the vector only remembers them in the order they were made.
// It runs on across several forms and keeps its pointers after a hook is deleted, so a test must
// know which entries are still alive.
class WndProcHook : public ControlLibraryTest {
protected:
    // The form, with hooks made inside its loading bracket, as a form description makes them.
    TLoggingForm* LoadedForm(std::initializer_list<const char*> Tags) {
        auto* form = app.CreateForm<TLoggingForm>();
        form->Log = &log;
        form->BeginLoading();
        for (const char* tag : Tags) hooks.push_back(new TLoggingHook(form, tag, &log));
        // The end of loading is what puts the hooks in place; none of them is enabled by hand
        // here.
        form->EndLoading();
        return form;
    }
    std::vector<String> Sent(TWinControl* Form) {
        // Cleared first, so the result is the path of this one probe.
        log.clear();
        Form->Perform(Probe);
        return log;
    }
    std::vector<String> log;
    std::vector<TLoggingHook*> hooks;
};

using Log = std::vector<String>;

TEST_F(WndProcHook, TheComponentSeesTheFormsMessagesFirst) {
    TLoggingForm* form = LoadedForm({"hook"});
    EXPECT_TRUE(hooks[0]->ExistWndProcOld());
    EXPECT_EQ(Sent(form), (Log{"hook", "form"}));
}

TEST_F(WndProcHook, DisablingRemovingOrFreeingGivesTheFormItsProcedureBack) {
    TLoggingForm* form = LoadedForm({"hook"});
    TLoggingHook* hook = hooks[0];
    hook->SetEnabled(false);
    EXPECT_EQ(Sent(form), (Log{"form"}));
    hook->SetEnabled(true);
    EXPECT_EQ(Sent(form), (Log{"hook", "form"}));

    // The form no longer owns the hook after this, so the test has to delete it itself.
    form->RemoveComponent(hook);
    EXPECT_EQ(Sent(form), (Log{"form"}));
    delete hook;

    TLoggingForm* other = LoadedForm({"second"});
    // Index 1, as the entry at 0 still points to the hook deleted above.
    delete hooks[1];
    EXPECT_EQ(Sent(other), (Log{"form"}));
}

TEST_F(WndProcHook, ARecreatedWindowIsStillWatched) {
    TLoggingForm* form = LoadedForm({"hook"});
    const HWND before = form->Handle();
    // The form gets a new window handle, and the hook has to be in front of the new window as
    // well.
    form->Perform(CM_RECREATEWND);
    EXPECT_NE(form->Handle(), before);
    EXPECT_EQ(Sent(form), (Log{"hook", "form"}));
}

TEST_F(WndProcHook, HooksLeaveTheChainInAnyOrder) {
    TLoggingForm* form = LoadedForm({"first", "second"});
    // The hook made last stands in front, so the probe meets them in reverse order of creation.
    EXPECT_EQ(Sent(form), (Log{"second", "first", "form"}));
    delete hooks[0];  // the earlier hook goes while the later one stands in front of it
    EXPECT_EQ(Sent(form), (Log{"second", "form"}));
    delete hooks[1];
    EXPECT_EQ(Sent(form), (Log{"form"}));
}

TEST_F(WndProcHook, AFormGoingAwayTakesItsHooksAlong) {
    TLoggingForm* form = LoadedForm({"hook"});
    EXPECT_EQ(hooks[0]->GetOwnerForm(), form);
    EXPECT_TRUE(hooks[0]->ValidOwner());
    // There is nothing left to check afterwards: the test passes if the deletion itself runs
    // through. The pointer in hooks is dead from here on.
    delete form;  // frees the hook while the form is half gone: nothing may touch it
}

TEST_F(WndProcHook, AComponentMadeAtRunTimeHooksWhenEnabled) {
    auto* form = app.CreateForm<TLoggingForm>();
    form->Log = &log;
    auto* hook = new TLoggingHook(form, "late", &log);
    EXPECT_EQ(Sent(form), (Log{"form"}));  // no loading, no hook yet
    // Outside of loading, it is the change from disabled to enabled that installs the hook.
    hook->SetEnabled(false);
    hook->SetEnabled(true);
    EXPECT_EQ(Sent(form), (Log{"late", "form"}));
    // Takes the hook out and leaves it disabled, while the component itself lives on with its
    // form.
    hook->SilentRemove();
    EXPECT_FALSE(hook->Enabled());
    EXPECT_EQ(Sent(form), (Log{"form"}));

    // Without an owner there is no form to hook, and the call reports that with false.
    TZEVWndProcComponent ownerless(nullptr);
    EXPECT_FALSE(ownerless.NewWndProc());
}

} // namespace

namespace {

// Notes the probes the application window gets while it is hooked.
class TAppWatcher : public TZEVWndProcComponent {
public:
    TAppWatcher(TComponent* Owner, int* Seen) : TZEVWndProcComponent(Owner), FSeen(Seen) {}
    bool AppWndProc(TMessage& Message) override {
        if (Message.Msg == Probe) ++*FSeen;
        return false;
    }

private:
    // The counter belongs to the test, so it can still be read after the watcher is deleted.
    int* FSeen;
};

TEST_F(WndProcHook, TheApplicationWindowIsWatchedOnlyWhenAskedWhileLoading) {
    int seen = 0;
    auto* form = app.CreateForm<TLoggingForm>();
    form->Log = &log;
    form->BeginLoading();
    auto* watcher = new TAppWatcher(form, &seen);
    watcher->SetHandleApp(true);
    // Shares the counter with the first watcher. Were it hooked too, the one probe below would
    // count 2.
    auto* plain = new TAppWatcher(form, &seen);
    form->EndLoading();
    EXPECT_TRUE(watcher->HandleApp());
    plain->SetHandleApp(true);  // after loading: refused
    EXPECT_FALSE(plain->HandleApp());
    SendMessage(app.App().Handle(), Probe, 0, 0);
    EXPECT_EQ(seen, 1);
    delete watcher;
    SendMessage(app.App().Handle(), Probe, 0, 0);
    // The count stands still: the deleted watcher no longer hears the application window.
    EXPECT_EQ(seen, 1);
}

}  // namespace
