#pragma once
// The main window whose requests are answered here: each request the dispatcher sends
// is recorded, and a serial reply carrying the given data goes through the reply parser
// to the reply application.
#include "app/ModbusCrc.h"
#include "tests/app/RequestFixture.h"

struct ReplyWindow : EngineWindow {
    // Answers the request composed last with Data: a read's byte count goes first; a
    // write's or a custom function's reply carries Data as it is.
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
};
