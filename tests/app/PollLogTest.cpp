// Polling of ticked rows against a simulated КВР-01.RS and the poll log beside the
// program: its lines, what logging off keeps, and the question a measuring-circuit
// error asks.
#include <cstdio>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Menus.h"
#include "platform/win/MessageBoxes.h"
#include "tests/app/InstrumentGridFixture.h"
#include "tests/support/FileText.h"

namespace {

// The poll log beside the program, removed before and after the test.
struct PollLogFile {
    // Because the destructor also removes the file, cleanup happens even when a failed ASSERT
    // leaves the test early. Removing a file that is absent merely fails, and the result is
    // ignored.
    PollLogFile() { std::remove(Path().c_str()); }
    ~PollLogFile() { std::remove(Path().c_str()); }
    static std::string Path() { return NativeFileName(ProgramDir() + "DATA_LOG.TXT"); }
    static std::string Text() { return FileText(Path()); }
    // The lines, each of which must end in CR LF.
    static std::vector<std::string> Lines() {
        std::vector<std::string> out;
        const std::string text = Text();
        // For "a" and "b", each followed by CR LF, from goes 0, 3, 6 and ends at the text's size.
        // A tail without CR LF leaves it short of the size, which the check below reports.
        size_t from = 0;
        for (size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
            out.push_back(text.substr(from, end - from));
        EXPECT_EQ(from, text.size()) << "a line without CR LF";
        return out;
    }
};

// A line "<date-time><Separator><Rest>" whose date-time reads back.
void ExpectLogLine(const std::string& Line, const std::string& Separator, const std::string& Rest) {
    // The first match ends the date-time. Colons inside the time have no spaces around them, so "
    // : " cannot match there. A failed ASSERT leaves only this helper, not the calling test.
    const size_t at = Line.find(Separator);
    ASSERT_NE(at, std::string::npos) << Line;
    TDateTime when = 0;
    EXPECT_TRUE(TryStrToDateTime(Line.substr(0, at), when)) << Line;
    EXPECT_EQ(Line.substr(at + Separator.size()), Rest);
}

struct PolledInstrument : InstrumentGrid {
    // The error code decides the logged text: "1" reads as no error and "4" as an open circuit.
    explicit PolledInstrument(const char* ErrorCode)
        : sim(SimulatedComPort, {"--still", "--instrument", "kvr-01.rs", "--pin", "In0=4.2", "--pin",
                                 std::string("In6=") + ErrorCode}) {
        OnSerialLine();
        const Integer measured = Row("Измеренное значение КВР");
        // The state is set and the click handler then called by hand. This one tick puts two
        // parameters in the poll, so a full round brings two replies.
        grid->SetCheckBoxState(1, measured, true);
        grid->OnCheckBoxClick(grid, 1, measured, true);  // ticks "Регистр ошибки" too
    }
    // Stops the poll and lets the transaction in hand end.
    void Stop() {
        form->SetPolling(false);
        // Turning polling off does not cut short a request under way, whose reply could still add
        // a line. Waiting for an idle line and a closed port keeps the checks that follow steady.
        RunUntil([&] { return !form->SerialBusy && !form->Main_SerialPortDriver->Connected(); });
    }
    SimulatedInstrument sim;
};

TEST(PollLog, EachPolledReplyAppendsALineWhileLoggingIsOn) {
    PollLogFile log;
    {
        // Binary mode writes CR LF exactly as given. The line must survive, which shows that the
        // log appends and does not overwrite.
        std::FILE* f = std::fopen(PollLogFile::Path().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("earlier\r\n", f);
        std::fclose(f);
    }
    PolledInstrument p("1");
    TMain_Form* f = p.form;
    f->Log_MenuItemClick(f->Log_MenuItem);
    ASSERT_TRUE(f->Log);
    f->AnalogsPollStart_MenuItemClick(f->AnalogsPollStart_MenuItem);
    ASSERT_TRUE(p.RunUntil([] { return PollLogFile::Lines().size() >= 3; }));
    p.Stop();
    const std::vector<std::string> lines = PollLogFile::Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "earlier");
    // The nearest single-precision value to 4.2 is about 4.1999998093, hence these ten decimals.
    ExpectLogLine(lines[1], " | ", "Измеренное значение КВР : 4,1999998093");
    ExpectLogLine(lines[2], " | ", "Регистр ошибки : Нет ошибки");
    EXPECT_EQ(f->PollLogLines->Count(), 0);

    // With logging off nothing is written and no line is kept for later.
    std::remove(PollLogFile::Path().c_str());
    f->Log_MenuItemClick(f->Log_MenuItem);
    ASSERT_FALSE(f->Log);
    // Replies are counted from here, so the wait below needs two new ones, enough for both ticked
    // parameters.
    const size_t replies = p.w.replies.size();
    f->SetPolling(true);
    ASSERT_TRUE(p.RunUntil([&] { return p.w.replies.size() >= replies + 2; }));
    EXPECT_EQ(f->PollLogLines->Count(), 0);
    p.Stop();
    EXPECT_FALSE(FileExists(ProgramDir() + "DATA_LOG.TXT"));
}

TEST(PollLog, AnOpenCircuitAsksWhetherToStopThePoll) {
    for (const int answer : {IDYES, IDNO}) {
        SCOPED_TRACE(answer == IDYES ? "yes" : "no");
        PollLogFile log;
        PolledInstrument p("4");
        TMain_Form* f = p.form;
        f->Log = true;
        // The answer has to be set before polling starts, because the question comes up during the
        // poll.
        p.w.app.AnswerNextBox(answer, "Обнаружена ошибка измерительной цепи");
        f->SetPolling(true);
        // For yes, the box alone is enough. For no, the wait goes on until the ordinary " | "
        // register line is written, which happens only once the question has been answered.
        ASSERT_TRUE(p.RunUntil([&] {
            return !p.w.app.Boxes().empty() &&
                   (answer == IDYES || PollLogFile::Text().find(" | Регистр ошибки") != std::string::npos);
        }));
        // Read before Stop(), which turns polling off whatever the answer was.
        const bool polling = f->PollingActive;
        p.Stop();
        ASSERT_EQ(p.w.app.Boxes().size(), 1u);
        const TRecordedBox& box = p.w.app.Boxes()[0];
        EXPECT_EQ(box.Text, "\n\rОбнаружена ошибка измерительной цепи:\n\r       Обрыв цепи\n\r\n\r           Остановить опрос?");
        EXPECT_EQ(box.Caption, "Ошибка измерительной цепи КВР1");
        EXPECT_EQ(box.Flags, static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION));
        EXPECT_EQ(polling, answer == IDNO);

        const std::vector<std::string> lines = PollLogFile::Lines();
        // Yes leaves the measured value and the error notice. No also lets the ordinary register
        // line through, which makes three.
        ASSERT_EQ(lines.size(), answer == IDYES ? 2u : 3u);
        ExpectLogLine(lines[0], " | ", "Измеренное значение КВР : 4,1999998093");
        ExpectLogLine(lines[1], " : ", "Регистр ошибки Обрыв цепи");
        if (answer == IDNO) ExpectLogLine(lines[2], " | ", "Регистр ошибки : Обрыв цепи");
    }
}

TEST(PollLog, ALogThatCannotBeOpenedDropsTheLinesSilently) {
    PollLogFile log;
    ParameterGridWindow g;
    TMain_Form* f = g.form;
    ASSERT_TRUE(CreateDir(ProgramDir() + "DATA_LOG.TXT"));  // a folder where the file would be
    f->PollLogLines->Add("12.11.2026 10:00:00 | Измеренное значение КВР : 1,0000000000");
    f->AppendProtocolLog("DATA_LOG.TXT");
    // The waiting lines are cleared although none was written, so the list cannot grow while the
    // file is unavailable.
    EXPECT_EQ(f->PollLogLines->Count(), 0);
    EXPECT_TRUE(g.w.app.Boxes().empty());
    EXPECT_TRUE(RemoveDir(ProgramDir() + "DATA_LOG.TXT"));
}

}  // namespace
