/*
 * Walks through an XML text with a single forward position, FPos: a call of Next consumes one node
 * and leaves its name, text or attributes in the members that the accessors read. FOpen holds the
 * names of the open elements, prefixes included; end tags are matched against it and Depth is its
 * size. Attributes last only until the following Next, so callers must read them before ReadText
 * or Skip, which are loops over Next. Input that is refused goes to Fail, which throws.
 */
#include "platform/ole/XmlReader.h"

#include "platform/ole/PackageError.h"
#include "platform/rtl/CodePages.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Cuts at the first colon: "x:row" gives "row".
std::string LocalName(const std::string& Name) {
    const std::size_t colon = Name.find(':');
    return colon == std::string::npos ? Name : Name.substr(colon + 1);
}

// Applied to numeric references, so that &#0; or a surrogate half such as &#xD800; is refused.
bool IsXmlChar(unsigned long c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

TXmlReader::TXmlReader(std::string_view Xml) : FXml(Xml) {
    if (At("\xEF\xBB\xBF")) FPos = 3;
}

// FPos moves on only after a run is decoded, so an error raised in Decode reports where the text
// or the opening quote begins.
void TXmlReader::Fail(const char* What) const {
    throw EPackageError(std::string("Damaged document part: ") + What + " at byte " + std::to_string(FPos));
}

void TXmlReader::SkipSpace() {
    while (FPos < FXml.size() && IsSpace(FXml[FPos])) ++FPos;
}

std::string TXmlReader::ReadName() {
    const std::size_t start = FPos;
    while (FPos < FXml.size()) {
        const char c = FXml[FPos];
        if (IsSpace(c) || c == '/' || c == '>' || c == '=' || c == '<' || c == '"' || c == '\'' || c == '&') break;
        ++FPos;
    }
    if (FPos == start) Fail("name expected");
    return std::string(FXml.substr(start, FPos - start));
}

std::string TXmlReader::Decode(std::string_view Raw, bool Attribute) const {
    std::string out;
    out.reserve(Raw.size());
    for (std::size_t i = 0; i < Raw.size(); ++i) {
        const char c = Raw[i];
        // A literal CR, or CR LF, counts as one line end. A CR given as &#13; takes the reference
        // branch instead and is kept.
        if (c == '\r') {
            if (i + 1 < Raw.size() && Raw[i + 1] == '\n') ++i;
            out += Attribute ? ' ' : '\n';
        } else if (Attribute && (c == '\n' || c == '\t')) {
            out += ' ';
        } else if (c == '&') {
            const std::size_t semi = Raw.find(';', i);
            // The limit leaves room for the largest character, &#1114111; (semi - i is 9), and
            // stops a stray '&' from pairing with a distant ';'.
            if (semi == std::string_view::npos || semi - i > 12) Fail("unfinished reference");
            const std::string_view ref = Raw.substr(i + 1, semi - i - 1);
            if (ref == "lt") out += '<';
            else if (ref == "gt") out += '>';
            else if (ref == "amp") out += '&';
            else if (ref == "quot") out += '"';
            else if (ref == "apos") out += '\'';
            else if (ref.size() >= 2 && ref[0] == '#') {
                const bool hex = ref[1] == 'x';
                const std::string_view digits = ref.substr(hex ? 2 : 1);
                if (digits.empty()) Fail("character reference");
                unsigned long code = 0;
                for (char d : digits) {
                    int v;
                    if (d >= '0' && d <= '9') v = d - '0';
                    else if (hex && d >= 'a' && d <= 'f') v = d - 'a' + 10;
                    else if (hex && d >= 'A' && d <= 'F') v = d - 'A' + 10;
                    else Fail("character reference");
                    // For "#x41", code goes from 4 to 4 * 16 + 1 = 65, 'A'. The range check
                    // follows each digit, so code is at most 0x10FFFF before a multiplication and
                    // cannot overflow.
                    code = code * (hex ? 16 : 10) + v;
                    if (code > 0x10FFFF) Fail("character reference");
                }
                if (!IsXmlChar(code)) Fail("character reference");
                AppendUtf8(out, static_cast<char32_t>(code));
            } else {
                Fail("unknown entity");
            }
            i = semi;
        } else if (c == '<') {
            // Reached from attribute values only, since a text run ends before the next '<'.
            Fail("'<' inside a value");
        } else {
            out += c;
        }
    }
    return out;
}

TXmlReader::TNode TXmlReader::Next() {
    FAttributes.clear();
    // The start of "<a/>" was reported with the element still on FOpen. Its end is made here
    // without reading input, and popping it only now keeps Depth right for both nodes.
    if (FPendingEnd) {
        FPendingEnd = false;
        FName = LocalName(FOpen.back());
        FOpen.pop_back();
        FRootDone = FOpen.empty();
        return xnEnd;
    }
    for (;;) {
        if (FPos >= FXml.size()) {
            if (!FOpen.empty()) Fail("element not closed");
            FName.clear();
            return xnEndOfDocument;
        }
        if (FXml[FPos] != '<') {
            std::size_t end = FXml.find('<', FPos);
            if (end == std::string_view::npos) end = FXml.size();
            const std::string_view raw = FXml.substr(FPos, end - FPos);
            // Around the root element white space is passed over without giving a node.
            if (FOpen.empty()) {
                for (char c : raw)
                    if (!IsSpace(c)) Fail("text outside the root element");
                FPos = end;
                continue;
            }
            // A comment or CDATA section splits the text around it: "ab<!--x-->cd" gives two text
            // nodes, which ReadText joins.
            FText = Decode(raw, false);
            FPos = end;
            FName.clear();
            return xnText;
        }
        if (At("<?")) {
            const std::size_t end = FXml.find("?>", FPos + 2);
            if (end == std::string_view::npos) Fail("unfinished processing instruction");
            FPos = end + 2;
            continue;
        }
        if (At("<!--")) {
            // Searching behind the four opening characters keeps "<!-->" from counting as a whole
            // comment.
            const std::size_t end = FXml.find("-->", FPos + 4);
            if (end == std::string_view::npos) Fail("unfinished comment");
            FPos = end + 3;
            continue;
        }
        if (At("<![CDATA[")) {
            if (FOpen.empty()) Fail("text outside the root element");
            const std::size_t end = FXml.find("]]>", FPos + 9);
            if (end == std::string_view::npos) Fail("unfinished character data");
            // Character data does not go through Decode: '&' and '<' stand for themselves, and
            // only line ends are changed.
            FText.clear();
            const std::string_view raw = FXml.substr(FPos + 9, end - FPos - 9);
            for (std::size_t i = 0; i < raw.size(); ++i) {
                if (raw[i] == '\r') {
                    if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
                    FText += '\n';
                } else {
                    FText += raw[i];
                }
            }
            FPos = end + 3;
            FName.clear();
            return xnText;
        }
        // Has to follow the comment and CDATA tests, because those begin with the same two
        // characters.
        if (At("<!")) Fail("document type declarations are not read");
        if (At("</")) {
            FPos += 2;
            const std::string name = ReadName();
            SkipSpace();
            if (!At(">")) Fail("'>' expected");
            ++FPos;
            // The prefixes count here: "</b:p>" does not close "<a:p>".
            if (FOpen.empty() || FOpen.back() != name) Fail("end of an element that is not open");
            FOpen.pop_back();
            FRootDone = FOpen.empty();
            FName = LocalName(name);
            return xnEnd;
        }
        // An element starts.
        if (FRootDone) Fail("a second root element");
        ++FPos;
        const std::string name = ReadName();
        for (;;) {
            const std::size_t before = FPos;
            SkipSpace();
            if (At("/>")) {
                FPos += 2;
                FPendingEnd = true;
                break;
            }
            if (At(">")) {
                ++FPos;
                break;
            }
            // White space must precede an attribute: in a="1"b="2" SkipSpace does not move before
            // b, and the reader fails.
            if (FPos == before || FPos >= FXml.size()) Fail("attribute expected");
            const std::string attribute = ReadName();
            SkipSpace();
            if (!At("=")) Fail("'=' expected");
            ++FPos;
            SkipSpace();
            if (FPos >= FXml.size() || (FXml[FPos] != '"' && FXml[FPos] != '\'')) Fail("quoted value expected");
            const char quote = FXml[FPos];
            const std::size_t end = FXml.find(quote, FPos + 1);
            if (end == std::string_view::npos) Fail("unfinished value");
            // Kept in document order without prefixes. If "id" and "r:id" both occur,
            // Attribute("id") returns whichever came first.
            FAttributes.emplace_back(LocalName(attribute), Decode(FXml.substr(FPos + 1, end - FPos - 1), true));
            FPos = end + 1;
        }
        FOpen.push_back(name);
        // Depth already counts this element, so 256 levels pass and the 257th fails.
        if (Depth() > MaxDepth) Fail("elements nested too deep");
        FName = LocalName(name);
        return xnStart;
    }
}

std::string TXmlReader::Attribute(std::string_view Name) const {
    for (const auto& [n, v] : FAttributes)
        if (n == Name) return v;
    return {};
}

bool TXmlReader::HasAttribute(std::string_view Name) const {
    for (const auto& a : FAttributes)
        if (a.first == Name) return true;
    return false;
}

// Called after a start at depth 3, it sees inner elements end at depth 3 or more; only the
// element's own end leaves depth 2 and stops the loop.
std::string TXmlReader::ReadText() {
    std::string text;
    const int depth = Depth();
    for (;;) {
        const TNode n = Next();
        if (n == xnText) text += FText;
        else if (n == xnEnd && Depth() < depth) return text;
        else if (n == xnEndOfDocument) Fail("element not closed");
    }
}

// The content is still parsed and decoded on the way, so damage inside a skipped element raises an
// error too.
void TXmlReader::Skip() {
    const int depth = Depth();
    for (;;) {
        const TNode n = Next();
        if (n == xnEnd && Depth() < depth) return;
        if (n == xnEndOfDocument) Fail("element not closed");
    }
}
