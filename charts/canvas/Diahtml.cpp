/*
 * Turns marked-up text into canvas calls in a single pass: Run cuts the string into tags and text
 * runs, Interpret offers each tag to Tag and sends the rest to Text, and these move one shared
 * position. Drawing and measuring follow the same path and differ in one flag that holds back
 * output. A tag that changes size, face or colour first pushes a description of the current font,
 * itself written as a FONT tag, so undoing it means parsing that string again. Both stacks outlive
 * the call, so a tag left open in one text can be closed by a later one.
 */
#include "charts/canvas/Diahtml.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/gfx/Graphic.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Streams.h"

// Both hooks start out empty, and calling an empty std::function throws, so DrawGraphic tests each
// one before use.
TGraphicFileExtension GraphicFileExtension;
TGraphicDownload GraphicDownload;

// Built on first use, so it also works from another unit's static initialisation. The function
// keeps ownership; callers must not delete the pointer.
TStringsStack* HtmlTagStack() {
    static TStringsStack stack;
    return &stack;
}

TStringsStack* HtmlFontStack() {
    static TStringsStack stack;
    return &stack;
}

namespace {

bool StartsWith(const String& S, const char* Prefix) { return S.rfind(Prefix, 0) == 0; }

// The name=value pairs of a tag's attribute text: as many pairs as "=" signs, each value
// running to the last space before the next pair's name.
std::vector<std::pair<String, String>> TagAttributes(String S) {
    std::vector<std::pair<String, String>> pairs;
    for (std::size_t eq = S.find('='); eq != String::npos; eq = S.find('=')) {
        const String name = Trim(S.substr(0, eq));
        String rest = S.substr(eq + 1);
        const std::size_t next = rest.find('=');
        if (next == String::npos) {
            pairs.emplace_back(name, Trim(rest));
            break;
        }
        // In "8 name=Courier New color=0" the next "=" is at 6 and the last space before it at 1,
        // so the value is "8". The following pass finds "Courier New" whole, which is how unquoted
        // font names keep their spaces.
        const std::size_t space = rest.rfind(' ', next);
        // With no space the cut falls on the "=" itself: "a=b=c" gives a/b and then an empty name
        // with c. Each pass still drops one "=", so the loop ends.
        const std::size_t cut = space == String::npos ? next : space;
        pairs.emplace_back(name, Trim(rest.substr(0, cut)));
        S = rest.substr(cut);
    }
    return pairs;
}

// One leading and one trailing double quote removed.
String Unquoted(String S) {
    if (!S.empty() && S.front() == '"') S.erase(0, 1);
    if (!S.empty() && S.back() == '"') S.pop_back();
    return S;
}

// Two hex digits at position At, using the "$" prefix that marks hexadecimal for TryStrToInt. The
// position is clamped because substr throws beyond the end; missing or bad digits count as 0, so
// "#FF" has zero green and blue.
Byte HexByte(const String& S, std::size_t At) {
    Integer v = 0;
    return TryStrToInt("$" + S.substr(std::min(At, S.size()), 2), v) ? Byte(v) : Byte(0);
}

TColor FontTagColor(const String& Value) {
    const String v = UpperCase(Trim(Value));
    static const std::pair<const char*, TColor> named[] = {
        {"BLACK", 0x000000}, {"RED", 0x0000FF}, {"BLUE", 0xFF0000}, {"YELLOW", 0x00FFFF},
        {"WHITE", 0xFFFFFF}, {"GREEN", 0x008000}, {"LIME", 0x00FF00},
    };
    for (const auto& [name, color] : named)
        if (v == name) return color;
    // TColor keeps red in its low byte, the reverse of the written order: "#FF8000" becomes
    // 0x0080FF.
    if (!Value.empty() && Value[0] == '#')
        return TColor(HexByte(Value, 1) | (HexByte(Value, 3) << 8) | (HexByte(Value, 5) << 16));
    return StringToColor(Value);
}

// Reads a comma-separated list in either case. The set starts empty, so a WEIGHT replaces all
// styles of the font instead of adding to them. An empty word is an error too, so "" and "BOLD,"
// both throw.
TFontStyles FontTagWeight(const String& Value) {
    TFontStyles style;
    String rest = Value;
    while (true) {
        const std::size_t comma = rest.find(',');
        const String word = UpperCase(Trim(rest.substr(0, comma)));
        if (word == "BOLD") style.include(fsBold);
        else if (word == "ITALIC") style.include(fsItalic);
        else if (word == "UNDERLINE") style.include(fsUnderline);
        else if (word == "STRIKE") style.include(fsStrikeOut);
        else if (word != "NORMAL") throw Exception("Unknown field in FONT WEIGHT=" + Value);
        if (comma == String::npos) break;
        rest.erase(0, comma + 1);
    }
    return style;
}

// The state of one drawing or measuring call.
class THtmlWriter {
public:
    // LineHeight starts at the font's height, not 0, because Text takes 0 to mean a new line and
    // would move the first run down from AY.
    THtmlWriter(TDiaCanvas* ACanvas, Integer AX, Integer AY, bool ADisplay)
        : Canvas(ACanvas), X(AX), Y(AY), LeftX(AX), LineHeight(ACanvas->FontHeight()), Display(ADisplay) {}

    // Takes one token at a time off the front of Text. Tokens are interpreted as they are found,
    // so when a "<" without ">" throws, everything before it has already been drawn and its font
    // changes stay.
    void Run(String Text) {
        while (!Text.empty()) {
            String token;
            if (Text.find('<') == String::npos) {
                token = std::move(Text);
                Text.clear();
            } else if (Text[0] == '<') {
                const std::size_t close = Text.find('>');
                if (close == String::npos) throw HtmlParserException("Missing > at " + Text.substr(1));
                token = Text.substr(0, close + 1);
                Text.erase(0, close + 1);
            } else {
                const std::size_t open = Text.find('<');
                token = Text.substr(0, open);
                Text.erase(0, open);
            }
            Interpret(token);
        }
    }

    TSize Result{0, 0};

private:
    TFont* Font() { return Canvas->Font(); }

    void Interpret(String Token) {
        SavedHere = false;
        if (StartsWith(Token, "\r\n")) {
            Y += Canvas->FontHeight();
            X = LeftX;
            LineHeight = 0;
            Token.erase(0, 2);
            if (Token.empty()) return;
        }
        // A "<...>" token that Tag does not know falls through and is drawn as written.
        if (!Token.empty() && Token[0] == '<' && Tag(Token, UpperCase(Token))) {
            // Only tags update this; a text run between a tag and "</>" leaves it alone, so
            // "<BIG>x</>" still knows that BIG saved the font.
            SavedByLastTag = SavedHere;
            return;
        }
        Text(Token);
    }

    void AddStyle(TFontStyle Style, bool Add) {
        TFontStyles s = Font()->Style();
        if (Add) s.include(Style);
        else s.exclude(Style);
        Font()->SetStyle(s);
    }

    // Interprets a tag; false for a token that is no known tag (it is text).
    bool Tag(const String& Token, const String& Up) {
        static const std::pair<const char*, TFontStyle> styles[] = {
            {"<B>", fsBold}, {"<BOLD>", fsBold}, {"<STRONG>", fsBold}, {"<I>", fsItalic},
            {"<U>", fsUnderline}, {"<STRIKE>", fsStrikeOut},
        };
        for (const auto& [tag, style] : styles) {
            if (Up == tag) {
                AddStyle(style, true);
                // Pushed so that "</>" can later build the closing tag from it.
                HtmlTagStack()->Push(Token);
                return true;
            }
            // tag + 1 skips the "<", so "<B>" yields "</B>".
            if (Up == String("</") + (tag + 1)) {
                AddStyle(style, false);
                return true;
            }
        }
        static const Integer headings[] = {48, 36, 24, 18, 12, 8};
        // The digit picks the size: "<H3>" gives index 2 and size 24. The saved font comes back
        // with "</>" or "</FONT>".
        if (Up.size() == 4 && StartsWith(Up, "<H") && Up[2] >= '1' && Up[2] <= '6' && Up[3] == '>') {
            SaveFont();
            Font()->SetSize(headings[Up[2] - '1']);
        } else if (Up == "<BR>" || Up == "<P>") {
            // Y is left for the next text run to move, when it sees the zero line height. Several
            // breaks in a row therefore step down just once.
            X = LeftX;
            LineHeight = 0;
        } else if (Up == "<BIG>") {
            SaveFont();
            Font()->SetSize(Font()->Size() + 2);
        } else if (Up == "<SMALL>") {
            SaveFont();
            Font()->SetSize(Font()->Size() - 2);
        } else if (Up == "<SUB>") {
            SaveFont();
            Font()->SetSize(Font()->Size() / 2);
            Y += Canvas->FontHeight();
        } else if (Up == "</SUB>") {
            RestoreFont();
            Y -= Canvas->FontHeight();
        } else if (Up == "<SUPER>") {
            SaveFont();
            Font()->SetSize(Font()->Size() / 2);
            Y -= Canvas->FontHeight() / 2;
        } else if (Up == "</SUPER>") {
            RestoreFont();
            Y += Canvas->FontHeight() / 2;
        } else if (Up == "<PRE>") {
            SaveFont();
            ApplyFont("<FONT NAME=\"COURIER NEW\">");
        } else if (Up == "</PRE>") {
            RestoreFont();
        } else if (Up == "<CENTER>") {
            Centre = true;
        } else if (Up == "</CENTER>") {
            Centre = false;
        } else if (StartsWith(Up, "<FONT ")) {
            SaveFont();
            ApplyFont(Token);
        } else if (StartsWith(Up, "</FONT")) {
            RestoreFont();
        } else if (Up == "<HR>") {
            X = LeftX;
            if (Display) {
                Canvas->Pen()->SetStyle(psSolid);
                Canvas->Pen()->SetWidth(1);
                Canvas->Pen()->SetColor(clGray);
                Canvas->MoveTo(X, Y);
                Canvas->LineTo(X + 100, Y);
            }
            Y += Canvas->FontHeight();
        } else if (StartsWith(Up, "<IMG ")) {
            Image(Token);
        } else if (Up == "</>") {
            // If the last tag saved a font, that font is restored; otherwise the newest style tag
            // is popped and its closing form interpreted. In "<B><BIG>x</></>" the first "</>"
            // undoes BIG and the second, finding the flag cleared, pops "<B>" and runs "</B>".
            if (SavedByLastTag) {
                RestoreFont();
            } else {
                const String last = HtmlTagStack()->Pop();
                if (!last.empty()) Interpret("</" + last.substr(1));
            }
        } else {
            return false;
        }
        return true;
    }

    // Pushes the font in a form ApplyFont can read, such as "<FONT size=8 name=Arial color=255
    // weight=BOLD, ITALIC>". Call it before changing the font, or the changed font is what gets
    // restored.
    void SaveFont() {
        TFont* f = Font();
        const TFontStyles s = f->Style();
        String weight;
        for (const auto& [style, word] : {std::pair{fsBold, "BOLD"}, {fsItalic, "ITALIC"},
                                          {fsUnderline, "UNDERLINE"}, {fsStrikeOut, "STRIKE"}})
            if (s.contains(style)) weight += (weight.empty() ? "" : ", ") + String(word);
        // FontTagWeight throws on an empty list, so a plain font needs an explicit word.
        if (weight.empty()) weight = "NORMAL";
        HtmlFontStack()->Push("<FONT size=" + IntToStr(f->Size()) + " name=" + f->Name() +
                              " color=" + IntToStr(TColor(f->Color())) + " weight=" + weight + ">");
        SavedHere = true;
    }

    // An empty string from the stack means nothing was saved, and the font stays as it is.
    void RestoreFont() {
        const String saved = HtmlFontStack()->Pop();
        if (!saved.empty()) ApplyFont(saved);
    }

    // The attributes of a font tag, or of a saved font description.
    void ApplyFont(const String& Tag) {
        // Skips the six characters of "<FONT ".
        String inner = Tag.substr(std::min<std::size_t>(6, Tag.size()));
        if (!inner.empty() && inner.back() == '>') inner.pop_back();
        for (const auto& [name, value] : TagAttributes(inner)) {
            const String up = UpperCase(name);
            if (up == "NAME" || up == "FAMILY") {
                Font()->SetName(Unquoted(value));
            } else if (up == "SIZE") {
                // A sign makes the size relative: at size 10, "+2" gives 12 and "-2" gives 8. The
                // plus is cut off before conversion, while the minus stays as part of the number.
                if (!value.empty() && (value[0] == '+' || value[0] == '-'))
                    Font()->SetSize(Font()->Size() + StrToInt(value.substr(value[0] == '+' ? 1 : 0)));
                else
                    Font()->SetSize(StrToInt(value));
            } else if (up == "COLOR") {
                Font()->SetColor(FontTagColor(value));
            } else if (up == "WEIGHT") {
                Font()->SetStyle(FontTagWeight(value));
            } else {
                throw Exception("Unknown field in FONT: " + up);
            }
        }
    }

    // Unlike font tags, unknown attributes are ignored here and unreadable sizes become 0, meaning
    // the picture's own size. Without SRC the tag has no effect.
    void Image(const String& Token) {
        String inner = Token.substr(5);
        if (StartsWith(inner, "\r\n")) inner.erase(0, 2);
        if (!inner.empty() && inner.back() == '>') inner.pop_back();
        Integer width = 0, height = 0;
        String source;
        bool hasSource = false;
        for (const auto& [name, value] : TagAttributes(inner)) {
            const String up = UpperCase(name);
            if (up == "WIDTH") width = StrToIntDef(Unquoted(value), 0);
            else if (up == "HEIGHT") height = StrToIntDef(Unquoted(value), 0);
            else if (up == "SRC") {
                source = Unquoted(Trim(value));
                hasSource = true;
            }
        }
        if (!hasSource) return;
        if (!DrawGraphic(source, width, height) && Display) Placeholder(width, height);
    }

    // The picture from the hooks, at (X, Y), and the position past it; false when there is
    // none. Measuring loads the picture for its size but leaves the canvas as it was.
    bool DrawGraphic(const String& Source, Integer Width, Integer Height) {
        if (!GraphicFileExtension) return false;
        // The hook hands over a new object; the unique_ptr frees it on every way out.
        std::unique_ptr<TGraphic> graphic(GraphicFileExtension(UpperCase(ExtractFileExt(Source))));
        if (!graphic || !GraphicDownload) return false;
        try {
            TMemoryStream stream;
            if (GraphicDownload(Source, &stream) != 0 || stream.Size() == 0) return false;
            // The download leaves the stream where writing stopped, so loading has to rewind
            // first.
            stream.SetPosition(0);
            graphic->LoadFromStream(&stream);
            // Each dimension falls back on its own: WIDTH=20 for a picture of 50 by 40 gives 20 by
            // 40, with no scaling of the height.
            const Integer w = Width != 0 ? Width : graphic->Width();
            const Integer h = Height != 0 ? Height : graphic->Height();
            if (Display) {
                if (graphic->Width() == w && graphic->Height() == h) Canvas->Draw(X, Y, graphic.get());
                else Canvas->StretchDraw(TRect{X, Y, X + w, Y + h}, graphic.get());
            }
            X += w;
            Y += h;
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    // A red frame with both diagonals on white; the position does not move.
    void Placeholder(Integer Width, Integer Height) {
        const Integer w = Width != 0 ? Width : 40, h = Height != 0 ? Height : 40;
        Canvas->Pen()->SetStyle(psSolid);
        Canvas->Pen()->SetColor(clRed);
        Canvas->Pen()->SetWidth(1);
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(clWhite);
        Canvas->Rectangle(X, Y, X + w, Y + h);
        Canvas->MoveTo(X, Y);
        Canvas->LineTo(X + w - 1, Y + h - 1);
        Canvas->MoveTo(X, Y + h - 1);
        Canvas->LineTo(X + w - 1, Y);
    }

    void Text(String S) {
        // Decoding happens after the split into tokens, so "&lt;B&gt;" prints as "<B>" and is not
        // taken for a tag. "&lt;" goes before "&amp;", which lets "&amp;lt;" come out as "&lt;".
        for (const auto& [entity, plain] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}, {"&quot;", "\""}})
            S = StringReplace(S, entity, plain, TReplaceFlags{rfReplaceAll});
        const bool endsLine = S.size() >= 2 && S.compare(S.size() - 2, 2, "\r\n") == 0;
        if (endsLine) S.resize(S.size() - 2);
        if (!S.empty()) {
            const Integer w = Canvas->TextWidth(S);
            // Each run is centred by itself: with bounds from 0 to 200 and a width of 60, X
            // becomes 70.
            if (Centre) X = (Canvas->Bounds().Left + Canvas->Bounds().Right) / 2 - w / 2;
            const Integer h = Canvas->TextHeight(S);
            // Zero marks the first run after a break, and here the actual step down is made, by
            // the height of the current font.
            if (LineHeight == 0) {
                LineHeight = Canvas->FontHeight();
                Y += LineHeight;
            } else if (h < LineHeight) {
                // Lowers smaller text towards the bottom of its line: height 12 in a line of 20
                // moves Y by 7.
                Y += LineHeight - h - 1;
            }
            if (Display) Canvas->TextOut(X, Y, S);
            X += w;
            // Only text updates the result; a picture counts through the X of text that follows
            // it.
            Result.cx = std::max(Result.cx, X);
            LineHeight = std::max(LineHeight, h);
            Result.cy = std::max(Result.cy, LineHeight);
        }
        if (endsLine) {
            LineHeight = 0;
            X = LeftX;
        }
    }

    TDiaCanvas* Canvas;
    // The current position, the X each new line returns to, and the height of the line so far,
    // where 0 means a new line is due.
    Integer X, Y, LeftX, LineHeight;
    bool Centre = false;
    bool Display;
    // Set by SaveFont while the current token is handled, then copied to SavedByLastTag once the
    // tag is done.
    bool SavedHere = false;
    bool SavedByLastTag = false;
};

} // namespace

void HtmlTextOut(TDiaCanvas* ACanvas, Integer X, Integer Y, const String& Text) {
    THtmlWriter writer(ACanvas, X, Y, true);
    writer.Run(Text);
}

// Measuring runs the tags for real, so an unclosed "<B>" leaves the canvas bold and one more entry
// on the tag stack for a later drawing call.
TSize HtmlTextExtent(TDiaCanvas* ACanvas, const String& Text) {
    THtmlWriter writer(ACanvas, 0, 0, false);
    writer.Run(Text);
    return writer.Result;
}
