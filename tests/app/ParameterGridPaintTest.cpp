// What the parameter grid looks like on screen: group headers in bold, grey for a
// group of another model.
#include "platform/gfx/Colors.h"
#include "platform/gfx/Font.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/Snapshots.h"

namespace {

std::uint32_t ColourPixel(TColor C) { return ColorRefToPixel(ColorToRGB(C)); }

// How many pixels of the cell's inner area have the colour.
int HeaderPixelsIn(MainWindow& W, int Col, int Row, TColor Colour) {
    const TRect R = W.grid->CellRect(Col, Row);
    const std::uint32_t want = ColourPixel(Colour);
    int n = 0;
    for (int y = R.Top + 2; y < R.Bottom - 2; ++y)
        for (int x = R.Left + 2; x < R.Right - 2; ++x) n += W.app.Pixel(W.grid->Handle(), x, y) == want;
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

    // The header texts as drawn.
    EXPECT_GT(HeaderPixelsIn(w, 1, info, clWindowText), 0);
    EXPECT_EQ(HeaderPixelsIn(w, 1, info, clGrayText), 0);
    EXPECT_GT(HeaderPixelsIn(w, 1, serial, clWindowText), 0);
    EXPECT_GT(HeaderPixelsIn(w, 1, mail, clGrayText), 0);
    EXPECT_EQ(HeaderPixelsIn(w, 1, mail, clWindowText), 0);

    // The parameter rows carry their buttons before the text.
    EXPECT_EQ(w.grid->GetCellGraphic(4, w.RowOf("Скорость"))->CellHAlign(), haBeforeText);

    EXPECT_TRUE(w.app.SaveToPNG(f, SnapshotPath("parameter-grid.png")));
}
