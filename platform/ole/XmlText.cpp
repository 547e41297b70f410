/*
 * Converts between UTF-16 strings and the text of XML parts. TextFromXml expects text whose
 * references the XML reader has already resolved, so it has only the "_xHHHH_" forms left to undo.
 * Both directions recognise such a form through EscapeAt and need the same Escapes setting for a
 * text to come back unchanged.
 */
#include "platform/ole/XmlText.h"

#include "platform/rtl/CodePages.h"

namespace {

bool IsHex(char16_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Expects a digit that IsHex accepts. Setting bit 0x20 makes a letter lower case, so 'F' and 'f'
// both give 15.
int HexValue(char16_t c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// Text[At] starts an "_xHHHH_" form.
bool EscapeAt(std::u16string_view Text, std::size_t At) {
    // The length test comes first, so that all seven characters can be indexed.
    if (At + 7 > Text.size() || Text[At] != '_' || Text[At + 1] != 'x' || Text[At + 6] != '_') return false;
    for (std::size_t i = At + 2; i < At + 6; ++i)
        if (!IsHex(Text[i])) return false;
    return true;
}

void Escape(std::string& Out, char16_t c) {
    static const char digits[] = "0123456789ABCDEF";
    Out += "_x";
    for (int shift : {12, 8, 4, 0}) Out += digits[(c >> shift) & 0xF];
    Out += '_';
}

} // namespace

std::string XmlText(std::u16string_view Text, bool Escapes) {
    std::string out;
    out.reserve(Text.size());
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char16_t c = Text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < Text.size() && Text[i + 1] >= 0xDC00 && Text[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            // The second half is then passed over.
            AppendUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (Text[i + 1] - 0xDC00));
            ++i;
            continue;
        }
        const bool allowed = c == '\t' || c == '\n' || (c >= 0x20 && c < 0xD800) || (c >= 0xE000 && c <= 0xFFFD);
        if (c == '\r') out += "&#13;";
        else if (!allowed) {
            if (Escapes) Escape(out, c);
        } else if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else if (Escapes && EscapeAt(Text, i)) out += "_x005F_";   // a literal "_xHHHH_" stays literal
        else AppendUtf8(out, c);
    }
    return out;
}

WideString TextFromXml(std::string_view Utf8, bool Escapes) {
    const WideString text = Utf8ToWide(std::string(Utf8));
    if (!Escapes) return text;
    WideString out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (EscapeAt(text, i)) {
            char16_t c = 0;
            for (std::size_t k = i + 2; k < i + 6; ++k) c = static_cast<char16_t>(c * 16 + HexValue(text[k]));
            out += c;
            // With the loop's own ++i this passes all seven characters, so a decoded '_' is not
            // combined with what follows: "_x005F_x0041_" becomes the literal "_x0041_".
            i += 6;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string XmlAscii(std::string_view Text) {
    std::string out;
    for (char c : Text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}
