/*
 * Fills a table of function variables from a library loaded at run time and empties it again. One
 * list, ForEachFunction, pairs each name with its variable, and both resolving and listing walk
 * it, so the two agree in order. The shared table lives in a static object whose constructor binds
 * on first access and whose destructor unbinds at program end; the VerXPVS functions reach it
 * through VerThemeUnit. A pointer copied out of the table must not be called after Unbind.
 */
#include "grid/VerXPVS.h"

#include <type_traits>

namespace {

// Calls Visit(name, variable) for each function, in the order of resolution.
template <class Binding, class Visitor>
void ForEachFunction(Binding& API, Visitor Visit) {
    // GetProcAddress matches names by exact case, so a misspelt string leaves its variable null
    // without an error. Binding is a template parameter so that the const Functions can walk the
    // same list as Bind.
    Visit("OpenThemeData", API.OpenThemeData);
    Visit("CloseThemeData", API.CloseThemeData);
    Visit("DrawThemeBackground", API.DrawThemeBackground);
    Visit("DrawThemeText", API.DrawThemeText);
    Visit("GetThemeBackgroundContentRect", API.GetThemeBackgroundContentRect);
    Visit("GetThemeBackgroundExtent", API.GetThemeBackgroundExtent);
    Visit("GetThemeTextExtent", API.GetThemeTextExtent);
    Visit("GetThemeTextMetrics", API.GetThemeTextMetrics);
    Visit("GetThemeBackgroundRegion", API.GetThemeBackgroundRegion);
    Visit("HitTestThemeBackground", API.HitTestThemeBackground);
    Visit("DrawThemeEdge", API.DrawThemeEdge);
    Visit("DrawThemeIcon", API.DrawThemeIcon);
    Visit("IsThemePartDefined", API.IsThemePartDefined);
    Visit("IsThemeBackgroundPartiallyTransparent", API.IsThemeBackgroundPartiallyTransparent);
    Visit("GetThemeColor", API.GetThemeColor);
    Visit("GetThemeMetric", API.GetThemeMetric);
    Visit("GetThemeString", API.GetThemeString);
    Visit("GetThemeBool", API.GetThemeBool);
    Visit("GetThemeInt", API.GetThemeInt);
    Visit("GetThemeEnumValue", API.GetThemeEnumValue);
    Visit("GetThemePosition", API.GetThemePosition);
    Visit("GetThemeFont", API.GetThemeFont);
    Visit("GetThemeRect", API.GetThemeRect);
    Visit("GetThemeMargins", API.GetThemeMargins);
    Visit("GetThemeIntList", API.GetThemeIntList);
    Visit("SetWindowTheme", API.SetWindowTheme);
    Visit("GetThemeFilename", API.GetThemeFilename);
    Visit("GetThemeSysColor", API.GetThemeSysColor);
    Visit("GetThemeSysColorBrush", API.GetThemeSysColorBrush);
    Visit("GetThemeSysBool", API.GetThemeSysBool);
    Visit("GetThemeSysSize", API.GetThemeSysSize);
    Visit("GetThemeSysFont", API.GetThemeSysFont);
    Visit("GetThemeSysString", API.GetThemeSysString);
    Visit("GetThemeSysInt", API.GetThemeSysInt);
    Visit("IsThemeActive", API.IsThemeActive);
    Visit("IsAppThemed", API.IsAppThemed);
    Visit("GetWindowTheme", API.GetWindowTheme);
    Visit("EnableThemeDialogTexture", API.EnableThemeDialogTexture);
    Visit("IsThemeDialogTextureEnabled", API.IsThemeDialogTextureEnabled);
    Visit("GetThemeAppProperties", API.GetThemeAppProperties);
    Visit("SetThemeAppProperties", API.SetThemeAppProperties);
    Visit("GetCurrentThemeName", API.GetCurrentThemeName);
    Visit("GetThemeDocumentationProperty", API.GetThemeDocumentationProperty);
    Visit("DrawThemeParentBackground", API.DrawThemeParentBackground);
    Visit("EnableTheming", API.EnableTheming);
}

struct TVerThemeUnit {
    TThemeAPI API;
    TVerThemeUnit() { API.Bind(); }
    ~TVerThemeUnit() { API.Unbind(); }
};

// The local static is built on the first call, so a caller from another unit's start-up code still
// finds a finished binding.
TVerThemeUnit& VerThemeUnit() {
    static TVerThemeUnit Instance;
    return Instance;
}

}  // namespace

void TThemeAPI::Bind() {
    // Bindings are not counted: a repeated Bind takes no second library reference, and a single
    // Unbind empties the table for every user.
    if (Loaded) return;
    HMODULE Handle = LoadLibrary("UXTHEME.DLL");
    if (Handle == nullptr || reinterpret_cast<std::uintptr_t>(Handle) < 32) return;
    Library = Handle;
    Loaded = true;
    ForEachFunction(*this, [&](const char* Name, auto& Function) {
        // A name the library does not export gives null while Loaded stays true, so callers test
        // the variable as well as the flag.
        Function = reinterpret_cast<std::remove_reference_t<decltype(Function)>>(GetProcAddress(Library, Name));
    });
}

void TThemeAPI::Unbind() {
    if (!Loaded) return;
    FreeLibrary(Library);
    *this = TThemeAPI{};
}

std::vector<std::pair<const char*, FARPROC>> TThemeAPI::Functions() const {
    std::vector<std::pair<const char*, FARPROC>> Result;
    ForEachFunction(*this, [&](const char* Name, auto& Function) {
        Result.emplace_back(Name, reinterpret_cast<FARPROC>(Function));
    });
    return Result;
}

namespace VerXPVS {
TThemeAPI& ThemeAPI() { return VerThemeUnit().API; }
void BindThemeAPI() { VerThemeUnit().API.Bind(); }
// Binding can be done again afterwards, since Unbind also clears Loaded.
void UnbindThemeAPI() { VerThemeUnit().API.Unbind(); }
}  // namespace VerXPVS
