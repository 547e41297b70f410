#pragma once
// A UDP client component: datagrams to Host:Port or to any address, broadcasts when
// BroadcastEnabled is on. Under the loopback guard a broadcast goes to 127.255.255.255
// and any other address outside 127.0.0.0/8 is refused.
#include "platform/rtl/Component.h"

class TNetUDPClient : public TComponent {
public:
    explicit TNetUDPClient(TComponent* AOwner);
    ~TNetUDPClient() override;

    const String& Host() const { return FHost; }
    void SetHost(const String& Value) { FHost = Value; }
    Word Port() const { return FPort; }
    void SetPort(Word Value) { FPort = Value; }
    bool BroadcastEnabled() const { return FBroadcastEnabled; }
    void SetBroadcastEnabled(bool Value);

    // Raise ENetSocketError on failure (10013 for a broadcast while not enabled, or a
    // destination the guard refuses).
    void Send(const String& AData) { SendBuffer(FHost, FPort, AData.data(), static_cast<Integer>(AData.size())); }
    void SendBuffer(const String& AHost, Word APort, const void* ABuffer, Integer AByteCount);
    void Broadcast(const void* ABuffer, Integer AByteCount, Word APort, const String& AIP = "255.255.255.255") {
        SendBuffer(AIP, APort, ABuffer, AByteCount);
    }

private:
    int Socket();

    String FHost;
    Word FPort = 0;
    bool FBroadcastEnabled = false;
    int FSocket = -1;
};
