#pragma once
// Helpers for tests of the frame layer: frames written as hex text, and the record
// and links reset to a known state with the outcome of each parse recorded.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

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

// A fresh record (address 247, as the program's default) and links that record what
// the frame layer reports.
class FrameLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        MBTCPIPArgs = TMBTCPIPArgs{};
        MBTCPIPArgs.SlaveAddr = 247;
        FrameLinks.PasswordText = [this] { return password; };
        FrameLinks.ApplyReply = [this] { ++applied; };
        FrameLinks.TransactionFailed = [this](const String& text) { failures.push_back(text); };
    }
    void TearDown() override { FrameLinks = TFrameLinks{}; }

    String password;
    int applied = 0;
    std::vector<String> failures;
};
