#pragma once
// The main window as the program builds it, with the parameter catalogue in its grid:
// the one fixture of the tests that drive it (alone, or with every window after it as
// the program starts). It looks catalogue rows up by their captions and names the steps
// tests start from and act by, so that a test reads as the steps it takes:
//   the line it talks on: OnComPort, OnSerialLine, OnLoopback, OnTCP, OnUDP, ByHostName
//   what is queued and open: NoTransactionOpen, OneSendingEach, DropQueuedRequests,
//     Settle, UsedFromMainWindow, and a read handed to the transport (Read)
//   the engine's requests taken over: RecordRequests, then Tick, Send, and answers to
//     them (Reply, Answer)
//   the serial line: Driver, WaitForInput, EndSerialTransaction, and a change of the
//     serial settings as the grid's Write button makes it (StartSerialSettingsChange,
//     RunSerialSettingsChange)
//   the UDP listener: CountDatagrams
// FrameLayerTest at the end is the same window as the fixture of the frame layer's tests.
// Fixtures that need a world around the window build on it: StartedConfigurator (every
// window, ConfiguratorFixture.h) and the client's and calibration's fixtures on that,
// ParameterGridWindow (the window shown under the Russian formats, ParameterGridFixture.h).
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/Main.h"
#include "app/ModbusCrc.h"
#include "app/SerialDrv.h"
#include "app/Work.h"
#include "app/program/ConfiguratorWindows.h"
#include "platform/net/NetUDPServer.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/TimerComponent.h"
#include "tests/app/LineInputWait.h"
#include "tests/app/TestMainForm.h"
#include "platform/win/MessageBoxes.h"
#include "serial/SioSelCom.h"
#include "tests/app/FrameBytes.h"
#include "tests/support/HeadlessApp.h"

// True when the port list the main window builds will hold a port; without one it
// tells the user that a serial connection is not possible.
inline bool AnySerialPortListed() {
    for (Cardinal n = 1; n < 256; ++n)
        if (IsPortAvailable(n)) return true;
    return false;
}

// Answers the main window's note that no serial port exists, when it will come: with a
// click, or with the press of ClosingKey.
inline void ExpectNoPortNote(HeadlessApp& App, Word ClosingKey = 0) {
    if (AnySerialPortListed()) return;
    if (ClosingKey != 0) App.AnswerNextBoxByKey(ClosingKey, IDOK, "последовательных портов");
    else App.AnswerNextBox(IDOK, "последовательных портов");
}

// The line settings of one serial transaction as the port had them.
struct LineSettings {
    DWORD baud;
    int parity;
    bool operator==(const LineSettings&) const = default;
};

// Which windows are made: the main window alone (the notes of its making cleared, as
// tests look only at the boxes they cause), or every window in the program's order
// after it (the start-up's notes kept for the test).
enum class MadeWindows { MainOnly, All };

// Whether the settings file will not be read at the start, which the main window then says.
enum class SettingsRead { Read, NotRead };

// Answers the main window's note that the settings file was not read, when it will come.
inline void ExpectNotReadNote(HeadlessApp& App, SettingsRead Settings) {
    if (Settings == SettingsRead::NotRead) App.AnswerNextBox(IDOK, "Ошибка чтения файла");
}

struct MainWindow {
    // PortNoteKey: the key whose press closes the note that no serial port exists (0: a click).
    explicit MainWindow(MadeWindows Made = MadeWindows::MainOnly, SettingsRead Settings = SettingsRead::Read,
                        Word PortNoteKey = 0)
        : form((ExpectNoPortNote(app, PortNoteKey), ExpectNotReadNote(app, Settings),
                app.CreateForm<TTestMain_Form>())) {
        if (Made == MadeWindows::All) CreateWindowsAfterMain(app.App());
        else app.ClearBoxes();
    }

    HeadlessApp app;
    TTestMain_Form* form;
    TRedIzevozUvuv* grid = form->Pars_RedIzevozUvuv;
    std::vector<std::vector<Byte>>& replies = form->Replies;
    std::vector<Word>& replySerials = form->ReplySerials;

    // The slot of the Nth row (from 0) with this caption; -1 when there is none.
    Integer SlotOf(const String& Caption, int Nth = 0) const {
        for (Integer s = 0; s < form->ParameterSlotCount; ++s) {
            const TParameterSlot& slot = form->ParameterSlots[s];
            const String& name = slot.Int ? slot.Int->Name : slot.Float ? slot.Float->Name
                               : slot.IPAddr ? slot.IPAddr->Name : slot.Text->Name;
            if (name == Caption && Nth-- == 0) return s;
        }
        return -1;
    }
    // The grid row the captioned parameter is drawn in now; -1 when there is none.
    Integer RowOf(const String& Caption, int Nth = 0) const {
        Integer s = SlotOf(Caption, Nth);
        return s < 0 ? -1 : *form->ParameterSlots[s].RowField();
    }
    IntParameter& Int(const String& Caption) { return *form->ParameterSlots[SlotOf(Caption)].Int; }
    const ParameterGroup& Group(Integer Number) const {
        return form->ParameterGroups[form->CatalogueGroups[Number]];
    }

    // Set-up steps.

    // No transaction open: the request and reply record as at start.
    void NoTransactionOpen() { MBTCPIPArgs = TMBTCPIPArgs{}; }
    // Serial mode on COM Number, the only port in the list.
    void OnComPort(int Number) {
        form->ConnMode = SerialMode;
        form->CommPortTable = {static_cast<SerialDrv::TComPortNumber>(Number - 1)};
        form->CommPort_index = 0;
    }
    // The instrument at Address on COM Number at 9600 baud.
    void OnSerialLine(int Number, Byte Address = 247) {
        OnComPort(Number);
        form->BoudRate_index = 3;  // 9600
        form->NetAddr = Address;
    }
    // A network mode, the instrument at the loopback address.
    void OnLoopback(TConnectionMode Mode) {
        form->ConnMode = Mode;
        form->DevIP = "127.000.000.001";
    }
    // Modbus TCP to the loopback Port; the framing (Modbus TCP or RTU frames) as set
    // unless given.
    void OnTCP(int Port, std::optional<bool> ModbusTCPFraming = std::nullopt) {
        OnLoopback(ModbusTCPMode);
        form->DevPort = IntToStr(Port);
        if (ModbusTCPFraming) form->MBTCPIP_RTU = *ModbusTCPFraming;
    }
    // The UDP protocol to the loopback instrument of serial number Serial.
    void OnUDP(Word Serial) {
        OnLoopback(UDPMode);
        form->SerNum = Serial;
    }
    // The instrument reached by its host name rather than its address.
    void ByHostName(const String& Name) {
        form->Domen_IP_Mode = true;
        form->DomenName = Name;
    }
    // Each request goes out once: a failure gives it up at once.
    void OneSendingEach() { form->Retries = 1; }
    // Nothing queued (the reads a window's opening queued are dropped).
    void DropQueuedRequests() { form->RequestQueueCount = 0; }
    // The start-up's work done: the message loop idle, the reads it queued dropped and
    // its notes cleared.
    void Settle() {
        app.RunUntilIdle();
        DropQueuedRequests();
        app.ClearBoxes();
    }
    // The instrument used from the main window: the connection window no longer waits on
    // its replies.
    void UsedFromMainWindow() { form->ConnectionWindowVisible = false; }
    // A read of the captioned row queued and handed to the transport by one tick of the
    // dispatcher.
    void Read(const String& Caption, Byte* Status = nullptr, String* Text = nullptr) {
        ASSERT_TRUE(form->QueueModbusRequest(SlotOf(Caption), true, Status, 0, Text)) << Caption;
        form->Sender_TimerTimer(form->Sender_Timer);
    }
    // Waits (for real, bounded) until the open serial line holds Count bytes of a reply.
    bool WaitForInput(DWORD Count) { return WaitForLineInput(form->Main_SerialPortDriver, Count); }

    // The engine's requests taken over.

    // Every request the composer hands to the transport is framed as a serial frame and
    // kept in frames, the connection mode it was started in in modes; none goes out. No
    // transaction is open.
    void RecordRequests() {
        NoTransactionOpen();
        form->TransportStartHook = [this](Integer Mode) {
            modes.push_back(Mode);
            frames.push_back(form->FrameRequest(RTUFrame) ? SentFrame() : Bytes{});
        };
    }
    std::vector<Bytes> frames;
    std::vector<Integer> modes;

    // One tick of the dispatch timer.
    void Tick() { form->Sender_TimerTimer(form->Sender_Timer); }

    // Queues one request for the captioned row and sends it; the frame it made.
    Bytes Send(const String& Caption, bool Read, int Nth = 0) {
        DropQueuedRequests();
        frames.clear();
        EXPECT_TRUE(form->QueueModbusRequest(SlotOf(Caption, Nth), Read, nullptr, 0, nullptr)) << Caption;
        Tick();
        return frames.empty() ? Bytes{} : frames.back();
    }

    // Answers the request composed last with Data, as a serial reply through the reply
    // parser: a read's byte count goes first; a write's or a custom function's reply
    // carries Data as it is.
    void Reply(const Bytes& Data) {
        const TMBTCPIPArgs& a = MBTCPIPArgs;
        Bytes part{a.SlaveAddr, a.FuncCode};
        if (a.FuncCode >= 2 && a.FuncCode <= 4) part.push_back(static_cast<Byte>(Data.size()));
        part.insert(part.end(), Data.begin(), Data.end());
        const Word crc = ModbusCRC16(part.data(), static_cast<Integer>(part.size()));
        part.push_back(static_cast<Byte>(crc));
        part.push_back(static_cast<Byte>(crc >> 8));
        Receive(part);
        form->TakeReply(ParseModbusReply(RTUFrame));
    }
    // Reads the captioned row alone and answers with Data.
    void Answer(const String& Caption, const char* Data, int Nth = 0) {
        Send(Caption, true, Nth);
        Reply(Hex(Data));
    }

    String ValueCell(const String& Caption) { return grid->Cells(3, RowOf(Caption)); }
    String StatusCell(const String& Caption) { return grid->Cells(6, RowOf(Caption)); }
    // The status column of every row, to see that nothing wrote it.
    std::vector<String> StatusColumn() {
        std::vector<String> out;
        for (int r = 0; r < grid->RowCount(); ++r) out.push_back(grid->Cells(6, r));
        return out;
    }
    Integer GroupIndexOf(Integer Slot) const { return form->GroupOfOpenFlag(form->ParameterSlots[Slot].GroupOpen()); }

    // The serial line.

    SerialDrv::TSerialPortDriver* Driver() const { return form->Main_SerialPortDriver; }

    // Ends an open serial transaction as if its reply had come, without one.
    void EndSerialTransaction() {
        form->MBTimeout_Timer->SetEnabled(false);
        Driver()->Disconnect();
        form->SerialBusy = false;
        DropQueuedRequests();
    }

    // A change of the captioned serial setting (address, speed or parity) to list entry
    // NewIndex, as the grid's Write button starts it: reads of the two other settings and
    // the serial number, then the write.
    void StartSerialSettingsChange(const String& Caption, Integer NewIndex) {
        TMain_Form* f = form;
        Int(Caption).Value = NewIndex;
        grid->SetCells(3, RowOf(Caption), Int(Caption).List->Strings(NewIndex));
        for (const char* other : {"Сетевой адрес", "Скорость", "Четность"}) {
            if (Caption != other) {
                ASSERT_TRUE(f->QueueModbusRequest(SlotOf(other), true, nullptr, 0, nullptr));
            }
        }
        ASSERT_TRUE(f->QueueModbusRequest(SlotOf("Серийный номер"), true, nullptr, 0, nullptr));
        ASSERT_TRUE(f->QueueModbusRequest(SlotOf(Caption), false, nullptr, 0, nullptr));
        f->NetChangeStep = NetChangeFirstRead;
        grid->SetEnabled(false);
        f->Sender_Timer->SetEnabled(true);
    }
    std::vector<LineSettings> lines;  // of each transaction of the change, in order
    // Runs the clock until the change has ended, waiting (for real, bounded) for each
    // reply to reach the port before the driver looks for it.
    void RunSerialSettingsChange() {
        SerialDrv::TSerialPortDriver* driver = form->Main_SerialPortDriver;
        bool wasOpen = false;
        for (int step = 0; step < 20000 && (form->NetChangeStep != 0 || form->RequestQueueCount > 0); ++step) {
            const bool open = driver->Connected();
            if (open && !wasOpen) {
                DCB dcb;
                if (GetCommState(driver->ComHandle(), &dcb)) lines.push_back({dcb.BaudRate, dcb.Parity});
            }
            wasOpen = open;
            if (open) WaitForInput(7);
            app.Advance(10);
        }
    }

    // The UDP listener.

    // Counts in datagrams every datagram the search listener hands over.
    void CountDatagrams() {
        TNetUDPServer* server = form->UDPSearch_NetUDPServer;
        TUDPReadEvent inner = server->OnUDPRead;
        server->OnUDPRead = [this, inner](TObject* Sender, const std::vector<Byte>& Data,
                                          const TNetSocketBinding& Binding) {
            ++datagrams;
            inner(Sender, Data, Binding);
        };
    }
    int datagrams = 0;
};

// The main window as the fixture of the frame layer's tests: a fresh record (address 247,
// as the program's default), a password link, and a failure routine that takes the faults.
class FrameLayerTest : public ::testing::Test, public MainWindow {
protected:
    void SetUp() override {
        NoTransactionOpen();
        MBTCPIPArgs.SlaveAddr = 247;
        FrameLinks.PasswordText = [this] { return password; };
    }
    void TearDown() override { FrameLinks = TFrameLinks{}; }

    String password;
    FailureLog failures{form};
    // Good replies applied so far.
    size_t applied() const { return form->Replies.size(); }
};
