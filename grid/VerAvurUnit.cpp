/*
 * Sets up once what the grids share: OLE, the common controls check and the clipboard format, all
 * held by one static object that the first accessor call builds. If OLE fails to start, the
 * constructor throws, the object stays unbuilt and the next call tries again. Cursors are cached
 * apart from it, by resource id.
 */
#include "grid/VerAvurUnit.h"

#include <map>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HResult.h"
#include "platform/sys/Modules.h"
#include "platform/win/SystemInfo.h"

TCursor LinkCursor = crDefault;

namespace {

struct TGridUnit {
    bool DatePickerAvailable = false;
    UINT ClipboardFormat = 0;

    TGridUnit() {
        HRESULT Result = OleInitialize(nullptr);
        // S_FALSE means OLE was already started on this thread; it still counts as a start, which
        // the destructor balances.
        if (Result != S_OK && Result != S_FALSE)
            throw Exception(Format("OleInitialize failed ($%x)", static_cast<Integer>(Result)) + " (VerAvur)");
        // Version 4.70 has the high half 0x00040046, the first value above this limit; the -1 of a
        // failed query is below it too.
        DatePickerAvailable = QueryFileVersion("comctl32.dll") > 0x00040045;
        ClipboardFormat = RegisterClipboardFormat("TRedIzevozUvuv Cells");
    }
    ~TGridUnit() { OleUninitialize(); }
};

const TGridUnit& GridUnit() {
    static const TGridUnit Instance;
    return Instance;
}

}  // namespace

Integer QueryFileVersion(const String& FileName) {
    DWORD Handle = 0;
    DWORD Size = GetFileVersionInfoSize(FileName.c_str(), &Handle);
    if (Size == 0) return -1;
    std::vector<char> Block(Size);
    if (!GetFileVersionInfo(FileName.c_str(), Handle, Size, Block.data())) return -1;
    void* Fixed = nullptr;
    UINT Len = 0;
    if (!VerQueryValue(Block.data(), "\\", &Fixed, &Len) || Fixed == nullptr || Len < sizeof(VS_FIXEDFILEINFO))
        return -1;
    const auto* Info = static_cast<const VS_FIXEDFILEINFO*>(Fixed);
    if (Info->dwSignature != 0xFEEF04BD) return -1;
    return static_cast<Integer>(Info->dwFileVersionMS);
}

void StartGridUnit() { GridUnit(); }
bool DatePickerAvailable() { return GridUnit().DatePickerAvailable; }
UINT GridClipboardFormat() { return GridUnit().ClipboardFormat; }

HCURSOR GridCursor(int Id) {
    struct TLoaded {
        std::map<int, HCURSOR> Cursors;
        ~TLoaded() {
            for (auto& Entry : Cursors) DestroyCursor(Entry.second);
        }
    };
    static TLoaded Loaded;
    auto It = Loaded.Cursors.find(Id);
    if (It != Loaded.Cursors.end()) return It->second;
    HCURSOR Cursor = LoadCursor(GetModuleHandle(nullptr), MAKEINTRESOURCE(Id));
    // A null cursor is stored as well, so a missing resource is looked up only once.
    Loaded.Cursors.emplace(Id, Cursor);
    return Cursor;
}
