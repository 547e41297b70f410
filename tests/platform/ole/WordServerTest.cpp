// The word processor's server driven by late-bound calls, as the grid drives it, with
// the document it writes read by an independent reader (python3-docx).
#include <gtest/gtest.h>

#include "platform/ole/ComObj.h"
#include "tests/platform/ole/OfficeTestSupport.h"

namespace {

// What python-docx reads of a document: the body's elements, the first table's cell
// texts and the alignment of each cell's first paragraph, and the paragraphs' texts.
const char8_t* const ReadDocument = u8R"(
import sys, docx
d = docx.Document(sys.argv[1])
print(",".join(child.tag.split("}")[1] for child in d.element.body))
t = d.tables[0]
print("|".join(c.text for row in t.rows for c in row.cells))
print(",".join(str(c.paragraphs[0].alignment) for row in t.rows for c in row.cells))
print("|".join(p.text for p in d.paragraphs))
)";

TEST(WordServer, ATableAddedAtTheDocumentsStartIsReadByAnIndependentReader) {
    const String folder = OfficeFolder();
    // The current folder belongs to the whole process, so it is remembered here and put back once
    // the document is saved.
    const String saved = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDir(folder));   // a name without a folder lands in the current one

    Variant word = CreateOleObject("word.application");
    ASSERT_EQ(word.Call("Documents").Call("Count").AsInteger(), 0);
    Variant doc = word.Call("Documents").Call("Add");
    doc.Set("ShowSpellingErrors", false);
    word.Call("Selection").Call("TypeText", "Карта регистров");
    word.Call("Selection").Call("TypeParagraph");
    // An empty range at position 0 puts the table ahead of the text that was typed before it.
    Variant range = doc.Call("Range", NamedArg("start", 0), NamedArg("end", 0));
    Variant table = doc.Call("Tables").Call("Add", range, NamedArg("numRows", 2), NamedArg("numColumns", 2));
    const char* texts[2][2] = {{"Адрес", "Значение"}, {"40001", "Температура, °C"}};
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c)
            table.Call("Cell", NamedArg("Row", r), NamedArg("Column", c)).Call("Range").Call("InsertAfter", texts[r - 1][c - 1]);
    // Cells count from 1, by name or by position. Alignment 2 is right and 1 is centred, as the
    // reader's output confirms; the two cells left alone read as None.
    table.Call("Cell", NamedArg("Row", 2), NamedArg("Column", 2)).Call("Range").Call("ParagraphFormat").Set("Alignment", 2);
    table.Call("Cell", 1, 2).Call("Range").Call("ParagraphFormat").Set("Alignment", 1);
    doc.Call("SaveAs", "ModbusServerMap.doc");
    EXPECT_EQ(doc.Call("Name").AsString(), "ModbusServerMap.doc");
    word.Call("Quit");
    SetCurrentDir(saved);

    ASSERT_TRUE(FileExists(folder + "/ModbusServerMap.doc"));
    // The name keeps its .doc, yet the reader must be able to open the contents. Two paragraphs
    // follow the table: the typed one and the empty one that TypeParagraph began, hence the
    // closing bar in the last line.
    EXPECT_EQ(RunPython(folder, Utf8(ReadDocument), Quoted(folder + "/ModbusServerMap.doc")),
              Utf8(u8"tbl,p,p,sectPr\n"
                   u8"Адрес|Значение|40001|Температура, °C\n"
                   u8"None,CENTER (1),None,RIGHT (2)\n"
                   u8"Карта регистров|\n"));
}

TEST(WordServer, CellTextsKeepTheirLinesAndARangeInsideAParagraphSplitsIt) {
    const String folder = OfficeFolder();
    Variant word = CreateOleObject("word.application");
    Variant doc = word.Call("Documents").Call("Add");
    word.Call("Selection").Call("TypeText", "ДоПосле");
    // Position 2 lies between "До" and "После", so the paragraph is split there and the table
    // stands between its halves.
    Variant table = doc.Call("Tables").Call("Add", doc.Call("Range", 2, 2), 1, 2);
    // The pair \r\n must count as one line break: the reader sees a single \n in the cell.
    table.Call("Cell", 1, 1).Call("Range").Call("InsertAfter", "строка 1\r\nстрока 2");
    table.Call("Cell", 1, 2).Call("Range").Call("InsertAfter", "\tотступ");
    word.Call("Selection").Call("TypeText", "!");   // the insertion point moved with its text
    doc.Call("SaveAs", folder + "/split");
    word.Call("Quit");

    // The name was given without an extension, so .DOCX was added in capitals. The "!" ends the
    // second half, which shows that the insertion point stayed behind the text it followed.
    EXPECT_EQ(RunPython(folder, Utf8(ReadDocument), Quoted(folder + "/split.DOCX")),
              Utf8(u8"p,tbl,p,sectPr\n"
                   u8"строка 1\nстрока 2|\tотступ\n"
                   u8"None,None\n"
                   u8"До|После!\n"));
}

TEST(WordServer, CallsThatDoNotFitRaiseTheOleErrors) {
    Variant word = CreateOleObject("word.application");
    EXPECT_THROW(word.Call("ActiveDocument"), EOleException);   // no document yet
    Variant doc = word.Call("Documents").Call("Add");
    Variant table = doc.Call("Tables").Call("Add", doc.Call("Range", 0, 0), 2, 2);
    // The table has two rows, so row 3 is outside it. The calls below also go past a limit or pass
    // a wrong kind of value: an end beyond the text, a text in place of a range, a table of no
    // rows and an unknown alignment.
    EXPECT_THROW(table.Call("Cell", 3, 1), EOleException);
    EXPECT_THROW(doc.Call("Range", 0, 99), EOleException);
    EXPECT_THROW(doc.Call("Tables").Call("Add", "A1", 1, 1), EOleException);
    EXPECT_THROW(doc.Call("Tables").Call("Add", doc.Call("Range", 0, 0), 0, 1), EOleException);
    EXPECT_THROW(table.Call("Cell", 1, 1).Call("Range").Call("ParagraphFormat").Set("Alignment", 7), EOleException);
    word.Call("Quit");
    // After Quit the failure is of the system kind, EOleSysError, as the server is gone.
    EXPECT_THROW(doc.Call("Tables"), EOleSysError);
}

} // namespace
