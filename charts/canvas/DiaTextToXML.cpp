/*
 * Rewrites the text form of a component tree as indented XML within the same stream. The lines are
 * read once from front to back: object lines open elements, property lines become value elements,
 * and end lines close what is open. Lists and collections read ahead through the shared position
 * FAt until their closing line, so the main loop resumes after them. Stacks hold the names of open
 * objects, property paths and collection items, because an end line doesn't say what it closes.
 */
#include "charts/canvas/DiaTextToXML.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "charts/canvas/DiaTextProcs.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Streams.h"
#include "platform/sys/LocaleInfo.h"

String DiaDefaultXMLEncoding() {
    // The low ten bits of a LANGID are the primary language: 0x0411 masked with 0x3FF gives 17,
    // whatever the sublanguage.
    constexpr LANGID LangJapanese = 17;
    return (GetUserDefaultLangID() & 0x3FF) == LangJapanese ? "shift_jis" : "ISO-8859-1";
}

namespace {

String XMLAttribute(const String& Text) {
    String result;
    // Going character by character keeps the ampersand of an inserted entity from being escaped
    // again.
    for (char c : Text) {
        switch (c) {
        case '&': result += "&amp;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        case '"': result += "&quot;"; break;
        default: result += c;
        }
    }
    return result;
}

bool EndsWithAny(const String& S, const char* Chars) { return !S.empty() && std::strchr(Chars, S.back()) != nullptr; }

// One conversion: the form text's lines in, the XML lines out.
class TFormTextConverter {
public:
    // Trimming and dropping blank lines here lets the later steps compare whole lines, such as
    // "END", without regard to the input's indentation.
    explicit TFormTextConverter(const TStringList& Lines) {
        for (int i = 0; i < Lines.Count(); ++i) {
            String line = Trim(Lines.Strings(i));
            if (!line.empty()) FLines.push_back(line);
        }
    }

    void Convert(TStringList& Out) {
        FOut = &Out;
        while (FAt < FLines.size()) {
            const String line = FLines[FAt++];
            const String up = UpperCase(line);
            const std::size_t eq = line.find('=');
            // Tested before the equals sign, so a line that starts with "object " is taken as an
            // object whatever follows. An end line with no open object counts as wrong and throws.
            if (up.rfind("OBJECT ", 0) == 0) ObjectLine(line);
            else if (eq != String::npos) PropertyLine(line, eq);
            else if (up == "END" && FObjects.Count() > 0) EndLine();
            else Wrong(line);
        }
    }

private:
    [[noreturn]] static void Wrong(const String& Line) { throw Exception("Wrong DFM format: " + Line); }

    void Emit(const String& Element) { FOut->Add(String(std::size_t(FIndent), ' ') + Element); }
    void Open(const String& Name, const String& Attributes = "") {
        Emit("<" + Name + Attributes + ">");
        FIndent += 2;
    }
    void Close(const String& Name) {
        // The indent drops before the tag is written, so that the closing tag lines up with its
        // opening one.
        FIndent = std::max(0, FIndent - 2);
        Emit("</" + Name + ">");
    }
    void Empty(const String& Name, const String& Value) {
        Emit("<" + Name + " value=\"" + XMLAttribute(Value) + "\"/>");
    }
    // Closes the path elements from the deepest up to depth Keep.
    void ClosePaths(int Keep) {
        while (FPaths.Count() > Keep) Close(FPaths.Pop());
    }
    bool NextIs(const char* Up) const { return FAt < FLines.size() && UpperCase(FLines[FAt]) == Up; }

    void ObjectLine(const String& Line) {
        // 7 is the length of "object ". From "object Chart1: TChart" the class becomes the element
        // and the name an attribute: <TChart Name="Chart1">. Without a colon the whole rest is the
        // element name.
        const String rest = Line.substr(7);
        const std::size_t colon = rest.find(':');
        String name, attributes;
        if (colon != String::npos) {
            name = Trim(rest.substr(colon + 1));
            attributes = " Name=\"" + XMLAttribute(Trim(rest.substr(0, colon))) + "\"";
        } else {
            name = Trim(rest);
        }
        // An object that ends at once becomes a single empty element. Its end line is consumed
        // here, and nothing is pushed, so EndLine won't close it a second time.
        if (NextIs("END")) {
            ++FAt;
            Emit("<" + name + attributes + "/>");
            return;
        }
        Open(name, attributes);
        FObjects.Push(name);
    }

    void PropertyLine(const String& Line, std::size_t Eq) {
        String name = Trim(Line.substr(0, Eq));
        // The limit keeps the start inside the text when nothing follows the equals sign: for "A
        // =" the start would be 4 in a text of 3, where substr throws.
        const String value = Trim(Line.substr(std::min(Eq + 2, Line.size())));
        if (name.find('.') == String::npos) {
            ClosePaths(0);
        } else {
            std::vector<String> parts;
            for (std::size_t dot = name.find('.'); dot != String::npos; dot = name.find('.')) {
                parts.push_back(name.substr(0, dot));
                name.erase(0, dot + 1);
            }
            // Elements shared with the previous property's path stay open. After
            // "Title.Font.Size", "Title.Font.Color" opens nothing and writes only Color, while
            // "Title.Pen.Width" closes Font and opens Pen.
            for (int depth = 0; depth < int(parts.size()); ++depth) {
                if (depth < FPaths.Count() && FPaths.Strings(depth) == parts[std::size_t(depth)]) continue;
                ClosePaths(depth);
                Open(parts[std::size_t(depth)]);
                FPaths.Push(parts[std::size_t(depth)]);
            }
            // Needed when the new path is merely shorter: "Title.Text" after "Title.Font.Size"
            // matches Title and must still close Font.
            ClosePaths(int(parts.size()));
        }
        if (value == "(" || value == "{") List(name);
        else if (value == "<") Collection(name);
        else Empty(name, value == "<>" ? "" : value);
    }

    // The items of a list up to the line that carries its closing bracket.
    void List(const String& Name) {
        Open(Name);
        // Pushed and popped within this method, so the path elements below it stay open for the
        // next property.
        FPaths.Push(Name);
        while (FAt < FLines.size()) {
            String item = FLines[FAt++];
            const bool last = EndsWithAny(item, ")}");
            // The closing bracket may share a line with the last item: "'b')" still yields 'b',
            // whereas a lone ")" leaves an empty text and writes no element.
            if (last) item = Trim(item.substr(0, item.size() - 1));
            if (!item.empty()) Empty("String", item);
            if (last) break;
        }
        Close(FPaths.Pop());
    }

    void Collection(const String& Name) {
        Open(Name);
        FPaths.Push(Name);
        while (FAt < FLines.size()) {
            const String line = FLines[FAt++];
            const String up = UpperCase(line);
            const std::size_t eq = line.find('=');
            if (eq != String::npos) {
                Empty(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
            } else if (up == "END" || up == "END>") {
                if (FItems.Count() > 0) Close(FItems.Pop());
                if (up == "END>") break;
            } else {
                Open(line);
                FItems.Push(line);
            }
        }
        Close(FPaths.Pop());
    }

    void EndLine() {
        // Path elements were opened inside the object, so they have to close before it does.
        ClosePaths(0);
        Close(FObjects.Pop());
    }

    std::vector<String> FLines;
    std::size_t FAt = 0;
    TStringList* FOut = nullptr;
    int FIndent = 0;
    TStringsStack FObjects, FPaths, FItems;
};

} // namespace

void ConvertTextToXML(TStream* Stream, bool XMLHeader) {
    TStringList lines;
    Stream->SetPosition(0);
    lines.LoadFromStream(Stream);
    TStringList out;
    if (XMLHeader) out.Add("<?xml version=\"1.0\" encoding=\"" + DiaDefaultXMLEncoding() + "\"?>");
    // A wrong line throws here, before anything is written back, so the stream keeps its old
    // content.
    TFormTextConverter(lines).Convert(out);
    Stream->SetPosition(0);
    out.SaveToStream(Stream);
    // Cuts off the rest of the old text when the XML is shorter than it.
    Stream->SetSize(Stream->Position());
}
