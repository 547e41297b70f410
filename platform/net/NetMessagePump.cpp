/*
 * Keeps one registration with the socket waits while the pump is active, from construction until
 * SetActive(false) or destruction.
 */
#include "platform/net/NetMessagePump.h"

#include "platform/net/SocketWait.h"

TNetMessagePump::TNetMessagePump(TComponent* AOwner) : TComponent(AOwner) { SetActive(true); }

TNetMessagePump::~TNetMessagePump() { SetActive(false); }

void TNetMessagePump::SetActive(bool Value) {
    if (Value == FActive) return;
    FActive = Value;
    if (Value)
        RegisterMessagePump(FInterval);
    else
        UnregisterMessagePump(FInterval);
}

void TNetMessagePump::SetInterval(DWORD Value) {
    if (Value == 0) Value = 1;
    if (FActive) {
        // FInterval still holds the value that was registered, so the removal matches it.
        UnregisterMessagePump(FInterval);
        RegisterMessagePump(Value);
    }
    FInterval = Value;
}
