// Text forms of points, rectangles and fonts, and colour lists kept in settings files:
// how the settings component stores such values.
#include "controls/base/ZEVStrings.h"

#include "platform/gfx/Colors.h"
#include "platform/gfx/Font.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/StringList.h"

String ZEVPointToString(const TPoint& P) { return ZEVCodeInt({P.X, P.Y}, IDS_DEFAULTDELIMITER); }

String ZEVRectToString(const TRect& R) {
    return ZEVCodeInt({R.Left, R.Top, R.Right, R.Bottom}, IDS_DEFAULTDELIMITER);
}

// Writes the seven parts in the order ZEVStringToFont reads them, for example
// "Arial,8,clRed,1,0,0,0" for bold red text. The last flag is never empty, which matters because
// the splitter drops an empty last part.
String ZEVFontToString(TFont* Font) {
    if (Font == nullptr) return String();
    const TFontStyles style = Font->Style();
    auto flag = [&](TFontStyle s) { return String(style.contains(s) ? "1" : "0"); };
    return ZEVCodeString({Font->Name(), IntToStr(Font->Size()), ColorToString(static_cast<TColor>(Font->Color())),
                          flag(fsBold), flag(fsItalic), flag(fsUnderline), flag(fsStrikeOut)},
                         IDS_DEFAULTDELIMITER);
}

TPoint ZEVStringToPoint(const String& S) {
    const size_t comma = S.find(IDS_DEFAULTDELIMITER);
    // "10," therefore gives (0, 0), not (10, 0).
    if (comma == String::npos || comma + 1 == S.size()) return {0, 0};
    // Each half falls back to 0 by itself: "5,x" gives (5, 0).
    return {StrToIntDef(Trim(S.substr(0, comma)), 0), StrToIntDef(Trim(S.substr(comma + 1)), 0)};
}

TRect ZEVStringToRect(const String& S) {
    TStringList parts;
    ZEVParseToStrList(S, IDS_DEFAULTDELIMITER, &parts);
    // The count is taken after splitting, so "1,2,3," has three parts and is refused, while
    // "1,2,3,4," still has four.
    if (parts.Count() != 4) return {0, 0, 0, 0};
    return {StrToIntDef(parts[0], 0), StrToIntDef(parts[1], 0), StrToIntDef(parts[2], 0), StrToIntDef(parts[3], 0)};
}

void ZEVStringToFont(const String& S, TFont* Font) {
    if (Font == nullptr) return;
    TStringList parts;
    ZEVParseToStrList(S, IDS_DEFAULTDELIMITER, &parts);
    if (parts.Count() != 7) return;
    Font->SetName(parts[0]);
    Font->SetSize(StrToIntDef(parts[1], 10));
    Font->SetColor(static_cast<Cardinal>(StringToColor(parts[2])));
    TFontStyles style;
    // The order must match the flags written by ZEVFontToString, as part 3 + i switches flags[i].
    const TFontStyle flags[] = {fsBold, fsItalic, fsUnderline, fsStrikeOut};
    for (int i = 0; i < 4; ++i)
        if ((StrToInt(parts[3 + i]) & 0xFF) != 0) style.include(flags[i]);
    // The style is gathered first and set once, so styles the font had before are replaced, not
    // added to.
    Font->SetStyle(style);
}

// ---- colour lists ----

void ZEVLoadCustomColorList(TObject* IniFile, const String& Section, TStrings* List) {
    if (List == nullptr) return;
    // The two classes are tested separately, each with its own call. The list is cleared only
    // inside a matching branch, so a null or other object leaves its lines alone.
    if (auto* ini = dynamic_cast<TIniFile*>(IniFile)) {
        List->Clear();
        ini->ReadSectionValues(Section, List);
    } else if (auto* reg = dynamic_cast<TRegIniFile*>(IniFile)) {
        List->Clear();
        reg->ReadSectionValues(Section, List);
    }
}

void ZEVSaveCustomColorList(TObject* IniFile, const String& Section, TStrings* List) {
    if (List == nullptr) return;
    auto* ini = dynamic_cast<TIniFile*>(IniFile);
    auto* reg = dynamic_cast<TRegIniFile*>(IniFile);
    if (ini == nullptr && reg == nullptr) return;
    // Only the names found in the list are written; other entries already in the section are not
    // removed here.
    for (int i = 0; i < List->Count(); ++i) {
        const String line = List->Strings(i);
        // The first "=" separates name and value, so "a=b=c" stores "b=c" under "a". Lines without
        // one are skipped.
        const size_t eq = line.find('=');
        if (eq == String::npos) continue;
        const String name = line.substr(0, eq), value = line.substr(eq + 1);
        if (ini != nullptr)
            ini->WriteString(Section, name, value);
        else
            reg->WriteString(Section, name, value);
    }
}

void ZEVLoadCustomColorFromIniFile(const String& FileName, const String& Section, TStrings* List) {
    // The local file object takes the TIniFile branch of the list routine and is released on
    // return.
    TIniFile ini(FileName);
    ZEVLoadCustomColorList(&ini, Section, List);
}

void ZEVSaveCustomColorToIniFile(const String& FileName, const String& Section, TStrings* List) {
    TIniFile ini(FileName);
    ZEVSaveCustomColorList(&ini, Section, List);
}
