// Columns that hold data: their text is shown, edited and exported as the characters it
// is, whatever markup, rich text or address it looks like, while the same text
// in an ordinary column keeps its meaning.
#include <algorithm>
#include <cstdint>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "tests/grid/PaintFixture.h"

namespace {

using DataFixture = PaintGrid<>;

// How wide Text inks in the grid's font, drawn as plain characters.
int PlainInkWidth(DataFixture& F, const String& Text) {
    TBitmap B;
    B.SetSize(400, 40);
    TCanvas* C = B.Canvas();
    C->Brush()->SetColor(clWhite);
    C->FillRect(TRect{0, 0, 400, 40});
    C->Font()->Assign(F.grid->Font());
    C->Font()->SetColor(clBlack);
    C->TextOut(10, 5, Text);
    int Left = 400, Right = 0;
    for (int Y = 0; Y < 40; ++Y)
        for (int X = 0; X < 400; ++X)
            if (IsDarkInk(C->Pixels(X, Y) & 0xFFFFFF)) {
                Left = std::min(Left, X);
                Right = std::max(Right, X + 1);
            }
    return Right > Left ? Right - Left : 0;
}

}  // namespace

TEST(PlainTextColumn, DataShowsEditsAndExportsAsItsCharacters) {
    const char* const cases[] = {"<B>bold</B>", "a<I>b</I>", "{\\rtf1 x}", "http://a.b"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        DataFixture F([text](TRedIzevozUvuv* G) {
            G->SetWordWrap(false);
            G->SetURLShow(true);
            G->SetPlainTextColumn(1, true);
            G->SetCellEx(1, 1, text);
            G->SetCellEx(2, 1, text);
            G->SetRow(3);
        });
        const TRect Data = InkBox(F, F.Cell(1, 1)), Ordinary = InkBox(F, F.Cell(2, 1));
        ASSERT_FALSE(IsRectEmpty(Data));
        const int Width = PlainInkWidth(F, text);
        EXPECT_EQ(Data.Width(), Width);
        // The same text in an ordinary column means something: it draws otherwise.
        EXPECT_NE(Ordinary.Width(), Width);
        // Drawn in the text's colour, not as a link.
        EXPECT_EQ(F.Count(F.Cell(1, 1), [](std::uint32_t P) { return P == 0x0000FF; }), 0);

        EXPECT_EQ(F.grid->GetEditText(1, 1), text);
        String Saved;
        F.grid->SaveCell(1, 1, Saved);
        EXPECT_EQ(Saved, text);
    }
}
