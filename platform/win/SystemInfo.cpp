/*
 * Answers questions about the system from fixed values, small process-wide tables and, for the
 * screen, the display backend if there is one. A version query runs in steps:
 * GetFileVersionInfoSize tells the buffer size, GetFileVersionInfo writes the block, and
 * VerQueryValue finds values inside it. GetSystemMetrics looks at the overrides first, then at its
 * fixed values or at ScreenSize and WorkArea. The version, override and name tables each have
 * their own mutex, while the OLE count belongs to the thread.
 */
#include "platform/win/SystemInfo.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/rtl/Clock.h"
#include "platform/win/Backend.h"
#include "platform/win/MessageQueue.h"

// GetVersion and both forms of GetVersionEx build their answers from these four constants, so they
// agree with each other.
const int Win32Platform = VER_PLATFORM_WIN32_NT;
const int Win32MajorVersion = 5;
const int Win32MinorVersion = 1;
const int Win32BuildNumber = 2600;

namespace {
String Upper(String s) {
    // toupper takes only values of unsigned char (or EOF), and a plain char above 127 may be
    // negative, hence the inner cast.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A run of backslashes in a version block's path is one separator, as the platform reads it.
String OneSeparator(const String& s) {
    String r;
    for (char c : s)
        if (c != '\\' || r.empty() || r.back() != '\\') r += c;
    return r;
}

// Serves both records, which name these fields alike. The size field is left as the caller set it.
template <class T>
BOOL FillVersion(T* info) {
    if (info == nullptr) return FALSE;
    info->dwMajorVersion = static_cast<DWORD>(Win32MajorVersion);
    info->dwMinorVersion = static_cast<DWORD>(Win32MinorVersion);
    info->dwBuildNumber = static_cast<DWORD>(Win32BuildNumber);
    info->dwPlatformId = static_cast<DWORD>(Win32Platform);
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    return TRUE;
}
}  // namespace

BOOL GetVersionEx(OSVERSIONINFO* Info) {
    if (Info == nullptr) return FALSE;
    // The pointer may really lead to the longer record, and only the size field tells; any size
    // but these two is refused.
    if (Info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEX))
        return GetVersionEx(reinterpret_cast<OSVERSIONINFOEX*>(Info));
    if (Info->dwOSVersionInfoSize != sizeof(OSVERSIONINFO)) return FALSE;
    return FillVersion(Info);
}

BOOL GetVersionEx(OSVERSIONINFOEX* Info) {
    if (Info == nullptr || Info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEX)) return FALSE;
    FillVersion(Info);
    Info->wServicePackMajor = 0;
    Info->wServicePackMinor = 0;
    Info->wSuiteMask = 0;
    Info->wProductType = VER_NT_WORKSTATION;
    return TRUE;
}

// For 5.1 build 2600 the result is 0x0A280105.
DWORD GetVersion() {
    // Low byte major, next byte minor, high word the build; the top bit clear means NT.
    return static_cast<DWORD>(Win32MajorVersion) | (static_cast<DWORD>(Win32MinorVersion) << 8) |
           (static_cast<DWORD>(Win32BuildNumber) << 16);
}

// ---- file versions ----------------------------------------------------------------------

namespace {
// A version block is our own layout inside the caller's buffer: a marker, the fixed
// record, the translation words, then "name\0value\0" pairs ending with an empty name.
constexpr char BlockMarker[8] = {'V', 'E', 'R', 'B', 'L', 'O', 'C', 'K'};

// Guards the table below; whoever calls VersionTable must hold it.
std::mutex gVersionLock;
std::map<String, TVersionResource>& VersionTable() {
    // Runs once, on first use, so the table is filled before any lookup or registration reaches
    // it.
    static std::map<String, TVersionResource> t = [] {
        std::map<String, TVersionResource> m;
        TVersionResource comctl;
        comctl.Major = 5;
        comctl.Minor = 82;
        comctl.Release = 2600;
        comctl.Language = 0x0409;
        comctl.CodePage = 1252;
        comctl.Strings = {{"FileVersion", "5.82"}};
        // Keys must be upper case without a folder, as BaseName makes them, or no lookup finds
        // them.
        m["COMCTL32.DLL"] = comctl;
        return m;
    }();
    return t;
}

// Both kinds of slash end a folder: "C:\\Dir\\comctl32.dll" gives "COMCTL32.DLL". A null name
// becomes an empty one.
String BaseName(const char* FileName) {
    String s = FileName != nullptr ? FileName : "";
    size_t slash = s.find_last_of("/\\");
    return Upper(slash == String::npos ? s : s.substr(slash + 1));
}

// Copies the entry out under the lock, so callers can use it after the lock is released.
bool FindResource(const char* FileName, TVersionResource* out) {
    std::lock_guard<std::mutex> g(gVersionLock);
    auto it = VersionTable().find(BaseName(FileName));
    if (it == VersionTable().end()) return false;
    *out = it->second;
    return true;
}

size_t BlockSize(const TVersionResource& r) {
    size_t n = sizeof BlockMarker + sizeof(VS_FIXEDFILEINFO) + 2 * sizeof(Word);
    for (auto& [k, v] : r.Strings) n += k.size() + 1 + v.size() + 1;
    return n + 1;
}

String Hex4(Word w) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(w));
    return buf;
}
}  // namespace

void RegisterVersionResource(const String& FileName, const TVersionResource& Resource) {
    std::lock_guard<std::mutex> g(gVersionLock);
    // A second registration under the same base name replaces the first, whatever its folder or
    // case.
    VersionTable()[BaseName(FileName.c_str())] = Resource;
}

// Answers 0 for a file that has no entry. The handle carries nothing: it is set to 0 here and
// ignored by GetFileVersionInfo.
DWORD GetFileVersionInfoSize(const char* FileName, DWORD* Handle) {
    if (Handle != nullptr) *Handle = 0;
    TVersionResource r;
    if (!FindResource(FileName, &r)) return 0;
    return static_cast<DWORD>(BlockSize(r));
}

BOOL GetFileVersionInfo(const char* FileName, DWORD, DWORD Len, void* Data) {
    TVersionResource r;
    // Everything is checked before the first write, so a refused call leaves the caller's buffer
    // as it was.
    if (Data == nullptr || !FindResource(FileName, &r) || Len < BlockSize(r)) return FALSE;
    auto* p = static_cast<char*>(Data);
    std::memcpy(p, BlockMarker, sizeof BlockMarker);
    p += sizeof BlockMarker;
    VS_FIXEDFILEINFO fixed;
    // Two words to a DWORD, the more significant one on top: 5 and 82 give 0x00050052.
    fixed.dwFileVersionMS = fixed.dwProductVersionMS = (static_cast<DWORD>(r.Major) << 16) | r.Minor;
    fixed.dwFileVersionLS = fixed.dwProductVersionLS = (static_cast<DWORD>(r.Release) << 16) | r.Build;
    // Copied as bytes, since the caller's buffer need not be aligned for the record; the words
    // below are treated the same way.
    std::memcpy(p, &fixed, sizeof fixed);
    p += sizeof fixed;
    std::memcpy(p, &r.Language, sizeof(Word));
    std::memcpy(p + sizeof(Word), &r.CodePage, sizeof(Word));
    p += 2 * sizeof(Word);
    for (auto& [k, v] : r.Strings) {
        // The extra byte is the terminator, which VerQueryValue needs to step from one string to
        // the next.
        std::memcpy(p, k.c_str(), k.size() + 1);
        p += k.size() + 1;
        std::memcpy(p, v.c_str(), v.size() + 1);
        p += v.size() + 1;
    }
    *p = 0;
    return TRUE;
}

// The answer points into the caller's block and is not a copy, so it lasts only as long as that
// buffer.
BOOL VerQueryValue(const void* Block, const char* SubBlock, void** Buffer, UINT* Len) {
    if (Block == nullptr || SubBlock == nullptr || Buffer == nullptr) return FALSE;
    auto* base = static_cast<const char*>(Block);
    // Refuses a buffer that GetFileVersionInfo did not fill, before its layout is relied on.
    if (std::memcmp(base, BlockMarker, sizeof BlockMarker) != 0) return FALSE;
    const char* fixed = base + sizeof BlockMarker;
    const char* translation = fixed + sizeof(VS_FIXEDFILEINFO);
    const char* strings = translation + 2 * sizeof(Word);
    // Upper case on both sides makes the whole path ignore case, the hexadecimal digits included.
    String path = Upper(OneSeparator(SubBlock));
    auto answer = [&](const char* at, size_t n) {
        *Buffer = const_cast<char*>(at);
        if (Len != nullptr) *Len = static_cast<UINT>(n);
        return TRUE;
    };
    if (path == "\\" || path.empty()) return answer(fixed, sizeof(VS_FIXEDFILEINFO));
    if (path == "\\VARFILEINFO\\TRANSLATION") return answer(translation, 2 * sizeof(Word));
    const String prefix = "\\STRINGFILEINFO\\";
    // rfind from position 0 asks only whether the path starts with the prefix.
    if (path.rfind(prefix, 0) != 0) return FALSE;
    Word lang, cp;
    std::memcpy(&lang, translation, sizeof lang);
    std::memcpy(&cp, translation + sizeof lang, sizeof cp);
    String rest = path.substr(prefix.size());
    // Only the block's own language and code page match: 0x0409 and 1252 make "040904E4\\".
    String table = Hex4(lang) + Hex4(cp) + "\\";
    if (rest.rfind(table, 0) != 0) return FALSE;
    String name = rest.substr(table.size());
    // Steps through name and value pairs until an empty name, so a resource string with an empty
    // name would hide those after it.
    for (const char* p = strings; *p != 0;) {
        const char* value = p + std::strlen(p) + 1;
        // The length given for a text includes its terminator: 5 for "5.82".
        if (Upper(p) == name) return answer(value, std::strlen(value) + 1);
        p = value + std::strlen(value) + 1;
    }
    return FALSE;
}

// ---- metrics, parameters, colours ------------------------------------------------------------

TSize ScreenSize() {
    TSize size;
    // The backend's size counts only if it succeeds and both sides are positive; otherwise the
    // headless size stands in.
    if (TDisplayBackend* b = DisplayBackend(); b != nullptr && b->ScreenSize(&size) && size.cx > 0 && size.cy > 0)
        return size;
    return {ScreenWidth, ScreenHeight};
}

TRect WorkArea() {
    // Tries the backend's work area, then its whole screen, then the headless screen without the
    // task bar, which is 1280 by 994.
    TDisplayBackend* b = DisplayBackend();
    TRect area;
    if (b != nullptr && b->WorkArea(&area) && !IsRectEmpty(area)) return area;
    // A display that tells its size but no work area leaves the whole screen to windows.
    TSize size;
    if (b != nullptr && b->ScreenSize(&size) && size.cx > 0 && size.cy > 0) return {0, 0, size.cx, size.cy};
    return {0, 0, ScreenWidth, ScreenHeight - TaskBarHeight};
}

namespace {
std::mutex gMetricLock;
std::map<int, int>& MetricOverrides() {
    static std::map<int, int> overrides;
    return overrides;
}
// Whether any override is set: layout and painting ask for metrics all the time, and
// only tests set overrides.
std::atomic<bool> gAnyMetricOverride{false};
} // namespace

void SetSystemMetricOverride(int Index, std::optional<int> Value) {
    std::lock_guard<std::mutex> guard(gMetricLock);
    if (Value)
        MetricOverrides()[Index] = *Value;
    else
        MetricOverrides().erase(Index);
    // Set while the lock is held, so the flag agrees with the map. The release pairs with the
    // acquire in GetSystemMetrics.
    gAnyMetricOverride.store(!MetricOverrides().empty(), std::memory_order_release);
}

int GetSystemMetrics(int Index) {
    // While no override is set this skips the lock altogether.
    if (gAnyMetricOverride.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> guard(gMetricLock);
        auto it = MetricOverrides().find(Index);
        if (it != MetricOverrides().end()) return it->second;
    }
    switch (Index) {
    case SM_CXSCREEN: case SM_CXVIRTUALSCREEN: return ScreenSize().cx;
    case SM_CYSCREEN: case SM_CYVIRTUALSCREEN: return ScreenSize().cy;
    case SM_CXFULLSCREEN: case SM_CXMAXIMIZED: return WorkArea().Width();
    // Takes off 19, the same number SM_CYCAPTION answers, which makes 975 on the headless screen.
    // An override of SM_CYCAPTION does not change it.
    case SM_CYFULLSCREEN: return WorkArea().Height() - 19;
    case SM_CYMAXIMIZED: return WorkArea().Height();
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return 17;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXICONSPACING: case SM_CYICONSPACING: return 75;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYMENU: return 19;
    case SM_CYSMCAPTION: return 16;
    case SM_CXSIZE: case SM_CYSIZE: return 18;
    case SM_CXSMSIZE: case SM_CYSMSIZE: return 12;
    case SM_CXMENUSIZE: case SM_CYMENUSIZE: return 18;
    case SM_CXMENUCHECK: case SM_CYMENUCHECK: return 13;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXMINTRACK: return 112;
    case SM_CYMINTRACK: return 27;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: case SM_CXDRAG: case SM_CYDRAG: return 4;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_MOUSEWHEELPRESENT: case SM_CMONITORS: return 1;
    default: return 0;  // swapped buttons, remote session, tablet, media centre, origins
    }
}

namespace {
// The wheel's lines per notch, as the user set them (3 unless changed).
UINT WheelScrollLinesSetting = 3;
}  // namespace

BOOL SystemParametersInfo(UINT Action, UINT UIParam, void* Param, UINT) {
    // Like setUint below, answers FALSE on a null Param instead of writing.
    auto setBool = [&](BOOL v) {
        if (Param == nullptr) return FALSE;
        *static_cast<BOOL*>(Param) = v;
        return TRUE;
    };
    auto setUint = [&](UINT v) {
        if (Param == nullptr) return FALSE;
        *static_cast<UINT*>(Param) = v;
        return TRUE;
    };
    switch (Action) {
    case SPI_GETWORKAREA:
        if (Param == nullptr) return FALSE;
        *static_cast<TRect*>(Param) = WorkArea();
        return TRUE;
    case SPI_GETWHEELSCROLLLINES: return setUint(WheelScrollLinesSetting);
    // The new value comes in UIParam, not through Param, and later SPI_GETWHEELSCROLLLINES calls
    // answer it.
    case SPI_SETWHEELSCROLLLINES: WheelScrollLinesSetting = UIParam; return TRUE;
    case SPI_GETKEYBOARDDELAY: return setUint(1);
    case SPI_GETKEYBOARDSPEED: return setUint(31);
    case SPI_GETSCREENSAVETIMEOUT: return setUint(600);
    case SPI_GETBEEP: case SPI_GETFONTSMOOTHING: case SPI_GETDRAGFULLWINDOWS: case SPI_GETKEYBOARDCUES:
        return setBool(TRUE);
    case SPI_GETSCREENSAVEACTIVE: case SPI_GETWINDOWSEXTENSION: case SPI_GETMENUANIMATION:
    case SPI_GETCOMBOBOXANIMATION: case SPI_GETLISTBOXSMOOTHSCROLLING: case SPI_GETGRADIENTCAPTIONS:
    case SPI_GETHOTTRACKING: case SPI_GETMENUFADE: case SPI_GETSELECTIONFADE: case SPI_GETTOOLTIPANIMATION:
    case SPI_GETTOOLTIPFADE: case SPI_GETCURSORSHADOW: case SPI_GETDROPSHADOW: case SPI_GETFLATMENU:
        return setBool(FALSE);
    default: return FALSE;
    }
}

DWORD timeGetTime() { return GetTickCount(); }

UINT GetDoubleClickTime() { return 500; }

// ---- OLE, registered names, beep -------------------------------------------------------------

namespace {
// Counts the starts of this thread that have not been undone yet.
thread_local int tOleStarts = 0;

std::mutex gNamesLock;
std::vector<String>& RegisteredNames() {
    static std::vector<String> names;
    return names;
}

// A name's number is 0xC000 plus its place in the list. Names are never removed or moved, so a
// number stays good for the life of the process.
UINT RegisterName(const char* Name) {
    if (Name == nullptr || *Name == 0) return 0;
    std::lock_guard<std::mutex> g(gNamesLock);
    auto& names = RegisteredNames();
    String key = Upper(Name);
    // Case is ignored in the comparison, but the list keeps the spelling that was registered
    // first.
    for (size_t i = 0; i < names.size(); ++i)
        if (Upper(names[i]) == key) return static_cast<UINT>(0xC000 + i);
    // The last place gives 0xC000 + 0x3FFF = 0xFFFF, so every number fits in 16 bits; 0 means
    // failure.
    if (names.size() >= 0x4000) return 0;
    names.push_back(Name);
    return static_cast<UINT>(0xC000 + names.size() - 1);
}

std::atomic<int> gBeeps{0};
}  // namespace

// The first start on a thread answers S_OK and nested ones S_FALSE; once all are undone, the next
// answers S_OK again.
HRESULT OleInitialize(void*) { return tOleStarts++ == 0 ? S_OK : S_FALSE; }

void OleUninitialize() {
    // An unmatched call is ignored, so the count cannot fall below zero.
    if (tOleStarts > 0) --tOleStarts;
}

UINT RegisterClipboardFormat(const char* Format) { return RegisterName(Format); }
UINT RegisterWindowMessage(const char* Name) { return RegisterName(Name); }

int GetClipboardFormatName(UINT Format, char* Buffer, int MaxCount) {
    // Numbers below 0xC000 are turned away first, because the unsigned subtraction below would
    // wrap.
    if (Buffer == nullptr || MaxCount <= 0 || Format < 0xC000) return 0;
    std::lock_guard<std::mutex> g(gNamesLock);
    size_t i = Format - 0xC000;
    if (i >= RegisteredNames().size()) return 0;
    const String& n = RegisteredNames()[i];
    // MaxCount includes the terminator, and longer names are cut: "Format" with 4 gives "For" and
    // answers 3.
    int len = std::min<int>(static_cast<int>(n.size()), MaxCount - 1);
    std::memcpy(Buffer, n.data(), static_cast<size_t>(len));
    Buffer[len] = 0;
    return len;
}

// The beep is counted whether or not there is a backend to sound it.
BOOL MessageBeep(UINT) {
    ++gBeeps;
    if (TDisplayBackend* b = DisplayBackend()) b->Beep();
    return TRUE;
}

int BeepCount() { return gBeeps.load(); }
