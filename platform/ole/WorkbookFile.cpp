#include "platform/ole/WorkbookFile.h"

#include <charconv>
#include <cmath>
#include <unordered_map>

#include "platform/ole/XmlReader.h"
#include "platform/ole/XmlText.h"
#include "platform/ole/ZipArchive.h"
#include "platform/rtl/Convert.h"

namespace {

const char* const XmlHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char* const MainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const RelationshipsNamespace = "http://schemas.openxmlformats.org/package/2006/relationships";
const char* const DocumentRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

struct TErrorText {
    HRESULT Code;
    const char* Text;
};
constexpr TErrorText ErrorTexts[] = {
    {xlErrNull, "#NULL!"}, {xlErrDiv0, "#DIV/0!"}, {xlErrValue, "#VALUE!"}, {xlErrRef, "#REF!"},
    {xlErrName, "#NAME?"}, {xlErrNum, "#NUM!"},    {xlErrNA, "#N/A"},
};

std::string ErrorText(HRESULT Code) {
    for (const TErrorText& e : ErrorTexts)
        if (e.Code == Code) return e.Text;
    return "#N/A";
}

HRESULT ErrorCode(std::string_view Text) {
    for (const TErrorText& e : ErrorTexts)
        if (Text == e.Text) return e.Code;
    return xlErrValue;
}

std::string Number(double Value) {
    char buffer[32];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, Value);
    return std::string(buffer, r.ptr);
}

bool HasLineBreak(const WideString& Text) { return Text.find(u'\n') != WideString::npos; }

// ---- writing ------------------------------------------------------------------------------

std::string SheetPart(const TWorksheetData& Sheet, std::unordered_map<WideString, int>& Strings,
                      std::vector<const WideString*>& Order) {
    std::string xml = XmlHeader;
    xml += "<worksheet xmlns=\"";
    xml += MainNamespace;
    xml += "\">";
    TCellArea used;
    std::string dimension = Sheet.UsedArea(used) ? AreaAddress(used) : String("A1");
    std::erase(dimension, '$');   // written without the fixing signs
    xml += "<dimension ref=\"" + dimension + "\"/>";
    xml += "<sheetData>";
    int row = 0;
    for (const auto& [key, value] : Sheet.Cells) {
        if (key.first != row) {
            if (row != 0) xml += "</row>";
            row = key.first;
            xml += "<row r=\"" + std::to_string(row) + "\">";
        }
        const std::string ref = ColumnLetters(key.second) + std::to_string(key.first);
        switch (value.VarType()) {
        case varBoolean:
            xml += "<c r=\"" + ref + "\" t=\"b\"><v>" + (value.AsBoolean() ? "1" : "0") + "</v></c>";
            break;
        case varError:
            xml += "<c r=\"" + ref + "\" t=\"e\"><v>" + XmlAscii(ErrorText(value.ErrorCode())) + "</v></c>";
            break;
        case varString:
        case varOleStr: {
            const WideString text = value.AsWideString();
            auto [it, added] = Strings.emplace(text, static_cast<int>(Strings.size()));
            if (added) Order.push_back(&it->first);
            // Text with line breaks is shown wrapped (the second cell format).
            xml += "<c r=\"" + ref + "\"" + (HasLineBreak(text) ? " s=\"1\"" : "") + " t=\"s\"><v>" +
                   std::to_string(it->second) + "</v></c>";
            break;
        }
        default:
            xml += "<c r=\"" + ref + "\"><v>" + Number(value.AsDouble()) + "</v></c>";
            break;
        }
    }
    if (row != 0) xml += "</row>";
    xml += "</sheetData></worksheet>";
    return xml;
}

const char* const Styles =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<fonts count=\"1\"><font><sz val=\"10\"/><name val=\"Arial\"/><family val=\"2\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyAlignment=\"1\"><alignment wrapText=\"1\"/></xf></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "</styleSheet>";

// ---- reading ------------------------------------------------------------------------------

// A part name relative to the folder of the part that refers to it ("xl/"), with "."
// and ".." resolved; an absolute target starts at the package's root.
std::string ResolveTarget(const std::string& Folder, const std::string& Target) {
    std::string path = !Target.empty() && Target.front() == '/' ? Target.substr(1) : Folder + Target;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        const std::string part = path.substr(start, slash - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

struct TRelationship {
    std::string Id, Type, Target;
};

std::vector<TRelationship> ReadRelationships(const TZipReader& Zip, const std::string& Part, const std::string& Folder) {
    std::vector<TRelationship> out;
    if (!Zip.Has(Part)) return out;
    const std::string xml = Zip.Read(Part);
    TXmlReader r(xml);
    for (TXmlReader::TNode n; (n = r.Next()) != TXmlReader::xnEndOfDocument;)
        if (n == TXmlReader::xnStart && r.Name() == "Relationship" && r.Attribute("TargetMode") != "External")
            out.push_back({r.Attribute("Id"), r.Attribute("Type"), ResolveTarget(Folder, r.Attribute("Target"))});
    return out;
}

bool EndsWith(const std::string& S, std::string_view Tail) {
    return S.size() >= Tail.size() && S.compare(S.size() - Tail.size(), Tail.size(), Tail) == 0;
}

// The texts of a shared-string table: each item's text runs, without phonetic guides.
std::vector<WideString> ReadSharedStrings(const std::string& Xml) {
    std::vector<WideString> strings;
    TXmlReader r(Xml);
    std::string item;
    bool inItem = false;
    for (TXmlReader::TNode n; (n = r.Next()) != TXmlReader::xnEndOfDocument;) {
        if (n != TXmlReader::xnStart && n != TXmlReader::xnEnd) continue;
        if (r.Name() == "si") {
            if (n == TXmlReader::xnStart) {
                item.clear();
                inItem = true;
            } else {
                if (strings.size() >= MaxCells) throw EPackageError("Damaged document part: too many shared strings");
                strings.push_back(TextFromXml(item, true));
                inItem = false;
            }
        } else if (n == TXmlReader::xnStart && inItem && r.Name() == "t") {
            item += r.ReadText();
        } else if (n == TXmlReader::xnStart && r.Name() == "rPh") {
            r.Skip();
        }
    }
    return strings;
}

double ParseNumber(const std::string& Text) {
    double value = 0;
    const char* first = Text.data();
    const char* last = first + Text.size();
    while (first < last && *first == ' ') ++first;
    while (last > first && last[-1] == ' ') --last;
    const auto r = std::from_chars(first, last, value);
    if (r.ec != std::errc() || r.ptr != last || !std::isfinite(value))
        throw EPackageError("Damaged document part: a cell's number");
    return value;
}

void ReadSheet(const std::string& Xml, const std::vector<WideString>& Strings, TWorksheetData& Sheet,
               std::size_t& Cells) {
    TXmlReader r(Xml);
    int row = 0, column = 0;
    for (TXmlReader::TNode n; (n = r.Next()) != TXmlReader::xnEndOfDocument;) {
        if (n != TXmlReader::xnStart) continue;
        if (r.Name() == "row") {
            const std::string number = r.Attribute("r");
            if (number.empty()) {
                ++row;
            } else {
                long value = 0;
                const auto p = std::from_chars(number.data(), number.data() + number.size(), value);
                if (p.ec != std::errc() || value < 1 || value > MaxSheetRows)
                    throw EPackageError("Damaged document part: a row number");
                row = static_cast<int>(value);
            }
            column = 0;
            continue;
        }
        if (r.Name() != "c") continue;
        if (row == 0) throw EPackageError("Damaged document part: a cell outside a row");
        const std::string ref = r.Attribute("r");
        int cellRow = row, cellColumn = column + 1;
        if (!ref.empty() && !ParseCell(ref, cellRow, cellColumn)) throw EPackageError("Damaged document part: a cell address");
        if (cellColumn > MaxSheetColumns) throw EPackageError("Damaged document part: a cell address");
        column = cellColumn;
        const std::string type = r.Attribute("t");
        std::string value, inlineText;
        bool hasValue = false, hasInline = false;
        // The cell's value, its inline text and its formula (only the value counts).
        const int depth = r.Depth();
        for (TXmlReader::TNode m; (m = r.Next()) != TXmlReader::xnEnd || r.Depth() >= depth;) {
            if (m == TXmlReader::xnEndOfDocument) throw EPackageError("Damaged document part: unfinished cell");
            if (m != TXmlReader::xnStart) continue;
            if (r.Name() == "v") {
                value = r.ReadText();
                hasValue = true;
            } else if (r.Name() == "is") {
                hasInline = true;
            } else if (r.Name() == "t" && hasInline) {
                inlineText += r.ReadText();
            } else if (r.Name() == "rPh") {
                r.Skip();
            }
        }
        Variant cell;
        if (type == "inlineStr") {
            if (hasInline) cell = TextFromXml(inlineText, true);
        } else if (!hasValue) {
            continue;
        } else if (type == "s") {
            long index = -1;
            const auto p = std::from_chars(value.data(), value.data() + value.size(), index);
            if (p.ec != std::errc() || index < 0 || static_cast<std::size_t>(index) >= Strings.size())
                throw EPackageError("Damaged document part: a shared string number");
            cell = Strings[static_cast<std::size_t>(index)];
        } else if (type == "str" || type == "d") {
            cell = TextFromXml(value, true);
        } else if (type == "b") {
            cell = value == "1" || value == "true";
        } else if (type == "e") {
            cell = Variant::Error(ErrorCode(value));
        } else {
            cell = ParseNumber(value);
        }
        if (cell.IsEmpty()) continue;
        auto [it, added] = Sheet.Cells.insert_or_assign({cellRow, cellColumn}, std::move(cell));
        if (added && ++Cells > MaxCells) throw EPackageError("The workbook holds too many cells");
    }
}

} // namespace

bool TWorksheetData::UsedArea(TCellArea& Area) const {
    if (Cells.empty()) return false;
    Area.Top = Cells.begin()->first.first;
    Area.Bottom = Cells.rbegin()->first.first;
    Area.Left = MaxSheetColumns;
    Area.Right = 1;
    for (const auto& [key, value] : Cells) {
        Area.Left = std::min(Area.Left, key.second);
        Area.Right = std::max(Area.Right, key.second);
    }
    return true;
}

std::string WriteWorkbook(const TWorkbookData& Book) {
    TZipWriter zip;
    const std::size_t sheets = Book.Sheets.size();
    std::string types = std::string(XmlHeader) +
                        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
    for (std::size_t i = 1; i <= sheets; ++i)
        types += "<Override PartName=\"/xl/worksheets/sheet" + std::to_string(i) +
                 ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    types += "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
             "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
             "</Types>";
    zip.Add("[Content_Types].xml", types);
    zip.Add("_rels/.rels", std::string(XmlHeader) + "<Relationships xmlns=\"" + RelationshipsNamespace +
                               "\"><Relationship Id=\"rId1\" Type=\"" + DocumentRelationships +
                               "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");

    std::string workbook = std::string(XmlHeader) + "<workbook xmlns=\"" + MainNamespace + "\" xmlns:r=\"" +
                           DocumentRelationships + "\"><sheets>";
    std::string rels = std::string(XmlHeader) + "<Relationships xmlns=\"" + RelationshipsNamespace + "\">";
    for (std::size_t i = 1; i <= sheets; ++i) {
        const std::string n = std::to_string(i);
        workbook += "<sheet name=\"" + XmlText(Book.Sheets[i - 1]->Name, false) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + DocumentRelationships + "/worksheet\" Target=\"worksheets/sheet" +
                n + ".xml\"/>";
    }
    workbook += "</sheets></workbook>";
    rels += "<Relationship Id=\"rId" + std::to_string(sheets + 1) + "\" Type=\"" + DocumentRelationships +
            "/styles\" Target=\"styles.xml\"/><Relationship Id=\"rId" + std::to_string(sheets + 2) + "\" Type=\"" +
            DocumentRelationships + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";
    zip.Add("xl/workbook.xml", workbook);
    zip.Add("xl/_rels/workbook.xml.rels", rels);

    std::unordered_map<WideString, int> strings;
    std::vector<const WideString*> order;
    for (std::size_t i = 1; i <= sheets; ++i)
        zip.Add("xl/worksheets/sheet" + std::to_string(i) + ".xml", SheetPart(*Book.Sheets[i - 1], strings, order));
    zip.Add("xl/styles.xml", std::string(XmlHeader) + Styles);

    std::string shared = std::string(XmlHeader) + "<sst xmlns=\"" + MainNamespace + "\" count=\"" +
                         std::to_string(order.size()) + "\" uniqueCount=\"" + std::to_string(order.size()) + "\">";
    for (const WideString* s : order) shared += "<si><t xml:space=\"preserve\">" + XmlText(*s, true) + "</t></si>";
    shared += "</sst>";
    zip.Add("xl/sharedStrings.xml", shared);
    return zip.Finish();
}

TWorkbookData ReadWorkbook(std::string_view File) {
    if (!IsZipData(File)) throw EPackageError("Not an Office Open XML workbook");
    const TZipReader zip(File);

    // The workbook part, by the package's relationship (or where it usually is).
    std::string workbookPart = "xl/workbook.xml";
    for (const TRelationship& r : ReadRelationships(zip, "_rels/.rels", ""))
        if (EndsWith(r.Type, "/officeDocument")) workbookPart = r.Target;
    if (!zip.Has(workbookPart)) throw EPackageError("Not an Office Open XML workbook");
    const std::size_t slash = workbookPart.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : workbookPart.substr(0, slash + 1);
    const std::string relsPart = folder + "_rels/" + workbookPart.substr(folder.size()) + ".rels";
    const std::vector<TRelationship> rels = ReadRelationships(zip, relsPart, folder);

    std::vector<WideString> strings;
    std::string stringsPart = folder + "sharedStrings.xml";
    for (const TRelationship& r : rels)
        if (EndsWith(r.Type, "/sharedStrings")) stringsPart = r.Target;
    if (zip.Has(stringsPart)) strings = ReadSharedStrings(zip.Read(stringsPart));

    TWorkbookData book;
    std::size_t cells = 0;
    const std::string workbookXml = zip.Read(workbookPart);
    TXmlReader r(workbookXml);
    for (TXmlReader::TNode n; (n = r.Next()) != TXmlReader::xnEndOfDocument;) {
        if (n != TXmlReader::xnStart || r.Name() != "sheet") continue;
        const std::string id = r.Attribute("id");
        const TRelationship* rel = nullptr;
        for (const TRelationship& x : rels)
            if (x.Id == id) rel = &x;
        // Chart sheets and other kinds of sheet are not worksheets.
        if (rel == nullptr || !EndsWith(rel->Type, "/worksheet")) continue;
        auto sheet = std::make_shared<TWorksheetData>();
        sheet->Name = TextFromXml(r.Attribute("name"), false);
        ReadSheet(zip.Read(rel->Target), strings, *sheet, cells);
        book.Sheets.push_back(std::move(sheet));
    }
    if (book.Sheets.empty()) throw EPackageError("The workbook has no worksheet");
    return book;
}
