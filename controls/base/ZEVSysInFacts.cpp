// Drives, folders, environment, user and machine, locale, the program's version
// resource, and the table that shows any of it as text.
#include <cstring>
#include <vector>

#include "controls/base/ZEVProcs.h"
#include "controls/base/ZEVSysIn.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/StringList.h"
#include "platform/sys/Drives.h"
#include "platform/sys/LocaleInfo.h"
#include "platform/sys/Process.h"
#include "platform/sys/SystemFolders.h"
#include "platform/sys/SystemNames.h"
#include "platform/sys/TimeZone.h"
#include "platform/win/SystemInfo.h"

namespace {

const char* const Unknown = "(Unknown)";

// The start-up flag picks the branch of the registry, as the NT family keeps these values under
// "Windows NT" and the 9x family under "Windows". A missing key, a missing value and a failing
// read all end in the same fallback text.
String RegisteredValue(const char* Name) {
    // Read access is enough here and does not require administrator rights on the machine-wide
    // key.
    TRegistry registry(KEY_READ);
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    const String key = String("\\SOFTWARE\\Microsoft\\") + (ZEVSIWindowsNT ? "Windows NT" : "Windows") + "\\CurrentVersion";
    if (!registry.OpenKeyReadOnly(key) || !registry.ValueExists(Name)) return Unknown;
    try {
        return registry.ReadString(Name);
    } catch (const Exception&) {
        return Unknown;
    }
}

// The program's version block, empty when it has none.
std::vector<char> VersionBlock() {
    const String file = ProgramFileName();
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSize(file.c_str(), &handle);
    std::vector<char> block(size);
    // A failed read clears the buffer, so callers need to test only for an empty block. The size
    // is tested first because 0 already means there is no version resource.
    if (size == 0 || !GetFileVersionInfo(file.c_str(), handle, size, block.data())) block.clear();
    return block;
}

} // namespace

// ---- drives, folders, environment ----

TZEVSIDriveInfo ZEVSIDriveInfo(const String& RootPath) {
    TZEVSIDriveInfo info;
    info.DriveType = GetDriveType(RootPath.c_str());
    // Unknown and missing roots have the two lowest type values; for them the sizes stay 0 and no
    // disk is queried.
    if (info.DriveType > DRIVE_NO_ROOT_DIR) {
        // This system's drives are folders: the root is taken as it is given, where a
        // drive letter would have been upper-cased.
        DWORD freeClusters = 0, totalClusters = 0;
        // Called for the sector figures alone; the cluster counts are thrown away, as the sizes
        // come from the 64-bit query below.
        GetDiskFreeSpace(RootPath.c_str(), &info.SectorsPerCluster, &info.BytesPerSector, &freeClusters, &totalClusters);
        UInt64 available = 0, total = 0, free = 0;
        if (GetDiskFreeSpaceEx(RootPath.c_str(), &available, &total, &free)) {
            info.DriveSize = static_cast<Int64>(total);
            // This is the free space of the whole volume, not the part a quota leaves to the
            // current user, which is in available.
            info.FreeSpace = static_cast<Int64>(free);
        }
    }
    return info;
}

void ZEVSIDriveList(TStrings* List) {
    if (List == nullptr) return;
    List->Clear();
    // The first call only asks for the length needed; the extra byte leaves room for the closing
    // zero.
    const DWORD size = GetLogicalDriveStrings(0, nullptr);
    std::vector<char> roots(size + 1);
    const DWORD n = GetLogicalDriveStrings(static_cast<DWORD>(roots.size()), roots.data());
    // A failure, or a list that grew between the two calls, leaves List empty rather than half
    // filled.
    if (n == 0 || n >= roots.size()) return;
    // The roots lie one behind the other, each closed by a zero, and an empty string ends them.
    // After a root of three characters p moves on by 3 + 1 = 4.
    for (const char* p = roots.data(); *p != '\0'; p += std::strlen(p) + 1) List->Add(p);
}

String ZEVSIDriveTypeStr(unsigned DriveType) {
    switch (DriveType) {
    case DRIVE_NO_ROOT_DIR: return "no root directory";
    case DRIVE_REMOVABLE: return "removable";
    case DRIVE_FIXED: return "fixed drive";
    case DRIVE_REMOTE: return "remote (network) drive";
    case DRIVE_CDROM: return "CD-ROM";
    case DRIVE_RAMDISK: return "ramdisk";
    // Also covers the system's own "unknown" type, 0.
    default: return Unknown;
    }
}

String ZEVSITempPath() {
    std::vector<char> buffer(MAX_PATH);
    DWORD n = GetTempPath(static_cast<DWORD>(buffer.size()), buffer.data());
    // On success n is the length without the closing zero; when the buffer is too small it is the
    // size needed including it. So n reaches the buffer size only if the path did not fit, and a
    // second try follows with that size.
    if (n >= buffer.size()) {
        buffer.resize(n);
        n = GetTempPath(static_cast<DWORD>(buffer.size()), buffer.data());
    }
    // If the second try does not fit either, the result is empty. A failed call returns 0 and
    // gives an empty string too.
    return n < buffer.size() ? String(buffer.data(), n) : String();
}

String ZEVSITempFile() {
    char name[MAX_PATH] = {};
    // The 0 lets the system pick an unused name and create the file at once, which keeps the name
    // reserved. The caller has to delete the file.
    if (GetTempFileName(ZEVSITempPath().c_str(), "tmp", 0, name) == 0) return String();
    return name;
}

void ZEVSIEnvironment(TStrings* List) {
    if (List == nullptr) return;
    List->Clear();
    char* block = GetEnvironmentStrings();
    // Same layout as the drive list: strings closed by zeros, with an empty one at the end.
    for (const char* p = block; *p != '\0'; p += std::strlen(p) + 1) List->Add(p);
    // The block was allocated for this call and has to be given back with this function, after the
    // last string is read.
    FreeEnvironmentStrings(block);
}

String ZEVSIWindowsDirectory() { return ZEVWindowsDirectory(); }
String ZEVSISystemDirectory() { return ZEVSystemDirectory(); }

// ---- user and machine ----

String ZEVSIUserName() {
    char name[64] = {};
    DWORD size = sizeof name;
    // On success size counts the closing zero here, so the text is taken up to the zero and not by
    // size. A name too long for the buffer makes the call fail and gives the fallback.
    return GetUserName(name, &size) ? String(name) : String(Unknown);
}

String ZEVSIComputerName() {
    char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof name;
    // Unlike the user name call, this one returns the length without the closing zero, so size can
    // serve as the length.
    return GetComputerName(name, &size) ? String(name, size) : String(Unknown);
}

String ZEVSIRegisteredOwner() { return RegisteredValue("RegisteredOwner"); }
String ZEVSIRegisteredCompany() { return RegisteredValue("RegisteredOrganization"); }

Word ZEVSISystemDefaultLanguageID() { return GetSystemDefaultLangID(); }

String ZEVSIGetTimeZone() {
    TIME_ZONE_INFORMATION zone;
    if (GetTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID) return Unknown;
    // The standard name is returned in summer as well, whatever state the call reported.
    return WideToAnsi(WideString(zone.StandardName));
}

Integer ZEVSIGetTimeZoneBias() {
    TIME_ZONE_INFORMATION zone;
    if (GetTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID) return 0;
    // Minutes to add to local time to reach UTC, without the daylight shift: a zone one hour ahead
    // of UTC gives -60. A failed query gives 0, which callers cannot tell from UTC itself.
    return zone.Bias;
}

// ---- locale ----

String ZEVGetLocalInfo(Integer Kind) {
    // Kind is the position in this table, so the order is part of the interface: inserting or
    // moving an entry changes what existing callers get.
    static const LCTYPE items[] = {0x1009, 0x19, 0x1B, 0x11, 0x100C, 0x100D, 0x12, 0x0D, 0x1C, 0x1010,
                                   0x23,   0x28, 0x29, 0x14, 0x1D,   0x0E,   0x10, 0x0C, 0x20, 0x16,
                                   0x18,   0x17, 0x51, 0x50, 0x1F,   0x0F,   0x1E, 0x1003};
    // A Kind outside the table becomes item 0 instead of reading past the end.
    const LCTYPE item = Kind >= 0 && Kind < static_cast<Integer>(std::size(items)) ? items[Kind] : 0;
    // Without a buffer the call returns the size needed, closing zero included, so the buffer
    // below needs no extra byte.
    const int size = GetLocaleInfo(GetThreadLocale(), item, nullptr, 0);
    if (size <= 0) return String();
    std::vector<char> buffer(static_cast<size_t>(size));
    if (GetLocaleInfo(GetThreadLocale(), item, buffer.data(), size) <= 0) return String();
    return String(buffer.data());
}

// ---- the program's version resource ----

String ZEVSIVersionInfo(TZEVVersionInfoType Kind) {
    // The resource is read again on each call. The pointers that VerQueryValue returns point into
    // this block, so it has to live until the result string is built.
    const std::vector<char> block = VersionBlock();
    if (block.empty()) return String();
    void* value = nullptr;
    UINT length = 0;
    // Relies on the order of the enumeration: kinds from viFileVersion on come from the fixed
    // numeric record, those before it index the names table below.
    if (Kind >= viFileVersion) {
        if (!VerQueryValue(block.data(), "\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO)) return String();
        VS_FIXEDFILEINFO fixed;
        // Copied out because a pointer into a byte buffer need not be aligned for the record.
        std::memcpy(&fixed, value, sizeof fixed);
        const unsigned a = fixed.dwFileVersionMS >> 16, b = fixed.dwFileVersionMS & 0xFFFF;
        const unsigned c = fixed.dwFileVersionLS >> 16, d = fixed.dwFileVersionLS & 0xFFFF;
        if (Kind == viFileVersion) return Format("%d.%d", a, b);
        if (Kind == viFileVersionFull) return Format("%d.%d.%d.%d", a, b, c, d);
        return Format("%d.%d (Build %d.%d)", a, b, c, d);
    }
    // The string table's path, written with doubled separators.
    String table = "\\\\StringFileInfo\\\\040904E4\\\\";
    // The first language and code page pair names the table to use: 0x0409 and 0x04E4 give
    // "040904E4", which is also the default when no pair is found. Further pairs are ignored.
    if (VerQueryValue(block.data(), "\\\\VarFileInfo\\\\Translation", &value, &length) && length >= 4) {
        Word language = 0, codePage = 0;
        std::memcpy(&language, value, sizeof language);
        std::memcpy(&codePage, static_cast<const char*>(value) + sizeof language, sizeof codePage);
        table = "\\\\StringFileInfo\\\\" + IntToHex(language, 4) + IntToHex(codePage, 4) + "\\\\";
    }
    // Must stay in the order of viCompany to viComments, as Kind is the index.
    static const char* const names[] = {"CompanyName",    "ProductName",     "ProductVersion", "LegalCopyright",
                                        "LegalTradeMarks", "FileDescription", "Comments"};
    if (!VerQueryValue(block.data(), (table + names[Kind]).c_str(), &value, &length) || length == 0) return String();
    // The reported length limits the search for the closing zero, so the read stays inside the
    // value even if the zero is missing.
    return String(static_cast<const char*>(value), strnlen(static_cast<const char*>(value), length));
}

// ---- one table of it all ----

String GetSystemInfoString(TZEVInfoType Kind, Int64 Divisor, const String& Format) {
    if (Divisor == 0) Divisor = 1;
    // Whole-number division that drops the remainder: 1536 with a divisor of 1024 shows "1". Kinds
    // that return text ignore the divisor.
    auto number = [&](Int64 Value) { return IntToStr(Value / Divisor); };
    auto onOff = [](bool On) { return String(On ? "On" : "Off"); };
    auto currentDisk = [](bool Free) {
        UInt64 available = 0, total = 0, free = 0;
        GetDiskFreeSpaceEx(GetCurrentDir().c_str(), &available, &total, &free);
        return static_cast<Int64>(Free ? free : total);
    };
    switch (Kind) {
    case itUser: return ZEVSIUserName();
    case itWinDir: return ZEVSIWindowsDirectory();
    case itCurrentDir32: return GetCurrentDir();
    case itCurrentDiskFree32: return number(currentDisk(true));
    case itCurrentDiskSize32: return number(currentDisk(false));
    case itSystemDir: return ZEVSISystemDirectory();
    case itReg_Owner32: return ZEVSIRegisteredOwner();
    case itReg_Company32: return ZEVSIRegisteredCompany();
    case itVersion: return ZEVSIVersionStr();
    case itColorDepth: return number(ZEVSIColorDepth());
    case itScreenSaverDelay: return number(ZEVSIScreenSaverDelay());
    case itMemSize: return number(static_cast<Int64>(ZEVSIMemTotal()));
    case itFreeSysRes: return number(ZEVSIFreeSysRes());
    case itFreeGDIRes: return number(ZEVSIFreeGDIRes());
    case itFreeUserRes: return number(ZEVSIFreeUserRes());
    case itComputerName32: return ZEVSIComputerName();
    case itMajorVerNr32: return number(ZEVSIMajorVersionNr());
    case itBuildNr32: return number(ZEVSIBuildNr());
    case itMemLoaded32: return number(ZEVSIMemLoaded());
    case itMemFree32: return number(static_cast<Int64>(ZEVSIMemFree()));
    case itMemPageFree32: return number(static_cast<Int64>(ZEVSIMemPageFree()));
    case itMemPageTotal32: return number(static_cast<Int64>(ZEVSIMemPageTotal()));
    case itMemVirtFree32: return number(static_cast<Int64>(ZEVSIMemVirtFree()));
    case itMemVirtTotal32: return number(static_cast<Int64>(ZEVSIMemVirtTotal()));
    case itPlatformID32: return number(ZEVSIPlatformID());
    case itPlatform32: return ZEVSIPlatformStr();
    case itProcessorCont32: return number(ZEVSIProcessorCount());
    case itProcessor32: return ZEVSIProcessorTypeStr();
    case itTempPath32: return ZEVSITempPath();
    case itDOSVersion: return "Win32";
    case itNumLock: return onOff(ZEVSINumLock());
    case itCapsLock: return onOff(ZEVSICapsLock());
    case itScroll: return onOff(ZEVSIScrollLock());
    // Inside this function Format is the parameter, which hides the formatting function of the
    // same name.
    case itCurrentDateTime: return FormatDateTime(Format, Now());
    case itProgCompany: return ZEVSIVersionInfo(viCompany);
    case itProgName: return ZEVSIVersionInfo(viName);
    case itProgVersion: return ZEVSIVersionInfo(viVersion);
    case itFileVersion: return ZEVSIVersionInfo(viFileVersion);
    case itFileVersionFull: return ZEVSIVersionInfo(viFileVersionFull);
    case itFileVersionBuild: return ZEVSIVersionInfo(viFileVersionBuild);
    case itProgCopyright: return ZEVSIVersionInfo(viCopyright);
    case itProgTrademark: return ZEVSIVersionInfo(viTrademark);
    case itProgDescription: return ZEVSIVersionInfo(viDescription);
    case itProgComments: return ZEVSIVersionInfo(viComments);
    // Does not go through number, so the fraction survives: 2400.5 with a divisor of 1000 gives
    // 2.4005. The speed is measured anew for each request, which makes this kind slow.
    case itCPUSpeed: return Trim(FloatToStr(ZEVSIGetCPUSpeed() / static_cast<Extended>(Divisor)));
    }
    // Reached by a value outside the enumeration.
    return String();
}

String ZEVSIInfoToString(TZEVInfoType Kind) {
    static const char* const captions[] = {
        "Username", "Windows directory", "Current directory", "Free space on current disk",
        "Disk size of current Disk", "System directory", "Registered owner", "Registered company", "Version",
        "Colordepth (in bits)", "Screensaver delay", "Memory size", "Free system resources", "Free GDI resources",
        "Free user resources", "Computername", "Major version", "Build", "Memory loaded", "Memory free",
        "Free memory pages", "Total memory pages", "Free virtual memory", "Total virtual memory", "Platform ID",
        "Platform", "Number of processors", "Processor", "Temp path", "DOS version", "NumLock", "CapsLock",
        "ScrollLock", "Date and time", "CompanyName", "ProductName", "Version", "Version", "Version", "Version",
        "Copyright", "LegalTrademark", "FileDescription", "Comments", "CPU Speed"};
    // Catches a kind added without a caption, but not captions in the wrong order; they have to
    // follow TZEVInfoType one by one.
    static_assert(std::size(captions) == itCPUSpeed + 1, "one caption per kind");
    // The enumeration is an unsigned byte, so checking the upper end is enough.
    return Kind <= itCPUSpeed ? captions[Kind] : String();
}
