// The wait box: its window, the waiting text shown as the calibration window shows it,
// the ways of closing it that it refuses, its OK button, and the box and the windows kept
// painted over a long job whose count stands still.
#include "app/WaitMsg.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "app/Adjustment.h"
#include "app/WaitProgress.h"
#include "platform/rtl/WorkBeside.h"
#include "platform/ui/controls/Buttons.h"
#include "platform/ui/controls/Labels.h"
#include "platform/ui/controls/Shapes.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/Painting.h"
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

// A long job's count may stand still for a while (a library writing a file of its own
// before the one the box counts grows): the box and the windows under it are painted all
// the same, at least every half second between the starts of two paintings, also when a
// window takes long to paint. Each round another window lies over both and goes: what it
// covered is painted again by the next step, with the count unchanged.
TEST_F(WaitMsg, AJobWhoseCountStandsStillKeepsTheBoxAndTheWindowsPainted) {
    struct Case {
        const char* name;
        DWORD paintTakes;  // ms the window under the box takes to paint
    };
    auto* shape = new TShape(caller);  // something the window draws
    shape->SetParent(caller);
    shape->SetBounds(10, 10, 50, 30);
    shape->Brush()->SetColor(clNavy);
    for (const Case& c : {Case{"quick painting", 0}, Case{"painting of 100 ms", 100}}) {
        SCOPED_TRACE(c.name);
        caller->OnPaint = [&](TObject*) { app.TestClock().Advance(c.paintTakes); };
        const auto pixels = [](TCustomForm* Form) { return WindowSurface(Form->Handle())->Pixels; };
        TWaitProgress wait("Записано строк", 10);
        wait.Step(3);
        EXPECT_EQ(box->Msg_Label->Caption(), "Пожалуйста ждите...\r\nЗаписано строк: 3 из 10");
        RedrawWindow(caller->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        app.App().ProcessPaintMessages();
        ASSERT_EQ(app.Pixel(caller->Handle(), 20, 20) & 0xFFFFFF, 0x000080u) << "the window draws its rectangle";
        const std::vector<std::uint32_t> boxShown = pixels(box), windowShown = pixels(caller);
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(round);
            for (TCustomForm* form : {static_cast<TCustomForm*>(box), static_cast<TCustomForm*>(caller)}) {
                for (std::uint32_t& p : WindowSurface(form->Handle())->Pixels) p = 0xFFFF00FF;
                RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            }
            app.TestClock().Advance(500 - c.paintTakes);
            wait.Step(3);
            EXPECT_TRUE(pixels(box) == boxShown) << "the box shows its text again";
            EXPECT_TRUE(pixels(caller) == windowShown) << "the window under it is painted again";
        }
        caller->OnPaint = nullptr;
    }
    EXPECT_FALSE(box->Visible());
}

// A job that waits for the system (a file it wrote flushed to the disk) keeps the windows
// painted as a step does: the wait here ends only once the window under the box has been
// painted meanwhile.
TEST_F(WaitMsg, AJobWaitingForTheSystemKeepsTheWindowsPainted) {
    TWaitProgress wait("Записано строк", 10);
    std::promise<void> painted;
    const std::shared_future<void> paintedFuture = painted.get_future().share();
    bool told = false;
    caller->OnPaint = [&](TObject*) {
        if (!std::exchange(told, true)) painted.set_value();
    };
    RedrawWindow(caller->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    app.TestClock().Advance(500);  // the windows are due to be painted
    EXPECT_EQ(WaitForSystem([paintedFuture] {
                  return paintedFuture.wait_for(std::chrono::seconds(20)) == std::future_status::ready ? 0 : ETIMEDOUT;
              }),
              0);
    caller->OnPaint = nullptr;
}

// A file flushed to the disk while the box is up shows as a stage of its own: the
// kilobytes that have reached the disk, up to all of them; the owner of the job sees the
// libraries' long work first and leaves this to the box. Once the box is down, nothing is
// told.
TEST_F(WaitMsg, AFileFlushedToTheDiskCountsItsKilobytes) {
    const char* tmp = std::getenv("TMPDIR");
    std::string file = std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/flushed-XXXXXX";
    const int f = ::mkstemp(file.data());
    ASSERT_GE(f, 0);
    const std::string bytes(1 << 20, 'f');
    for (int i = 0; i < 2; ++i) ASSERT_EQ(::write(f, bytes.data(), bytes.size()), Int64(bytes.size()));
    std::vector<String> shown;
    const TWaitProgressHook outer = SetWaitProgressHook([&](Int64, Int64) { shown.push_back(box->Msg_Label->Caption()); });
    std::vector<TLongWork> owner;
    {
        TWaitProgress wait("Записано строк", 10, [&](TLongWork Work, Int64, Int64) {
            owner.push_back(Work);
            return false;
        });
        wait.Step(10);
        EXPECT_EQ(FlushToDisk(f), 0);
    }
    EXPECT_EQ(FlushToDisk(f), 0);
    SetWaitProgressHook(outer);
    ::close(f);
    ::unlink(file.c_str());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "Пожалуйста ждите...\r\nЗаписано на диск, КБ: 2048 из 2048");
    ASSERT_FALSE(owner.empty());
    EXPECT_EQ(owner.back(), TLongWork::FileFlushed);
}

// The count of a file on the disk reaches its whole only once the last of its bytes has:
// a file of 20.5 MB with 20 MB on the disk is not counted whole.
TEST_F(WaitMsg, AFileOnTheDiskIsCountedWholeOnlyOnceItsLastByteIs) {
    std::vector<String> shown;
    const TWaitProgressHook outer = SetWaitProgressHook([&](Int64, Int64) { shown.push_back(box->Msg_Label->Caption()); });
    {
        TWaitProgress wait;
        constexpr Int64 megabyte = 1 << 20, total = 20 * megabyte + megabyte / 2;
        TellLongJob(TLongWork::FileFlushed, 20 * megabyte, total);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), "Пожалуйста ждите...\r\nЗаписано на диск, МБ: 20 из 21");
        TellLongJob(TLongWork::FileFlushed, total, total);
        EXPECT_EQ(shown.back(), "Пожалуйста ждите...\r\nЗаписано на диск, МБ: 21 из 21");
    }
    SetWaitProgressHook(outer);
}

}  // namespace
