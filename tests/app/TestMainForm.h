#pragma once
// The main window as tests drive it: what it hands the polling client is counted, the
// data of every good reply it applies is kept, and a test may take the composed
// requests over before they reach a transport.
#include <functional>
#include <span>
#include <vector>

#include "app/Main.h"
#include "app/Work.h"

class TTestMain_Form : public TMain_Form {
public:
    using TMain_Form::TMain_Form;

    // Takes each composed request instead of the transport of the connection mode.
    std::function<void(Integer ConnMode)> TransportStartHook;
    String ClientPollErrorText;           // the text the client's error handler got last
    Integer ClientPollResponseCount = 0;  // replies the client's handler has had
    std::vector<std::vector<Byte>> Replies;
    std::vector<Word> ReplySerials;  // the serial number each UDP reply came from

    void StartTransport() override {
        if (TransportStartHook) TransportStartHook(ConnMode);
        else TMain_Form::StartTransport();
    }
    void ClientPollError(const String& Text) override {
        ClientPollErrorText = Text;
        TMain_Form::ClientPollError(Text);
    }
    void ClientPollResponse(std::span<const Byte> Data) override {
        ++ClientPollResponseCount;
        TMain_Form::ClientPollResponse(Data);
    }
    void ApplyReply(const TModbusReply& Reply) override {
        Replies.emplace_back(Reply.Data.begin(), Reply.Data.end());
        ReplySerials.push_back(MBTCPIPArgs.ReplySerNum);
        TMain_Form::ApplyReply(Reply);
    }
};
