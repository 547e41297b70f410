#pragma once
// A TCP client component: connect to Host:Port with a time-out (OnConnected runs inside
// Connect), write, read with a time-out, disconnect (OnDisconnected). Waits are real
// and keep the message loop running while a TNetMessagePump is active.
#include <vector>

#include "platform/rtl/Component.h"

class TNetTCPClient : public TComponent {
public:
    explicit TNetTCPClient(TComponent* AOwner);
    ~TNetTCPClient() override;  // closes without events

    const String& Host() const { return FHost; }
    void SetHost(const String& Value) { FHost = Value; }
    Word Port() const { return FPort; }
    void SetPort(Word Value) { FPort = Value; }
    // Nagle's algorithm (send small writes together); off sends each write at once.
    bool UseNagle() const { return FUseNagle; }
    void SetUseNagle(bool Value) { FUseNagle = Value; }
    // Milliseconds; 0 waits as long as the system does.
    Integer ConnectTimeout() const { return FConnectTimeout; }
    void SetConnectTimeout(Integer Value) { FConnectTimeout = Value; }
    // Milliseconds for ReadBuffer; 0 waits without limit.
    Integer ReadTimeout() const { return FReadTimeout; }
    void SetReadTimeout(Integer Value) { FReadTimeout = Value; }

    // Raises ENetSocketError: 10061 refused, 10060 time-out, 11001 unknown host,
    // 10013 refused by the loopback guard.
    void Connect();
    void Connect(Integer ATimeout);
    // Closes the connection and fires OnDisconnected; nothing when not connected.
    void Disconnect();
    bool Connected() const { return FSocket >= 0; }

    // Sends every byte (waiting while the system's buffer is full).
    void WriteBuffer(const void* ABuffer, Integer AByteCount);
    void Write(const String& AText) { WriteBuffer(AText.data(), static_cast<Integer>(AText.size())); }

    // Waits up to ATimeout ms for data and moves what has arrived into the input
    // buffer; returns the bytes moved, 0 when none came in time (LastError 10060) or
    // the peer closed (then the client is disconnected).
    Integer ReadFromStack(Integer ATimeout);
    // Reads exactly AByteCount bytes (input buffer first), waiting up to ReadTimeout
    // for the rest; raises ENetSocketError 10060 on time-out, 10054 when the peer
    // closes first (the client is then disconnected).
    void ReadBuffer(void* ABuffer, Integer AByteCount);
    Integer InputBufferSize() const { return static_cast<Integer>(FInput.size()); }
    // Takes up to AMaxCount bytes out of the input buffer; returns how many.
    Integer ExtractInput(void* ABuffer, Integer AMaxCount);
    // The socket error of the last read that came back empty (0 after data).
    int LastError() const { return FLastError; }

    TNotifyEvent OnConnected;
    TNotifyEvent OnDisconnected;

private:
    void CloseSocket();
    void RequireConnected() const;
    // Receives what is waiting into the input buffer; false when the peer closed.
    bool ReceiveWaiting();

    String FHost;
    Word FPort = 0;
    bool FUseNagle = true;
    Integer FConnectTimeout = 0;
    Integer FReadTimeout = 0;
    int FSocket = -1;
    int FLastError = 0;
    std::vector<Byte> FInput;
};
