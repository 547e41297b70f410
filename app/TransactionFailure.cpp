// The kind of a network exchange's failure, read from the socket error it raised.
#include "app/TransactionFailure.h"

#include "app/SharedTexts.h"
#include "platform/net/SocketErrors.h"

TTransactionFailure SocketFailureOf(const Exception& E) {
    const auto* socketError = dynamic_cast<const ENetSocketError*>(&E);
    const bool timedOut = socketError != nullptr && socketError->ErrorCode() == WSAETIMEDOUT;
    return {timedOut ? ConnectTimeout : SocketFailure, WinsockErrorPrefix + E.Message()};
}
