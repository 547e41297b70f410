// The graphics layer's libraries in the table of libraries the program looks up by
// name: the visual-style library, loaded on request, answering as with styles off; and
// the graphics library of the process, with the device-context brush and pen colours.
// The entry happens as the program starts; the build keeps this file in every program
// that links the layer (see the library's CMakeLists.txt).
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Themes.h"
#include "platform/sys/Modules.h"

namespace {

HTHEME OpenThemeDataW(const void* Window, const char16_t* ClassList) { return OpenThemeData(Window, ClassList); }

void RegisterGraphicsModules() {
    RegisterModule("UXTHEME.DLL",
                   {
                       ExportOf("OpenThemeData", &OpenThemeDataW),
                       ExportOf("CloseThemeData", &CloseThemeData),
                       ExportOf("DrawThemeBackground", &DrawThemeBackground),
                       ExportOf("DrawThemeText", &DrawThemeText),
                       ExportOf("GetThemeBackgroundContentRect", &GetThemeBackgroundContentRect),
                       ExportOf("GetThemeBackgroundExtent", &GetThemeBackgroundExtent),
                       ExportOf("GetThemeTextExtent", &GetThemeTextExtent),
                       ExportOf("GetThemeTextMetrics", &GetThemeTextMetrics),
                       ExportOf("GetThemeBackgroundRegion", &GetThemeBackgroundRegion),
                       ExportOf("HitTestThemeBackground", &HitTestThemeBackground),
                       ExportOf("DrawThemeEdge", &DrawThemeEdge),
                       ExportOf("DrawThemeIcon", &DrawThemeIcon),
                       ExportOf("IsThemePartDefined", &IsThemePartDefined),
                       ExportOf("IsThemeBackgroundPartiallyTransparent", &IsThemeBackgroundPartiallyTransparent),
                       ExportOf("GetThemeColor", &GetThemeColor),
                       ExportOf("GetThemeMetric", &GetThemeMetric),
                       ExportOf("GetThemeString", &GetThemeString),
                       ExportOf("GetThemeBool", &GetThemeBool),
                       ExportOf("GetThemeInt", &GetThemeInt),
                       ExportOf("GetThemeEnumValue", &GetThemeEnumValue),
                       ExportOf("GetThemePosition", &GetThemePosition),
                       ExportOf("GetThemeFont", &GetThemeFont),
                       ExportOf("GetThemeRect", &GetThemeRect),
                       ExportOf("GetThemeMargins", &GetThemeMargins),
                       ExportOf("GetThemeIntList", &GetThemeIntList),
                       ExportOf("SetWindowTheme", &SetWindowTheme),
                       ExportOf("GetThemeFilename", &GetThemeFilename),
                       ExportOf("GetThemeSysColor", &GetThemeSysColor),
                       ExportOf("GetThemeSysColorBrush", &GetThemeSysColorBrush),
                       ExportOf("GetThemeSysBool", &GetThemeSysBool),
                       ExportOf("GetThemeSysSize", &GetThemeSysSize),
                       ExportOf("GetThemeSysFont", &GetThemeSysFont),
                       ExportOf("GetThemeSysString", &GetThemeSysString),
                       ExportOf("GetThemeSysInt", &GetThemeSysInt),
                       ExportOf("IsThemeActive", &IsThemeActive),
                       ExportOf("IsAppThemed", &IsAppThemed),
                       ExportOf("GetWindowTheme", &GetWindowTheme),
                       ExportOf("EnableThemeDialogTexture", &EnableThemeDialogTexture),
                       ExportOf("IsThemeDialogTextureEnabled", &IsThemeDialogTextureEnabled),
                       ExportOf("GetThemeAppProperties", &GetThemeAppProperties),
                       ExportOf("SetThemeAppProperties", &SetThemeAppProperties),
                       ExportOf("GetCurrentThemeName", &GetCurrentThemeName),
                       ExportOf("GetThemeDocumentationProperty", &GetThemeDocumentationProperty),
                       ExportOf("DrawThemeParentBackground", &DrawThemeParentBackground),
                       ExportOf("EnableTheming", &EnableTheming),
                       ExportOf("GetThemePartSize", &GetThemePartSize),
                   });
    RegisterModule("gdi32.dll",
                   {ExportOf("SetDCBrushColor", &SetDCBrushColor), ExportOf("SetDCPenColor", &SetDCPenColor)},
                   true);
}

const bool Registered = (RegisterGraphicsModules(), true);

} // namespace

// Referred to by the link of every program using the layer, so that the file is kept.
extern "C" const bool GraphicsModulesLinked = Registered;
