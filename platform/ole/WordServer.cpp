/*
 * Answers late-bound calls for a word processor: the application leads to documents, these to
 * ranges and tables, and tables to cells and columns. Each object registers its members by name in
 * its constructor and is only a view; the contents live in TWordProcessor, TDocument and
 * TWordTable, which the views share by pointer. Changes to text and tables go through
 * TWordDocumentData, and SaveAs hands that data to WriteWordDocument. Quit marks the shared state,
 * after which Connected answers false for every object made from it.
 */
#include "platform/ole/WordServer.h"

#include <functional>

#include "platform/ole/AutoObject.h"
#include "platform/ole/DocumentFiles.h"
#include "platform/ole/WordDocument.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/StrUtils.h"

namespace {

const char* const Source = "Word processor";
// Tables.Add checks these before any cell is made. At most 32767 x 63 = 2064321 cells result, so
// the row and column arithmetic stays well within int.
constexpr int MaxTableRows = 32767, MaxTableColumns = 63;

// One open document. The insertion point is kept as a paragraph and not as a counted place, so
// text added to other paragraphs does not move it.
struct TDocument {
    TWordDocumentData Data;
    String Name, Path;
    // Only kept and read back; the file writer receives Data alone, so this does not reach the
    // file.
    bool ShowSpellingErrors = true;
    std::shared_ptr<TWordParagraph> Selection;   // the insertion point: a paragraph and an offset in it
    std::size_t SelectionOffset = 0;
    // Cleared by Quit. Objects that callers still hold keep the document alive, and
    // TDocumentObject::Connected reads this flag.
    bool Open = true;
};

// The state behind one application object. Made counts the documents ever added and gives the
// number in each new name; Active is null until the first Add and again after Quit.
struct TWordProcessor {
    std::vector<std::shared_ptr<TDocument>> Documents;
    std::shared_ptr<TDocument> Active;
    int Made = 0;
    bool Quit = false;
};
using TState = std::shared_ptr<TWordProcessor>;
using TParagraphList = std::function<std::vector<std::shared_ptr<TWordParagraph>>()>;

// Base of all the objects here. Holding FState by shared pointer keeps the state alive for as long
// as any one of them exists, even when the application object is gone.
class TObjectBase : public TAutoObject {
protected:
    explicit TObjectBase(TState State) : TAutoObject(Source), FState(std::move(State)) {}
    bool Connected() const override { return !FState->Quit; }
    TState FState;
};

// Alignment of a set of paragraphs. It takes a function instead of a list, so each read or write
// works on the paragraphs the range covers at that moment.
class TParagraphFormatObject : public TObjectBase {
public:
    TParagraphFormatObject(TState State, TParagraphList Paragraphs)
        : TObjectBase(std::move(State)), FParagraphs(std::move(Paragraphs)) {
        Member("Alignment", {},
               [this](const TCall&) {
                   const auto list = FParagraphs();
                   // With mixed alignments the first paragraph speaks for all; no paragraphs at
                   // all read as 0.
                   return Variant(list.empty() ? 0 : list.front()->Alignment);
               },
               [this](const TCall&, const Variant& V) {
                   const int alignment = V.AsInteger();
                   // Checked before the loop, so a refused value leaves every paragraph as it was.
                   // Here and below, the code after such a check relies on ServerError not
                   // returning.
                   if (alignment < 0 || alignment > 3) ServerError("Недопустимое выравнивание " + IntToStr(alignment));
                   for (const auto& p : FParagraphs()) p->Alignment = alignment;
               });
    }

private:
    TParagraphList FParagraphs;
};

// A range: a stretch of the document between two places, or the content of a table cell.
class TRangeObject : public TObjectBase {
public:
    TRangeObject(TState State, std::shared_ptr<TDocument> Document, long Start, long End)
        : TObjectBase(std::move(State)), Document(std::move(Document)), Start(Start), End(End) {
        Init();
    }
    TRangeObject(TState State, std::shared_ptr<TDocument> Document, std::shared_ptr<TWordTable> Table, int Row, int Column)
        : TObjectBase(std::move(State)), Document(std::move(Document)), FTable(std::move(Table)), FRow(Row), FColumn(Column) {
        Init();
    }

    std::shared_ptr<TDocument> Document;
    // Used by ranges of text only; a cell range leaves both at 0 and works through its table, row
    // and column. They are plain numbers, which edits made through other objects do not shift.
    long Start = 0, End = 0;
    bool IsCell() const { return FTable != nullptr; }

private:
    void Init() {
        Member("InsertAfter", {"Text"}, [this](const TCall& C) {
            InsertAfter(C.Required(0).AsWideString());
            return Variant();
        });
        Member("ParagraphFormat", {}, [this](const TCall&) {
            // The format object calls back into this range, so it holds a reference to it. In a
            // chain such as Range, ParagraphFormat, Set the caller may let go of the range first,
            // and the captured this would then dangle.
            return Variant(new TParagraphFormatObject(FState, [this, keep = TInterfaceRef<IDispatch>(this)] { return Paragraphs(); }));
        });
    }

    void InsertAfter(const WideString& Text) {
        TWordDocumentData& doc = Document->Data;
        if (IsCell()) {
            // The cell's last paragraph is looked up at each call, so after a text with line
            // breaks the next one continues in the newest paragraph.
            const auto& last = FTable->Cell(FRow, FColumn).back();
            doc.Insert(last, last->Text.size(), Text);
            return;
        }
        TWordDocumentData::TPlace place;
        // Also fails when End is a table row's end, since no paragraph contains that place.
        if (!doc.Locate(End, place)) ServerError("Диапазон вне документа");
        const auto [paragraph, offset] = doc.Insert(place.Paragraph, place.Offset, Text);
        // End moves behind the new text, so repeated calls append in order. It is counted anew
        // because CR LF takes two characters in Text but one place in the document: "a", CR LF,
        // "b" added to "xyz" at 3 gives a second paragraph starting at 5 and an End of 6, not 7.
        End = doc.StartOf(paragraph.get()) + static_cast<long>(offset);
    }

    std::vector<std::shared_ptr<TWordParagraph>> Paragraphs() const {
        if (IsCell()) return FTable->Cell(FRow, FColumn);
        return Document->Data.ParagraphsIn(Start, End);
    }

    std::shared_ptr<TWordTable> FTable;
    int FRow = 0, FColumn = 0;
};

class TTableObject : public TObjectBase {
public:
    TTableObject(TState State, std::shared_ptr<TDocument> Document, std::shared_ptr<TWordTable> Table)
        : TObjectBase(std::move(State)), FDocument(std::move(Document)), FTable(std::move(Table)) {
        Member("Cell", {"Row", "Column"}, [this](const TCall& C) {
            const int row = C.Required(0).AsInteger(), column = C.Required(1).AsInteger();
            // TWordTable::Cell does no checking of its own, so rows and columns are held to 1 and
            // up here.
            if (row < 1 || row > FTable->Rows || column < 1 || column > FTable->Columns)
                ServerError("В таблице нет ячейки (" + IntToStr(row) + ", " + IntToStr(column) + ")");
            return Variant(new TCellObject(FState, FDocument, FTable, row, column));
        });
        Member("Columns", {"Index"}, [this](const TCall& C) {
            Variant all(new TColumnsObject(FState, FTable));
            // Columns(2) goes through the collection's Item, so both forms share one bounds check.
            // The column outlives the collection because it holds the table itself.
            return C.Has(0) ? all.Call("Item", C.Arg(0)) : all;
        });
    }

private:
    // A column's preferred width: PreferredWidthType (1 none, 2 percent of the text's
    // width, 3 points) and PreferredWidth.
    class TColumnObject : public TObjectBase {
    public:
        // Column was checked by Item, and AddTable makes one width entry a column, so the index
        // stays in range. Type and width are set independently: while the type is 1, ColumnWidths
        // ignores the number, so a caller has to set both.
        TColumnObject(TState State, std::shared_ptr<TWordTable> Table, int Column) : TObjectBase(std::move(State)) {
            Member("PreferredWidthType", {}, [Table, Column](const TCall&) { return Variant(Table->Widths[Column - 1].Type); },
                   [Table, Column](const TCall&, const Variant& V) {
                       const int type = V.AsInteger();
                       if (type < wwAuto || type > wwPoints) ServerError("Недопустимый тип ширины " + IntToStr(type));
                       Table->Widths[Column - 1].Type = type;
                   });
            Member("PreferredWidth", {}, [Table, Column](const TCall&) { return Variant(Table->Widths[Column - 1].Width); },
                   [Table, Column](const TCall&, const Variant& V) {
                       const double width = V.AsDouble();
                       // Written as a negated range so that a NaN, for which both comparisons are
                       // false, is refused too.
                       if (!(width >= 0 && width <= 10000)) ServerError("Недопустимая ширина столбца");
                       Table->Widths[Column - 1].Width = width;
                   });
        }
    };

    class TColumnsObject : public TObjectBase {
    public:
        TColumnsObject(TState State, std::shared_ptr<TWordTable> Table) : TObjectBase(std::move(State)) {
            Member("Count", {}, [Table](const TCall&) { return Variant(Table->Columns); });
            Member("Item", {"Index"}, [this, Table](const TCall& C) {
                const int i = C.Required(0).AsInteger();
                if (i < 1 || i > Table->Columns) ServerError("В таблице нет столбца " + IntToStr(i));
                return Variant(new TColumnObject(FState, Table, i));
            });
        }
    };

    // Carries only the position; each read of Range makes a new range over the same cell, and the
    // captured table stays alive with it.
    class TCellObject : public TObjectBase {
    public:
        TCellObject(TState State, std::shared_ptr<TDocument> Document, std::shared_ptr<TWordTable> Table, int Row, int Column)
            : TObjectBase(std::move(State)) {
            Member("Range", {}, [this, Document, Table, Row, Column](const TCall&) {
                return Variant(new TRangeObject(FState, Document, Table, Row, Column));
            });
        }
    };

    std::shared_ptr<TDocument> FDocument;
    std::shared_ptr<TWordTable> FTable;
};

// The tables of one document, collected anew at each call and numbered from 1 in the document's
// order. Adding a table ahead of others therefore raises their numbers.
class TTablesObject : public TObjectBase {
public:
    TTablesObject(TState State, std::shared_ptr<TDocument> Document) : TObjectBase(std::move(State)), FDocument(std::move(Document)) {
        Member("Count", {}, [this](const TCall&) { return Variant(static_cast<int>(Tables().size())); });
        Member("Item", {"Index"}, [this](const TCall& C) {
            const auto tables = Tables();
            const int i = C.Required(0).AsInteger();
            if (i < 1 || static_cast<std::size_t>(i) > tables.size()) ServerError("Недопустимый номер таблицы " + IntToStr(i));
            return Variant(new TTableObject(FState, FDocument, tables[i - 1]));
        });
        Member("Add", {"Range", "NumRows", "NumColumns"}, [this](const TCall& C) {
            // The cast gives null both for a value that is no object and for an object of another
            // kind; the next line also turns away ranges of other documents.
            auto* range = dynamic_cast<TRangeObject*>(C.Required(0).Object());
            if (range == nullptr || range->Document != FDocument) ServerError("Таблице нужен диапазон этого документа");
            const int rows = C.Required(1).AsInteger(), columns = C.Required(2).AsInteger();
            if (rows < 1 || rows > MaxTableRows || columns < 1 || columns > MaxTableColumns)
                ServerError("Недопустимый размер таблицы " + IntToStr(rows) + " x " + IntToStr(columns));
            return Variant(new TTableObject(FState, FDocument, Add(*range, rows, columns)));
        });
    }

private:
    std::vector<std::shared_ptr<TWordTable>> Tables() const {
        std::vector<std::shared_ptr<TWordTable>> out;
        for (const TWordBlock& b : FDocument->Data.Blocks)
            if (b.Table) out.push_back(b.Table);
        return out;
    }

    // The table goes before the paragraph where the range starts; a range inside a
    // paragraph splits it there.
    std::shared_ptr<TWordTable> Add(const TRangeObject& Range, int Rows, int Columns) {
        if (Range.IsCell()) ServerError("Таблицы внутри таблиц не поддерживаются");
        TWordDocumentData& doc = FDocument->Data;
        TWordDocumentData::TPlace place;
        if (!doc.Locate(Range.Start, place)) ServerError("Диапазон вне документа");
        if (place.InTable) ServerError("Таблицы внутри таблиц не поддерживаются");
        std::size_t block = place.Block;
        // At offset 0 the table simply goes before the paragraph. Otherwise the split leaves the
        // tail in the next block and the table goes between the halves; even at the paragraph's
        // very end an empty tail is made, so a paragraph always follows the table.
        if (place.Offset > 0) {
            const auto tail = doc.Split(place.Paragraph, place.Offset);
            // The insertion point follows its text into the tail. Splitting "abcdef" at 2 with the
            // selection at 5 leaves it at 3 in "cdef"; left alone, it would stay in the paragraph
            // before the table.
            if (FDocument->Selection == place.Paragraph && FDocument->SelectionOffset >= place.Offset) {
                FDocument->Selection = tail;
                FDocument->SelectionOffset -= place.Offset;
            }
            ++block;
        }
        return doc.AddTable(block, Rows, Columns);
    }

    std::shared_ptr<TDocument> FDocument;
};

class TDocumentObject : public TObjectBase {
public:
    TDocumentObject(TState State, std::shared_ptr<TDocument> Document) : TObjectBase(std::move(State)), FDocument(std::move(Document)) {
        Member("Name", {}, [this](const TCall&) { return Variant(FDocument->Name); });
        Member("ShowSpellingErrors", {}, [this](const TCall&) { return Variant(FDocument->ShowSpellingErrors); },
               [this](const TCall&, const Variant& V) { FDocument->ShowSpellingErrors = V.AsBoolean(); });
        Member("Range", {"Start", "End"}, [this](const TCall& C) {
            const long length = Length();
            // Both bounds may be left out; Range without arguments covers the whole document.
            const long start = C.Has(0) ? C.Arg(0).AsInteger() : 0, end = C.Has(1) ? C.Arg(1).AsInteger() : length;
            if (start < 0 || end < start || end > length) ServerError("Недопустимые границы диапазона");
            return Variant(new TRangeObject(FState, FDocument, start, end));
        });
        Member("Tables", {}, [this](const TCall&) { return Variant(new TTablesObject(FState, FDocument)); });
        Member("SaveAs", {"FileName"}, [this](const TCall& C) {
            const String name = C.Required(0).AsString();
            if (Trim(name).empty()) ServerError("Не указано имя файла");
            const String file = WithDefaultExtension(name, ".DOCX");
            // The file is written before Path and Name change, so if writing raises an error the
            // document keeps its old name.
            WriteDocumentFile(file, WriteWordDocument(FDocument->Data));
            FDocument->Path = file;
            FDocument->Name = ExtractFileName(file);
            return Variant();
        });
    }

protected:
    bool Connected() const override { return TObjectBase::Connected() && FDocument->Open; }

private:
    // The place after the document's last paragraph's end.
    long Length() const {
        // Relies on the block list ending with a paragraph; a table there would give a null
        // pointer.
        const auto& last = FDocument->Data.Blocks.back().Paragraph;
        // For paragraphs "ab" and "cde" the last one starts at 3 and the answer is 6, the place of
        // its end mark. Locate still finds that place, so InsertAfter on the whole document
        // appends to the last paragraph.
        return FDocument->Data.StartOf(last.get()) + static_cast<long>(last->Text.size());
    }

    std::shared_ptr<TDocument> FDocument;
};

// Has no insertion point of its own: it uses the one in TDocument, so several selection objects of
// a document type one after another at the same spot. It stays with the document that was active
// when it was made.
class TSelectionObject : public TObjectBase {
public:
    TSelectionObject(TState State, std::shared_ptr<TDocument> Document) : TObjectBase(std::move(State)), FDocument(std::move(Document)) {
        Member("TypeText", {"Text"}, [this](const TCall& C) {
            Type(C.Required(0).AsWideString());
            return Variant();
        });
        Member("TypeParagraph", {}, [this](const TCall&) {
            // A paragraph break is typed like any text, so Split handles it and the new paragraph
            // takes over the alignment.
            Type(u"\r");
            return Variant();
        });
    }

private:
    void Type(const WideString& Text) {
        const auto [paragraph, offset] = FDocument->Data.Insert(FDocument->Selection, FDocument->SelectionOffset, Text);
        // Insert answers the spot after the text, so the next typing goes on from there; after a
        // break that is offset 0 of the new paragraph.
        FDocument->Selection = paragraph;
        FDocument->SelectionOffset = offset;
    }

    std::shared_ptr<TDocument> FDocument;
};

class TDocumentsObject : public TObjectBase {
public:
    explicit TDocumentsObject(TState State) : TObjectBase(std::move(State)) {
        Member("Count", {}, [this](const TCall&) { return Variant(static_cast<int>(FState->Documents.size())); });
        Member("Item", {"Index"}, [this](const TCall& C) {
            const int i = C.Required(0).AsInteger();
            if (i < 1 || static_cast<std::size_t>(i) > FState->Documents.size())
                ServerError("Недопустимый номер документа " + IntToStr(i));
            return Variant(new TDocumentObject(FState, FState->Documents[i - 1]));
        });
        Member("Add", {}, [this](const TCall&) {
            auto doc = std::make_shared<TDocument>();
            // The number comes from Made, not from the length of the list.
            doc->Name = "Документ" + IntToStr(++FState->Made);
            // Typing needs a paragraph to start in; the data's constructor has just made this one.
            doc->Selection = doc->Data.Blocks.front().Paragraph;
            FState->Documents.push_back(doc);
            FState->Active = doc;
            return Variant(new TDocumentObject(FState, doc));
        });
    }
};

class TApplicationObject : public TObjectBase {
public:
    explicit TApplicationObject(TState State) : TObjectBase(std::move(State)) {
        Member("Documents", {}, [this](const TCall&) { return Variant(new TDocumentsObject(FState)); });
        Member("ActiveDocument", {}, [this](const TCall&) {
            if (!FState->Active) ServerError("Нет открытых документов");
            return Variant(new TDocumentObject(FState, FState->Active));
        });
        Member("Selection", {}, [this](const TCall&) {
            if (!FState->Active) ServerError("Нет открытых документов");
            return Variant(new TSelectionObject(FState, FState->Active));
        });
        Member("Quit", {}, [this](const TCall&) {
            // The documents are marked before the list is emptied, since callers may still hold
            // objects that refer to them.
            for (const auto& d : FState->Documents) d->Open = false;
            FState->Documents.clear();
            FState->Active.reset();
            FState->Quit = true;
            return Variant();
        });
    }
};

} // namespace

// Each call starts a state of its own, so two applications share no documents.
Variant CreateWordApplication() { return Variant(new TApplicationObject(std::make_shared<TWordProcessor>())); }
