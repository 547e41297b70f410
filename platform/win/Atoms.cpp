/*
 * Keeps counted names in one table, where the number handed out is the slot's index plus 0xC000; a
 * slot may therefore be emptied and reused but must not be moved or erased. Integer atoms are
 * sorted out first and never reach the table. What is left is looked up or changed under a single
 * mutex, with a slot's count alone telling whether it is in use.
 */
#include "platform/win/Atoms.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/rtl/LastError.h"

namespace {

constexpr ATOM FirstStringAtom = 0xC000;
constexpr size_t MaxName = 255;

struct TEntry {
    String Name;
    int Count = 0;  // 0: the slot is free
};

std::mutex gLock;
std::vector<TEntry>& AtomTable() {
    static std::vector<TEntry> t;
    return t;
}

// toupper is undefined for negative values other than EOF, hence the casts to unsigned char for
// characters above 127.
bool SameName(const String& a, const String& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// Whether the name gives an integer atom (MAKEINTATOM(n) or "#n"), and which: 0 for a number out of range.
bool IntegerAtom(const char* name, ATOM* atom) {
    // The pointer's value is tested before any character is read: below 0x10000 it is a number,
    // not an address.
    if (IsIntAtomName(name)) {
        *atom = AtomOfName(name);
        return true;
    }
    // A lone "#", or digits followed by something else as in "#12a", is an ordinary name and goes
    // to the table.
    if (name[0] != '#' || name[1] == 0) return false;
    unsigned long n = 0;
    for (const char* p = name + 1; *p != 0; ++p) {
        if (*p < '0' || *p > '9') return false;
        // The cap keeps a long row of digits from overflowing and still out of range: "#99999"
        // stops at 65536, which the next test turns into 0.
        n = std::min<unsigned long>(n * 10 + static_cast<unsigned long>(*p - '0'), 0x10000);
    }
    *atom = n < FirstStringAtom ? static_cast<ATOM>(n) : 0;
    return true;
}

// The slot of a name; -1 when it has none. Under the lock.
int Find(const String& name) {
    auto& t = AtomTable();
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].Count > 0 && SameName(t[i].Name, name)) return static_cast<int>(i);
    return -1;
}

}  // namespace

ATOM GlobalAddAtom(const char* Name) {
    ATOM integer = 0;
    if (Name != nullptr && IntegerAtom(Name, &integer)) {
        if (integer == 0) SetLastError(ERROR_INVALID_PARAMETER);
        return integer;
    }
    if (Name == nullptr || *Name == 0 || std::strlen(Name) > MaxName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard<std::mutex> g(gLock);
    auto& t = AtomTable();
    int i = Find(Name);
    if (i < 0) {
        // A freed slot is taken before the table grows, so the number of a deleted atom can later
        // stand for another name.
        auto free = std::find_if(t.begin(), t.end(), [](const TEntry& e) { return e.Count == 0; });
        if (free == t.end()) {
            // The last slot, 0x3FFF, gives 0xFFFF, the highest number an ATOM can hold.
            if (t.size() >= 0x4000) {
                SetLastError(ERROR_NOT_ENOUGH_MEMORY);
                return 0;
            }
            free = t.insert(t.end(), TEntry{});
        }
        free->Name = Name;
        i = static_cast<int>(free - t.begin());
    }
    // Counts a new name from 0 to 1 and a repeated one up by one, so each addition needs its own
    // deletion.
    ++t[static_cast<size_t>(i)].Count;
    return static_cast<ATOM>(FirstStringAtom + i);
}

ATOM GlobalDeleteAtom(ATOM Atom) {
    if (Atom != 0 && Atom < FirstStringAtom) return 0;
    std::lock_guard<std::mutex> g(gLock);
    auto& t = AtomTable();
    const size_t i = static_cast<size_t>(Atom) - FirstStringAtom;
    if (Atom == 0 || i >= t.size() || t[i].Count == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return Atom;
    }
    // The emptied slot stays in place, as erasing it would shift the numbers of all atoms after
    // it.
    if (--t[i].Count == 0) t[i].Name.clear();
    return 0;
}

ATOM GlobalFindAtom(const char* Name) {
    ATOM integer = 0;
    // An integer atom is found without having been added.
    if (Name != nullptr && IntegerAtom(Name, &integer)) return integer;
    std::lock_guard<std::mutex> g(gLock);
    int i = Name != nullptr ? Find(Name) : -1;
    if (i < 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    return static_cast<ATOM>(FirstStringAtom + i);
}

UINT GlobalGetAtomName(ATOM Atom, char* Buffer, int Size) {
    if (Buffer == nullptr || Size <= 0 || Atom == 0) return 0;
    String name;
    if (Atom < FirstStringAtom) {
        name = "#" + std::to_string(Atom);
    } else {
        std::lock_guard<std::mutex> g(gLock);
        auto& t = AtomTable();
        const size_t i = static_cast<size_t>(Atom) - FirstStringAtom;
        if (i >= t.size() || t[i].Count == 0) {
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
        name = t[i].Name;
    }
    // A longer name is cut to leave room for the zero: "Button" with Size 4 gives "But" and
    // returns 3.
    const size_t n = std::min(name.size(), static_cast<size_t>(Size - 1));
    std::memcpy(Buffer, name.data(), n);
    Buffer[n] = 0;
    return static_cast<UINT>(n);
}
