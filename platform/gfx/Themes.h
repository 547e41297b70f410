#pragma once
// Visual styles. No theme is active on this platform, so every function answers as the
// platform does when styles are off: no theme data, nothing drawn, E_FAIL. A test may
// install a recording theme to exercise themed branches: it then reports itself active
// and logs each background drawn.
#include "platform/rtl/HResult.h"
#include <string>
#include <vector>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/FontObject.h"


struct TThemeData;
class TCustomImageList;
using HTHEME = TThemeData*;
enum THEMESIZE : int { TS_MIN, TS_TRUE, TS_DRAW };

// The window argument is any window handle; it is not looked at.
HTHEME OpenThemeData(const void* Window, const char16_t* ClassList);
HTHEME OpenThemeData(const void* Window, const char* ClassList);
HRESULT CloseThemeData(HTHEME Theme);
HTHEME GetWindowTheme(const void* Window);
BOOL IsThemeActive();
BOOL IsAppThemed();
void SetThemeAppProperties(DWORD Flags);
DWORD GetThemeAppProperties();
HRESULT EnableTheming(BOOL Enable);
HRESULT SetWindowTheme(const void* Window, const char16_t* SubAppName, const char16_t* SubIdList);
HRESULT EnableThemeDialogTexture(const void* Window, DWORD Flags);
BOOL IsThemeDialogTextureEnabled(const void* Window);
HRESULT GetCurrentThemeName(char16_t* ThemeFileName, int MaxNameChars, char16_t* ColorBuff, int MaxColorChars,
                            char16_t* SizeBuff, int MaxSizeChars);
HRESULT DrawThemeBackground(HTHEME Theme, HDC DC, int Part, int State, const TRect* R, const TRect* Clip);
HRESULT DrawThemeParentBackground(const void* Window, HDC DC, const TRect* R);
HRESULT DrawThemeEdge(HTHEME Theme, HDC DC, int Part, int State, const TRect* R, unsigned Edge, unsigned Flags,
                      TRect* Content);
HRESULT DrawThemeText(HTHEME Theme, HDC DC, int Part, int State, const char16_t* Text, int Count, DWORD Flags,
                      DWORD Flags2, const TRect* R);
HRESULT GetThemeBackgroundContentRect(HTHEME Theme, HDC DC, int Part, int State, const TRect* Bounds, TRect* Content);
HRESULT GetThemePartSize(HTHEME Theme, HDC DC, int Part, int State, const TRect* R, THEMESIZE Size, TSize* Result);
HRESULT GetThemeColor(HTHEME Theme, int Part, int State, int Prop, COLORREF* Color);
HRESULT GetThemeInt(HTHEME Theme, int Part, int State, int Prop, int* Value);
HRESULT GetThemeMetric(HTHEME Theme, HDC DC, int Part, int State, int Prop, int* Value);
HRESULT GetThemeBool(HTHEME Theme, int Part, int State, int Prop, BOOL* Value);
BOOL IsThemePartDefined(HTHEME Theme, int Part, int State);
BOOL IsThemeBackgroundPartiallyTransparent(HTHEME Theme, int Part, int State);
COLORREF GetThemeSysColor(HTHEME Theme, int ColorId);

// The rest of the visual-style library's calls: without a theme there is nothing to
// measure, hit or read, so each fails (E_FAIL, FALSE, 0) and leaves its output alone;
// the system colour brush comes from the classic scheme, as GetThemeSysColor's colour.
struct MARGINS {
    int cxLeftWidth = 0, cxRightWidth = 0, cyTopHeight = 0, cyBottomHeight = 0;
};
struct INTLIST {
    int iValueCount = 0;
    int iValues[402] = {};
};
HRESULT GetThemeBackgroundExtent(HTHEME Theme, HDC DC, int Part, int State, const TRect* Content, TRect* Extent);
HRESULT GetThemeTextExtent(HTHEME Theme, HDC DC, int Part, int State, const char16_t* Text, int Count, DWORD Flags,
                           const TRect* Bounds, TRect* Extent);
HRESULT GetThemeTextMetrics(HTHEME Theme, HDC DC, int Part, int State, TEXTMETRICW* Metrics);
HRESULT GetThemeBackgroundRegion(HTHEME Theme, HDC DC, int Part, int State, const TRect* R, HRGN* Region);
HRESULT HitTestThemeBackground(HTHEME Theme, HDC DC, int Part, int State, DWORD Options, const TRect* R, HRGN Region,
                               TPoint Test, Word* HitCode);
HRESULT DrawThemeIcon(HTHEME Theme, HDC DC, int Part, int State, const TRect* R, TCustomImageList* ImageList,
                      int Index);
HRESULT GetThemeString(HTHEME Theme, int Part, int State, int Prop, char16_t* Buffer, int MaxChars);
HRESULT GetThemeEnumValue(HTHEME Theme, int Part, int State, int Prop, int* Value);
HRESULT GetThemePosition(HTHEME Theme, int Part, int State, int Prop, TPoint* Point);
HRESULT GetThemeFont(HTHEME Theme, HDC DC, int Part, int State, int Prop, LOGFONTW* Font);
HRESULT GetThemeRect(HTHEME Theme, int Part, int State, int Prop, TRect* R);
HRESULT GetThemeMargins(HTHEME Theme, HDC DC, int Part, int State, int Prop, TRect* R, MARGINS* Margins);
HRESULT GetThemeIntList(HTHEME Theme, int Part, int State, int Prop, INTLIST* List);
HRESULT GetThemeFilename(HTHEME Theme, int Part, int State, int Prop, char16_t* Buffer, int MaxChars);
HBRUSH GetThemeSysColorBrush(HTHEME Theme, int ColorId);
BOOL GetThemeSysBool(HTHEME Theme, int BoolId);
int GetThemeSysSize(HTHEME Theme, int SizeId);
HRESULT GetThemeSysFont(HTHEME Theme, int FontId, LOGFONTW* Font);
HRESULT GetThemeSysString(HTHEME Theme, int StringId, char16_t* Buffer, int MaxChars);
HRESULT GetThemeSysInt(HTHEME Theme, int IntId, int* Value);
HRESULT GetThemeDocumentationProperty(const char16_t* ThemeName, const char16_t* PropertyName, char16_t* Value,
                                      int MaxChars);

// ---- the recording theme for tests ----
struct TThemeDraw {
    std::string ClassList;  // as opened, in ASCII
    int Part = 0;
    int State = 0;
    TRect Rect;
};
// While installed, themes are active and each DrawThemeBackground lands in Log (and
// fills its rectangle with the button face, so something shows).
void InstallRecordingTheme(std::vector<TThemeDraw>* Log);
void RemoveRecordingTheme();
