// Routines that treat markup texts as plain strings: the visible text, highlighting
// found text, making text safe for markup, and the form controls a cell text holds.
#include <algorithm>
#include <vector>

#include "grid/Zozuzori.h"
#include "platform/rtl/StrUtils.h"

namespace {

char UpperAscii(char C) { return (C >= 'a' && C <= 'z') ? char(C - 'a' + 'A') : C; }

String UpperAsciiText(String S) {
    for (char& C : S) C = UpperAscii(C);
    return S;
}

// The visible text without line-break conversion, ending at a "<" without ">".
String MarkupVisibleText(const String& S) {
    String Result;
    size_t P = 0;
    while (P < S.size()) {
        const size_t Open = S.find('<', P);
        if (Open == String::npos) {
            Result.append(S, P, String::npos);
            break;
        }
        Result.append(S, P, Open - P);
        const size_t Close = S.find('>', Open);
        if (Close == String::npos) break;
        P = Close + 1;
    }
    return Result;
}

// The 0-based index in S in front of visible character N (1-based): in front of any tags
// that stand before that character; S's length when N is one past the last.
size_t MarkupPositionOf(const String& S, size_t N) {
    size_t Count = 1;
    bool InTag = false;
    for (size_t i = 0; i < S.size(); ++i) {
        if (S[i] == '<') InTag = true;
        if (Count == N) return i;
        if (!InTag) ++Count;
        if (S[i] == '>') InTag = false;
    }
    return S.size();
}

// One CONTROL tag of a text: its attributes and where it stands.
struct MarkupControlTag {
    size_t WordStart;  // index of the word CONTROL
    size_t End;        // one past its ">" (or the text's end)
    String Type, Width, ID, Value, Prop;
};

std::vector<MarkupControlTag> MarkupControls(const String& S) {
    std::vector<MarkupControlTag> Result;
    const String Upper = UpperAsciiText(S);
    size_t P = 0;
    while ((P = Upper.find("<CONTROL ", P)) != String::npos) {
        MarkupControlTag T;
        T.WordStart = P + 1;
        const size_t Close = S.find('>', P);
        T.End = Close == String::npos ? S.size() : Close + 1;
        const size_t AttrStart = P + 9;
        const size_t AttrEnd = Close == String::npos ? S.size() : Close;
        ParseControlTag(S.substr(AttrStart, AttrEnd - AttrStart), T.Type, T.Width, T.ID, T.Value, T.Prop);
        Result.push_back(T);
        P = T.End;
    }
    return Result;
}

const MarkupControlTag* FindMarkupControl(const std::vector<MarkupControlTag>& Controls, const String& ID) {
    for (const MarkupControlTag& T : Controls)
        if (T.ID == ID) return &T;
    return nullptr;
}

}  // namespace

String HTMLStrip(const String& S) {
    // Every break and tag starts with '<': a text without one is its own plain text.
    if (S.find('<') == String::npos) return S;
    String Broken;
    for (size_t i = 0; i < S.size();) {
        if (S[i] == '<' && i + 4 <= S.size()) {
            const String Four = UpperAsciiText(S.substr(i, 4));
            if (Four == "<BR>" || Four == "<HR>") {
                Broken += "\r\n";
                i += 4;
                continue;
            }
        }
        Broken.push_back(S[i++]);
    }
    String Result;
    size_t P = 0;
    while (P < Broken.size()) {
        const size_t Open = Broken.find('<', P);
        if (Open == String::npos) {
            Result.append(Broken, P, String::npos);
            break;
        }
        Result.append(Broken, P, Open - P);
        const size_t Close = Broken.find('>', Open);
        if (Close == String::npos) {
            Result.append(Broken, Open, String::npos);
            break;
        }
        P = Close + 1;
    }
    return Result;
}

String HiLight(const String& S, const String& Search, const String& Tag, bool CaseSensitive) {
    if (Search.empty()) return S;
    String Visible = MarkupVisibleText(S);
    String Wanted = Search;
    if (!CaseSensitive) {
        Visible = UpperAsciiText(Visible);
        Wanted = UpperAsciiText(Wanted);
    }
    const String Open = "<" + Tag + ">", Close = "</" + Tag + ">";
    String Result = S;
    size_t From = 0;
    size_t AfterLastClose = 0;  // an opening tag never goes in front of the previous closing one
    for (;;) {
        const size_t Found = Visible.find(Wanted, From);
        if (Found == String::npos) break;
        const size_t P = Found + 1, Q = P + Wanted.size();  // 1-based: the find and the first after it
        Result.insert(std::max(MarkupPositionOf(Result, P), AfterLastClose), Open);
        const size_t CloseAt = MarkupPositionOf(Result, Q);
        Result.insert(CloseAt, Close);
        AfterLastClose = CloseAt + Close.size();
        From = Q - 1;
    }
    return Result;
}

String UnHiLight(const String& S, const String& Tag) {
    String Result = S;
    for (const String& Mark : {"<" + UpperAsciiText(Tag) + ">", "</" + UpperAsciiText(Tag) + ">"}) {
        size_t P;
        while ((P = UpperAsciiText(Result).find(Mark)) != String::npos) Result.erase(P, Mark.size());
    }
    return Result;
}

String FixMarkup(const String& S) {
    String Result;
    for (char C : S) {
        switch (C) {
            case '&': Result += "&amp;"; break;
            case '"': Result += "&quot;"; break;
            case '<': Result += "&lt;"; break;
            case '>': Result += "&gt;"; break;
            default: Result.push_back(C);
        }
    }
    return Result;
}

String FixNonBreaking(const String& S) {
    String Result;
    for (char C : S) {
        if (C == ' ')
            Result += "&nbsp;";
        else
            Result.push_back(C);
    }
    return Result;
}

bool HasHTMLControl(const String& S) { return UpperAsciiText(S).find("<CONTROL") != String::npos; }

String GetNextControlID(const String& S, const String& ID) {
    bool Found = ID.empty();
    for (const MarkupControlTag& T : MarkupControls(S)) {
        if (Found && T.Type != "BUTTON" && T.Type != "CHECK" && T.Type != "RADIO") return T.ID;
        if (T.ID == ID) Found = true;
    }
    return "";
}

bool GetControlValue(const String& S, const String& ID, String& Value) {
    const auto Controls = MarkupControls(S);
    const MarkupControlTag* T = FindMarkupControl(Controls, ID);
    if (T == nullptr) return false;
    // "&lt;" and "&gt;" are decoded by the tag reader; "&amp;" goes last so that an
    // entity the user typed comes back as typed.
    Value = StringReplace(StringReplace(T->Value, "&quot;", "\"", TReplaceFlags{rfReplaceAll}), "&amp;", "&",
                          TReplaceFlags{rfReplaceAll});
    return true;
}

String GetControlProp(const String& S, const String& ID) {
    const auto Controls = MarkupControls(S);
    const MarkupControlTag* T = FindMarkupControl(Controls, ID);
    return T == nullptr ? String() : T->Prop;
}

bool SetControlValue(String& S, const String& ID, const String& Value) {
    const auto Controls = MarkupControls(S);
    const MarkupControlTag* T = FindMarkupControl(Controls, ID);
    if (T == nullptr) return false;
    String Tag = "CONTROL ID=\"" + ID + "\" VALUE=\"" + FixMarkup(Value) + "\" WIDTH=\"" + T->Width + "\" TYPE=\"" +
                 T->Type + "\"";
    if (!T->Prop.empty()) Tag += " PROP=\"" + T->Prop + "\"";
    Tag += ">";
    S = S.substr(0, T->WordStart) + Tag + S.substr(T->End);
    return true;
}
