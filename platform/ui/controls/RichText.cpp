/*
 * Converts between rich text markup and a list of runs, each a stretch of text with one format.
 * Reading walks the source once: braces save and restore the current state, control words change
 * it, and characters go to the output or to the font and colour tables, according to the state's
 * destination. Those tables are shared by the whole read, so they must come before the words that
 * index them. Writing goes the other way and builds the body first, because that is what discovers
 * the fonts and colours the header must list.
 */
#include "platform/ui/controls/RichText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/rtl/CodePages.h"

String TRichText::PlainText() const {
    String s;
    for (const TRichRun& r : Runs) s += r.Text;
    return s;
}

// Merging into the last run when the formats are equal lets the reader add one character at a time
// and still end with one run per format change. Empty text is dropped, so no empty run is created
// here.
void TRichText::Append(const String& Text, const TRichFormat& Format) {
    if (Text.empty()) return;
    if (!Runs.empty() && Runs.back().Format == Format) Runs.back().Text += Text;
    else Runs.push_back({Text, Format});
}

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// An offset given in half points, within what a character format can hold.
int HalfPointsToTwips(long HalfPoints) { return static_cast<int>(std::clamp(HalfPoints, -3276L, 3276L)) * 10; }

// Reads the rich text by groups: each group keeps the format and destination state of
// the group around it.
class RichReader {
public:
    RichReader(const String& Source, const TRichFormat& Default) : S(Source), Default(Default) {}

    // Works once per reader, since the position and the tables are not reset.
    TRichText Read() {
        State st{Default, Dest::Text, 1};
        std::vector<State> stack;
        while (P < S.size()) {
            char c = S[P];
            if (c == '{') {
                // The group starts with a copy of the outer state, so whatever it changes (format,
                // destination, fallback count) is undone by the matching brace.
                stack.push_back(st);
                ++P;
            } else if (c == '}') {
                // Catches a font entry that its group closes without a semicolon; an entry that
                // had one has already been stored and its text cleared.
                if (st.dest == Dest::FontName && !FontText.empty()) Fonts[FontIndex] = TrimSemicolon(FontText);
                // A closing brace with no open group ends the reading, and the text read so far is
                // kept.
                if (stack.empty()) break;
                st = stack.back();
                stack.pop_back();
                ++P;
            } else if (c == '\\') {
                ++P;
                ControlWord(st);
            } else if (c == '\r' || c == '\n') {
                // Raw line breaks are only layout of the markup; line breaks in the text come from
                // \par and \line.
                ++P;
            } else {
                ++P;
                Put(st, String(1, c));
            }
        }
        // The paragraph mark that closes the text belongs to no line.
        if (!Out.Runs.empty()) {
            String& last = Out.Runs.back().Text;
            if (last.size() >= 2 && last.compare(last.size() - 2, 2, "\r\n") == 0) {
                // Only one mark goes, matching the one WriteRichText adds: "a" is written as a\par
                // and read back as "a", while a line break of the text's own survives.
                last.resize(last.size() - 2);
                if (last.empty()) Out.Runs.pop_back();
            }
        }
        return Out;
    }

private:
    enum class Dest { Text, Skip, FontTable, FontName, ColorTable };
    struct State {
        TRichFormat fmt;
        Dest dest;
        int uc;  // characters that stand in for each \u character
    };

    static String TrimSemicolon(String s) {
        while (!s.empty() && (s.back() == ';' || s.back() == ' ')) s.pop_back();
        return s;
    }

    void Put(State& st, const String& text) {
        switch (st.dest) {
        case Dest::Text: Out.Append(text, st.fmt); break;
        case Dest::FontName:
        case Dest::FontTable:  // also a table written without a group per font
            FontText += text;
            if (text == ";") {
                Fonts[FontIndex] = TrimSemicolon(FontText);
                FontText.clear();
            }
            break;
        case Dest::ColorTable:
            if (text == ";") {
                // Each semicolon closes an entry. One without components becomes -1, so
                // "{\colortbl ;\red255;}" gives -1 at index 0 and red at index 1.
                Colors.push_back(HaveColor ? RGB(Red, Green, Blue) : -1);
                HaveColor = false;
                Red = Green = Blue = 0;
            }
            break;
        case Dest::Skip: break;
        }
    }

    // Expects P just after the backslash. It may leave P beyond the end of a truncated source,
    // which the check here and the loop in Read allow for.
    void ControlWord(State& st) {
        if (P >= S.size()) return;
        char c = S[P];
        if (!IsLetter(c)) {  // a control symbol
            ++P;
            switch (c) {
            case '\'': {
                int v = 0;
                if (P + 2 <= S.size()) v = static_cast<int>(std::strtol(S.substr(P, 2).c_str(), nullptr, 16));
                P += 2;
                Put(st, String(1, static_cast<char>(v)));
                break;
            }
            case '~': Put(st, "\xA0"); break;
            case '_': Put(st, "-"); break;
            case '\\': case '{': case '}': Put(st, String(1, c)); break;
            // Skips the rest of the group; the closing brace brings back the outer destination.
            case '*': st.dest = Dest::Skip; break;
            default: break;  // optional hyphen and the like: nothing to show
            }
            return;
        }
        size_t start = P;
        while (P < S.size() && IsLetter(S[P])) ++P;
        String word = S.substr(start, P - start);
        bool hasArg = false;
        long arg = 0;
        if (P < S.size() && (S[P] == '-' || (S[P] >= '0' && S[P] <= '9'))) {
            size_t argStart = P++;
            while (P < S.size() && S[P] >= '0' && S[P] <= '9') ++P;
            arg = std::strtol(S.substr(argStart, P - argStart).c_str(), nullptr, 10);
            hasArg = true;
        }
        if (P < S.size() && S[P] == ' ') ++P;  // the delimiter belongs to the word
        Apply(st, word, hasArg, arg);
    }

    // Words that choose a destination or set table data are tested first; those after the
    // destination check act only in ordinary text, so a \b in a skipped group changes nothing.
    void Apply(State& st, const String& w, bool hasArg, long arg) {
        // \b and \b1 switch a style on, \b0 switches it off.
        auto style = [&](TFontStyle fs) {
            if (hasArg && arg == 0) st.fmt.Style.exclude(fs);
            else st.fmt.Style.include(fs);
        };
        if (w == "fonttbl") st.dest = Dest::FontTable;
        else if (w == "colortbl") st.dest = Dest::ColorTable;
        else if (w == "stylesheet" || w == "info" || w == "pict" || w == "header" || w == "footer" ||
                 w == "object" || w == "listtable" || w == "generator")
            st.dest = Dest::Skip;
        else if (w == "f") {
            if (st.dest == Dest::FontTable || st.dest == Dest::FontName) {
                // Begins a table entry. Elsewhere the same word selects a font, and an unknown
                // index leaves the current one in place.
                FontIndex = arg;
                FontText.clear();
                st.dest = Dest::FontName;
            } else if (st.dest == Dest::Text) {
                auto it = Fonts.find(arg);
                if (it != Fonts.end()) st.fmt.FontName = it->second;
            }
        } else if (w == "red") { Red = Byte(arg); HaveColor = true; }
        else if (w == "green") { Green = Byte(arg); HaveColor = true; }
        else if (w == "blue") { Blue = Byte(arg); HaveColor = true; }
        else if (st.dest != Dest::Text) return;
        else if (w == "par" || w == "line") Put(st, "\r\n");
        else if (w == "tab") Put(st, "\t");
        else if (w == "b") style(fsBold);
        else if (w == "i") style(fsItalic);
        else if (w == "ul") style(fsUnderline);
        else if (w == "ulnone") st.fmt.Style.exclude(fsUnderline);
        else if (w == "strike") style(fsStrikeOut);
        else if (w == "fs") st.fmt.Size = static_cast<int>(std::clamp(arg, 2L, 3276L) / 2);  // half points
        else if (w == "cf") st.fmt.Color = (arg > 0 && arg < static_cast<long>(Colors.size()) && Colors[arg] >= 0)
                                               ? TColor(Colors[arg]) : Default.Color;
        else if (w == "up") st.fmt.Offset = HalfPointsToTwips(hasArg ? arg : 6);
        else if (w == "dn") st.fmt.Offset = -HalfPointsToTwips(hasArg ? arg : 6);
        else if (w == "plain") st.fmt = Default;
        else if (w == "uc") st.uc = static_cast<int>(arg);
        else if (w == "u") {
            // The mask maps a negative argument to its 16-bit code: -1 becomes 0xFFFF.
            Put(st, String(1, WideCharToAnsi(static_cast<char16_t>(arg & 0xFFFF))));
            SkipFallback(st.uc);
        } else if (w == "lquote") Put(st, "\x91");
        else if (w == "rquote") Put(st, "\x92");
        else if (w == "ldblquote") Put(st, "\x93");
        else if (w == "rdblquote") Put(st, "\x94");
        else if (w == "bullet") Put(st, "\x95");
        else if (w == "endash") Put(st, "\x96");
        else if (w == "emdash") Put(st, "\x97");
    }

    // The characters after a \u word that readers without Unicode show instead.
    void SkipFallback(int count) {
        // An escaped byte such as \'e0 counts as one character though it takes four. Braces and
        // other control words stop the skipping, so that groups stay balanced.
        for (int i = 0; i < count && P < S.size(); ++i) {
            if (S[P] == '{' || S[P] == '}') return;
            if (S.compare(P, 2, "\\'") == 0) P += 4;
            else if (S[P] == '\\') return;
            else ++P;
        }
    }

    const String& S;
    TRichFormat Default;
    size_t P = 0;
    TRichText Out;
    std::map<long, String> Fonts;
    long FontIndex = 0;
    String FontText;
    // Indexed by the argument of \cf; -1 stands for the default colour.
    std::vector<long> Colors;
    bool HaveColor = false;
    Byte Red = 0, Green = 0, Blue = 0;
};

String EscapeText(const String& text) {
    String s;
    for (size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so that bytes from 0x80 up compare correctly and print as two hex digits.
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            s += "\\par\r\n";
            ++i;
        } else if (c == '\r' || c == '\n') {
            s += "\\par\r\n";
        } else if (c == '\t') {
            // The space ends the control word and is swallowed by the reader; without it a
            // following letter would join the word.
            s += "\\tab ";
        } else if (c == '\\' || c == '{' || c == '}') {
            s += '\\';
            s += static_cast<char>(c);
        } else if (c >= 0x80 || c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\'%02x", c);
            s += buf;
        } else {
            s += static_cast<char>(c);
        }
    }
    return s;
}

}  // namespace

TRichText ReadRichText(const String& Source, const TRichFormat& Default) {
    // Anything without the rich text signature is taken literally as one run in the default
    // format.
    if (Source.compare(0, 5, "{\\rtf") != 0) {
        TRichText t;
        t.Append(Source, Default);
        return t;
    }
    return RichReader(Source, Default).Read();
}

String WriteRichText(const TRichText& Text) {
    std::vector<String> fonts;
    std::vector<TColor> colors;
    auto fontIndex = [&](const String& name) {
        for (size_t i = 0; i < fonts.size(); ++i)
            if (fonts[i] == name) return static_cast<int>(i);
        fonts.push_back(name);
        return static_cast<int>(fonts.size() - 1);
    };
    // Numbers start at 1 because the table written below opens with an empty entry. For 0 no \cf
    // is written, and \plain leaves the reader's default colour.
    auto colorIndex = [&](TColor c) {
        if (c < 0) return 0;  // system colours: the automatic colour
        for (size_t i = 0; i < colors.size(); ++i)
            if (colors[i] == c) return static_cast<int>(i + 1);
        colors.push_back(c);
        return static_cast<int>(colors.size());
    };
    String body;
    for (const TRichRun& r : Text.Runs) {
        const TRichFormat& f = r.Format;
        // Each run starts from \plain, so it states its whole format and inherits nothing from the
        // run before. Sizes go in half points: 12 becomes \fs24.
        body += "\\plain\\f" + std::to_string(fontIndex(f.FontName)) + "\\fs" + std::to_string(2LL * f.Size);
        int cf = colorIndex(f.Color);
        if (cf) body += "\\cf" + std::to_string(cf);
        if (f.Style.contains(fsBold)) body += "\\b";
        if (f.Style.contains(fsItalic)) body += "\\i";
        if (f.Style.contains(fsUnderline)) body += "\\ul";
        if (f.Style.contains(fsStrikeOut)) body += "\\strike";
        // The offset goes in half points: a twip offset that is no multiple of ten is rounded.
        if (f.Offset > 0) body += "\\up" + std::to_string((f.Offset + 5) / 10);
        // Negated before rounding so that both directions round alike: -64 gives \dn6, read back
        // as -60, and -65 gives \dn7.
        if (f.Offset < 0) body += "\\dn" + std::to_string((-f.Offset + 5) / 10);
        // Ends the last control word; otherwise text starting with a digit would extend its
        // number, "5" after \fs24 reading as \fs245.
        body += ' ';
        body += EscapeText(r.Text);
    }
    // Text without runs still needs a font 0, which \deff0 refers to.
    if (fonts.empty()) fontIndex(TRichFormat().FontName);

    String s = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl";
    for (size_t i = 0; i < fonts.size(); ++i)
        s += "{\\f" + std::to_string(i) + "\\fnil\\fcharset204 " + fonts[i] + ";}";
    s += "}\r\n{\\colortbl ;";
    for (TColor c : colors)
        s += "\\red" + std::to_string(GetRValue(c)) + "\\green" + std::to_string(GetGValue(c)) + "\\blue" +
             std::to_string(GetBValue(c)) + ";";
    s += "}\r\n\\viewkind4\\uc1\\pard" + body + "\\par\r\n}\r\n";
    return s;
}
