#pragma once
// The bar of a form's main menu: top items side by side across the top of the form's
// client area; a press drops an item's menu down, Alt with a hot key opens it, Alt or
// F10 alone selects the bar for the arrow keys.
#include <memory>

#include "platform/ui/Controls.h"
#include "platform/ui/MenuWindows.h"

class TMenuBar : public TCustomControl, public IMenuBarSite {
public:
    TMenuBar(TComponent* AOwner, TMainMenu* Menu);
    ~TMenuBar() override;

    TMainMenu* Menu() const { return FMenu; }
    // The top item's place on the bar (client coordinates); empty when hidden.
    TRect ItemRect(int Index) const;
    int ItemAt(int X, int Y) const;
    // Opens a top item as a press would (SelectFirst: as a key would).
    void Open(int Index, bool SelectFirst);
    // Alt and a typed hot key; false when no top item has it.
    bool OpenByKey(char Typed);
    // Alt or F10 alone.
    void SelectBar();
    // A menu of the bar is open or the bar is selected.
    bool Active() const;
    TMenuSession* Session() const { return FSession.get(); }

    HWND BarWindow() override;
    void ShowOpen(int Index) override;
    TPoint DropPoint(int Index) override;
    int NextTop(int From, int Direction) override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void WndProc(TMessage& Message) override;

private:
    std::vector<int> VisibleItems() const;
    void StartSession();

    TMainMenu* FMenu;
    std::unique_ptr<TMenuSession> FSession;
    int FOpen = -1;
};
