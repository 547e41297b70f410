/*
 * Loads UxTheme.dll when a theme function is first needed and keeps the addresses found in one
 * shared state. The table accessor, the availability flag and the entry list each call
 * ZEVLoadUxTheme first, so callers need no start-up order of their own. ForEachEntry is the single
 * pairing of names with table entries, used both to fill the table and to list it. ZEVFreeUxTheme
 * puts the state back to its unloaded form.
 */
#include "controls/base/ZEVUxTheme.h"

#include <type_traits>

namespace {

struct TUxThemeState {
    HMODULE Library = nullptr;
    bool Loaded = false;  // looked up (with or without success) since the last release
    TZEVUxThemeTable Table;
};

// The state is built at the first call, so it is ready even when another file's static initializer
// asks for it.
TUxThemeState& State() {
    static TUxThemeState state;
    return state;
}

// Calls Visit(name, entry) for each entry of the table, in the order they are looked up.
template <class Visitor>
void ForEachEntry(TZEVUxThemeTable& T, Visitor Visit) {
    Visit("DrawThemeEdge", T.DrawThemeEdge);
    Visit("DrawThemeBackground", T.DrawThemeBackground);
    Visit("DrawThemeParentBackground", T.DrawThemeParentBackground);
    Visit("DrawThemeText", T.DrawThemeText);
    Visit("DrawThemeIcon", T.DrawThemeIcon);
    Visit("OpenThemeData", T.OpenThemeData);
    Visit("CloseThemeData", T.CloseThemeData);
    Visit("IsThemeBackgroundPartiallyTransparent", T.IsThemeBackgroundPartiallyTransparent);
    Visit("GetThemeBackgroundContentRect", T.GetThemeBackgroundContentRect);
    Visit("SetWindowTheme", T.SetWindowTheme);
    Visit("SetThemeAppProperties", T.SetThemeAppProperties);
    Visit("IsThemePartDefined", T.IsThemePartDefined);
    Visit("GetThemeColor", T.GetThemeColor);
    Visit("GetThemeMetric", T.GetThemeMetric);
    Visit("GetThemeString", T.GetThemeString);
    Visit("GetThemeBool", T.GetThemeBool);
    Visit("GetThemeInt", T.GetThemeInt);
    Visit("GetThemeEnumValue", T.GetThemeEnumValue);
    Visit("GetThemePosition", T.GetThemePosition);
    Visit("GetThemeFont", T.GetThemeFont);
    Visit("GetThemeRect", T.GetThemeRect);
    Visit("GetThemeFilename", T.GetThemeFilename);
    Visit("GetThemeSysColor", T.GetThemeSysColor);
    Visit("GetThemeSysColorBrush", T.GetThemeSysColorBrush);
    Visit("GetThemeSysBool", T.GetThemeSysBool);
    Visit("IsThemeActive", T.IsThemeActive);
    Visit("IsAppThemed", T.IsAppThemed);
    Visit("GetWindowTheme", T.GetWindowTheme);
    Visit("EnableThemeDialogTexture", T.EnableThemeDialogTexture);
    Visit("IsThemeDialogTextureEnabled", T.IsThemeDialogTextureEnabled);
    Visit("EnableTheming", T.EnableTheming);
    Visit("GetCurrentThemeName", T.GetCurrentThemeName);
    Visit("GetThemePartSize", T.GetThemePartSize);
}

} // namespace

void ZEVLoadUxTheme() {
    TUxThemeState& s = State();
    if (s.Loaded) return;
    // Set before the attempt, so that a library that cannot be loaded is tried once and not again
    // at every call.
    s.Loaded = true;
    s.Library = LoadLibrary("UxTheme.dll");
    if (s.Library == nullptr) return;
    ForEachEntry(s.Table, [&](const char* Name, auto& Entry) {
        // Entry is a reference to a function pointer; removing the reference gives the type to
        // cast to. A name the library does not export leaves null in its entry, and the lookup
        // goes on with the next one.
        Entry = reinterpret_cast<std::remove_reference_t<decltype(Entry)>>(GetProcAddress(s.Library, Name));
    });
}

void ZEVFreeUxTheme() {
    TUxThemeState& s = State();
    if (s.Library != nullptr) FreeLibrary(s.Library);
    // Nulls the entries, which would otherwise point into the released module, and clears Loaded
    // so the next use loads again.
    s = TUxThemeState{};
}

const TZEVUxThemeTable& ZEVUxTheme() {
    ZEVLoadUxTheme();
    return State().Table;
}

TZEVXPThemesAvailable::operator bool() const {
    ZEVLoadUxTheme();
    return State().Library != nullptr;
}

std::vector<std::pair<const char*, FARPROC>> ZEVUxThemeEntries() {
    ZEVLoadUxTheme();
    std::vector<std::pair<const char*, FARPROC>> entries;
    ForEachEntry(State().Table, [&](const char* Name, auto& Entry) {
        entries.emplace_back(Name, reinterpret_cast<FARPROC>(Entry));
    });
    return entries;
}

HTHEME ZEVOpenThemeData(HWND Window, const WideString& ClassList) {
    const auto open = ZEVUxTheme().OpenThemeData;
    return open != nullptr ? open(Window, ClassList.c_str()) : nullptr;
}
