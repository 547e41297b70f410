#pragma once
// The set-up the program's serial drivers give a line they have opened: speed, frame,
// handshaking and queue sizes, applied in one go.
#include "platform/comm/CommApi.h"

struct TLineSetup {
    DWORD BaudRate = CBR_9600;    // bits per second
    Byte DataBits = 8;            // 5 to 8
    Byte Parity = NOPARITY;       // generated on sending; received parity errors are not checked
    Byte StopBits = ONESTOPBIT;
    bool RtsCtsHandshaking = false;
    bool XonXoffHandshaking = false;
    bool DTROnOpen = false;       // raise DTR with the line
    DWORD InQueueSize = 0;        // the XON limit is a quarter of it
    DWORD OutQueueSize = 0;
};

// Sets an open line up: its control block (XON and XOFF the usual 17 and 19), its
// queues emptied both ways with any transfer under way cancelled, then the queues' sizes.
void ApplyLineSetup(HANDLE Line, const TLineSetup& Setup);
