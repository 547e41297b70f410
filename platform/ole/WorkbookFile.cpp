/*
 * Reads the bytes of an Office Open XML workbook into worksheets of typed cell values, and handles
 * worksheets whose cells lie in two stores, Rows and Cells. ReadWorkbook finds the parts through
 * the package's relationships and loads the shared strings and date styles before the sheets,
 * because cells name their text and style by position in those lists. One cell count runs through
 * the sheets, so MaxCells limits the workbook as a whole. Damage found on the way raises
 * EPackageError, and no partial workbook is returned.
 */
#include "platform/ole/WorkbookFile.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/ole/XmlReader.h"
#include "platform/ole/XmlText.h"
#include "platform/ole/ZipPackage.h"
#include "platform/rtl/Convert.h"

namespace {

struct TErrorText {
    HRESULT Code;
    const char* Text;
};
constexpr TErrorText ErrorTexts[] = {
    {xlErrNull, "#NULL!"}, {xlErrDiv0, "#DIV/0!"}, {xlErrValue, "#VALUE!"}, {xlErrRef, "#REF!"},
    {xlErrName, "#NAME?"}, {xlErrNum, "#NUM!"},    {xlErrNA, "#N/A"},
};

bool IsErrorText(std::string_view Text) {
    for (const TErrorText& e : ErrorTexts)
        if (Text == e.Text) return true;
    return false;
}

// A text outside the table counts as #VALUE!, so a cell marked as an error stays an error even
// when its text is unknown.
HRESULT ErrorCode(std::string_view Text) {
    for (const TErrorText& e : ErrorTexts)
        if (Text == e.Text) return e.Code;
    return xlErrValue;
}

// ---- reading ------------------------------------------------------------------------------

// A part name relative to the folder of the part that refers to it ("xl/"), with "."
// and ".." resolved; an absolute target starts at the package's root.
std::string ResolveTarget(const std::string& Folder, const std::string& Target) {
    // With the folder "xl/", the target "../docProps/a.xml" becomes "xl/../docProps/a.xml": "xl"
    // is pushed, ".." pops it, and "docProps/a.xml" is left. The target "/xl/a.xml" ignores the
    // folder and gives "xl/a.xml".
    std::string path = !Target.empty() && Target.front() == '/' ? Target.substr(1) : Folder + Target;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        const std::string part = path.substr(start, slash - start);
        if (part == "..") {
            // A ".." at the root is dropped, so the result cannot climb above the package.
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

// A missing relationships part gives an empty list, not an error, which lets ReadWorkbook fall
// back on the usual part names. External targets are left out because they do not name parts of
// the package.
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
                // An item without text still adds an empty string: cells refer to strings by
                // position, and dropping one would shift those after it. Runs are joined first, so
                // "Total " and "cost" make the single text "Total cost".
                strings.push_back(TextFromXml(item, true));
                inItem = false;
            }
        } else if (n == TXmlReader::xnStart && inItem && r.Name() == "t") {
            item += r.ReadText();
        } else if (n == TXmlReader::xnStart && r.Name() == "rPh") {
            // A phonetic guide holds "t" elements of its own, which would otherwise be appended to
            // the item's text.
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
    // The whole text must be a number: "12abc" stops before the end and an empty text fails to
    // parse. The finite check is needed because from_chars also accepts "inf" and "nan".
    if (r.ec != std::errc() || r.ptr != last || !std::isfinite(value))
        throw EPackageError("Damaged document part: a cell's number");
    return value;
}

// Whether a number format shows a date or time: the built-in ones that do, or a format
// of its own with day, month, year, hour or second letters outside quoted texts,
// escaped characters and bracketed parts.
bool IsMomentFormat(int Id, const std::string& Code) {
    // These ids are judged by number alone, before the code is looked at, since a file need not
    // spell out built-in formats.
    if ((Id >= 14 && Id <= 22) || (Id >= 45 && Id <= 47)) return true;
    if (Code.empty()) return false;
    bool quoted = false, bracket = false;
    // "[Red]0.00" is no date, because the "d" of "Red" lies in brackets, while "[h]:mm" is one
    // through its "m" after them. A backslash, "_" or "*" takes the next character with it, so the
    // "d" in "0\d" does not count.
    for (std::size_t i = 0; i < Code.size(); ++i) {
        const char c = Code[i];
        if (quoted) quoted = c != '"';
        else if (bracket) bracket = c != ']';
        else if (c == '"') quoted = true;
        else if (c == '[') bracket = true;
        else if (c == '\\' || c == '_' || c == '*') ++i;
        else if (std::strchr("dDmMyYhHsS", c) != nullptr) return true;
    }
    return false;
}

// For each cell format of the styles part, whether its cells hold dates.
std::vector<bool> ReadMomentStyles(const std::string& Xml) {
    std::map<int, std::string> codes;
    std::vector<bool> moments;
    TXmlReader r(Xml);
    bool inCellFormats = false;
    for (TXmlReader::TNode n; (n = r.Next()) != TXmlReader::xnEndOfDocument;) {
        // The styles part has "xf" elements in other lists too, such as cellStyleXfs. A cell's
        // style number counts only those in cellXfs, so taking in others would shift the
        // positions.
        if (r.Name() == "cellXfs") inCellFormats = n == TXmlReader::xnStart;
        if (n != TXmlReader::xnStart) continue;
        // Stays 0, the general number format, when the attribute is missing or unreadable.
        int id = 0;
        const std::string idText = r.Attribute("numFmtId");
        std::from_chars(idText.data(), idText.data() + idText.size(), id);
        if (r.Name() == "numFmt" && codes.size() < MaxCells) {
            codes[id] = r.Attribute("formatCode");
        } else if (r.Name() == "xf" && inCellFormats && moments.size() < MaxCells) {
            const auto code = codes.find(id);
            // Looks only at the codes gathered so far, which works because the styles part lists
            // its number formats ahead of the cell formats.
            moments.push_back(IsMomentFormat(id, code == codes.end() ? std::string() : code->second));
        }
    }
    return moments;
}

// Adds the sheet's values to Sheet. Cells is the running count for the whole workbook, so the
// caller passes the same counter for each sheet. Rows and cells may leave out their addresses: a
// row then follows the one before it, and a cell takes the next column, so a cell without an
// address after C5 lands in D5.
void ReadSheet(const std::string& Xml, const std::vector<WideString>& Strings, const std::vector<bool>& MomentStyles,
               TWorksheetData& Sheet, std::size_t& Cells) {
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
        // Remembered even if the cell turns out to hold no value, so that a following cell without
        // an address still gets the right column.
        column = cellColumn;
        const std::string type = r.Attribute("t");
        const std::string style = r.Attribute("s");
        std::size_t styleIndex = 0;
        // A missing or unreadable style, or one beyond the list, means an ordinary number and not
        // an error.
        const bool moment = std::from_chars(style.data(), style.data() + style.size(), styleIndex).ec == std::errc() &&
                            styleIndex < MomentStyles.size() && MomentStyles[styleIndex];
        std::string value, inlineText, formula;
        bool hasValue = false, hasInline = false;
        // The cell's value, its inline text and its formula (only the value counts).
        const int depth = r.Depth();
        // Runs to the end tag that takes the depth below the cell's own; the ends of elements
        // inside the cell leave it at least that deep. A document that stops inside a cell never
        // gives that tag, hence the check for its end.
        for (TXmlReader::TNode m; (m = r.Next()) != TXmlReader::xnEnd || r.Depth() >= depth;) {
            if (m == TXmlReader::xnEndOfDocument) throw EPackageError("Damaged document part: unfinished cell");
            if (m != TXmlReader::xnStart) continue;
            if (r.Name() == "v") {
                value = r.ReadText();
                hasValue = true;
            } else if (r.Name() == "f") {
                formula = r.ReadText();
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
            // A cell with formatting but no value is not kept. Its end tag has already been read,
            // so the outer loop goes on with the next element.
            continue;
        } else if (type == "s") {
            long index = -1;
            const auto p = std::from_chars(value.data(), value.data() + value.size(), index);
            if (p.ec != std::errc() || index < 0 || static_cast<std::size_t>(index) >= Strings.size())
                throw EPackageError("Damaged document part: a shared string number");
            cell = Strings[static_cast<std::size_t>(index)];
        } else if (type == "str" || type == "d") {
            // A date stored as text (type "d") stays a text; only numbers with a date style become
            // dates.
            cell = TextFromXml(value, true);
        } else if (type == "b") {
            cell = value == "1" || value == "true";
        } else if (type == "e") {
            // The type is tested before the formula, and both before the numbers. An error that
            // WorkbookWriter.cpp writes as the formula "=#N/A" carries a plain number as its
            // value, and would be read as that number if the formula were not checked first.
            cell = Variant::Error(ErrorCode(value));
        } else if (IsErrorText(formula)) {
            cell = Variant::Error(ErrorCode(formula));   // an error value written as a formula
        } else if (moment) {
            cell = Variant::Date(ParseNumber(value));
        } else {
            cell = ParseNumber(value);
        }
        if (cell.IsEmpty()) continue;
        // A repeated address replaces the earlier value and is not counted again.
        auto [it, added] = Sheet.Cells.insert_or_assign({cellRow, cellColumn}, std::move(cell));
        if (added && ++Cells > MaxCells) throw EPackageError("The workbook holds too many cells");
    }
}

} // namespace

bool TWorksheetData::UsedArea(TCellArea& Area) const {
    const bool rows = Rows.UsedArea(Area);
    if (Cells.empty()) return rows;
    // Without rows, Area has no bounds yet. Left and Right start at the opposite edges so that the
    // first cell sets both. Cells (2,3) and (5,1) give rows 2 to 5 and columns 1 to 3. With rows,
    // Top stays as it is, since they lie above the map's cells.
    if (!rows) {
        Area.Top = Cells.begin()->first.first;
        Area.Left = MaxSheetColumns;
        Area.Right = 1;
    }
    Area.Bottom = Cells.rbegin()->first.first;
    // The map is sorted by row first, so its ends give the top and bottom, but the columns need a
    // pass over every cell.
    for (const auto& [key, value] : Cells) {
        Area.Left = std::min(Area.Left, key.second);
        Area.Right = std::max(Area.Right, key.second);
    }
    return true;
}

void TWorksheetData::RowsToCells() {
    if (Rows.Empty()) return;
    Rows.ForEach([this](int Row, int Column, const TCellValue& Value) { Cells.insert_or_assign({Row, Column}, Value.Stored()); });
    // The rows must go once copied: the writer writes both stores, and would otherwise write these
    // cells twice.
    Rows.Clear();
}

TWorkbookData ReadWorkbook(std::string_view File) {
    if (!IsZipData(File)) throw EPackageError("Not an Office Open XML workbook");
    const TZipReader zip(File);

    // The workbook part, by the package's relationship (or where it usually is).
    std::string workbookPart = "xl/workbook.xml";
    // Types are compared by their tail because the transitional and strict forms of the standard
    // use different prefixes.
    for (const TRelationship& r : ReadRelationships(zip, "_rels/.rels", ""))
        if (EndsWith(r.Type, "/officeDocument")) workbookPart = r.Target;
    if (!zip.Has(workbookPart)) throw EPackageError("Not an Office Open XML workbook");
    const std::size_t slash = workbookPart.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : workbookPart.substr(0, slash + 1);
    // For "xl/workbook.xml" the folder is "xl/" and this gives "xl/_rels/workbook.xml.rels".
    const std::string relsPart = folder + "_rels/" + workbookPart.substr(folder.size()) + ".rels";
    const std::vector<TRelationship> rels = ReadRelationships(zip, relsPart, folder);

    std::vector<WideString> strings;
    std::string stringsPart = folder + "sharedStrings.xml";
    for (const TRelationship& r : rels)
        if (EndsWith(r.Type, "/sharedStrings")) stringsPart = r.Target;
    // The part is optional: a workbook without shared texts may lack it. A cell that then refers
    // to a shared string is refused in ReadSheet.
    if (zip.Has(stringsPart)) strings = ReadSharedStrings(zip.Read(stringsPart));

    std::vector<bool> momentStyles;
    std::string stylesPart = folder + "styles.xml";
    for (const TRelationship& r : rels)
        if (EndsWith(r.Type, "/styles")) stylesPart = r.Target;
    if (zip.Has(stylesPart)) momentStyles = ReadMomentStyles(zip.Read(stylesPart));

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
        ReadSheet(zip.Read(rel->Target), strings, momentStyles, *sheet, cells);
        book.Sheets.push_back(std::move(sheet));
    }
    // Also reached when the workbook lists only sheets of other kinds, so a returned book has at
    // least one worksheet.
    if (book.Sheets.empty()) throw EPackageError("The workbook has no worksheet");
    return book;
}
