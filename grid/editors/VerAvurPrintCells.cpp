// BuildPages: column widths, row heights, cell measuring and the row bands with their
// cells' content, objects and borders.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "grid/VerUtilRotated.h"
#include "grid/VerUtilText.h"
#include "grid/Zozuzori.h"
#include "grid/editors/VerAvurPrintPages.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "grid/VerObjFilePicture.h"
#include "platform/gfx/BitmapObject.h"
#include "platform/gfx/FrameDraw.h"
#include "platform/gfx/Icon.h"
#include "platform/gfx/ImageList.h"
#include "platform/gfx/Picture.h"
#include "platform/gfx/TextOut.h"
#include "platform/ui/controls/RichEdit.h"

namespace {

// A copy of the canvas's font turned by Angle degrees, selected for as long as this lives.
class TPrintRotatedFont {
public:
    TPrintRotatedFont(TCanvas* Canvas, int Angle) : FCanvas(Canvas) {
        FSaved.Assign(Canvas->Font());
        // Font orientation counts in tenths of a degree, and the sign turns the direction round:
        // an Angle of 90 becomes -900.
        Canvas->Font()->SetOrientation(-10 * Angle);
    }
    ~TPrintRotatedFont() { FCanvas->Font()->Assign(&FSaved); }
    TPrintRotatedFont(const TPrintRotatedFont&) = delete;
    TPrintRotatedFont& operator=(const TPrintRotatedFont&) = delete;

private:
    TCanvas* FCanvas;
    TFont FSaved;
};

const double PrintPi = 3.14159265358979323846;

// The bitmap's pixels stretched into R with the raster operation Rop.
void StretchPrintBits(TCanvas* Canvas, const TRect& R, HBITMAP Bitmap, int W, int H, DWORD Rop) {
    if (Bitmap == nullptr || W <= 0 || H <= 0) return;
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    Info.bmiHeader.biWidth = W;
    Info.bmiHeader.biHeight = H;
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    // At 32 bits a pixel the rows need no padding, so the buffer is exactly W * H * 4 bytes; 16 by
    // 16 takes 1024.
    std::vector<std::uint8_t> Bits(std::size_t(W) * std::size_t(H) * 4);
    HDC DC = Canvas->Handle();
    if (GetDIBits(DC, Bitmap, 0, unsigned(H), Bits.data(), &Info, DIB_RGB_COLORS) == 0) return;
    StretchDIBits(DC, R.Left, R.Top, R.Width(), R.Height(), 0, 0, W, H, Bits.data(), &Info, DIB_RGB_COLORS, Rop);
}

// Image Index of the list on a bitmap of the image's size filled with Color.
void PrintListImage(TCanvas* Canvas, const TRect& R, TImageList* Images, int Index, TColor Color) {
    TBitmap Bmp;
    Bmp.SetSize(Images->Width(), Images->Height());
    Bmp.Canvas()->Brush()->SetColor(Color);
    Bmp.Canvas()->FillRect(TRect{0, 0, Images->Width(), Images->Height()});
    Images->Draw(Bmp.Canvas(), 0, 0, Index);
    PrintBitmap(Canvas, R, &Bmp);
}

} // namespace

// Fills ColWidths by display column, in tenths of a millimetre. It has to run before the row
// heights are measured, because PrintCellExtent wraps text at these widths when NoAutoSize is on.
void TGridPages::ColumnWidths() {
    TGridRect Range = FState.Range;
    auto& Width = FState.ColWidths;
    // Columns that are not printed keep this 0, so no width of an earlier run survives in them.
    Width.fill(0);
    if (FSettings->NoAutoSize()) {
        // The screen width less 4 pixels is scaled to paper: with an FPixel of 2.5 a column of 64
        // gives 60 * 2.5 = 150.
        for (int i = Range.Left; i <= Range.Right; ++i)
            if (IsPrintCol(i)) Width[i] = int(std::lround((FGrid.ColWidths(i) - 4) * FPixel));
        return;
    }
    for (int Row = Range.Top; Row <= Range.Bottom; ++Row)
        for (int i = Range.Left; i <= Range.Right; ++i) {
            if (!IsPrintCol(i)) continue;
            const int w = FSettings->UseFixedWidth() ? FSettings->FixedWidth() : PrintCellExtent(i, Row).X;
            // A cell merged across columns doesn't count, or its long text would widen a single
            // column. A column holding only such cells keeps width 0, even with a fixed width.
            if (w > Width[i] && !FGrid.IsXMergedCell(FGrid.RemapCol(i), Row)) Width[i] = w;
        }
}

// Takes the first source that applies: the screen height, the remembered height, the fixed height,
// the OnPrintSetRowHeight handler, and last the tallest cell of the row.
int TGridPages::PrintRowHeight(int Row) {
    if (FSettings->NoAutoSizeRow()) return int(std::lround((FGrid.RowHeights(Row) - 4) * FPixel));
    // Spares a second measuring or handler call when the same row is asked for again. The row
    // number is the only key, so a height found under another FFit or other column widths would
    // come back unchanged.
    if (Row == FLastRow) return FLastHeight;
    int Height = 0;
    if (FSettings->UseFixedHeight())
        Height = FSettings->FixedHeight();
    else if (FGrid.OnPrintSetRowHeight) {
        // The handler gets the fixed height as its starting value, which stands if the handler
        // leaves it alone.
        Height = FSettings->FixedHeight();
        FGrid.OnPrintSetRowHeight(&FGrid, Row, Height);
    } else {
        const double Saved = FState.FontScale;
        // The cells are measured at the scale they are printed with, otherwise the row would not
        // fit its text; the earlier scale is put back after the loop.
        FState.FontScale = FFit;
        int Last = 0;
        for (int c = FState.Range.Left; c <= FState.Range.Right; ++c) {
            const TPoint E = PrintCellExtent(c, Row);
            Last = E.Y;
            if (E.Y > Height && !FGrid.IsYMergedCell(FGrid.RemapCol(c), Row)) Height = E.Y;
        }
        FState.FontScale = Saved;
        // When cells merged over rows were all there was, none set a height; the height of the
        // last column measured then keeps the row from collapsing to 0.
        if (Height == 0) Height = Last;
    }
    FLastRow = Row;
    FLastHeight = Height;
    return Height;
}

// Returns the room the cell's content needs, in tenths of a millimetre with both sides positive.
// Col is a display index, used for the widths, while ACol is the remapped one that the cell calls
// take. HTML and wide text have paths of their own and return early, so cell graphics and
// OnCustomCellSize don't affect them.
TPoint TGridPages::PrintCellExtent(int Col, int ARow) {
    const int ACol = FGrid.RemapCol(Col);
    String Text = FGrid.HasDataCell(ACol, ARow) ? String() : FGrid.GetCellEx(ACol, ARow);
    const TTextType Kind = FGrid.CellTextType(ACol, Text);
    TFont SavedFont;
    SavedFont.Assign(FCanvas->Font());
    TPoint Size{0, 0};
    if (Kind == ttHTML) {
        FCanvas->Font()->Assign(FSettings->Font());
        FCanvas->Font()->SetPixelsPerInch(GetDeviceCaps(FDC, LOGPIXELSY));
        FCanvas->Font()->SetSize(int(FSettings->Font()->Size() * FState.FontScale));
        // The HTML is measured in device pixels, so the mapping is switched off for the call and
        // must be back before DPtoLP, which converts by the mode then set.
        SetMapMode(FDC, MM_TEXT);
        const int Wd = FSettings->NoAutoSize() ? FGrid.ColWidths(Col) + 12 : 65535;
        String Anchor, Strip, Focus, ID, Value, Type;
        int XS = 0, YS = 0, Links = 0, Mouse = 0;
        TRect Hover{}, Ctrl{};
        HTMLDrawEx(FCanvas, Text, TRect{0, 0, Wd, 65535}, FGrid.GridImages(), 0, 0, -1, -1, 1, false, true, true,
                   false, true, false, true, false, FResRatio, FGrid.URLColor(), clNone, clNone, clGray, Anchor,
                   Strip, Focus, XS, YS, Links, Mouse, Hover, Ctrl, ID, Value, Type, FGrid.PictureCache(),
                   FGrid.PictureContainer(), nullptr);
        SetMapMode(FDC, MM_LOMETRIC);
        // Converting two corners and subtracting cancels the origin. At 600 dpi a size of 300 by
        // 120 pixels becomes about 127 by -51; the height is negative because y grows upwards,
        // hence the minus sign below.
        TPoint Corners[2] = {{0, 0}, {XS, YS}};
        DPtoLP(FDC, Corners, 2);
        FCanvas->Font()->Assign(&SavedFont);
        return TPoint{Corners[1].X - Corners[0].X, -(Corners[1].Y - Corners[0].Y)};
    }
    if (Kind == ttFormula) FGrid.CalcCell(ACol, ARow, Text);
    if (Kind == ttRTF) {
        // A rich-text cell takes the room of the text it shows, not of its markup.
        TRichEdit* Rich = FGrid.HiddenRichEdit();
        FGrid.CellToRich(ACol, ARow, Rich);
        Text = Rich->Text();
    }

    TGridDrawState State{};
    TBrush Brush;
    TColor ColorTo = clNone;
    TFont Font;
    TAlignment HA = taLeftJustify;
    TVAlignment VA = vtaTop;
    bool WW = false;
    // Only the font is used for measuring; the brush, colours and alignments are filled in and
    // dropped.
    FGrid.GetVisualProperties(ACol, ARow, State, true, false, false, &Brush, ColorTo, &Font, HA, VA, WW);
    SetFont(&Font);
    if (Kind == ttUnicode) {
        const WideString W = FGrid.GetWideCells(ACol, ARow);
        if (FGrid.WordWrap()) {
            TRect R{0, 0, FSettings->NoAutoSize() ? int(std::lround((FGrid.ColWidths(Col) + 12) * FPixel)) : 65535,
                    0};
            // With DT_CALCRECT nothing is drawn and the text height is returned. It is negative in
            // this mapping mode, so its absolute value is taken.
            const int H = DrawTextExW(FDC, W.c_str(), int(W.size()), &R, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX,
                                      nullptr);
            Size = TPoint{R.Right - R.Left, std::abs(H)};
        } else {
            TSize S{};
            GetTextExtentPoint32W(FDC, W.c_str(), int(W.size()), &S);
            Size = TPoint{S.cx, S.cy};
        }
        FCanvas->Font()->Assign(&SavedFont);
        return Size;
    }
    int Angle = 0;
    const bool Rotated = FGrid.IsRotated(ACol, ARow, Angle);
    std::unique_ptr<TPrintRotatedFont> Turn;
    if (Rotated) Turn = std::make_unique<TPrintRotatedFont>(FCanvas, Angle);
    TPoint Graphic{0, 0};
    if (FSettings->PrintGraphics()) {
        const TPoint G = FGrid.GetCellGraphicSize(ACol, ARow);
        Graphic = TPoint{int(std::lround(G.X * FPixel)), int(std::lround(G.Y * FPixel))};
    }
    // An empty cell still takes the height of one line and the width of these two letters, which
    // reach above and below the small letters.
    if (Text.empty()) Text = "gh";
    int Widest = 0;
    if (FGrid.WordWrap() && FSettings->NoAutoSize() && !Rotated) {
        // The wrapped height depends on the column width found earlier. A cell merged across
        // columns is given 65535 instead, so it is measured practically unwrapped and doesn't make
        // its row too tall.
        TRect R{0, 0, FGrid.IsXMergedCell(ACol, ARow) ? 65535 : FState.ColWidths[Col], 0};
        const int H = DrawText(FDC, Text.c_str(), int(Text.size()), &R,
                               FGrid.DrawTextBiDiModeFlags(DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX));
        Size = TPoint{R.Right - R.Left, std::abs(H)};
        Widest = Size.X;
    } else {
        int Lines = 0;
        String Rest = Text;
        // GetNextLine takes one line off Rest at each step. Two lines of height 35, the wider one
        // 200, beside a graphic 40 wide give a size of 240 by 70.
        do {
            String Line = GetNextLine(Rest, FGrid.Multilinecells());
            if (FGrid.URLShow() && !FGrid.URLFull() && !FGrid.PlainTextColumn(ACol)) StripURLProtocol(Line);
            Widest = std::max(Widest, FCanvas->TextWidth(Line));
            ++Lines;
        } while (!Rest.empty());
        Size = TPoint{Widest + Graphic.X, FCanvas->TextHeight("gh") * Lines};
    }
    if (Rotated) {
        const double A = Angle * PrintPi / 180.0;
        const int W = Size.X, H = Size.Y;
        // The size becomes that of the box around the turned text. With text 160 wide, a graphic
        // of 40 and a height of 40, an Angle of 90 gives X = 0 + 40 and Y = 160 + 0. Y uses
        // Widest, so the graphic's width doesn't add to the height.
        Size.X = int(std::abs(std::lround(std::cos(A) * W))) + int(std::abs(std::lround(std::sin(A) * H)));
        Size.Y = int(std::abs(std::lround(std::sin(A) * Widest))) + int(std::abs(std::lround(std::cos(A) * H)));
        // The turned font has to go before SavedFont is put back below; left to the end of the
        // method, its destructor would overwrite the restored font.
        Turn.reset();
    }
    Size.Y = std::max(Size.Y, Graphic.Y);
    Size.X = std::max(Size.X, Graphic.X);
    FCanvas->Font()->Assign(&SavedFont);
    // The handler comes last and can override the measured size, which then enters the column
    // width or row height like a measured one.
    if (FGrid.OnCustomCellSize) FGrid.OnCustomCellSize(&FGrid, FCanvas, ACol, ARow, Size, true);
    return Size;
}

// Returns the height the row takes on the page, the same whether it draws or only counts, so both
// passes break pages at the same rows. Y is the band's top edge.
int TGridPages::PrintRowBand(int Y, int FirstCol, int LastCol, int Row) {
    const int RH = PrintRowHeight(Row);
    // An eighth of the text height is added as air: a height of 40 with margins of 5 and a spacing
    // of 2 gives 10 + 40 + 5 + 2 = 57.
    const int B = 2 * FMargin + RH + RH / 8 + FSettings->RowSpacing();
    if (!PageOutput()) return B;
    FState.FontScale = FFit;
    auto& Width = FState.ColWidths;
    for (int i = FirstCol; i <= LastCol; ++i) {
        if (!IsPrintCol(i)) continue;
        const int RC = FGrid.RemapCol(i);
        const TPoint Ext = FGrid.CellExt(RC, Row);
        int CW = 0;
        // A merged cell gets the widths of the columns it spans, each with its gap: widths 150 and
        // 100 with an FCS of 10 make 270. The bound keeps the sum within the layout's columns.
        for (int c = i; c <= std::min(i + Ext.X, PrintLayoutColumns - 1); ++c) CW += Width[c] + FCS;
        // Spanned rows are taken to be as high as this one, so two extra rows with B = 57 make
        // 171. With NoAutoSizeRow the rows' own heights are known and are added up below instead.
        int CH = (Ext.Y + 1) * B;
        if (FSettings->NoAutoSizeRow() && Ext.Y > 0) {
            CH = 0;
            for (int r = Row; r <= Row + Ext.Y && r < FGrid.GetRowCountEx(); ++r) {
                const int h = int((FGrid.RowHeights(r) - 4) * FPixel);
                CH += h + h / 8 + 2 * FMargin + FSettings->RowSpacing();
            }
        } else if (FSettings->NoAutoSizeRow())
            CH = B;
        // In MM_LOMETRIC y grows upwards, so the bottom is the smaller number; the drawing code
        // below subtracts to move down the page.
        const TRect R{FState.ColOffsets[i], Y, FState.ColOffsets[i] + CW, Y - CH};
        // The content of a merged cell is painted once, from its base cell over the whole span.
        // The covered cells leave it alone and only take part in the borders.
        if (FGrid.IsBaseCell(RC, Row)) PrintCellContent(i, Row, R, CW, CH, B, Y);
        PrintCellBorders(i, RC, Row, R, CW, CH, B, Y);
    }
    FState.FontScale = 1.0;
    return B;
}

// Paints background, graphic, text and custom drawing in that order, so each lies over the one
// before. The canvas's font and brush are saved first and put back before the custom handler runs.
void TGridPages::PrintCellContent(int i, int Row, const TRect& CellRect, int CW, int CH, int B, int Y) {
    const int RC = FGrid.RemapCol(i);
    TFont SavedFont;
    SavedFont.Assign(FCanvas->Font());
    TBrush SavedBrush;
    SavedBrush.Assign(FCanvas->Brush());
    TGridDrawState State{};
    TColor ColorTo = clNone;
    TFont Font;
    TAlignment HA = taLeftJustify;
    TVAlignment VA = vtaTop;
    bool WW = false;
    // The canvas's own brush is handed in, so the cell's colour lands directly on it and serves
    // both the fill and the ground under list images.
    FGrid.GetVisualProperties(RC, Row, State, true, false, false, FCanvas->Brush(), ColorTo, &Font, HA, VA, WW);
    SetFont(&Font);
    FCanvas->Font()->SetColor(Font.Color());

    String Text = FGrid.HasDataCell(RC, Row) ? String() : FGrid.GetFormattedCell(RC, Row);
    TTextType Kind = FGrid.CellTextType(RC, Text);
    if (Kind == ttFormula) FGrid.CalcCell(RC, Row, Text);

    const TColor PenColor = FCanvas->Pen()->Color();
    FCanvas->Pen()->SetColor(FCanvas->Brush()->Color());
    FCanvas->FillRect(CellRect);
    FCanvas->Pen()->SetColor(PenColor);

    // Only the low byte of the value is the alignment. AL places the text, while HA from the
    // visual properties places a check box without text.
    const TAlignment AL = TAlignment(FGrid.GetCellAlignment(RC, Row) & 0xFF);
    const int GH = FCanvas->TextHeight("gh") + FSettings->RowSpacing();
    // LH is the line height with an eighth of air: a text height of 40 and a spacing of 8 give 48
    // + 6 = 54.
    int LH = GH + GH / 8;
    int MW = 0;
    {
        String Rest = Text;
        do {
            MW = std::max(MW, FCanvas->TextWidth(GetNextLine(Rest, FGrid.Multilinecells())));
        } while (!Rest.empty());
    }
    int Angle = 0;
    const bool Rotated = FGrid.IsRotated(RC, Row, Angle);
    std::unique_ptr<TPrintRotatedFont> Turn;
    if (Rotated) {
        Turn = std::make_unique<TPrintRotatedFont>(FCanvas, Angle);
        const double A = Angle * PrintPi / 180.0;
        LH = std::abs(int(std::sin(A) * MW)) + std::abs(int(std::cos(A) * LH));
    }

    // T is the room left for the text. A graphic at the left, at the right, above or under the
    // text cuts its share off T; a centred or full one leaves T whole, and the text runs over it.
    TRect T = CellRect;
    TCellGraphic* G = FGrid.GetCellGraphic(RC, Row);
    if (G != nullptr && FSettings->PrintGraphics()) {
        const TPoint S = FGrid.GetPrintGraphicSize(RC, Row, CW, CH, FPixel);
        // The size comes in screen pixels and is scaled to paper, so 16 pixels at an FPixel of 2.5
        // become 40.
        const int GW = int(std::lround(S.X * FPixel)), GHt = int(std::lround(S.Y * FPixel));
        TRect GR = CellRect;
        switch (G->CellHAlign()) {
        case haLeft:
        case haBeforeText:
            GR.Left = CellRect.Left + int(std::lround(FPixel));
            GR.Right = GR.Left + GW;
            T.Left = GR.Right;
            break;
        case haRight:
        case haAfterText:
            GR.Left = CellRect.Right - GW;
            T.Right = GR.Left;
            break;
        case haCenter:
            GR.Left = CellRect.Left + (CW - GW) / 2;
            GR.Right = GR.Left + GW;
            break;
        case haFull: break;
        }
        switch (G->CellVAlign()) {
        case vaTop: GR.Bottom = GR.Top - GHt; break;
        case vaBottom: GR.Top = CellRect.Bottom + GHt; break;
        case vaCenter:
            // With a cell top of 1000, CH = 100 and GHt = 40 the graphic runs from 970 down to
            // 930.
            GR.Top = CellRect.Top - (CH - GHt) / 2;
            GR.Bottom = GR.Top - GHt;
            break;
        case vaUnderText:
            GR.Top = CellRect.Bottom + GHt;
            T.Bottom = GR.Top;
            break;
        case vaAboveText:
            GR.Bottom = GR.Top - GHt;
            T.Top = GR.Bottom;
            break;
        case vaFull: break;
        }
        const TCellType CT = G->CellType();
        // A check box without text follows the cell's alignment HA instead of its own horizontal
        // one; the vertical placing found above stays.
        if ((CT == ctCheckBox || CT == ctDataCheckBox || CT == ctVirtCheckBox) && Text.empty()) {
            if (HA == taRightJustify) {
                GR.Left = CellRect.Right - GW;
                GR.Right = CellRect.Right;
                T.Right = GR.Left;
            } else if (HA == taCenter) {
                GR.Left = CellRect.Left + (CW - GW) / 2;
                GR.Right = GR.Left + GW;
            }
        }
        PrintCellObject(RC, Row, G, GR);
    }
    PrintText(RC, Row, Text, Kind, T, CellRect, AL, VA, Rotated ? Angle : 0, MW, LH, B);
    Turn.reset();
    FCanvas->Font()->Assign(&SavedFont);
    FCanvas->Brush()->Assign(&SavedBrush);

    if (FGrid.OnCustomCellDraw) {
        TRect D = T;
        D.Top = Y;
        D.Bottom = Y - B;
        // The handler expects device pixels, so the rectangle is converted before the mapping mode
        // changes. It covers this row's band only, even when the cell spans several rows.
        D = DeviceRect(D);
        SetMapMode(FDC, MM_TEXT);
        const int Size = FCanvas->Font()->Size();
        FCanvas->Font()->SetSize(FSettings->Font()->Size());
        FGrid.OnCustomCellDraw(&FGrid, FCanvas, RC, Row, TGridDrawState{}, D, true);
        SetMapMode(FDC, MM_LOMETRIC);
        FCanvas->Font()->SetSize(Size);
    }
}

// Picks one drawing path by kind, wrapping, number of lines and angle. T is the room the graphic
// left; CellRect is the full cell, whose top the single-line path starts from. Apart from the HTML
// and RTF paths it returns with a clear brush, which PrintCellContent then restores.
void TGridPages::PrintText(int RC, int Row, const String& Text, TTextType Kind, TRect T, const TRect& CellRect,
                           TAlignment AL, TVAlignment VA, int Angle, int MW, int LH, int B) {
    const int Inset = 4;
    // Text reaching past the page stops at the strip's right edge.
    if (Kind != ttHTML && Kind != ttRTF && T.Right > FW) T.Right = FState.ColOffsets[FC2 + 1];
    if (Kind == ttHTML) {
        // As in the measuring, HTML is laid out in device pixels, so T is converted while the
        // metric mode is still on.
        const TRect D = DeviceRect(T);
        SetMapMode(FDC, MM_TEXT);
        const int Size = FCanvas->Font()->Size();
        FCanvas->Font()->SetPixelsPerInch(GetDeviceCaps(FDC, LOGPIXELSY));
        FCanvas->Font()->SetSize(int(FSettings->Font()->Size() * FFit));
        FCanvas->Brush()->SetStyle(bsClear);
        String Anchor, Strip, Focus, ID, Value, Type;
        int XS = 0, YS = 0, Links = 0, Mouse = 0;
        TRect Hover{}, Ctrl{};
        HTMLDrawEx(FCanvas, Text, D, FGrid.GridImages(), 0, 0, -1, -1, 1, false, false, true, false, true, false,
                   !FGrid.EnhTextSize(), false, FResRatio, FGrid.URLColor(), clNone, clNone, clGray, Anchor, Strip,
                   Focus, XS, YS, Links, Mouse, Hover, Ctrl, ID, Value, Type, FGrid.PictureCache(),
                   FGrid.PictureContainer(), nullptr);
        SetMapMode(FDC, MM_LOMETRIC);
        FCanvas->Font()->SetSize(Size);
        FCanvas->Brush()->SetStyle(bsSolid);
        return;
    }
    if (Kind == ttRTF) {
        FCanvas->Brush()->SetStyle(bsClear);
        FGrid.RTFPaint(RC, Row, FCanvas, T);
        FCanvas->Brush()->SetStyle(bsSolid);
        return;
    }
    // A clear brush keeps the text's background from covering the fill and the graphic beneath.
    FCanvas->Brush()->SetStyle(bsClear);
    if (Kind == ttUnicode) {
        const WideString W = FGrid.GetWideCells(RC, Row);
        T.Left += int(std::lround(2 * FPixel));
        unsigned Format = DT_NOPREFIX | (AL == taRightJustify ? DT_RIGHT : AL == taCenter ? DT_CENTER : DT_LEFT);
        if (FGrid.WordWrap()) Format |= DT_WORDBREAK;
        DrawTextExW(FDC, W.c_str(), int(W.size()), &T, Format, nullptr);
        return;
    }
    // This is the condition under which PrintCellExtent measures wrapped text; the two have to
    // change together, or rows would no longer match the text drawn in them.
    if (Angle == 0 && FGrid.WordWrap() && FSettings->NoAutoSize()) {
        T.Left += int(std::lround(2 * FPixel));
        TRect F = T;
        if (AL != taRightJustify) F.Left += Inset;
        if (AL != taLeftJustify) F.Right -= Inset;
        unsigned Format = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_EDITCONTROL;
        if (AL == taRightJustify) Format |= DT_RIGHT;
        if (AL == taCenter) Format |= DT_CENTER;
        DrawText(FDC, Text.c_str(), int(Text.size()), &F, FGrid.DrawTextBiDiModeFlags(Format));
        return;
    }
    String Rest = Text;
    String First = GetNextLine(Rest, FGrid.Multilinecells());
    // First is already off Rest, so an empty Rest means the cell has a single line.
    if (Rest.empty()) {
        // One line.
        if (FGrid.URLShow() && !FGrid.URLFull() && !FGrid.PlainTextColumn(RC)) StripURLProtocol(First);
        // One band from the cell's top: top 1000, B = 57 and a spacing of 2 give a bottom of 941.
        // Turned text gets a further B plus spacing for each row in Span.Y.
        TRect F{T.Left, CellRect.Top, T.Right, CellRect.Top - B - FSettings->RowSpacing()};
        if (Angle != 0) {
            const TPoint Span = FGrid.CellSpan(RC, Row);
            F.Bottom -= Span.Y * (FSettings->RowSpacing() + B);
            const double A = Angle * PrintPi / 180.0;
            const int LineH = FCanvas->TextHeight("gh");
            // These are the sides of the turned text's box: c and d run down the page and are
            // passed negative, e and f run across. An Angle of 90 with LineH = 40 and MW = 200
            // gives c = 0, d = 200, e = 40, f = 0.
            const int c = std::abs(int(std::cos(A) * LineH)), d = std::abs(int(std::sin(A) * MW));
            const int e = std::abs(int(std::sin(A) * LineH)), f = std::abs(int(std::cos(A) * MW));
            RotatedTextOrigin(F, AL, VA, -c, -d, e, f, Angle);
            FCanvas->TextRect(T, F.Left, F.Top, First);
            return;
        }
        if (FGrid.EnhTextSize() && FSettings->NoAutoSize()) {
            // Columns that keep their screen width can be too narrow for the text, so it is cut
            // with an ellipsis here.
            unsigned Format = DT_SINGLELINE | DT_NOPREFIX | DT_EDITCONTROL | DT_END_ELLIPSIS;
            if (AL == taRightJustify) Format |= DT_RIGHT;
            if (AL == taCenter) Format |= DT_CENTER;
            T.Left += FGrid.XYOffset().X;
            T.Top = F.Top + FGrid.XYOffset().Y;
            DrawText(FDC, First.c_str(), int(First.size()), &T, Format);
            return;
        }
        unsigned Format = DT_SINGLELINE | DT_NOPREFIX | DT_EDITCONTROL;
        // Left text is inset at the left and right text at the right; centred text is inset on
        // both sides, which keeps its middle in place.
        if (AL != taRightJustify) F.Left += Inset;
        if (AL != taLeftJustify) F.Right -= Inset;
        if (AL == taRightJustify) Format |= DT_RIGHT;
        if (AL == taCenter) Format |= DT_CENTER;
        DrawText(FDC, First.c_str(), int(First.size()), &F, Format);
        return;
    }
    // Several lines.
    int Lines = 1;
    // Counts on a copy, because Rest is still needed for drawing. First is the initial 1, so two
    // more lines in Rest give 3.
    for (String R = Rest; !R.empty(); ++Lines) GetNextLine(R, FGrid.Multilinecells());
    int V0 = 0;
    if (!FGrid.IsMergedCell(RC, Row)) {
        // With B = 120 and a line step of 40, two lines start 20 below the top when centred and 40
        // below when at the bottom. The offset turns negative when the lines are higher than the
        // band.
        if (VA == vtaCenter) V0 = (B - (LH - FSettings->RowSpacing()) * Lines) / 2;
        if (VA == vtaBottom) V0 = B - (LH - FSettings->RowSpacing()) * Lines;
    }
    int Top = T.Top;
    String Line = First;
    for (int k = 0; k < Lines; ++k) {
        if (k > 0) Line = GetNextLine(Rest, FGrid.Multilinecells());
        const int W = FCanvas->TextWidth(Line);
        const int X = AL == taRightJustify ? T.Right - Inset - W
                      : AL == taCenter     ? T.Left + (T.Right - T.Left - W) / 2
                                           : T.Left + Inset;
        FCanvas->TextRect(T, X, Top - V0, Line);
        if (k == 0) {
            Top -= V0;
            V0 = 0;
        }
        Top -= LH - FSettings->RowSpacing();
    }
}

void TGridPages::PrintCellObject(int RC, int Row, TCellGraphic* G, const TRect& GR) {
    switch (G->CellType()) {
    case ctBitmap:
        if (TBitmap* Bmp = FGrid.GetBitmap(RC, Row)) PrintBitmap(FCanvas, GR, Bmp);
        break;
    case ctIcon:
        if (TIcon* Icon = G->Icon(); Icon != nullptr && !Icon->Empty()) {
            ICONINFO Info;
            if (!GetIconInfo(Icon->Handle(), &Info)) break;
            // The mask is copied first, leaving black where the icon is solid and white around it.
            // The colours are then XORed in: on black they show as they are, and black pixels
            // leave the white around. A missing colour bitmap is skipped by StretchPrintBits.
            StretchPrintBits(FCanvas, GR, Info.hbmMask, Icon->Width(), Icon->Height(), 0x00CC0020 /* SRCCOPY */);
            StretchPrintBits(FCanvas, GR, Info.hbmColor, Icon->Width(), Icon->Height(), 0x00660046 /* SRCINVERT */);
            // GetIconInfo creates both bitmaps for the caller, who has to delete them.
            if (Info.hbmMask) DeleteObject(Info.hbmMask);
            if (Info.hbmColor) DeleteObject(Info.hbmColor);
        }
        break;
    case ctImageList:
    case ctDataImage: {
        TImageList* Images = FGrid.GridImages();
        if (Images == nullptr) break;
        int Index = G->CellIndex();
        if (G->CellType() == ctDataImage) {
            try {
                Index = FGrid.Ints(RC, Row);
            } catch (const EVerAvurError&) {
                Index = 0;   // a cell that holds no number shows image 0, as on the screen
            }
        }
        PrintListImage(FCanvas, GR, Images, Index, FCanvas->Brush()->Color());
        break;
    }
    case ctImages: {
        TImageList* Images = FGrid.GridImages();
        TIntList* List = FGrid.GetCellImages(RC, Row);
        if (Images == nullptr || List == nullptr) break;
        const int IW = int(std::lround(Images->Width() * FPixel)), IH = int(std::lround(Images->Height() * FPixel));
        for (int k = 0; k < List->Count(); ++k) {
            TRect R = GR;
            // CellBoolean chooses between a row and a column of images. In a row starting at 500
            // with IW = 40, the image at k = 2 runs from 580 to 620.
            if (G->CellBoolean()) {
                R.Left = GR.Left + k * IW;
                R.Right = R.Left + IW;
            } else {
                R.Top = GR.Top - k * IH;
                R.Bottom = R.Top - IH;
            }
            PrintListImage(FCanvas, R, Images, (*List)[k], FCanvas->Brush()->Color());
        }
        break;
    }
    case ctFilePicture:
        if (TFilePicture* Pic = FGrid.GetFilePicture(RC, Row); Pic != nullptr && Pic->Width() > 0) {
            TBitmap Bmp;
            Bmp.SetSize(Pic->Width(), Pic->Height());
            Pic->DrawPicture(Bmp.Canvas(), TRect{0, 0, Pic->Width(), Pic->Height()});
            PrintBitmap(FCanvas, GR, &Bmp);
        }
        break;
    case ctPicture:
        if (TPicture* Pic = FGrid.GetPicture(RC, Row)) {
            TBitmap Bmp;
            Bmp.SetSize(Pic->Width(), Pic->Height());
            Bmp.Canvas()->Draw(0, 0, Pic->Graphic());
            PrintBitmap(FCanvas, GR, &Bmp);
        }
        break;
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox: {
        TRect Box = GR;
        // The box takes its height from the graphic's own size, so a full vertical alignment
        // doesn't stretch it; its width is still that of GR.
        Box.Bottom = Box.Top - int(std::lround(FGrid.GetCellGraphicSize(RC, Row).Y * FPixel));
        bool Checked = false;
        FGrid.GetCheckBoxState(RC, Row, Checked);
        unsigned State = DFCS_BUTTONCHECK;
        if (Checked) State |= DFCS_CHECKED;
        if (FGrid.ControlLook()->ControlStyle() == csFlat) State |= DFCS_FLAT;
        DrawFrameControl(FDC, &Box, DFC_BUTTON, State);
        break;
    }
    default: break;
    }
}

// The sides start from the print settings, lose the lines inside a merged cell, pass through
// GetCellPrintBorder and are last fitted to the page.
void TGridPages::PrintCellBorders(int i, int RC, int Row, TRect R, int CW, int CH, int B, int Y) {
    bool Top = false, Left = false, Right = false, Bottom = false;
    switch (FSettings->Borders()) {
    case pbSingle:
    case pbDouble: Top = Left = Right = Bottom = true; break;
    case pbHorizontal:
    case pbAroundHorizontal: Top = Bottom = true; break;
    case pbVertical:
    case pbAroundVertical: Left = Right = true; break;
    default: break;
    }
    const TPoint Ext = FGrid.CellExt(RC, Row);
    // For two cells merged side by side with single borders, the base has an Ext.X of 1 and loses
    // left and right here, then gets top and left back below. If the covered cell has an Ext.X of
    // 0 it loses only its left line, so together they draw the outline.
    if (Ext.X > 0) Left = Right = false;
    if (Ext.Y > 0) Top = Bottom = false;
    const bool Base = FGrid.IsBaseCell(RC, Row);
    if (!Base && FGrid.IsYMergedCell(RC, Row) && Ext.Y == 0) Top = false;
    if (!Base && FGrid.IsXMergedCell(RC, Row) && Ext.X == 0) Left = false;
    if (Base && FGrid.IsMergedCell(RC, Row) &&
        (FSettings->Borders() == pbSingle || FSettings->Borders() == pbDouble))
        Top = Left = true;
    TCellBorders Borders;
    if (Top) Borders += TCellBorders{cbTop};
    if (Left) Borders += TCellBorders{cbLeft};
    if (Right) Borders += TCellBorders{cbRight};
    if (Bottom) Borders += TCellBorders{cbBottom};
    FCanvas->Pen()->Assign(FPen.get());
    // Pen and sides can both be changed for this cell, so the pen is loaded from FPen before and
    // again after the lines are drawn.
    FGrid.GetCellPrintBorder(RC, Row, FCanvas->Pen(), Borders);
    R = TRect{FState.ColOffsets[i], Y, FState.ColOffsets[i] + CW, Y - CH};
    if (R.Right > FW) R.Right = FState.ColOffsets[FC2 + 1];
    // A merged cell reaching below the footer's edge is cut to this row's band. Its bottom line is
    // dropped, because the cell does not end there.
    if (R.Bottom < FHb + FSettings->FooterSize()) {
        R.Bottom = Y - B;
        Borders -= TCellBorders{cbBottom};
    }
    auto Line = [&](int X1, int Y1, int X2, int Y2) {
        FCanvas->MoveTo(X1, Y1);
        FCanvas->LineTo(X2, Y2);
    };
    if (Borders.contains(cbTop)) Line(R.Left, R.Top, R.Right, R.Top);
    if (Borders.contains(cbLeft)) Line(R.Left, R.Top, R.Left, R.Bottom);
    if (Borders.contains(cbRight)) Line(R.Right, R.Top, R.Right, R.Bottom);
    if (Borders.contains(cbBottom)) Line(R.Left, R.Bottom, R.Right, R.Bottom);
    FCanvas->Pen()->Assign(FPen.get());
}
