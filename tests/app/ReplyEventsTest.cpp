// Who a reply belongs to, and what replies set going: the model read of a connection,
// service mode, and the archive download's information and blocks.
#include <cstdlib>

#include "app/Adjustment.h"
#include "app/PortSettings.h"
#include "controls/ZEVListBox.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/TimerComponent.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/win/MessageBoxes.h"
#include "tests/app/MainWindowFixture.h"

namespace {

const char* const Caption = "Конфигуратор КВР - ЗУВ - Ярен-М";

}  // namespace

// One reply is handed to four possible owners, with two requests queued unless the queue is
// emptied. The result shows who took it: the client's counter goes up, the calibration window
// stops waiting, or just the queue and the sender timer move on.
TEST(ReplyRouting, TheClientTheCalibrationWindowAndAnEmptyQueueTakeTheirReplies) {
    enum Owner { Client, AccessLog, EmptyQueue, HiddenGroup };
    for (Owner owner : {Client, AccessLog, EmptyQueue, HiddenGroup}) {
        SCOPED_TRACE(owner);
        MainWindow w;
        w.RecordRequests();
        TTestMain_Form* f = w.form;
        auto* calibration = w.app.CreateForm<TAdjustment_Form>();
        Byte status = RequestPending;
        w.Send("Сетевой адрес", true);
        // Send takes no status pointer, so it is attached to the queued head directly. It shows
        // later whether that request was completed.
        w.form->RequestQueue[0].Status = &status;
        // The second request proves that a reply ends the head alone: the count goes from 2 to 1,
        // not to 0.
        ASSERT_TRUE(f->QueueModbusRequest(w.SlotOf("Скорость"), true, nullptr, 0, nullptr));
        f->ClientPolling = owner == Client;
        calibration->AccessLogWait = owner == AccessLog;
        // The reply then arrives with no request to match. The status stays pending, because
        // nothing is left to complete it.
        if (owner == EmptyQueue) w.DropQueuedRequests();
        if (owner == HiddenGroup) f->SetParameterGroupVisible(w.GroupIndexOf(w.SlotOf("Сетевой адрес")), false);
        // The timer is stopped by hand so that a restart can only come from the reply.
        f->Sender_Timer->SetEnabled(false);

        // 00 11 would decode to 17, so a value still at 247 shows that the row was not touched.
        w.Reply(Hex("00 11"));

        // Nothing is decoded.
        EXPECT_EQ(w.Int("Сетевой адрес").Value, 247);
        // The cells are found by the row's caption in the grid, so they are checked only while the
        // group is shown.
        if (owner != HiddenGroup) {
            EXPECT_EQ(w.StatusCell("Сетевой адрес"), "Чтение... [1/3]");
            EXPECT_EQ(w.ValueCell("Сетевой адрес"), "247");
        }
        EXPECT_EQ(f->ClientPollResponseCount, owner == Client ? 1 : 0);
        // The client paces its own requests, so its replies must not restart the sender; the other
        // three cases do, even with an empty queue.
        EXPECT_EQ(f->Sender_Timer->Enabled(), owner != Client);
        // The client's requests are its own; the others end the head.
        EXPECT_EQ(f->RequestQueueCount, owner == Client ? 2 : owner == EmptyQueue ? 0 : 1);
        // Two bytes are no access log: the calibration window's request is done and its
        // log keeps what it had.
        EXPECT_EQ(status, owner == HiddenGroup || owner == AccessLog ? RequestDone : RequestPending);
        EXPECT_FALSE(calibration->AccessLogWait);
    }
}

TEST(ReplyEvents, TheModelReadOfAConnectionAndOfAnyOtherRead) {
    const struct {
        const char* what;
        bool visible, arcDownload, scan;
        TConnectionMode mode;
        const char* answer;
        const char* box;  // "": none
        const char* value;
        const char* status;  // nullptr: not written
    } cases[] = {
        {"connect", true, false, false, SerialMode, "01 08", "Связь с устройством Ярен-М.E успешно установлена.",
         "Ярен-М.E", nullptr},
        {"connect over TCP", true, false, false, ModbusTCPMode, "01 00",
         "Связь с устройством КВР-01.RS успешно установлена.", "КВР-01.RS", nullptr},
        {"connect for the download", true, true, false, SerialMode, "01 05", "", "ЗУВ-03.E", nullptr},
        {"connect, the hidden model", true, false, false, SerialMode, "01 02", "Устройство не опознано!", "",
         "OK [ Val = 0x0102 ]"},
        {"connect, beyond the models", true, false, false, SerialMode, "01 09", "Устройство не опознано!", "",
         "OK [ Val = 0x0109 ]"},
        {"window hidden, the hidden model", false, false, false, SerialMode, "01 02", "", "???",
         "OK [ Val = 0x0102 ]"},
        {"window hidden, below the models", false, false, false, SerialMode, "00 FF", "", "???",
         "OK [ Val = 0x00FF ]"},
        {"window hidden, model 0", false, false, false, SerialMode, "01 00", "", "КВР-01.RS", "OK [ Val = 0x0100 ]"},
        {"a scan", true, false, true, SerialMode, "01 04", "", "КВР-01.E", "OK [ Val = 0x0104 ]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow w;
        w.RecordRequests();
        TTestMain_Form* f = w.form;
        TPortSettings_Form* window = w.app.CreateForm<TPortSettings_Form>();
        TZEVListBox* history = window->AddrHistory_ZEVListBox;
        f->ConnectionWindowVisible = c.visible;
        f->ConnForArcDownload = c.arcDownload;
        f->NetScanActive = c.scan;
        f->ConnMode = c.mode;
        f->NetAddr = 2;
        // Starting from index 5 makes a model switch visible. The download case reports 5 as well,
        // so there the model stays the same.
        f->ModelIndex = ModelZuvE;
        // An empty box text means no box is expected. A real one opens inside Reply, so its answer
        // is queued first.
        if (c.box[0]) w.app.AnswerNextBox(IDOK);
        w.Send("Название", true);
        ASSERT_TRUE(f->QueueModbusRequest(w.SlotOf("Скорость"), true, nullptr, 0, nullptr));
        f->Sender_Timer->SetEnabled(false);
        // Taken after Send, so the copy includes the pending text of the read. The download case
        // must leave the column exactly like this.
        const std::vector<String> statusBefore = w.StatusColumn();

        w.Reply(Hex(c.answer));

        if (c.box[0]) {
            ASSERT_EQ(w.app.Boxes().size(), 1u);
            EXPECT_EQ(w.app.Boxes()[0].Text, c.box);
            EXPECT_EQ(w.app.Boxes()[0].Caption, Caption);
            EXPECT_EQ(w.app.Boxes()[0].Flags, static_cast<UINT>(MB_ICONEXCLAMATION));
        } else {
            EXPECT_TRUE(w.app.Boxes().empty());
        }
        EXPECT_EQ(w.ValueCell("Название"), c.value);
        // The sender must run again after each of these outcomes, including an unrecognised model.
        EXPECT_TRUE(f->Sender_Timer->Enabled());
        const bool connected = c.status == nullptr;
        if (connected) {
            // No status is written; the model switch clears the pending one of the read.
            if (c.arcDownload) EXPECT_EQ(w.StatusColumn(), statusBefore);
            else EXPECT_EQ(w.StatusCell("Название"), "");
            EXPECT_FALSE(f->ConnectionWindowVisible);
            // The model switch follows the instrument and reads its version and serial.
            const Integer reported = static_cast<Integer>(std::strtol(c.answer + 3, nullptr, 16));
            EXPECT_EQ(f->ModelIndex, c.arcDownload ? 5 : reported);
            // The queued speed read is gone in both cases. The 2 are the new version and serial
            // reads, and a download connection queues none.
            EXPECT_EQ(f->RequestQueueCount, c.arcDownload ? 0 : 2);
            // The window closed on the decision and asked nothing (the one box above).
            EXPECT_FALSE(f->ConnClosedByDecision);
            EXPECT_FALSE(f->ConnForArcDownload);
            // An address enters the history only on a TCP connection; a serial one leaves the list
            // empty.
            EXPECT_EQ(history->GetCount(), c.mode == ModbusTCPMode ? 1 : 0);
        } else {
            EXPECT_EQ(w.StatusCell("Название"), c.status);
            // Without a connection only the answered head is removed, so the speed read still
            // waits.
            EXPECT_EQ(f->RequestQueueCount, 1);
            // An unrecognised model does not close the window, so the user can try again.
            EXPECT_EQ(f->ConnectionWindowVisible, c.visible);
            EXPECT_EQ(f->ModelIndex, 5);
            EXPECT_FALSE(f->ConnClosedByDecision);
        }
        // A scan's answer becomes a row of its list.
        TZEVListBox* scanList = window->NetList_ZEVListBox;
        ASSERT_EQ(scanList->GetCount(), c.scan ? 1 : 0);
        if (c.scan) {
            for (int column = 0; column < 5; ++column)
                EXPECT_EQ(scanList->ItemPart(0, column),
                          (std::vector<String>{"2", "КВР-01.E", f->DevIP, "502", "0"})[column]);
            // The row keeps address 2, the one that answered, while the scan has already moved on
            // to 3.
            EXPECT_EQ(f->NetAddr, 3);
        }
    }
}

// The test sends off, on and on again. Only the change from off to on may show the box and unlock
// the rows, the menu item and the calibration page.
TEST(ReplyEvents, AServiceModeReplyEntersServiceModeOnce) {
    MainWindow w;
    w.RecordRequests();
    TTestMain_Form* f = w.form;
    auto* calibration = w.app.CreateForm<TAdjustment_Form>();
    TTabSheet* devicePage = calibration->DevAdj_TabSheet;
    // CatalogueGroups turns a catalogue constant into an index of ParameterGroups, which is how
    // both numbers are used below.
    const Integer infoGroup = f->CatalogueGroups[GroupDeviceInfo];
    const Integer internalGroup = f->CatalogueGroups[GroupInternalCoefficients];
    // The group is hidden beforehand, so finding it visible later proves that service mode brought
    // it back.
    f->SetParameterGroupVisible(internalGroup, false);

    // Off changes nothing.
    w.Answer("Сервисный режим", "00 00");
    EXPECT_FALSE(f->ServiceMode);
    EXPECT_TRUE(w.app.Boxes().empty());
    EXPECT_FALSE(w.grid->HasButton(5, w.RowOf("Серийный номер")));
    EXPECT_FALSE(f->ParameterGroups[internalGroup].Visible);
    EXPECT_FALSE(f->DevAdj_MenuItem->Enabled());
    EXPECT_FALSE(devicePage->Enabled());
    EXPECT_EQ(w.ValueCell("Сервисный режим"), "Выкл.");

    // One answer is queued for the one box expected; the repeated reply at the end gets none.
    w.app.AnswerNextBox(IDOK);
    w.Answer("Сервисный режим", "00 01");
    ASSERT_EQ(w.app.Boxes().size(), 1u);
    EXPECT_EQ(w.app.Boxes()[0].Text, "Активирован сервисный режим программы.");
    EXPECT_EQ(w.app.Boxes()[0].Caption, Caption);
    EXPECT_EQ(w.app.Boxes()[0].Flags, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_TRUE(f->ServiceMode);
    EXPECT_TRUE(f->ParameterGroups[infoGroup].Open);
    for (const char* row : {"Серийный номер", "Сервисный режим"}) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(w.grid->HasButton(5, w.RowOf(row)));
        // A button alone is not enough for editing: the row's read-only mark must be cleared as
        // well.
        EXPECT_EQ(w.Int(row).ReadOnly, 0);
    }
    // The version row belongs to the instrument and must gain no button from service mode.
    EXPECT_FALSE(w.grid->HasButton(5, w.RowOf("Версия ПО")));
    EXPECT_TRUE(f->ParameterGroups[internalGroup].Visible);
    EXPECT_TRUE(f->ParameterGroups[internalGroup].Open);
    EXPECT_TRUE(f->DevAdj_MenuItem->Enabled());
    EXPECT_TRUE(devicePage->Enabled());
    EXPECT_TRUE(devicePage->TabVisible());  // a КВР-01 model
    EXPECT_EQ(w.ValueCell("Сервисный режим"), "Вкл.");
    EXPECT_EQ(w.StatusCell("Сервисный режим"), "OK [ Val = 0x0001 ]");

    // Once in service mode, another such reply asks nothing.
    w.Answer("Сервисный режим", "00 01");
    EXPECT_EQ(w.app.Boxes().size(), 1u);
}

// Found blocks are counted from first to last, both included, and the total is added when the ring
// has wrapped. First 10, last 3 of 100 gives 3 - 10 + 100 + 1 = 94; first 2, last 7 gives 6. Equal
// ends count as one block, and zero sections give 0 whatever the block numbers say.
TEST(ReplyEvents, ArchiveInformationCountsTheBlocksOfTheRingAndABlockFillsTheBuffer) {
    const struct {
        Word sections, first, last, total;
        Integer found;
    } cases[] = {
        {1, 10, 3, 100, 94}, {2, 2, 7, 100, 6}, {0, 2, 7, 100, 0}, {1, 5, 5, 16, 1}, {1, 15, 0, 16, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.found);
        MainWindow w;
        w.RecordRequests();
        TTestMain_Form* f = w.form;
        Byte status = 0;
        // The request is queued directly instead of through Send, so the test has to tick once
        // itself before it replies.
        ASSERT_TRUE(f->QueueModbusRequest(0, true, &status, GetArchiveInfo, nullptr));
        w.Tick();
        // The 16 bytes are low byte first, unlike the float replies: 00 F1 53 65 is 0x6553F100, or
        // 1700000000, and the range end is 16 seconds later.
        const Bytes data{Byte(c.sections), Byte(c.sections >> 8), 0x00, 0xF1, 0x53, 0x65, 0x10, 0xF1, 0x53, 0x65,
                         Byte(c.first),    Byte(c.first >> 8),    Byte(c.last), Byte(c.last >> 8), Byte(c.total),
                         Byte(c.total >> 8)};
        w.Reply(data);
        EXPECT_EQ(status, RequestDone);
        EXPECT_EQ(f->RequestQueueCount, 0);
        const TArchiveInfo& info = f->ArchiveInfo;
        EXPECT_EQ(info.Sections, c.sections);
        EXPECT_EQ(info.RangeBegin, 1700000000u);
        EXPECT_EQ(info.RangeEnd, 1700000016u);
        EXPECT_EQ(info.FirstBlock, c.first);
        EXPECT_EQ(info.LastBlock, c.last);
        EXPECT_EQ(info.TotalBlocks, c.total);
        EXPECT_EQ(info.FoundBlocks, c.found);
    }

    MainWindow w;

    w.RecordRequests();
    TTestMain_Form* f = w.form;
    // No status pointer is passed this time; the block must be stored and the request ended
    // without one.
    ASSERT_TRUE(f->QueueModbusRequest(0, true, nullptr, GetArchiveBlock, nullptr));
    w.Tick();
    Bytes data(128);
    // Steps of 7 modulo 256 do not repeat within 128 bytes, so a copy shifted by even one byte
    // would differ.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<Byte>(i * 7 + 1);
    w.Reply(data);
    // The first two bytes of the reply are not part of the stored block: the buffer holds the
    // remaining 126, starting with 15, the value at index 2.
    EXPECT_EQ(Bytes(f->ArchiveBlock.begin(), f->ArchiveBlock.end()), Bytes(data.begin() + 2, data.end()));
    EXPECT_EQ(f->RequestQueueCount, 0);
}
