#pragma once
// What the control library knows about the system it runs on: the Windows version and
// edition (flags fixed when the unit first starts), memory, processor, free resources,
// display and keyboard states, the non-client metrics of windows and the desktop
// composition switches, drives and folders, user and machine names, locale items, and
// the version resource of the running program. Every query falls back to a neutral
// value instead of failing: "(Unknown)" for names, 0 for version numbers, 100 for free
// resources, "" for missing texts, false for composition.
#include <cstdint>

#include "platform/rtl/Geometry.h"
#include "platform/rtl/Types.h"
#include "platform/win/WinTypes.h"

class TCustomImageList;
class TStrings;

// ---- start-up flags ----
struct TZEVSIStartFlags {
    bool Windows95 = false, Windows98 = false, WindowsME = false, WindowsExtension = false;
    bool WindowsNT = false, Windows2000 = false, Windows2000AdvancedServer = false;
    bool WindowsXP = false, WindowsXPServer = false, NETServer = false, WindowsXPHome = false;
    bool WindowXPMediaCenterEdition = false, WindowsXPTabletEdition = false, WindowsXPProf = false;
    bool WindowsVista = false;
    bool DwmAvailable = false;
};
// What the flags are made of: the extended version record, GetVersion's major version,
// the extension report of the 9x family, the media-centre and tablet metrics, and
// whether desktop composition is on.
struct TZEVSIVersionFacts {
    DWORD Platform = 0, Major = 0, Minor = 0, VersionMajor = 0;
    Word SuiteMask = 0;
    Byte ProductType = 0;
    bool Extensions = false;
    int MediaCenter = 0, TabletPC = 0;
    bool Composition = false;
};
TZEVSIStartFlags ZEVSIFlagsOf(const TZEVSIVersionFacts& Facts);
// The flags of this system, set when first asked for.
const TZEVSIStartFlags& ZEVSIStartFlags();

// Each flag under its own name reads like the Boolean it stands for.
struct TZEVSIFlag {
    bool TZEVSIStartFlags::*Member;
    operator bool() const { return ZEVSIStartFlags().*Member; }  // NOLINT: reads as a Boolean
};
inline constexpr TZEVSIFlag ZEVSIWindows95{&TZEVSIStartFlags::Windows95};
inline constexpr TZEVSIFlag ZEVSIWindows98{&TZEVSIStartFlags::Windows98};
inline constexpr TZEVSIFlag ZEVSIWindowsME{&TZEVSIStartFlags::WindowsME};
inline constexpr TZEVSIFlag ZEVSIWindowsExtension{&TZEVSIStartFlags::WindowsExtension};
inline constexpr TZEVSIFlag ZEVSIWindowsNT{&TZEVSIStartFlags::WindowsNT};
inline constexpr TZEVSIFlag ZEVSIWindows2000{&TZEVSIStartFlags::Windows2000};
inline constexpr TZEVSIFlag ZEVSIWindows2000AdvancedServer{&TZEVSIStartFlags::Windows2000AdvancedServer};
inline constexpr TZEVSIFlag ZEVSIWindowsXP{&TZEVSIStartFlags::WindowsXP};
inline constexpr TZEVSIFlag ZEVSIWindowsXPServer{&TZEVSIStartFlags::WindowsXPServer};
inline constexpr TZEVSIFlag ZEVSINETServer{&TZEVSIStartFlags::NETServer};
inline constexpr TZEVSIFlag ZEVSIWindowsXPHome{&TZEVSIStartFlags::WindowsXPHome};
inline constexpr TZEVSIFlag ZEVSIWindowXPMediaCenterEdition{&TZEVSIStartFlags::WindowXPMediaCenterEdition};
inline constexpr TZEVSIFlag ZEVSIWindowsXPTabletEdition{&TZEVSIStartFlags::WindowsXPTabletEdition};
inline constexpr TZEVSIFlag ZEVSIWindowsXPProf{&TZEVSIStartFlags::WindowsXPProf};
inline constexpr TZEVSIFlag ZEVSIWindowsVista{&TZEVSIStartFlags::WindowsVista};
inline constexpr TZEVSIFlag ZEVDwmAvailable{&TZEVSIStartFlags::DwmAvailable};
// Asks the composition functions again whether composition is on.
void ZEVUpdateDwm();

// ---- operating system ----
Word ZEVSIMajorVersionNr();
Word ZEVSIMinorVersionNr();
Word ZEVSIBuildNr();
// The service-pack text.
String ZEVSIVersionString();
// "5.1"; 5.1 as a number.
String ZEVSIVersionStr();
Extended ZEVSIVersionNr();
Byte ZEVSIProductType();
DWORD ZEVSIVIPlatformID();
DWORD ZEVSIPlatformID();
String ZEVSIPlatformStr();
bool ZEVSIOLDWindowsNT();

// ---- memory (bytes, the load in percent) ----
DWORD ZEVSIMemLoaded();
UInt64 ZEVSIMemTotal();
UInt64 ZEVSIMemFree();
UInt64 ZEVSIMemPageTotal();
UInt64 ZEVSIMemPageFree();
UInt64 ZEVSIMemVirtTotal();
UInt64 ZEVSIMemVirtFree();
UInt64 ZEVSIMemVirtExtended();

// ---- processor ----
Byte ZEVSIProcessorCount();
String ZEVSIProcessorTypeStr();
// The processor's rate in megahertz, measured over half a second at real-time priority.
Extended ZEVSIGetCPUSpeed();

// ---- resources, display, input ----
// Percent free; 100 without the system resource library of the 9x family.
Integer ZEVSIFreeSysRes();
Integer ZEVSIFreeGDIRes();
Integer ZEVSIFreeUserRes();
Byte ZEVSIColorDepth();
bool ZEVSIStretchBltPossible();
bool ZEVSIFontSmoothing();
// Whole minutes.
Integer ZEVSIScreenSaverDelay();
bool ZEVSINumLock();
bool ZEVSICapsLock();
bool ZEVSIScrollLock();
Integer ZEVSIIconWidth();
Integer ZEVSIIconHeight();
Integer ZEVSISmallIconWidth();
Integer ZEVSISmallIconHeight();
// The system image list of large (or small) icons.
TCustomImageList* ZEVSISystemIconListHandle(bool Large);

// ---- non-client metrics ("small" ones follow the new-style switch) ----
Integer ZEVNCBITMAPWIDTH();
Integer ZEVNCBITMAPHEIGHT();
Integer ZEVNCCAPTIONHEIGHT();
Integer ZEVNCDLGBORDERWIDTH();
Integer ZEVNCDLGBORDERHEIGHT();
Integer ZEVNCFIXBORDERWIDTH();
Integer ZEVNCFIXBORDERHEIGHT();
Integer ZEVNCSIZEBORDERWIDTH();
Integer ZEVNCSIZEBORDERHEIGHT();
Integer ZEVNCBORDERWIDTH();
Integer ZEVNCBORDERHEIGHT();
Integer ZEVNCSMALLCAPTIONHEIGHT();
Integer ZEVNCSMALLBITMAPWIDTH();
Integer ZEVNCSMALLBITMAPHEIGHT();
Integer ZEVNCCAPTIONICONWIDTH();
Integer ZEVNCCAPTIONICONHEIGHT();
// The caption rectangle R and the part T left for drawing in it, for the window's styles;
// Flags in and out: 1 caption to the drawing area's right, 2 icon kept, 4 tool-window
// caption, 8 caption icon, 0x10 minimised, 0x20 bordered caption.
void ZEVNCCalcDrawingArea(HWND Window, TRect& R, TRect& T, DWORD& Flags);

// ---- desktop composition ----
bool ZEVNCDisableRendering(HWND Window);
bool ZEVNCEnableRendering(HWND Window);
bool ZEVNCIsRenderingEnabled(HWND Window);

// ---- drives, folders, environment ----
struct TZEVSIDriveInfo {
    unsigned DriveType = 0;
    Int64 DriveSize = 0;
    Int64 FreeSpace = 0;
    DWORD SectorsPerCluster = 0;
    DWORD BytesPerSector = 0;
};
TZEVSIDriveInfo ZEVSIDriveInfo(const String& RootPath);
void ZEVSIDriveList(TStrings* List);
String ZEVSIDriveTypeStr(unsigned DriveType);
String ZEVSITempPath();
// Makes a new empty file "tmp..." in the temporary folder; its name, "" on failure.
String ZEVSITempFile();
void ZEVSIEnvironment(TStrings* List);
String ZEVSIWindowsDirectory();
String ZEVSISystemDirectory();

// ---- user and machine ----
String ZEVSIUserName();
String ZEVSIComputerName();
String ZEVSIRegisteredOwner();
String ZEVSIRegisteredCompany();
Word ZEVSISystemDefaultLanguageID();
String ZEVSIGetTimeZone();
Integer ZEVSIGetTimeZoneBias();

// ---- locale ----
// Item Kind (0..27) of the thread locale; "" when unavailable.
String ZEVGetLocalInfo(Integer Kind);

// ---- the program's version resource ----
enum TZEVVersionInfoType : Byte {
    viCompany, viName, viVersion, viCopyright, viTrademark, viDescription, viComments, viFileVersion,
    viFileVersionFull, viFileVersionBuild
};
String ZEVSIVersionInfo(TZEVVersionInfoType Kind);

// ---- one table of it all ----
enum TZEVInfoType : Byte {
    itUser, itWinDir, itCurrentDir32, itCurrentDiskFree32, itCurrentDiskSize32, itSystemDir, itReg_Owner32,
    itReg_Company32, itVersion, itColorDepth, itScreenSaverDelay, itMemSize, itFreeSysRes, itFreeGDIRes,
    itFreeUserRes, itComputerName32, itMajorVerNr32, itBuildNr32, itMemLoaded32, itMemFree32, itMemPageFree32,
    itMemPageTotal32, itMemVirtFree32, itMemVirtTotal32, itPlatformID32, itPlatform32, itProcessorCont32,
    itProcessor32, itTempPath32, itDOSVersion, itNumLock, itCapsLock, itScroll, itCurrentDateTime, itProgCompany,
    itProgName, itProgVersion, itFileVersion, itFileVersionFull, itFileVersionBuild, itProgCopyright,
    itProgTrademark, itProgDescription, itProgComments, itCPUSpeed
};
// The kind's value as text; numbers divided by Divisor (0 counts as 1). Format is the
// date and time picture of itCurrentDateTime.
String GetSystemInfoString(TZEVInfoType Kind, Int64 Divisor, const String& Format = String());
// The kind's caption.
String ZEVSIInfoToString(TZEVInfoType Kind);
