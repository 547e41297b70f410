// The number dialog, the address dialog and the wait box in real windows: they show the
// pixels they show headless, take typed input and clicks from the X server, and close as
// they do headless; under a window manager a click into the address field takes the
// keyboard on every opening; the window manager's close request leaves the wait box open.
#include "app/Adjustment.h"
#include "app/IpInput.h"
#include "app/NumInput.h"
#include "app/WaitMsg.h"
#include "controls/ZEVButton.h"
#include "controls/ZEVEdit.h"
#include "controls/ZEVRadioButton.h"
#include "grid/editors/VivIdov.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/controls/Buttons.h"
#include "platform/ui/controls/DateTimePickers.h"
#include "platform/ui/controls/Labels.h"
#include "platform/ui/controls/MaskEdit.h"
#include "tests/app/x11/WindowManagerRequests.h"
#include "tests/platform/backend/x11/X11Fixture.h"
#include "tests/support/Later.h"
#include "tests/support/Snapshots.h"

namespace {

// Fixture for dialogs run against a live X server. Each test opens with Russian formats in force
// and one ordinary form on screen; input goes through xdotool, so it reaches the program as server
// events and not as direct calls.
class DialogsX11 : public X11Test {
protected:
    // The base comes first, since App and Backend are used below. A skip in the base returns from
    // the base's SetUp alone, so it has to be asked for here before App is touched.
    void SetUp() override {
        X11Test::SetUp();
        if (IsSkipped()) return;
        TFormatSettings fs = RussianFormatSettings();
        // Four year digits are set explicitly because the picker's text is compared with
        // "07.03.2013".
        fs.ShortDateFormat = "dd.mm.yyyy";
        SetFormatSettings(fs);
        Caller = App->CreateForm<TForm>();
        Caller->SetBounds(40, 40, 500, 400);
        Caller->Show();
        Pump();
    }

    // The server's own number for the window, in decimal, as both xdotool and xwd take it.
    std::string Id(TWinControl* Form) { return std::to_string(Backend->NativeWindow(Form->Handle())); }

    // A click at a point of the form's client area, through the X server.
    void ClickAt(TWinControl* Form, int X, int Y) {
        Xdotool({"mousemove", "--window", Id(Form), std::to_string(X), std::to_string(Y), "click", "1"});
    }
    void ClickOn(TWinControl* Form, TControl* Control) {
        // BoundsRect is relative to the control's parent, so the computed middle is right for
        // controls placed directly on the form; one nested in a panel would need its offset added.
        const TRect r = Control->BoundsRect();
        ClickAt(Form, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }

    // The window as the server shows it, for a person to look at (an xwd dump).
    void Dump(TWinControl* Form, const std::string& Name) {
        RunTool({"xwd", "-silent", "-id", Id(Form), "-out", SnapshotPath(Name)});
    }

    // The window manager's close button.
    void RequestClose(TWinControl* Form) {
        // The request only lies in the event queue until Pump lets the form answer it; checks made
        // after this call see the outcome.
        SendCloseRequest(Backend->NativeWindow(Form->Handle()));
        Pump();
    }

    TSavedFormatSettings Saved;
    TForm* Caller = nullptr;
};

TEST_F(DialogsX11, TheNumberDialogTakesATypedTimeAndAPickedDay) {
    REQUIRE_TOOL("xdotool");
    REQUIRE_TOOL("xwd");
    auto* dialog = App->CreateForm<TNumInput_Form>();
    TDateTime value = EncodeDate(2013, 3, 5) + EncodeTime(15, 42, 10, 0);
    dialog->Mode = NumInputDateTime;
    // The dialog gets the address of this local and its answer is read back from it, so value has
    // to outlive ShowModal.
    dialog->DateTimeValue = &value;
    dialog->Info_Label->SetCaption("Время окончания");
    // A value no comparison is expected to leave behind: if the callback did not run, the check
    // for 0 below fails and does not pass by default.
    int differing = -2;
    // Queued before ShowModal, which does not return until the dialog closes; the steps run inside
    // its modal loop, and the last one, the click on OK, ends that loop.
    Later(dialog, 20, [&] {
        Pump();
        differing = DifferingPixels(dialog->Handle());
        ClickOn(dialog, dialog->Val_VivIdovEdit);
        // Home and two shifted steps select the hours "15", so typing 21 replaces them and turns
        // 15:42:10 into 21:42:10.
        Xdotool({"key", "Home", "shift+Right", "shift+Right"});
        Xdotool({"type", "--delay", "0", "21"});
        EXPECT_EQ(dialog->Val_VivIdovEdit->Text(), "21:42:10");
        const TRect picker = dialog->DateEdit_DateTimePicker->BoundsRect();
        // Eight pixels from the left edge falls on the day part, so the two Up keys that follow
        // take 05 to 07 and leave month and year alone.
        ClickAt(dialog, picker.Left + 8, (picker.Top + picker.Bottom) / 2);  // the day
        Xdotool({"key", "Up", "Up"});
        EXPECT_EQ(dialog->DateEdit_DateTimePicker->Text(), "07.03.2013");
        Pump();
        Dump(dialog, "x11-NumInputMode2.xwd");
        ClickOn(dialog, dialog->OK_ZEVButton);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(differing, 0) << "the real window shows the headless pixels";
    // Date and time come from two separate controls, and both edits have to arrive in the one
    // value.
    EXPECT_EQ(FormatDateTime("dd.mm.yyyy hh:nn:ss", value), "07.03.2013 21:42:10");
    EXPECT_FALSE(dialog->Visible());
}

TEST_F(DialogsX11, TheAddressDialogTakesATypedAddressHostAndPort) {
    REQUIRE_TOOL("xdotool");
    REQUIRE_TOOL("xwd");
    auto* dialog = App->CreateForm<TIpInput_Form>();
    dialog->DevIP = "127.000.000.005";
    dialog->DevPort = "15021";
    dialog->DomenMode = 0;
    int differing = -2;
    Later(dialog, 20, [&] {
        Pump();
        differing = DifferingPixels(dialog->Handle());
        ClickOn(dialog, dialog->DevIP_MaskEdit);
        // The field opens with an address in it; it is emptied so that the typed text starts from
        // the first group.
        Xdotool({"key", "ctrl+a", "Delete"});
        Xdotool({"type", "--delay", "0", "127.1.2.030"});
        // A typed dot closes its group: "1." becomes 001 and "2." becomes 002. DevIP is read while
        // the dialog is still open, so it follows the typing and does not wait for OK.
        EXPECT_EQ(dialog->DevIP, "127.001.002.030");
        ClickOn(dialog, dialog->DevPort_VivIdovEdit);
        Xdotool({"key", "ctrl+a", "Delete"});
        Xdotool({"type", "--delay", "0", "502"});
        // Choosing the host name disables the address field, so the address has to be typed before
        // this click.
        ClickOn(dialog, dialog->DomenMode_ZEVRadioButton);
        EXPECT_FALSE(dialog->DevIP_MaskEdit->Enabled());
        ClickOn(dialog, dialog->DomenName_ZEVEdit);
        Xdotool({"type", "--delay", "0", "pribor"});
        Pump();
        Dump(dialog, "x11-IpInput.xwd");
        ClickOn(dialog, dialog->OK_ZEVButton);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(differing, 0) << "the real window shows the headless pixels";
    // The address survives although its field was disabled when OK was pressed; the mode, now 1
    // instead of 0, tells which of the two entries applies.
    EXPECT_EQ(dialog->DevIP, "127.001.002.030");
    EXPECT_EQ(dialog->DevPort, "502");
    EXPECT_EQ(dialog->DomenName, "pribor");
    EXPECT_EQ(dialog->DomenMode, 1);
}

// Opened again and again under a window manager, however the last opening ended (Enter
// in the address field, or a click on OK), the dialog's address field takes a click and
// then the keyboard.
TEST_F(DialogsX11, AClickIntoTheAddressFieldTakesTheKeyboardOnEveryOpening) {
    REQUIRE_TOOL("xdotool");
    REQUIRE_TOOL("openbox");
    TWindowManager manager(Dpy);
    REQUIRE_PRESENT(manager.Why);
    // The manager has to finish its own work first, as that is what sends the program its focus
    // and configure events; Pump then handles them. The other way round, the events could still be
    // on their way.
    auto settle = [&] {
        EXPECT_TRUE(manager.Sync()) << "the window manager does not answer";
        Pump();
    };
    auto* dialog = App->CreateForm<TIpInput_Form>();
    dialog->DevPort = "1502";
    dialog->DomenMode = 0;
    // The order puts one opening after an Enter (the second) and one after a click on OK (the
    // third), on the same dialog object.
    for (const bool closeWithEnter : {true, false, true}) {
        SCOPED_TRACE(closeWithEnter ? "closed with Enter" : "closed with a click on OK");
        // Set anew on each round, because the previous one left 327 in the first group.
        dialog->DevIP = "127.000.000.001";
        String typed;
        Later(dialog, 20, [&] {
            settle();
            ClickOn(dialog, dialog->DevIP_MaskEdit);
            settle();
            // With the caret at the start the typed 3 overwrites the first digit, 127 to 327;
            // without the keyboard in the field the text would stay as it was.
            Xdotool({"key", "Home"});
            Xdotool({"type", "--delay", "0", "3"});
            typed = dialog->DevIP;
            if (closeWithEnter) Xdotool({"key", "Return"});
            else ClickOn(dialog, dialog->OK_ZEVButton);
            // A dialog that stayed open would keep ShowModal from returning and hang the run, so
            // the failure is recorded and the loop is ended by hand.
            if (dialog->ModalResult() == mrNone) {
                ADD_FAILURE() << "the dialog did not close";
                dialog->SetModalResult(mrCancel);
            }
        });
        EXPECT_EQ(dialog->ShowModal(), mrOk);
        EXPECT_EQ(typed, "327.000.000.001") << "the click gave the address field the keyboard";
    }
}

TEST_F(DialogsX11, TheWaitBoxStaysThroughCloseRequestsAndGoesWithItsOkButton) {
    REQUIRE_TOOL("xdotool");
    REQUIRE_TOOL("xwd");
    auto* calibration = App->CreateForm<TAdjustment_Form>();
    calibration->SetBounds(100, 100, 400, 300);
    calibration->Show();
    auto* box = App->CreateForm<TWaitMsg_Form>();
    // Disabled by the test itself, so that the click on OK at the end can be seen to enable it
    // again.
    calibration->SetEnabled(false);
    box->Msg_Label->SetCaption("Пожалуйста ждите...");
    box->Msg_Label->SetWidth(box->Width());
    // The box has no button while the work runs; it appears together with the result's text
    // further down.
    box->Ok_Button->SetVisible(false);
    box->Show();
    Pump();
    EXPECT_EQ(DifferingPixels(box->Handle()), 0);
    // The calibration form is asked too, which shows that the missing close button belongs to the
    // box and not to every form.
    EXPECT_FALSE(FrameOffersClose(Dpy, Backend->NativeWindow(box->Handle())));
    EXPECT_TRUE(FrameOffersClose(Dpy, Backend->NativeWindow(calibration->Handle())));

    RequestClose(box);
    EXPECT_TRUE(box->Visible());
    // The click makes sure the key press that follows is meant for the box.
    ClickAt(box, 20, 20);
    Xdotool({"key", "alt+F4"});
    EXPECT_TRUE(box->Visible());
    EXPECT_TRUE(ShownByServer(Dpy, Backend->NativeWindow(box->Handle())));

    box->Msg_Label->SetCaption("Значение сдвига успешно прописано");
    box->Ok_Button->SetVisible(true);
    Pump();
    Dump(box, "x11-WaitMsg.xwd");
    ClickOn(box, box->Ok_Button);
    // One click has two effects: the box goes, and the calibration window is given back.
    EXPECT_FALSE(box->Visible());
    EXPECT_TRUE(calibration->Enabled());
    EXPECT_FALSE(ShownByServer(Dpy, Backend->NativeWindow(box->Handle())));
}

}  // namespace
