#pragma once
// The client window shown with an archive opened from a file, as a user has it before
// exporting or printing: two devices (addresses 4 and 5) or, in the КВР mode, the same
// two КВР instruments, three records from 5 March 2013 09:07 on, and the archive folder
// set to a fresh folder; or a longer day of two devices whose readings all differ, as the
// long actions take it.
#include <filesystem>
#include <string>

#include "app/client/ClientArchiveFiles.h"
#include "charts/Chart.h"  // before the control library, whose bevel names clash with the charts'
#include "controls/ZEVButtonItems.h"
#include "controls/ZEVButtonPanel.h"
#include "grid/VerAvur.h"
#include "platform/rtl/DateTime.h"
#include "tests/app/client/ArchiveTestData.h"
#include "tests/app/client/ClientFixture.h"

// A fresh folder under the build's temporary folder.
inline std::string ClientCommandFolder(const std::string& Name) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("client-commands-" + Name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// The time of the first record and the stem of the export names it gives.
inline TDateTime FirstClientRecordTime() { return EncodeDate(2013, 3, 5) + EncodeTime(9, 7, 0, 0); }
inline const char* const FirstClientRecordStem = "5_3_2013___9_7";

struct ClientWithArchive : StartedClient {
    explicit ClientWithArchive(const std::string& Name, bool Kvr = false) : folder(ClientCommandFolder(Name)) {
        TZUVClientSettings block = ArchiveTestBlock({4, 5});
        block.ClientMode = Kvr ? 1 : 0;
        SetFieldText(block.ArcPathName, folder);
        auto archive = ArchiveTestRecords(3, 2);
        for (Integer r = 0; r < 3; ++r) archive->Records[r].Time = FirstClientRecordTime() + r / 1440.0;
        const std::string file = folder + "/source.zuv";
        EXPECT_TRUE(WriteClientArchive(*archive, block, file));
        client->Show();
        app.RunUntilIdle();
        app.AnswerNextDialog(file, "open");
        client->OpenClientArchiveDialog();
        app.RunUntilIdle();
        EXPECT_NE(client->ClientArchive, nullptr);
        app.ClearBoxes();  // the start-up's own
        std::filesystem::remove(file);
    }

    TZEVSpeedButton* Button(TClientButton Index) const {
        auto* item = dynamic_cast<TZEVSpecialButton*>(client->ZUVClient_ZEVButtonPanel->Buttons()->GetItem(Index));
        return item != nullptr ? item->Btn() : nullptr;
    }
    bool ButtonOn(TClientButton Index) const {
        return client->ZUVClient_ZEVButtonPanel->Buttons()->GetItem(Index)->Enabled();
    }
    // A click on the button, as the user gives it.
    void Press(TClientButton Index) { app.Click(Button(Index)); }

    // The export names of the first record in the folder.
    std::string Base() const { return folder + "/" + FirstClientRecordStem; }

    std::string folder;
};

// Opens a file of Records records of two devices in the shown client, as the user does:
// a day as instruments send it, whose readings all differ within each series.
inline void OpenArchiveOfTwoDevices(StartedClient& S, const std::string& Folder, Integer Records) {
    const std::string file = Folder + "/two.zuv";
    TZUVClientSettings block = ArchiveTestBlock({4, 5});
    SetFieldText(block.ArcPathName, Folder);
    ASSERT_TRUE(WriteClientArchive(*ArchiveTestDay(Records, 2), block, file));
    S.client->Show();
    S.app.RunUntilIdle();
    S.app.AnswerNextDialog(file, "open");
    S.client->OpenClientArchiveDialog();
    std::filesystem::remove(file);
}

// The shown client with such a day of Records records opened, its boxes answered.
struct ClientWithDay : StartedClient {
    ClientWithDay(const std::string& Name, Integer Records) : folder(ClientCommandFolder(Name)) {
        OpenArchiveOfTwoDevices(*this, folder, Records);
        app.RunUntilIdle();
        EXPECT_NE(client->ClientArchive, nullptr);
        app.ClearBoxes();
    }
    // A click on the button, as the user gives it.
    void Press(TClientButton Index) {
        auto* item = dynamic_cast<TZEVSpecialButton*>(client->ZUVClient_ZEVButtonPanel->Buttons()->GetItem(Index));
        ASSERT_NE(item, nullptr);
        app.Click(item->Btn());
    }

    std::string folder;
};
