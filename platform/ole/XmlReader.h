#pragma once
// A reader of the XML parts of office documents, one node at a time: element starts
// (with their attributes), element ends and text. Names are taken without their
// namespace prefix. Entity and character references are resolved; a document type
// declaration is refused, so no declared entity can expand. Malformed input raises
// EPackageError (PackageError.h); nesting deeper than MaxDepth does too.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TXmlReader {
public:
    static constexpr int MaxDepth = 256;
    enum TNode { xnStart, xnEnd, xnText, xnEndOfDocument };

    // Xml in UTF-8 (a byte-order mark is skipped); it must outlive the reader.
    explicit TXmlReader(std::string_view Xml);

    // The next node; xnEndOfDocument after the last. An empty element gives a start and an end.
    TNode Next();
    // The element of the last start or end (without prefix), or "" after text.
    const std::string& Name() const { return FName; }
    // Of the last start: an attribute's value by its name without prefix; "" when absent.
    std::string Attribute(std::string_view LocalName) const;
    bool HasAttribute(std::string_view LocalName) const;
    // Of the last text node: the text, references resolved, line ends as LF.
    const std::string& Text() const { return FText; }
    // Elements open around the current node (the last start counts).
    int Depth() const { return static_cast<int>(FOpen.size()); }

    // After a start: reads to its end and returns the text inside, also that of nested
    // elements.
    std::string ReadText();
    // After a start: reads to its end.
    void Skip();

private:
    [[noreturn]] void Fail(const char* What) const;
    bool At(std::string_view S) const { return FXml.substr(FPos, S.size()) == S; }
    std::string ReadName();
    void SkipSpace();
    std::string Decode(std::string_view Raw, bool Attribute) const;

    std::string_view FXml;
    std::size_t FPos = 0;
    std::string FName, FText;
    std::vector<std::pair<std::string, std::string>> FAttributes;
    std::vector<std::string> FOpen;
    bool FPendingEnd = false;   // an empty element's end comes next
    bool FRootDone = false;
};
