// The visual-style and graphics libraries as the program binds them: by name at run time.
#include <gtest/gtest.h>

#include "platform/gfx/Gdi.h"
#include "platform/gfx/Themes.h"
#include "platform/sys/Modules.h"

namespace {

// The names the grid's binding resolves, in its order.
const char* const GridThemeNames[] = {
    "OpenThemeData", "CloseThemeData", "DrawThemeBackground", "DrawThemeText", "GetThemeBackgroundContentRect",
    "GetThemeBackgroundExtent", "GetThemeTextExtent", "GetThemeTextMetrics", "GetThemeBackgroundRegion",
    "HitTestThemeBackground", "DrawThemeEdge", "DrawThemeIcon", "IsThemePartDefined",
    "IsThemeBackgroundPartiallyTransparent", "GetThemeColor", "GetThemeMetric", "GetThemeString", "GetThemeBool",
    "GetThemeInt", "GetThemeEnumValue", "GetThemePosition", "GetThemeFont", "GetThemeRect", "GetThemeMargins",
    "GetThemeIntList", "SetWindowTheme", "GetThemeFilename", "GetThemeSysColor", "GetThemeSysColorBrush",
    "GetThemeSysBool", "GetThemeSysSize", "GetThemeSysFont", "GetThemeSysString", "GetThemeSysInt", "IsThemeActive",
    "IsAppThemed", "GetWindowTheme", "EnableThemeDialogTexture", "IsThemeDialogTextureEnabled",
    "GetThemeAppProperties", "SetThemeAppProperties", "GetCurrentThemeName", "GetThemeDocumentationProperty",
    "DrawThemeParentBackground", "EnableTheming"};
// The names the control library's table resolves, in its order.
const char* const ControlThemeNames[] = {
    "DrawThemeEdge", "DrawThemeBackground", "DrawThemeParentBackground", "DrawThemeText", "DrawThemeIcon",
    "OpenThemeData", "CloseThemeData", "IsThemeBackgroundPartiallyTransparent", "GetThemeBackgroundContentRect",
    "SetWindowTheme", "SetThemeAppProperties", "IsThemePartDefined", "GetThemeColor", "GetThemeMetric",
    "GetThemeString", "GetThemeBool", "GetThemeInt", "GetThemeEnumValue", "GetThemePosition", "GetThemeFont",
    "GetThemeRect", "GetThemeFilename", "GetThemeSysColor", "GetThemeSysColorBrush", "GetThemeSysBool",
    "IsThemeActive", "IsAppThemed", "GetWindowTheme", "EnableThemeDialogTexture", "IsThemeDialogTextureEnabled",
    "EnableTheming", "GetCurrentThemeName", "GetThemePartSize"};

// Fixes the length of both lists at compile time, so a name dropped or added by accident stops the
// build instead of quietly changing what is checked.
static_assert(std::size(GridThemeNames) == 45);
static_assert(std::size(ControlThemeNames) == 33);

// Loads the library as two separate users would, resolves both lists of names, then calls three of
// the functions to see that they report visual styles as off.
TEST(ThemeLibrary, ResolvesEveryNameBothBindingsAskForAndAnswersStylesOff) {
    HMODULE theme = LoadLibrary("UXTHEME.DLL");
    ASSERT_NE(theme, nullptr);
    for (const char* name : GridThemeNames) EXPECT_NE(GetProcAddress(theme, name), nullptr) << name;
    // Another spelling of the name must give the same module, as module names ignore case. This
    // load counts separately, hence the two FreeLibrary calls at the end.
    HMODULE again = LoadLibrary("UxTheme.dll");
    EXPECT_EQ(again, theme);
    for (const char* name : ControlThemeNames) EXPECT_NE(GetProcAddress(again, name), nullptr) << name;

    // GetProcAddress returns an untyped address, so the cast must repeat the function's real
    // signature; the compiler cannot check it.
    auto isActive = reinterpret_cast<BOOL (*)()>(GetProcAddress(theme, "IsThemeActive"));
    EXPECT_EQ(isActive(), 0);
    auto open = reinterpret_cast<HTHEME (*)(const void*, const char16_t*)>(GetProcAddress(theme, "OpenThemeData"));
    // A null theme handle tells a caller to draw without styles.
    EXPECT_EQ(open(nullptr, u"BUTTON"), nullptr);
    auto name = reinterpret_cast<HRESULT (*)(char16_t*, int, char16_t*, int, char16_t*, int)>(
        GetProcAddress(theme, "GetCurrentThemeName"));
    // The colour buffer starts as "x", so finding it empty after the failed call proves that the
    // function wrote to it and did not just return.
    char16_t file[255], color[255] = u"x", size[255];
    EXPECT_TRUE(FAILED(name(file, 255, color, 255, size, 255)));
    EXPECT_EQ(color[0], u'\0');
    EXPECT_TRUE(FreeLibrary(again));
    EXPECT_TRUE(FreeLibrary(theme));
}

TEST(ThemeLibrary, TheTestSwitchTakesTheLibraryAway) {
    // The switch outlives this call, so it has to be turned back below, or later loads in the same
    // process would fail too. The second load proves that it was.
    SetModuleAbsent("UXTHEME.DLL", true);
    EXPECT_EQ(LoadLibrary("UXTHEME.DLL"), nullptr);
    SetModuleAbsent("UXTHEME.DLL", false);
    HMODULE theme = LoadLibrary("UXTHEME.DLL");
    EXPECT_NE(theme, nullptr);
    FreeLibrary(theme);
}

TEST(GraphicsLibrary, HasTheDeviceContextColoursAndTheImageLibraryNoAlphaBlend) {
    HMODULE gdi = LoadLibrary("gdi32.dll");
    ASSERT_NE(gdi, nullptr);
    auto setBrush = reinterpret_cast<COLORREF (*)(HDC, COLORREF)>(GetProcAddress(gdi, "SetDCBrushColor"));
    auto setPen = reinterpret_cast<COLORREF (*)(HDC, COLORREF)>(GetProcAddress(gdi, "SetDCPenColor"));
    ASSERT_NE(setBrush, nullptr);
    ASSERT_NE(setPen, nullptr);
    TPixelSurface pixels(4, 4);
    HDC dc = CreateSurfaceDC(&pixels);
    // The colour is set through the looked-up address and read back by a direct call, which shows
    // that both work on the same device context state.
    setBrush(dc, RGB(1, 2, 3));
    EXPECT_EQ(GetDCBrushColor(dc), RGB(1, 2, 3));
    // The context draws on pixels, so it is deleted while that surface still exists.
    DeleteDC(dc);
    FreeLibrary(gdi);

    HMODULE img = LoadLibrary("msimg32.dll");
    ASSERT_NE(img, nullptr);
    // The module loads but does not offer this name, so a successful LoadLibrary is not enough: a
    // caller must also check the address it gets.
    EXPECT_EQ(GetProcAddress(img, "AlphaBlend"), nullptr);
    FreeLibrary(img);
}

}  // namespace
