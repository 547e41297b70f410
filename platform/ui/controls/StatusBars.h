#pragma once
// The status bar along the bottom of a form: panels of text with their widths and
// alignment (the last one takes what is left), or one simple text, and a size grip.
#include <vector>

#include "platform/ui/Controls.h"

class TStatusPanel {
public:
    const String& Text() const { return FText; }
    void SetText(const String& Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);

private:
    friend class TStatusBar;
    class TStatusBar* FBar = nullptr;
    String FText;
    int FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
};

class TStatusBar : public TCustomControl {
public:
    explicit TStatusBar(TComponent* AOwner);
    ~TStatusBar() override;

    int PanelCount() const { return static_cast<int>(FPanels.size()); }
    TStatusPanel* Panels(int Index) const { return FPanels[static_cast<size_t>(Index)]; }
    TStatusPanel* AddPanel();
    void ClearPanels();
    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool Value);
    const String& SimpleText() const { return FSimpleText; }
    void SetSimpleText(const String& Value);
    bool SizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool Value);
    // Where a panel lies (client coordinates).
    TRect PanelRect(int Index);

protected:
    void Paint() override;

private:
    std::vector<TStatusPanel*> FPanels;
    String FSimpleText;
    bool FSimplePanel = false, FSizeGrip = true;
};
