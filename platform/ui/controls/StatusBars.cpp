/*
 * Paints a bar of sunken text panels, or one simple text, and owns the panels. AddPanel links each
 * panel to the bar, so that a change to its text, width or alignment repaints the bar. Paint gets
 * each panel's place from PanelRect, which works it out from the current widths.
 */
#include "platform/ui/controls/StatusBars.h"

#include "platform/gfx/Gdi.h"
#include "platform/gfx/TextOut.h"
#include "platform/win/SystemInfo.h"

void TStatusPanel::SetText(const String& Value) {
    FText = Value;
    // FBar stays null until AddPanel sets it, so a panel without a bar just stores the value.
    if (FBar != nullptr) FBar->Invalidate();
}
void TStatusPanel::SetWidth(int Value) {
    FWidth = Value;
    if (FBar != nullptr) FBar->Invalidate();
}
void TStatusPanel::SetAlignment(TAlignment Value) {
    FAlignment = Value;
    if (FBar != nullptr) FBar->Invalidate();
}

TStatusBar::TStatusBar(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(TControlStyleSet{csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque});
    SetBounds(Left(), Top(), 185, 19);
    SetAlign(alBottom);
}

TStatusBar::~TStatusBar() { ClearPanels(); }

TStatusPanel* TStatusBar::AddPanel() {
    auto* p = new TStatusPanel;
    p->FBar = this;
    FPanels.push_back(p);
    Invalidate();
    return p;
}

// Deletes the panels, so pointers handed out by AddPanel or Panels are dead afterwards.
void TStatusBar::ClearPanels() {
    for (TStatusPanel* p : FPanels) delete p;
    FPanels.clear();
    Invalidate();
}

void TStatusBar::SetSimplePanel(bool Value) {
    FSimplePanel = Value;
    Invalidate();
}
void TStatusBar::SetSimpleText(const String& Value) {
    FSimpleText = Value;
    Invalidate();
}
void TStatusBar::SetSizeGrip(bool Value) {
    FSizeGrip = Value;
    Invalidate();
}

// Index must name an existing panel. With widths 50, 50 and 80 in a bar 300 wide, panel 1 spans x
// 50 to 98 and panel 2, the last, 100 to 298; the 2 pixels are the gap between panels.
TRect TStatusBar::PanelRect(int Index) {
    int x = 0;
    for (int i = 0; i < Index; ++i) x += FPanels[static_cast<size_t>(i)]->Width();
    const bool last = Index == PanelCount() - 1;
    const int right = last ? Width() : x + FPanels[static_cast<size_t>(Index)]->Width();
    return TRect(x, 2, right - 2, Height());
}

void TStatusBar::Paint() {
    TCanvas* c = Canvas();
    HDC dc = c->Handle();
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(ClientRect());
    c->SetFont(Font());
    dc = c->Handle();  // with the font selected
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(Font()->Color()));
    // The rectangle comes by value because DrawEdge shrinks it to the inside of the edge.
    // DT_NOPREFIX shows an ampersand as it is.
    auto panel = [&](TRect r, const String& text, TAlignment alignment) {
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        r.Left += 2;
        r.Right -= 2;
        unsigned flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
        flags |= alignment == taRightJustify ? DT_RIGHT : alignment == taCenter ? DT_CENTER : DT_LEFT;
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, flags);
    };
    if (FSimplePanel || FPanels.empty()) {
        // A bar without panels still gets one empty frame across its whole width.
        panel(TRect(0, 2, Width(), Height()), FSimplePanel ? FSimpleText : String(), taLeftJustify);
    } else {
        for (int i = 0; i < PanelCount(); ++i)
            panel(PanelRect(i), FPanels[static_cast<size_t>(i)]->Text(), FPanels[static_cast<size_t>(i)]->Alignment());
    }
    // Drawn last, so the grip lies over the end of the last panel.
    if (FSizeGrip) {
        const int s = GetSystemMetrics(SM_CXVSCROLL);
        TRect g(Width() - s, Height() - s, Width(), Height());
        DrawFrameControl(dc, &g, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    }
}
