#pragma once
// A word-processor document in memory, and written as an Office Open XML document: a
// sequence of paragraphs and tables, each table cell holding paragraphs of its own.
//
// Places in the document are counted as the word processor's ranges count them: each
// character, each paragraph's end, and in a table each cell's end (the mark ending its
// last paragraph) and each row's end.
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Types.h"

struct TWordParagraph {
    WideString Text;
    int Alignment = 0;   // 0 left, 1 centred, 2 right, 3 justified
};
using TWordParagraphs = std::vector<std::shared_ptr<TWordParagraph>>;

// A column's preferred width: none (the columns without one share what the others
// leave), a percentage of the text's width, or points.
enum TWordWidthType { wwAuto = 1, wwPercent = 2, wwPoints = 3 };
struct TWordColumnWidth {
    int Type = wwAuto;
    double Width = 0;
};

struct TWordTable {
    int Rows = 0, Columns = 0;
    std::vector<TWordParagraphs> Cells;   // row after row; each cell has a paragraph at least
    std::vector<TWordColumnWidth> Widths;   // one a column
    TWordParagraphs& Cell(int Row, int Column) { return Cells[static_cast<std::size_t>((Row - 1) * Columns + Column - 1)]; }
};

struct TWordBlock {
    std::shared_ptr<TWordParagraph> Paragraph;   // one of the two
    std::shared_ptr<TWordTable> Table;
};

struct TWordDocumentData {
    std::vector<TWordBlock> Blocks;   // always ends with a paragraph

    TWordDocumentData();

    // Where a place of the document lies: a paragraph and the offset in its text. False
    // beyond the end.
    struct TPlace {
        std::shared_ptr<TWordParagraph> Paragraph;
        std::size_t Offset = 0;
        std::size_t Block = 0;   // the block holding it
        bool InTable = false;
    };
    bool Locate(long Position, TPlace& Place) const;
    // The place where Paragraph starts; -1 when it is not in the document.
    long StartOf(const TWordParagraph* Paragraph) const;
    // The paragraphs that share characters with the places First .. Last.
    std::vector<std::shared_ptr<TWordParagraph>> ParagraphsIn(long First, long Last) const;

    // Text inserted into Paragraph at Offset; line breaks (CR LF, CR or LF) start new
    // paragraphs, which take its alignment. Answers the paragraph and offset after the
    // text.
    std::pair<std::shared_ptr<TWordParagraph>, std::size_t> Insert(const std::shared_ptr<TWordParagraph>& Paragraph,
                                                                   std::size_t Offset, const WideString& Text);
    // A table of Rows x Columns empty cells before the block Block.
    std::shared_ptr<TWordTable> AddTable(std::size_t Block, int Rows, int Columns);
    // Splits Paragraph at Offset; the part after it becomes a new paragraph, answered.
    std::shared_ptr<TWordParagraph> Split(const std::shared_ptr<TWordParagraph>& Paragraph, std::size_t Offset);
};

std::string WriteWordDocument(const TWordDocumentData& Document);
