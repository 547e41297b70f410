#pragma once
// The client polling through the configurator's engine, with a stand-in instrument
// answering each request the moment the transport would send it (as the TCP transport
// does inside its send), on the manual clock.
#include <cstring>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/rtl/Clock.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/TimerComponent.h"
#include "tests/app/FrameBytes.h"
#include "tests/app/client/ClientFixture.h"

// One request as the engine composed it, and when it went out.
struct PollRequest {
    Byte Address = 0;
    Byte Function = 0;
    Cardinal Start = 0;
    Cardinal Count = 0;
    String IP, Port, Domain;
    bool ByName = false;
    std::uint64_t At = 0;
};

// The data of a reply, or the engine's text of a failure.
struct PollAnswer {
    PollAnswer(Bytes D, String F = "") : Data(std::move(D)), Failure(std::move(F)) {}
    Bytes Data;
    String Failure;
};
using PollResponder = std::function<PollAnswer(const PollRequest&)>;

// Singles as an instrument sends them, high byte first.
inline Bytes SinglesBytes(std::initializer_list<float> Values) {
    Bytes out;
    for (float v : Values) {
        Cardinal bits = 0;
        std::memcpy(&bits, &v, 4);
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<Byte>(bits >> shift));
    }
    return out;
}

// A transmitter with set points 55.5 / 45 / 35 / 25, a characteristic of true/measured
// 10/12 and 90/88 for humidity and 0/0 and 100/100 for temperature, sensor type 14 and
// the range 4..20.
inline PollAnswer PlainInstrument(const PollRequest& R) {
    switch (R.Start) {
    case 22: return {SinglesBytes({38.6f})};
    case 34: return {SinglesBytes({21.5f})};
    case 0: return {SinglesBytes({12.25f})};
    case 38: return {Hex("5D 01")};
    case 784: return {SinglesBytes({55.5f, 45, 35, 25})};
    case 68: return {SinglesBytes({10, 12, 90, 0, 0, 0, 88, 0, 0, 100, 100})};
    case 32: return {Hex("00 0E")};
    case 44: return {SinglesBytes({4, 20})};
    default: return {{}, "unexpected register"};
    }
}

struct PollingClient : StartedClient {
    TSavedFormatSettings savedFormats;
    std::vector<PollRequest> requests;
    PollResponder responder = PlainInstrument;
    static constexpr Cardinal StepMs = 20;

    // The client polling Addresses (each at 127.0.0.<address>:1502) in ClientMode.
    explicit PollingClient(const std::vector<Integer>& Addresses, Byte ClientMode = 0, Integer Period = 1,
                           Integer Days = 1, const String& Folder = "") {
        SetFormatSettings(RussianFormatSettings());
        main->TransportStartHook = [this](Integer) { Answer(); };
        auto block = EmptyBlock();
        block->ClientMode = ClientMode;
        block->PollPeriod = Period;
        block->DaysPerFile = Days;
        SetFieldText(block->ArcPathName, Folder);
        for (Integer a : Addresses) {
            TZUVDeviceSettings& d = block->Device(a);
            d.Polled = 1;
            d.Shown = 1;
            d.IPAddress = {127, 0, 0, static_cast<Byte>(a)};
            d.Port = 1502;
            d.Colour = 255;
        }
        EXPECT_TRUE(client->ApplyClientSettings(*block, true));
        // The transports set the step timer's interval on every send; this one does so once.
        main->SetClientPollInterval(StepMs);
        app.ClearBoxes();  // the tests look only at the boxes they cause
    }

    void Answer() {
        const TMBTCPIPArgs& a = MBTCPIPArgs;
        requests.push_back({a.SlaveAddr, a.FuncCode, a.StartReg, a.RegCount, a.IPText, a.PortText, a.DomainText,
                            a.ResolveName, Clock().Milliseconds()});
        const PollAnswer answer = responder(requests.back());
        if (!answer.Failure.empty()) {
            main->TransactionFailed({NoGoodReply, answer.Failure});
            return;
        }
        main->ApplyReply({true, {}, answer.Data});
    }

    void Start() { client->ZUVClient_ZEVButtonPanelButtonClick(nullptr, nullptr, StartPollButton); }
    void Stop() { client->ZUVClient_ZEVButtonPanelButtonClick(nullptr, nullptr, StopPollButton); }

    Integer Records() const { return client->ClientArchive ? client->ClientArchive->RecordCount : 0; }
    // Runs the clock until Cycles more cycles have ended.
    void RunCycles(Integer Cycles) {
        const Integer target = Records() + Cycles;
        for (int guard = 0; guard < 100000 && Records() < target && client->ClientPolling; ++guard) app.Advance(10);
        ASSERT_EQ(Records(), target);
    }
    // Runs the clock until Count requests have gone out.
    void RunUntilSent(size_t Count) {
        for (int guard = 0; guard < 100000 && requests.size() < Count && client->ClientPolling; ++guard) app.Advance(10);
        ASSERT_EQ(requests.size(), Count);
    }
    // The starting registers of the requests from From on.
    std::vector<Cardinal> Starts(size_t From = 0) const {
        std::vector<Cardinal> starts;
        for (size_t i = From; i < requests.size(); ++i) starts.push_back(requests[i].Start);
        return starts;
    }
    const TClientSample& Sample(Integer Record, Integer Entry) const {
        return client->ClientArchive->Records[static_cast<size_t>(Record)].Samples[static_cast<size_t>(Entry)];
    }
    // Bytes of a device record as the block's file form holds them.
    Bytes RecordBytes(Integer Address, Integer Offset, Integer Count) const {
        Bytes block(ClientSettingsSize);
        WriteClientSettings(client->ZUVClientSettings, block.data());
        const Integer at = ClientSettingsHeaderSize + (Address - FirstClientAddress) * ClientDeviceRecordSize + Offset;
        return Bytes(block.begin() + at, block.begin() + at + Count);
    }
};

// The little-endian bytes of singles, as a record keeps them.
inline Bytes StoredSingles(std::initializer_list<float> Values) {
    Bytes out;
    for (float v : Values) {
        Byte b[4];
        std::memcpy(b, &v, 4);
        out.insert(out.end(), b, b + 4);
    }
    return out;
}
