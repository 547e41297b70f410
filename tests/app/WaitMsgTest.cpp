// The wait box: its window, the waiting text shown as the calibration window shows it,
// the ways of closing it that it refuses, and its OK button.
#include "app/WaitMsg.h"

#include "app/Adjustment.h"
#include "platform/ui/controls/Buttons.h"
#include "platform/ui/controls/Labels.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/SystemMenu.h"
#include "platform/win/Windows.h"
#include "tests/app/DialogFixture.h"

namespace {

struct WaitMsg : DialogFixture {
    TAdjustment_Form* calibration = app.CreateForm<TAdjustment_Form>();
    TWaitMsg_Form* box = app.CreateForm<TWaitMsg_Form>();

    WaitMsg() {
        calibration->SetBounds(100, 100, 400, 300);
        calibration->Show();
        app.RunUntilIdle();
    }

    // What a procedure does before it talks to the instrument.
    void ShowWaiting() {
        calibration->SetEnabled(false);
        box->Msg_Label->SetCaption("Пожалуйста ждите...");
        box->Msg_Label->SetWidth(box->Width());
        box->Ok_Button->SetVisible(false);
        box->Show();
        app.App().ProcessMessages();
    }
};

TEST_F(WaitMsg, ASmallToolWindowOnTopInTheMiddleOfTheScreenWithoutCloseCommand) {
    EXPECT_EQ(WaitMsg_Form, box);
    EXPECT_EQ(box->ClientWidth(), 305);
    EXPECT_EQ(box->ClientHeight(), 117);
    ShowWaiting();
    const LONG exStyle = GetWindowLong(box->Handle(), GWL_EXSTYLE);
    EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
    TRect area;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    EXPECT_EQ(box->Left(), area.Left + (area.Width() - box->Width()) / 2);
    EXPECT_EQ(box->Top(), area.Top + (area.Height() - box->Height()) / 2);
    HMENU menu = GetSystemMenu(box->Handle(), FALSE);
    EXPECT_EQ(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_FALSE(SystemMenuAllowsClose(box->Handle()));
    EXPECT_EQ(box->Msg_Label->Alignment(), taCenter);
    EXPECT_EQ(box->Msg_Label->Layout(), tlCenter);
    EXPECT_EQ(box->Msg_Label->Font()->Height(), -16);
    EXPECT_EQ(box->Ok_Button->Caption(), "OK");
}

TEST_F(WaitMsg, WaitsWithoutButtonRefusesToCloseAndOkEnablesTheCalibrationWindow) {
    ShowWaiting();
    EXPECT_TRUE(IsWindowVisible(box->Handle()));
    EXPECT_FALSE(IsWindowVisible(box->Ok_Button->Handle()));
    EXPECT_FALSE(calibration->Enabled());
    app.SaveToPNG(box, SnapshotPath("WaitMsgWaiting.png"));
    // The text is drawn in the middle of the box.
    int inked = 0;
    for (int x = 100; x < 205; ++x)
        if ((app.Pixel(box->Handle(), x, 41) & 0xFFFFFF) != 0xD4D0C8) ++inked;
    EXPECT_GT(inked, 0);

    // Alt+F4 and the frame's close command do not even ask it; a plain close request is
    // refused by its close query.
    int queries = 0;
    TCloseQueryEvent own = box->OnCloseQuery;
    box->OnCloseQuery = [&](TObject* Sender, bool& CanClose) {
        ++queries;
        own(Sender, CanClose);
    };
    app.Focus(box->Handle());
    app.KeyDown(VK_MENU);
    app.KeyPress(VK_F4);
    app.KeyUp(VK_MENU);
    EXPECT_TRUE(box->Visible());
    PostMessage(box->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    app.RunUntilIdle();
    EXPECT_TRUE(box->Visible());
    EXPECT_EQ(queries, 0);
    SendMessage(box->Handle(), WM_CLOSE, 0, 0);
    box->Close();
    EXPECT_EQ(queries, 2);
    EXPECT_TRUE(box->Visible());
    EXPECT_TRUE(IsWindowVisible(box->Handle()));

    // The procedure ended well: its text with the OK button.
    box->Msg_Label->SetCaption("Значение температуры успешно прописано");
    box->Ok_Button->SetVisible(true);
    app.RunUntilIdle();
    app.SaveToPNG(box, SnapshotPath("WaitMsgResult.png"));
    EXPECT_EQ(box->ClientWidth(), 305);  // the wide text brings up no scroll bars
    EXPECT_EQ(box->ClientHeight(), 117);
    app.Click(box->Ok_Button);
    EXPECT_FALSE(box->Ok_Button->Visible());
    EXPECT_TRUE(calibration->Enabled());
    EXPECT_FALSE(box->Visible());
    EXPECT_FALSE(IsWindowVisible(box->Handle()));
}

}  // namespace
