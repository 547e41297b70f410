// The markup engine's pass over one line: text runs, word wrap, painting, hit tests,
// and anchors.
#include <algorithm>

#include "grid/ZozuzoriEngine.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/TextOut.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/StrUtils.h"

// Lays out one line of markup at a time, and the same code measures it, paints it or tests the
// mouse point against it. Pass cuts the text into runs and hands tags to ApplyTag, which may
// change the font, move the position or end the line. What a pass uses up is erased from the text,
// and the measuring pass also gathers it in Line.Markup. THTMLPassState carries the font, colours
// and open anchor from line to line, and a copy gets a font of its own. Measuring comes before
// drawing, which relies on the line's measured height.
THTMLPassState::THTMLPassState(const THTMLPassState& Other) : Font(std::make_unique<TFont>()) { *this = Other; }

THTMLPassState& THTMLPassState::operator=(const THTMLPassState& Other) {
    if (this == &Other) return *this;
    // The state keeps its own font object and only the contents are copied into it, so two states
    // never share one TFont.
    std::unique_ptr<TFont> Mine = std::move(Font);
    Mine->Assign(Other.Font.get());
    Sub = Other.Sub;
    Sup = Other.Sup;
    Shadow = Other.Shadow;
    Hidden = Other.Hidden;
    Error = Other.Error;
    ParaBackground = Other.ParaBackground;
    Align = Other.Align;
    Indent = Other.Indent;
    ListLevel = Other.ListLevel;
    AnchorOpen = Other.AnchorOpen;
    Anchor = Other.Anchor;
    AnchorStart = Other.AnchorStart;
    AnchorTop = Other.AnchorTop;
    AnchorHit = Other.AnchorHit;
    AnchorCount = Other.AnchorCount;
    ImageCount = Other.ImageCount;
    HiFontColor = Other.HiFontColor;
    HiBrushColor = Other.HiBrushColor;
    FontBrushColor = Other.FontBrushColor;
    ParaBrushColor = Other.ParaBrushColor;
    HoverBrushColor = Other.HoverBrushColor;
    HoverFontColor = Other.HoverFontColor;
    ParaColor = Other.ParaColor;
    FocusOpen = Other.FocusOpen;
    FocusRect = Other.FocusRect;
    Font = std::move(Mine);
    return *this;
}

// ---- the canvas in the pass's font ----

HDC THTMLEngine::Use(const THTMLPassState& S) {
    FCanvas->Font()->Assign(S.Font.get());
    HDC DC = FCanvas->Handle();
    // The rotated font has to be selected after the state's font is in the canvas, or it would not
    // be the one in effect.
    if (FRotated != nullptr) SelectObject(DC, FRotated);
    return DC;
}

int THTMLEngine::TextHeightOf(const THTMLPassState& S, const String& Text) {
    Use(S);
    return FCanvas->TextExtent(Text).cy;
}

int THTMLEngine::TextWidthOf(const THTMLPassState& S, const String& Text) {
    HDC DC = Use(S);
    TRect R{0, 0, 0, 0};
    // With DT_CALCRECT the text is measured and not painted: the call widens R, which starts
    // empty.
    DrawTextEx(DC, Text.c_str(), int(Text.size()), &R, (FFormat & ~0x8000u) | 0x400 /* DT_CALCRECT */, nullptr);
    return R.Right - R.Left;
}

int THTMLEngine::Scaled(int Size, bool Horizontal) {
    // Sizes are meant for 96 dots per inch: 16 becomes 20 on a device with 120 and stays 16 at 96.
    return MulDiv(Size, GetDeviceCaps(FCanvas->Handle(), Horizontal ? LOGPIXELSX : LOGPIXELSY), 96);
}

namespace {

// The entities a text run still holds.
String InlineEntities(const String& Run) {
    // Entities are translated after the text is cut into runs, so a non-breaking space gives no
    // place to wrap and a translated "<" is not taken for a tag.
    if (Run.find('&') == String::npos) return Run;
    const TReplaceFlags Flags{rfReplaceAll, rfIgnoreCase};
    return StringReplace(StringReplace(StringReplace(Run, "&nbsp;", " ", Flags), "&lt;", "<", Flags), "&gt;", ">",
                         Flags);
}

}  // namespace

// ---- one line ----

void THTMLEngine::Pass(THTMLPassState& S, String& Text, const TRect& L, THTMLLine& Line, bool Drawing) {
    // Three modes: measuring (Drawing off), hit testing (Drawing with CheckHotSpot) and painting
    // (Drawing without it).
    const bool Painting = Drawing && !CheckHotSpot;
    S.Sub = S.Sup = false;
    // Only measuring starts the height afresh; drawing needs the measured one at once for the
    // background below.
    if (!Drawing) Line.Height = GhHeight(S);
    if (S.AnchorOpen) {
        // An anchor begun on an earlier line goes on from this line's start.
        S.AnchorStart = 0;
        S.AnchorTop = L.Top;
        S.AnchorHit = false;
    }
    // A paragraph background opened on an earlier line is filled here before any text, which would
    // otherwise be covered.
    if (Painting && S.ParaBackground) {
        FCanvas->Pen()->SetColor(FCanvas->Brush()->Color());
        FCanvas->FillRect(TRect{FRect.Left, L.Top, FRect.Right, L.Top + Line.Height});
    }

    // Two positions run along the line: text moves P when measuring or hit testing and Work.Left
    // when painting. Tags that take up room move both.
    TRect Work = L;
    int P = 0, Trailing = 0;
    String LineText;
    bool Ended = false;
    while (!Text.empty() && !Ended) {
        // A run of text: up to the next tag, or with word wrap up to and including a blank.
        size_t End = std::min(Text.find('<'), Text.size());
        if (WordWrap) {
            const size_t Blank = Text.find(' ');
            if (Blank != String::npos && Blank < End) End = Blank + 1;
        }
        const String Run = Text.substr(0, End);
        if (!Run.empty()) {
            const String Shown = InlineEntities(Run);
            const int H = TextHeightOf(S, Shown);
            // A subscript or superscript run asks for a quarter of its height as extra room: 4
            // pixels for a run 16 high.
            if (S.Sub) Line.SubExtra = std::max(Line.SubExtra, H / 4);
            if (S.Sup) Line.SupExtra = std::max(Line.SupExtra, H / 4);
            Line.Height = std::max(Line.Height, H);
            StripVal += Shown;
            // Hidden text takes no width but stays in Line.Markup, so the drawing pass meets the
            // same markup.
            if (S.Hidden) {
                Text.erase(0, End);
                if (!Drawing) Line.Markup += Run;
                continue;
            }
            const int W = TextWidthOf(S, Shown);
            if (!Painting) {
                P += W;
                const int X = XPos - L.Left;
                // P already includes this run, so the run covers P - W up to but not including P:
                // 30 wide and starting at 50, it takes X from 50 to 79.
                if (Drawing && S.AnchorOpen && X >= P - W && X < P) {
                    Line.AnchorTextHit = true;
                    if (YPos > L.Top) {
                        AnchorVal = S.Anchor;
                        S.AnchorHit = true;
                    }
                }
            } else {
                TRect R = Work;
                // With L.Bottom at 40, both extras 4 and no raise, normal text ends at 36, a
                // subscript at 40 and a superscript at 32.
                R.Bottom = L.Bottom - Line.SubExtra - Line.Raise;
                if (S.Sup) R.Bottom -= Line.SupExtra;
                if (S.Sub) R.Bottom += Line.SubExtra;
                HDC DC = Use(S);
                if (S.Shadow) {
                    TRect Shadow = R;
                    OffsetRect(&Shadow, ShadowOffset, ShadowOffset);
                    SetTextColor(DC, ColorToRGB(ShadowColor));
                    DrawTextEx(DC, Shown.c_str(), int(Shown.size()), &Shadow, FFormat, nullptr);
                    SetTextColor(DC, ColorToRGB(S.Font->Color()));
                }
                DrawTextEx(DC, Shown.c_str(), int(Shown.size()), &R, FFormat, nullptr);
                // FocusLink counts anchors from 0, while AnchorCount is already 1 inside the first
                // one.
                if (S.AnchorOpen && S.AnchorCount - 1 == FocusLink) FocusAnchor = S.Anchor;
                if (S.Error) {
                    // A red zigzag of 2-pixel steps under the run.
                    FCanvas->Pen()->SetColor(TColor(0x0000FF));
                    FCanvas->Pen()->SetWidth(1);
                    const int X0 = Work.Left & ~1;
                    // The phase hangs on the absolute position and not on the run's start, so the
                    // zigzags of neighbouring runs meet: at 8 the line is low, at 10 high, at 12
                    // low again.
                    bool Low = X0 % 4 == 0;
                    FCanvas->MoveTo(X0, L.Bottom + (Low ? 1 : -1));
                    for (int X = X0 + 2; X <= Work.Left + W; X += 2) {
                        Low = !Low;
                        FCanvas->LineTo(X, L.Bottom + (Low ? 1 : -1));
                    }
                }
                Work.Left += W;
            }
            // Whether the run still fits the line: a line's first run longer than the line
            // stands on it alone, and a word going on after a tag is never broken. The
            // drawing pass lays out what the measuring pass put on the line, so there
            // every run fits (a hit test on a right-aligned line reaches its last word).
            const bool Fits = Drawing || P < L.Width() || (W >= L.Width() && LineText.empty()) ||
                              (!LineText.empty() && LineText.back() != ' ');
            // Must be read before the run is added to LineText.
            const bool FirstRun = LineText.empty();
            LineText += Shown;
            if (Fits || !WordWrap) {
                Text.erase(0, End);
                if (!Drawing) Line.Markup += Run;
                // The blank that ends the last run is taken off the line's width after the loop.
                Trailing = Shown.back() == ' ' ? TextWidthOf(S, " ") : 0;
                // Without word wrap the run that crosses the edge is still kept whole; only what
                // follows it goes.
                if (!Fits && !FirstRun) {
                    Text.clear();  // without word wrap the rest of the text is dropped
                    break;
                }
            } else {
                // The run was not erased from Text, so the next line finds it there.
                P -= W;  // the run starts the next line
                break;
            }
        }
        if (!Text.empty() && Text[0] == '<') {
            bool Overflow = false;
            Ended = ApplyTag(S, Text, L, Work, P, Line, Drawing, Overflow);
        }
    }
    P -= Trailing;
    if (!Drawing) {
        Line.Width = P;
        XSize = std::max(XSize, P);
    }
    if (Painting && S.FocusOpen) {
        // The focused anchor goes on to the next line: its part on this line is drawn.
        TRect F = S.FocusRect;
        F.Right = Work.Left;
        F.Bottom = Work.Bottom - Line.Raise;
        F.Top = F.Bottom - GhHeight(S);
        InflateRect(&F, 1, 0);
        FCanvas->DrawFocusRect(F);
        // The next line's part of the frame starts at the line's left edge, not where the anchor
        // opened.
        S.FocusRect.Left = L.Left + 1;
    }
}

// ---- anchors ----

void THTMLEngine::OpenAnchor(THTMLPassState& S, const String& Tag, const TRect& L, const TRect& Work, int P,
                             bool Painting) {
    // Compared before the count goes up, so FocusLink is zero-based; HoverLink is compared after
    // it and is one-based.
    if (S.AnchorCount == FocusLink && Painting) {
        S.FocusOpen = true;
        S.FocusRect = TRect{Work.Left, L.Top, Work.Left, L.Top};
    }
    ++S.AnchorCount;
    const bool Hovered = S.AnchorCount == HoverLink;
    if ((!HoverStyle || Hovered) && Painting) {
        S.Font->SetStyle(S.Font->Style() + TFontStyles{fsUnderline});
        if (HoverColor != clNone) {
            // clNone stands for a clear brush, which CloseAnchor brings back by style and not by
            // colour.
            S.HoverBrushColor = FCanvas->Brush()->Style() == bsClear ? clNone : FCanvas->Brush()->Color();
            FCanvas->Brush()->SetColor(HoverColor);
        }
        if (HoverFontColor != clNone) {
            S.HoverFontColor = S.Font->Color();
            S.Font->SetColor(HoverFontColor);
        }
    }
    // The link colour gives way to the hover colour only for the hovered anchor, with HoverStyle
    // on and a hover font colour set; selected text keeps its own.
    if (!Selected && (HoverFontColor == clNone || !Hovered || !HoverStyle)) S.Font->SetColor(URLColor);
    // The address: the first quoted text of the tag, whatever the attribute.
    S.Anchor.clear();
    const size_t Open = Tag.find('"');
    if (Open != String::npos) {
        const size_t Close = Tag.find('"', Open + 1);
        if (Close != String::npos) S.Anchor = Tag.substr(Open + 1, Close - Open - 1);
    }
    S.AnchorOpen = true;
    S.AnchorStart = P;
    S.AnchorTop = L.Top;
    S.AnchorHit = false;
}

void THTMLEngine::CloseAnchor(THTMLPassState& S, const TRect& L, const TRect& Work, int P, const THTMLLine& Line,
                              bool Painting) {
    // The same condition as in OpenAnchor, so the saved colours are put back only where they were
    // saved.
    const bool Hovered = S.AnchorCount == HoverLink;
    if ((!HoverStyle || Hovered) && Painting) {
        S.Font->SetStyle(S.Font->Style() - TFontStyles{fsUnderline});
        if (HoverColor != clNone) {
            if (S.HoverBrushColor == clNone)
                FCanvas->Brush()->SetStyle(bsClear);
            else
                FCanvas->Brush()->SetColor(S.HoverBrushColor);
        }
        if (HoverFontColor != clNone) S.Font->SetColor(S.HoverFontColor);
    }
    // Unless the text is selected, this overrides the colour restored just above with the base
    // font's.
    if (!Selected) S.Font->SetColor(FBaseFont->Color());
    S.AnchorOpen = false;
    if (S.AnchorHit) {
        // For an anchor begun on an earlier line, Pass has set the start to 0 and the top to this
        // line's, so the rectangle covers only the part on this line.
        HoverRect = TRect{L.Left + S.AnchorStart, S.AnchorTop, L.Left + P, L.Bottom};
        MouseLink = S.AnchorCount;
    }
    if (S.FocusOpen) {
        TRect F = S.FocusRect;
        F.Right = Work.Left;
        F.Bottom = Work.Bottom - Line.Raise;
        F.Top = F.Bottom - GhHeight(S);
        InflateRect(&F, 1, 0);
        if (Painting) FCanvas->DrawFocusRect(F);
        S.FocusOpen = false;
    }
}
