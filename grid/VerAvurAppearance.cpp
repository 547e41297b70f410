// How a cell looks before it is drawn, printed or edited: its colours, font and
// alignments, the text it shows, the room its graphic takes; how much room its content
// needs; and the fixed-cell colours that follow the platform's colour scheme.
#include <cmath>
#include <typeinfo>

#include "grid/VerAvur.h"
#include "grid/VerUtilText.h"
#include "grid/VerXPVS.h"
#include "grid/Zozuzori.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Icon.h"
#include "platform/gfx/ImageList.h"
#include "platform/gfx/TextLayout.h"
#include "platform/gfx/TextOut.h"
#include "platform/gfx/Themes.h"
#include "platform/ui/controls/RichEdit.h"
#include "platform/ole/ComObj.h"
#include "platform/rtl/Format.h"

// ---- colours, font and alignments ----

void TRedIzevozUvuv::GetVisualProperties(int ACol, int ARow, TGridDrawState& AState, bool Print, bool Select,
                                         bool Remap, TBrush* ABrush, TColor& AColorTo, TFont* AFont,
                                         TAlignment& HA, TVAlignment& VA, bool&) {
    // The look is built in layers, each able to override the one before: font source, the cell's
    // own settings, bands, fixed-cell colours, the colour hook, and last the selection. RC
    // addresses the cell's content and settings, while ACol remains the position used for the
    // band, selection and current-cell tests.
    const int RC = Remap ? RemapCol(ACol) : ACol;
    const int FixedC = GetFixedColsEx(), FixedR = GetFixedRowsEx();
    const bool InFixedLine = DisplColIndex(ACol) < FixedC || ARow < FixedR;

    // Fixed cells and normal cells have separate fonts, and printing has its own pair unless the
    // print settings ask for the display fonts.
    TFont* Source = InFixedLine ? FFixedFont.get() : Font();
    if (Print && !FPrintSettings->UseDisplayFont())
        Source = InFixedLine ? FPrintSettings->FixedFont() : FPrintSettings->Font();
    // The font is copied into the caller's object, so the changes made to AFont below do not reach
    // the grid's or the print settings' own fonts.
    AFont->Assign(Source);

    // Here clNone means that nothing has set a colour yet. A cell colour that is still clNone
    // after the settings lets the bands or the grid colour decide.
    TColor Brush = clNone;
    AColorTo = clNone;
    // Each setting has its own value for not set: clNone for colours, empty for style and name, 0
    // for size. Those leave the font as assigned above.
    if (const TCellProperties* P = CellSettings(RC, ARow)) {
        Brush = P->BrushColor();
        if (P->FontColor() != clNone) AFont->SetColor(P->FontColor());
        if (!P->FontStyle().empty()) AFont->SetStyle(P->FontStyle());
        if (P->FontSize() != 0) AFont->SetSize(P->FontSize());
        if (!P->FontName().empty()) AFont->SetName(P->FontName());
        AColorTo = P->BrushColorTo();
    }
    if (Brush == clNone) {
        // On screen active bands always count; on paper they count only if the bands themselves
        // are marked for printing.
        Brush = Color();
        // Bands colour the normal rows between the fixed rows and the footers, between
        // the fixed columns and the fixed right columns.
        const bool Banded = FBands->Active() && (FBands->Print() == Print || !Print) && ACol >= FixedC &&
                            ACol < GetColCountEx() - FFixedRightCols && ARow >= FixedR &&
                            ARow < GetRowCountEx() - FFixedFooters;
        // The pattern repeats every Period rows, counted from the first normal row. With one fixed
        // row, a primary length of 2 and a secondary of 1, rows 1 and 2 are primary, row 3 is
        // secondary and row 4 starts again. Two zero lengths give a Period of 0, which must not
        // reach the remainder below.
        const int Period = FBands->PrimaryLength() + FBands->SecondaryLength();
        if (Banded && Period > 0)
            Brush = (ARow - FixedR) % Period < FBands->PrimaryLength() ? FBands->PrimaryColor()
                                                                         : FBands->SecondaryColor();
    }
    ABrush->SetColor(Brush);

    // On screen a fixed cell takes the fixed colours even where its settings or a band chose
    // others. This comes before the colour hook, which can still change them. Printed fixed cells
    // keep the colours found so far.
    const bool Fixed = CellIsFixed(RC, ARow) || ACol < FixedC || ARow < FixedR;
    if (Fixed && !Print) {
        ABrush->SetColor(FixedColor());
        AFont->SetColor(FFixedFont->Color());
        AState += TGridDrawState{gdFixed};
    }
    if (Print)
        GetCellPrintColor(RC, ARow, AState, ABrush, AFont);
    else
        GetCellColor(RC, ARow, AState, ABrush, AFont);
    // Whether the selection took part: asked again without it, in the state this gives
    // back, the same steps would follow.
    const TGridDrawState Entered = AState;
    // Set when a selected look was drawn for a picked row, a picked column or an ordinary
    // selection; it feeds the SelectFree answer at the end.
    bool SelectActed = false;

    auto DrawSelected = [&](bool Only) {
        // Selection colours of clNone leave the platform's highlight colours.
        ABrush->SetColor(FSelectionColor != clNone ? FSelectionColor : clHighlight);
        // A text colour of clNone falls back separately from the background, so one custom
        // selection colour can be combined with one of the platform's.
        AFont->SetColor(FSelectionTextColor != clNone ? FSelectionTextColor : clHighlightText);
        if (Only)
            AState = TGridDrawState{gdSelected};
        else
            AState += TGridDrawState{gdSelected};
    };
    // Rows or columns picked one by one: the set decides, except for the current line
    // while a plain range is being dragged out, where the drag's own selection shows.
    const bool Ranging = FMouseRangeSelecting;
    // Picked rows and columns change the look of normal cells on screen only, and only if the
    // caller asked for the selection and the grid shows it.
    const bool OwnLook = !Fixed && !Print && Select && FShowSelection;
    if (OwnLook && FMouseActions->DisjunctRowSelect()) {
        // With persistent row selection the set is asked for the row number that RemapRowInv
        // gives, otherwise for the row as displayed.
        const int RS = FMouseActions->RowSelectPersistent() ? RemapRowInv(ARow) : ARow;
        const bool InSet = RowInSelectSet(RS);
        // A picked row is drawn selected unless it is the current row during a drag. During a
        // drag, a row outside the set is drawn selected if the incoming state already says so.
        if ((InSet && !(Ranging && ARow == Row())) || (Ranging && !InSet && AState.contains(gdSelected))) {
            // Passing true replaces the whole state with gdSelected alone, so a focused or fixed
            // flag does not survive for picked rows and columns.
            DrawSelected(true);
            SelectActed = true;
        }
    }
    if (OwnLook && FMouseActions->DisjunctColSelect()) {
        // The column set is asked with the displayed column, without the remapping that persistent
        // rows get.
        const bool InSet = ColInSelectSet(ACol);
        if ((InSet && !(Ranging && ACol == Col())) || (Ranging && !InSet && AState.contains(gdSelected))) {
            DrawSelected(true);
            SelectActed = true;
        }
    }
    const bool Disjunct = FMouseActions->DisjunctRowSelect() || FMouseActions->DisjunctColSelect();
    // Where rows or columns are picked one by one, IsSelected is not consulted, because the
    // current range would otherwise light up cells that were not picked.
    const bool ShownSelected = Select && !Print && FShowSelection && !Fixed && !Disjunct && IsSelected(ACol, ARow);
    // Here gdSelected is added to the state rather than replacing it, so a focused cell remains
    // marked as focused.
    if (ShownSelected || (Ranging && AState.contains(gdSelected))) DrawSelected(false);
    SelectActed = SelectActed || ShownSelected;
    // Cells picked one by one: only those in the list look selected, on screen.
    if (!Print && FMouseActions->DisjunctCellSelect()) {
        // The list has the last word: a listed cell is drawn selected whatever the steps above
        // decided.
        if (GetSelectedCells(ACol, ARow)) {
            DrawSelected(false);
        } else if (ACol == Col() && ARow == Row()) {
            // The current cell, when it is not in the list, loses its selected flag and goes back
            // to the grid's plain colours, so that being current is not mistaken for being picked.
            AState -= TGridDrawState{gdSelected};
            ABrush->SetColor(Color());
            AFont->SetColor(Font()->Color());
        }
    }

    // Both alignments arrive in one int, horizontal in the low byte and vertical above it, as
    // GetCellAlignment packs them.
    const int Align = GetCellAlignment(RC, ARow);
    HA = TAlignment(Align & 0xFF);
    VA = TVAlignment(Align >> 8);
    // A descendant may answer otherwise with the selection and without it.
    FCellLooks.SelectFree = !Print && Remap && !SelectActed && AState == Entered &&
                            typeid(*this) == typeid(TRedIzevozUvuv);
}

// Later sources win: left by default, right for numbers when automatic alignment is on, then the
// cell's settings, then GetCellAlign, which may change both alignments.
int TRedIzevozUvuv::GetCellAlignment(int ACol, int ARow) {
    TAlignment HA = taLeftJustify;
    TVAlignment VA = FVAlignment;
    if (FAutoNumAlign) {
        String S = GetCellEx(ACol, ARow);
        // A formula is aligned by the type of what CalcCell returns, not by its own text, which
        // starts with an equals sign.
        if (S.starts_with("=")) CalcCell(ACol, ARow, S);
        const TAutoType Kind = IsType(S);
        if (Kind == atNumeric || Kind == atFloat) HA = taRightJustify;
    }
    // A cell that has settings takes their horizontal alignment even if its text is a number. The
    // vertical one is not read from them.
    if (const TCellProperties* P = CellSettings(ACol, ARow)) HA = P->Alignment();
    GetCellAlign(ACol, ARow, HA, VA);
    // For example, a horizontal value of 1 and a vertical value of 2 give 1 + 2 * 256 = 513. The
    // caller gets 1 back from 513 & 0xFF and 2 from 513 >> 8.
    return int(HA) | (int(VA) << 8);
}

// This version evaluates nothing: S becomes the cell's text as GetCellEx returns it, whatever the
// caller passed in.
void TRedIzevozUvuv::CalcCell(int ACol, int ARow, String& S) { S = GetCellEx(ACol, ARow); }

// ---- the text shown ----

namespace {

// The grid's own formatted text of a cell, written into S.
void FormatCellText(TRedIzevozUvuv& Grid, int ACol, int ARow, String& S) {
    Grid.GetCellEx(ACol, ARow, S);
    // Without a format handler the text stays as read. The same holds below for text that is not a
    // number and for cells where the handler clears IsFloat.
    if (!Grid.OnGetFloatFormat) return;
    const TAutoType Kind = IsType(S);
    if (Kind != atNumeric && Kind != atFloat) return;
    bool IsFloat = true;
    // The handler starts from the grid's general format and may replace it for this cell.
    String Pattern = Grid.FloatFormat();
    Grid.OnGetFloatFormat(&Grid, ACol, ARow, IsFloat, Pattern);
    if (!IsFloat) return;
    try {
        // S is assigned only after both the conversion and the formatting have succeeded, so an
        // exception leaves the plain text in place.
        S = Format(Pattern, Grid.Floats(ACol, ARow));
    } catch (const Exception&) {
        // a value or a pattern that does not fit shows the text as it is
    }
}

}  // namespace

String TRedIzevozUvuv::GetFormattedCell(int ACol, int ARow) {
    String S;
    FormatCellText(*this, ACol, ARow, S);
    return S;
}

void TRedIzevozUvuv::SaveCell(int ACol, int ARow, String& S) {
    // S keeps its room from cell to cell: the exports read every cell into one string. A
    // grid of this very class formats the text straight into it; a descendant's own
    // GetFormattedCell is asked otherwise.
    if (!FExportFormatted)
        GetCellEx(ACol, ARow, S);
    else if (typeid(*this) == typeid(TRedIzevozUvuv))
        FormatCellText(*this, ACol, ARow, S);
    else
        S = GetFormattedCell(ACol, ARow);
    // A check box with an empty text is written as its true or false text, so its state is not
    // lost. A cell that has text keeps that text.
    bool State = false;
    if (S.empty() && GetCheckBoxState(ACol, ARow, State))
        S = State ? GetCheckTrue(ACol, ARow) : GetCheckFalse(ACol, ARow);
    // Markup is removed unless it is to be exported. Plain text columns are left alone because a
    // '<' there is ordinary text, and looking for one first spares other cells the stripping.
    if (!FExportMarkup && !PlainTextColumn(ACol) && S.find('<') != String::npos) S = HTMLStrip(S);
}

// Answers for the grid as a whole whether reading a cell gives its stored text unchanged. A
// descendant class, covered cells, a display text handler or float formatting in an export each
// make it false. The check box texts and the markup stripping of SaveCell are not part of this
// test.
bool TRedIzevozUvuv::SavesStoredText() {
    return typeid(*this) == typeid(TRedIzevozUvuv) && !TCellProperties::AnyCovered() && !OnGetDisplText &&
           !OnGetDisplWideText && (!FExportFormatted || !OnGetFloatFormat);
}

void TRedIzevozUvuv::ExportNotification(TGridExportState, int) {}
void TRedIzevozUvuv::ImportNotification(TGridImportState, int) {}

void TRedIzevozUvuv::LoadCell(int ACol, int ARow, const String& S) { SetCellEx(ACol, ARow, S); }

// ---- the room of a graphic ----

TCellGraphic* TRedIzevozUvuv::GetGraphicDetails(int ACol, int ARow, int& W, int& H, bool& DisplText,
                                                TCellHAlign& HA, TCellVAlign& VA) {
    // The results are set before the graphic is looked up, so a cell without one reports no room,
    // shows its text and returns null.
    W = H = 0;
    DisplText = true;
    HA = TCellHAlign(0);
    VA = TCellVAlign(0);
    TCellGraphic* G = GetCellGraphic(ACol, ARow);
    if (G == nullptr) return nullptr;
    // Without an image list both sizes are 0, so image types take no room instead of failing.
    const int ImageW = FGridImages != nullptr ? FGridImages->Width() : 0;
    const int ImageH = FGridImages != nullptr ? FGridImages->Height() : 0;
    switch (G->CellType()) {
    case ctBitmap:
        if (TBitmap* B = G->Bitmap()) W = B->Width(), H = B->Height();
        break;
    case ctIcon:
        if (TIcon* I = G->Icon()) W = I->Width(), H = I->Height();
        break;
    case ctImageList:
        W = ImageW, H = ImageH;
        break;
    case ctDataImage:
        W = ImageW, H = ImageH;
        // The cell's text is the number of the image, so it is hidden once there are images to
        // show in its place. Without an image list the number itself is shown.
        DisplText = FGridImages == nullptr;
        break;
    // These are painted over the cell's own rectangle, so they ask for no room of their own, and
    // the cell text must not be drawn a second time over them.
    case ctRotated:
    case ctRadio:
    case ctProgress:
        DisplText = false;
        break;
    case ctCheckBox:
        W = H = FControlLook->CheckSize();
        break;
    // The text of these cells holds the state of the box, so only the box is shown.
    case ctDataCheckBox:
    case ctVirtCheckBox:
        W = H = FControlLook->CheckSize();
        DisplText = false;
        break;
    case ctImages:
        if (FGridImages != nullptr) {
            // Three images of 16 by 16 take 48 by 16 side by side and 16 by 48 stacked.
            // DrawImageRow advances by the same steps, so the two must change together.
            const int N = G->Images() != nullptr ? G->Images()->Count() : 0;
            W = G->CellBoolean() ? N * ImageW : ImageW;
            H = G->CellBoolean() ? ImageH : N * ImageH;
        }
        break;
    case ctPicture:
    case ctFilePicture: {
        // The room of a picture can depend on the cell's present size, so that size is passed
        // along.
        const TPoint Cell = CellSize(ACol, ARow);
        const TPoint Size = G->GetPictureSize(Cell.X, Cell.Y, TPoint{0, 0});
        W = Size.X, H = Size.Y;
        break;
    }
    case ctButton:
    case ctBitButton: {
        // A button keeps its size packed in CellIndex, width in the low 16 bits and height in the
        // high 16. 60 by 20 is stored as 20 * 65536 + 60 = 1310780. The unsigned type keeps a
        // large height from turning negative when shifted.
        const auto Packed = static_cast<Cardinal>(G->CellIndex());
        W = int(Packed & 0xFFFF), H = int(Packed >> 16);
        break;
    }
    case ctProgressPie:
        // DrawCellGraphicPart draws the pie in a square of the same 20 pixels.
        W = H = 20;
        break;
    // The remaining types, such as nodes and comment marks, keep a size of 0 and leave the text
    // visible.
    default:
        break;
    }
    HA = G->CellHAlign();
    VA = G->CellVAlign();
    return G;
}

// ---- measuring ----

namespace {

// The lines of a text, split at line feeds, a carriage return before one dropped.
std::vector<String> AppearanceTextLines(const String& S) {
    // There is one more line than there are line feeds: "a\r\nb\n" gives "a", "b" and an empty
    // line. Even an empty text gives one empty line, which MeasureCellText counts on when it keeps
    // the first line alone.
    std::vector<String> Lines;
    size_t From = 0;
    for (;;) {
        const size_t LF = S.find('\n', From);
        String Line = S.substr(From, LF == String::npos ? String::npos : LF - From);
        if (!Line.empty() && Line.back() == '\r') Line.pop_back();
        Lines.push_back(Line);
        if (LF == String::npos) break;
        From = LF + 1;
    }
    return Lines;
}

}  // namespace

TPoint TRedIzevozUvuv::GetCellTextSize(int ACol, int ARow, bool WordWrapped) {
    // A growth of 0 measures in the cell's font at its normal size, without zoom.
    return MeasureCellText(ACol, ARow, WordWrapped, 0);
}

TPoint TRedIzevozUvuv::MeasureCellText(int ACol, int ARow, bool WordWrapped, int FontGrowth) {
    TCanvas* C = Canvas();
    // ACol is the real column here. GetCellRect and GetVisualProperties work with displayed
    // columns, so it is converted first; the latter maps it back because Remap is true.
    const int DCol = DisplColIndex(ACol);
    TRect CR = GetCellRect(DCol, ARow);
    String T = GetCellEx(ACol, ARow);
    const TTextType Kind = CellTextType(ACol, T);
    {
        TGridDrawState State;
        TColor ColorTo = clNone;
        TAlignment HA = taLeftJustify;
        TVAlignment VA = vtaTop;
        bool WW = false;
        // The canvas's own brush and font receive the cell's look, so all measuring below uses the
        // right font. They are not restored, so a caller that needs its own font must select it
        // again.
        GetVisualProperties(DCol, ARow, State, false, true, true, C->Brush(), ColorTo, C->Font(), HA, VA, WW);
        // The growth has to follow GetVisualProperties, which assigns the whole font and would
        // undo it.
        if (FontGrowth != 0) GrowFont(C->Font(), FontGrowth);
    }
    // A formula takes up the room of its result, not of the formula text.
    if (Kind == ttFormula) CalcCell(ACol, ARow, T);
    if (Kind == ttRTF) {
        // Rich text is measured by what it shows: its plain text in its own font, then
        // by what the rich edit lays out.
        TRichEdit* Rich = HiddenRichEdit();
        CellToRich(ACol, ARow, Rich);
        TTextAttributes* Format = Rich->SelAttributes();
        C->Font()->SetName(Format->Name());
        C->Font()->SetSize(Format->Size());
        C->Font()->SetStyle(Format->Style());
        // From here on the rich text is treated as plain text. The size found that way is a
        // fallback that the end of this method replaces if the rich edit can give its own.
        T = Rich->Text();
    }

    if (Kind == ttHTML) {
        CR.Left += FXYOffset.X;
        CR.Right -= FXYOffset.X;
        CR.Top += FXYOffset.Y;
        // The bottom is moved far down so that the height is not cut off at the present cell.
        // Without wrapping the right side is opened as well, so that lines break only where the
        // markup breaks them.
        CR.Bottom = 65535;
        if (!WordWrapped) CR.Right = 65535;
        String Anchor, Strip, Focus, ControlID, ControlValue, ControlType;
        int XSize = 0, YSize = 0, Links = 0, MouseLink = -1;
        TRect HoverRect{}, ControlRect{};
        HTMLDrawEx(C, T, CR, FGridImages, 0, 0, -1, -1, 1, false, true, false, true, true, false, !FEnhTextSize,
                   false, 1.0, FURLColor, clNone, clNone, TColor(0x808080), Anchor, Strip, Focus, XSize, YSize,
                   Links, MouseLink, HoverRect, ControlRect, ControlID, ControlValue, ControlType,
                   FPictureCache.get(), FPictureContainer, Handle());
        // The rectangle was narrowed by the offset on each side, so that is added back, plus two
        // spare pixels in both directions.
        return TPoint{XSize + 2 * FXYOffset.X + 2, YSize + 2 * FXYOffset.Y + 2};
    }

    if (Kind == ttUnicode) {
        const WideString W = DecodeWideStr(T);
        TRect R = CR;
        unsigned Flags = DT_CALCRECT | DT_NOPREFIX;
        // Wrapping of decoded wide text follows the grid's own settings, not the WordWrapped
        // argument.
        Flags |= (FWordWrap || FMultilinecells) ? DT_WORDBREAK : DT_SINGLELINE;
        const int Height = DrawTextExW(C->Handle(), W.c_str(), int(W.size()), &R, Flags, nullptr);
        // DT_CALCRECT draws nothing and moves the right edge of R to fit the text, so the distance
        // from the original left edge is the width.
        return TPoint{R.Right - CR.Left + 2 * FXYOffset.X, Height};
    }

    TPoint Size;
    int Widest = 0;
    if (WordWrapped) {
        // The text area is narrowed before measuring because the width decides where lines break,
        // and with that the height.
        CR.Left += FXYOffset.X + 2;
        CR.Right -= FXYOffset.X + 2;
        CR.Top += FXYOffset.Y + 2;
        CR.Bottom -= FXYOffset.Y + 2;
        // While the cell is edited, an empty last line counts too.
        if (EditorMode() && ACol == RemapCol(Col()) && ARow == Row() && T.ends_with("\n")) T += "w";
        TRect R = CR;
        const int Height = DrawTextEx(C->Handle(), T.c_str(), int(T.size()), &R,
                                      DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX, nullptr);
        Size = TPoint{R.Right - CR.Left + 2 * FXYOffset.X, Height + 2 * FXYOffset.Y};
    } else {
        std::vector<String> Lines = AppearanceTextLines(T);
        // Without multiline cells only the text before the first line feed counts.
        if (!FMultilinecells) Lines.resize(1);
        for (String& Line : Lines) {
            // A link shown without its protocol is measured without it too, or the column would
            // come out wider than the text it shows.
            if (Kind == ttText && FURLShow && !FURLFull && !PlainTextColumn(ACol)) StripURLProtocol(Line);
            Widest = std::max(Widest, C->TextWidth(Line));
        }
        // Each line counts with the same height, taken from letters that reach above and below the
        // middle. Three lines of 13 pixels with a vertical offset of 2 give 39 + 4 = 43.
        Size = TPoint{Widest + 2 * FXYOffset.X, int(Lines.size()) * C->TextHeight("gh") + 2 * FXYOffset.Y};
    }

    int Angle = 0;
    if (GetCellType(ACol, ARow) == ctRotated && IsRotated(ACol, ARow, Angle)) {
        const double A = Angle * M_PI / 180;
        // The width and height of the unturned text are projected through the angle. At 90 degrees
        // a text of 80 by 16 gives X1 = 0, Y1 = 16, X2 = 80 and Y2 = 0, so the cell needs 28 by
        // 92, the 12 being margin.
        const int X1 = std::abs(int(std::trunc(std::cos(A) * Size.X)));
        const int Y1 = std::abs(int(std::trunc(std::sin(A) * Size.Y)));
        const int X2 = std::abs(int(std::trunc(std::sin(A) * Size.X)));
        const int Y2 = std::abs(int(std::trunc(std::cos(A) * Size.Y)));
        Size = TPoint{std::abs(Y1 - X1) + 12, std::abs(Y2 - X2) + 12};
    }
    TPoint Required;
    // Widest is still 0 if the text was wrapped. If RichRequiredSize gives no size, the plain text
    // estimate stands.
    if (Kind == ttRTF && RichRequiredSize(Widest, Required))
        Size = TPoint{Required.X + 2 * FXYOffset.X, Required.Y + 2 * FXYOffset.Y};
    return Size;
}

void TRedIzevozUvuv::SetXYOffset(TPoint Value) {
    FXYOffset = Value;
    // Only a repaint follows. Columns and rows sized with the old offset keep their size until
    // they are sized again.
    Invalidate();
}

// ---- settings that change how cells look ----

void TRedIzevozUvuv::SetPlainTextColumn(int ACol, bool Value) {
    if (ACol < 0) return;
    // The list grows only when a column is switched on. Clearing a column past its end needs no
    // entry, and the columns skipped over while growing start as false.
    if (size_t(ACol) >= FPlainTextCols.size()) {
        if (!Value) return;
        FPlainTextCols.resize(size_t(ACol) + 1, false);
    }
    // An unchanged value returns early and saves a repaint.
    if (FPlainTextCols[size_t(ACol)] == Value) return;
    FPlainTextCols[size_t(ACol)] = Value;
    Invalidate();
}

void TRedIzevozUvuv::SetPlainText(bool Value) {
    if (FPlainText == Value) return;
    FPlainText = Value;
    Invalidate();
}

bool TRedIzevozUvuv::ShowsAsLink(int ACol, const String& T) const {
    // A column marked as plain text never shows links, even when its text is a URL.
    return FURLShow && !PlainTextColumn(ACol) && IsURL(T);
}

void TRedIzevozUvuv::SetURLShow(bool Value) {
    FURLShow = Value;
    Invalidate();
}

void TRedIzevozUvuv::SetURLFull(bool Value) {
    FURLFull = Value;
    // This setting shows only while links are drawn, so there is nothing to repaint otherwise.
    if (FURLShow) Invalidate();
}

void TRedIzevozUvuv::SetURLColor(TColor Value) {
    FURLColor = Value;
    if (FURLShow) Invalidate();
}

void TRedIzevozUvuv::SetLook(TGridLook Value) {
    if (FLook == Value) return;
    FLook = Value;
    Invalidate();
    // While the component is still being loaded, its footer is not updated here.
    if (!ComponentState().contains(csLoading)) UpdateFooter();
}

// ---- colours of the fixed cells ----

void TRedIzevozUvuv::SetBrioGradFrom(TColor Value) {
    // A system colour is turned into its RGB value at once, so the gradient keeps that value if
    // the system colour changes later.
    FBrioGradFrom = TColor(ColorToRGB(Value));
    Invalidate();
}

void TRedIzevozUvuv::SetBrioGradTo(TColor Value) {
    FBrioGradTo = TColor(ColorToRGB(Value));
    Invalidate();
}

void TRedIzevozUvuv::SetAutoThemeAdapt(bool Value) {
    FAutoThemeAdapt = Value;
    // Switching it off keeps the colours that were last taken over. Switching it on adapts each
    // time, even when it was on already.
    if (!Value) return;
    ThemeAdapt();
    Invalidate();
}

void TRedIzevozUvuv::ThemeAdapt() {
    // Scheme 0 is the result without active themes, on an older platform, or for a colour scheme
    // name that is not one of the three below.
    int Scheme = 0;
    const TThemeAPI& Themes = VerXPVS::ThemeAPI();
    // The order matters: the platform and the loaded flag are tested first, and each function
    // pointer is tested before it is called or relied on.
    if (::IsWinXP() && Themes.Loaded && Themes.IsThemeActive != nullptr && Themes.IsThemeActive() &&
        Themes.GetCurrentThemeName != nullptr) {
        char16_t FileName[255], ColorName[255], SizeName[255];
        // The lengths passed are those of the three buffers. A failure is raised as an exception
        // by OleCheck, before any colour has been changed.
        OleCheck(Themes.GetCurrentThemeName(FileName, 255, ColorName, 255, SizeName, 255));
        String Name;
        // Each character is narrowed to a char, which is enough because the names compared below
        // are plain ASCII.
        for (const char16_t* P = ColorName; *P != 0; ++P) Name.push_back(char(*P));
        if (Name == "NormalColor")
            Scheme = 1;
        else if (Name == "HomeStead")
            Scheme = 2;
        else if (Name == "Metallic")
            Scheme = 3;
    }
    struct SchemeColors {
        TColor From, To, Active, ActiveTo;
    };
    // The entries are indexed by Scheme, so their order must match the numbers assigned above.
    static const SchemeColors Schemes[] = {
        {TColor(0xFFFFFF), clBtnFace, TColor(0xFFFFFF), TColor(0xFFD9B3)},
        {TColor(0xFCE1CB), TColor(0xE0A57D), TColor(0x94E6FB), TColor(0x1595EE)},
        {TColor(0xCFF0EA), TColor(0x8CC0B1), TColor(0x94E6FB), TColor(0x1595EE)},
        {TColor(0xECE2E1), TColor(0xB39698), TColor(0x94E6FB), TColor(0x1595EE)},
    };
    const SchemeColors& S = Schemes[Scheme];
    FBrioGradFrom = S.From;
    // The first entry ends its gradient in a system colour, which has to be resolved to RGB; the
    // other entries already hold RGB values and pass through unchanged.
    FBrioGradTo = TColor(ColorToRGB(S.To));
    FActiveCellColor = S.Active;
    FActiveCellColorTo = S.ActiveTo;
}
