#pragma once
// The main window as the program builds it, with the parameter catalogue in its grid:
// made once here for every fixture that drives it (alone, or with every window after it
// as the program starts), with lookups of catalogue rows by their captions and the named
// set-up steps tests start from — the line it talks on, what is queued, what is in
// flight.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/Main.h"
#include "app/SerialDrv.h"
#include "app/Work.h"
#include "app/program/ConfiguratorWindows.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/TimerComponent.h"
#include "tests/app/LineInputWait.h"
#include "tests/app/TestMainForm.h"
#include "platform/win/MessageBoxes.h"
#include "serial/SioSelCom.h"
#include "tests/support/HeadlessApp.h"

// True when the port list the main window builds will hold a port; without one it
// tells the user that a serial connection is not possible.
inline bool AnySerialPortListed() {
    for (Cardinal n = 1; n < 256; ++n)
        if (IsPortAvailable(n)) return true;
    return false;
}

// Answers the main window's note that no serial port exists, when it will come.
inline void ExpectNoPortNote(HeadlessApp& App) {
    if (!AnySerialPortListed()) App.AnswerNextBox(IDOK, "последовательных портов");
}

// Which windows are made: the main window alone (the notes of its making cleared, as
// tests look only at the boxes they cause), or every window in the program's order
// after it (the start-up's notes kept for the test).
enum class MadeWindows { MainOnly, All };

struct MainWindow {
    explicit MainWindow(MadeWindows Made = MadeWindows::MainOnly) {
        if (Made == MadeWindows::All) CreateWindowsAfterMain(app.App());
        else app.ClearBoxes();
    }

    HeadlessApp app;
    TTestMain_Form* form = (ExpectNoPortNote(app), app.CreateForm<TTestMain_Form>());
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
};
