#include "charts/canvas/DiaCanvasUnit.h"

#include "charts/canvas/Diaconst.h"
#include "platform/gfx/Font.h"
#include "platform/rtl/Convert.h"
#include "platform/sys/LocaleInfo.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/WindowDC.h"

Integer DiaDefaultConePercent = 0;
bool DiaCheckPenWidth = false;
Byte DarkerColorQuantity = 128;
Byte DarkColorQuantity = 64;
bool IsWindowsNT = false;
Integer GetDefaultFontSize = 0;
String GetDefaultFontName;
TStringList* DiaCustomEditColors = nullptr;
Byte DiaFontAntiAlias = 4;
Integer DiaNumCylinderSides = 16;
TDiaGradientRotate DiaGradientRotate = nullptr;
TDiaSetDCColor DiaSetDCBrushColor = nullptr;
TDiaSetDCColor DiaSetDCPenColor = nullptr;
TDiaAlphaBlend DiaAlphaBlend = nullptr;
bool DiaAlphaBlendAvailable = false;
HRGN DiaSavedClipRegion = nullptr;

namespace {

bool CanvasStarted = false;
HMODULE ImageLibrary = nullptr;
HMODULE GraphicsLibrary = nullptr;
bool FreedOnce = false;

// Closes the unit as the program ends, when nothing closed it before.
struct TCanvasUnitEnd {
    ~TCanvasUnitEnd() { FinishDiaCanvasUnit(); }
};

template <typename Function>
Function Lookup(HMODULE Module, const char* Name) {
    return Module != nullptr ? reinterpret_cast<Function>(GetProcAddress(Module, Name)) : nullptr;
}

// The chart font comes from the library's texts; on Japanese systems the usual size is
// replaced by the system font's, and the usual face by the system's.
void TakeDefaultFont() {
    GetDefaultFontSize = StrToInt(DiaMsg_DefaultFontSize);
    GetDefaultFontName = DiaMsg_DefaultFontName;
    if (GetDefaultFontSize != 8 || PRIMARYLANGID(GetUserDefaultLangID()) != LANG_JAPANESE) return;
    TFont system;
    HDC screen = GetDC(nullptr);
    GetDefaultFontSize = -MulDiv(system.Height(), 72, GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    if (GetDefaultFontName == "Arial") GetDefaultFontName = system.Name();
}

} // namespace

HMODULE DiaLoadLibrary(const char* Name) {
    UINT previous = SetErrorMode(SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibrary(Name);
    SetErrorMode(previous);
    return module;
}

void DiaFreeLibrary(HMODULE Module) {
    if (Win32Platform == VER_PLATFORM_WIN32_WINDOWS && Win32MinorVersion == 0 && !FreedOnce) {
        FreedOnce = true;
        return;
    }
    FreeLibrary(Module);
}

void StartDiaCanvasUnit() {
    if (CanvasStarted) return;
    CanvasStarted = true;
    StartDiaconst();
    IsWindowsNT = Win32Platform == VER_PLATFORM_WIN32_NT;
    ImageLibrary = DiaLoadLibrary("msimg32.dll");
    DiaAlphaBlend = IsWindowsNT ? Lookup<TDiaAlphaBlend>(ImageLibrary, "AlphaBlend") : nullptr;
    DiaAlphaBlendAvailable = DiaAlphaBlend != nullptr;
    DiaSavedClipRegion = CreateRectRgn(0, 0, 0, 0);
    TakeDefaultFont();
    GraphicsLibrary = DiaLoadLibrary("gdi32.dll");
    DiaSetDCBrushColor = Lookup<TDiaSetDCColor>(GraphicsLibrary, "SetDCBrushColor");
    DiaSetDCPenColor = Lookup<TDiaSetDCColor>(GraphicsLibrary, "SetDCPenColor");
    // Made after the module table, the texts and the drawing objects it uses, so the end
    // runs while they are still there, whichever of them the program used first.
    static TCanvasUnitEnd end;
}

void FinishDiaCanvasUnit() {
    if (!CanvasStarted) return;
    CanvasStarted = false;
    if (GraphicsLibrary != nullptr) DiaFreeLibrary(GraphicsLibrary);
    if (ImageLibrary != nullptr) DiaFreeLibrary(ImageLibrary);
    GraphicsLibrary = ImageLibrary = nullptr;
    DiaSetDCBrushColor = DiaSetDCPenColor = nullptr;
    DiaAlphaBlend = nullptr;
    DiaAlphaBlendAvailable = false;
    DeleteObject(DiaSavedClipRegion);
    DiaSavedClipRegion = nullptr;
    delete DiaCustomEditColors;
    DiaCustomEditColors = nullptr;
    GetDefaultFontName.clear();
    FinishDiaconst();
}
