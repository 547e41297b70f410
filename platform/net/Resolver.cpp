/*
 * Tries the permitted sources of an address in turn and stops at the first that answers, giving a
 * result code and an out parameter. The name lists are read afresh on each call, and nothing is
 * cached. Only the system's lookup uses the time-out: it runs on a detached thread that shares a
 * small locked state with the waiting caller. ResolveHostOrRaise turns a non-zero code into an
 * exception that names the host.
 */
#include "platform/net/Resolver.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/net/Address.h"
#include "platform/net/LoopbackGuard.h"
#include "platform/net/SocketErrors.h"
#include "platform/net/SocketWait.h"

namespace {
// Folds only ASCII A-Z, by adding 32 ('A' 65 becomes 'a' 97), so the locale plays no part; other
// bytes must match exactly.
bool SameNameIgnoringCase(const String& a, const String& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

// NET_HOSTS: "name=address;name=address".
bool FromTestMap(const String& name, std::uint32_t& address) {
    const char* map = std::getenv("NET_HOSTS");
    if (map == nullptr) return false;
    std::stringstream entries(map);
    String entry;
    while (std::getline(entries, entry, ';')) {
        auto eq = entry.find('=');
        if (eq == String::npos) continue;
        if (SameNameIgnoringCase(entry.substr(0, eq), name) && ParseDottedIPv4(entry.substr(eq + 1), address))
            return true;
    }
    return false;
}

// The first matching line wins, and address is written only then. A file that cannot be opened
// yields no lines, hence false.
bool FromHostsFile(const String& name, std::uint32_t& address) {
    std::ifstream hosts("/etc/hosts");
    String line;
    while (std::getline(hosts, line)) {
        auto hash = line.find('#');
        if (hash != String::npos) line.erase(hash);
        std::stringstream fields(line);
        String ip, alias;
        if (!(fields >> ip)) continue;
        std::uint32_t value;
        if (!ParseDottedIPv4(ip, value)) continue;
        while (fields >> alias) {
            if (SameNameIgnoringCase(alias, name)) {
                address = value;
                return true;
            }
        }
    }
    return false;
}

// The system's resolver, on a thread of its own so the wait can end on time; a late
// answer is dropped with the shared state.
int FromSystem(const String& name, std::uint32_t& address, DWORD timeoutMs) {
    struct Lookup {
        std::mutex Lock;
        std::condition_variable Done;
        bool Finished = false;
        int Result = WSAHOST_NOT_FOUND;
        std::uint32_t Address = 0;
    };
    // Shared ownership, with the name captured by value, lets the thread outlive a caller that
    // timed out without touching its stack.
    auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, name] {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* list = nullptr;
        int rc = getaddrinfo(name.c_str(), nullptr, &hints, &list);
        std::lock_guard<std::mutex> guard(lookup->Lock);
        if (rc == 0 && list != nullptr) {
            // The AF_INET hint makes this cast valid; the first address is copied out before the
            // list is freed.
            lookup->Address = ntohl(reinterpret_cast<sockaddr_in*>(list->ai_addr)->sin_addr.s_addr);
            lookup->Result = 0;
        } else {
            lookup->Result = rc == EAI_AGAIN ? WSATRY_AGAIN : WSAHOST_NOT_FOUND;
        }
        if (list != nullptr) freeaddrinfo(list);
        lookup->Finished = true;
        lookup->Done.notify_all();
    }).detach();

    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock<std::mutex> lock(lookup->Lock);
    while (!lookup->Finished) {
        if (std::chrono::steady_clock::now() >= deadline) return WSATRY_AGAIN;
        // Waits in slices of at most 10 ms so the message loop gets its turn. The lock is dropped
        // while pumping so the lookup can store its answer; a notification in that gap is not
        // lost, since Finished is tested again. The wait can overrun by a slice and a pass.
        lookup->Done.wait_for(lock, std::chrono::milliseconds(10));
        lock.unlock();
        PumpDuringSocketWait();
        lock.lock();
    }
    address = lookup->Address;
    return lookup->Result;
}
}  // namespace

int ResolveHostName(const String& Name, std::uint32_t& Address, DWORD TimeoutMs) {
    if (ParseDottedIPv4(Name, Address)) return 0;
    if (Name.empty()) return WSAHOST_NOT_FOUND;
    if (FromTestMap(Name, Address)) return 0;
    if (LoopbackOnly()) return FromHostsFile(Name, Address) ? 0 : WSAHOST_NOT_FOUND;
    return FromSystem(Name, Address, TimeoutMs);
}

std::uint32_t ResolveHostOrRaise(const String& Name, DWORD TimeoutMs) {
    std::uint32_t address = 0;
    int rc = ResolveHostName(Name, address, TimeoutMs);
    if (rc != 0) throw ENetSocketError(rc, SocketErrorText(rc) + " (" + Name + ")");
    return address;
}
