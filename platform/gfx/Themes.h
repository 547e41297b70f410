#pragma once
// Visual styles. No theme is active on this platform, so every function answers as the
// platform does when styles are off: no theme data, nothing drawn, E_FAIL. A test may
// install a recording theme to exercise themed branches: it then reports itself active
// and logs each background drawn.
#include "platform/rtl/HResult.h"
#include <string>
#include <vector>

#include "platform/gfx/DeviceContext.h"


struct TThemeData;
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
