#pragma once
// The visual-style library, looked up by name as the control library starts: its 33
// entry points, each null when the library is missing or does not export the name.
// Every themed branch of the library calls through this table.
#include <utility>
#include <vector>

#include "platform/gfx/Themes.h"
#include "platform/sys/Modules.h"
#include "platform/win/WinTypes.h"

struct TZEVUxThemeTable {
    decltype(&::DrawThemeEdge) DrawThemeEdge = nullptr;
    decltype(&::DrawThemeBackground) DrawThemeBackground = nullptr;
    decltype(&::DrawThemeParentBackground) DrawThemeParentBackground = nullptr;
    decltype(&::DrawThemeText) DrawThemeText = nullptr;
    decltype(&::DrawThemeIcon) DrawThemeIcon = nullptr;
    HTHEME (*OpenThemeData)(const void* Window, const char16_t* ClassList) = nullptr;
    decltype(&::CloseThemeData) CloseThemeData = nullptr;
    decltype(&::IsThemeBackgroundPartiallyTransparent) IsThemeBackgroundPartiallyTransparent = nullptr;
    decltype(&::GetThemeBackgroundContentRect) GetThemeBackgroundContentRect = nullptr;
    decltype(&::SetWindowTheme) SetWindowTheme = nullptr;
    decltype(&::SetThemeAppProperties) SetThemeAppProperties = nullptr;
    decltype(&::IsThemePartDefined) IsThemePartDefined = nullptr;
    decltype(&::GetThemeColor) GetThemeColor = nullptr;
    decltype(&::GetThemeMetric) GetThemeMetric = nullptr;
    decltype(&::GetThemeString) GetThemeString = nullptr;
    decltype(&::GetThemeBool) GetThemeBool = nullptr;
    decltype(&::GetThemeInt) GetThemeInt = nullptr;
    decltype(&::GetThemeEnumValue) GetThemeEnumValue = nullptr;
    decltype(&::GetThemePosition) GetThemePosition = nullptr;
    decltype(&::GetThemeFont) GetThemeFont = nullptr;
    decltype(&::GetThemeRect) GetThemeRect = nullptr;
    decltype(&::GetThemeFilename) GetThemeFilename = nullptr;
    decltype(&::GetThemeSysColor) GetThemeSysColor = nullptr;
    decltype(&::GetThemeSysColorBrush) GetThemeSysColorBrush = nullptr;
    decltype(&::GetThemeSysBool) GetThemeSysBool = nullptr;
    decltype(&::IsThemeActive) IsThemeActive = nullptr;
    decltype(&::IsAppThemed) IsAppThemed = nullptr;
    decltype(&::GetWindowTheme) GetWindowTheme = nullptr;
    decltype(&::EnableThemeDialogTexture) EnableThemeDialogTexture = nullptr;
    decltype(&::IsThemeDialogTextureEnabled) IsThemeDialogTextureEnabled = nullptr;
    decltype(&::EnableTheming) EnableTheming = nullptr;
    decltype(&::GetCurrentThemeName) GetCurrentThemeName = nullptr;
    decltype(&::GetThemePartSize) GetThemePartSize = nullptr;
};

// The table, the library loaded on first use.
const TZEVUxThemeTable& ZEVUxTheme();
// The visual-style library was loaded.
struct TZEVXPThemesAvailable {
    operator bool() const;  // NOLINT: reads as the flag it stands for
};
inline constexpr TZEVXPThemesAvailable XPThemesAvailable{};

// The names looked up, in order, each with the entry it found.
std::vector<std::pair<const char*, FARPROC>> ZEVUxThemeEntries();

// Opens the theme data of a window's class list; null without the library.
HTHEME ZEVOpenThemeData(HWND Window, const WideString& ClassList);

// Loading as the library starts and releasing as it ends; loading again after a release
// looks the names up anew.
void ZEVLoadUxTheme();
void ZEVFreeUxTheme();
