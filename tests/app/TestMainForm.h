#pragma once
// The main window as tests drive it: what it hands the polling client is counted, and a
// test may take the composed requests over before they reach a transport.
#include <functional>

#include "app/Main.h"

class TTestMain_Form : public TMain_Form {
public:
    using TMain_Form::TMain_Form;

    // Takes each composed request instead of the transport of the connection mode.
    std::function<void(Integer ConnMode)> TransportStartHook;
    String ClientPollErrorText;           // the text the client's error handler got last
    Integer ClientPollResponseCount = 0;  // replies the client's handler has had

    void StartTransport() override {
        if (TransportStartHook) TransportStartHook(ConnMode);
        else TMain_Form::StartTransport();
    }
    void ClientPollError(const String& Text) override {
        ClientPollErrorText = Text;
        TMain_Form::ClientPollError(Text);
    }
    void ClientPollResponse() override {
        ++ClientPollResponseCount;
        TMain_Form::ClientPollResponse();
    }
};
