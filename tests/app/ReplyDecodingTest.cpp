// Decoding a read into its row: the value cell and the status cell of every kind of
// row as a simulated instrument answers them, the poll log lines of ticked rows, the
// measuring circuit's error question, and a write of the full-access password.
#include <cstdio>

#include "app/PortSettings.h"
#include "controls/ZEVEdit.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StringList.h"
#include "platform/win/MessageBoxes.h"
#include "tests/app/NetworkTests.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/FileText.h"

namespace {

const char* const OutOfList = " Ошибка: Значение выходит за пределы списка";

}  // namespace

TEST(ReplyDecoding, ReadsOfASimulatedKvr01EShowTheValueAndTheStatus) {
    TSavedFormatSettings savedFormats;
    // The expected cells need a decimal comma and day.month.year dates, so these settings must be
    // in force before a row is decoded.
    SetFormatSettings(RussianFormatSettings());
    // Two instruments on one port, told apart by their address: the second answers what
    // the first cannot at the same time.
    SimulatedInstrument sim({"--tcp", "127.0.0.1:0", "--still", "--instrument", "kvr-01.e,firmware=0x2105",
                             "--instrument", "kvr-01.e,address=5", "--pin", "H34=7", "--pin", "H132=1.5", "--pin",
                             "247:H42=-10", "--pin", "5:H42=0.3", "--pin", "H44=10", "--pin", "In0=12.5", "--pin",
                             "In16=0.75", "--pin", "H20=9", "--pin", "In4192=250", "--pin", "H4432=service", "--pin",
                             "H4608=secret", "--pin", "H4100=127.16.0.254", "--pin", "In5458=1700000000", "--pin",
                             "247:D38=0", "--pin", "5:D38=1", "--pin", "D39=0", "--pin", "D40=1", "--pin", "D41=0",
                             "--pin", "D42=0", "--pin", "D43=0", "--pin", "D44=0", "--pin", "D45=0"});
    MainWindow w;
    w.NoTransactionOpen();
    w.OnLoopback(ModbusTCPMode);
    w.OneSendingEach();
    TMain_Form* f = w.form;
    // The simulator was started on port 0, which lets the system pick a free port, so the number
    // has to be asked from the running simulator.
    w.OnTCP(sim.TcpPort());
    // The out-of-list answer must bring the default back.
    w.Int("Четность").Value = 2;
    // Value and cell are both moved off the default. Otherwise the later checks for 0 and "Нет"
    // would pass even if the reply changed nothing.
    w.grid->SetCells(3, w.RowOf("Четность"), "Нечет");

    // The raw values show the scaling. The sensor period is a signed count of tenths: 0xFF9C is
    // -100, shown as -10, and 0x0003 shows as 0,3000000119 because 0.3 has no exact
    // single-precision form. Version 0x2105 splits by hex digits into 2.1.05. 0x6553F100 is
    // 1700000000 seconds since 1970, shown as UTC. The heating byte carries D38 to D45, lowest bit
    // first: D40 alone gives 0x04, D38 with D40 gives 0x05, so bit 0 decides the value.
    const struct {
        const char* caption;
        Integer address;
        const char* value;
        const char* status;
    } cases[] = {
        {"Постоянная времени цифрового фильтра", 247, "7", "OK [ Val = 0x0007 ]"},
        {"Ограничение пиков", 247, "1,5000000000", "OK [ Val = 0x3FC00000 ]"},
        {"Период опроса датчика, c.", 247, "-10,0000000000", "OK [ Val = 0xFF9C ]"},
        {"Период опроса датчика, c.", 5, "0,3000000119", "OK [ Val = 0x0003 ]"},
        {"Нижняя граница", 247, "10,0000000000", "OK [ Val = 0x41200000 ]"},
        {"Четность", 247, "Нет", "OK [ Val = 0x0009 ] Ошибка: Значение выходит за пределы списка"},
        {"Последний ответный код", 247, "SMTP: Требуемые почтовые действия завершены", "OK [ Val = 0x00FA ]"},
        {"Версия ПО", 247, "2.1.05", "OK [ Val = 0x2105 ]"},
        {"E-mail - клиент: учетная запись", 247, "service", "OK [ service ]"},
        {"E-mail - клиент: пароль", 247, "secret", "OK [ ********** ]"},
        {"TCP/IP: шлюз", 247, "127.16.0.254", "OK"},
        {"Синхронизация времени: текущее время", 247, "14.11.2023 22:13:20", "OK [ Val = 0x6553F100 ]"},
        // A discrete row shows the input addressed, whatever the seven after it say.
        {"Режим нагрева", 247, "Нет", "OK [ Val = 0x04 ]"},
        {"Режим нагрева", 5, "Да", "OK [ Val = 0x05 ]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.caption) + " at " + IntToStr(c.address));
        f->NetAddr = c.address;
        Byte status = 0;
        String text;
        w.Read(c.caption, &status, &text);
        // The cells mean nothing unless the read finished, so a failure ends the test here and
        // prints its text.
        ASSERT_EQ(status, RequestDone) << text;
        EXPECT_EQ(f->RequestQueueCount, 0);
        EXPECT_EQ(w.grid->Cells(3, w.RowOf(c.caption)), c.value);
        EXPECT_EQ(w.grid->Cells(6, w.RowOf(c.caption)), c.status);
    }
    EXPECT_EQ(w.Int("Четность").Value, 0);
    // This depends on the order of the cases: the last heating read went to address 5, whose D38
    // is 1.
    EXPECT_EQ(w.Int("Режим нагрева").Value, 1);
    String comment;
    // The meaning of the response code must be set as the cell's comment too, not only as its
    // text.
    ASSERT_TRUE(w.grid->IsComment(3, w.RowOf("Последний ответный код"), comment));
    EXPECT_EQ(comment, "SMTP: Требуемые почтовые действия завершены");
    // Text and address rows also keep their value in an edit control, which must follow the reply
    // like the grid cell does.
    EXPECT_EQ(f->ParameterSlots[w.SlotOf("E-mail - клиент: учетная запись")].Text->Text(), "service");
    EXPECT_EQ(f->ParameterSlots[w.SlotOf("TCP/IP: шлюз")].IPAddr->Text(), "127.16.0.254");

    // The calibration window works with the last measured and service input values.
    f->NetAddr = 247;
    w.Read("Измеренное значение КВР");
    w.Read("Значение на входе (сервисное)");
    // 12.5 and 0.75 are exact in binary, so the floats can be compared for equality.
    EXPECT_EQ(f->LastMeasuredValue, 12.5f);
    EXPECT_EQ(f->LastServiceInputValue, 0.75f);
    EXPECT_EQ(w.grid->Cells(3, w.RowOf("Измеренное значение КВР")), "12,5000000000");
}

// Replies are given as raw register bytes here, so their length need not match the row. Characters
// and octets come low byte first in each register: 62 61 reads as "ab".
TEST(ReplyDecoding, ShortRepliesAndFullTextRowsStayInsideTheRow) {
    MainWindow w;
    w.RecordRequests();
    // A text filling its row has no closing zero and is shown whole; surplus data is
    // not taken.
    w.Answer("E-mail - клиент: учетная запись", "62 61 64 63 66 65 68 67 6A 69 6C 6B 6E 6D 70 6F 72 71 74 73 76 75");
    // The reply has 22 bytes for a row of 20 characters, so its last register, 76 75, must not
    // show up as "uv".
    EXPECT_EQ(w.ValueCell("E-mail - клиент: учетная запись"), "abcdefghijklmnopqrst");
    // An address answered with one register keeps its last two octets.
    w.Answer("TCP/IP: шлюз", "0A 7F");
    // 0A 7F gives 127 and then 10; the trailing 0 and 1 are what the row held before the reply.
    EXPECT_EQ(w.ValueCell("TCP/IP: шлюз"), "127.10.0.1");
    EXPECT_EQ(w.StatusCell("TCP/IP: шлюз"), "OK");
}

// A line reaches the file only if the row is ticked, the poll is active and Log is set. The test
// leaves out each condition in turn.
TEST(ReplyDecoding, TickedPollRowsAddLogLinesWhichAreKeptOnlyForTheLogFile) {
    TSavedFormatSettings savedFormats;
    SetFormatSettings(RussianFormatSettings());
    for (bool log : {true, false}) {
        SCOPED_TRACE(log);
        MainWindow w;
        w.RecordRequests();
        TMain_Form* f = w.form;
        f->Log = log;
        const Integer row = w.RowOf("Измеренное значение КВР");
        // The tick is set before the poll starts, so only the inactive poll keeps the first answer
        // out of the log.
        ASSERT_TRUE(w.grid->SetCheckBoxState(1, row, true));

        // Without the poll nothing is logged.
        w.Answer("Измеренное значение КВР", "41 48 00 00");
        EXPECT_EQ(f->PollLogLines->Count(), 0);

        // 41 48 00 00 is 12.5 as a big-endian single, the number expected in the log line.
        f->PollingActive = true;
        w.Answer("Измеренное значение КВР", "41 48 00 00");
        // Unticked rows are not logged.
        w.Answer("Температура прибора", "41 E4 00 00");
        const String line = DateTimeToStr(Now()) + " | Измеренное значение КВР : 12,5000000000";
        // Logged lines go to the file at once; no line is kept either way.
        EXPECT_EQ(f->PollLogLines->Count(), 0);
        // The whole file is compared, so a line from the unticked row would fail the check just as
        // a missing line would.
        EXPECT_EQ(FileText(NativeFileName(ProgramDir() + "DATA_LOG.TXT")), log ? line + "\r\n" : String());
        // The file outlives the window. Left in place, the line of the first pass would be found
        // by the second, which expects none.
        std::remove(NativeFileName(ProgramDir() + "DATA_LOG.TXT").c_str());
    }
}

// The question appears when code 3 or 4 arrives during a poll. The same code outside a poll, or
// code 1 during one, must leave the poll state alone and log nothing.
TEST(ReplyDecoding, AMeasuringCircuitErrorWhilePollingAsksWhetherToStop) {
    const struct {
        const char* what;
        bool polling;
        const char* answer;
        int reply;  // 0: no question
    } cases[] = {
        {"error 3, Yes", true, "00 03", IDYES},
        {"error 4, No", true, "00 04", IDNO},
        {"no error", true, "00 01", 0},
        {"not polling", false, "00 03", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow w;
        w.RecordRequests();
        TMain_Form* f = w.form;
        f->Log = true;
        f->PollingActive = c.polling;
        // The box opens while the reply is being handled, so its answer has to be queued
        // beforehand.
        if (c.reply) w.app.AnswerNextBox(c.reply);
        w.Answer("Регистр ошибки", c.answer);
        if (c.reply == 0) {
            EXPECT_TRUE(w.app.Boxes().empty());
            EXPECT_EQ(f->PollLogLines->Count(), 0);
            EXPECT_EQ(f->PollingActive, c.polling);
            continue;
        }
        // Index 4 is the last hex digit of the answer: '3' in "00 03" means a closed circuit, '4'
        // in "00 04" a broken one.
        const String error = c.answer[4] == '3' ? "Цепь замкнута" : "Обрыв цепи";
        ASSERT_EQ(w.app.Boxes().size(), 1u);
        EXPECT_EQ(w.app.Boxes()[0].Text,
                  "\n\rОбнаружена ошибка измерительной цепи:\n\r       " + error +
                      "\n\r\n\r           Остановить опрос?");
        EXPECT_EQ(w.app.Boxes()[0].Caption, "Ошибка измерительной цепи КВР1");
        EXPECT_EQ(w.app.Boxes()[0].Flags, static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION));
        EXPECT_EQ(f->PollLogLines->Count(), 0);
        const String logged = FileText(NativeFileName(ProgramDir() + "DATA_LOG.TXT"));
        std::remove(NativeFileName(ProgramDir() + "DATA_LOG.TXT").c_str());
        // Only the first line is compared, up to and including its line break; whatever follows it
        // in the file is left open.
        EXPECT_EQ(logged.substr(0, logged.find("\r\n") + 2),
                  DateTimeToStr(Now()) + " : Регистр ошибки " + error + "\r\n");
        // Yes ends the poll and No lets it go on. The value and status cells are filled in both
        // cases.
        EXPECT_EQ(f->PollingActive, c.reply == IDNO);
        EXPECT_EQ(w.ValueCell("Регистр ошибки"), error);
        EXPECT_EQ(w.StatusCell("Регистр ошибки"), "OK [ Val = 0x000" + String(1, c.answer[4]) + " ]");
    }
}

TEST(ReplyDecoding, OnlyAWriteOfTheFullAccessPasswordChangesTheConnectionsPassword) {
    MainWindow w;
    w.RecordRequests();
    TMain_Form* f = w.form;
    TZEVEdit* password = w.app.CreateForm<TPortSettings_Form>()->Password_ZEVEdit;
    const String caption = "Пароль для ограничения полного доступа (6 символов)";
    f->ParameterSlots[w.SlotOf(caption)].Text->SetText("4321");
    w.Send(caption, false);
    // This reply names a start register and a count of three registers, room for six characters.
    // It does not carry the password, so the new text can only come from the row's own edit
    // control.
    w.Reply(Hex("00 86 00 03"));
    EXPECT_EQ(password->GetText(), "4321");
    EXPECT_EQ(FrameLinks.PasswordText(), "4321");  // what every later request carries
    EXPECT_EQ(w.StatusCell(caption), "OK");

    // The field is emptied first, so a write of another row that touched the password would be
    // seen.
    password->pSetText("");
    w.Send("Сетевой адрес", false);
    w.Reply(Hex("00 10 00 F7"));
    EXPECT_EQ(password->GetText(), "");
    EXPECT_EQ(w.StatusCell("Сетевой адрес"), "OK");
    // Here the reply does carry the value: 00 F7 is 247.
    EXPECT_EQ(w.ValueCell("Сетевой адрес"), "247");
}
