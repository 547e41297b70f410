#pragma once
// Helpers for tests of the frame layer: frames written as hex text, the record's
// buffers, and the failures a main window's failure routine reports.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "app/Main.h"
#include "app/Work.h"

using Bytes = std::vector<Byte>;

// "F7 03 00 10" -> {0xF7, 0x03, 0x00, 0x10}
inline Bytes Hex(const char* text) {
    Bytes out;
    unsigned value = 0;
    int used = 0;
    while (std::sscanf(text, " %2x%n", &value, &used) == 1) {
        out.push_back(static_cast<Byte>(value));
        text += used;
    }
    return out;
}

inline Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The frame the builder left for sending.
inline Bytes SentFrame() {
    return Bytes(MBTCPIPArgs.TxBuf, MBTCPIPArgs.TxBuf + MBTCPIPArgs.TxLen);
}

// Puts a reply into the receive buffer as a transport would.
inline void Receive(const Bytes& reply) {
    std::copy(reply.begin(), reply.end(), MBTCPIPArgs.RxBuf);
    MBTCPIPArgs.RxLen = static_cast<Word>(reply.size());
}

// What the failure routine of a main window reported: each clear() puts a request with
// a text at the head of its queue, which a failure gives up (one sending each) with its
// text.
class FailureLog {
public:
    explicit FailureLog(TMain_Form* Form) : FForm(Form) {
        FForm->Retries = 1;
        clear();
    }
    void clear() {
        FForm->RequestQueueCount = 0;
        FText.clear();
        FForm->QueueModbusRequest(0, true, &FStatus, CustomFunction5F, &FText);
    }
    std::vector<String> Texts() const {
        return FStatus == RequestFailed ? std::vector<String>{FText} : std::vector<String>{};
    }
    bool empty() const { return Texts().empty(); }
    String front() const { return empty() ? String() : FText; }
    friend bool operator==(const FailureLog& Log, const std::vector<String>& Texts) { return Log.Texts() == Texts; }
    friend void PrintTo(const FailureLog& Log, std::ostream* Out) {
        for (const String& t : Log.Texts()) *Out << '"' << t << "\" ";
    }

private:
    TMain_Form* FForm;
    Byte FStatus = RequestPending;
    String FText;
};
