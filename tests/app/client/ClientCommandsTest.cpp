// The client window's button panel: which buttons a user may press in each state of the
// archive and the poll, and the command each button runs when clicked.
#include <gtest/gtest.h>

#include <array>

#include "app/client/ArcDownload.h"
#include "platform/ui/DialogResponder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controls/Labels.h"
#include "tests/app/client/ClientCommandFixture.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/Later.h"
#include "tests/support/Snapshots.h"

namespace {

using ClientButtonStates = std::array<bool, ClientButtonCount>;

ClientButtonStates ButtonStates(const ClientWithArchive& S) {
    ClientButtonStates on{};
    for (Integer i = 0; i < ClientButtonCount; ++i) on[i] = S.ButtonOn(TClientButton(i));
    return on;
}

// Runs Press and, once the modal window it opens is up, notes that window and cancels it.
TCustomForm* ModalWindowOf(ClientWithArchive& S, TClientButton Button) {
    TCustomForm* shown = nullptr;
    Later(S.client, 20, [&] {
        shown = Screen->ActiveForm();
        if (shown != nullptr && shown != S.client) shown->SetModalResult(mrCancel);
    });
    S.Press(Button);
    return shown;
}

}  // namespace

TEST(ClientCommands, ButtonsFollowTheRecordsAndThePoll) {
    ClientWithArchive s("states");
    //                                 0     1     2      3      4      5      6      7      8      9      10
    const ClientButtonStates stopped{true, true, false, true, true, true, true, true, true, true, true};
    const ClientButtonStates polling{false, false, true, false, false, false, false, false, false, false, false};
    const ClientButtonStates cleared{true, true, false, true, false, false, true, false, false, false, false};
    EXPECT_EQ(ButtonStates(s), stopped);
    s.app.SaveToPNG(s.client->ZUVClient_ZEVButtonPanel, SnapshotPath("client-buttons-stopped.png"));

    s.app.AnswerNextBox(IDYES, "Все данные будут потеряны");
    s.Press(StartPollButton);
    ASSERT_TRUE(s.client->ClientPolling);
    EXPECT_EQ(ButtonStates(s), polling);
    s.app.SaveToPNG(s.client->ZUVClient_ZEVButtonPanel, SnapshotPath("client-buttons-polling.png"));

    // Stopping drops the pending record: the fresh archive is empty again, so the
    // archive buttons stay off, and an export of no record asks for nothing and writes
    // nothing even when called.
    s.Press(StopPollButton);
    EXPECT_FALSE(s.client->ClientPolling);
    EXPECT_EQ(s.client->ClientArchive->RecordCount, 0);
    EXPECT_EQ(ButtonStates(s), cleared);
    s.client->SaveClientArchiveDialog();
    s.client->SaveClientChartBitmaps();
    s.client->SaveClientTableText();
    s.client->ExportClientTableXls();
    EXPECT_EQ(s.app.Dialogs().size(), 1u) << "only the archive opened by the fixture";
    EXPECT_TRUE(std::filesystem::is_empty(s.folder));

    // Without a polled device there is nothing to start.
    ASSERT_TRUE(s.client->ApplyClientSettings(*s.EmptyBlock(), false));
    s.client->SetClientPolling(false);
    EXPECT_FALSE(s.ButtonOn(StartPollButton));
}

TEST(ClientCommands, EachButtonRunsItsCommand) {
    ClientWithArchive s("dispatch");
    struct PrinterReset {
        ~PrinterReset() { ResetPrinters(); }
    } reset;
    SetPrinters({RecordingPrinter("Recorder", std::make_shared<TPageRecorder>())});
    ASSERT_NE(ZUVClient_PollSettings_Form, nullptr);
    ASSERT_NE(ArcDownload_Form, nullptr);
    EXPECT_EQ(ModalWindowOf(s, PollSettingsButton), ZUVClient_PollSettings_Form);
    EXPECT_EQ(ModalWindowOf(s, GetArchiveButton), ArcDownload_Form);

    // The commands that ask first: refused here, so the archive stays.
    const std::pair<TClientButton, const char*> asking[] = {
        {ClearArchiveButton, "Все данные будут потеряны"},
        {OpenArchiveButton, "Все данные будут потеряны"},
        {StartPollButton, "Все данные будут потеряны"}};
    for (auto [button, question] : asking) {
        s.app.AnswerNextBox(IDNO, question);
        s.Press(button);
        EXPECT_EQ(s.client->ClientArchive->RecordCount, 3) << button;
        EXPECT_FALSE(s.client->ClientPolling) << button;
    }
    EXPECT_EQ(s.app.Boxes().size(), 3u);
    EXPECT_TRUE(s.app.Dialogs().size() == 1u) << "only the archive opened by the fixture";

    // The commands that open a dialog first: cancelled, so nothing is written.
    const std::pair<TClientButton, const char*> dialogs[] = {{SaveArchiveButton, "save"},
                                                            {PrintChartsButton, "print"},
                                                            {SaveBitmapsButton, "folder"},
                                                            {SaveTextButton, "folder"},
                                                            {ExportXlsButton, "folder"}};
    for (auto [button, kind] : dialogs) {
        s.app.CancelNextDialog(kind);
        s.Press(button);
        ASSERT_FALSE(s.app.Dialogs().empty());
        EXPECT_EQ(s.app.Dialogs().back().Kind, kind) << button;
        if (String(kind) == "folder") {
            EXPECT_EQ(s.app.Dialogs().back().Title, "Укажите каталог для сохранения файлов");
        }
    }
    EXPECT_EQ(s.app.Boxes().size(), 3u) << "a cancelled export says nothing";
    EXPECT_TRUE(std::filesystem::is_empty(s.folder));
}

TEST(ClientCommands, TheFolderBrowserStartsInTheArchiveFolder) {
    ClientWithArchive s("browser");
    std::filesystem::create_directories(s.folder + "/sub");
    TDialogResponder saved = SetDialogResponder(nullptr);  // the real folder window
    String shownFolder;
    Later(s.client, 20, [&] {
        TCustomForm* f = Screen->ActiveForm();
        ASSERT_NE(f, s.client);
        shownFolder = dynamic_cast<TLabel*>(f->FindComponent("Folder"))->Caption();
        s.app.SaveToPNG(f, SnapshotPath("client-export-folder.png"));
        s.app.Click(f->FindComponent("CancelButton"));
    });
    s.Press(SaveTextButton);
    SetDialogResponder(std::move(saved));
    EXPECT_EQ(shownFolder, s.folder);
    EXPECT_EQ(std::filesystem::directory_iterator(s.folder + "/sub"), std::filesystem::directory_iterator());
    EXPECT_TRUE(s.app.Boxes().empty());
}
