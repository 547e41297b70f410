// The legend's title box: its lines, its size within the legend, and its text.
#include "charts/ChartLegend.h"
#include "charts/canvas/Diahtml.h"
#include "platform/gfx/TextFlags.h"

TLegendTitle::TLegendTitle(TCustomDiaPanel* APanel) : TDiaShape(APanel) {
    FText = std::make_unique<TStringList>();
    // Edits made directly on the list, without SetText, also repaint the title. Capturing this is
    // sound because the title owns the list.
    FText->OnChange = [this](TObject*) { Repaint(); };
    // Default and current value are set together, so a new title starts out equal to its own
    // default.
    FDefaultTransparent = FTransparent = true;
    Font()->SetStyle(TFontStyles{fsBold});
    InitShadow(Shadow());
}

// Lines and alignment are copied only from another legend title; the base class handles the rest
// for either kind of source.
void TLegendTitle::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TLegendTitle*>(Source)) {
        FText->Assign(s->FText.get());
        FTextAlignment = s->FTextAlignment;
    }
    TDiaShape::Assign(Source);
}

void TLegendTitle::SetText(TStrings* Lines) {
    FText->Assign(Lines);
    Repaint();
}

void TLegendTitle::SetTextAlignment(TAlignment Value) {
    if (FTextAlignment == Value) return;
    FTextAlignment = Value;
    Repaint();
}

String TLegendTitle::Caption() const { return FText->Count() > 0 ? FText->Strings(0) : String(); }

// Replaces all lines with one. An empty Value leaves no lines at all, not one blank line, so
// CalcHeight counts no text height.
void TLegendTitle::SetCaption(const String& Value) {
    FText->Clear();
    if (!Value.empty()) FText->Add(Value);
}

// The extra "W" is the side margin, of which DrawText puts half before the text. With a widest
// line of 80, a "W" of 10, a visible frame of 1 and a shadow of 3, an opaque title gives 80 + 10 +
// 2 + 3 = 95. The parent must be set.
Integer TLegendTitle::TotalWidth() {
    TCanvas3D* canvas = FParent->Canvas();
    canvas->AssignFont(Font());
    Integer widest = 0;
    for (int t = 0; t < FText->Count(); ++t) widest = std::max(widest, canvas->TextWidth(FText->Strings(t)));
    Integer result = widest + canvas->TextWidth("W");
    if (!Transparent()) {
        if (Frame()->Visible()) result += 2 * Frame()->Width();
        if (Shadow()->Visible()) result += Shadow()->HorizSize();
    }
    return result;
}

// Three lines of font height 14 with a visible frame of 1 give 42 + 2 + 2 = 46 when opaque, 42
// when transparent. Without lines or a parent the text counts as 0.
void TLegendTitle::CalcHeight() {
    Integer h = 0;
    if (FText->Count() > 0 && FParent != nullptr) {
        TCanvas3D* canvas = FParent->Canvas();
        canvas->AssignFont(Font());
        h = FText->Count() * canvas->FontHeight();
    }
    if (!Transparent()) {
        h += 2;
        if (Frame()->Visible()) h += 2 * Frame()->Width();
    }
    SetHeight(h);
}

// Uses the stored height, so CalcHeight has to run first. For R from (0, 0) with right edge 100
// and height 46, the box is (2, 2, 98, 48); an opaque title with a shadow of 3 to the right then
// ends at 95.
void TLegendTitle::CalcShapeBounds(const TRect& R) {
    const Integer h = GetHeight();
    ShapeBounds = {R.Left + 2, R.Top + 2, R.Right - 2, R.Top + 2 + h};
    if (!Transparent() && Shadow()->Visible()) {
        const Integer hs = Shadow()->HorizSize(), vs = Shadow()->VertSize();
        if (hs < 1) ShapeBounds.Left += std::abs(hs);
        else ShapeBounds.Right -= hs;
        if (vs < 0) ShapeBounds.Top += std::abs(vs);
    }
}

void TLegendTitle::DrawText() {
    TCanvas3D* canvas = FParent->Canvas();
    canvas->AssignFont(Font());
    canvas->SetTextAlign(TA_LEFT);
    canvas->SetBackMode(cbmTransparent);
    const Integer H = canvas->FontHeight(), W = canvas->TextWidth("W");
    const TRect& r = ShapeBounds;
    // HTML is drawn in one call, so the lines are joined first, and FTextAlignment plays no part.
    if (TextFormat() == ttfHtml) {
        String all;
        for (int t = 0; t < FText->Count(); ++t) all += (t > 0 ? "\r\n" : "") + FText->Strings(t);
        HtmlTextOut(canvas, r.Left + W / 2, r.Top + 1, all);
        return;
    }
    for (int n = 0; n < FText->Count(); ++n) {
        const String& line = FText->Strings(n);
        // With a box from 10 to 110, a "W" of 10 and a line of 40, x is 15 for left, 110 - 40 - 5
        // = 65 for right and 60 - 20 = 40 for centre.
        Integer x = r.Left + W / 2;
        if (FTextAlignment == taRightJustify) x = r.Right - canvas->TextWidth(line) - W / 2;
        else if (FTextAlignment == taCenter) x = (r.Left + r.Right) / 2 - canvas->TextWidth(line) / 2;
        canvas->TextOut(x, r.Top + 1 + n * H, line);
    }
}
