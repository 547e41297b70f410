// What the parameter grid looks like on screen: group headers in bold, grey for a
// group of another model, check boxes on the polled rows, Read and Write buttons before
// the cell text.
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Colors.h"
#include "platform/gfx/Font.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/PaintedGlyphs.h"
#include "tests/support/Snapshots.h"

namespace {

std::uint32_t ColourPixel(TColor C) { return ColorRefToPixel(ColorToRGB(C)) & 0xFFFFFF; }

std::uint32_t PixelAt(MainWindow& W, int X, int Y) { return W.app.Pixel(W.grid->Handle(), X, Y) & 0xFFFFFF; }

// How many pixels of the cell's inner area have the colour.
int HeaderPixelsIn(MainWindow& W, int Col, int Row, TColor Colour) {
    const TRect R = W.grid->CellRect(Col, Row);
    const std::uint32_t want = ColourPixel(Colour);
    int n = 0;
    for (int y = R.Top + 2; y < R.Bottom - 2; ++y)
        for (int x = R.Left + 2; x < R.Right - 2; ++x) n += PixelAt(W, x, y) == want;
    return n;
}

// How many pixels the text inks drawn in the grid's font, bold or not.
int InkOfText(MainWindow& W, const String& Text, bool Bold) {
    TBitmap B;
    B.SetSize(600, 30);
    TCanvas* C = B.Canvas();
    C->Brush()->SetColor(clWhite);
    C->FillRect(TRect{0, 0, 600, 30});
    C->Font()->Assign(W.grid->Font());
    C->Font()->SetColor(clBlack);
    if (Bold) C->Font()->SetStyle(C->Font()->Style() + TFontStyles{fsBold});
    C->TextOut(2, 2, Text);
    int n = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 600; ++x) n += C->Pixels(x, y) == clBlack;
    return n;
}

}  // namespace

TEST(ParameterGridPaint, HeadersAreBoldAndAHiddenGroupsHeaderIsGrey) {
    MainWindow w;
    TMain_Form* f = w.form;
    f->SetBounds(0, 0, 1200, 420);
    f->SetParameterGroupVisible(f->CatalogueGroups[GroupNetworkAndMail], false);
    f->Show();
    w.app.RunUntilIdle();

    const Integer info = w.Group(GroupDeviceInfo).NodeRow;
    const Integer serial = w.Group(GroupSerialNetwork).NodeRow;
    const Integer mail = w.Group(GroupNetworkAndMail).NodeRow;
    struct Case { Integer Row; int Col; bool Bold; TColor Text; };
    const Case cases[] = {
        {info, 1, true, clWindowText}, {serial, 1, true, clWindowText}, {mail, 1, true, clGrayText},
        {w.RowOf("Сетевой адрес"), 1, false, clNone}, {info, 2, false, clNone},
    };
    for (const Case& c : cases) {
        TBrush brush;
        TFont font;
        font.SetColor(clRed);
        w.grid->GetCellColor(c.Col, c.Row, TGridDrawState{}, &brush, &font);
        EXPECT_EQ(font.Style().contains(fsBold), c.Bold) << "row " << c.Row << " column " << c.Col;
        EXPECT_EQ(font.Color(), Cardinal(c.Bold ? c.Text : clRed)) << "row " << c.Row << " column " << c.Col;
    }

    // The header texts as drawn: in their colours, and as heavy as the caption drawn
    // bold (a regular caption inks far less).
    const struct { Integer Row; TColor Ink, Other; } headers[] = {
        {info, clWindowText, clGrayText}, {serial, clWindowText, clGrayText}, {mail, clGrayText, clWindowText}};
    for (const auto& h : headers) {
        SCOPED_TRACE(h.Row);
        const String caption = w.grid->Cells(1, h.Row);
        const int painted = HeaderPixelsIn(w, 1, h.Row, h.Ink);
        EXPECT_EQ(HeaderPixelsIn(w, 1, h.Row, h.Other), 0);
        EXPECT_EQ(painted, InkOfText(w, caption, true)) << caption;
        EXPECT_GT(painted, InkOfText(w, caption, false) * 3 / 2) << caption;
    }
    // A parameter's caption stays regular.
    const Integer address = w.RowOf("Сетевой адрес");
    EXPECT_EQ(HeaderPixelsIn(w, 1, address, clWindowText), InkOfText(w, w.grid->Cells(1, address), false));

    // The Read and Write buttons stand at the left of their cells, before the (empty)
    // text: the face colour from the cell's left edge on, the caption's ink inside.
    const Integer speed = w.RowOf("Скорость");
    for (int col : {4, 5}) {
        SCOPED_TRACE(col);
        EXPECT_EQ(w.grid->GetCellGraphic(col, speed)->CellHAlign(), haBeforeText);
        const TRect R = w.grid->CellRect(col, speed);
        const int mid = (R.Top + R.Bottom) / 2;
        EXPECT_EQ(PixelAt(w, R.Left + 3, mid), ColourPixel(clBtnFace));
        int inkLeft = R.Right, inkRight = R.Left;
        for (int x = R.Left; x < R.Right; ++x)
            for (int y = R.Top + 3; y < R.Bottom - 3; ++y)
                if (PixelAt(w, x, y) == ColourPixel(clBtnText)) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
        EXPECT_GT(inkLeft, R.Left + 3);
        EXPECT_LT(inkRight, R.Left + 1 + 80);
    }

    EXPECT_TRUE(w.app.SaveToPNG(f, SnapshotPath("parameter-grid.png")));
}

TEST(ParameterGridPaint, PolledRowsShowTheirCheckBoxesBeforeTheCaption) {
    MainWindow w;
    TMain_Form* f = w.form;
    f->SetBounds(0, 0, 1200, 700);
    f->Show();
    w.app.RunUntilIdle();
    w.grid->SetTopRow(w.Group(GroupReadings).NodeRow);
    w.app.RunUntilIdle();

    const int bottom = w.grid->TopRow() + w.grid->VisibleRowCount();
    int seen = 0;
    for (Integer p = 0; p < f->PollListCount; ++p) {
        const Integer row = f->PollList[p].Row;
        if (row < w.grid->TopRow() || row >= bottom) continue;
        SCOPED_TRACE(w.grid->Cells(1, row));
        ++seen;
        const TRect R = w.grid->CellRect(1, row);
        TPoint box = FindPaintedGlyph(w.app, w.grid->Handle(), "RUZCHK06", R);
        if (box.X < 0) box = FindPaintedGlyph(w.app, w.grid->Handle(), "RUZCHK08", R);
        ASSERT_GE(box.X, 0);
        EXPECT_LE(box.X, R.Left + 3);
        // The caption's ink starts right of the box.
        int inkLeft = R.Right;
        for (int x = R.Left; x < R.Right - 1; ++x)
            for (int y = R.Top + 1; y < R.Bottom - 1; ++y)
                if (PixelAt(w, x, y) == ColourPixel(clWindowText) && (x < box.X || x >= box.X + 16))
                    inkLeft = std::min(inkLeft, x);
        EXPECT_GE(inkLeft, box.X + w.grid->ControlLook()->CheckSize());
    }
    EXPECT_GE(seen, 5);

    EXPECT_TRUE(w.app.SaveToPNG(f, SnapshotPath("parameter-grid-readings.png")));
}
