#pragma once
// While an active message pump exists, socket waits on the main thread run a pass of
// the message loop every Interval milliseconds, so timers and input keep being served
// during a connect, a read or a name lookup.
#include "platform/rtl/Component.h"

class TNetMessagePump : public TComponent {
public:
    explicit TNetMessagePump(TComponent* AOwner);
    ~TNetMessagePump() override;

    bool Active() const { return FActive; }
    void SetActive(bool Value);
    DWORD Interval() const { return FInterval; }
    void SetInterval(DWORD Value);

private:
    bool FActive = false;
    DWORD FInterval = 10;
};
