// The graphic stage of cell painting: a cell's object placed by its alignments and drawn
// in the grid's control look (check boxes, radio groups, tree node marks, progress
// bars, comment marks, push buttons, pictures, images and rotated text).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "grid/VerAvurGraphicPlace.h"
#include "grid/VerAvurPaint.h"
#include "grid/VerObjFilePicture.h"
#include "grid/VerUtilDraw.h"
#include "grid/VerUtilRotated.h"
#include "grid/VerXPVS.h"
#include "platform/gfx/Blit.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/FontObject.h"
#include "platform/gfx/FrameDraw.h"
#include "platform/gfx/Icon.h"
#include "platform/gfx/ImageList.h"
#include "platform/gfx/Picture.h"
#include "platform/gfx/TextOut.h"
#include "platform/rtl/Convert.h"
#include "platform/sys/Modules.h"

namespace {

// A bitmap of the program's resources drawn with its bottom-left colour see-through.
// Each is loaded once: check boxes and radio buttons stand in many cells.
void DrawResourceGlyph(TCanvas* C, const char* Name, int X, int Y) {
    // The map is created on first use and deliberately not destroyed, so no bitmap is released
    // during program shutdown. The transparent comparison lets a name be looked up without
    // building a string first.
    static auto& Loaded = *new std::map<std::string, std::unique_ptr<TBitmap>, std::less<>>;
    auto Found = Loaded.find(std::string_view(Name));
    if (Found == Loaded.end()) {
        auto Glyph = std::make_unique<TBitmap>();
        // A null module name stands for the program's own executable, which must contain the
        // resource.
        Glyph->LoadFromResourceName(GetModuleHandle(nullptr), Name);
        Glyph->SetTransparent(true);
        Found = Loaded.emplace(Name, std::move(Glyph)).first;
    }
    // The map still owns the bitmap; the canvas only borrows it for this call.
    C->Draw(X, Y, Found->second.get());
}

// A glyph of the control look, its corner colour see-through; an empty one draws nothing.
void DrawLookGlyph(TCanvas* C, TBitmap* Glyph, int X, int Y) {
    if (Glyph->Empty()) return;
    // The transparency is set on the look's own bitmap, and again at each drawing, because that
    // bitmap can be replaced between two drawings.
    Glyph->SetTransparent(true);
    Glyph->SetTransparentMode(tmAuto);
    C->Draw(X, Y, Glyph);
}

// One background part of the visual styles, its theme opened on Window for this drawing.
void DrawThemePart(HWND Window, HDC DC, const char16_t* ClassName, int Part, int State, const TRect& R) {
    const TThemeAPI& Themes = VerXPVS::ThemeAPI();
    // Without the theme library, or without a theme for this class, nothing is drawn and the
    // caller is not told.
    if (!Themes.Loaded || Themes.OpenThemeData == nullptr) return;
    HTHEME Theme = Themes.OpenThemeData(Window, ClassName);
    if (Theme == nullptr) return;
    Themes.DrawThemeBackground(Theme, DC, Part, State, &R, nullptr);
    // The handle is opened and closed in the same call, so none is kept across a change of theme.
    Themes.CloseThemeData(Theme);
}

// A push button of a cell as the classic look draws it, frame and caption, drawn once
// into a bitmap and copied from there after: the Read and Write buttons of a parameter
// tree stand in every row alike. Its face is opaque, so the picture does not depend on
// what lies under it.
struct TButtonPicture {
    // All fields before Picture form the key by which a finished button is found again. Anything
    // new that affects how the button looks has to be added here and to the comparison in
    // DrawButtonPicture, or buttons would share the wrong picture.
    int Width = 0, Height = 0;
    unsigned State = 0;
    int Inset = 0;
    String Caption;
    LOGFONT Font;
    COLORREF TextColor = 0;
    int CharExtra = 0;
    std::unique_ptr<TBitmap> Picture;
};

bool SameLogFont(const LOGFONT& A, const LOGFONT& B) {
    // The fields are compared one by one because the bytes after the end of the face name may
    // differ between equal fonts; strncmp stops at the terminator.
    return A.lfHeight == B.lfHeight && A.lfWidth == B.lfWidth && A.lfEscapement == B.lfEscapement &&
           A.lfOrientation == B.lfOrientation && A.lfWeight == B.lfWeight && A.lfItalic == B.lfItalic &&
           A.lfUnderline == B.lfUnderline && A.lfStrikeOut == B.lfStrikeOut && A.lfCharSet == B.lfCharSet &&
           A.lfOutPrecision == B.lfOutPrecision && A.lfClipPrecision == B.lfClipPrecision &&
           A.lfQuality == B.lfQuality && A.lfPitchAndFamily == B.lfPitchAndFamily &&
           std::strncmp(A.lfFaceName, B.lfFaceName, LF_FACESIZE) == 0;
}

// Whether a button may come from a picture: a screen or bitmap canvas under the plain
// mapping, neither recorded nor printed nor mirrored, and a button large enough for its
// frame to cover it.
bool ButtonFromPicture(HDC DC, bool Mirrored, const TRect& GR) {
    if (Mirrored || DC == nullptr || DC->Recorder != nullptr || DC->State().Path.Recording) return false;
    if (GetMapMode(DC) != MM_TEXT || GetDeviceCaps(DC, TECHNOLOGY) != DT_RASDISPLAY) return false;
    // DrawButtonPicture reads the selected font without testing it, so a context without one is
    // turned away here.
    return GR.Width() >= 4 && GR.Height() >= 4 && DC->State().Font != nullptr;
}

// Draws the button's frame in State and its caption Inset pixels inside, in the font,
// text colour and character spacing DC has selected.
void DrawButtonPicture(HDC DC, const TRect& GR, unsigned State, int Inset, const String& Caption) {
    constexpr size_t Kept = 16;
    static auto& Pictures = *new std::vector<TButtonPicture>;
    // The slot to be replaced next once the list is full. Slots are reused in turn: the 17th
    // different button takes slot 0, the 18th slot 1.
    static size_t Next = 0;
    // The key is read from the target context, which must therefore already have its font, text
    // colour and spacing set.
    const LOGFONT& Font = DC->State().Font->LogFont;
    const COLORREF TextColor = GetTextColor(DC);
    const int CharExtra = DC->State().CharExtra;
    const int W = GR.Width(), H = GR.Height();
    const TButtonPicture* Found = nullptr;
    for (const TButtonPicture& B : Pictures)
        if (B.Width == W && B.Height == H && B.State == State && B.Inset == Inset && B.TextColor == TextColor &&
            B.CharExtra == CharExtra && B.Caption == Caption && SameLogFont(B.Font, Font)) {
            Found = &B;
            break;
        }
    if (Found == nullptr) {
        // The values are given in the order of the fields in TButtonPicture, so the two must be
        // kept in step.
        TButtonPicture B{W, H, State, Inset, Caption, Font, TextColor, CharExtra, std::make_unique<TBitmap>()};
        B.Picture->SetSize(W, H);
        HDC Own = B.Picture->Canvas()->Handle();
        TRect Frame{0, 0, W, H};
        DrawFrameControl(Own, &Frame, DFC_BUTTON, State);
        // The bitmap has a context of its own that knows nothing of the target's settings, so
        // font, colour and spacing are set there again.
        HFONT Made = CreateFontIndirect(&Font);
        HGDIOBJ Old = SelectObject(Own, Made);
        SetTextColor(Own, TextColor);
        SetTextCharacterExtra(Own, CharExtra);
        SetBkMode(Own, TRANSPARENT);
        // Coordinates are relative to the bitmap, not to the cell, so the picture can be used at
        // any position.
        TRect Text{Inset, Inset, W - Inset, H - Inset};
        DrawText(Own, Caption.c_str(), int(Caption.size()), &Text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        // The old font goes back first, since a font must not be deleted while it is selected into
        // a context.
        SelectObject(Own, Old);
        DeleteObject(Made);
        if (Pictures.size() < Kept) {
            Pictures.push_back(std::move(B));
            // The address is taken after the insertion, because growing the vector may move its
            // elements.
            Found = &Pictures.back();
        } else {
            TButtonPicture& Slot = Pictures[Next++ % Kept];
            Slot = std::move(B);
            Found = &Slot;
        }
    }
    BitBlt(DC, GR.Left, GR.Top, W, H, Found->Picture->Canvas()->Handle(), 0, 0, SRCCOPY);
}

bool ThemesActive() {
    const TThemeAPI& Themes = VerXPVS::ThemeAPI();
    return Themes.Loaded && Themes.IsThemeActive != nullptr && Themes.IsThemeActive();
}

void ControlLine(TCanvas* C, int X1, int Y1, int X2, int Y2) {
    C->MoveTo(X1, Y1);
    C->LineTo(X2, Y2);
}

}  // namespace

int TRedIzevozUvuv::PaintInts(int ACol, int ARow) {
    try {
        return Ints(ACol, ARow);
    } catch (const Exception&) {
        return 0;  // a text that is no number paints as 0 rather than failing every repaint
    }
}

void TRedIzevozUvuv::DrawCellGraphicPart(TCellPaint& P) {
    TCellGraphic* G = P.G;
    TCanvas* C = P.Canvas;
    const TRect& R = P.R;
    const int RC = P.RC, ARow = P.ARow;
    // Text gets a gap of two pixels beside the graphic: a width of 40 becomes 42. Zero or less
    // means there is no text to keep clear of and is passed on unchanged.
    const int TextRoom = P.TextWidth > 0 ? P.TextWidth + 2 : P.TextWidth;
    // GR is the place of a graphic of the measured size. Types that use the whole cell, such as
    // rotated text, nodes, radio groups, progress bars and comment marks, work from the cell's
    // rectangle instead.
    const TRect GR = PlaceCellGraphic(R, P.GW, P.GH, TextRoom, P.GHA, P.HA, P.GVA);

    switch (G->CellType()) {
    case ctBitmap:
        DrawCellBitmap(P, GR);
        break;
    case ctIcon:
        if (TIcon* I = G->Icon()) C->Draw(GR.Left, GR.Top, I);
        break;
    case ctImageList:
        if (FGridImages != nullptr) FGridImages->Draw(C, GR.Left, GR.Top, G->CellIndex(), true);
        break;
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
        DrawCellCheckBox(P, GR, TextRoom);
        break;
    case ctRotated:
        DrawRotatedText(P);
        break;
    case ctDataImage:
        if (FGridImages != nullptr) {
            // The number in the cell is added to the object's base index, so the text 3 with a
            // base of 10 shows image 13. An index outside the list draws nothing, and text that is
            // no number counts as 0.
            const int Index = PaintInts(RC, ARow) + G->CellIndex();
            if (Index >= 0 && Index < FGridImages->Count()) FGridImages->Draw(C, GR.Left, GR.Top, Index, true);
        }
        break;
    case ctNode:
        DrawNodeMark(P);
        break;
    case ctRadio: {
        bool CanEdit = true;
        GetCellReadOnly(RC, ARow, CanEdit);
        // The number of buttons comes from this list and the captions from the object's
        // RadioItems. Without a list there are no buttons.
        TStrings* Items = GetRadioStrings(RC, ARow);
        DrawRadioGlyph(P, R, Items != nullptr ? Items->Count() : 0, G->CellIndex(), G->RadioItems(), !CanEdit,
                       G->CellBoolean());
        break;
    }
    case ctImages:
        DrawImageRow(P, GR);
        break;
    case ctPicture:
        if (TPicture* Pic = G->Picture(); Pic != nullptr && Pic->Graphic() != nullptr) {
            // For pictures CellAngle carries the stretch mode. Without stretching the picture is
            // drawn in its own size from the corner of GR, otherwise it is fitted to GR.
            if (G->CellAngle() == noStretch)
                C->Draw(GR.Left, GR.Top, Pic->Graphic());
            else
                C->StretchDraw(GR, Pic->Graphic());
        }
        break;
    case ctFilePicture:
        if (TFilePicture* Pic = G->FilePicture()) Pic->DrawPicture(C, GR);
        break;
    case ctProgress:
        DrawProgressBar(P);
        break;
    case ctComment:
        DrawCellComment(P);
        break;
    case ctButton:
    case ctBitButton:
        DrawCellButton(P, GR);
        break;
    case ctProgressPie:
        // For a pie CellAngle is passed on as its value, and the object slot holds its colour,
        // black if none is set.
        DrawProgressPie(C, TRect{GR.Left, GR.Top, GR.Left + 20, GR.Top + 20}, G->CellObjectSlot().Color(clBlack),
                        G->CellAngle());
        break;
    default:
        break;
    }
}

// A bitmap at the object's place; a transparent one has its bottom-left colour replaced
// by the cell's background, the selection colour in a selected cell without the focus.
void TRedIzevozUvuv::DrawCellBitmap(TCellPaint& P, const TRect& GR) {
    TCanvas* C = P.Canvas;
    TBitmap* B = P.G->Bitmap();
    if (B == nullptr || B->Empty()) return;
    if (!P.G->CellTransparent()) {
        C->Draw(GR.Left, GR.Top, B);
        return;
    }
    // With row selection, a cell right of the fixed columns also counts as selected when its row
    // is in the selected set, even if its state does not say so.
    const bool Selected = P.S.contains(gdSelected) ||
                          (Options().contains(goRowSelect) && P.RC >= GetFixedColsEx() && RowInSelectSet(P.ARow));
    // The replacement is made in a work bitmap, so the object's own bitmap keeps its original
    // colours and can be drawn on another background next time.
    TBitmap Work;
    Work.SetSize(P.GW, P.GH);
    const TColor Back = Selected && !P.S.contains(gdFocused) ? FSelectionColor : C->Brush()->Color();
    Work.Canvas()->Brush()->SetColor(Back);
    const TRect Whole{0, 0, P.GW, P.GH};
    // The colour to be replaced is read from pixel (0, 0) of the bitmap, and every pixel of that
    // colour takes the brush colour set above.
    Work.Canvas()->BrushCopy(Whole, B->Canvas(), Whole, B->Canvas()->Pixels(0, 0));
    C->CopyRect(GR, Work.Canvas(), Whole);
}

// A check box placed by the text's alignment; a data check box shows the cell text's
// state, the others the object's.
void TRedIzevozUvuv::DrawCellCheckBox(TCellPaint& P, const TRect& GR, int TextRoom) {
    TCellGraphic* G = P.G;
    const int RC = P.RC, ARow = P.ARow;
    // Here both the data and the virtual check box count as data, since both take their state from
    // the cell's text.
    const bool Data = G->CellType() != ctCheckBox;
    const TRect Box = PlaceCheckGlyph(P.R, GR, P.GW, TextRoom, P.HA, !Data);
    bool CanEdit = true;
    GetCellReadOnly(RC, ARow, CanEdit);
    // The text must equal the cell's true text exactly. Any other text shows the box as unchecked,
    // not only the false text.
    const bool Checked = Data ? GetCellEx(RC, ARow) == GetCheckTrue(RC, ARow) : G->CellBoolean();
    DrawCheckGlyph(P.Canvas, Box, Checked, CanEdit, FControlLook->ControlStyle());
}

// The cell text turned by the object's angle.
void TRedIzevozUvuv::DrawRotatedText(TCellPaint& P) {
    TCanvas* C = P.Canvas;
    const int Angle = P.G->CellAngle();
    const String Text = GetCellEx(P.RC, P.ARow);
    // Turned text is placed in the cell as it shows, on the plain canvas, so that it
    // reads the right way round in a grid laid out right to left.
    TRect Shown = P.R;
    // The scope stays alive until the method returns, so all placing and drawing below happens
    // under it.
    TPlainTextScope Plain(this, Shown);
    // CalcTextPos moves Origin to where the turned text starts, while Shown is kept as the cell
    // area for clipping.
    TRect Origin = Shown;
    CalcTextPos(C, Origin, Angle, Text, Plain.Alignment(P.HA), P.VA);
    HDC DC = C->Handle();  // the canvas's font and colours realised first
    LOGFONT Description;
    GetFontObject(C->Font()->Handle(), sizeof Description, &Description);
    // The font description counts in tenths of a degree, so 90 degrees become 900. Both fields get
    // the same value to turn the characters along with the line.
    Description.lfEscapement = Description.lfOrientation = Angle * 10;
    HFONT Rotated = CreateFontIndirect(&Description);
    HGDIOBJ Previous = SelectObject(DC, Rotated);
    SetTextAlign(DC, TA_LEFT | TA_TOP);
    TRect Clip = Shown;
    // Turned text can run past the cell, so it is cut off two pixels inside the border.
    InflateRect(&Clip, -2, -2);
    SetBkMode(DC, TRANSPARENT);
    ExtTextOut(DC, Origin.Left, Origin.Top, ETO_CLIPPED, &Clip, Text.c_str(), unsigned(Text.size()), nullptr);
    // The previous font must be selected again before the turned one can be deleted.
    SelectObject(DC, Previous);
    DeleteObject(Rotated);
}

// The grid images the object lists, side by side or one under the other.
void TRedIzevozUvuv::DrawImageRow(TCellPaint& P, const TRect& GR) {
    TIntList* List = P.G->Images();
    if (FGridImages == nullptr || List == nullptr) return;
    const bool SideBySide = P.G->CellBoolean();
    int X = GR.Left, Y = GR.Top;
    for (int k = 0; k < List->Count(); ++k) {
        FGridImages->Draw(P.Canvas, X, Y, List->GetInteger(k), true);
        // Each step is the size of one list image, with no gap, which matches the room that
        // GetGraphicDetails reports.
        if (SideBySide)
            X += FGridImages->Width();
        else
            Y += FGridImages->Height();
    }
}

// The comment mark in the cell's corner, in the object's own colour or the look's.
void TRedIzevozUvuv::DrawCellComment(TCellPaint& P) {
    const TColor Look = FControlLook->CommentColor();
    // A look colour of clNone turns the marks off altogether, including those that have a colour
    // of their own.
    if (Look == clNone) return;
    // A comment object keeps its colour in CellAngle.
    const TColor Own = TColor(P.G->CellAngle());
    DrawCommentMark(P.Canvas, P.R, Own != clNone ? Own : Look);
    // The brush is left with the grid's colour afterwards, not with the colour it had on entry.
    P.Canvas->Brush()->SetColor(Color());
}

void TRedIzevozUvuv::DrawCheckGlyph(TCanvas* Canvas, const TRect& Rect, bool Checked, bool Enabled,
                                    TControlStyle Style) {
    TCanvas* C = Canvas;
    // With this option a box that cannot be changed is drawn as if it could; only the look is
    // affected.
    if (FControlLook->NoDisabledCheckRadioLook()) Enabled = true;
    const int Size = FControlLook->CheckSize();
    switch (Style) {
    case csClassic:
    case csFlat: {
        TRect Box;
        // The box is centred in Rect by whole pixels: a size of 15 in a width of 20 starts 5 / 2 =
        // 2 pixels in. The resource, glyph and theme styles start at the corner of Rect instead.
        Box.Left = Rect.Left + (Rect.Right - Rect.Left - Size) / 2;
        Box.Top = Rect.Top + (Rect.Bottom - Rect.Top - Size) / 2;
        Box.Right = Box.Left + Size;
        Box.Bottom = Box.Top + Size;
        unsigned State = DFCS_BUTTONCHECK;
        if (Checked) State |= DFCS_CHECKED;
        if (Style == csFlat) State |= DFCS_FLAT;
        if (!Enabled) State |= DFCS_INACTIVE;
        DrawFrameControl(C->Handle(), &Box, DFC_BUTTON, State);
        break;
    }
    case csWinXP:
        // Each combination of checked and enabled has its own resource bitmap, drawn in its
        // natural size.
        DrawResourceGlyph(C, Checked ? (Enabled ? "RUZCHK05" : "RUZCHK07") : (Enabled ? "RUZCHK06" : "RUZCHK08"),
                          Rect.Left, Rect.Top);
        break;
    case csBrio:
        DrawResourceGlyph(C, Checked ? (Enabled ? "RUZCHK01" : "RUZCHK03") : (Enabled ? "RUZCHK02" : "RUZCHK04"),
                          Rect.Left, Rect.Top);
        break;
    case csGrey3D: {
        C->Brush()->SetColor(Enabled ? clBtnFace : clBtnShadow);
        C->Pen()->SetColor(clBtnFace);
        C->Rectangle(Rect);
        // The light colour runs along the left and top, the dark one along the right and bottom.
        // Each line continues from where the last one ended, so the order of these calls matters.
        C->Pen()->SetColor(clBtnHighlight);
        C->MoveTo(Rect.Left, Rect.Bottom);
        C->LineTo(Rect.Left, Rect.Top);
        C->LineTo(Rect.Right, Rect.Top);
        C->Pen()->SetColor(clBtnShadow);
        C->LineTo(Rect.Right, Rect.Bottom);
        C->LineTo(Rect.Left, Rect.Bottom);
        if (Checked) {
            // The mark is a short upright stroke and a long diagonal, each drawn twice one pixel
            // apart to make it thicker.
            const int M = Size / 2;
            C->Pen()->SetColor(Enabled ? FControlLook->Color() : TColor(0x808080));
            C->Pen()->SetWidth(1);
            ControlLine(C, Rect.Left + 2, Rect.Top + M, Rect.Left + 2, Rect.Bottom - 2);
            ControlLine(C, Rect.Left + 3, Rect.Top + M - 1, Rect.Left + 3, Rect.Bottom - 3);
            ControlLine(C, Rect.Left + 2, Rect.Bottom - 2, Rect.Right - 2, Rect.Top + 2);
            ControlLine(C, Rect.Left + 3, Rect.Bottom - 2, Rect.Right - 1, Rect.Top + 2);
        }
        break;
    }
    case csGlyph:
        DrawLookGlyph(C, Checked ? FControlLook->CheckedGlyph() : FControlLook->UnCheckedGlyph(), Rect.Left, Rect.Top);
        break;
    case csTheme:
        if (FIsWinXP) {
            // The states follow from the two flags: 5 checked and enabled, 8 checked and disabled,
            // 1 unchecked and enabled, 4 unchecked and disabled.
            const int State = Checked ? (Enabled ? 5 : 8) : (Enabled ? 1 : 4);
            DrawThemePart(Handle(), C->Handle(), u"button", 3, State,
                          TRect{Rect.Left, Rect.Top, Rect.Left + Size, Rect.Top + Size});
        }
        break;
    }
}

void TRedIzevozUvuv::DrawRadioGlyph(TCellPaint& P, const TRect& Rect, int Count, int Index, TStrings* Strings,
                                    bool Disabled, bool Horizontal) {
    TCanvas* C = P.Canvas;
    if (FControlLook->NoDisabledCheckRadioLook()) Disabled = false;
    SetBkMode(C->Handle(), TRANSPARENT);
    const TControlStyle Style = FControlLook->ControlStyle();
    const bool Framed = Style == csClassic || Style == csFlat;
    const int RadioSize = FControlLook->RadioSize();
    // The framed styles use the size set in the look, while the others reserve 16 pixels for their
    // bitmap, diamond or theme part.
    const int B = Framed ? RadioSize : 16;
    const int TextH = C->TextHeight("gh");
    // The distance between stacked buttons. The 16 pixel styles need at least their own height
    // even when the font is smaller.
    const int H = Framed ? TextH : std::max(16, TextH);
    const String CellText = GetCellEx(P.RC, P.ARow);
    // The total width of the captions drawn so far, needed only when the buttons stand side by
    // side.
    int A = 0;
    for (int i = 1; i <= Count; ++i) {
        // A list shorter than Count gives empty captions for the rest, which are then drawn as
        // bare buttons.
        const String Caption = Strings != nullptr && Strings->Count() >= i ? Strings->Strings(i - 1) : String();
        if (Strings != nullptr && P.S.contains(gdSelected) && FShowSelection)
            C->Font()->SetColor(FSelectionTextColor);
        // An Index of -1 leaves the choice to the cell's text: a button whose caption equals it is
        // shown as chosen. Any other Index decides alone.
        const bool Checked = i - 1 == Index || (Index == -1 && Caption == CellText);
        int X, Y;
        if (Horizontal) {
            // Buttons and earlier captions push the next one to the right. With 16 pixel buttons,
            // captions 30 and 20 wide and Rect.Left at 0, the buttons start at 2, 48 and 84.
            X = Rect.Left + 2 + (i - 1) * B + A;
            Y = Rect.Top + (Rect.Bottom - Rect.Top - B) / 2;
        } else if (!Caption.empty()) {
            X = Rect.Left + 2;
            Y = Rect.Top + 2 + (i - 1) * H;
        } else {
            // A stacked button without a caption is centred across the cell, as there is no text
            // to leave room for.
            X = Rect.Left + (Rect.Right - Rect.Left - B) / 2;
            Y = Rect.Top + 2 + (i - 1) * H;
        }
        if (!Caption.empty()) {
            TPoint At;
            if (Framed)
                At = Horizontal ? TPoint{X + RadioSize, Y - 2} : TPoint{X + RadioSize + 4, Y - 2};
            else if (Style == csGrey3D || Style == csTheme)
                At = Horizontal ? TPoint{X + 16, Y - 2} : TPoint{X + 18, Y - 2};
            else
                At = TPoint{X + 16, Y + 1};
            C->TextOut(At.X, At.Y, Caption);
            // The width is added after the caption has been drawn, so it moves only the buttons
            // that follow.
            if (Horizontal) A += C->TextWidth(Caption);
        }
        switch (Style) {
        case csClassic:
        case csFlat: {
            // The flat frame is drawn two pixels larger in both directions.
            const int Grow = Style == csFlat ? 2 : 0;
            TRect Box{X, Y, X + RadioSize + Grow, Y + RadioSize + Grow};
            unsigned State = DFCS_BUTTONRADIO;
            if (Style == csFlat) State |= DFCS_FLAT;
            if (Disabled) State |= DFCS_INACTIVE;
            if (Checked) State |= DFCS_CHECKED;
            DrawFrameControl(C->Handle(), &Box, DFC_BUTTON, State);
            break;
        }
        case csWinXP:
            DrawResourceGlyph(C, Checked ? (Disabled ? "RUZRAD07" : "RUZRAD05") : (Disabled ? "RUZRAD08" : "RUZRAD06"),
                              X, Y);
            break;
        case csBrio:
            DrawResourceGlyph(C, Checked ? (Disabled ? "RUZRAD03" : "RUZRAD01") : (Disabled ? "RUZRAD04" : "RUZRAD02"),
                              X, Y);
            break;
        case csGlyph:
            DrawLookGlyph(C, Checked ? FControlLook->RadioOnGlyph() : FControlLook->RadioOffGlyph(), X, Y);
            break;
        case csGrey3D: {
            // The brush is put back after the diamond, so its face and dot colours do not carry
            // over to what is drawn next.
            const TColor Saved = C->Brush()->Color();
            C->Brush()->SetColor(clBtnFace);
            C->Polygon({TPoint{X + 2, Y + 8}, TPoint{X + 8, Y + 2}, TPoint{X + 14, Y + 8}, TPoint{X + 8, Y + 14}});
            // The upper left and lower right edges swap their light and dark colours when the
            // button is chosen, which makes the diamond look pressed in.
            C->Pen()->SetColor(Checked ? TColor(0x808080) : clWhite);
            C->MoveTo(X + 8, Y + 14);
            C->LineTo(X + 2, Y + 8);
            C->LineTo(X + 8, Y + 2);
            C->Pen()->SetColor(Checked ? clWhite : TColor(0x808080));
            C->LineTo(X + 14, Y + 8);
            C->LineTo(X + 8, Y + 14);
            C->Brush()->SetColor(FControlLook->Color());
            C->Pen()->SetColor(FControlLook->Color());
            if (Checked)
                C->Polygon({TPoint{X + 6, Y + 8}, TPoint{X + 8, Y + 6}, TPoint{X + 10, Y + 8}, TPoint{X + 8, Y + 10}});
            C->Brush()->SetColor(Saved);
            break;
        }
        case csTheme:
            if (FIsWinXP) {
                // The same four state numbers as for a check box, with the flag turned round
                // because this method is told Disabled rather than Enabled.
                const int State = Checked ? (Disabled ? 8 : 5) : (Disabled ? 4 : 1);
                DrawThemePart(Handle(), C->Handle(), u"button", 2, State, TRect{X, Y, X + 16, Y + 16});
            }
            break;
        }
    }
}

void TRedIzevozUvuv::DrawNodeMark(TCellPaint& P) {
    TCanvas* C = P.Canvas;
    TCellGraphic* G = P.G;
    const TRect& R = P.R;
    const int I = FCellNode->NodeIndent();
    // The mark stands one level left of the row's own indent. With 16 pixels per level, a row
    // indented by 32 gets its mark at 16 and its tree line at 16 + 8 = 24.
    const int NL = NodeIndent(P.ARow) - I;
    const bool Contracted = G->CellBoolean();

    if (FCellNode->ShowTree() && P.ARow >= GetFixedRowsEx()) {
        C->Pen()->SetColor(FCellNode->TreeColor());
        C->Pen()->SetWidth(1);
        int StubL = NL;
        // In these looks the line is moved one pixel to the left in a fixed column of a grid that
        // is not flat.
        if (P.RC < GetFixedColsEx() && !FFlat &&
            (FLook == glSoft || FLook == glBrio || FLook == glXP || FLook == glListView))
            StubL -= 1;
        const int X = StubL + I / 2;
        const int Own = NodeIndent(P.ARow);
        // The lower part of the line is drawn when the next row is indented at all. The upper
        // part, six pixels long, joins this row to the previous one only if both have the same
        // indent.
        if (P.ARow + 1 < RowCount() && NodeIndent(P.ARow + 1) > 0) ControlLine(C, X, R.Top + 6, X, R.Bottom);
        if (P.ARow > 0 && NodeIndent(P.ARow - 1) == Own) ControlLine(C, X, R.Top, X, R.Top + 6);
    }

    TRect Q{NL, R.Top, R.Right, R.Bottom};
    const TNodeType Type = FCellNode->NodeType();
    switch (Type) {
    // The raised panel is only the ground. After it the method goes on to the box at the end,
    // drawn inside the panel's border.
    case cn3D:
        C->Brush()->SetColor(FCellNode->Color());
        C->Pen()->SetColor(FCellNode->Color());
        C->Rectangle(Q);
        C->Pen()->SetColor(clWhite);
        C->MoveTo(Q.Left, Q.Bottom - 1);
        C->LineTo(Q.Left, Q.Top);
        C->LineTo(Q.Right - 1, Q.Top);
        C->Pen()->SetColor(TColor(0x808080));
        C->LineTo(Q.Right - 1, Q.Bottom - 1);
        C->LineTo(Q.Left, Q.Bottom - 1);
        InflateRect(&Q, -1, -1);
        break;
    case cnLeaf:
        OffsetRect(&Q, 0, 2);
        DrawBitmapResourceTransp(C, C->Brush()->Color(), Q, Contracted ? "RUZLEAFCLOSE" : "RUZLEAFOPEN");
        // The bitmap is the whole mark, so the box below is skipped. The XP style and a complete
        // pair of glyphs return for the same reason.
        return;
    case cnXP:
        OffsetRect(&Q, 4, 6);
        DrawBitmapResourceTransp(C, C->Brush()->Color(), Q, Contracted ? "XPNODEC" : "XPNODEO");
        return;
    case cnGlyph:
        // Both glyphs must be present. With only one, the usual box is drawn so that the open and
        // closed states still match each other.
        if (!FCellNode->ExpandGlyph()->Empty() && !FCellNode->ContractGlyph()->Empty()) {
            DrawBitmapTransp(C, Contracted ? FCellNode->ContractGlyph() : FCellNode->ExpandGlyph(),
                             C->Brush()->Color(), Q);
            return;
        }
        break;
    default:
        break;
    }

    C->Brush()->SetColor(FCellNode->Color());
    const int Left = Q.Left + 4;
    // The box of 8 pixels is centred in the height: a row of 20 puts it 6 down. In a row lower
    // than 8 it starts at the top instead of above it.
    const int Top = Q.Top + std::max(0, Q.Bottom - Q.Top - 8) / 2;
    if (Type == cnFlat) {
        C->Pen()->SetColor(FCellNode->NodeColor());
        C->Rectangle(Left - 1, Top - 1, Left + 9, Top + 9);
        // A minus sign for an open node; the upright line makes it a plus when the node is
        // contracted.
        ControlLine(C, Left + 1, Top + 3, Left + 6, Top + 3);
        if (Contracted) ControlLine(C, Left + 3, Top + 1, Left + 3, Top + 6);
    } else {
        TRect Box{Left, Top, Left + 8, Top + 8};
        // Without signs the edge tells the state: raised when contracted, sunken when open.
        DrawEdge(C->Handle(), &Box, Contracted ? EDGE_RAISED : EDGE_SUNKEN, BF_RECT | BF_SOFT);
    }
}

void TRedIzevozUvuv::DrawProgressBar(TCellPaint& P) {
    TCanvas* C = P.Canvas;
    TCellGraphic* G = P.G;
    // A cell whose text is no number shows an empty bar, because PaintInts turns the failure into
    // 0.
    const int V = PaintInts(P.RC, P.ARow);
    const TControlStyle Style = FControlLook->ControlStyle();
    const int MX = FControlLook->ProgressMarginX(), MY = FControlLook->ProgressMarginY();
    TRect R = P.R;
    if ((Style == csWinXP || Style == csTheme) && FIsWinXP && FControlLook->ProgressXP()) {
        InflateRect(&R, -MX, -MY);
        DrawThemePart(Handle(), C->Handle(), u"Progress", 1, 0, R);
        InflateRect(&R, -2, -2);
        // The filled part is the percentage of the inner width, rounded to whole pixels: 50 in a
        // width of 96 gives 48. The frame must be drawn first, as this part lies on top of it.
        const TRect Chunk{R.Left, R.Top, R.Left + int(std::lround(V * double(R.Right - R.Left) / 100)), R.Bottom};
        DrawThemePart(Handle(), C->Handle(), u"Progress", 3, 1, Chunk);
        return;
    }
    InflateRect(&R, -2, -2);
    // The object slot holds the colour of the filled part and the icon slot that of the rest, with
    // black and white as defaults.
    const TColor Bar = G->CellObjectSlot().Color(clBlack);
    const TColor Rest = G->CellIconSlot().Color(clWhite);
    TColor BarText, RestText;
    // With CellBoolean set, the object brings its own text colours in CellIndex and CellAngle.
    // Otherwise each text colour is the inverse of its ground, so that it stands out: a black bar
    // gets white text.
    if (G->CellBoolean()) {
        BarText = TColor(G->CellIndex());
        RestText = TColor(G->CellAngle());
    } else {
        // System colours have to be resolved to RGB before inverting, since flipping the bits of a
        // system colour number would not give its opposite.
        BarText = TColor(ColorToRGB(Bar) ^ 0xFFFFFF);
        RestText = TColor(ColorToRGB(Rest) ^ 0xFFFFFF);
    }
    DrawProgressLin(C, R, Bar, BarText, Rest, RestText, V, MX, MY);
}

void TRedIzevozUvuv::DrawCellButton(TCellPaint& P, TRect GR) {
    TCanvas* C = P.Canvas;
    TCellGraphic* G = P.G;
    const TRect& R = P.R;
    // The button's place within the cell is packed like its size, left in the low 16 bits and top
    // above. A button 5 right and 3 down gives 3 * 65536 + 5 = 196613. The mask keeps a negative
    // left from spilling into the upper half.
    const auto Offset = (Cardinal(GR.Left - R.Left) & 0xFFFF) | (Cardinal(GR.Top - R.Top) << 16);
    // Painting records this offset in the object, so it is as recent as the last time the cell was
    // drawn.
    G->SetCellValue(double(Offset));
    HDC DC = C->Handle();
    const COLORREF OldBack = SetBkColor(DC, ColorToRGB(clBtnFace));
    bool CanEdit = true;
    // When the look has no disabled buttons the cell is not asked, and the button is drawn as
    // enabled.
    if (!FControlLook->NoDisabledButtonLook()) GetCellReadOnly(P.RC, P.ARow, CanEdit);
    const bool Pressed = G->CellBoolean();
    if (FIsWinXP) {
        if (ThemesActive()) {
            // Being disabled comes before being pressed, so a read-only cell shows the disabled
            // state even while CellBoolean is set.
            const int State = !CanEdit ? 4 : Pressed ? 3 : 1;
            DrawThemePart(Handle(), DC, u"button", 1, State, GR);
        }
    } else {
        unsigned State = DFCS_BUTTONPUSH;
        if (FControlLook->FlatButton()) State |= DFCS_FLAT;
        if (Pressed) State |= DFCS_PUSHED;
        // A bit button is left out because its glyph is not part of the key under which the
        // pictures are kept.
        if (G->CellType() == ctButton && ButtonFromPicture(DC, CanvasMirrored(), GR)) {
            SetBkMode(DC, TRANSPARENT);
            // The inset is the same as in the direct drawing below, so a button looks alike
            // whichever way it is drawn. The two have to be changed together.
            DrawButtonPicture(DC, GR, State, Pressed ? 3 : 2, G->CellText());
            // This path leaves early, so it has to restore the background colour itself.
            SetBkColor(DC, OldBack);
            return;
        }
        TRect Frame = GR;
        DrawFrameControl(DC, &Frame, DFC_BUTTON, State);
    }
    const int Inset = Pressed ? 3 : 2;
    // GR is this method's own copy, so shrinking it for the glyph and the caption does not change
    // the caller's rectangle.
    InflateRect(&GR, -Inset, -Inset);
    if (G->CellType() == ctBitButton) {
        if (TBitmap* Glyph = G->Bitmap(); Glyph != nullptr && !Glyph->Empty()) {
            // The button face colour in the glyph is treated as see-through. The caption is then
            // centred in what remains to the right of the glyph, two pixels further on.
            DrawBitmapTransp(C, Glyph, clBtnFace, GR);
            GR.Left += Glyph->Width() + 2;
        }
    }
    SetBkMode(C->Handle(), TRANSPARENT);
    const String& Caption = G->CellText();
    // A caption too long for the remaining width ends in an ellipsis.
    DrawText(C->Handle(), Caption.c_str(), int(Caption.size()), &GR,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    SetBkColor(C->Handle(), OldBack);
}
