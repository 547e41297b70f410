#pragma once
// A UDP server component: listens on its bindings while Active; a listener thread hands
// each datagram to the main thread, where OnUDPRead runs with the bytes and the binding
// (its peer set to the sender). It never shares a port (no SO_REUSEADDR), so a second
// server on a port in use fails to activate.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/Component.h"

// One address and port the server listens on; in OnUDPRead also the sender's.
struct TNetSocketBinding {
    String IP = "0.0.0.0";
    Word Port = 0;
    String PeerIP;
    Word PeerPort = 0;
};

using TUDPReadEvent =
    std::function<void(TObject* Sender, const std::vector<Byte>& AData, const TNetSocketBinding& ABinding)>;

class TNetUDPServer : public TComponent {
public:
    explicit TNetUDPServer(TComponent* AOwner);
    ~TNetUDPServer() override;

    // The bindings; without any, the server listens on 0.0.0.0:DefaultPort.
    std::vector<TNetSocketBinding>& Bindings() { return FBindings; }
    TNetSocketBinding& AddBinding(const String& AIP, Word APort);
    Word DefaultPort() const { return FDefaultPort; }
    void SetDefaultPort(Word Value) { FDefaultPort = Value; }
    bool BroadcastEnabled() const { return FBroadcastEnabled; }
    void SetBroadcastEnabled(bool Value) { FBroadcastEnabled = Value; }

    bool Active() const { return FListener != nullptr; }
    // Activation binds every binding or none; raises ENetSocketError (10048 when a
    // port is in use) with the address in its text. Deactivation drops datagrams not
    // yet handed over.
    void SetActive(bool Value);

    // The port actually bound for a binding (useful when it asked for port 0).
    Word BoundPort(int Index) const;

    // At most this many datagrams, and this many bytes of them, wait for the main
    // thread (a search brings a few hundred short replies at most); the listener drops
    // and counts what comes beyond. Once handed over, a flood's memory is given back.
    static constexpr int MaxWaitingDatagrams = 4096;
    static constexpr std::size_t MaxWaitingBytes = std::size_t{4} << 20;
    // Datagrams received and not yet handed to OnUDPRead, what they hold (their bytes
    // and records), and those dropped since activation because the queue was full.
    int WaitingDatagrams() const;
    std::size_t WaitingBytes() const;
    Int64 DroppedDatagrams() const;

    TUDPReadEvent OnUDPRead;

private:
    struct TListener;
    void Deliver(const std::vector<Byte>& Data, const TNetSocketBinding& Binding);

    std::vector<TNetSocketBinding> FBindings;
    Word FDefaultPort = 0;
    bool FBroadcastEnabled = false;
    std::unique_ptr<TListener> FListener;
};
