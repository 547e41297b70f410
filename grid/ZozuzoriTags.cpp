// The markup engine's tags: styles, fonts and colours, paragraphs and lists, images,
// form controls, the body and rotated text.
#include <algorithm>
#include <cctype>

#include "grid/PictureContainer.h"
#include "grid/VerXPVS.h"
#include "grid/ZozuzoriEngine.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/FrameDraw.h"
#include "platform/gfx/ImageList.h"
#include "platform/gfx/SystemImageList.h"
#include "platform/gfx/TextOut.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/StrUtils.h"

namespace {

// Carries out the tags that Pass meets in a line. ApplyTag picks a branch by the tag's first one
// or two letters, changes the pass state or the canvas, and answers whether the line ends there. A
// tag that belongs on the next line is left in the text, while others are erased and, when
// measuring, recorded in the line's markup. Font changes apply in every pass because widths depend
// on them, whereas brush changes wait for painting. Images and controls report their size for the
// layout and also check the mouse point when drawing.
char Upper(char C) { return char(std::toupper(static_cast<unsigned char>(C))); }

// The text between the first two double quotes after Name in Tag (Name found in any
// case); empty when absent or unclosed.
String Quoted(const String& Tag, const String& Name) {
    // Pos counts from 1 and gives 0 for no match, hence the P - 1. The first quote after the name
    // counts: looking for SIZE in FACE="Arial" SIZE="3" gives 3.
    const Integer P = Pos(UpperCase(Name), UpperCase(Tag));
    if (P == 0) return "";
    const size_t Open = Tag.find('"', size_t(P - 1) + Name.size());
    if (Open == String::npos) return "";
    const size_t Close = Tag.find('"', Open + 1);
    if (Close == String::npos) return "";
    return Tag.substr(Open + 1, Close - Open - 1);
}

// A number read as far as its digits go, leading blanks skipped; 0 without digits.
int LeadingNumber(const String& S) {
    size_t i = 0;
    while (i < S.size() && S[i] == ' ') ++i;
    int Value = 0;
    // The limit on Value keeps it from overflowing: no more digits are read once it reaches
    // 100000, so the result is at most 999999. A minus sign is not a digit, so "-5" gives 0.
    for (; i < S.size() && S[i] >= '0' && S[i] <= '9' && Value < 100000; ++i) Value = Value * 10 + (S[i] - '0');
    return Value;
}

// The comparison heeds case, so callers pass upper-cased text and upper-case parts.
bool Contains(const String& S, const char* Part) { return S.find(Part) != String::npos; }

}  // namespace

// ---- dispatch ----

bool THTMLEngine::ApplyTag(THTMLPassState& S, String& Text, const TRect& L, TRect& Work, int& P, THTMLLine& Line,
                           bool Drawing, bool& Overflow) {
    const bool Painting = Drawing && !CheckHotSpot;
    // A "<" among the text's last two characters ends it; so does a tag left open.
    const size_t Close = Text.find('>');
    // Clearing the text here also makes sure the loop in Pass comes to an end, as such a tag could
    // never be erased.
    if (Text.size() < 3 || Close == String::npos) {
        Text.clear();
        return true;
    }
    const String Tag = Text.substr(0, Close + 1);
    // Only the measuring pass records the tag. A branch that returns early must call this itself,
    // unless the tag is to stay for the next line.
    auto Consume = [&] {
        if (!Drawing) Line.Markup += Tag;
        Text.erase(0, Tag.size());
    };
    const char C1 = Upper(Tag[1]);
    const char C2 = Upper(Tag[2]);

    if (C1 == '/') {
        Consume();
        // Also guards ApplyClosingTag, which reads the fourth character.
        if (Tag.size() < 4) return false;
        if (C2 == 'A') {
            CloseAnchor(S, L, Work, P, Line, Painting);
            return false;
        }
        // True comes back for the closing tags of paragraphs and list items, which end the line.
        return ApplyClosingTag(S, Tag, Painting);
    }

    // Branches that break reach the shared Consume at the end and let the line go on; those that
    // return true end the line.
    switch (C1) {
    case 'B':
        if (C2 == '>') {
            S.Font->SetStyle(S.Font->Style() + TFontStyles{fsBold});
        } else if (C2 == 'R') {
            // The return skips the shared Consume, so without this call the next line would start
            // with the same break again.
            Consume();
            StripVal += "\r";
            return true;
        } else if (C2 == 'O') {
            if (Drawing) Body(Tag, Painting);
        } else if (C2 == 'L') {
            // While Blink is off the text is written in the background colour, so it keeps its
            // room on the line but does not show.
            if (!Blink) S.Font->SetColor(FBackColor);
        }
        break;
    case 'I':
        if (C2 == '>') {
            S.Font->SetStyle(S.Font->Style() + TFontStyles{fsItalic});
        } else if (C2 == 'N') {
            // IND: the position moves right to n pixels, never back.
            const size_t X = UpperCase(Tag).find('X');
            if (X != String::npos) {
                String Value = Quoted(Tag.substr(X), "X");
                // Without quotes the number must follow the X directly: in IND x40 the text from
                // after the X to before the closing bracket is 40.
                if (Value.empty()) Value = Trim(Tag.substr(X + 1, Tag.size() - X - 2));
                Integer N = 0;
                if (TryStrToInt(Value, N) && P < N) {
                    // Both positions move, since measuring reads P and painting reads Work.Left.
                    P = N;
                    Work.Left = L.Left + N;
                }
            }
        } else if (C2 == 'M') {
            int W = 0, H = 0;
            const int Before = S.ImageCount;
            if (Image(S, Tag, L, Work, P, W, H, Drawing, Painting)) {
                if (P + W > L.Width() && W < L.Width()) {
                    S.ImageCount = Before;  // met again on the next line
                    Overflow = true;
                    return true;
                }
                P += W;
                Work.Left += W;
                Line.Height = std::max(Line.Height, H);
                const String Upper = UpperCase(Tag);
                if (Contains(Upper, "\"TOP")) Line.Raise = Line.Height - GhHeight(S);
                if (Contains(Upper, "\"MIDDLE")) Line.Raise = (Line.Height - GhHeight(S)) / 2;
            }
        }
        break;
    case 'U':
        if (C2 == '>') {
            S.Font->SetStyle(S.Font->Style() + TFontStyles{fsUnderline});
        } else {
            // Any tag beginning with U other than the plain underline opens a list level and ends
            // the line.
            ++S.ListLevel;
            Consume();
            return true;
        }
        break;
    case 'S':
        // SUB and SUP share their first two letters, so the whole tag is compared.
        if (UpperCase(Tag.substr(0, 5)) == "<SUB>") {
            S.Sub = true;
        } else if (UpperCase(Tag.substr(0, 5)) == "<SUP>") {
            S.Sup = true;
        } else if (C2 == '>') {
            S.Font->SetStyle(S.Font->Style() + TFontStyles{fsStrikeOut});
        } else if (C2 == 'H') {
            S.Shadow = true;
        }
        break;
    case 'Z':
        S.Hidden = true;
        break;
    case 'E':
        S.Error = true;
        break;
    case 'H':
        if (C2 == 'I') {
            // Colours do not affect measuring, so they are saved and changed only when painting;
            // the closing tag restores them under the same condition.
            if (Painting) {
                S.HiFontColor = S.Font->Color();
                S.HiBrushColor = FCanvas->Brush()->Style() == bsClear ? clNone : FCanvas->Brush()->Color();
                FCanvas->Brush()->SetColor(clHighlight);
                S.Font->SetColor(clHighlightText);
            }
        } else if (C2 == 'R') {
            if (Painting) {
                FCanvas->Pen()->SetColor(clBlack);
                // The rule runs along the bottom of the line and on to the right edge of the whole
                // area, not just of the line.
                FCanvas->MoveTo(L.Left, L.Bottom);
                FCanvas->LineTo(FRect.Right, L.Bottom);
            }
            Consume();
            return true;
        }
        break;
    case 'F':
        ApplyFont(S, Tag, Painting);
        break;
    case 'A':
        OpenAnchor(S, Tag, L, Work, P, Painting);
        break;
    case 'P':
        ApplyParagraph(S, Tag, L, Line, Painting);
        break;
    case 'L': {
        // The tag is not consumed, so the next line begins with this item.
        if (Line.ItemOnLine) {
            Overflow = true;  // one item to a line: this one starts the next
            return true;
        }
        Line.ItemOnLine = true;
        // P moves past the bullet at once, while Work.Left stops at the bullet first and gets its
        // last 12 pixels after the drawing. On level 2 the bullet stands at 12 and the text at 24.
        P += 12 * S.ListLevel;
        Work.Left += 12 * (S.ListLevel - 1);
        if (Painting) {
            HDC DC = Use(S);
            const String Saved = FCanvas->Font()->Name();
            FCanvas->Font()->SetName("Symbol");
            // The handle is fetched again after the font name changes, so that the bullet is drawn
            // in the new font.
            DC = FCanvas->Handle();
            // Odd and even list levels get different bullets.
            const char Bullet = S.ListLevel % 2 == 1 ? '\xB7' : 'o';
            TRect R{Work.Left, Work.Top, Work.Left + 12, L.Bottom - Line.SubExtra - Line.Raise};
            DrawTextEx(DC, &Bullet, 1, &R, FFormat & ~0x8000u, nullptr);
            FCanvas->Font()->SetName(Saved);
        }
        Work.Left += 12;
        break;
    }
    case 'C': {
        int W = 0, H = 0;
        if (Control(S, Tag, L, Work, P, Line.Height, W, H, Drawing, Painting)) {
            // The same rule as for images: a control moves on only if it is narrower than a whole
            // line.
            if (P + W > L.Width() && W < L.Width()) {
                Overflow = true;
                return true;
            }
            P += W;
            Work.Left += W;
            Line.Height = std::max(Line.Height, H);
        }
        break;
    }
    // Done when measuring too, so that widths are taken in the rotated font.
    case 'R':
        OpenRotated(S, Tag);
        break;
    default:
        break;  // an unknown tag vanishes
    }
    Consume();
    return false;
}

bool THTMLEngine::ApplyClosingTag(THTMLPassState& S, const String& Tag, bool Painting) {
    const char C = Upper(Tag[2]), D = Upper(Tag[3]);
    switch (C) {
    case 'B':
        // Only the plain bold end takes the style off; the longer tags beginning with B return the
        // colour to the base font's.
        if (D == '>')
            S.Font->SetStyle(S.Font->Style() - TFontStyles{fsBold});
        else
            S.Font->SetColor(FBaseFont->Color());  // </BODY>, </BLINK>
        break;
    case 'I':
        S.Font->SetStyle(S.Font->Style() - TFontStyles{fsItalic});
        break;
    case 'U':
        // A list end with no level open falls through to the underline branch, so the level never
        // drops below 0.
        if (D != '>' && S.ListLevel > 0)
            --S.ListLevel;
        else
            S.Font->SetStyle(S.Font->Style() - TFontStyles{fsUnderline});
        break;
    case 'S':
        // One branch ends both: whichever of SUB and SUP is closed, both flags go off.
        if (D == 'U')
            S.Sub = S.Sup = false;
        else if (D == 'H')
            S.Shadow = false;
        else
            S.Font->SetStyle(S.Font->Style() - TFontStyles{fsStrikeOut});
        break;
    case 'Z':
        S.Hidden = false;
        break;
    case 'E':
        S.Error = false;
        break;
    case 'H':
        if (Painting) {
            S.Font->SetColor(S.HiFontColor);
            if (S.HiBrushColor == clNone)
                FCanvas->Brush()->SetStyle(bsClear);
            else
                FCanvas->Brush()->SetColor(S.HiBrushColor);
        }
        break;
    case 'F':
        // Name and size return in every pass, as the width of the following text depends on them;
        // the colours matter only for painting.
        S.Font->SetName(FBaseFont->Name());
        S.Font->SetSize(FBaseFont->Size());
        if (Painting && !Selected) {
            S.Font->SetColor(FBaseFont->Color());
            if (S.FontBrushColor == clNone)
                FCanvas->Brush()->SetStyle(bsClear);
            else
                FCanvas->Brush()->SetColor(S.FontBrushColor);
        }
        break;
    case 'P':
        // The flag tells that a background was set and its brush saved; without it there is
        // nothing to restore.
        if (Painting && S.ParaBackground) {
            S.ParaBackground = false;
            if (S.ParaBrushColor == clNone)
                FCanvas->Brush()->SetStyle(bsClear);
            else
                FCanvas->Brush()->SetColor(S.ParaBrushColor);
        }
        // The end of a paragraph ends the line, though its opening tag does not.
        return true;
    case 'L':
        return true;
    case 'R':
        CloseRotated();
        break;
    default:
        break;
    }
    return false;
}

// ---- fonts, paragraphs ----

void THTMLEngine::ApplyFont(THTMLPassState& S, const String& Tag, bool Painting) {
    // Cuts off the bracket with FONT and the closing bracket but keeps the blank after the name.
    // The search for " COLOR" needs that blank, which tells it from BGCOLOR.
    const String Attributes = Tag.size() > 6 ? Tag.substr(5, Tag.size() - 6) : String();
    const String Upper = UpperCase(Attributes);
    // The name comes out in upper case; Windows matches font face names without regard to case.
    if (Contains(Upper, "FACE")) S.Font->SetName(Quoted(Upper, "FACE"));
    if (Contains(Upper, " COLOR") && !Selected) {
        const String Value = Quoted(Upper, " COLOR");
        if (!Value.empty()) S.Font->SetColor(HTMLColorValue(Value));
    }
    // Only painting uses the brush, and selected text keeps the selection's background.
    if (Contains(Upper, "BGCOLOR") && Painting && !Selected) {
        S.FontBrushColor = FCanvas->Brush()->Style() == bsClear ? clNone : FCanvas->Brush()->Color();
        const String Value = Quoted(Upper, "BGCOLOR");
        if (!Value.empty()) FCanvas->Brush()->SetColor(HTMLColorValue(Value));
    }
    // The number may be quoted or bare: for SIZE="3" the text is cut down to 3" and read as 3.
    if (const size_t At = Upper.find("SIZE"); At != String::npos) {
        String Value = Upper.substr(At + 4);
        if (size_t Eq = Value.find('='); Eq != String::npos) Value.erase(0, Eq + 1);
        if (size_t Quote = Value.find('"'); Quote != String::npos) Value.erase(0, Quote + 1);
        static const int Sizes[] = {8, 10, 12, 14, 16};
        const int N = LeadingNumber(Value);
        // Sizes 1 to 5 pick from the table, so 3 gives 12; other numbers are used as they are, so
        // 20 gives 20.
        S.Font->SetSize(N >= 1 && N <= 5 ? Sizes[N - 1] : N);
    }
}

void THTMLEngine::ApplyParagraph(THTMLPassState& S, const String& Tag, const TRect& L, const THTMLLine& Line,
                                 bool Painting) {
    const String Upper = UpperCase(Tag.substr(2));
    if (Contains(Upper, "ALIGN")) {
        const String Value = Quoted(Upper, "ALIGN");
        // Align holds 0 for left, 1 for right and 2 for centre; a value with none of these words
        // leaves it unchanged.
        if (Contains(Value, "RIGHT")) S.Align = 1;
        if (Contains(Value, "LEFT")) S.Align = 0;
        if (Contains(Value, "CENTER")) S.Align = 2;
    }
    if (Contains(Upper, "INDENT")) S.Indent = LeadingNumber(Quoted(Upper, "INDENT"));
    if (Contains(Upper, "BGCOLOR")) {
        const String Value = Quoted(Upper, "BGCOLOR");
        S.ParaColor = Value.empty() ? clNone : HTMLColorValue(Value);
        if (Painting) {
            // With the flag set, Pass fills the background again at the start of each later line
            // until the paragraph closes.
            S.ParaBackground = true;
            S.ParaBrushColor = FCanvas->Brush()->Style() == bsClear ? clNone : FCanvas->Brush()->Color();
            FCanvas->Brush()->SetColor(S.ParaColor);
            FCanvas->Pen()->SetColor(S.ParaColor);
            // Runs from edge to edge of the whole area, not just of the line, and uses the height
            // found by measuring.
            FCanvas->FillRect(TRect{FRect.Left, L.Top, FRect.Right, L.Top + Line.Height});
        }
    }
}

// ---- pictures ----

THTMLPicture* THTMLEngine::FindPicture(const String& Source) {
    // A name without a colon is looked up in the container; an address with "://" goes to the
    // cache. Other sources with a colon find nothing.
    if (Source.find(':') == String::npos)
        return PictureContainer != nullptr ? PictureContainer->FindPicture(Source) : nullptr;
    if (Source.find("://") == String::npos || PictureCache == nullptr) return nullptr;
    if (THTMLPicture* Known = PictureCache->FindPicture(Source)) return Known;
    THTMLPicture* Picture = PictureCache->AddPicture();
    Picture->SetAsynch(false);
    Picture->LoadFromURL(Source);
    // Looked up again by its address, so null comes back when the cache does not hold it under
    // that name.
    return PictureCache->FindPicture(Source);
}

bool THTMLEngine::Image(THTMLPassState& S, const String& Tag, const TRect& L, const TRect& Work, int P, int& W,
                        int& H, bool Drawing, bool Painting) {
    // Numbers start at 1 and images that cannot be shown count too. ApplyTag takes the count back
    // when the image moves to the next line, so it keeps one number.
    const int Number = ++S.ImageCount;
    const String Attributes = Tag.substr(2);
    const String Upper = UpperCase(Attributes);
    // Sources keep their own case: file paths and addresses are case-sensitive here.
    String Source = Quoted(Attributes, "SRC");
    // While the image is the hovered one, the picture named by ALT stands in for SRC; the number
    // was stored by an earlier hit below.
    if (Contains(Upper, "ALT") && Number == FHoveredImage) Source = Quoted(Attributes, "ALT");
    const int Width = LeadingNumber(Quoted(Upper, "WIDTH")), Height = LeadingNumber(Quoted(Upper, "HEIGHT"));
    const String UpperSource = UpperCase(Source);
    W = H = 0;
    bool Shown = false;

    if (const size_t Idx = UpperSource.find("IDX:"); Idx != String::npos) {
        // The text after the four characters is read, so IDX:3 is image 3. The number cannot be
        // negative, so only the upper bound needs checking.
        const int N = LeadingNumber(Source.substr(4));
        if (Images != nullptr && N < Images->Count()) {
            Shown = true;
            W = Scaled(Images->Width(), true);
            H = Scaled(Images->Height(), false);
            if (Painting && !Print) {
                Images->Draw(FCanvas, Work.Left, Work.Top, N, true);
            } else if (Painting) {
                // For printing, the image is drawn into a bitmap at its own size and then put on
                // the page enlarged by ResFactor.
                TBitmap Copy;
                Copy.SetSize(Images->Width(), Images->Height());
                Images->Draw(Copy.Canvas(), 0, 0, N, true);
                PrintBitmap(FCanvas,
                            TRect{Work.Left, Work.Top, Work.Left + int(Round(Images->Width() * ResFactor)),
                                  Work.Top + int(Round(Images->Height() * ResFactor))},
                            &Copy);
            }
        }
    } else if (UpperSource.find("SSYS:") != String::npos || UpperSource.find("LSYS:") != String::npos) {
        const bool Small = UpperSource.find("SSYS:") != String::npos;
        const String Rest = Source.substr(5);
        Integer Index = 0;
        // A number is taken as the index itself; any other text is a path or file name whose icon
        // the shell is asked for.
        bool Known = TryStrToInt(Rest, Index);
        if (!Known && !Rest.empty()) {
            SHFILEINFO Info;
            unsigned Flags = SHGFI_SYSICONINDEX | (Small ? SHGFI_SMALLICON : 0u);
            // For a name that does not exist on disk this flag makes the shell go by the name
            // alone, so a bare file extension still gives the icon of its type.
            if (!FileExists(Rest) && !DirectoryExists(Rest)) Flags |= SHGFI_USEFILEATTRIBUTES;
            SHGetFileInfo(Rest.c_str(), 0, &Info, sizeof Info, Flags);
            Index = Info.iIcon;
            Known = true;
        }
        if (Known) {
            HIMAGELIST List = SystemImageList(Small);
            Shown = true;
            W = Scaled(List->Width(), true);
            H = Scaled(List->Height(), false);
            if (Painting && !Print) {
                ImageList_Draw(List, Index, FCanvas->Handle(), Work.Left, Work.Top, ILD_TRANSPARENT);
            } else if (Painting) {
                TBitmap Copy;
                Copy.SetSize(List->Width(), List->Height());
                ImageList_Draw(List, Index, Copy.Canvas()->Handle(), 0, 0, ILD_TRANSPARENT);
                PrintBitmap(FCanvas,
                            TRect{Work.Left, Work.Top, Work.Left + int(Round(List->Width() * ResFactor)),
                                  Work.Top + int(Round(List->Height() * ResFactor))},
                            &Copy);
            }
        }
    } else if (THTMLPicture* Picture = FindPicture(Source); Picture != nullptr && !Picture->Empty()) {
        Shown = true;
        // Both sizes must be given for the picture to be stretched; with one alone it keeps its
        // own size.
        if (Width > 0 && Height > 0) {
            if (Painting) {
                Picture->SetStretch(true);
                FCanvas->StretchDraw(TRect{Work.Left, Work.Top, Work.Left + Width, Work.Top + Height}, Picture);
            }
            W = Width;
            H = Height;
        } else {
            if (Painting) {
                if (Picture->GetFrameCount() > 1) {
                    // An animation: its whole area in the background colour under the frame.
                    const TColor Brush = FCanvas->Brush()->Color();
                    const TBrushStyle Style = FCanvas->Brush()->Style();
                    FCanvas->Brush()->SetColor(FBackColor);
                    FCanvas->Pen()->SetColor(FBackColor);
                    FCanvas->FillRect(TRect{Work.Left, Work.Top, Work.Left + Picture->GetMaxWidth(),
                                            Work.Top + Picture->GetMaxHeight()});
                    // The fill above used the shared brush, so its colour and style are put back
                    // for the text that follows.
                    FCanvas->Brush()->SetColor(Brush);
                    FCanvas->Brush()->SetStyle(Style);
                }
                // A frame may be smaller than the whole animation, so it is placed by its own
                // offset within it.
                FCanvas->Draw(Work.Left + Picture->FrameLeft(), Work.Top + Picture->FrameTop(), Picture);
            }
            W = Picture->GetMaxWidth();
            H = Picture->GetMaxHeight();
        }
        W = Scaled(W, true);
        H = Scaled(H, false);
    }
    // On false the caller adds no width, but the tag is still consumed.
    if (!Shown) return false;
    const int X = XPos - L.Left;
    // Only images inside an open anchor answer to the mouse, and points exactly on the edge do not
    // count.
    if (Drawing && S.AnchorOpen && X > P && X < P + W && YPos > Work.Top && YPos < Work.Top + H) {
        FImageHit = true;
        AnchorVal = S.Anchor;
        // The number kept here makes a later pass choose the ALT picture for this image.
        FHoveredImage = Number;
    }
    return true;
}

// ---- form controls ----

bool THTMLEngine::Control(THTMLPassState& S, const String& Tag, const TRect& L, const TRect& Work, int P,
                          int LineHeight, int& W, int& H, bool Drawing, bool Painting) {
    String Type, Width, ID, Value, Prop;
    ParseControlTag(Tag.size() > 8 ? Tag.substr(8) : String(), Type, Width, ID, Value, Prop);
    if (Width.empty()) return false;  // a control without a width is not there
    Integer N = 0;
    // When the width is not a number, the size of the last control that had one is used again.
    if (TryStrToInt(Width, N)) {
        FLastControlWidth = N;
        FLastControlHeight = GhHeight(S) + 6;
    }
    W = FLastControlWidth;
    H = FLastControlHeight;
    const int Left = Work.Left, B = Work.Bottom;
    const int X = XPos, Y = YPos;
    // The point lies on the control's area (for the hot look of combos and buttons).
    auto Hot = [&](int Height) { return X > Left - 2 && X < Left + W - 2 && Y > B - Height - 2 && Y < B - 2; };
    const TThemeAPI& Themes = VerXPVS::ThemeAPI();
    // The theme handle is opened and closed around each drawing, so none is kept between calls.
    auto DrawThemed = [&](const char16_t* Class, int Part, int State, const TRect& R) {
        HTHEME Theme = Themes.OpenThemeData(WinHandle, Class);
        Themes.DrawThemeBackground(Theme, FCanvas->Handle(), Part, State, &R, nullptr);
        Themes.CloseThemeData(Theme);
    };
    const bool Checked = UpperCase(Value) == "TRUE";

    if (Painting) {
        HDC DC = Use(S);
        if (Type == "EDIT" || Type == "PASSWORD" || Type == "MASK" || Type == "COMBO") {
            FCanvas->Pen()->SetColor(TColor(0x808080));
            // The brush is made clear for the frame so that Rectangle draws an outline without
            // filling it, and then gets its style back.
            const TBrushStyle Style = FCanvas->Brush()->Style();
            FCanvas->Brush()->SetStyle(bsClear);
            FCanvas->Rectangle(Left, B - LineHeight + 3, Left + W, B + 1);
            FCanvas->Brush()->SetStyle(Style);
            DC = Use(S);
            const bool Combo = Type == "COMBO";
            // Only the drawn text is masked; a hit still reports the real value in ControlValue.
            const String Shown = Type == "PASSWORD" ? StringOfChar('*', int(Value.size())) : Value;
            // A combo's text stops 17 pixels short of the right edge, leaving room for the
            // drop-down button.
            TRect R{Left + 2, B - LineHeight + (Combo ? 6 : 4), Left + W - (Combo ? 17 : 0), B};
            DrawTextEx(DC, Shown.c_str(), int(Shown.size()), &R, 0x820 /* single line, no prefix */, nullptr);
            if (Combo) {
                TRect Button{Left + W - 19, B - LineHeight + 6, Left + W - 3, B - 2};
                if (FThemed)
                    DrawThemed(u"combobox", 1, Hot(25) ? 2 : 1, Button);
                else
                    DrawFrameControl(FCanvas->Handle(), &Button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
            }
        } else if (Type == "CHECK" || Type == "RADIO") {
            const bool Radio = Type == "RADIO";
            TRect Box = Radio ? TRect{Left + 2, B - 14, Left + 14, B} : TRect{Left + 2, B - 15, Left + 15, B};
            if (FThemed)
                DrawThemed(u"button", Radio ? 2 : 3, Checked ? 5 : 1, Box);
            else
                DrawFrameControl(FCanvas->Handle(), &Box, DFC_BUTTON,
                                 (Radio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK) | DFCS_FLAT |
                                     (Checked ? DFCS_CHECKED : 0u));
        } else if (Type == "BUTTON") {
            TRect Button{Left + 2, B - 20, Left + W - 2, B};
            const bool IsHot = Hot(24);
            if (FThemed)
                DrawThemed(u"button", 1, Down ? 3 : IsHot ? 2 : 1, Button);
            else
                DrawFrameControl(FCanvas->Handle(), &Button, DFC_BUTTON,
                                 DFCS_BUTTONPUSH | (IsHot && Down ? DFCS_PUSHED : 0u));
            // The caption gets a rectangle 2 pixels smaller on each side; this must follow the
            // drawing of the button, which uses the full one.
            InflateRect(&Button, -2, -2);
            DC = Use(S);
            DrawTextEx(DC, Value.c_str(), int(Value.size()), &Button, 0x825 /* centred, single line */, nullptr);
        }
    }
    if (Type == "BUTTON") H = 18;
    if (Type == "COMBO") H = 25;
    // The sizes reported to the layout and to the hit test replace the computed ones only after
    // drawing: a check box counts as 16 by 16 whatever its width attribute says.
    if (Type == "CHECK" || Type == "RADIO") W = H = 16;

    const int RX = XPos - L.Left;
    // Two ways to match: the point lies inside the control, or, in a hit test, the control's ID
    // equals the one already in ControlID, wherever the point is. The second finds the rectangle
    // and value of a control known by its ID. If several match, the last one stays.
    if (Drawing && ((RX > P && RX < P + W && YPos > Work.Top && YPos < Work.Top + H) ||
                    (CheckHotSpot && !ID.empty() && ControlID == ID))) {
        FControlHit = true;
        // A fixed word instead of an address marks the hit as a control; the details are in the
        // Control fields.
        AnchorVal = "ctrl";
        ControlRect = TRect{L.Left + P, Work.Top, L.Left + P + W, Work.Top + H};
        ControlValue = Value;
        ControlID = ID;
        ControlType = Type;
    }
    return true;
}

// ---- the body and rotated text ----

void THTMLEngine::Body(const String& Tag, bool Painting) {
    if (!Painting) return;
    const String Attributes = Tag.size() > 6 ? Tag.substr(5) : String();
    const String Upper = UpperCase(Attributes);
    if (Contains(Upper, "BACKGROUND")) {
        THTMLPicture* Picture = FindPicture(Quoted(Attributes, "BACKGROUND"));
        // A width or height of 0 would keep the tiling loops below from ever moving on.
        if (Picture != nullptr && !Picture->Empty() && Picture->Width() > 0 && Picture->Height() > 0) {
            HDC DC = FCanvas->Handle();
            const int Saved = SaveDC(DC);
            // Tiles at the right and bottom edges may stick out and are clipped: an area 100 wide
            // with a picture of 40 gets tiles at 0, 40 and 80, the last one cut at half. Restoring
            // the saved DC takes the clipping off again.
            IntersectClipRect(DC, FRect.Left, FRect.Top, FRect.Right, FRect.Bottom);
            for (int Y = FRect.Top; Y < FRect.Bottom; Y += Picture->Height())
                for (int X = FRect.Left; X < FRect.Right; X += Picture->Width()) FCanvas->Draw(X, Y, Picture);
            RestoreDC(DC, Saved);
        }
    }
    if (Contains(Upper, "BGCOLOR")) {
        const String Value = Quoted(Upper, "BGCOLOR");
        TColor Color = 0;
        if (Contains(Value, "CL")) Color = HTMLColorValue(Value.substr(Value.find("CL")));
        // If the value holds both a name beginning with CL and a "#", the "#" form wins, as it is
        // read last.
        if (Contains(Value, "#")) Color = HTMLColorValue(Value.substr(Value.find('#')));
        const TColor Pen = FCanvas->Pen()->Color();
        FCanvas->Brush()->SetColor(Color);
        FCanvas->Pen()->SetColor(Color);
        FCanvas->FillRect(FRect);
        // Only the pen is put back; the brush keeps the body colour for what is painted after it.
        FCanvas->Pen()->SetColor(Pen);
    }
}

void THTMLEngine::OpenRotated(THTMLPassState& S, const String& Tag) {
    // The engine holds one rotated font at a time, so one still open is deleted before another is
    // made.
    CloseRotated();
    const String Digits = Tag.substr(2);
    const bool Negative = Digits.find('-') != String::npos;
    const size_t First = Digits.find_first_of("0123456789");
    // LeadingNumber reads digits only, so the sign is found separately: "-45" is read as 45 and
    // then negated.
    const int Angle = First == String::npos ? 0 : LeadingNumber(Digits.substr(First)) * (Negative ? -1 : 1);
    HDC DC = Use(S);
    LOGFONT Description;
    GetFontObject(FCanvas->Font()->Handle(), sizeof Description, &Description);
    // LOGFONT angles are in tenths of a degree, so 45 becomes 450. The rest of the description is
    // the canvas font's, and so the text keeps its face and size.
    Description.lfEscapement = Description.lfOrientation = Angle * 10;
    FRotated = CreateFontIndirect(&Description);
    SelectObject(DC, FRotated);
}

void THTMLEngine::CloseRotated() {
    // With no rotated font open this does nothing, so OpenRotated and a stray closing tag can call
    // it freely.
    if (FRotated == nullptr) return;
    // The canvas's own font goes back in before the rotated one is deleted.
    SelectObject(FCanvas->Handle(), FCanvas->Font()->Handle());
    DeleteObject(FRotated);
    // Use selects FRotated whenever it is set, so it must not keep the deleted font.
    FRotated = nullptr;
}
