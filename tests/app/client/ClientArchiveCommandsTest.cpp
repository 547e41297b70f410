// The client window's save, open and clear commands, with the user's answers given
// in place of the dialogs and boxes.
#include <gtest/gtest.h>

#include <filesystem>

#include "charts/Chart.h"  // before the control library, whose bevel names clash with the charts'
#include "controls/ZEVButtonPanel.h"
#include "platform/rtl/DateTime.h"
#include "platform/sys/SystemFacts.h"
#include "platform/ui/DialogResponder.h"
#include "platform/ui/controls/Labels.h"
#include "tests/app/client/ArchiveTestData.h"
#include "tests/app/client/ClientFixture.h"

namespace {

// Runs the client window's archive commands without a person at the screen and checks what they
// leave in the window, in the message boxes and on disk. A test starts a client, gives it settings
// and records through ArchiveOnClient, puts up a FileDialogUser for the file dialogs and queues
// the answers to the message boxes, then calls the command. The answers must be in place before
// the call, because the dialogs and boxes come up inside it. Afterwards the test reads the
// recorded dialogs and boxes, the client's fields, or the written file through the same reader the
// program uses.
bool ArchiveButtonOn(TZUVClient_Form* Client, TClientButton Button) {
    return Client->ZUVClient_ZEVButtonPanel->Buttons()->GetItem(Button)->Enabled();
}

// The buttons that go with an archive: the tests expect them all on once a file is opened and all
// off once the archive is cleared.
constexpr TClientButton ArchiveCommandButtons[] = {ClearArchiveButton, SaveArchiveButton, PrintChartsButton,
                                                   SaveBitmapsButton,  SaveTextButton,    ExportXlsButton};

// A fresh folder under the build's temporary folder.
std::string ArchiveFolder(const std::string& Name) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / Name;
    // Files left by an earlier run would change the result: an old "mine.zuv" could bring up the
    // replace question, and the check for an empty folder would fail.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Stands in for the user of the file dialogs: notes what each dialog proposed and
// answers with the typed names in turn ("" takes the proposal, no names left cancels).
struct FileDialogUser {
    // The installed function keeps pointers to this object and to the client, so the object must
    // stay where it is and the client must outlive it. Declaring it after the StartedClient gives
    // that order.
    explicit FileDialogUser(TZUVClient_Form* Client, std::vector<String> Typed) : typed(std::move(Typed)) {
        previous = SetDialogResponder([this, Client](const TDialogQuestion& Q) -> std::optional<TDialogAnswer> {
            const char* name = Q.Kind == "save" ? "SaveArchive_SaveDialog" : "OpenArchive_OpenDialog";
            auto* dialog = dynamic_cast<TOpenDialog*>(Client->FindComponent(name));
            // A dialog that is not found is cancelled before anything is noted, so it shows up in
            // a test as a missing entry in kinds.
            if (dialog == nullptr) return TDialogAnswer{};
            // Noted before the names are looked at, so a cancelled dialog still counts as shown.
            kinds.push_back(Q.Kind);
            proposed.push_back(dialog->FileName());
            folders.push_back(dialog->InitialDir());
            filters.push_back(dialog->Filter());
            if (typed.empty()) return TDialogAnswer{};
            // A typed name goes back bare, without a folder, while the tests look for the file in
            // the archive folder.
            String answer = typed.front().empty() ? dialog->FileName() : typed.front();
            typed.erase(typed.begin());
            return TDialogAnswer{true, answer};
        });
    }
    // Puts the earlier responder back, so a test can have several users one after another, each in
    // its own block.
    ~FileDialogUser() { SetDialogResponder(previous); }

    // The last four lists grow together: entry i of each belongs to the i-th dialog shown. typed
    // shrinks from the front as names are used.
    std::vector<String> typed, kinds, proposed, folders, filters;
    TDialogResponder previous;
};

// The client polling Addresses, with an archive of Records records and its folder set.
void ArchiveOnClient(StartedClient& S, const std::vector<Integer>& Addresses, Integer Records,
                     const std::string& Folder) {
    // Starts from an empty block, so only the given addresses are polled.
    auto block = S.EmptyBlock();
    for (Integer a : Addresses) {
        block->Device(a).Polled = 1;
        block->Device(a).Shown = 1;
    }
    SetFieldText(block->ArcPathName, Folder);
    ASSERT_TRUE(S.client->ApplyClientSettings(*block, false));
    // Each record gets one sample per address, to agree with the polled devices. With Records 0
    // the client has an archive that is empty, not a null one, and opening a file over it asks
    // nothing.
    S.client->ClientArchive = ArchiveTestRecords(Records, Integer(Addresses.size()));
    // The archive is put straight into the field, so the buttons are turned on by hand. A button
    // found off later was then turned off by the command.
    for (TClientButton b : ArchiveCommandButtons) S.client->ZUVClient_ZEVButtonPanel->Buttons()->GetItem(b)->SetEnabled(true);
    S.app.ClearBoxes();  // the start-up's own
}

}  // namespace

TEST(ClientArchiveCommands, SaveProposesTheFirstRecordsStemInTheArchiveFolder) {
    StartedClient s;
    const std::string folder = ArchiveFolder("save-proposal");
    ArchiveOnClient(s, {4}, 3, folder);
    s.client->ClientArchive->Records[0].Time = EncodeDate(2013, 3, 5) + EncodeTime(9, 7, 0, 0);
    FileDialogUser user(s.client, {"mine.txt"});

    s.client->SaveClientArchiveDialog();

    ASSERT_EQ(user.kinds, (std::vector<String>{"save"}));
    // The stem is the first record's day, month, year, hour and minute without leading zeros, with
    // three underscores between date and time: 5 March 2013, 09:07 gives 5_3_2013___9_7.
    EXPECT_EQ(user.proposed[0], "5_3_2013___9_7.zuv");
    EXPECT_EQ(user.folders[0], folder);
    EXPECT_EQ(user.filters[0], "Архив Клиента(*.zuv)|*.zuv");
    // Whatever extension the user typed, the file is a ".zuv".
    EXPECT_FALSE(std::filesystem::exists(folder + "/mine.txt"));
    std::unique_ptr<TZUVClientSettings> block;
    // The reader returns the records and fills block with the settings, so one call checks both
    // halves of the file.
    const auto back = ReadClientArchive(folder + "/mine.zuv", block);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->RecordCount, 3);
    EXPECT_EQ(block->Device(4).Polled, 1);
    EXPECT_TRUE(s.app.Boxes().empty());
}

TEST(ClientArchiveCommands, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
    StartedClient s;
    const std::string folder = ArchiveFolder("save-existing");
    ArchiveOnClient(s, {4}, 2, folder);
    const std::string name = folder + "/old.zuv";
    // Three bytes are no archive, so the size at the end tells whether the file was replaced.
    WriteArchiveFileBytes(name, {1, 2, 3});
    FileDialogUser user(s.client, {"old.zuv", "old.zuv"});
    // The answers are used in order: No to the first question, then Yes when the same name is
    // typed into the second dialog.
    s.app.AnswerNextBox(IDNO);
    s.app.AnswerNextBox(IDYES);

    s.client->SaveClientArchiveDialog();

    EXPECT_EQ(user.kinds.size(), 2u);  // No showed the dialog again
    ASSERT_EQ(s.app.Boxes().size(), 2u);
    // The question's "c" in "сущеcтвует" is a Latin letter.
    EXPECT_EQ(s.app.Boxes()[0].Text, "Файл '" + name + "' уже суще" "c" "твует. Заменить?");
    EXPECT_EQ(s.app.Boxes()[0].Caption, "Сохранить архив в файл");
    EXPECT_EQ(s.app.Boxes()[0].Buttons(), UINT(MB_YESNO));
    EXPECT_EQ(s.app.Boxes()[0].Icon(), UINT(MB_ICONWARNING));
    // 71944 bytes without records and 20 for each record of one device: 71984 for the two here.
    EXPECT_EQ(ArchiveFileBytes(name).size(), 71944u + 2 * 20);
}

TEST(ClientArchiveCommands, SaveDoesNothingWithoutRecordsOrWhenCancelled) {
    StartedClient s;
    const std::string folder = ArchiveFolder("save-nothing");
    FileDialogUser user(s.client, {});
    s.client->SaveClientArchiveDialog();  // no archive at all
    // Without an archive the command returns before it shows a dialog.
    EXPECT_TRUE(user.kinds.empty());
    ArchiveOnClient(s, {4}, 2, folder);
    s.client->SaveClientArchiveDialog();  // the user cancels
    EXPECT_EQ(user.kinds.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST(ClientArchiveCommands, OpenClearsFirstThenTakesTheFilesDevicesAndRecords) {
    StartedClient s;
    const std::string folder = ArchiveFolder("open-file");
    // A file of addresses 5 and 9, named in capitals: the extension's case does not matter.
    ASSERT_TRUE(WriteClientArchive(*ArchiveTestRecords(4, 2), ArchiveTestBlock({5, 9}), folder + "/UPPER.ZUV"));
    // The client's own device 4 and 3 records differ from the file's devices 5 and 9 and 4
    // records, so each check tells which of the two is in the window.
    ArchiveOnClient(s, {4}, 3, folder);

    {
        FileDialogUser user(s.client, {"UPPER.ZUV"});
        s.app.AnswerNextBox(IDNO, "Все данные будут потеряны, продолжить?");
        s.client->OpenClientArchiveDialog();
        EXPECT_TRUE(user.kinds.empty());  // refused: no dialog, the archive stays
        ASSERT_NE(s.client->ClientArchive, nullptr);
        EXPECT_EQ(s.client->ClientArchive->RecordCount, 3);
    }
    {
        FileDialogUser user(s.client, {"UPPER.ZUV"});
        s.app.AnswerNextBox(IDYES, "Все данные будут потеряны, продолжить?");
        s.client->OpenClientArchiveDialog();
        ASSERT_EQ(user.kinds, (std::vector<String>{"open"}));
        EXPECT_EQ(user.proposed[0], "");
        EXPECT_EQ(user.folders[0], folder);
        EXPECT_EQ(user.filters[0],
                  "Архив Клиента(*.zuv)|*.zuv|Образ архива ЗУВ-03/КВР-01/Ярен-М(*.bin)|*.bin");
    }
    ASSERT_NE(s.client->ClientArchive, nullptr);
    EXPECT_EQ(s.client->ClientArchive->RecordCount, 4);
    EXPECT_EQ(s.PolledAddresses(), (std::vector<Integer>{5, 9}));
    // The period comes from ArchiveTestBlock, which shows that the file's settings were taken
    // along with its records.
    EXPECT_EQ(s.client->ZUVClientSettings.PollPeriod, 10);
    for (TClientButton b : ArchiveCommandButtons) EXPECT_TRUE(ArchiveButtonOn(s.client, b)) << b;
    // Just the two questions: a file that opens well brings up no box of its own.
    EXPECT_EQ(s.app.Boxes().size(), 2u);
}

TEST(ClientArchiveCommands, AnImageOpensAsTheMainWindowsDevice) {
    StartedClient s;
    const std::string folder = ArchiveFolder("open-image");
    ArchiveOnClient(s, {4}, 0, folder);
    // One block with a right CRC, an interval of 30 and 13 entries. It should give one loaded
    // block, 13 records and a poll period of 30.
    std::vector<Byte> image = ArchiveImageBlock(1700000000, 30, 0x80, ArchiveHumidityEntries(50));
    WriteArchiveFileBytes(folder + "/ring.bin", image);
    FileDialogUser user(s.client, {"ring.bin"});
    s.app.AnswerNextBox(IDOK, "Загружено 1 блоков.");

    s.client->OpenClientArchiveDialog();  // an empty archive goes without a question

    ASSERT_NE(s.client->ClientArchive, nullptr);
    EXPECT_EQ(s.client->ClientArchive->RecordCount, 13);
    // The block was built without a network address, so the records go to the address the main
    // window holds.
    EXPECT_EQ(s.PolledAddresses(), (std::vector<Integer>{s.main->NetAddr}));
    const TZUVDeviceSettings& d = s.client->ZUVClientSettings.Device(s.main->NetAddr);
    EXPECT_EQ(DeviceIPText(d), "127.0.0.1");
    EXPECT_EQ(d.Port, 15021);
    EXPECT_EQ(s.client->ZUVClientSettings.PollPeriod, 30);
    EXPECT_EQ(s.client->ZUVClientSettings.ConnMode, 1);
}

TEST(ClientArchiveCommands, AnOpenedFileCountsItsRecordsAndTheirPeriodToTheOneBeforeTheLast) {
    StartedClient s;
    const std::string folder = ArchiveFolder("open-period");
    // Ten records five seconds apart.
    auto records = ArchiveTestRecords(10, 1);
    // Times are in days, so five seconds are 5 / 86400.0.
    for (Integer r = 0; r < 10; ++r) records->Records[r].Time = 45000.25 + r * 5 / 86400.0;
    ASSERT_TRUE(WriteClientArchive(*records, ArchiveTestBlock({5}), folder + "/ten.zuv"));
    ArchiveOnClient(s, {4}, 0, folder);
    FileDialogUser user(s.client, {"ten.zuv"});

    s.client->OpenClientArchiveDialog();

    ASSERT_NE(s.client->ClientArchive, nullptr);
    EXPECT_EQ(s.client->MeasCount_Label->Caption(), "10");
    // The tenth record lies 9 * 5 = 45 seconds after the first, but the label counts to the ninth,
    // 8 * 5 = 40 seconds.
    EXPECT_EQ(s.client->MeasTime_Label->Caption(), "0 суток  0:00:40");
}

TEST(ClientArchiveCommands, AFileThatCannotBeReadLeavesTheWindowCleared) {
    StartedClient s;
    const std::string folder = ArchiveFolder("open-bad");
    // 500 bytes are far fewer than even an archive without records takes.
    WriteArchiveFileBytes(folder + "/short.zuv", std::vector<Byte>(500, 0));
    ArchiveOnClient(s, {4}, 0, folder);
    FileDialogUser user(s.client, {"short.zuv"});
    s.app.AnswerNextBox(IDOK, "Неверный формат файла '" + folder + "/short.zuv'");

    s.client->OpenClientArchiveDialog();

    // Clearing comes before reading, so the failed read leaves null where the empty archive was.
    // The settings change only after a good read, so device 4 is still polled.
    EXPECT_EQ(s.client->ClientArchive, nullptr);
    EXPECT_EQ(s.PolledAddresses(), (std::vector<Integer>{4}));
    for (TClientButton b : ArchiveCommandButtons) EXPECT_FALSE(ArchiveButtonOn(s.client, b)) << b;
}

TEST(ClientArchiveCommands, AFileTheMemoryCannotHoldIsRefusedBeforeAnythingChanges) {
    StartedClient s;
    const std::string folder = ArchiveFolder("open-large");
    const std::string path = folder + "/day.zuv";
    ASSERT_TRUE(WriteClientArchive(*ArchiveTestRecords(40, 2), ArchiveTestBlock({5, 9}), path));
    ArchiveOnClient(s, {4}, 0, folder);
    TSavedSystemFacts saved;
    TSystemFacts facts = SystemFactOverrides();
    const std::uint64_t needed = std::uint64_t(ClientArchiveShownBytes(40, 2));
    // One byte too few is refused, and exactly the needed amount is accepted further down, which
    // pins the limit from both sides.
    facts.AvailPageFile = needed - 1;
    SetSystemFactOverrides(facts);
    {
        FileDialogUser user(s.client, {"day.zuv"});
        s.app.AnswerNextBox(IDOK, "Недостаточно памяти для загрузки файла '" + path + "'");
        s.client->OpenClientArchiveDialog();
    }
    EXPECT_EQ(s.app.Boxes().size(), 1u);
    EXPECT_EQ(s.client->ClientArchive, nullptr);
    EXPECT_EQ(s.PolledAddresses(), (std::vector<Integer>{4})) << "the file's settings are not taken";
    // Records fill the grid from row 1, so the next row is 1 with none and 41 after the 40 of this
    // file.
    EXPECT_EQ(s.client->NextClientRow, 1);
    for (TClientButton b : ArchiveCommandButtons) EXPECT_FALSE(ArchiveButtonOn(s.client, b)) << b;

    // With the memory it needs, the same file opens whole.
    facts.AvailPageFile = needed;
    SetSystemFactOverrides(facts);
    {
        FileDialogUser user(s.client, {"day.zuv"});
        // No answer is queued, because the refused attempt left no archive to ask about.
        s.client->OpenClientArchiveDialog();
    }
    ASSERT_NE(s.client->ClientArchive, nullptr);
    EXPECT_EQ(s.client->ClientArchive->RecordCount, 40);
    EXPECT_EQ(s.client->NextClientRow, 41);
    EXPECT_EQ(s.PolledAddresses(), (std::vector<Integer>{5, 9}));
}

TEST(ClientArchiveCommands, ClearAsksThenFreesTheArchiveAndGreysItsButtons) {
    StartedClient s;
    ArchiveOnClient(s, {4}, 2, ArchiveFolder("clear"));

    s.app.AnswerNextBox(IDNO, "Все данные будут потеряны, продолжить?");
    // A No makes the call return false, and both the archive and its buttons stay as they were.
    EXPECT_FALSE(s.client->ClearClientArchive(true));
    EXPECT_NE(s.client->ClientArchive, nullptr);
    for (TClientButton b : ArchiveCommandButtons) EXPECT_TRUE(ArchiveButtonOn(s.client, b)) << b;

    TRedIzevozUvuv& grid = *s.client->ZUVPoll_RedIzevozUvuv;
    s.app.AnswerNextBox(IDYES, "Все данные будут потеряны, продолжить?");
    EXPECT_TRUE(s.client->ClearClientArchive(true));
    EXPECT_EQ(s.client->ClientArchive, nullptr);
    for (TClientButton b : ArchiveCommandButtons) EXPECT_FALSE(ArchiveButtonOn(s.client, b)) << b;
    // The first row keeps nothing of the records: no text, and no record of a colour or a
    // comment in any cell.
    for (int col = 0; col < grid.ColCount(); ++col) {
        String comment;
        EXPECT_EQ(grid.Cells(col, 1), "") << col;
        EXPECT_EQ(grid.Colors(col, 1), clNone) << col;
        EXPECT_FALSE(grid.IsComment(col, 1, comment)) << col;
    }
}
