// The markup engine's entry, its text preparation and line loop, and the helpers the
// grid shares with it: printing a bitmap, colour attributes, control tags.
#include "grid/Zozuzori.h"

#include <vector>

#include "grid/VerXPVS.h"
#include "grid/ZozuzoriEngine.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/BitmapObject.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/TextOut.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/SystemInfo.h"

// ---- the unit's start ----

bool IsWinXP() {
    // Worked out on the first call and kept for the rest of the run.
    static const bool Value = [] {
        OSVERSIONINFO Version;
        GetVersionEx(&Version);
        // Version 5.0 gives false, 5.1 and 5.2 give true, and from 6 on the minor number does not
        // matter.
        return Version.dwMajorVersion > 5 || (Version.dwMajorVersion == 5 && Version.dwMinorVersion > 0);
    }();
    return Value;
}

// ---- printing a bitmap ----

void PrintBitmap(TCanvas* Canvas, const TRect& R, TBitmap* Bitmap) {
    const int W = Bitmap->Width(), H = Bitmap->Height();
    if (W <= 0 || H <= 0) return;
    BITMAPINFO Info{};
    Info.bmiHeader.biWidth = W;
    Info.bmiHeader.biHeight = H;
    Info.bmiHeader.biBitCount = 32;
    // At four bytes a pixel the rows are already aligned and need no padding: 10 by 4 pixels take
    // 160 bytes.
    std::vector<std::uint8_t> Bits(std::size_t(W) * std::size_t(H) * 4);
    HDC DC = Canvas->Handle();
    // No scan lines copied means there is nothing to print, so the canvas stays as it was.
    if (GetDIBits(DC, Bitmap->Handle(), 0, unsigned(H), Bits.data(), &Info, DIB_RGB_COLORS) == 0) return;
    StretchDIBits(DC, R.Left, R.Top, R.Width(), R.Height(), 0, 0, W, H, Bits.data(), &Info, DIB_RGB_COLORS,
                  0x00CC0020 /* SRCCOPY */);
}

// ---- attributes ----

namespace {

struct TNamedColor {
    const char* Name;
    TColor Color;
};

// The names are in lower case because the lookup lowers the value first. Red sits in the lowest
// byte, so "clred" is 0x0000FF and "clblue" 0xFF0000.
constexpr TNamedColor ColorNames[] = {
    {"clred", 0x0000FF},     {"clblack", 0x000000},  {"clblue", 0xFF0000},   {"clgreen", 0x008000},
    {"claqua", 0xFFFF00},    {"clyellow", 0x00FFFF}, {"clfuchsia", 0xFF00FF}, {"clwhite", 0xFFFFFF},
    {"cllime", 0x00FF00},    {"clsilver", 0xC0C0C0}, {"clgray", 0x808080},   {"clolive", 0x008080},
    {"clnavy", 0x800000},    {"clpurple", 0x800080}, {"clteal", 0x808000},   {"clmaroon", 0x000080},
};

// The system colour names, numbered from 1.
constexpr const char* SystemColorNames[] = {
    "clbackground",   "clactivecaption", "clinactivecaption", "clmenu",          "clwindow",
    "clwindowframe",  "clmenutext",      "clwindowtext",      "clcaptiontext",   "clactiveborder",
    "clinactiveborder", "clappworkspace", "clhighlight",      "clhighlighttext", "clbtnface",
    "clbtnshadow",    "clgraytext",      "clbtntext",         "clinactivecaptiontext", "clbtnhighlight",
    "cl3ddkshadow",   "cl3dlight",       "clinfotext",        "clinfobk",
};

// One hexadecimal digit as the markup reads it: up to "@" its value less 48, else less 55.
int HexDigit(char C) {
    const int V = static_cast<unsigned char>(C);
    // "9" is 57 and gives 9, "A" is 65 and gives 10. A lower-case "a" would give 42, so the caller
    // passes upper-cased text.
    return V <= '@' ? V - 48 : V - 55;
}

}  // namespace

// Tries the "#" form first, then the fixed colours, then the system colours; an empty value falls
// through to black like an unknown name.
TColor HTMLColorValue(const String& Value) {
    if (!Value.empty() && Value[0] == '#') {
        const String V = UpperCase(Value);
        // Missing digits read as 0; nothing past the value is read.
        auto Pair = [&](size_t At) {
            const int High = At < V.size() ? HexDigit(V[At]) : 0;
            const int Low = At + 1 < V.size() ? HexDigit(V[At + 1]) : 0;
            // The mask keeps a character that is no hexadecimal digit from spilling into the
            // neighbouring colour bytes.
            return (High * 16 + Low) & 0xFF;
        };
        // The markup writes red first but TColor holds it lowest: "#FF8000" gives the pairs 255,
        // 128 and 0, and so 0x0080FF.
        return TColor(Pair(1) | (Pair(3) << 8) | (Pair(5) << 16));
    }
    const String Name = LowerCase(Value);
    for (const TNamedColor& N : ColorNames)
        if (Name == N.Name) return N.Color;
    // A name's place in the table is its system colour number, so the order must not change:
    // "clwindow" stands at index 4 and gives 0x80000005.
    for (int i = 0; i < int(std::size(SystemColorNames)); ++i)
        if (Name == SystemColorNames[i]) return TColor(0x80000000u + unsigned(i + 1));
    return 0;
}

// Attribute names are searched in an upper-cased copy, while the values are cut from Tag itself to
// keep their case. Both strings have the same length, so a position in one holds in the other.
void ParseControlTag(const String& Tag, String& Type, String& Width, String& ID, String& Value, String& Prop) {
    const String Upper = UpperCase(Tag);
    // The value after the attribute name's first character, in its own case.
    auto Attribute = [&](const char* Name) -> String {
        const Integer P = Pos(Name, Upper);
        if (P == 0) return "";
        // Pos counts from 1 and find from 0, so the search starts at the name's second character;
        // the name holds no quote, so none is missed.
        const size_t Open = Tag.find('"', size_t(P));
        if (Open == String::npos) return "";
        const size_t Close = Tag.find('"', Open + 1);
        if (Close == String::npos) return "";
        return Tag.substr(Open + 1, Close - Open - 1);
    };
    Type = UpperCase(Attribute("TYPE="));
    Width = Attribute("WIDTH=");
    ID = Attribute("ID=");
    // Decoded only after the value has been cut out of the tag.
    Value = StringReplace(StringReplace(Attribute("VALUE="), "&lt;", "<", TReplaceFlags{rfReplaceAll, rfIgnoreCase}),
                          "&gt;", ">", TReplaceFlags{rfReplaceAll, rfIgnoreCase});
    Prop = Attribute("PROP=");
}

// ---- the call ----

THTMLEngine::THTMLEngine(TCanvas* Canvas, const TRect& Rect)
    : FCanvas(Canvas), FRect(Rect), FBaseFont(std::make_unique<TFont>()) {
    // Font, brush colour and brush style are saved here because Run and the passes change them;
    // the destructor puts them back.
    FBaseFont->Assign(Canvas->Font());
    FBackColor = Canvas->Brush()->Color();
    FBackStyle = Canvas->Brush()->Style();
    const TThemeAPI& Themes = VerXPVS::ThemeAPI();
    // The order of the tests matters: IsThemeActive is called only once the library is loaded and
    // the function was found.
    FThemed = IsWinXP() && Themes.Loaded && Themes.IsThemeActive != nullptr && Themes.IsThemeActive();
}

THTMLEngine::~THTMLEngine() {
    // A rotated font the text left open goes, and the canvas has its own font again.
    CloseRotated();
    FCanvas->Font()->Assign(FBaseFont.get());
    FCanvas->Brush()->SetColor(FBackColor);
    FCanvas->Brush()->SetStyle(FBackStyle);
}

namespace {

// The first occurrence of Entity, in any case, replaced; True when there was one.
bool ReplaceFirst(String& S, const String& Entity, const String& By) {
    // Both sides are upper-cased only for the search; the replacement itself works on S.
    const Integer P = Pos(UpperCase(Entity), UpperCase(S));
    if (P == 0) return false;
    S.replace(size_t(P - 1), Entity.size(), By);
    return true;
}

// Entities, "<#" tags shown as text, and line breaks as "<BR>".
String PrepareText(String S) {
    if (S.find('&') != String::npos) {
        static const std::pair<const char*, const char*> Entities[] = {
            {"&amp;", "&"},     {"&quot;", "\""},   {"&sect;", "\xA7"}, {"&permil;", "\x89"}, {"&reg;", "\xAE"},
            {"&copy;", "\xA9"}, {"&para;", "\xB6"}, {"&trade;", "\x99"}, {"&euro;", "\x80"},
        };
        // A round replaces the first find of each entity, so rounds repeat until one finds none:
        // "a&amp;b&amp;c" takes two rounds and a third that changes nothing. The loop ends because
        // each replacement shortens the text.
        for (bool Replaced = true; Replaced;) {
            Replaced = false;
            for (const auto& [Entity, By] : Entities)
                if (ReplaceFirst(S, Entity, By)) Replaced = true;
        }
    }
    // Only the "<" and the next ">" go, so "a<#b>c" becomes "a#bc"; without a ">" just the "<" is
    // dropped.
    for (size_t P = S.find("<#"); P != String::npos; P = S.find("<#", P)) {
        S.erase(P, 1);
        const size_t Close = S.find('>', P);
        if (Close != String::npos) S.erase(Close, 1);
    }
    String Result;
    Result.reserve(S.size());
    for (char C : S) {
        // The carriage return alone makes the break, so "\r\n" gives one "<BR>" and a lone "\n"
        // disappears.
        if (C == '\n') continue;
        if (C == '\r')
            Result += "<BR>";
        else
            Result.push_back(C);
    }
    return Result;
}

}  // namespace

// Takes one line at a time off the prepared text: a measuring pass finds its extent and markup,
// the alignment places it, and unless only the height is wanted a second pass lays the same markup
// out there. Heights add up in YSize as the lines go by.
void THTMLEngine::Run(String Text) {
    FFormat = 0xA68 | (WordWrap ? 0 : 0x8000);
    FCanvas->Brush()->SetStyle(bsClear);
    SetBkMode(FCanvas->Handle(), TRANSPARENT);
    Text = PrepareText(std::move(Text));

    // Two states are kept because the measuring pass is already at the end of a line when the
    // drawing pass begins it.
    THTMLPassState Measure, Draw;
    Measure.Font->Assign(FBaseFont.get());
    Draw.Font->Assign(FBaseFont.get());
    int Top = FRect.Top;
    bool AnyLine = false;
    // The loop ends only because the measuring pass takes its line off Text; a pass that consumed
    // nothing would repeat forever when measuring.
    while (!Text.empty()) {
        AnyLine = true;
        // Both are taken before the pass, which may change the font and the rest of the state.
        const int StartHeight = GhHeight(Measure);
        const THTMLPassState Start = Measure;
        THTMLLine Line;
        TRect L{FRect.Left + 1, Top, FRect.Right, FRect.Bottom};
        Pass(Measure, Text, L, Line, false);

        // Place the line by the alignment its measuring pass ended with.
        const int Align = MirrorAlignment && Measure.Align != 2 ? 1 - Measure.Align : Measure.Align;
        if (Align == 1 && FRect.Right - Line.Width > L.Left)
            L.Left = FRect.Right - Line.Width;
        else if (Align == 2 && (FRect.Right - L.Left - Line.Width) / 2 > 0)
            L.Left += (FRect.Right - L.Left - Line.Width) / 2;
        // The indent is added after the alignment, so it shifts centred and right-aligned lines
        // too.
        L.Left += Measure.Indent;
        const int LineHeight = Line.Height + Line.SubExtra + Line.SupExtra;
        L.Bottom = Top + LineHeight;

        if (!CheckHeight) {
            // The drawing pass starts where the measuring pass started, with its own font.
            THTMLPassState Saved = Draw;
            Draw = Start;
            Draw.Font->Assign(Saved.Font.get());
            String Markup = Line.Markup;
            THTMLLine Drawn;
            // The measured heights are handed over so that the drawing pass knows the full line
            // before it reaches the tallest part.
            Drawn.Height = Line.Height;
            Drawn.Raise = Line.Raise;
            Drawn.SubExtra = Line.SubExtra;
            Drawn.SupExtra = Line.SupExtra;
            const bool HitBefore = FImageHit || FControlHit;
            // The copied state may carry a hit from an earlier line of an anchor that runs over
            // several lines; each line must find its own.
            Draw.AnchorHit = false;
            Pass(Draw, Markup, L, Drawn, true);
            const int Gh = GhHeight(Draw);
            const int Bottom = L.Bottom - Line.Raise;
            // The pass reports the anchor hit and this checks the height, both edges excluded:
            // with Bottom 36 and a text height of 16, YPos hits from 21 to 35.
            if (Drawn.AnchorTextHit && YPos > Bottom - Gh && YPos < Bottom) Result = true;
            if (!HitBefore && (FImageHit || FControlHit)) Result = true;
        }
        Top += LineHeight;
        YSize += LineHeight;
        // Stops when another line of this line's starting height would pass the bottom: Top 90 and
        // height 16 exceed a bottom of 100. The first line is always laid out. Measuring never
        // stops early, so only then does YSize cover the whole text.
        if (!CheckHeight && Top + StartHeight > FRect.Bottom) break;
    }
    // A text that is empty after preparation still reports the height of one line.
    if (!AnyLine) YSize = GhHeight(Measure);
    HyperLinks = Measure.AnchorCount;
}

// Copies the arguments into an engine made for this call, runs it and copies the outputs back, so
// the engine itself carries nothing over to the next call.
bool HTMLDrawEx(TCanvas* Canvas, String Text, const TRect& Rect, TImageList* Images, int XPos, int YPos,
                int FocusLink, int HoverLink, int ShadowOffset, bool CheckHotSpot, bool CheckHeight, bool Print,
                bool Selected, bool Blink, bool HoverStyle, bool WordWrap, bool Down, double ResFactor,
                TColor URLColor, TColor HoverColor, TColor HoverFontColor, TColor ShadowColor, String& AnchorVal,
                String& StripVal, String& FocusAnchor, int& XSize, int& YSize, int& HyperLinks, int& MouseLink,
                TRect& HoverRect, TRect& ControlRect, String& ControlID, String& ControlValue, String& ControlType,
                THTMLPictureCache* PictureCache, TPictureContainer* PictureContainer, HWND WinHandle,
                bool MirrorAlignment) {
    bool Result = false;
    {
        // The inner block ends the engine's life before the return, which restores the canvas; an
        // exception from Run restores it as well.
        THTMLEngine Engine(Canvas, Rect);
        Engine.Images = Images;
        Engine.XPos = XPos;
        Engine.YPos = YPos;
        Engine.FocusLink = FocusLink;
        Engine.HoverLink = HoverLink;
        Engine.ShadowOffset = ShadowOffset;
        Engine.CheckHotSpot = CheckHotSpot;
        Engine.CheckHeight = CheckHeight;
        Engine.Print = Print;
        Engine.Selected = Selected;
        Engine.Blink = Blink;
        Engine.HoverStyle = HoverStyle;
        Engine.WordWrap = WordWrap;
        Engine.Down = Down;
        Engine.ResFactor = ResFactor;
        Engine.URLColor = URLColor;
        Engine.HoverColor = HoverColor;
        Engine.HoverFontColor = HoverFontColor;
        Engine.ShadowColor = ShadowColor;
        Engine.PictureCache = PictureCache;
        Engine.PictureContainer = PictureContainer;
        Engine.WinHandle = WinHandle;
        Engine.MirrorAlignment = MirrorAlignment;
        // The control id is an input when hit-testing.
        if (CheckHotSpot) Engine.ControlID = ControlID;
        Engine.Run(std::move(Text));

        // While measuring the result is false whatever the engine holds.
        Result = !CheckHeight && Engine.Result;
        // The outputs are overwritten, not added to; without CheckHotSpot a ControlID passed in is
        // lost here.
        AnchorVal = Engine.AnchorVal;
        StripVal = Engine.StripVal;
        FocusAnchor = Engine.FocusAnchor;
        XSize = Engine.XSize;
        YSize = Engine.YSize;
        HyperLinks = Engine.HyperLinks;
        MouseLink = Engine.MouseLink;
        HoverRect = Engine.HoverRect;
        ControlRect = Engine.ControlRect;
        ControlID = Engine.ControlID;
        ControlValue = Engine.ControlValue;
        ControlType = Engine.ControlType;
    }
    return Result;
}
