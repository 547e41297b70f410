/*
 * Carries a failure from the system's errno to something a caller can catch or show. An errno is
 * first mapped to a platform number, the number picks a Russian text, and the exception keeps the
 * number beside the message. The mapping is many-to-one, so the errno cannot be recovered from the
 * exception.
 */
#include "platform/net/SocketErrors.h"

#include <cerrno>
#include <string>

int SocketErrorFromErrno(int Errno) {
    switch (Errno) {
    // Needed because callers also convert "no error": without it 0 would reach the default and
    // become WSAEINVAL.
    case 0: return 0;
    case EINTR: return WSAEINTR;
    case EBADF: return WSAENOTSOCK;
    case EACCES:
    case EPERM: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EINVAL: return WSAEINVAL;
    case EMFILE:
    case ENFILE: return WSAEMFILE;
    // EWOULDBLOCK has the same value as EAGAIN on Linux, so a case of its own would not compile
    // there.
    case EAGAIN: return WSAEWOULDBLOCK;
    case EINPROGRESS: return WSAEWOULDBLOCK;  // a non-blocking connect under way
    case EALREADY: return WSAEALREADY;
    case ENOTSOCK: return WSAENOTSOCK;
    case EDESTADDRREQ: return WSAEDESTADDRREQ;
    case EMSGSIZE: return WSAEMSGSIZE;
    case EPROTOTYPE: return WSAEPROTOTYPE;
    case ENOPROTOOPT: return WSAENOPROTOOPT;
    case EPROTONOSUPPORT: return WSAEPROTONOSUPPORT;
    case ESOCKTNOSUPPORT: return WSAESOCKTNOSUPPORT;
    case EOPNOTSUPP: return WSAEOPNOTSUPP;
    case EPFNOSUPPORT: return WSAEPFNOSUPPORT;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ENETRESET: return WSAENETRESET;
    case ECONNABORTED: return WSAECONNABORTED;
    case ECONNRESET:
    // Writing to a connection already shut gives EPIPE; callers see it as a reset, 10054.
    case EPIPE: return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM: return WSAENOBUFS;
    case EISCONN: return WSAEISCONN;
    case ENOTCONN: return WSAENOTCONN;
    case ESHUTDOWN: return WSAESHUTDOWN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case EHOSTDOWN: return WSAEHOSTDOWN;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    // An errno not listed, EIO for one, is reported as an invalid argument.
    default: return WSAEINVAL;
    }
}

namespace {
const char* Description(int code) {
    switch (code) {
    case WSAEINTR: return "вызов прерван";
    case WSAEACCES: return "доступ запрещён";
    case WSAEFAULT: return "неверный адрес";
    case WSAEINVAL: return "неверный аргумент";
    case WSAEMFILE: return "слишком много открытых сокетов";
    case WSAEWOULDBLOCK: return "операция не может быть выполнена немедленно";
    case WSAEALREADY: return "операция уже выполняется";
    case WSAENOTSOCK: return "объект не является сокетом";
    case WSAEMSGSIZE: return "сообщение слишком длинное";
    case WSAENOPROTOOPT: return "неверный параметр протокола";
    case WSAEADDRINUSE: return "адрес уже используется";
    case WSAEADDRNOTAVAIL: return "адрес недоступен";
    case WSAENETDOWN: return "сеть не работает";
    case WSAENETUNREACH: return "сеть недоступна";
    case WSAECONNABORTED: return "соединение прервано";
    case WSAECONNRESET: return "соединение разорвано удалённой стороной";
    case WSAENOBUFS: return "нет места в буфере";
    case WSAEISCONN: return "сокет уже подключён";
    case WSAENOTCONN: return "сокет не подключён";
    case WSAESHUTDOWN: return "передача после закрытия сокета невозможна";
    case WSAETIMEDOUT: return "время ожидания истекло";
    case WSAECONNREFUSED: return "в подключении отказано";
    case WSAEHOSTUNREACH: return "узел недоступен";
    case WSANOTINITIALISED: return "библиотека сокетов не инициализирована";
    case WSAHOST_NOT_FOUND: return "узел не найден";
    case WSATRY_AGAIN: return "имя узла не получено вовремя";
    case WSANO_DATA: return "нет адреса для этого имени";
    // Several numbers the mapping can produce, such as WSAEHOSTDOWN, have no text of their own and
    // end here; SocketErrorText(10064) gives "Ошибка сокета № 10064: ошибка сокета", so the number
    // still tells them apart.
    default: return "ошибка сокета";
    }
}
}  // namespace

String SocketErrorText(int Code) {
    return "Ошибка сокета № " + std::to_string(Code) + ": " + Description(Code);
}

// A given Msg replaces the standard text whole, so a caller wanting the number shown must put it
// in, as ResolveHostOrRaise does. The base is built before FCode is set, hence the use of the
// parameter Code.
ENetSocketError::ENetSocketError(int Code, const String& Msg)
    : Exception(Msg.empty() ? SocketErrorText(Code) : Msg), FCode(Code) {}

// Errno is passed by value, so later system calls cannot change it: ECONNREFUSED is thrown as
// 10061.
void RaiseSocketErrno(int Errno) { throw ENetSocketError(SocketErrorFromErrno(Errno)); }
