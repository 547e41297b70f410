/*
 * Builds a device control block from a set-up record and applies it to an open line, followed by
 * the purge and then the queue sizes.
 */
#include "platform/comm/LineSetup.h"

namespace {

DCB LineSetupDCB(const TLineSetup& Setup) {
    DCB dcb;
    dcb.DCBlength = 28;
    dcb.BaudRate = Setup.BaudRate;
    dcb.fBinary = 1;
    dcb.fParity = 0;
    if (Setup.DTROnOpen) dcb.fDtrControl = DTR_CONTROL_ENABLE;
    if (Setup.RtsCtsHandshaking) {
        dcb.fOutxCtsFlow = 1;
        dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
    }
    if (Setup.XonXoffHandshaking) {
        dcb.fOutX = 1;
        dcb.fInX = 1;
    }
    // A quarter of the input queue, so 4096 gives 1024 and the default size of 0 gives 0.
    dcb.XonLim = static_cast<Word>(Setup.InQueueSize / 4);
    dcb.XoffLim = 1;
    dcb.ByteSize = Setup.DataBits;
    dcb.Parity = Setup.Parity;
    dcb.StopBits = Setup.StopBits;
    dcb.XonChar = 17;
    dcb.XoffChar = 19;
    return dcb;
}

}  // namespace

void ApplyLineSetup(HANDLE Line, const TLineSetup& Setup) {
    const DCB dcb = LineSetupDCB(Setup);
    SetCommState(Line, &dcb);
    PurgeComm(Line, PURGE_TXABORT | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_RXCLEAR);
    SetupComm(Line, Setup.InQueueSize, Setup.OutQueueSize);
}
