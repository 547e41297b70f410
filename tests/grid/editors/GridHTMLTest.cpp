// The HTML table and the XML records, line by line and through independent readers.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "grid/VerAvur.h"
#include "grid/VerObjHTMLSettings.h"
#include "grid/editors/VerAvurHTML.h"
#include "platform/rtl/StringList.h"
#include "platform/sys/Shell.h"
#include "platform/ui/Forms.h"
#include "tests/platform/ole/OfficeTestSupport.h"
#include "tests/support/FileText.h"
#include "tests/support/HeadlessApp.h"

namespace {

// Splits at CR LF pairs alone. A lone LF stays inside its line, which the cells with line breaks
// rely on. Empty lines in the middle are kept, but a final CR LF adds no empty line: "x\r\ny\r\n"
// gives "x" and "y".
std::vector<std::string> SplitLines(const std::string& Text) {
    std::vector<std::string> Lines;
    size_t From = 0;
    for (size_t P; (P = Text.find("\r\n", From)) != std::string::npos; From = P + 2)
        Lines.push_back(Text.substr(From, P - From));
    if (From < Text.size()) Lines.push_back(Text.substr(From));
    return Lines;
}

// xmllint's complaints about a file, offline, and its exit status when not 0: empty
// when the file is well-formed.
std::string XmlLint(const String& File) {
    std::string Out;
    if (FILE* P = popen(("xmllint --noout --nonet " + Quoted(File) + " 2>&1").c_str(), "r")) {
        char Buffer[4096];
        size_t N;
        while ((N = std::fread(Buffer, 1, sizeof Buffer, P)) > 0) Out.append(Buffer, N);
        // The status is added to the output, so a failure that prints nothing still leaves the
        // result non-empty.
        if (int Status = pclose(P); Status != 0) Out += "exit " + std::to_string(Status);
    }
    return Out;
}

// The members are initialised in the order they are declared, and each needs the one before: the
// form comes from the app, the grid from the form, the settings from the grid. Keep that order.
// html points at the grid's own settings object, so a change made through it counts in the next
// export.
struct GridHTMLTest : ::testing::Test {
    HeadlessApp app;
    TForm* form = app.CreateForm<TForm>();
    TRedIzevozUvuv* grid = new TRedIzevozUvuv(form);
    THTMLSettings* html = grid->HTMLSettings();
    String folder = OfficeFolder();

    // 3 x 3 with one fixed row and column, silver fixed cells: Name/Value over a/1, b/2.
    void Example() {
        grid->SetColCount(3);
        grid->SetRowCount(3);
        grid->SetFixedRows(1);
        grid->SetFixedCols(1);
        grid->SetFixedColor(clSilver);
        grid->SetCells(1, 0, "Name");
        grid->SetCells(2, 0, "Value");
        grid->SetCells(1, 1, "a");
        grid->SetCells(2, 1, "1");
        grid->SetCells(1, 2, "b");
        grid->SetCells(2, 2, "2");
    }
    // Exports anew at each call, so a test can change a setting and compare again.
    std::vector<std::string> HTMLLines() { return SplitLines(SaveToHTMLString(*grid)); }
};

TEST_F(GridHTMLTest, TheHeaderRowIsRowZeroOnTheFixedColourAndTheBodyFollows) {
    Example();
    // The comparison is exact, down to the two spaces before width. Fixed cells carry the silver
    // as #C0C0C0 and bold text, and the fixed column's cells in the body also name their font,
    // while normal cells have neither. An empty cell holds a <br>.
    EXPECT_EQ(HTMLLines(), (std::vector<std::string>{
                               "<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\"  width=\"100%\">",
                               "<tr>",
                               "<td bgcolor=\"#C0C0C0\" valign=\"top\"><b><br></b></td>",
                               "<td bgcolor=\"#C0C0C0\" valign=\"top\"><b>Name</b></td>",
                               "<td bgcolor=\"#C0C0C0\" valign=\"top\"><b>Value</b></td>",
                               "</tr>",
                               "<tr>",
                               "<td bgcolor=\"#C0C0C0\"><font  face=\"Tahoma\"><b><br></b></font></td>",
                               "<td valign=\"top\">a</td>",
                               "<td valign=\"top\">1</td>",
                               "</tr>",
                               "<tr>",
                               "<td bgcolor=\"#C0C0C0\"><font  face=\"Tahoma\"><b><br></b></font></td>",
                               "<td valign=\"top\">b</td>",
                               "<td valign=\"top\">2</td>",
                               "</tr>",
                               "</table>",
                           }));

    // Without the fixed cells: no header row, the body from (FixedCols, FixedRows).
    grid->SetExportFixedCells(false);
    // The style text goes unchanged among the attributes of the table tag, between cellpadding and
    // width. The prefix and suffix tags stand on lines of their own outside the table.
    html->SetTableStyle("class=\"grid\"");
    html->SetPrefixTag("<p>");
    html->SetSuffixTag("</p>");
    html->SetBorderSize(2);
    EXPECT_EQ(HTMLLines(), (std::vector<std::string>{
                               "<p>",
                               "<table border=\"2\" cellspacing=\"0\" cellpadding=\"0\"  class=\"grid\"  width=\"100%\">",
                               "<tr>",
                               "<td valign=\"top\">a</td>",
                               "<td valign=\"top\">1</td>",
                               "</tr>",
                               "<tr>",
                               "<td valign=\"top\">b</td>",
                               "<td valign=\"top\">2</td>",
                               "</tr>",
                               "</table>",
                               "</p>",
                           }));
}

TEST_F(GridHTMLTest, EmptyCellsLineBreaksMergedBlocksAndWidths) {
    grid->SetColCount(4);
    grid->SetRowCount(4);
    grid->SetFixedRows(1);
    grid->SetFixedCols(0);
    grid->SetFixedColor(clSilver);
    grid->OnGetAlignment = [](TObject*, int, int, TAlignment& H, TVAlignment& V) {
        H = taCenter;
        V = vtaBottom;
    };
    grid->SetCells(1, 0, "H");
    grid->SetCells(0, 1, "a\r\nb");
    grid->SetCells(2, 1, "m");
    // The block starts at column 2, row 1 and covers columns 2 and 3 of rows 1 and 2. Row 1
    // therefore writes three cells and row 2 only two.
    grid->MergeCells(2, 1, 2, 2);
    grid->SetCells(0, 2, "  ");
    grid->SetCells(0, 3, "z");
    // The widths go by column: 40 for column 0, 50 for column 1, none for the other two.
    html->ColWidths()->Add(40);
    html->ColWidths()->Add(50);
    std::vector<std::string> lines = HTMLLines();
    // Each row is its cells plus the two tr lines: 6 for the header, 5 and 4 for the rows the
    // block touches, 6 for the last one. With the opening and closing table lines that makes 23.
    // The indexes below depend on this count, so it is asserted before they are used.
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines[2], "<td align=\"center\" bgcolor=\"#C0C0C0\" valign=\"bottom\" width=40><b><br></b></td>");
    EXPECT_EQ(lines[3], "<td align=\"center\" bgcolor=\"#C0C0C0\" valign=\"bottom\" width=50><b>H</b></td>");
    // The break becomes <br> and a lone LF, so the cell stays one entry in the split lines.
    EXPECT_EQ(lines[8], "<td align=\"center\" valign=\"bottom\">a<br>\nb</td>");
    // An empty body cell is written bare, without the alignment the handler gives, whereas the
    // empty header cell above keeps it.
    EXPECT_EQ(lines[9], "<td><br></td>");
    EXPECT_EQ(lines[10], "<td colspan=\"2\" rowspan=\"2\" align=\"center\" valign=\"bottom\">m</td>");
    EXPECT_EQ(lines[11], "</tr>");
    EXPECT_EQ(lines[13], "<td><br></td>");  // blank
    EXPECT_EQ(lines[14], "<td><br></td>");
    EXPECT_EQ(lines[15], "</tr>");  // the block covers the rest of the row
    EXPECT_EQ(lines[17], "<td align=\"center\" valign=\"bottom\">z</td>");
    for (size_t i = 7; i < lines.size(); ++i) EXPECT_EQ(lines[i].find("width"), std::string::npos) << lines[i];

    // Without a header row the body cells take the widths.
    grid->SetFixedRows(0);
    lines = HTMLLines();
    // Row 0 is now the first body row. Its empty cell loses the alignment like other empty body
    // cells but still takes its column's width.
    EXPECT_EQ(lines[2], "<td width=40><br></td>");
    EXPECT_EQ(lines[3], "<td align=\"center\" valign=\"bottom\" width=50>H</td>");
}

TEST_F(GridHTMLTest, ColoursFontsAndAddresses) {
    Example();
    grid->SetExportFixedCells(false);
    grid->SetURLShow(true);
    grid->SetCells(1, 1, "https://example.org/a");
    grid->SetCells(2, 1, "mailto:service@example.org");
    grid->OnGetCellColor = [](TObject*, int ARow, int ACol, TGridDrawState, TBrush* B, TFont* F) {
        if (ARow == 2 && ACol == 1) B->SetColor(clYellow);
        if (ARow == 2 && ACol == 2) {
            F->SetColor(clRed);
            F->SetStyle({fsBold, fsUnderline});
            F->SetName("Courier New");
        }
    };
    std::vector<std::string> lines = HTMLLines();
    EXPECT_EQ(lines[2], "<td valign=\"top\"><a href=\"https://example.org/a\">example.org/a</a></td>");
    EXPECT_EQ(lines[3], "<td valign=\"top\"><a href=\"mailto:service@example.org\">service@example.org</a></td>");
    EXPECT_EQ(lines[6], "<td valign=\"top\" bgcolor=\"#FFFF00\">b</td>");
    // Bold and underline become nested tags inside the font tag, which carries the colour and the
    // name.
    EXPECT_EQ(lines[7], "<td valign=\"top\"><font color=\"#FF0000\" face=\"Courier New\"><b><u>2</u></b></font></td>");
    grid->SetURLFull(true);
    html->SetSaveFonts(false);
    html->SetSaveColor(false);
    lines = HTMLLines();
    EXPECT_EQ(lines[2], "<td valign=\"top\"><a href=\"https://example.org/a\">https://example.org/a</a></td>");
    EXPECT_EQ(lines[6], "<td valign=\"top\">b</td>");
    EXPECT_EQ(lines[7], "<td valign=\"top\">2</td>");
}

TEST_F(GridHTMLTest, TheFileHoldsHeaderTableAndFooterAndAppends) {
    Example();
    grid->SetExportFixedCells(false);
    const String out = folder + "/table.html", head = folder + "/head.txt";
    WriteBytesForTest(head, "<html><body>\r\n");
    html->SetHeaderFile(head);
    // Nothing here creates this file. The save still succeeds, and the expected text has nothing
    // after the table, so a missing footer is passed over.
    html->SetFooterFile(folder + "/missing.txt");
    SaveToHTML(*grid, out);
    const std::string table = SaveToHTMLString(*grid);
    EXPECT_EQ(FileText(NativeFileName(out)), "<html><body>\r\n" + table + "\r\n");
    // With the header name cleared, the append adds just the second table and its line end after
    // what the file already holds.
    html->SetHeaderFile("");
    AppendToHTML(*grid, out);
    EXPECT_EQ(FileText(NativeFileName(out)), "<html><body>\r\n" + table + "\r\n" + table + "\r\n");
}

TEST_F(GridHTMLTest, TheXMLRecordsEscapeMarkupAndReadBackInAnXMLParser) {
    grid->SetColCount(2);
    grid->SetRowCount(2);
    grid->SetCells(0, 0, "a < b & \"c\"");
    grid->SetCells(1, 0, "x>y");
    // The bytes go to the file unchanged, and the XML declaration names the encoding that a parser
    // needs to read them.
    grid->SetCells(0, 1, "\xDF\xF0\xE5\xED-\xCC");  // Windows-1251
    const String out = folder + "/table.xml";
    SaveToXML(*grid, out, "TABLE", "ROW", nullptr);
    EXPECT_EQ(FileText(NativeFileName(out)),
              "<?xml version=\"1.0\" encoding=\"windows-1251\" ?>\r\n<TABLE>\r\n"
              "<ROW>\r\n<FIELD0>a &lt; b &amp; &quot;c&quot;</FIELD0>\r\n<FIELD1>x&gt;y</FIELD1>\r\n</ROW>\r\n"
              "<ROW>\r\n<FIELD0>\xDF\xF0\xE5\xED-\xCC</FIELD0>\r\n<FIELD1></FIELD1>\r\n</ROW>\r\n</TABLE>\r\n");
    EXPECT_EQ(XmlLint(out), "");
    const std::string script =
        "import sys, xml.etree.ElementTree as ET\n"
        "root = ET.parse(sys.argv[1]).getroot()\n"
        "print(ascii([[field.tag, field.text] for field in root[0]]), ascii(root[1][0].text))\n";
    EXPECT_EQ(RunPython(folder, script, Quoted(out)),
              "[['FIELD0', 'a < b & \"c\"'], ['FIELD1', 'x>y']] '\\u042f\\u0440\\u0435\\u043d-\\u041c'\n");

    // Named fields from the save range's first column; FIELD1 where the list ends.
    TStringList names;
    // The list counts from the first saved column, not from column 0 of the grid. Column 0 is
    // fixed and left out, so the single name goes to column 1.
    names.Add("Name");
    grid->SetFixedCols(1);
    grid->SetExportFixedCells(false);
    SaveToXML(*grid, out, "TABLE", "ROW", &names);
    // The record found is that of row 1, where column 1 is empty. Name as the single field between
    // the ROW tags shows that the fixed column was left out.
    EXPECT_NE(FileText(NativeFileName(out)).find("<ROW>\r\n<Name></Name>\r\n</ROW>"), std::string::npos);
}

TEST_F(GridHTMLTest, TheXHTMLDocumentIsWellFormedAndSaysItsEncoding) {
    grid->SetColCount(3);
    grid->SetRowCount(2);
    grid->SetFixedRows(0);
    grid->SetFixedCols(0);
    grid->SetWordWrap(false);
    grid->SetURLShow(true);
    html->SetXHTML(true);
    html->SetConvertSpecialChars(true);
    html->SetNonBreakingText(true);
    html->ColWidths()->Add(60);
    grid->SetCells(0, 0, "\xDF\xF0\xE5\xED-\xCC");
    grid->SetCells(1, 0, "a\r\nb <&>");
    grid->SetCells(2, 0, "https://example.org/?a=1");
    grid->SetCells(0, 1, "");
    const String out = folder + "/table.xhtml";
    SaveToHTML(*grid, out);
    const std::string text = FileText(NativeFileName(out));
    // Compares everything ahead of the table: the XML declaration with the encoding, the document
    // type and the html tag with its namespace.
    EXPECT_EQ(text.substr(0, text.find("<table")),
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
              "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"\r\n"
              "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\r\n"
              "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">\r\n");
    // XML allows no attribute without a quoted value, so nowrap is spelled out and the width is
    // quoted, unlike the width=40 of the plain HTML export.
    EXPECT_NE(text.find("<td nowrap=\"nowrap\" valign=\"top\" width=\"60\">"), std::string::npos) << text;
    // The space becomes the numeric reference &#160;, which XML knows without a DTD, while the
    // named form would need one.
    EXPECT_NE(text.find("a<br/>\nb&#160;&lt;&amp;&gt;"), std::string::npos) << text;
    EXPECT_NE(text.find("<td nowrap=\"nowrap\"><br/></td>"), std::string::npos) << text;
    EXPECT_EQ(XmlLint(out), "");
    // The html tag sets a default namespace, so the parser knows the cells by their qualified
    // name, and a search for plain "td" would find nothing.
    const std::string script =
        "import sys, xml.etree.ElementTree as ET\n"
        "ns = '{http://www.w3.org/1999/xhtml}'\n"
        "cells = ET.parse(sys.argv[1]).getroot().iter(ns + 'td')\n"
        "print(ascii([''.join(td.itertext()) for td in cells]))\n";
    // Six cells, row by row. A br contributes no text of its own: the second cell keeps the LF
    // that follows it, and the empty cells read as ''. The link yields its short text.
    EXPECT_EQ(RunPython(folder, script, Quoted(out)),
              "['\\u042f\\u0440\\u0435\\u043d-\\u041c', 'a\\nb\\xa0<&>', 'example.org/?a=1', '', '', '']\n");
}

TEST_F(GridHTMLTest, AutoPreviewHandsTheWrittenFileToTheShellOnce) {
    Example();
    // The requests outlive a single save. Clearing them first makes the count below this save's
    // own, and clearing them at the end leaves none for a later test.
    ClearShellRequests();
    html->SetAutoPreview(true);
    // The name holds a space, and the shell must receive the native path exactly as it is, with no
    // quotes added.
    const String out = folder + "/the table.html";
    SaveToHTML(*grid, out);
    const std::vector<TShellRequest> requests = ShellRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Operation, "open");
    EXPECT_EQ(requests[0].Argument, NativeFileName(out));
    ClearShellRequests();
}

TEST_F(GridHTMLTest, AnOutputFileThatCannotBeMadeRaises) {
    Example();
    const String out = folder + "/no-such-dir/table";
    // The folder in the path does not exist, so creating the file fails. Each of the three writers
    // must report it with the same message and the name as the caller gave it.
    const std::function<void()> calls[] = {
        [&] { SaveToHTML(*grid, out); },
        [&] { AppendToHTML(*grid, out); },
        [&] { SaveToXML(*grid, out, "L", "R", nullptr); },
    };
    for (const auto& call : calls) {
        try {
            call();
            // Without this a call that raised nothing would pass unnoticed.
            ADD_FAILURE() << "nothing raised";
        } catch (const EVerAvurError& E) {
            EXPECT_EQ(E.Message(), "Cannot Create file " + out);
        }
    }
}

}  // namespace
