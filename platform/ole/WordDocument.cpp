/*
 * Keeps a text document as a list of blocks, each a paragraph or a table, and turns it into a
 * zipped Office Open XML package. The document stores no places: Walk counts them afresh on each
 * pass, and Locate, StartOf and ParagraphsIn all build on it, so the three agree on what a
 * character, a paragraph's end and a row's end are worth. Insert, Split and AddTable make the
 * edits on shared paragraph pointers, so a caller may hold on to a paragraph while blocks shift
 * around it. WriteWordDocument goes over the blocks once, and ParagraphXml and TableXml write
 * them.
 */
#include "platform/ole/WordDocument.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/ole/XmlText.h"
#include "platform/ole/ZipPackage.h"

namespace {

using TVisit = std::function<bool(const std::shared_ptr<TWordParagraph>&, long Start, std::size_t Block, bool InTable)>;

// Visits every paragraph with the place it starts at, in the document's order, until
// Visit answers false.
void Walk(const std::vector<TWordBlock>& Blocks, const TVisit& Visit) {
    // A 2 x 2 table of empty cells opening the document has cells at 0 and 1, the first row's end
    // at 2, cells at 3 and 4 and the second row's end at 5, so the paragraph after it starts at 6.
    long at = 0;
    for (std::size_t b = 0; b < Blocks.size(); ++b) {
        if (Blocks[b].Paragraph) {
            if (!Visit(Blocks[b].Paragraph, at, b, false)) return;
            at += static_cast<long>(Blocks[b].Paragraph->Text.size()) + 1;
            continue;
        }
        // A block without a paragraph must hold a table; the pointer is used unchecked.
        const TWordTable& t = *Blocks[b].Table;
        for (int r = 0; r < t.Rows; ++r) {
            for (int c = 0; c < t.Columns; ++c)
                for (const auto& p : t.Cells[static_cast<std::size_t>(r * t.Columns + c)]) {
                    if (!Visit(p, at, b, true)) return;
                    at += static_cast<long>(p->Text.size()) + 1;
                }
            ++at;   // the row's end
        }
    }
}

// Null, for 0 and for values outside 1 to 3, makes ParagraphXml leave the alignment element out,
// and the format's default applies.
const char* AlignmentValue(int Alignment) {
    switch (Alignment) {
    case 1: return "center";
    case 2: return "right";
    case 3: return "both";
    default: return nullptr;
    }
}

std::string ParagraphXml(const TWordParagraph& P) {
    std::string xml = "<w:p>";
    if (const char* jc = AlignmentValue(P.Alignment)) xml += std::string("<w:pPr><w:jc w:val=\"") + jc + "\"/></w:pPr>";
    // Tabs and manual line breaks are elements of their own between runs of text.
    std::u16string_view text = P.Text;
    std::size_t start = 0;
    // The loop runs one step past the last character so that the text after the last tab or break
    // is written too. For "a<tab>b" it writes the run "a" and the tab at i = 1, then the run "b"
    // at i = 3.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\t' && text[i] != u'\v') continue;
        // Two separators in a row leave nothing between them, so no empty run is written. The
        // preserve attribute keeps leading and trailing spaces from being dropped by a reader.
        if (i > start) xml += "<w:r><w:t xml:space=\"preserve\">" + XmlText(text.substr(start, i - start), false) + "</w:t></w:r>";
        if (i < text.size()) xml += text[i] == u'\t' ? "<w:r><w:tab/></w:r>" : "<w:r><w:br/></w:r>";
        start = i + 1;
    }
    return xml + "</w:p>";
}

// The text area of an A4 page with the margins below, in twentieths of a point.
constexpr int TextWidth = 11906 - 1701 - 850;

// Each column's width in twentieths of a point: the ones asked for, and the rest of the
// text's width shared by the columns that have none.
std::vector<int> ColumnWidths(const TWordTable& T) {
    // -1 marks a column with no width asked for; a width of 0 counts as asked for.
    std::vector<double> widths(static_cast<std::size_t>(T.Columns), -1);
    double taken = 0;
    int open = 0;
    for (int c = 0; c < T.Columns; ++c) {
        const TWordColumnWidth w = static_cast<std::size_t>(c) < T.Widths.size() ? T.Widths[c] : TWordColumnWidth{};
        if (w.Type == wwPercent) widths[c] = TextWidth * w.Width / 100;
        else if (w.Type == wwPoints) widths[c] = w.Width * 20;
        if (widths[c] >= 0) taken += widths[c];
        else ++open;
    }
    std::vector<int> out;
    // With three columns and 50 percent asked for the first, that one takes 4677.5 of 9355 and the
    // others get 2338.75 each, cut to 4677, 2338 and 2338. Columns asking for more than the whole
    // text leave 0 to share, and the floor of 20 (one point) keeps every column visible. The
    // division is reached only for a column counted in open, so open is not 0 there.
    for (double w : widths) out.push_back(std::max(20, static_cast<int>(w >= 0 ? w : std::max(0.0, TextWidth - taken) / open)));
    return out;
}

std::string TableXml(const TWordTable& T) {
    const std::vector<int> widths = ColumnWidths(T);
    std::string xml = "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblBorders>";
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"})
        xml += std::string("<w:") + side + " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>";
    // Fixed layout makes a reader keep the computed widths instead of fitting columns to their
    // contents; the grid and each cell repeat the same numbers.
    xml += "</w:tblBorders><w:tblLayout w:type=\"fixed\"/></w:tblPr><w:tblGrid>";
    for (int c = 0; c < T.Columns; ++c) xml += "<w:gridCol w:w=\"" + std::to_string(widths[c]) + "\"/>";
    xml += "</w:tblGrid>";
    for (int r = 0; r < T.Rows; ++r) {
        xml += "<w:tr>";
        for (int c = 0; c < T.Columns; ++c) {
            xml += "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(widths[c]) + "\" w:type=\"dxa\"/></w:tcPr>";
            // The format wants a paragraph in each cell, which holds because AddTable gives every
            // cell one and Split only adds more.
            for (const auto& p : T.Cells[static_cast<std::size_t>(r * T.Columns + c)]) xml += ParagraphXml(*p);
            xml += "</w:tc>";
        }
        xml += "</w:tr>";
    }
    return xml + "</w:tbl>";
}

} // namespace

// One empty paragraph from the start, so the block list ends with a paragraph before any edit.
TWordDocumentData::TWordDocumentData() { Blocks.push_back({std::make_shared<TWordParagraph>(), nullptr}); }

bool TWordDocumentData::Locate(long Position, TPlace& Place) const {
    bool found = false;
    Walk(Blocks, [&](const std::shared_ptr<TWordParagraph>& p, long start, std::size_t block, bool inTable) {
        // Both ends count: an offset equal to the text's length is the paragraph's end mark. A
        // row's end lies in no paragraph, so for such a place the walk goes on to the end and the
        // answer is false.
        if (Position < start || Position > start + static_cast<long>(p->Text.size())) return true;
        Place = {p, static_cast<std::size_t>(Position - start), block, inTable};
        found = true;
        return false;
    });
    return found;
}

long TWordDocumentData::StartOf(const TWordParagraph* Paragraph) const {
    long found = -1;
    Walk(Blocks, [&](const std::shared_ptr<TWordParagraph>& p, long start, std::size_t, bool) {
        // Compared by identity, so paragraphs with equal text are not confused.
        if (p.get() != Paragraph) return true;
        found = start;
        return false;
    });
    return found;
}

std::vector<std::shared_ptr<TWordParagraph>> TWordDocumentData::ParagraphsIn(long First, long Last) const {
    std::vector<std::shared_ptr<TWordParagraph>> out;
    Walk(Blocks, [&](const std::shared_ptr<TWordParagraph>& p, long start, std::size_t, bool) {
        if (start > Last) return false;
        // The bounds are inclusive on both sides, so an empty range (First equal to Last) still
        // answers the paragraph it stands in.
        if (start + static_cast<long>(p->Text.size()) >= First) out.push_back(p);
        return true;
    });
    return out;
}

std::shared_ptr<TWordParagraph> TWordDocumentData::Split(const std::shared_ptr<TWordParagraph>& Paragraph,
                                                         std::size_t Offset) {
    // Offset may equal the text's length, which gives an empty tail, but must not exceed it:
    // substr throws then. Insert clamps its offset before coming here.
    auto tail = std::make_shared<TWordParagraph>(TWordParagraph{Paragraph->Text.substr(Offset), Paragraph->Alignment});
    Paragraph->Text.resize(Offset);
    for (std::size_t b = 0; b < Blocks.size(); ++b) {
        if (Blocks[b].Paragraph == Paragraph) {
            Blocks.insert(Blocks.begin() + static_cast<std::ptrdiff_t>(b) + 1, TWordBlock{tail, nullptr});
            return tail;
        }
        if (!Blocks[b].Table) continue;
        for (TWordParagraphs& cell : Blocks[b].Table->Cells)
            for (std::size_t i = 0; i < cell.size(); ++i)
                if (cell[i] == Paragraph) {
                    // The tail goes into the same cell, so a line break typed in a table never
                    // leaves the cell.
                    cell.insert(cell.begin() + static_cast<std::ptrdiff_t>(i) + 1, tail);
                    return tail;
                }
    }
    return tail;
}

std::pair<std::shared_ptr<TWordParagraph>, std::size_t> TWordDocumentData::Insert(
    const std::shared_ptr<TWordParagraph>& Paragraph, std::size_t Offset, const WideString& Text) {
    // A copy, because Paragraph may refer to an element of the very vector that Split enlarges.
    std::shared_ptr<TWordParagraph> p = Paragraph;
    std::size_t at = std::min(Offset, p->Text.size());
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char16_t c = Text[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n') ++i;
            // Inserting "a", CR LF, "b" into "xy" at 1 gives "xay", then splits at 2 into "xa" and
            // "y", then makes "by"; the answer is the second paragraph with offset 1.
            p = Split(p, at);
            at = 0;
        } else {
            p->Text.insert(p->Text.begin() + static_cast<std::ptrdiff_t>(at), c);
            ++at;
        }
    }
    return {p, at};
}

std::shared_ptr<TWordTable> TWordDocumentData::AddTable(std::size_t Block, int Rows, int Columns) {
    auto table = std::make_shared<TWordTable>();
    table->Rows = Rows;
    table->Columns = Columns;
    table->Cells.resize(static_cast<std::size_t>(Rows) * Columns);
    table->Widths.resize(static_cast<std::size_t>(Columns));
    // Each cell gets a paragraph object of its own; a shared one would show the same text in all
    // of them.
    for (TWordParagraphs& cell : table->Cells) cell.push_back(std::make_shared<TWordParagraph>());
    // The table goes before an existing block, so the closing paragraph stays last. An index at or
    // past the end would put the table last.
    Blocks.insert(Blocks.begin() + static_cast<std::ptrdiff_t>(std::min(Block, Blocks.size())), TWordBlock{nullptr, table});
    return table;
}

std::string WriteWordDocument(const TWordDocumentData& Document) {
    const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    std::string body = header +
                       "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
    for (const TWordBlock& b : Document.Blocks) body += b.Paragraph ? ParagraphXml(*b.Paragraph) : TableXml(*b.Table);
    // The page size and the side margins here must match those in TextWidth, or percentage widths
    // no longer refer to the real text area.
    body += "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1134\" w:right=\"850\" w:bottom=\"1134\" "
            "w:left=\"1701\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";

    TZipWriter zip;
    zip.Add("[Content_Types].xml",
            header + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                     "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                     "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                     "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
                     "</Types>");
    // This relationship is how a reader finds the main part, so its target must match the name
    // under which the body is added below.
    zip.Add("_rels/.rels", header + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                                    "Target=\"word/document.xml\"/></Relationships>");
    zip.Add("word/document.xml", std::move(body));
    return zip.Finish();
}
