/*
 * Looks texts up by number in the generated table, for callers with a buffer and for callers that
 * take a String. Both go through one linear search, where the first entry with the number wins.
 */
#include "platform/sys/StringTable.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/LastError.h"

namespace {

const char* Find(unsigned id) {
    std::size_t count = 0;
    const TStringResource* table = ProgramStringTable(count);
    for (std::size_t i = 0; i < count; ++i)
        if (table[i].Id == id) return table[i].Text;
    return nullptr;
}

} // namespace

int LoadString(HINSTANCE Instance, unsigned ID, char* Buffer, int BufferMax) {
    const char* text = Instance == nullptr || Instance == GetModuleHandle(nullptr) ? Find(ID) : nullptr;
    if (text == nullptr || Buffer == nullptr || BufferMax <= 0) {
        if (Buffer != nullptr && BufferMax > 0) Buffer[0] = '\0';
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    // "Hello" with BufferMax 4 copies "Hel" and answers 3.
    const int n = std::min(static_cast<int>(std::strlen(text)), BufferMax - 1);
    std::memcpy(Buffer, text, static_cast<std::size_t>(n));
    Buffer[n] = '\0';
    return n;
}

String LoadStr(int Ident) {
    // A negative number is refused before the cast would turn it into a large valid-looking one.
    const char* text = Ident >= 0 ? Find(static_cast<unsigned>(Ident)) : nullptr;
    return text != nullptr ? String(text) : String();
}
