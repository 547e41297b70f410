// The readers of foreign office files: zip packages, XML parts and workbooks, damaged in
// the ways files get damaged, end in the package error and never read outside the data.
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/ole/AutoObject.h"
#include "platform/ole/DocumentFiles.h"
#include "platform/ole/WorkbookFile.h"
#include "platform/ole/XmlReader.h"
#include "platform/ole/ZipPackage.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/platform/rtl/TempFolder.h"
#include "tests/support/PeakAllocation.h"

namespace {

// The smallest useful workbook: one text and one number. Cells are keyed by row, then column, so
// {2, 3} is C2.
std::string SmallBook() {
    TWorkbookData book;
    auto sheet = std::make_shared<TWorksheetData>();
    sheet->Name = u"Лист";
    sheet->Cells[{1, 1}] = WideString(u"текст");
    sheet->Cells[{2, 3}] = 2.5;
    book.Sheets.push_back(sheet);
    return WriteWorkbook(book);
}

TEST(ZipPackage, PartsComeBackAsTheyWereAddedWhateverTheCaseOfTheirNames) {
    TZipWriter writer;
    writer.Add("[Content_Types].xml", "<Types/>");
    // An empty part is still a part: it reads as an empty string, while a name that was never
    // added raises the error.
    writer.Add("xl/empty.bin", "");
    writer.Add("xl/big.txt", std::string(100000, 'x'));
    const std::string archive = writer.Finish();
    const TZipReader reader(archive);
    EXPECT_EQ(reader.Read("[content_types].XML"), "<Types/>");
    // A leading slash makes no difference to the name, just as the case of its letters does not.
    EXPECT_EQ(reader.Read("/xl/empty.bin"), "");
    EXPECT_EQ(reader.Read("xl/big.txt"), std::string(100000, 'x'));
    EXPECT_FALSE(reader.Has("xl/other"));
    EXPECT_THROW(reader.Read("xl/other"), EPackageError);
}

// Every cut and every single-byte change of a small workbook either reads or raises
// the package error.
TEST(ZipPackage, DamagedWorkbooksRaiseThePackageErrorOrRead) {
    // The undamaged book must read first, or the refusals below would prove nothing about the
    // damage.
    const std::string good = SmallBook();
    EXPECT_NO_THROW(ReadWorkbook(good));
    int refused = 0;
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        try {
            // Only the package error is caught. Any other exception leaves the loop and fails the
            // test.
            ReadWorkbook(good.substr(0, cut));
        } catch (const EPackageError&) {
            ++refused;
        }
    }
    EXPECT_EQ(refused, static_cast<int>(good.size()));   // a cut loses the central directory
    for (std::size_t at = 0; at < good.size(); ++at)
        for (unsigned char x : {0x01, 0x80, 0xFF}) {
            // A fresh copy each time, so just one byte differs. The masks flip the lowest bit, the
            // highest bit and all eight: 'P', 0x50, becomes 0x51, 0xD0 and 0xAF. Refusals are not
            // counted, since some changes may leave a book that still reads.
            std::string bad = good;
            bad[at] = static_cast<char>(bad[at] ^ x);
            try {
                ReadWorkbook(bad);
            } catch (const EPackageError&) {
            }
        }
}

TEST(ZipPackage, APartThatUnpacksLargerThanRecordedIsRefused) {
    TZipWriter writer;
    // The recorded size is found by its bytes: 5000 is 0x1388, stored low byte first as 88 13 00
    // 00. It is replaced by 16. The strings below are given their length because they contain zero
    // bytes.
    writer.Add("a.txt", std::string(5000, 'a'));
    std::string archive = writer.Finish();
    // Record a smaller size in both headers: the unpacking must stop there.
    for (std::size_t at = 0; at + 4 <= archive.size(); ++at)
        if (archive.compare(at, 4, std::string("\x88\x13\0\0", 4)) == 0) archive.replace(at, 4, std::string("\x10\0\0\0", 4));
    // Opening the archive must still succeed, as the false size only shows once the part is
    // unpacked.
    const TZipReader reader(archive);
    EXPECT_THROW(reader.Read("a.txt"), EPackageError);
}

struct XmlCase {
    const char* Name;
    const char* Xml;
    // True when the part must read to its end, false when the package error must come on the way.
    bool Reads;
};
class XmlReading : public ::testing::TestWithParam<XmlCase> {};

TEST_P(XmlReading, MalformedPartsRaiseThePackageError) {
    auto readAll = [](std::string_view xml) {
        // The whole part is read, because some faults show late: an element left open is only
        // known at the end of the text.
        TXmlReader r(xml);
        while (r.Next() != TXmlReader::xnEndOfDocument) {
        }
    };
    if (GetParam().Reads) EXPECT_NO_THROW(readAll(GetParam().Xml)) << GetParam().Xml;
    else EXPECT_THROW(readAll(GetParam().Xml), EPackageError) << GetParam().Xml;
}

// Each refused part has one fault of its own. Character 0 is not allowed in XML even as a
// reference, and 0x110000 is one past the highest Unicode code point, 0x10FFFF. The document type
// is refused although its entity is properly declared.
INSTANTIATE_TEST_SUITE_P(Parts, XmlReading, ::testing::Values(
    XmlCase{"WellFormed", "<?xml version=\"1.0\"?><a x='1'><b/>text<![CDATA[<raw>]]><!-- c --></a>", true},
    XmlCase{"CrossedEnds", "<a><b></a></b>", false},
    XmlCase{"Unclosed", "<a>", false},
    XmlCase{"TwoRoots", "<a></a><b></b>", false},
    XmlCase{"DocumentType", "<!DOCTYPE a [<!ENTITY x \"xx\">]><a>&x;</a>", false},
    XmlCase{"UnknownEntity", "<a>&unknown;</a>", false},
    XmlCase{"NullReference", "<a>&#0;</a>", false},
    XmlCase{"ReferenceTooLarge", "<a>&#x110000;</a>", false},
    XmlCase{"LessThanInValue", "<a x=\"<\"/>", false},
    XmlCase{"UnquotedValue", "<a x=1/>", false},
    XmlCase{"TextBeforeRoot", "text<a/>", false},
    XmlCase{"UnfinishedComment", "<a><!-- unfinished </a>", false},
    XmlCase{"UnfinishedTag", "<a", false}),
    [](const ::testing::TestParamInfo<XmlCase>& Info) { return std::string(Info.param.Name); });

TEST(XmlReferences, ReferencesLineEndsAndDepthAreHandled) {
    // A tab inside an attribute value reads as a space, and in text both \r\n and a lone \r become
    // \n. The two numeric references are Ж, the bytes D0 96 in UTF-8, and λ, CE BB.
    const std::string xml = "<w:r xmlns:w=\"u\" w:val=\"a&amp;b\tc\"><w:t>x&lt;&#x416;&#955;\r\ny\rz</w:t></w:r>";
    TXmlReader r(xml);
    ASSERT_EQ(r.Next(), TXmlReader::xnStart);
    // Names are matched without their prefix, for elements and attributes alike.
    EXPECT_EQ(r.Name(), "r");
    EXPECT_EQ(r.Attribute("val"), "a&b c");
    ASSERT_EQ(r.Next(), TXmlReader::xnStart);
    // ReadText also takes the end tag of the element it reads, so the next end belongs to the
    // outer one.
    EXPECT_EQ(r.ReadText(), "x<\xD0\x96\xCE\xBB\ny\nz");
    EXPECT_EQ(r.Next(), TXmlReader::xnEnd);
    EXPECT_EQ(r.Next(), TXmlReader::xnEndOfDocument);

    std::string deep;
    // Runs to MaxDepth inclusive, which opens one element more than the limit.
    for (int i = 0; i <= TXmlReader::MaxDepth; ++i) deep += "<a>";
    TXmlReader d(deep);
    EXPECT_THROW(
        while (d.Next() != TXmlReader::xnEndOfDocument) {}, EPackageError);
}

TEST(WorkbookFile, TextsThatXmlCannotCarryComeBackAsTheyWere) {
    TWorkbookData book;
    auto sheet = std::make_shared<TWorksheetData>();
    sheet->Name = u"Лист & <1>";
    // Each text would be lost or changed if written plainly: a parser turns \r\n into \n, XML 1.0
    // has no place for most control characters or half a surrogate pair, and _x0041_ looks like
    // the escape for "A" that workbooks use.
    const WideString texts[] = {u"a\r\nb", u"\x01\x1F control", u"_x0041_ literal", u"  spaces  ", u"\U0001F600 pair",
                                u"\xD800 lone"};
    int row = 0;
    // The texts fill column 2 from row 1 down, which leaves column 1 free for the values below.
    for (const WideString& t : texts) sheet->Cells[{++row, 2}] = t;
    sheet->Cells[{1, 1}] = true;
    sheet->Cells[{2, 1}] = Variant::Error(xlErrDiv0);
    sheet->Cells[{3, 1}] = -1.25e-7;
    book.Sheets.push_back(sheet);

    const TWorkbookData back = ReadWorkbook(WriteWorkbook(book));
    ASSERT_EQ(back.Sheets.size(), 1u);
    EXPECT_EQ(back.Sheets[0]->Name, sheet->Name);
    row = 0;
    for (const WideString& t : texts) EXPECT_EQ(back.Sheets[0]->Cells.at({++row, 2}).AsWideString(), t);
    EXPECT_TRUE(back.Sheets[0]->Cells.at({1, 1}).AsBoolean());
    EXPECT_EQ(back.Sheets[0]->Cells.at({2, 1}).ErrorCode(), xlErrDiv0);
    // Compared exactly, so the number must be written with enough digits to give the same double
    // again.
    EXPECT_EQ(back.Sheets[0]->Cells.at({3, 1}).AsDouble(), -1.25e-7);
}

// A date and time would show as "###" in a column of the default width: its column is
// made wide enough, and a column of short numbers and texts keeps the default.
TEST(WorkbookFile, AColumnOfDatesAndTimesIsWideEnoughToShowThem) {
    TSavedFormatSettings saved;
    // The texts below are dates and numbers only by these settings: days first with dots, and a
    // decimal comma.
    SetFormatSettings(RussianFormatSettings());
    TWorkbookData book;
    auto sheet = std::make_shared<TWorksheetData>();
    sheet->Name = u"Лист";
    // Given as text but stored as a date: the last check of this test reads the cell below it back
    // as a number.
    sheet->Cells[{1, 1}] = WideString(u"14.12.2026 5:42:09");
    sheet->Cells[{2, 1}] = WideString(u"14.12.2026 15:42:09");
    sheet->Cells[{1, 2}] = WideString(u"42,9");
    sheet->Cells[{1, 3}] = WideString(u"Выкл.");
    book.Sheets.push_back(sheet);
    // The archive is a temporary that lives to the end of this statement, long enough for Read,
    // and part keeps its own copy.
    const std::string part = TZipReader(WriteWorkbook(book)).Read("xl/worksheets/sheet1.xml");
    // The closing quote is left out on purpose of the match, so a width such as 20.7 fits as well.
    EXPECT_NE(part.find(R"(<col min="1" max="1" width="20)"), std::string::npos) << part.substr(0, 600);
    // A column without an entry of its own has the default width.
    EXPECT_EQ(part.find(R"(<col min="2")"), std::string::npos);
    EXPECT_EQ(part.find(R"(<col min="3")"), std::string::npos);
    const TWorkbookData back = ReadWorkbook(WriteWorkbook(book));
    // Day 46370 is 14.12.2026, counted in days as worksheets do. The time is a fraction of a day:
    // 15:42:09 is 56529 seconds of 86400, about 0.654.
    EXPECT_NEAR(back.Sheets[0]->Cells.at({2, 1}).AsDouble(), 46370 + (15 * 3600 + 42 * 60 + 9) / 86400.0, 1e-9);
}

} // namespace

TEST(DocumentFile, OneTooLargeForAnyWorkbookIsRefusedBeforeItIsRead) {
    const String name = FreshFolder() + "huge.xlsx";
    // Begins with the two letters a zip file begins with; the rest comes from stretching the file.
    WriteBytes(name, "PK");
    // Stretches the file to one byte over the limit without writing the data. The limit is widened
    // to off_t before the 1 is added, so the sum is made in that type.
    ASSERT_EQ(truncate(NativeFileName(name).c_str(), off_t{MaxDocumentFileBytes} + 1), 0);
    TPeakAllocation peak;
    try {
        ReadDocumentFile(name);
        // Reached only when the read did not throw.
        ADD_FAILURE() << "read";
    } catch (const EOleServerError& e) {
        EXPECT_EQ(e.Message(), "Файл '" + name + "' слишком велик");
    }
    // Under 1 MiB was allocated at the peak, so the size was checked before the contents were
    // loaded.
    EXPECT_LT(peak.Peak(), std::size_t{1} << 20);
}
