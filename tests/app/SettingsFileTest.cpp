// The settings file: what is read with its ranges and defaults, the address history,
// and what is written when the main window closes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/SharedTexts.h"
#include "controls/ZEVListBox.h"
#include "grid/editors/VivIdov.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/FileText.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Menus.h"
#include "tests/app/ConfiguratorFixture.h"
#include "tests/support/FlockFailing.h"

namespace {

// Prepares a settings file, starts the main window or the whole configurator over it, and checks
// what reached the form, the history list and the recorded message boxes. The file object comes
// before the window, because the settings are read while the window is being built. Tests of
// writing then change values on the form, close it and read the file back. Where the file must
// stay as it was, the start's boxes are cleared first, so that a box found afterwards belongs to
// the closing.
struct StoredValue {
    const char* line;                            // the line written into the file
    // Takes the form as an argument because the table is built before any window exists; each
    // row's window is passed in later.
    std::function<Integer(TMain_Form&)> field;  // the setting it reads into
    // Differs from the number in the line when that number is refused, and equals it when it is
    // accepted.
    Integer expected;
};

// The boxes of the start that say the settings file was not read.
std::vector<TRecordedBox> NotReadNotes(const HeadlessApp& App) {
    std::vector<TRecordedBox> notes;
    // rfind from position 0 can match at the very start alone, so this is a prefix test, and a box
    // that merely mentions the phrase further on is left out.
    for (const TRecordedBox& box : App.Boxes())
        if (box.Text.rfind("Ошибка чтения файла", 0) == 0) notes.push_back(box);
    return notes;
}

}  // namespace

TEST(SettingsFile, StoredValuesAreReadWithinTheirRanges) {
    // A refused value gives way to the setting's default and is not moved to the nearest bound:
    // WinsockTimeout=61 becomes 3, and BoudRate_index=8 becomes 3. The pairs show both sides of a
    // bound: NetAddr=1 turns into 247 while 2 is kept, and ModbusRTUTimeout=5 turns into 50 while
    // 300 is kept. Text that is no number, as in Parity_index=abc, is treated the same way.
    const StoredValue cases[] = {
        {"NetAddr=1", [](TMain_Form& f) { return f.NetAddr; }, 247},
        {"NetAddr=2", [](TMain_Form& f) { return f.NetAddr; }, 2},
        {"ModbusRTUTimeout=5", [](TMain_Form& f) { return f.ModbusRTUTimeout; }, 50},
        {"ModbusRTUTimeout=300", [](TMain_Form& f) { return f.ModbusRTUTimeout; }, 300},
        {"SenderTimerInterval_TCPIP_MODE=5", [](TMain_Form& f) { return f.SenderTimerInterval_TCPIP_MODE; }, 400},
        {"SerNum=0", [](TMain_Form& f) { return Integer(f.SerNum); }, 65535},
        {"WinsockTimeout=61", [](TMain_Form& f) { return f.WinsockTimeout; }, 3},
        {"Retries=0", [](TMain_Form& f) { return f.Retries; }, 3},
        {"ConnMode=3", [](TMain_Form& f) { return f.ConnMode; }, 0},
        {"BoudRate_index=8", [](TMain_Form& f) { return f.BoudRate_index; }, 3},
        {"CommPort_index=9", [](TMain_Form& f) { return f.CommPort_index; }, 0},  // past the port list
        {"Parity_index=abc", [](TMain_Form& f) { return f.Parity_index; }, 1},
    };
    for (const StoredValue& c : cases) {
        SCOPED_TRACE(c.line);
        // A new file and a new window for each row keep one row's value out of the next. Declared
        // before the window, the file object is also destroyed after it.
        SettingsFile ini(SettingsText(std::string(c.line) + "\r\n"));
        MainWindow w;
        EXPECT_EQ(c.field(*w.form), c.expected);
    }
}

TEST(SettingsFile, TextsAndSwitchesAreRead) {
    // The name is 40 characters long on purpose, to go past the 32 that are kept.
    SettingsFile ini(SettingsText("DomenName=" + std::string(40, 'h') + "\r\nLog=1\r\nReadParsOnExpand=1\r\n"
                                  "MBTCPIP_RTU=0\r\nDevPort=1502\r\n"));
    MainWindow w;
    // An overlong text is cut to its first 32 characters, unlike a number out of range, which is
    // replaced by its default.
    EXPECT_EQ(w.form->DomenName, std::string(32, 'h'));
    EXPECT_TRUE(w.form->Log);
    // The setting lives both in a field and in the menu item's check mark, and reading has to
    // bring the two into step.
    EXPECT_TRUE(w.form->Log_MenuItem->Checked());
    EXPECT_TRUE(w.form->ReadParsOnExpand_MenuItem->Checked());
    EXPECT_FALSE(w.form->MBTCPIP_RTU);
    EXPECT_EQ(w.form->DevIP, "127.0.0.1");
    EXPECT_EQ(w.form->DevPort, "1502");
}

TEST(SettingsFile, WithoutAFileTheFactorySettingsHold) {
    // Built without a text, the object leaves no file at the settings path.
    SettingsFile none;
    MainWindow w;
    EXPECT_EQ(w.form->Parity_index, 1);
    EXPECT_TRUE(w.form->MBTCPIP_RTU);
    EXPECT_EQ(w.form->NetAddr, 247);
    EXPECT_EQ(w.form->BoudRate_index, 3);
    EXPECT_FALSE(w.form->Log_MenuItem->Checked());
    EXPECT_EQ(w.form->SettingsFile, nullptr);
}

// Entries are read by rising index until one lacks a part, so a gap hides whatever follows it.
TEST(SettingsFile, TheHistoryEndsAtTheFirstIncompleteEntry) {
    std::string lines;
    for (int i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i);
        lines += "Name_AddrHis" + n + "=ЗУВ-03.E\r\nID_AddrHis" + n + "=" + std::to_string(10 + i) + "\r\nAddr_AddrHis" +
                 n + "=127.0.0." + std::to_string(i + 1) + "\r\nPort_AddrHis" + n + "=" + (i == 3 ? "" : "502") +
                 "\r\nMBTCPIP_RTU_AddrHis" + n + "=" + (i == 1 ? "0" : "1") + "\r\n";
    }
    SettingsFile ini(SettingsText(lines));
    StartedConfigurator c;
    TZEVListBox* history = PortSettings_Form->AddrHistory_ZEVListBox;
    // Entries 0 to 2 are taken. Entries 4 and 5 are complete in the file, but reading has stopped
    // at entry 3 before reaching them.
    ASSERT_EQ(history->GetCount(), 3);
    EXPECT_EQ(history->GetItems()->Strings(1), "ЗУВ-03.E;11;127.0.0.2;502;0");
    EXPECT_EQ(c.main->SettingsFile, nullptr);  // released once the history is read
}

TEST(SettingsFile, ClosingTheMainWindowWritesEverySettingInItsOrder) {
    SettingsFile ini;
    StartedConfigurator c;
    c.main->NetAddr = 12;
    c.main->DevIP = "127.0.0.5";
    // Zero is refused on reading, and the file must not receive it either: 65535 is expected there
    // after closing.
    c.main->SerNum = 0;
    // Goes through the menu's handler, as a user would, and turns the log on from its default of
    // off; the file must then hold Log=1.
    c.main->Log_MenuItemClick(nullptr);
    TZEVListBox* history = PortSettings_Form->AddrHistory_ZEVListBox;
    // Empties the list first, so that the two lines added next are entries 0 and 1 in the file.
    history->Clear();
    history->AddLine({"КВР-01.E", "12", "127.0.0.5", "502", "1"});
    history->AddLine({"Ярен-М.E", "7", "host", "1502", "0"});
    c.main->Close();

    TStringList keys;
    TStringList lines;
    lines.SetText(ini.Read());
    // Collects the keys in file order. A line without an equals sign, such as a section header, is
    // passed over, and cutting at the first sign leaves later ones to the value.
    for (int i = 0; i < lines.Count(); ++i) {
        const String& line = lines.Strings(i);
        if (line.find('=') != String::npos) keys.Add(line.substr(0, line.find('=')));
    }
    const char* const expected[] = {
        "CommPort_index", "BoudRate_index", "Parity_index", "NetAddr", "Log", "FltFmtEna", "Retries", "ConnMode", "DevIP",
        "DevPort", "DomenName", "Domen_IP_Mode", "MBTCPIP_RTU", "WinsockTimeout", "ModbusRTUTimeout", "ReadParsOnExpand",
        "SenderTimerInterval_TCPIP_MODE", "SerNum", "Name_AddrHis0", "ID_AddrHis0", "Addr_AddrHis0", "Port_AddrHis0",
        "MBTCPIP_RTU_AddrHis0", "Name_AddrHis1", "ID_AddrHis1", "Addr_AddrHis1", "Port_AddrHis1",
        "MBTCPIP_RTU_AddrHis1"};
    // Eighteen settings and five keys for each of two history entries make 28. A different count
    // ends the test here, which keeps the loop below within the expected array.
    ASSERT_EQ(keys.Count(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < keys.Count(); ++i) EXPECT_EQ(keys.Strings(i), expected[i]) << i;

    const std::string text = ini.Read();
    EXPECT_NE(text.find("NetAddr=12\r\n"), std::string::npos);
    EXPECT_NE(text.find("Log=1\r\n"), std::string::npos);
    EXPECT_NE(text.find("SerNum=65535\r\n"), std::string::npos);
    EXPECT_NE(text.find("MBTCPIP_RTU_AddrHis1=0\r\n"), std::string::npos);
    // Looks through the whole text, values as well as keys, so no password key may be written
    // under a name containing this word.
    EXPECT_EQ(text.find("Pass"), std::string::npos);
}

TEST(SettingsFile, EntriesBeyondTheHistoryStayAsTheyWere) {
    std::string lines;
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        lines += "Name_AddrHis" + n + "=Ярен-М.E\r\nID_AddrHis" + n + "=5\r\nAddr_AddrHis" + n + "=127.0.0.9\r\nPort_AddrHis" +
                 n + "=502\r\nMBTCPIP_RTU_AddrHis" + n + "=1\r\n";
    }
    SettingsFile ini(SettingsText(lines));
    StartedConfigurator c;
    TZEVListBox* history = PortSettings_Form->AddrHistory_ZEVListBox;
    ASSERT_EQ(history->GetCount(), 3);
    // The higher index goes first: deleting item 1 would move item 2 down, and index 2 would then
    // be past the end.
    history->GetItems()->Delete(2);
    history->GetItems()->Delete(1);
    history->SetItemPart(0, HistoryAddress, "127.0.0.7");
    c.main->Close();
    const std::string text = ini.Read();
    EXPECT_NE(text.find("Addr_AddrHis0=127.0.0.7\r\n"), std::string::npos);
    // The list now holds one entry, so closing rewrites entry 0 and does not erase the keys of
    // entry 2, which keeps its old address.
    EXPECT_NE(text.find("Addr_AddrHis2=127.0.0.9\r\n"), std::string::npos);
}

TEST(SettingsFile, OneTooLargeToBeSettingsIsNotReadAndStaysAsItWas) {
    // 100 MB: its size alone tells, before anything of it is read, and the factory
    // settings hold, as the start says; closing says why the file is not written.
    SettingsFile ini(SettingsText("NetAddr=12\r\n"));
    // 100 shifted left by 20 bits is 104857600 bytes, far above the 1 MB named in the box. The
    // file still begins with a readable NetAddr=12, so the 247 found below shows that not even its
    // beginning was used.
    const auto size = std::uintmax_t{100} << 20;
    std::filesystem::resize_file(SettingsFile::Path(), size);
    StartedConfigurator c(SettingsRead::NotRead);
    const std::vector<TRecordedBox> notes = NotReadNotes(c.app);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].Text, "Ошибка чтения файла '" + SettingsFile::Path() +
                                 "': Файл больше 1 МБ: используются заводские настройки, файл будет оставлен "
                                 "как есть.");
    EXPECT_EQ(c.main->NetAddr, 247);
    EXPECT_EQ(c.main->DevIP, "192.168.000.254");
    c.app.ClearBoxes();
    // The answer has to be waiting before Close, since the box comes up inside that call.
    c.app.AnswerNextBox(IDOK);
    c.main->Close();
    ASSERT_EQ(c.app.Boxes().size(), 1u);
    EXPECT_EQ(c.app.Boxes()[0].Text, "Ошибка записи файла '" + SettingsFile::Path() + "': " + SSettingsFileTooLarge + ".");
    EXPECT_EQ(std::filesystem::file_size(SettingsFile::Path()), size);
}

TEST(SettingsFile, OneThatMayNotBeReplacedIsLeftAsItIsAndClosingSaysSo) {
    // A link to a pipe stands for one to a device: either would become a plain file. A
    // file made read-only is one its user asked to keep. A link to a plain file is saved
    // through, as always.
    const std::string pipe = ProgramDir() + "settings-pipe", plain = ProgramDir() + "settings-kept-elsewhere.ini";
    // A pipe left by an interrupted run would make mkfifo fail, as it does not replace an existing
    // name.
    std::remove(pipe.c_str());
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string path = SettingsFile::Path(), text = SettingsText("NetAddr=12\r\n");
    const struct {
        // Searched below for "pipe" and "link" to choose the expected start and file type, so
        // rewording a row can change what it checks.
        const char* what;
        // Returns nothing because ASSERT_EQ needs a void function. A failure in it leaves the
        // lambda alone, and the test goes on.
        std::function<void()> make;
        String reason;   // "" when the file is saved
    } cases[] = {
        {"a link to a pipe", [&] { ASSERT_EQ(symlink(pipe.c_str(), path.c_str()), 0); }, "Это не обычный файл"},
        {"a read-only file",
         [&] {
             // The unnamed stream closes at the end of this statement, so the text is on file
             // before the mode is changed.
             std::ofstream(path, std::ios::binary) << text;
             ASSERT_EQ(chmod(path.c_str(), 0444), 0);
         },
         SReadOnlyFile},
        {"a link to a plain file",
         [&] {
             std::ofstream(plain, std::ios::binary) << text;
             ASSERT_EQ(symlink(plain.c_str(), path.c_str()), 0);
         },
         ""},
    };
    // The file's bytes, or that it is a pipe, which is not opened: that would wait for a writer.
    const auto contents = [&](const SettingsFile& Ini) {
        // stat follows links, so a link to the pipe is recognised as a pipe; lstat below looks at
        // the link itself.
        struct stat st {};
        return stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode) ? std::string("pipe") : Ini.Read();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case with the path free, which symlink needs: it fails when the name already
        // exists.
        SettingsFile ini;
        c.make();
        const std::string before = contents(ini);
        // A pipe is not read as settings, which the start says.
        StartedConfigurator started(std::string(c.what).find("pipe") != std::string::npos ? SettingsRead::NotRead
                                                                                           : SettingsRead::Read);
        // Differs from the stored 12, so a save would show in the bytes, and unchanged contents
        // mean that nothing was written.
        started.main->NetAddr = 13;
        started.app.ClearBoxes();
        if (!c.reason.empty()) started.app.AnswerNextBox(IDOK);
        started.main->Close();
        if (c.reason.empty()) {
            EXPECT_TRUE(started.app.Boxes().empty());
            EXPECT_NE(ini.Read().find("NetAddr=13\r\n"), std::string::npos);
        } else {
            ASSERT_EQ(started.app.Boxes().size(), 1u);
            EXPECT_EQ(started.app.Boxes()[0].Text, "Не удается создать файл '" + path + "': " + c.reason + ".");
            EXPECT_EQ(contents(ini), before);
        }
        struct stat st {};
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        // Both links must still be links after closing. For the plain target this shows that the
        // save went into the file behind the link and did not put a new file in the link's place.
        EXPECT_EQ(S_ISLNK(st.st_mode), std::string(c.what).find("link") != std::string::npos);
    }
    std::remove(pipe.c_str());
    std::remove(plain.c_str());
}

TEST(SettingsFile, TheUsersValuesSurviveAStartAndAnExitWhereLocksAreRefused) {
    // The program's folder on a share without its lock service: every flock of the start
    // and the exit refused, as that share refuses them.
    const std::string text = "[Settings]\r\nNetAddr=33\r\nDevIP=10.1.2.3\r\nLog=1\r\n";
    for (int refusal : RefusedLockErrors) {
        SCOPED_TRACE(std::strerror(refusal));
        SettingsFile ini(text);
        const std::string why = WithFlockFailingOnMainThread(refusal, [&] {
            // Created and closed inside the lambda, so that the reading at the start and the
            // writing at the exit both meet the refused locks.
            StartedConfigurator c;
            EXPECT_EQ(c.main->NetAddr, 33);
            EXPECT_EQ(c.main->DevIP, "10.1.2.3");
            EXPECT_TRUE(c.main->Log);
            EXPECT_EQ(PortSettings_Form->KVR_NetAddr_VivIdovEdit->GetValue(), 33);  // the connection window's
            c.app.ClearBoxes();
            c.main->Close();
            // A refused lock is not taken for a file held by another: the save goes through
            // without a box, while a file really held brings one up in the next test.
            EXPECT_TRUE(c.app.Boxes().empty());
        });
        // A non-empty result is the reason the refusal could not be tried. Skipping returns from
        // the whole test, so the remaining error numbers are not tried either.
        if (!why.empty()) GTEST_SKIP() << why;
        const std::string saved = ini.Read();
        for (const char* line : {"NetAddr=33\r\n", "DevIP=10.1.2.3\r\n", "Log=1\r\n"})
            EXPECT_NE(saved.find(line), std::string::npos) << line << " in\n" << saved;
    }
}

TEST(SettingsFile, OneThereButNotReadIsLeftAsItIsAndTheStartAndClosingSayWhy) {
    // Held by another at the start, or at the exit: the factory values that stood in for
    // its settings never replace them, even when the file reads again by the exit. One
    // not read at the start is said then, once, before the user changes anything.
    const std::string text = SettingsText("NetAddr=33\r\nLog=1\r\n");
    for (bool heldAtStart : {true, false}) {
        SCOPED_TRACE(heldAtStart ? "held at the start" : "held at the exit");
        SettingsFile ini(text);
        // Opens the file for exclusive use, standing in for another program. The pointer lets the
        // hold end at a chosen moment instead of at the end of the block.
        auto holder = std::make_unique<TFileStream>(SettingsFile::Path(), fmOpenReadWrite | fmShareExclusive);
        if (!heldAtStart) holder.reset();
        StartedConfigurator c(heldAtStart ? SettingsRead::NotRead : SettingsRead::Read);
        const std::vector<TRecordedBox> notes = NotReadNotes(c.app);
        ASSERT_EQ(notes.size(), heldAtStart ? 1u : 0u);
        if (heldAtStart) {
            EXPECT_EQ(notes[0].Caption, ApplicationCaption);
            EXPECT_EQ(notes[0].Text, "Ошибка чтения файла '" + SettingsFile::Path() +
                                         "': Файл не удалось прочитать (Файл занят): используются заводские "
                                         "настройки, файл будет оставлен как есть.");
        }
        EXPECT_EQ(c.main->NetAddr, heldAtStart ? 247 : 33);
        // Swaps the hold before closing. In the first case the file is free again, so the refusal
        // to write must come from the failed read at the start; in the second it was read well and
        // is held just when it is to be written.
        if (heldAtStart)
            holder.reset();
        else
            holder = std::make_unique<TFileStream>(SettingsFile::Path(), fmOpenReadWrite | fmShareExclusive);
        c.main->NetAddr = 12;
        c.app.ClearBoxes();
        c.app.AnswerNextBox(IDOK);
        c.main->Close();
        ASSERT_EQ(c.app.Boxes().size(), 1u);
        // Both cases expect the same text. In the first, the file is no longer busy by now, so the
        // reason given is the one kept from the start.
        EXPECT_EQ(c.app.Boxes()[0].Text, "Ошибка записи файла '" + SettingsFile::Path() +
                                             "': Файл не удалось прочитать (Файл занят): он оставлен как есть.");
        // Ends the exclusive hold of the second case before the file is read back; in the first
        // the pointer is already empty and this does nothing.
        holder.reset();
        // Compares the whole text, so neither the new 12 nor the default 247 may have taken the
        // place of the stored 33.
        EXPECT_EQ(ini.Read(), text);
    }
}
