// The version flags, memory, processor, resources, display and input of the system.
#include "controls/base/ZEVSysIn.h"

#include <cstring>

#include "platform/gfx/SystemImageList.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HResult.h"
#include "platform/rtl/Threads.h"
#include "platform/sys/MemoryStatus.h"
#include "platform/sys/Modules.h"
#include "platform/sys/Process.h"
#include "platform/win/Input.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/WindowDC.h"

namespace {

// The desktop composition functions, looked up once on systems of version 6 or later
// and released when the program ends.
struct TDwmFunctions {
    using TIsCompositionEnabled = HRESULT (*)(BOOL* Enabled);
    using TSetWindowAttribute = HRESULT (*)(HWND Window, DWORD Attribute, const void* Value, DWORD Size);
    using TGetWindowAttribute = HRESULT (*)(HWND Window, DWORD Attribute, void* Value, DWORD Size);

    TDwmFunctions() {
        // The low byte of GetVersion is the major version. Returning early, here or when the
        // library fails to load, leaves the function pointers null, and each use tests its pointer
        // before calling.
        if ((GetVersion() & 0xFF) < 6) return;
        Library = LoadLibrary("dwmapi.dll");
        if (Library == nullptr) return;
        IsCompositionEnabled = reinterpret_cast<TIsCompositionEnabled>(GetProcAddress(Library, "DwmIsCompositionEnabled"));
        SetWindowAttribute = reinterpret_cast<TSetWindowAttribute>(GetProcAddress(Library, "DwmSetWindowAttribute"));
        GetWindowAttribute = reinterpret_cast<TGetWindowAttribute>(GetProcAddress(Library, "DwmGetWindowAttribute"));
    }
    // The function pointers lead into the library and are dead once it is released.
    ~TDwmFunctions() {
        if (Library != nullptr) FreeLibrary(Library);
    }
    // A copy would hold the same library handle and release it a second time.
    TDwmFunctions(const TDwmFunctions&) = delete;
    TDwmFunctions& operator=(const TDwmFunctions&) = delete;

    bool CompositionOn() const {
        BOOL on = FALSE;
        // A missing function or a failed call counts as composition being off.
        return IsCompositionEnabled != nullptr && IsCompositionEnabled(&on) == S_OK && on != FALSE;
    }

    HMODULE Library = nullptr;
    TIsCompositionEnabled IsCompositionEnabled = nullptr;
    TSetWindowAttribute SetWindowAttribute = nullptr;
    TGetWindowAttribute GetWindowAttribute = nullptr;
};

TDwmFunctions& Dwm() {
    // Made on the first call, so the library is not loaded before something asks for it.
    static TDwmFunctions functions;
    return functions;
}

OSVERSIONINFOEX VersionRecord(bool* Ok = nullptr) {
    OSVERSIONINFOEX info;
    const bool ok = GetVersionEx(&info) != FALSE;
    // A failed query yields an all-zero record, so the version numbers read as 0; Ok lets a caller
    // tell that from a real answer.
    if (!ok) info = OSVERSIONINFOEX{};
    if (Ok != nullptr) *Ok = ok;
    return info;
}

TZEVSIStartFlags& Flags() {
    // The facts are collected once, on first use, and the flags kept for the rest of the run.
    // ZEVUpdateDwm later changes DwmAvailable through this reference; outside callers get a const
    // one from ZEVSIStartFlags.
    static TZEVSIStartFlags flags = [] {
        const OSVERSIONINFOEX info = VersionRecord();
        TZEVSIVersionFacts facts;
        facts.Platform = static_cast<DWORD>(Win32Platform);
        facts.Major = info.dwMajorVersion;
        facts.Minor = info.dwMinorVersion;
        // Kept apart from Major, which comes from the version record: the 2000 and XP tests use
        // Major, the Vista and composition tests use this one.
        facts.VersionMajor = GetVersion() & 0xFF;
        facts.SuiteMask = info.wSuiteMask;
        facts.ProductType = info.wProductType;
        BOOL extensions = FALSE;
        facts.Extensions = SystemParametersInfo(SPI_GETWINDOWSEXTENSION, 1, &extensions, 0) != FALSE && extensions;
        facts.MediaCenter = GetSystemMetrics(SM_MEDIACENTER);
        facts.TabletPC = GetSystemMetrics(SM_TABLETPC);
        facts.Composition = Dwm().CompositionOn();
        return ZEVSIFlagsOf(facts);
    }();
    return flags;
}

MEMORYSTATUSEX MemoryStatus() {
    MEMORYSTATUSEX status;
    if (ZEVSIWindows2000 || ZEVSIWindowsXP) {
        using TStatusEx = BOOL (*)(MEMORYSTATUSEX*);
        // Looked up by name at run time, because a direct import would keep the program from
        // starting on a kernel without this function.
        if (HMODULE kernel = GetModuleHandle("kernel32.dll"))
            if (auto query = reinterpret_cast<TStatusEx>(GetProcAddress(kernel, "GlobalMemoryStatusEx")))
                if (query(&status)) return status;
    }
    // Reached when neither flag is set, or when the lookup or the call fails. The older record has
    // no extended figure, so that one is set to 0.
    MEMORYSTATUS old;
    GlobalMemoryStatus(&old);
    status.dwMemoryLoad = old.dwMemoryLoad;
    status.ullTotalPhys = old.dwTotalPhys;
    status.ullAvailPhys = old.dwAvailPhys;
    status.ullTotalPageFile = old.dwTotalPageFile;
    status.ullAvailPageFile = old.dwAvailPageFile;
    status.ullTotalVirtual = old.dwTotalVirtual;
    status.ullAvailVirtual = old.dwAvailVirtual;
    status.ullAvailExtendedVirtual = 0;
    return status;
}

SYSTEM_INFO ProcessorInfo() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info;
}

// The free resources of the 9x family's resource library, kind 0 system, 1 GDI, 2 user.
Integer FreeResources(DWORD Kind) {
    HMODULE library = LoadLibrary("RSRC32.DLL");
    // 100 is the answer both for a missing library and for a missing function, so callers cannot
    // tell either from a real 100.
    if (library == nullptr) return 100;
    Integer result = 100;
    using TFreeResources = Integer (*)(DWORD);
    if (auto query = reinterpret_cast<TFreeResources>(GetProcAddress(library, "_MyGetFreeSystemResources32@4")))
        result = query(Kind);
    // The query points into the library, so it must be called before this release.
    FreeLibrary(library);
    return result;
}

// The low bit of the key state is the toggle; the high bit would tell whether the key is held
// down.
bool Toggled(int Key) { return (GetKeyState(Key) & 1) != 0; }

} // namespace

// ---- start-up flags ----

TZEVSIStartFlags ZEVSIFlagsOf(const TZEVSIVersionFacts& F) {
    // Works from the given facts alone and asks the system nothing, so the same facts give the
    // same flags.
    TZEVSIStartFlags r;
    if (F.Platform == VER_PLATFORM_WIN32_WINDOWS) {
        // Windows95 marks the whole family and stays set for its successors: version 4.90 sets
        // Windows95, Windows98 and WindowsME together.
        r.Windows95 = true;
        r.Windows98 = F.Minor >= 10;
        r.WindowsME = F.Major >= 4 && F.Minor >= 90;
        r.WindowsExtension = F.Extensions;
        return r;
    }
    if (F.Platform != VER_PLATFORM_WIN32_NT) return r;
    r.WindowsNT = true;
    // Set for the whole NT family without looking at F.Extensions, which counts only for the 9x
    // family.
    r.WindowsExtension = true;
    r.Windows2000 = F.Major == 5 && F.Minor == 0;
    r.Windows2000AdvancedServer = r.Windows2000 && F.SuiteMask == 2;
    r.WindowsXP = F.Major == 5 && F.Minor != 0;
    r.WindowsXPServer = r.WindowsXP && F.ProductType > 1;
    r.NETServer = r.WindowsXPServer && F.SuiteMask == 2;
    // The four editions below exclude one another: each is tested only when the earlier ones
    // failed, and WindowsXPProf takes what is left. Version 5.1 with product type 1, suite mask 0,
    // no media center and a tablet metric ends as WindowsXPTabletEdition alone. A server gets none
    // of them.
    const bool workstation = r.WindowsXP && !r.WindowsXPServer;
    r.WindowsXPHome = workstation && F.SuiteMask == 3;
    r.WindowXPMediaCenterEdition = workstation && !r.WindowsXPHome && F.MediaCenter != 0;
    r.WindowsXPTabletEdition = workstation && !r.WindowsXPHome && !r.WindowXPMediaCenterEdition && F.TabletPC != 0;
    r.WindowsXPProf = workstation && !r.WindowsXPHome && !r.WindowXPMediaCenterEdition && !r.WindowsXPTabletEdition;
    // Also true for every later major version, so it means "6 or newer".
    r.WindowsVista = F.VersionMajor >= 6;
    r.DwmAvailable = F.VersionMajor >= 6 && F.Composition;
    return r;
}

const TZEVSIStartFlags& ZEVSIStartFlags() { return Flags(); }

// Composition can be switched while the program runs, so this flag is asked for anew; until the
// next call it keeps its last value. The other flags stay as first determined.
void ZEVUpdateDwm() { Flags().DwmAvailable = (GetVersion() & 0xFF) >= 6 && Dwm().CompositionOn(); }

// ---- operating system ----

Word ZEVSIMajorVersionNr() { return static_cast<Word>(VersionRecord().dwMajorVersion); }
Word ZEVSIMinorVersionNr() { return static_cast<Word>(VersionRecord().dwMinorVersion); }
Word ZEVSIBuildNr() { return static_cast<Word>(VersionRecord().dwBuildNumber); }

String ZEVSIVersionString() {
    const OSVERSIONINFOEX info = VersionRecord();
    // The length is bounded by the array, so a text that fills it without a terminator is not read
    // past its end.
    return String(info.szCSDVersion, strnlen(info.szCSDVersion, sizeof info.szCSDVersion));
}

String ZEVSIVersionStr() { return Format("%d.%d", ZEVSIMajorVersionNr(), ZEVSIMinorVersionNr()); }

Extended ZEVSIVersionNr() {
    const Word minor = ZEVSIMinorVersionNr();
    Extended scale = 10;
    // Scales by the number of digits in the minor version: 5.1 divides 1 by 10, while 4.90 divides
    // 90 by 100 and gives 4.9.
    for (Word m = minor; m >= 10; m /= 10) scale *= 10;
    return ZEVSIMajorVersionNr() + minor / scale;
}

Byte ZEVSIProductType() {
    bool ok = false;
    const OSVERSIONINFOEX info = VersionRecord(&ok);
    return ok ? info.wProductType : 0;
}

DWORD ZEVSIVIPlatformID() {
    bool ok = false;
    const OSVERSIONINFOEX info = VersionRecord(&ok);
    // 0 is also the number of VER_PLATFORM_WIN32s, so a failed query looks like that platform.
    return ok ? info.dwPlatformId : 0;
}

// Takes the value the runtime library holds, while ZEVSIVIPlatformID queries the system on each
// call.
DWORD ZEVSIPlatformID() { return static_cast<DWORD>(Win32Platform); }

String ZEVSIPlatformStr() {
    switch (ZEVSIPlatformID()) {
    case VER_PLATFORM_WIN32s: return "Win32s";
    case VER_PLATFORM_WIN32_WINDOWS: return "Windows 95";
    case VER_PLATFORM_WIN32_NT: return "Windows NT";
    default: return "(Unknown)";
    }
}

bool ZEVSIOLDWindowsNT() { return ZEVSIWindowsNT && ZEVSIMajorVersionNr() < 4; }

// ---- memory ----

DWORD ZEVSIMemLoaded() { return MemoryStatus().dwMemoryLoad; }
UInt64 ZEVSIMemTotal() { return MemoryStatus().ullTotalPhys; }
UInt64 ZEVSIMemFree() { return MemoryStatus().ullAvailPhys; }
UInt64 ZEVSIMemPageTotal() { return MemoryStatus().ullTotalPageFile; }
UInt64 ZEVSIMemPageFree() { return MemoryStatus().ullAvailPageFile; }
UInt64 ZEVSIMemVirtTotal() { return MemoryStatus().ullTotalVirtual; }
UInt64 ZEVSIMemVirtFree() { return MemoryStatus().ullAvailVirtual; }
UInt64 ZEVSIMemVirtExtended() { return MemoryStatus().ullAvailExtendedVirtual; }

// ---- processor ----

Byte ZEVSIProcessorCount() { return static_cast<Byte>(ProcessorInfo().dwNumberOfProcessors); }

String ZEVSIProcessorTypeStr() {
    const DWORD type = ProcessorInfo().dwProcessorType;
    switch (type) {
    case 386: return "Intel 386";
    case 486: return "Intel 486";
    case 586: return "Intel Pentium";
    case 2000: case 3000: case 4000: return Format("Mips R%d", type);
    case 21064: return "Alpha 21064";
    // Any other type comes back as its bare number, for example "8664".
    default: return Format("%d", type);
    }
}

Extended ZEVSIGetCPUSpeed() {
    // Both priorities are saved first and put back after the measurement, since the raised ones
    // would hold back other work on the machine.
    const DWORD priorityClass = GetPriorityClass(GetCurrentProcess());
    const int priority = GetThreadPriority(GetCurrentThread());
    SetPriorityClass(GetCurrentProcess(), REALTIME_PRIORITY_CLASS);
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    // Gives up the current time slice, so that the first reading is taken just after the thread is
    // scheduled again.
    Sleep(10);
    const UInt64 start = ReadTimeStampCounter();
    Sleep(500);
    const UInt64 stop = ReadTimeStampCounter();
    SetThreadPriority(GetCurrentThread(), priority);
    SetPriorityClass(GetCurrentProcess(), priorityClass);
    // Ticks over half a second divided by 500000 microseconds give megahertz: 1500000000 ticks
    // make 3000. The difference is kept in 32 bits, which covers speeds up to about 8589. The
    // caller is blocked for the whole measurement.
    return static_cast<DWORD>(stop - start) / 500000.0;
}

// ---- resources, display, input ----

Integer ZEVSIFreeSysRes() { return FreeResources(0); }
Integer ZEVSIFreeGDIRes() { return FreeResources(1); }
Integer ZEVSIFreeUserRes() { return FreeResources(2); }

Byte ZEVSIColorDepth() {
    HDC dc = GetDC(nullptr);
    // Multiplying covers both layouts: one plane of 32 bits gives 32, four planes of 1 bit give 4.
    const int depth = GetDeviceCaps(dc, PLANES) * GetDeviceCaps(dc, BITSPIXEL);
    // A context from GetDC has to be given back, so the figure is read before this line and
    // returned after it.
    ReleaseDC(nullptr, dc);
    return static_cast<Byte>(depth);
}

bool ZEVSIStretchBltPossible() {
    HDC dc = GetDC(nullptr);
    const bool possible = (GetDeviceCaps(dc, RASTERCAPS) & RC_STRETCHBLT) != 0;
    ReleaseDC(nullptr, dc);
    return possible;
}

bool ZEVSIFontSmoothing() {
    BOOL on = FALSE;
    return SystemParametersInfo(SPI_GETFONTSMOOTHING, 0, &on, 0) != FALSE && on != FALSE;
}

Integer ZEVSIScreenSaverDelay() {
    UINT seconds = 0;
    SystemParametersInfo(SPI_GETSCREENSAVETIMEOUT, 0, &seconds, 0);
    // Whole minutes, rounded down: 90 seconds give 1 and anything under a minute gives 0, as does
    // a failed query.
    return static_cast<Integer>(seconds / 60);
}

bool ZEVSINumLock() { return Toggled(VK_NUMLOCK); }
bool ZEVSICapsLock() { return Toggled(VK_CAPITAL); }
bool ZEVSIScrollLock() { return Toggled(VK_SCROLL); }

Integer ZEVSIIconWidth() { return GetSystemMetrics(SM_CXICON); }
Integer ZEVSIIconHeight() { return GetSystemMetrics(SM_CYICON); }
Integer ZEVSISmallIconWidth() { return GetSystemMetrics(SM_CXSMICON); }
Integer ZEVSISmallIconHeight() { return GetSystemMetrics(SM_CYSMICON); }

TCustomImageList* ZEVSISystemIconListHandle(bool Large) {
    SHFILEINFO info;
    // With SHGFI_SYSICONINDEX the return value is the system's own image list, not a success code.
    // The list is shared, so the caller must not free it.
    const auto list = SHGetFileInfo("", 0, &info, sizeof info, SHGFI_SYSICONINDEX | (Large ? SHGFI_LARGEICON : SHGFI_SMALLICON));
    return reinterpret_cast<TCustomImageList*>(list);
}

// ---- desktop composition ----

namespace {
constexpr DWORD DWMWA_NCRENDERING_ENABLED = 1, DWMWA_NCRENDERING_POLICY = 2;
constexpr DWORD DWMNCRP_DISABLED = 1, DWMNCRP_ENABLED = 2;

bool SetRenderingPolicy(HWND Window, DWORD Policy) {
    auto set = Dwm().SetWindowAttribute;
    // The attribute call takes an untyped address and a size, so the local copy of Policy is
    // passed by address. Without the function the result is false and the window is unchanged.
    return set != nullptr && set(Window, DWMWA_NCRENDERING_POLICY, &Policy, sizeof Policy) == S_OK;
}
} // namespace

bool ZEVNCDisableRendering(HWND Window) { return SetRenderingPolicy(Window, DWMNCRP_DISABLED); }
bool ZEVNCEnableRendering(HWND Window) { return SetRenderingPolicy(Window, DWMNCRP_ENABLED); }

bool ZEVNCIsRenderingEnabled(HWND Window) {
    auto get = Dwm().GetWindowAttribute;
    BOOL enabled = FALSE;
    // Reads the enabled attribute, not the policy set above, because the policy can only be set.
    // The answer is thus what the system really does with the window's frame.
    return get != nullptr && get(Window, DWMWA_NCRENDERING_ENABLED, &enabled, sizeof enabled) == S_OK &&
           enabled != FALSE;
}
