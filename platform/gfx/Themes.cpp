/*
 * Answers the visual-style calls from one shared state, whose Log pointer alone decides whether
 * themes count as active. OpenThemeData hands out a handle only while a log is installed, and
 * DrawThemeBackground then records into that log and paints a plain fill. A few calls need just a
 * handle and answer with fixed sizes or classic system colours, while many others simply fail.
 */
#include "platform/gfx/Themes.h"

#include "platform/gfx/Drawing.h"
#include "platform/gfx/FrameDraw.h"

// What a handle points to: the class list, which DrawThemeBackground copies into each record.
struct TThemeData {
    std::string ClassList;
};

namespace {
struct ThemeState {
    // Borrowed, not owned: the vector must outlive its installation, and null means no theme.
    std::vector<TThemeDraw>* Log = nullptr;
    // Only stored and handed back; no drawing or query here consults it.
    DWORD AppProperties = 3;
};
ThemeState& Theme() {
    static ThemeState s;
    return s;
}
bool Active() { return Theme().Log != nullptr; }
}  // namespace

void InstallRecordingTheme(std::vector<TThemeDraw>* Log) { Theme().Log = Log; }
void RemoveRecordingTheme() { Theme().Log = nullptr; }

HTHEME OpenThemeData(const void*, const char* ClassList) {
    if (!Active() || !ClassList) return nullptr;
    // Each call allocates a new handle, even for the same class list, and CloseThemeData has to
    // free it.
    return new TThemeData{ClassList};
}

HTHEME OpenThemeData(const void* Window, const char16_t* ClassList) {
    if (!Active() || !ClassList) return nullptr;
    std::string ascii;
    // A unit from 128 up becomes one question mark, so a surrogate pair leaves two.
    for (const char16_t* p = ClassList; *p; ++p) ascii += char(*p < 128 ? *p : '?');
    return OpenThemeData(Window, ascii.c_str());
}

HRESULT CloseThemeData(HTHEME Theme) {
    // Deleting null does nothing, so closing the null handle of a failed open also succeeds.
    delete Theme;
    return S_OK;
}

HTHEME GetWindowTheme(const void*) { return nullptr; }
BOOL IsThemeActive() { return Active(); }
BOOL IsAppThemed() { return Active(); }
void SetThemeAppProperties(DWORD Flags) { Theme().AppProperties = Flags; }
DWORD GetThemeAppProperties() { return Theme().AppProperties; }
HRESULT EnableTheming(BOOL) { return S_OK; }
HRESULT SetWindowTheme(const void*, const char16_t*, const char16_t*) { return Active() ? S_OK : E_FAIL; }
HRESULT EnableThemeDialogTexture(const void*, DWORD) { return Active() ? S_OK : E_FAIL; }
BOOL IsThemeDialogTextureEnabled(const void*) { return 0; }

HRESULT GetCurrentThemeName(char16_t* ThemeFileName, int MaxNameChars, char16_t* ColorBuff, int MaxColorChars,
                            char16_t* SizeBuff, int MaxSizeChars) {
    // Copies at most max - 1 characters and then terminates: with max 5, NormalColor becomes Norm.
    // A null buffer or a max of 0 or less is skipped.
    auto put = [](char16_t* buf, int max, const char* text) {
        if (!buf || max <= 0) return;
        int i = 0;
        for (; text[i] && i < max - 1; ++i) buf[i] = char16_t(text[i]);
        buf[i] = 0;
    };
    // The buffers become empty strings even on failure, so a caller that ignores the result still
    // reads terminated text.
    if (!Active()) {
        put(ThemeFileName, MaxNameChars, "");
        put(ColorBuff, MaxColorChars, "");
        put(SizeBuff, MaxSizeChars, "");
        return E_FAIL;
    }
    put(ThemeFileName, MaxNameChars, "Recording.msstyles");
    put(ColorBuff, MaxColorChars, "NormalColor");
    put(SizeBuff, MaxSizeChars, "NormalSize");
    return S_OK;
}

HRESULT DrawThemeBackground(HTHEME Theme, HDC DC, int Part, int State, const TRect* R, const TRect*) {
    // A handle can outlive the recording theme, and the Active check then keeps the null log from
    // being used. The parameter hides the function Theme, hence the :: below.
    if (!Theme || !DC || !R || !Active()) return E_FAIL;
    ::Theme().Log->push_back({Theme->ClassList, Part, State, *R});
    FillRect(DC, R, GetSysColorBrush(COLOR_BTNFACE));
    return S_OK;
}

HRESULT DrawThemeParentBackground(const void*, HDC, const TRect*) { return E_FAIL; }

HRESULT DrawThemeEdge(HTHEME Theme, HDC DC, int, int, const TRect* R, unsigned Edge, unsigned Flags, TRect* Content) {
    if (!Theme || !DC || !R) return E_FAIL;
    TRect r = *R;
    // BF_ADJUST makes DrawEdge shrink the rectangle to the inside of the edge, which is what
    // Content receives. R is const, so a copy is adjusted.
    DrawEdge(DC, &r, Edge, Flags | (Content ? unsigned(BF_ADJUST) : 0u));
    if (Content) *Content = r;
    return S_OK;
}

HRESULT DrawThemeText(HTHEME Theme, HDC, int, int, const char16_t*, int, DWORD, DWORD, const TRect*) {
    return Theme ? E_NOTIMPL : E_FAIL;
}

HRESULT GetThemeBackgroundContentRect(HTHEME Theme, HDC, int, int, const TRect* Bounds, TRect* Content) {
    if (!Theme || !Bounds || !Content) return E_FAIL;
    *Content = *Bounds;
    // Two units come off each side: 0, 0, 100, 20 becomes 2, 2, 98, 18.
    InflateRect(Content, -2, -2);
    return S_OK;
}

HRESULT GetThemePartSize(HTHEME Theme, HDC, int, int, const TRect*, THEMESIZE, TSize* Result) {
    if (!Theme || !Result) return E_FAIL;
    *Result = {13, 13};
    return S_OK;
}

HRESULT GetThemeColor(HTHEME Theme, int, int, int, COLORREF* Color) {
    if (!Theme || !Color) return E_FAIL;
    *Color = GetSysColor(COLOR_BTNSHADOW);
    return S_OK;
}

HRESULT GetThemeInt(HTHEME, int, int, int, int*) { return E_FAIL; }
HRESULT GetThemeMetric(HTHEME, HDC, int, int, int, int*) { return E_FAIL; }
HRESULT GetThemeBool(HTHEME, int, int, int, BOOL*) { return E_FAIL; }
// Any non-null handle has every part, whatever the numbers.
BOOL IsThemePartDefined(HTHEME Theme, int, int) { return Theme != nullptr; }
BOOL IsThemeBackgroundPartiallyTransparent(HTHEME, int, int) { return 0; }
// The handle is ignored, so null works here too.
COLORREF GetThemeSysColor(HTHEME, int ColorId) { return GetSysColor(ColorId); }

// These fail even with an open handle, so a caller needs its fallback while recording as well.
HRESULT GetThemeBackgroundExtent(HTHEME, HDC, int, int, const TRect*, TRect*) { return E_FAIL; }
HRESULT GetThemeTextExtent(HTHEME, HDC, int, int, const char16_t*, int, DWORD, const TRect*, TRect*) { return E_FAIL; }
HRESULT GetThemeTextMetrics(HTHEME, HDC, int, int, TEXTMETRICW*) { return E_FAIL; }
HRESULT GetThemeBackgroundRegion(HTHEME, HDC, int, int, const TRect*, HRGN*) { return E_FAIL; }
HRESULT HitTestThemeBackground(HTHEME, HDC, int, int, DWORD, const TRect*, HRGN, TPoint, Word*) { return E_FAIL; }
HRESULT DrawThemeIcon(HTHEME, HDC, int, int, const TRect*, TCustomImageList*, int) { return E_FAIL; }
HRESULT GetThemeString(HTHEME, int, int, int, char16_t*, int) { return E_FAIL; }
HRESULT GetThemeEnumValue(HTHEME, int, int, int, int*) { return E_FAIL; }
HRESULT GetThemePosition(HTHEME, int, int, int, TPoint*) { return E_FAIL; }
HRESULT GetThemeFont(HTHEME, HDC, int, int, int, LOGFONTW*) { return E_FAIL; }
HRESULT GetThemeRect(HTHEME, int, int, int, TRect*) { return E_FAIL; }
HRESULT GetThemeMargins(HTHEME, HDC, int, int, int, TRect*, MARGINS*) { return E_FAIL; }
HRESULT GetThemeIntList(HTHEME, int, int, int, INTLIST*) { return E_FAIL; }
HRESULT GetThemeFilename(HTHEME, int, int, int, char16_t*, int) { return E_FAIL; }
HBRUSH GetThemeSysColorBrush(HTHEME, int ColorId) { return GetSysColorBrush(ColorId); }
BOOL GetThemeSysBool(HTHEME, int) { return 0; }
int GetThemeSysSize(HTHEME, int) { return 0; }
HRESULT GetThemeSysFont(HTHEME, int, LOGFONTW*) { return E_FAIL; }
HRESULT GetThemeSysString(HTHEME, int, char16_t*, int) { return E_FAIL; }
HRESULT GetThemeSysInt(HTHEME, int, int*) { return E_FAIL; }
HRESULT GetThemeDocumentationProperty(const char16_t*, const char16_t*, char16_t*, int) { return E_FAIL; }
