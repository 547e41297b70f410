// The chart's titles: their lines, where they are drawn and the room they take.
#include "charts/Chart.h"
#include "charts/canvas/Diahtml.h"
#include "platform/gfx/TextFlags.h"

// Each title keeps its lines in a string list whose change event redraws the chart. DrawTitle
// measures those lines, builds the title's box in ShapeBounds, paints box and text, and then moves
// the chart's plotting edge so that whatever is laid out next starts beyond the title. Clicked
// relies on the box left by that drawing. The foot variant shares all this code and differs in its
// flag for the bottom edge and its font.
TChartTitle::TChartTitle(TCustomChart* AChart) : TDiaCustomShapePosition(AChart), FChart(AChart) {
    FText = std::make_unique<TStringList>();
    FText->OnChange = [this](TObject* Sender) {
        if (FChart != nullptr) FChart->CanvasChanged(Sender);
    };
    FDefaultTransparent = FTransparent = true;
    Font()->SetColor(clBlue);
}

TChartFootTitle::TChartFootTitle(TCustomChart* AChart) : TChartTitle(AChart) {
    FOnTop = false;
    Font()->SetColor(clRed);
    Font()->SetStyle(TFontStyles{fsItalic});
}

// FOnTop is not copied, so a foot title that takes a top title's settings stays at the bottom. A
// source of another class skips these fields but still reaches the base Assign.
void TChartTitle::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TChartTitle*>(Source)) {
        FAdjustFrame = s->FAdjustFrame;
        FAlignment = s->FAlignment;
        FText->Assign(s->FText.get());
        FVertMargin = s->FVertMargin;
    }
    TDiaCustomShapePosition::Assign(Source);
}

void TChartTitle::SetAdjustFrame(bool Value) {
    FAdjustFrame = Value;
    Repaint();
}

void TChartTitle::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Repaint();
}

void TChartTitle::SetText(TStrings* Lines) {
    FText->Assign(Lines);
    Repaint();
}

void TChartTitle::SetVertMargin(Integer Value) {
    if (FVertMargin == Value) return;
    FVertMargin = Value;
    Repaint();
}

String TChartTitle::Caption() const { return FText->Count() > 0 ? FText->Strings(0) : String(); }

// There is no Repaint here: Clear and Add notify through the list's OnChange. An empty Value
// leaves no lines, and DrawTitle then draws nothing and takes no room.
void TChartTitle::SetCaption(const String& Value) {
    FText->Clear();
    if (!Value.empty()) FText->Add(Value);
}

bool TChartTitle::Clicked(Integer X, Integer Y) const {
    const TRect& r = ShapeBounds;
    return Visible() && X >= r.Left && X <= r.Right && Y >= r.Top && Y <= r.Bottom;
}

void TChartTitle::DrawTitle() {
    const Integer lines = FText->Count();
    if (!Visible() || lines == 0) return;
    Integer F = (Frame()->Visible() && Frame()->Color() != clWallNone) ? Frame()->Width() : 0;
    // A bevel replaces the frame's width rather than adding to it.
    if (Bevel() != bvNone) F = BevelWidth();
    // A reference, so every adjustment below lands in ShapeBounds, which Clicked reads later.
    TRect& r = ShapeBounds;
    if (!FCustomPosition) {
        r = FChart->ChartRect;
        if (FOnTop) r.Top += F;
    }
    TCanvas3D* canvas = FChart->Canvas();
    canvas->AssignFont(Font());
    canvas->SetTextAlign(TA_LEFT);
    const Integer H = canvas->FontHeight();
    if (FOnTop || FCustomPosition) r.Bottom = r.Top + lines * H;
    else r.Top = r.Bottom - lines * H;
    if (!FCustomPosition) r = TRect{r.Left - F, r.Top - F, r.Right + F, r.Bottom + F};
    const Integer Wd = canvas->TextWidth("W");
    if (FAdjustFrame) {
        Integer widest = 0;
        for (Integer t = 0; t < lines; ++t) widest = std::max(widest, canvas->TextWidth(FText->Strings(t)));
        // One "W" of padding is shared by both sides, hence the Wd / 2 offsets when the text is
        // placed.
        const Integer A = Wd + F + widest;
        if (FAlignment == taLeftJustify) r.Right = r.Left + A;
        else if (FAlignment == taRightJustify) r.Left = r.Right - A;
        else {
            if (FCustomPosition) r.Right = r.Left + A;
            const Integer centre = (r.Left + r.Right) / 2;
            r.Left = centre - A / 2;
            r.Right = r.Left + A;
        }
    }
    Draw();
    // The text settings are made again because Draw has used the canvas in between.
    canvas->AssignFont(Font());
    canvas->SetTextAlign(TA_LEFT);
    canvas->SetBackMode(cbmTransparent);
    if (TextFormat() == ttfHtml) {
        String all;
        for (Integer t = 0; t < lines; ++t) all += (t > 0 ? "\r\n" : "") + FText->Strings(t);
        HtmlTextOut(canvas, r.Left + Wd / 2, FOnTop ? r.Top + F : r.Bottom - H - F, all);
    } else {
        for (Integer k = 0; k < lines; ++k) {
            const String& line = FText->Strings(k);
            const Integer w = canvas->TextWidth(line);
            // Foot lines are counted up from the bottom. With r.Bottom 300, H 15, F 2 and two
            // lines, they start at 268 and 283.
            const Integer y = FOnTop ? r.Top + k * H + F : r.Bottom - H - ((lines - k - 1) * H + F);
            Integer x = (r.Left + r.Right) / 2 - w / 2;
            if (FAlignment == taLeftJustify) x = r.Left + Wd / 2;
            else if (FAlignment == taRightJustify) x = r.Right - w - Wd / 2;
            canvas->TextOut(x, y, line);
        }
    }
    // A title placed by hand takes no room from the plotting area.
    if (FCustomPosition) return;
    Integer M = FVertMargin + F;
    if (!Transparent() && Shadow()->Visible()) M += Shadow()->VertSize();
    if (FChart->CustomChartRect) return;
    // For one line with H 15, F 2, margin 5 and no shadow, a ChartRect.Top of 10 gives a box from
    // 10 to 29 and a new top of 36.
    if (FOnTop) FChart->ChartRect.Top = r.Bottom + M;
    else FChart->ChartRect.Bottom = r.Bottom - M - lines * H;
    FChart->ReCalcWidthHeight();
}
