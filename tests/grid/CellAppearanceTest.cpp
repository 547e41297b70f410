// What a cell looks like before it is drawn: colours from cell settings, bands, fixed
// and selected cells, alignment, the formatted text, the measured size, and the
// fixed-cell colours that follow the colour scheme; and the colours as painted.
#include <gtest/gtest.h>

#include "grid/VerAvur.h"
#include "platform/gfx/Themes.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/win/Input.h"
#include "tests/grid/BaseGridFixture.h"

namespace {

using AppearanceGrid = GridOnForm<TRedIzevozUvuv>;

// The brush colour and state GetVisualProperties gives a cell.
struct CellLook {
    TColor Brush;
    TGridDrawState State;
};

// Runs the grid's own colour decision for one cell without painting it. Only the brush colour and
// the state are kept; the other arguments are there because the call fills them by reference.
// State starts empty, so each flag found in it afterwards was put there by GetVisualProperties.
// Print chooses between the look on paper and the look on screen.
CellLook LookOf(TRedIzevozUvuv* G, int ACol, int ARow, bool Print = false) {
    TBrush Brush;
    TFont Font;
    CellLook Look{clNone, {}};
    TColor ColorTo = clNone;
    TAlignment HA = taLeftJustify;
    TVAlignment VA = vtaTop;
    bool WW = false;
    G->GetVisualProperties(ACol, ARow, Look.State, Print, true, true, &Brush, ColorTo, &Font, HA, VA, WW);
    Look.Brush = Brush.Color();
    return Look;
}

// Colours the rows in turn, Primary rows yellow and then Secondary rows aqua, counted from the
// first row below the fixed one. With 1 and 1, row 1 is yellow, row 2 aqua and row 3 yellow again.
// Two zero lengths leave the bands active but colour no row.
void UseBands(TRedIzevozUvuv* G, int Primary, int Secondary) {
    G->Bands()->SetPrimaryColor(clYellow);
    G->Bands()->SetSecondaryColor(clAqua);
    G->Bands()->SetPrimaryLength(Primary);
    G->Bands()->SetSecondaryLength(Secondary);
    G->Bands()->SetActive(true);
}

// A TColor may name a system colour and keeps red in its low byte, so it is resolved to plain RGB
// first and then put in the pixel layout that the painted tests read back.
std::uint32_t AppearancePixel(TColor C) { return ColorRefToPixel(ColorToRGB(C)); }

}  // namespace

// Checks which source of colour wins when several apply to one cell: the cell's own colour beats
// bands and the fixed colour, the fixed colour beats bands, and bands beat the grid's colour. The
// colour event is set last, because it would override the rest.
TEST(CellAppearance, OwnColoursBandsFixedAndSelectedCells) {
    AppearanceGrid F;
    TRedIzevozUvuv* G = F.grid;
    G->SetColor(clWhite);
    G->SetFixedColor(clSilver);
    // The cursor waits at column 4, row 4, away from the cells checked first, so the selection
    // colour can't hide the colour under test.
    G->SetRow(4);
    G->SetCol(4);
    UseBands(G, 1, 1);
    G->SetColors(2, 0, clRed);  // in the fixed row
    G->SetColors(2, 2, clLime);

    const CellLook Header = LookOf(G, 2, 0);
    // An own colour replaces the fixed colour, but the cell still reports itself as fixed.
    EXPECT_EQ(Header.Brush, clRed);
    EXPECT_TRUE(Header.State.contains(gdFixed));
    // Row 2 belongs to the aqua band, so lime here proves that the cell's own colour comes before
    // the band's.
    EXPECT_EQ(LookOf(G, 2, 2).Brush, clLime);
    EXPECT_EQ(LookOf(G, 2, 1).Brush, clYellow);
    EXPECT_EQ(LookOf(G, 3, 2).Brush, clAqua);
    EXPECT_EQ(LookOf(G, 2, 3).Brush, clYellow);
    EXPECT_EQ(LookOf(G, 0, 3).Brush, clSilver);  // bands skip the fixed column
    EXPECT_EQ(LookOf(G, 3, 0).Brush, clSilver);  // and the fixed row

    // The grid has 6 columns and 8 rows, so these calls make column 5 and row 7 fixed. Both cells
    // checked next lie in odd rows, which the bands would paint yellow.
    G->SetFixedRightCols(1);
    G->SetFixedFooters(1);
    // Outside the bands, and fixed cells, painted as such.
    EXPECT_EQ(LookOf(G, 5, 1).Brush, clSilver);  // a fixed right column
    EXPECT_EQ(LookOf(G, 2, 7).Brush, clSilver);  // a footer row
    EXPECT_TRUE(LookOf(G, 2, 7).State.contains(gdFixed));
    // Back to ordinary cells, so that the checks below meet no fixed cells at the far edges.
    G->SetFixedRightCols(0);
    G->SetFixedFooters(0);

    // The bands stay active here but have no length, which must fall back to the grid's colour.
    UseBands(G, 0, 0);
    EXPECT_EQ(LookOf(G, 2, 1).Brush, clWhite);

    // The current cell is selected on screen; printing shows neither that nor fixed cells.
    G->Bands()->SetActive(false);
    const CellLook Current = LookOf(G, 4, 4);
    EXPECT_EQ(Current.Brush, G->SelectionColor());
    EXPECT_TRUE(Current.State.contains(gdSelected));
    // The same cell as above, with only the Print argument changed.
    const CellLook Printed = LookOf(G, 4, 4, true);
    EXPECT_EQ(Printed.Brush, clWhite);
    EXPECT_FALSE(Printed.State.contains(gdSelected));
    const CellLook PrintedHeader = LookOf(G, 0, 2, true);
    EXPECT_EQ(PrintedHeader.Brush, clWhite);
    EXPECT_FALSE(PrintedHeader.State.contains(gdFixed));

    // The owner's colour event has the last word on screen.
    G->OnGetCellColor = [](TObject*, int ARow, int ACol, TGridDrawState, TBrush* ABrush, TFont*) {
        // The event passes the row before the column, the reverse of LookOf: row 1 and column 3
        // here is LookOf(G, 3, 1) below.
        if (ARow == 1 && ACol == 3) ABrush->SetColor(clFuchsia);
    };
    EXPECT_EQ(LookOf(G, 3, 1).Brush, clFuchsia);
}

TEST(CellAppearance, ActiveHeadersPrintedBandsAndThePrintColourEvent) {
    AppearanceGrid F;
    TRedIzevozUvuv* G = F.grid;
    G->SetColor(clWhite);
    // The cursor goes to column 2, row 3, so the headers to light up are cell (0, 3) at the left
    // and cell (2, 0) at the top.
    G->SetRow(3);
    G->SetCol(2);
    G->SetActiveCellShow(true);
    G->SetActiveCellColor(clTeal);
    EXPECT_EQ(LookOf(G, 0, 3).Brush, clTeal);  // the current row's header
    EXPECT_EQ(LookOf(G, 2, 0).Brush, clTeal);  // the current column's header
    // Row 4 is not the cursor's row, so its header keeps the ordinary fixed colour.
    EXPECT_EQ(LookOf(G, 0, 4).Brush, G->FixedColor());
    EXPECT_EQ(LookOf(G, 2, 3).Brush, G->SelectionColor());

    // Bands reach paper only when asked to; the print event has the last word there.
    UseBands(G, 1, 1);
    // The bands are active, yet row 1 prints white until their Print setting is turned on.
    EXPECT_EQ(LookOf(G, 3, 1, true).Brush, clWhite);
    G->Bands()->SetPrint(true);
    EXPECT_EQ(LookOf(G, 3, 1, true).Brush, clYellow);
    EXPECT_EQ(LookOf(G, 3, 2, true).Brush, clAqua);
    // Counts the calls of the print event, to show that it runs for the printed look and not for
    // the one on screen.
    int Printed = 0;
    G->OnGetCellPrintColor = [&](TObject*, int ARow, int ACol, TGridDrawState, TBrush* ABrush, TFont*) {
        ++Printed;
        if (ARow == 2 && ACol == 3) ABrush->SetColor(clFuchsia);
    };
    // This paints every cell lime on screen. The printed cell below still comes out fuchsia, so
    // the screen event doesn't decide the colour on paper.
    G->OnGetCellColor = [](TObject*, int, int, TGridDrawState, TBrush* ABrush, TFont*) { ABrush->SetColor(clLime); };
    EXPECT_EQ(LookOf(G, 3, 2, true).Brush, clFuchsia);
    EXPECT_EQ(Printed, 1);
    EXPECT_EQ(LookOf(G, 3, 2).Brush, clLime);
    // Still 1: the screen look just taken did not go through the print event.
    EXPECT_EQ(Printed, 1);
}

TEST(CellAppearance, AddressesAreMeasuredWithoutTheirProtocolUnlessShownInFull) {
    AppearanceGrid F;
    TRedIzevozUvuv* G = F.grid;
    TCanvas* C = G->Canvas();
    G->SetCells(1, 1, "http://x.org");
    // The 4 is the default margin of 2 pixels on the left and 2 on the right.
    EXPECT_EQ(G->GetCellTextSize(1, 1, false).X, C->TextWidth("http://x.org") + 4);
    G->SetURLShow(true);
    EXPECT_EQ(G->GetCellTextSize(1, 1, false).X, C->TextWidth("x.org") + 4);
    G->SetURLFull(true);
    EXPECT_EQ(G->GetCellTextSize(1, 1, false).X, C->TextWidth("http://x.org") + 4);
}

TEST(CellAppearance, RowsColumnsAndCellsPickedOneByOne) {
    AppearanceGrid F;
    TRedIzevozUvuv* G = F.grid;
    G->SetColor(clWhite);
    // Keeps the cursor's cell out of row 3 and column 4, which are picked below, so a selected
    // look there can come only from the picked sets.
    G->SetRow(1);
    G->SetCol(1);
    const TColor Sel = G->SelectionColor();

    // In this mode the set of picked rows, not the cursor's range, decides which cells look
    // selected.
    G->MouseActions()->SetDisjunctRowSelect(true);
    G->SetRowSelect(3, true);
    EXPECT_TRUE(G->GetRowSelect(3));
    EXPECT_FALSE(G->GetRowSelect(7));
    EXPECT_EQ(G->GetRowSelectCount(), 1);
    CellLook Picked = LookOf(G, 2, 3);
    EXPECT_EQ(Picked.Brush, Sel);
    // The whole set is compared, so any further flag beside gdSelected would fail here.
    EXPECT_EQ(Picked.State, TGridDrawState{gdSelected});
    EXPECT_EQ(LookOf(G, 2, 4).Brush, clWhite);
    EXPECT_EQ(LookOf(G, 1, 1).Brush, clWhite);  // the cursor's cell is no picked row
    EXPECT_EQ(LookOf(G, 0, 3).Brush, G->FixedColor());
    EXPECT_EQ(LookOf(G, 2, 3, true).Brush, clWhite);  // nor printed
    G->SetShowSelection(false);
    EXPECT_EQ(LookOf(G, 2, 3).Brush, clWhite);
    G->SetShowSelection(true);
    // While a range is dragged out, the current row shows the drag, not the set.
    G->SetRow(3);
    // The cursor is now at column 1 of row 3. Row 3 is still picked, but cell (2, 3) lies outside
    // the cursor's cell, so it looks plain for as long as the drag lasts.
    G->SetMouseRangeSelecting(true);
    EXPECT_EQ(LookOf(G, 2, 3).Brush, clWhite);
    // The drag ends before the row is unpicked, so the white cell that follows is due to the
    // emptied set and not to the drag.
    G->SetMouseRangeSelecting(false);
    G->SetRowSelect(3, false);
    EXPECT_EQ(LookOf(G, 2, 3).Brush, clWhite);
    // Each mode is switched off before the next is tried, so that one kind of picking is looked at
    // by itself.
    G->MouseActions()->SetDisjunctRowSelect(false);

    G->MouseActions()->SetDisjunctColSelect(true);
    G->SetColSelect(4, true);
    // Column 4 is picked as a whole: row 6 was never named, yet its cell there looks selected.
    EXPECT_EQ(LookOf(G, 4, 6).Brush, Sel);
    EXPECT_EQ(LookOf(G, 3, 6).Brush, clWhite);
    EXPECT_EQ(G->GetColSelectCount(), 1);
    G->MouseActions()->SetDisjunctColSelect(false);

    // Out of range: an error, and nothing grows.
    for (int Bad : {-1, 8}) {
        // The rows run from 0 to 7, so -1 and 8 are the nearest values outside. Both picking modes
        // are off by now, which shows that the range check does not depend on them. ADD_FAILURE is
        // reached only when the call doesn't throw.
        try {
            G->GetRowSelect(Bad);
            ADD_FAILURE() << Bad;
        } catch (const EVerAvurError& E) {
            EXPECT_EQ(E.Message(), "Invalid row accessed");
        }
    }
    try {
        // Setting is checked like reading: the last column is 5, so 6 must be refused rather than
        // enlarge the set.
        G->SetColSelect(6, true);
        ADD_FAILURE() << "column 6 of 6 was selected";
    } catch (const EVerAvurError& E) {
        EXPECT_EQ(E.Message(), "Invalid column accessed");
    }

    // Cells: those in the list look selected; the current cell outside it does not.
    G->MouseActions()->SetDisjunctCellSelect(true);
    G->SetRow(2);
    G->SetCol(2);
    G->SetSelectedCells(4, 5, true);
    EXPECT_TRUE(G->GetSelectedCells(4, 5));
    EXPECT_EQ(LookOf(G, 4, 5).Brush, Sel);
    const CellLook Current = LookOf(G, 2, 2);
    EXPECT_EQ(Current.Brush, clWhite);
    EXPECT_FALSE(Current.State.contains(gdSelected));
    // Passing false takes the cell out of the list again, and its colour returns to the grid's.
    G->SetSelectedCells(4, 5, false);
    EXPECT_EQ(LookOf(G, 4, 5).Brush, clWhite);
}

// Follows the alignment from the grid's default through automatic number alignment and the cell's
// own setting to the event, each overriding the one before. Then it follows a number's text
// through the float format event to what is saved.
TEST(CellAppearance, AlignmentAndFormattedText) {
    TSavedFormatSettings Saved;
    TFormatSettings Settings = GetFormatSettings();
    // Numbers in the cells are read and written with these separators, so "3,14159" counts as a
    // number only with the decimal comma set here.
    Settings.DecimalSeparator = ',';
    Settings.ThousandSeparator = ' ';
    SetFormatSettings(Settings);
    AppearanceGrid F;
    TRedIzevozUvuv* G = F.grid;

    G->SetCells(1, 1, "12");
    G->SetCells(2, 1, "12");
    G->SetCells(3, 1, "abc");
    // GetCellAlignment packs two values into one number, the horizontal alignment in the low byte
    // and the vertical one in the next. The mask keeps the horizontal part.
    EXPECT_EQ(G->GetCellAlignment(1, 1) & 0xFF, taLeftJustify);
    G->SetAutoNumAlign(true);
    EXPECT_EQ(G->GetCellAlignment(1, 1) & 0xFF, taRightJustify);
    // Only text that reads as a number moves to the right; "abc" stays where it was.
    EXPECT_EQ(G->GetCellAlignment(3, 1) & 0xFF, taLeftJustify);
    // Cell (2, 1) holds "12" and would be right-aligned, so left here shows that the cell's own
    // alignment beats the automatic one.
    G->SetAlignments(2, 1, taLeftJustify);
    EXPECT_EQ(G->GetCellAlignment(2, 1) & 0xFF, taLeftJustify);
    G->SetVAlignment(vtaCenter);
    G->OnGetAlignment = [](TObject*, int, int ACol, TAlignment& HA, TVAlignment&) {
        // Changes only the horizontal value. The vertical one passes through untouched, so the
        // result below combines taCenter from here with vtaCenter from the grid.
        if (ACol == 2) HA = taCenter;
    };
    EXPECT_EQ(G->GetCellAlignment(2, 1), int(taCenter) | (int(vtaCenter) << 8));

    G->SetCells(1, 2, "3,14159");
    EXPECT_EQ(G->GetFormattedCell(1, 2), "3,14159");  // no event: FloatFormat is not applied
    // Captured by reference, so the handler's answer can be changed later without installing it
    // again.
    bool Float = false;
    G->OnGetFloatFormat = [&Float](TObject*, int, int, bool& IsFloat, String& Pattern) {
        IsFloat = Float;
        Pattern = "%.1f";
    };
    // The event now supplies a pattern but says that the cell is no float, so the pattern must be
    // ignored.
    EXPECT_EQ(G->GetFormattedCell(1, 2), "3,14159");
    Float = true;
    // "%.1f" turns 3.14159 into 3.1, shown with the decimal comma as "3,1".
    EXPECT_EQ(G->GetFormattedCell(1, 2), "3,1");
    // The event answers yes for this cell too, but "abc" is no number and must come through
    // unchanged.
    EXPECT_EQ(G->GetFormattedCell(3, 1), "abc");

    // Files get the shown text, or an empty check box cell's state.
    String Written;
    G->SaveCell(1, 2, Written);
    EXPECT_EQ(Written, "3,1");
    G->AddCheckBox(4, 4, true, false);
    // The check box was added as checked and keeps its state apart from the text, so the empty
    // cell is saved as "Y".
    G->SaveCell(4, 4, Written);
    EXPECT_EQ(Written, "Y");
}

// A grid class of the application's own formats cells its way: the files get its text,
// and a string reused from cell to cell holds only the cell read last.
struct StarredGrid : TRedIzevozUvuv {
    using TRedIzevozUvuv::TRedIzevozUvuv;
    // The star marks text that went through this override. It appears in a saved cell only if
    // SaveCell reaches the formatting through the virtual call.
    String GetFormattedCell(int ACol, int ARow) override { return "*" + TRedIzevozUvuv::GetFormattedCell(ACol, ARow); }
};

TEST(CellAppearance, FilesGetTheFormattingOfTheGridsOwnClass) {
    GridOnForm<StarredGrid> F;
    F.grid->SetCells(1, 1, "ab");
    F.grid->SetCells(2, 1, "a long text past the short-string room");
    String Written;
    // The long text is read first and the short one second into the same string, so any part left
    // of the long one would show up after "*ab".
    F.grid->SaveCell(2, 1, Written);
    EXPECT_EQ(Written, "*a long text past the short-string room");
    F.grid->SaveCell(1, 1, Written);
    EXPECT_EQ(Written, "*ab");
    // With this off SaveCell takes the raw cell text, so the star is gone. The long text is saved
    // first again, to have something in the string that "ab" must replace completely.
    F.grid->SetExportFormatted(false);
    F.grid->SaveCell(2, 1, Written);
    F.grid->SaveCell(1, 1, Written);
    EXPECT_EQ(Written, "ab");
}

TEST(CellAppearance, MeasuredSizesCountLinesMarginsAndRotation) {
    AppearanceGrid F;
    TRedIzevozUvuv* G = F.grid;
    TCanvas* C = G->Canvas();
    G->SetCells(1, 1, "a\r\nbbbb");
    // Without multi-line cells only the first line, "a", is measured, although the text holds two.
    const TPoint One = G->GetCellTextSize(1, 1, false);
    const int LineHeight = C->TextHeight("gh");
    EXPECT_EQ(One.X, C->TextWidth("a") + 4);
    EXPECT_EQ(One.Y, LineHeight + 4);
    G->SetMultilinecells(true);
    const TPoint Two = G->GetCellTextSize(1, 1, false);
    // The widest line sets the width and the number of lines sets the height; the margins are
    // added once, not for each line.
    EXPECT_EQ(Two.X, C->TextWidth("bbbb") + 4);
    EXPECT_EQ(Two.Y, 2 * LineHeight + 4);
    G->SetXYOffset(TPoint{5, 1});
    // A horizontal offset of 5 counts on both sides, so the margin grows from 4 to 10.
    EXPECT_EQ(G->GetCellTextSize(1, 1, false).X, C->TextWidth("bbbb") + 10);
    // Restores the default margins, on which the sizes below depend.
    G->SetXYOffset(TPoint{2, 2});

    G->SetCells(2, 2, "rotated");
    const TPoint Flat = G->GetCellTextSize(2, 2, false);
    G->AddRotated(2, 2, 90, "rotated");
    const TPoint Turned = G->GetCellTextSize(2, 2, false);
    // A quarter turn swaps width and height and adds 12 to each. A flat size of 40 by 17, for
    // example, becomes 29 by 52.
    EXPECT_EQ(Turned.X, Flat.Y + 12);
    EXPECT_EQ(Turned.Y, Flat.X + 12);
}

TEST(CellAppearance, GraphicDetailsGiveTheRoomAndWhetherTextShows) {
    AppearanceGrid F;
    TRedIzevozUvuv* G = F.grid;
    G->AddCheckBox(1, 1, true, false);
    G->AddCheckBox(1, 2, true, true);
    G->AddButton(1, 3, 40, 18, "Go", haRight, vaCenter);
    G->AddProgressPie(1, 4, clRed, 50);
    G->AddRadio(1, 5, 0, 0, nullptr);
    // What is expected of the cell object in each row of column 1: the room it needs, and whether
    // the cell's text is still shown beside it. The data check box in row 2 hides the text, since
    // the text holds its state.
    struct Case {
        int Row, W, H;
        bool Text;
    };
    for (Case C : {Case{1, 15, 15, true}, Case{2, 15, 15, false}, Case{3, 40, 18, true}, Case{4, 20, 20, true},
                   Case{5, 0, 0, false}}) {
        // The outputs start with values that no case expects, and Text with the opposite of the
        // right answer, so an output that the call leaves unset makes the test fail.
        int W = -1, H = -1;
        bool Text = !C.Text;
        TCellHAlign HA = haFull;
        TCellVAlign VA = vaFull;
        EXPECT_NE(G->GetGraphicDetails(1, C.Row, W, H, Text, HA, VA), nullptr);
        EXPECT_EQ(W, C.W) << C.Row;
        EXPECT_EQ(H, C.H) << C.Row;
        EXPECT_EQ(Text, C.Text) << C.Row;
        // Only the button was given an alignment of its own when it was added, so only there is it
        // compared.
        if (C.Row == 3) {
            EXPECT_EQ(HA, haRight);
            EXPECT_EQ(VA, vaCenter);
        }
    }
    int W = -1, H = -1;
    bool Text = false;
    TCellHAlign HA = haFull;
    TCellVAlign VA = vaFull;
    EXPECT_EQ(G->GetGraphicDetails(2, 2, W, H, Text, HA, VA), nullptr);
    // A cell without an object returns null but still fills all the outputs: no room taken, text
    // shown and both alignments zero.
    EXPECT_TRUE(W == 0 && H == 0 && Text && HA == 0 && VA == 0);
}

TEST(CellAppearance, ThemeAdaptFollowsTheColourScheme) {
    AppearanceGrid F;
    TRedIzevozUvuv* G = F.grid;
    // No theme is installed yet, so this gives the plain colours: white to the button face colour,
    // and a light gradient for the active cell.
    G->ThemeAdapt();
    EXPECT_EQ(G->BrioGradFrom(), TColor(0xFFFFFF));
    EXPECT_EQ(ColorToRGB(G->BrioGradTo()), ColorToRGB(clBtnFace));
    EXPECT_EQ(G->ActiveCellColor(), TColor(0xFFFFFF));
    EXPECT_EQ(G->ActiveCellColorTo(), TColor(0xFFD9B3));

    std::vector<TThemeDraw> Log;
    InstallRecordingTheme(&Log);
    // Turning this on is enough to take over the colours of the scheme; ThemeAdapt is not called
    // again.
    G->SetAutoThemeAdapt(true);
    EXPECT_EQ(G->BrioGradFrom(), TColor(0xFCE1CB));
    EXPECT_EQ(G->BrioGradTo(), TColor(0xE0A57D));
    EXPECT_EQ(G->ActiveCellColor(), TColor(0x94E6FB));
    EXPECT_EQ(G->ActiveCellColorTo(), TColor(0x1595EE));
    // The theme was given a pointer to the local Log, so it is removed while Log still exists, and
    // later tests start without it.
    RemoveRecordingTheme();
}

TEST(CellAppearance, PaintedCellsShowOwnBandAndSelectionColours) {
    AppearanceGrid F;
    TRedIzevozUvuv* G = F.grid;
    G->SetColors(2, 1, clRed);
    UseBands(G, 1, 1);
    // Pixels can be read only after the pending paint has been carried out, here and again after
    // the input below.
    F.app.RunUntilIdle();
    auto Middle = [&](int ACol, int ARow) {
        const TPoint P = Centre(G->CellRect(ACol, ARow));
        return F.app.Pixel(G->Handle(), P.X, P.Y);
    };
    EXPECT_EQ(Middle(2, 1), AppearancePixel(clRed));
    EXPECT_EQ(Middle(3, 1), AppearancePixel(clYellow));
    EXPECT_EQ(Middle(3, 2), AppearancePixel(clAqua));

    // The click puts the cursor on (1, 1), and Shift with Down stretches the range to (1, 2). Cell
    // (3, 2) stays outside and must keep its band colour.
    F.app.Click(G->Handle(), Centre(G->CellRect(1, 1)));
    F.app.KeyDown(VK_SHIFT);
    F.app.KeyPress(VK_DOWN);
    F.app.KeyUp(VK_SHIFT);
    F.app.RunUntilIdle();
    EXPECT_EQ(Middle(1, 1), AppearancePixel(G->SelectionColor()));
    EXPECT_EQ(Middle(1, 2), AppearancePixel(G->SelectionColor()));
    EXPECT_EQ(Middle(3, 2), AppearancePixel(clAqua));
}

TEST(CellAppearance, RichTextCellsAreMeasuredByTheTextTheyShow) {
    AppearanceGrid F;
    TRedIzevozUvuv* G = F.grid;
    TCanvas* C = G->Canvas();
    // RTF gives font sizes in half points, so \fs16 is 8 points and \fs48 is 24.
    const String Small = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs16 Word}";
    const String Large = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs48 Word}";
    const String TwoLines = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs16 Word\\par Word}";
    G->SetCells(1, 1, Small);
    G->SetCells(2, 1, Large);
    G->SetCells(3, 1, TwoLines);
    const TPoint S = G->GetCellTextSize(1, 1, false);
    const TPoint L = G->GetCellTextSize(2, 1, false);
    const TPoint T = G->GetCellTextSize(3, 1, false);

    // Not the markup: four letters of 8 points take far less than the source text.
    EXPECT_LT(S.X, C->TextWidth(Small) / 3);
    // A lower bound as well, since a width of nothing but margins would also pass the check above.
    EXPECT_GT(S.X, 10);
    // The text's own size counts: 24 points are about three times 8 points.
    EXPECT_GT(L.X, 2 * S.X);
    // The 4 pixels of margin are taken off first, so that only the heights of the text are
    // compared.
    EXPECT_GT(L.Y, 2 * (S.Y - 4));
    // A second paragraph adds a line, not width.
    EXPECT_EQ(T.X, S.X);
    EXPECT_GE(T.Y, 2 * (S.Y - 4));
}

TEST(CellAppearance, SizingToContentMeasuresTheZoomedFont) {
    AppearanceGrid F;
    TRedIzevozUvuv* G = F.grid;
    // Without wrapping, the width needed depends on the text alone and not on how wide the column
    // is at the moment.
    G->SetWordWrap(false);
    G->SetCells(1, 1, "Mmmmmmmm");
    G->AutoSizeCol(1);
    G->AutoSizeRow(1);
    // The sizes fitted to the plain font, kept to compare with those fitted after zooming in.
    const int W0 = G->ColWidths(1), H0 = G->RowHeights(1);
    G->Zoom(6);
    G->AutoSizeCol(1);
    G->AutoSizeRow(1);
    EXPECT_GT(G->ColWidths(1), W0 + 15);
    EXPECT_GT(G->RowHeights(1), H0 + 4);
    // The measure on its own (for hints and sizing every cell at once) keeps the plain font.
    G->Zoom(-6);
    // Taken with the zoom undone and compared with the same measure at zoom 6. AutoSizeCol and
    // AutoSizeRow follow the zoom, but GetCellTextSize called directly must not.
    const TPoint Plain = G->GetCellTextSize(1, 1, false);
    G->Zoom(6);
    EXPECT_EQ(G->GetCellTextSize(1, 1, false), Plain);
}
