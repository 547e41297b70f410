// The application object's text log: its name, the header and numbered lines of a run,
// the size limit, and logged exceptions.
#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SaveCalls.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/TextFiles.h"
#include "platform/win/MessageBoxes.h"
#include "tests/controls/base/LibraryFixture.h"
#include "tests/support/SaveCallsDisarmed.h"

namespace {

using TLogLines = std::vector<String>;

// Compares whole logs, line by line, with an expected list. Read gives the lines of a file, Header
// builds the block that a run puts before its first entry, and WriteFile plants files for the log
// to meet. The tests act on the global ZEVApplication, whose line number and settings carry over
// from call to call, so the order of writes within a test decides the expected numbers.
class ApplicationLog : public ControlLibraryTest {
protected:
    // Every test begins without a log: the program folder may hold one of an earlier test.
    ApplicationLog() {
        app.App().SetTitle("Конфигуратор");
        const String log = ZEVApplication->LogName();
        // The backups go too, since a leftover .l0 would push the next backup on to .l1.
        for (const char* ext : {".l0", ".l1", ".l2"}) DeleteFile(ChangeFileExt(log, ext));
        DeleteFile(log);
    }

    static TLogLines Read(const String& FileName) {
        TStringList list;
        list.LoadFromFile(FileName);
        TLogLines lines;
        for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
        return lines;
    }
    // Rewrite creates the file or empties an existing one. Write adds no line end, so Text has to
    // bring its own.
    static void WriteFile(const String& FileName, const String& Text) {
        TextFile f;
        AssignFile(f, FileName);
        Rewrite(f);
        Write(f, Text);
        CloseFile(f);
    }
    // The date and time are those of this call, so the result matches a log only while Now() gives
    // the same text as when the log was begun. Extra lines go between the path and the row of
    // asterisks.
    static TLogLines Header(const std::vector<String>& Extra = {}) {
        const TDateTime now = Now();
        TLogLines lines{"", "LogFile started: " + DateToStr(now) + " " + TimeToStr(now), "Application    : Конфигуратор",
                    "Path/ExeName   : " + ProgramFileName()};
        lines.insert(lines.end(), Extra.begin(), Extra.end());
        lines.insert(lines.end(), {String(80, '*'), "", "Entries:"});
        return lines;
    }
};

TEST_F(ApplicationLog, TheLogLivesBesideTheProgramUnderItsName) {
    EXPECT_EQ(ZEVApplication->LogName(), ProgramDir() + ChangeFileExt(ExtractFileName(ProgramFileName()), ".LOG"));
    // A bare name gets the program folder and .LOG. Under ppFixed the name is taken as given, with
    // its own folder and extension.
    ZEVApplication->SetLogName("trace");
    EXPECT_EQ(ZEVApplication->LogName(), ProgramDir() + "trace.LOG");
    ZEVApplication->SetLogPrefix(ppFixed);
    ZEVApplication->SetLogName("/elsewhere/x.txt");
    EXPECT_EQ(ZEVApplication->LogName(), "/elsewhere/x.txt");
}

TEST_F(ApplicationLog, TheFirstWriteOfARunStartsTheFileWithAHeader) {
    const String log = ZEVApplication->LogName();
    WriteFile(log, "left from an earlier run\r\n");
    ZEVApplication->LogWrite("x");
    TLogLines expected = Header();
    expected.push_back("00001: x");
    EXPECT_EQ(Read(log), expected);

    ZEVApplication->LogWrite("y");
    // "#Line" and "#CR" are commands, not text: they give a row of 80 asterisks and an empty line,
    // both without a number.
    ZEVApplication->LogWrite("#Line");
    ZEVApplication->LogWrite("#CR");
    expected.insert(expected.end(), {"00002: y", String(80, '*'), ""});
    EXPECT_EQ(Read(log), expected);
}

TEST_F(ApplicationLog, TheVersionLineFollowsThePathWhenThereIsAVersion) {
    ZEVApplication->SetVersion("1.0");
    // The handler writes into the log while the header is being made, so its line lands after the
    // version and before the asterisks.
    ZEVApplication->OnHeaderWrite = [](TObject*, TextFile& Target) { WriteLn(Target, "Device         : bench"); };
    ZEVApplication->LogWrite("x");
    TLogLines expected = Header({"Version        : 1.0", "Device         : bench"});
    expected.push_back("00001: x");
    EXPECT_EQ(Read(ZEVApplication->LogName()), expected);
}

TEST_F(ApplicationLog, TheLineFollowsTheMaskAndTheOptions) {
    TZEVApplication* a = ZEVApplication;
    a->SetOptions({aoLogNr, aoLogTime});
    a->LogWrite("x");  // no header, no clearing
    // The mask sets the order: "l" puts the text first and "#" the number with its colon behind
    // it. The time is gone although aoLogTime is still on, because this mask has no place for it.
    a->SetLogMask("l#");
    a->LogWrite("y");
    EXPECT_EQ(Read(a->LogName()), (TLogLines{"00001:  [" + TimeToStr(Now()) + "]x", "y00002: "}));
}

TEST_F(ApplicationLog, ASmallLimitIsNoLimitAndAFullLogIsBackedUp) {
    TZEVApplication* a = ZEVApplication;
    const String log = a->LogName();
    int limits = 0;
    a->OnMaxLogSize = [&](TObject*, const String& Name, bool&) {
        EXPECT_EQ(Name, log);
        ++limits;
    };
    a->SetLogMaxSize(100);
    // An entry has 47 characters plus the 7 of "00001: ", so twenty make at least 1080 bytes. That
    // is far past 100 without a call of the handler, and already over the 1000 set next, so a
    // single further write triggers the backup.
    for (int i = 0; i < 20; ++i) a->LogWrite("a line long enough to pass a hundred bytes soon");
    EXPECT_EQ(limits, 0);

    a->SetLogMaxSize(1000);
    a->SetLogAction(laBackupLog);
    WriteFile(ChangeFileExt(log, ".l0"), "an older backup\r\n");
    const TLogLines full = Read(log);
    a->LogWrite("after");
    EXPECT_EQ(limits, 1);
    EXPECT_EQ(Read(ChangeFileExt(log, ".l1")), full);
    EXPECT_EQ(Read(ChangeFileExt(log, ".l0")), (TLogLines{"an older backup"}));
    TLogLines fresh = Header();
    // The new file gets its own header, but the numbering goes on after the twenty lines before
    // it.
    fresh.push_back("00021: after");
    EXPECT_EQ(Read(log), fresh);
}

// A backup name taken by another just before the log moves to it is kept, and the log
// takes the next; a log that cannot be moved at all is written on, never started anew.
TEST_F(ApplicationLog, AFullLogIsNeverLostNorMovedOverAnotherFile) {
    const TSaveCallsDisarmed disarmed;
    TZEVApplication* a = ZEVApplication;
    const String log = a->LogName();
    a->SetLogAction(laBackupLog);
    // The log is filled past its limit without one, and then limited.
    const auto fill = [&] {
        // A limit of 100 acts as none, so all 25 lines stay in one file. The real limit comes
        // afterwards and takes effect at the next write.
        a->SetLogMaxSize(100);
        for (int i = 0; i < 25; ++i) a->LogWrite("a line long enough to pass a thousand bytes soon");
        a->SetLogMaxSize(1000);
        return Read(log);
    };
    TLogLines full = fill();

    // The hook runs just before the rename and creates .l0 at that moment, so a name found free is
    // suddenly taken. The FileExists test keeps it from writing the file again when the log goes
    // on to .l1.
    BeforeSaveCall(TSaveCall::Rename, [&] {
        if (!FileExists(ChangeFileExt(log, ".l0"))) WriteFile(ChangeFileExt(log, ".l0"), "another's\r\n");
    });
    a->LogWrite("after the backup");
    DisarmSaveCalls();
    EXPECT_EQ(Read(ChangeFileExt(log, ".l0")), (TLogLines{"another's"}));
    EXPECT_EQ(Read(ChangeFileExt(log, ".l1")), full);
    EXPECT_EQ(Read(log).back(), "00026: after the backup");

    full = fill();
    // This time the rename itself fails, and the full log must stay in place and grow by one line
    // without a new header. Its number is 26 + 25 + 1 = 52.
    FailSaveCall(TSaveCall::Rename, 1, EIO);
    a->LogWrite("not moved");
    DisarmSaveCalls();
    full.push_back("00052: not moved");
    EXPECT_EQ(Read(log), full);
}

TEST_F(ApplicationLog, ACancelledLimitDropsTheLine) {
    TZEVApplication* a = ZEVApplication;
    // This entry begins the run and uses number 1. The file planted next is therefore not cleared
    // as a leftover of an earlier run.
    a->LogWrite("first");
    WriteFile(a->LogName(), String(300, 'z') + "\r\n");
    a->SetLogMaxSize(200);
    a->SetLogAction(laClearLog);
    a->OnMaxLogSize = [](TObject*, const String&, bool& Cancel) { Cancel = true; };
    a->LogWrite("dropped");
    EXPECT_EQ(Read(a->LogName()), (TLogLines{String(300, 'z')}));
    a->OnMaxLogSize = nullptr;
    // With no handler to cancel, laClearLog starts the file anew. The number is 2 because the
    // dropped line took none.
    a->LogWrite("kept");
    TLogLines fresh = Header();
    fresh.push_back("00002: kept");
    EXPECT_EQ(Read(a->LogName()), fresh);
}

TEST_F(ApplicationLog, ALogThatCannotBeOpenedLosesTheLineQuietly) {
    ZEVApplication->SetLogPrefix(ppFixed);
    ZEVApplication->SetLogName(ProgramDir() + "no/such/folder/x.LOG");
    EXPECT_NO_THROW(ZEVApplication->LogWrite("x"));
    EXPECT_FALSE(FileExists(ZEVApplication->LogName()));
}

TEST_F(ApplicationLog, ExceptionsAreLoggedWithTheSendersName) {
    TZEVApplication* a = ZEVApplication;
    a->SetOptions({aoLogException});
    TComponent sender(nullptr);
    sender.SetName("Sender1");
    try {
        throw EConvertError("boom");
    } catch (...) {
        // LogException is handed no exception and takes the one being handled, so it has to be
        // called inside a catch block. A null sender leaves out the class and name.
        a->LogException(&sender);
        a->LogException(nullptr);
    }
    a->LogException(&sender);  // nothing is being handled: nothing is logged
    const TLogLines lines = Read(a->LogName());
    ASSERT_EQ(lines.size(), 2u);
    // rfind(text, 0) == 0 tests for a prefix; the address behind it is not predictable.
    EXPECT_EQ(lines[0].rfind("TComponent (Name: Sender1): boom, Address: ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("boom, Address: ", 0), 0u) << lines[1];

    // The handler: cancelled, nothing; otherwise the log and the error box.
    bool cancel = true;
    // The flag is captured by reference, so this one handler first cancels and later lets the
    // exception through.
    a->OnException = [&](TObject*, Exception*, bool& Cancel) { Cancel = cancel; };
    try {
        throw Exception("shown");
    } catch (Exception& E) {
        a->HandleException(&sender, &E);
        EXPECT_TRUE(app.Boxes().empty());
        cancel = false;
        app.AnswerNextBox(IDOK, "shown");
        a->HandleException(&sender, &E);
    }
    EXPECT_EQ(app.Boxes().size(), 1u);
    // Two lines come from LogException and one from the second handling; the cancelled one left
    // neither a line nor a box.
    EXPECT_EQ(Read(a->LogName()).size(), 3u);
}

} // namespace
