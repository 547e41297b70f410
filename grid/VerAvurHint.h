#pragma once
// The grid's hint window: cell hints, scroll hints and hints over links, with their
// markup rendered.
#include "platform/ui/Hints.h"

class THTMLHintWindow : public THintWindow {
public:
    using THintWindow::THintWindow;
    // The text measured with markup, MaxWidth wide and word-wrapped, at (0, 0).
    TRect CalcHintRect(int MaxWidth, const String& AHint, void* AData) override;
    // Lays the text out in at most 1008 pixels, sizes the window to it (16 wider and 4
    // higher) and keeps it 2 pixels inside the screen where it fits.
    void ActivateHint(TRect Rect, const String& AHint) override;
    int TextWidth() const { return FTextWidth; }
    int TextHeight() const { return FTextHeight; }

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;

private:
    // Width and height of Text laid out in MaxWidth pixels with word wrap.
    TPoint Measure(const String& Text, int MaxWidth);
    int FTextWidth = 0;
    int FTextHeight = 0;
};
