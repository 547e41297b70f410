#include "platform/gfx/Resources.h"

#include <deque>
#include <mutex>

#include "platform/rtl/StrUtils.h"

namespace {

constexpr std::size_t BitmapFileHeaderBytes = 14;

struct TAddedResource {
    int Type;
    TResourceId Id;
    std::vector<std::uint8_t> Data;
};

std::mutex& AddedLock() {
    static std::mutex lock;
    return lock;
}

std::deque<TAddedResource>& Added() {
    static std::deque<TAddedResource> added;
    return added;
}

bool SameId(const TResourceId& A, const char* Name, int Number) {
    if (A.IsNumber()) return A.Number == Number;
    return Name != nullptr && SameText(A.Name, Name);
}

TResourceBytes Answer(int Type, const std::uint8_t* Data, std::size_t Size) {
    // Bitmap files carry a file header that a bitmap resource does not.
    if (Type == RT_BITMAP && Size > BitmapFileHeaderBytes && Data[0] == 'B' && Data[1] == 'M')
        return {Data + BitmapFileHeaderBytes, Size - BitmapFileHeaderBytes};
    return {Data, Size};
}

} // namespace

TResourceId::TResourceId(const char* N) {
    String name = N ? N : "";
    if (name.size() > 1 && name[0] == '#' && name.find_first_not_of("0123456789", 1) == String::npos &&
        name.size() < 10)
        Number = std::stoi(name.substr(1));
    else
        Name = name;
}

String TResourceId::Text() const { return IsNumber() ? "#" + std::to_string(Number) : Name; }

TResourceBytes FindResourceBytes(TResourceModule Module, int Type, const TResourceId& Id) {
    if (Module == rmProgram) {
        std::lock_guard<std::mutex> guard(AddedLock());
        auto& added = Added();
        for (auto it = added.rbegin(); it != added.rend(); ++it)
            if (it->Type == Type && (Id.IsNumber() ? it->Id.Number == Id.Number
                                                   : !it->Id.IsNumber() && SameText(it->Id.Name, Id.Name)))
                return Answer(Type, it->Data.data(), it->Data.size());
    }
    std::size_t count = 0;
    const TEmbeddedResource* table = EmbeddedResources(count);
    for (std::size_t i = 0; i < count; ++i) {
        const TEmbeddedResource& r = table[i];
        if (r.Type == Type && r.System == (Module == rmSystem) && SameId(Id, r.Name, r.Number))
            return Answer(Type, r.Data, r.Size);
    }
    return {};
}

void AddProgramResource(int Type, const TResourceId& Id, std::vector<std::uint8_t> Data) {
    std::lock_guard<std::mutex> guard(AddedLock());
    Added().push_back({Type, Id, std::move(Data)});
}
