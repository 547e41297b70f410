// The request queue, the dispatch timer's tick and the failure routine's retries.
#include "platform/net/NetTCPClient.h"
#include "platform/ui/TimerComponent.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/platform/net/LoopbackPeer.h"

TEST(RequestQueue, HoldsAHundredRequestsAndMarksTheirCallersPending) {
    MainWindow w;
    w.RecordRequests();
    TMain_Form* f = w.form;
    const Integer slot = w.SlotOf("Сетевой адрес");
    // A value set beforehand tells a written status from an untouched one.
    Byte status = 7;
    ASSERT_TRUE(f->QueueModbusRequest(slot, true, &status, 0, nullptr));
    EXPECT_EQ(status, RequestPending);
    // The loop starts at 1 because one request is already in. The same slot is accepted over and
    // over: duplicates are not merged.
    for (int i = 1; i < RequestQueueSize; ++i) ASSERT_TRUE(f->QueueModbusRequest(slot, false, nullptr, 0, nullptr));

    Byte refused = 7;
    // A full queue refuses register and custom requests alike, and a refusal leaves the caller's
    // status as it was.
    EXPECT_FALSE(f->QueueModbusRequest(slot, true, &refused, 0, nullptr));
    EXPECT_FALSE(f->QueueModbusRequest(0, false, &refused, GetArchiveInfo, nullptr));
    EXPECT_EQ(refused, 7);
    EXPECT_EQ(f->RequestQueueCount, RequestQueueSize);

    const RequestQueueEntry& head = f->RequestQueue[0];
    EXPECT_EQ(head.Slot, slot);
    EXPECT_TRUE(head.Read);
    EXPECT_EQ(head.Row, f->ParameterSlots[slot].RowField());
    EXPECT_EQ(head.GroupOpen, f->ParameterSlots[slot].GroupOpen());
    // The entry keeps the address of the caller's variable, so that variable must live as long as
    // the request is queued.
    EXPECT_EQ(head.Status, &status);
}

TEST(RequestQueue, ARegisterRequestOfAHiddenGroupIsRefusedACustomOneIsNot) {
    MainWindow w;
    w.RecordRequests();
    TMain_Form* f = w.form;
    const Integer slot = w.SlotOf("Сетевой адрес");
    f->SetParameterGroupVisible(w.GroupIndexOf(slot), false);
    Byte status = 7;
    EXPECT_FALSE(f->QueueModbusRequest(slot, true, &status, 0, nullptr));
    EXPECT_EQ(status, 7);
    // The same slot is accepted once a custom function code is given, because the visibility of
    // its group then does not matter.
    EXPECT_TRUE(f->QueueModbusRequest(slot, true, &status, SelectArchiveBlock, nullptr));
    EXPECT_EQ(status, RequestPending);
    EXPECT_EQ(f->RequestQueueCount, 1);

    // A closed group that may be shown is opened for its request.
    const Integer other = w.SlotOf("Период опроса датчика, c.");
    // True closes the group; queueing the request opens it again at once, before any tick.
    f->SetParameterGroupExpanded(w.GroupIndexOf(other), true);
    EXPECT_TRUE(f->QueueModbusRequest(other, true, nullptr, 0, nullptr));
    EXPECT_TRUE(*f->ParameterSlots[other].GroupOpen());
}

// The state of the three transports when the timer ticks, and whether the head of the queue may
// then go out in the given mode.
struct BusyCase {
    TConnectionMode mode;
    bool serialBusy, udpPending, tcpConnected;
    bool sends;
};

TEST(Dispatcher, ABusyTransportOfTheModeHoldsTheQueue) {
    // Each mode is tried twice: with its own transport busy and the others idle, then the other
    // way round. For Modbus TCP it is a connected client that counts as busy.
    const BusyCase cases[] = {
        {SerialMode, true, false, false, false}, {SerialMode, false, true, true, true},
        {UDPMode, false, true, false, false},    {UDPMode, true, false, true, true},
        {ModbusTCPMode, false, false, true, false}, {ModbusTCPMode, true, true, false, true},
    };
    for (const BusyCase& c : cases) {
        MainWindow w;
        w.RecordRequests();
        TMain_Form* f = w.form;
        LoopbackServer server(LoopbackServer::Silent);
        if (c.tcpConnected) {
            // A connection held open by hand, without the transaction its events run.
            f->Modbus_NetTCPClient->OnConnected = nullptr;
            f->Modbus_NetTCPClient->OnDisconnected = nullptr;
            f->Modbus_NetTCPClient->SetHost("127.0.0.1");
            f->Modbus_NetTCPClient->SetPort(server.Port());
            f->Modbus_NetTCPClient->Connect();
        }
        f->ConnMode = c.mode;
        f->SerialBusy = c.serialBusy;
        f->UDPReplyPending = c.udpPending;
        ASSERT_TRUE(f->QueueModbusRequest(w.SlotOf("Сетевой адрес"), true, nullptr, 0, nullptr));
        f->Sender_Timer->SetEnabled(true);
        w.Tick();
        EXPECT_EQ(w.frames.size(), c.sends ? 1u : 0u) << c.mode;
        // A tick that sends stops the timer, and the failure routine is one place that starts it
        // again. A tick that finds its transport busy leaves the timer running, to look again
        // later.
        EXPECT_EQ(f->Sender_Timer->Enabled(), !c.sends) << c.mode;
        if (c.sends) {
            EXPECT_EQ(w.modes, std::vector<Integer>{c.mode});
        }
        EXPECT_EQ(f->RequestQueueCount, 1);  // the head stays until its reply or failure
        // The server is declared after the window and so is destroyed first; the client lets go of
        // it here. This also runs in the cases that made no connection.
        f->Modbus_NetTCPClient->Disconnect();
    }
}

TEST(Dispatcher, TheHeadGoesOutWithTheConnectionSettings) {
    MainWindow w;
    w.RecordRequests();
    TMain_Form* f = w.form;
    f->ConnMode = ModbusTCPMode;
    f->NetAddr = 12;
    f->DevIP = "127.0.0.5";
    f->DevPort = "1502";
    f->DomenName = "zuv-7";
    f->SerNum = 4321;
    f->BoudRate_index = 5;
    f->Parity_index = 2;
    w.Read("Сетевой адрес");
    // A reference to the shared arguments, so the checks after the second Send see the second
    // request.
    const TMBTCPIPArgs& a = MBTCPIPArgs;
    EXPECT_EQ(a.SlaveAddr, 12);
    EXPECT_EQ(a.IPText, "127.0.0.5");
    EXPECT_FALSE(a.ResolveName);
    EXPECT_EQ(a.PortText, "1502");
    EXPECT_EQ(a.DomainText, "zuv-7");
    EXPECT_EQ(a.SerNum, 4321);
    EXPECT_EQ(a.BaudIndex, 5);
    EXPECT_EQ(a.ParityIndex, 2);
    EXPECT_FALSE(ConnectionSettingsEnabled);  // greyed while the transaction runs

    // Addressed by host name, the request carries no address and resolves the name.
    f->Domen_IP_Mode = true;
    w.Send("Сетевой адрес", true);
    EXPECT_EQ(a.IPText, "0.0.0.0");
    EXPECT_TRUE(a.ResolveName);
    // With no scan running, the failure routine makes the settings available again.
    f->TransactionFailed({NoGoodReply, "x"});
    EXPECT_TRUE(ConnectionSettingsEnabled);
}

TEST(Dispatcher, PollingFeedsAnEmptyQueueWithTheTickedRowsOfGroupsThatCanOpen) {
    MainWindow w;
    w.RecordRequests();
    TMain_Form* f = w.form;
    const Integer last = f->PollListCount - 1;
    // One row stays unticked, one group is hidden and another is closed, which takes at least
    // three poll rows.
    ASSERT_GE(last, 2);
    for (Integer i = 0; i <= last; ++i)
        if (i != 1) w.grid->SetCheckBoxState(1, f->PollList[i].Row, true);  // the second stays unticked
    // The last poll group is hidden; the one before it is closed and opens for its reads.
    const Integer hidden = w.GroupIndexOf(f->PollList[last].Slot);
    Integer closed = -1;
    // Walks back from the end to the nearest row of another group. If there is none, -1 remains
    // and the check below stops the test.
    for (Integer i = last; i >= 0 && closed < 0; --i)
        if (w.GroupIndexOf(f->PollList[i].Slot) != hidden) closed = w.GroupIndexOf(f->PollList[i].Slot);
    ASSERT_GE(closed, 0);
    f->SetParameterGroupVisible(hidden, false);
    f->SetParameterGroupExpanded(closed, true);

    w.Tick();  // polling off: nothing
    EXPECT_EQ(f->RequestQueueCount, 0);

    f->PollingActive = true;
    w.Tick();
    // The expected slots follow the order of PollList, leaving out the unticked second row and the
    // rows of the hidden group.
    std::vector<Integer> expected, queued;
    for (Integer i = 0; i <= last; ++i)
        if (i != 1 && w.GroupIndexOf(f->PollList[i].Slot) != hidden) expected.push_back(f->PollList[i].Slot);
    for (Integer i = 0; i < f->RequestQueueCount; ++i) {
        EXPECT_TRUE(f->RequestQueue[i].Read);
        queued.push_back(f->RequestQueue[i].Slot);
    }
    EXPECT_EQ(queued, expected);
    EXPECT_TRUE(f->ParameterGroups[closed].Open);
    EXPECT_TRUE(w.frames.empty());  // what was queued goes out on the next tick
}

TEST(Dispatcher, AScanReadsTheModelNameExceptOverUdp) {
    for (TConnectionMode mode : {SerialMode, ModbusTCPMode, UDPMode}) {
        MainWindow w;
        w.RecordRequests();
        TMain_Form* f = w.form;
        f->ConnMode = mode;
        f->NetScanActive = true;
        f->PollingActive = true;  // a scan does not poll
        // With a ticked row, polling would have something to queue, so the single entry, or the
        // empty queue over UDP, shows that it did not run.
        w.grid->SetCheckBoxState(1, f->PollList[0].Row, true);
        w.Tick();
        if (mode == UDPMode) {
            // Over UDP the search is queued when the scan is started; here the scan flag is set by
            // hand, so the tick finds nothing and adds nothing.
            EXPECT_EQ(f->RequestQueueCount, 0);
        } else {
            ASSERT_EQ(f->RequestQueueCount, 1) << mode;
            EXPECT_EQ(f->RequestQueue[0].Slot, w.SlotOf("Название"));
            EXPECT_TRUE(f->RequestQueue[0].Read);
        }
    }
}

// The number of retries is the total of sendings, the first included: 3 means three frames, not
// four.
struct FailureCase {
    Integer retries;
    TFailureKind kind;
    const char* text;
    size_t sendings;
};

TEST(FailureRoutine, ARequestIsSentRetriesTimesThenTheQueueIsGivenUp) {
    const FailureCase cases[] = {
        {3, NoGoodReply, "Modbus RTU: Таймаут данных", 3},
        {1, NoGoodReply, "Modbus RTU: Таймаут данных", 1},
        {5, ConnectTimeout, "Ошибка Winsock: 10060", 1},  // a connection time-out is not tried again
    };
    for (const FailureCase& c : cases) {
        MainWindow w;
        w.RecordRequests();
        TMain_Form* f = w.form;
        f->Retries = c.retries;
        Byte headStatus = 0, nextStatus = 0;
        String headText, nextText;
        ASSERT_TRUE(f->QueueModbusRequest(w.SlotOf("Сетевой адрес"), true, &headStatus, 0, &headText));
        ASSERT_TRUE(f->QueueModbusRequest(w.SlotOf("Скорость"), true, &nextStatus, 0, &nextText));
        // Each round is one sending and its failure. With three retries the first two rounds keep
        // both requests queued and the third empties the queue. The bound of 20 ends the test if
        // that never happens.
        for (int tick = 0; tick < 20 && f->RequestQueueCount > 0; ++tick) {
            w.Tick();
            f->TransactionFailed({c.kind, c.text});
            // While tries remain, the cell already shows the error but the caller still sees the
            // request as pending.
            if (f->RequestQueueCount > 0) {
                EXPECT_EQ(w.StatusCell("Сетевой адрес"), c.text);
                EXPECT_EQ(headStatus, RequestPending);
            }
        }
        EXPECT_EQ(w.frames.size(), c.sendings) << c.retries << " " << c.text;
        EXPECT_EQ(f->RequestQueueCount, 0);
        EXPECT_EQ(headStatus, RequestFailed);
        EXPECT_EQ(headText, c.text);
        EXPECT_EQ(nextStatus, RequestPending);  // dropped with the queue, untouched
        EXPECT_EQ(nextText, "");
        EXPECT_TRUE(f->Sender_Timer->Enabled());
        EXPECT_EQ(w.StatusCell("Сетевой адрес"), c.text);
    }
}

TEST(FailureRoutine, AScanTargetIsNotRetriedAndAnEmptyQueueOnlyRestartsTheTimer) {
    MainWindow w;
    w.RecordRequests();
    TMain_Form* f = w.form;
    f->NetScanActive = true;
    f->NetAddr = 2;  // the first target of a serial scan
    w.Tick();  // queues the model read
    w.Tick();
    ASSERT_EQ(w.frames.size(), 1u);
    // In a scan a single failure gives up the target: the queue is emptied and the address moves
    // from 2 to 3.
    f->TransactionFailed({NoGoodReply, "Modbus RTU: Таймаут данных"});
    EXPECT_EQ(f->RequestQueueCount, 0);
    EXPECT_EQ(f->NetAddr, 3);                 // on to the next target
    EXPECT_FALSE(ConnectionSettingsEnabled);  // stays greyed while the scan runs

    // Stopped by hand, so that the check below can see the failure routine start it again with
    // nothing in the queue.
    f->Sender_Timer->SetEnabled(false);
    f->TransactionFailed({NoGoodReply, "Modbus RTU: Таймаут данных"});
    EXPECT_TRUE(f->Sender_Timer->Enabled());
}
