#pragma once
// How a transaction ended without a good reply: the kind of failure, which the place
// that met it gives, and the text the status cell and the boxes show. The failure
// routine decides by the kind alone what to do next.
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

enum TFailureKind : Byte {
    NoGoodReply,     // a time-out, a faulty reply, a port that would not open, a request not sent
    SocketFailure,   // the socket layer raised an error: a scan stops on it
    ConnectTimeout,  // the socket layer's connection time-out: a socket failure not sent again
};

struct TTransactionFailure {
    TFailureKind Kind = NoGoodReply;
    String Text;
};

// The failure of a network exchange that raised E: its kind by the socket error E
// carries, its text the socket layer's message after WinsockErrorPrefix.
TTransactionFailure SocketFailureOf(const Exception& E);
