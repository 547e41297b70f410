#include "platform/sys/Modules.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/rtl/LastError.h"
#include "platform/rtl/StrUtils.h"
#include "platform/sys/MemoryStatus.h"

namespace {

// Handles are numbers no caller mistakes for a pointer it owns: the program sits where
// the platform puts an executable, libraries follow in steps.
constexpr std::uintptr_t ProgramHandle = 0x00400000;
constexpr std::uintptr_t FirstLibraryHandle = 0x10000000;
constexpr std::uintptr_t LibraryHandleStep = 0x00010000;

struct TModule {
    String Name;                       // as registered
    std::vector<TModuleExport> Exports;
    bool LoadedAtStart = false;
    bool Absent = false;
    int References = 0;
    HMODULE Handle = nullptr;

    bool Loaded() const { return !Absent && (LoadedAtStart || References > 0); }
};

struct TModuleTable {
    std::mutex Lock;
    std::map<String, TModule> Modules;  // by the name's key
    std::uintptr_t NextHandle = FirstLibraryHandle;
};

// "WSOCK32" and "wsock32.dll" are one library; a name with a folder is a file.
bool ModuleKey(const char* Name, String& Key) {
    if (Name == nullptr) return false;
    String name = Trim(Name);
    if (name.empty() || name.find_first_of("/\\:") != String::npos) return false;
    if (name.find('.') == String::npos) name += ".dll";
    Key = UpperCase(name);
    return true;
}

TModule& Enter(TModuleTable& table, const String& key, const String& name) {
    TModule& m = table.Modules[key];
    if (m.Handle == nullptr) {
        m.Name = name;
        m.Handle = reinterpret_cast<HMODULE>(table.NextHandle);
        table.NextHandle += LibraryHandleStep;
    }
    return m;
}

// The kernel's and the common controls' libraries are the layer's own; the other
// layers add theirs when the program is linked with them. The table lives as long as
// the program: clean-up objects made before its first use still free their libraries
// as the program ends.
TModuleTable& ModuleTable() {
    static TModuleTable& table = *new TModuleTable;
    static const bool builtIn = [] {
        TModule& kernel = Enter(table, "KERNEL32.DLL", "kernel32.dll");
        kernel.LoadedAtStart = true;
        kernel.Exports = {ExportOf("GlobalMemoryStatusEx", &GlobalMemoryStatusEx),
                          ExportOf("GlobalMemoryStatus", &GlobalMemoryStatus)};
        // The common controls are loaded, without the flat scroll bars of later versions.
        Enter(table, "COMCTL32.DLL", "comctl32.dll").LoadedAtStart = true;
        // The image library is there, but alpha blending is the layer's own per-pixel work.
        Enter(table, "MSIMG32.DLL", "msimg32.dll");
        return true;
    }();
    (void)builtIn;
    return table;
}

TModule* Find(TModuleTable& table, HMODULE handle) {
    for (auto& [key, m] : table.Modules)
        if (m.Handle == handle) return &m;
    return nullptr;
}

} // namespace

void RegisterModule(const String& Name, std::vector<TModuleExport> Exports, bool Loaded) {
    String key;
    if (!ModuleKey(Name.c_str(), key)) return;
    TModuleTable& table = ModuleTable();
    std::lock_guard<std::mutex> guard(table.Lock);
    TModule& m = Enter(table, key, Name);
    m.Exports = std::move(Exports);
    m.LoadedAtStart = Loaded;
}

HMODULE LoadLibrary(const char* FileName) {
    String key;
    TModuleTable& table = ModuleTable();
    std::lock_guard<std::mutex> guard(table.Lock);
    auto it = ModuleKey(FileName, key) ? table.Modules.find(key) : table.Modules.end();
    if (it == table.Modules.end() || it->second.Absent) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    ++it->second.References;
    return it->second.Handle;
}

HMODULE GetModuleHandle(const char* ModuleName) {
    if (ModuleName == nullptr) return reinterpret_cast<HMODULE>(ProgramHandle);
    String key;
    TModuleTable& table = ModuleTable();
    std::lock_guard<std::mutex> guard(table.Lock);
    auto it = ModuleKey(ModuleName, key) ? table.Modules.find(key) : table.Modules.end();
    if (it == table.Modules.end() || !it->second.Loaded()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return it->second.Handle;
}

FARPROC GetProcAddress(HMODULE Module, const char* ProcName) {
    TModuleTable& table = ModuleTable();
    std::lock_guard<std::mutex> guard(table.Lock);
    TModule* m = Find(table, Module);
    if (m == nullptr || !m->Loaded()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Names below 0x10000 are ordinals, which no library of the table exports.
    if (reinterpret_cast<std::uintptr_t>(ProcName) >= 0x10000)
        for (const TModuleExport& e : m->Exports)
            if (std::strcmp(e.Name, ProcName) == 0) return e.Proc;
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

BOOL FreeLibrary(HMODULE Module) {
    TModuleTable& table = ModuleTable();
    std::lock_guard<std::mutex> guard(table.Lock);
    TModule* m = Find(table, Module);
    if (m == nullptr || m->References == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    --m->References;
    return 1;
}

namespace {
std::atomic<Cardinal> ErrorMode{0};
}

Cardinal SetErrorMode(Cardinal Mode) { return ErrorMode.exchange(Mode); }

Cardinal GetErrorMode() { return ErrorMode.load(); }

void SetModuleAbsent(const String& Name, bool Absent) {
    String key;
    if (!ModuleKey(Name.c_str(), key)) return;
    TModuleTable& table = ModuleTable();
    std::lock_guard<std::mutex> guard(table.Lock);
    auto it = table.Modules.find(key);
    if (it == table.Modules.end()) return;
    it->second.Absent = Absent;
    // A library taken away loses the references the program held: the program finds it
    // gone as it would on a machine without it.
    if (Absent) it->second.References = 0;
}
