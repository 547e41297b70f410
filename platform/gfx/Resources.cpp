/*
 * Looks up resource bytes in one of two places: program entries go through the run-time library's
 * table, filled on the first lookup, while system entries are found by scanning the embedded array
 * directly. Both paths finish in the same step, which drops a bitmap's file header by moving the
 * pointer, without copying.
 */
#include "platform/gfx/Resources.h"

#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Streams.h"

namespace {

constexpr std::size_t BitmapFileHeaderBytes = 14;

TResourceBytes Answer(const String& Type, const std::uint8_t* Data, std::size_t Size) {
    // Bitmap files carry a file header that a bitmap resource does not.
    if (SameText(Type, RT_BITMAP) && Size > BitmapFileHeaderBytes && Data[0] == 'B' && Data[1] == 'M')
        return {Data + BitmapFileHeaderBytes, Size - BitmapFileHeaderBytes};
    return {Data, Size};
}

} // namespace

TResourceId::TResourceId(const char* N) {
    String name = N ? N : "";
    // At most eight digits pass, so stoi cannot overflow: "#32759" gives 32759, while "#" and
    // "#12a" stay names.
    if (name.size() > 1 && name.size() < 10 && name[0] == '#' &&
        name.find_first_not_of("0123456789", 1) == String::npos)
        Number = std::stoi(name.substr(1));
    else
        Name = name;
}

// Leading zeros vanish, so "#007" yields "#7", the spelling used at registration.
String TResourceId::Text() const { return IsNumber() ? "#" + std::to_string(Number) : Name; }

void RegisterEmbeddedResources() {
    // The static's initialiser runs once, even with concurrent first calls.
    static const bool done = [] {
        std::size_t count = 0;
        const TEmbeddedResource* table = EmbeddedResources(count);
        for (std::size_t i = 0; i < count; ++i) {
            const TEmbeddedResource& r = table[i];
            if (!r.System)
                RegisterResource(r.Type, r.Name ? String(r.Name) : "#" + std::to_string(r.Number), r.Data, r.Size);
        }
        return true;
    }();
    (void)done;
}

TResourceBytes FindResourceBytes(TResourceModule Module, const String& Type, const TResourceId& Id) {
    if (Module == rmProgram) {
        // Must precede the table search, or embedded entries would be missed.
        RegisterEmbeddedResources();
        const void* data = nullptr;
        std::size_t size = 0;
        if (!FindResourceData(Type, Id.Text(), data, size)) return {};
        return Answer(Type, static_cast<const std::uint8_t*>(data), size);
    }
    std::size_t count = 0;
    const TEmbeddedResource* table = EmbeddedResources(count);
    for (std::size_t i = 0; i < count; ++i) {
        const TEmbeddedResource& r = table[i];
        if (!r.System || !SameText(r.Type, Type)) continue;
        // Named entries hold -1, so a numeric id cannot match them; numbered ones have a null
        // Name, hence the check.
        if (Id.IsNumber() ? r.Number == Id.Number : r.Name && SameText(Id.Name, r.Name))
            return Answer(Type, r.Data, r.Size);
    }
    return {};
}
