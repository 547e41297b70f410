#pragma once
// The bar of a form's main menu: top items side by side in the form window's non-client
// area, between the caption and the client area (more lines when the window is too
// narrow for one); a press drops an item's menu down, Alt with a hot key opens it, Alt
// or F10 alone selects the bar for the arrow keys.
#include <memory>

#include "platform/ui/FormInterface.h"
#include "platform/ui/MenuWindows.h"

class TCustomForm;

class TMenuBar : public TComponent, public IMenuBarSite, public IInputTarget {
public:
    TMenuBar(TComponent* AOwner, TMainMenu* Menu, TCustomForm* Form);
    ~TMenuBar() override;

    TMainMenu* Menu() const { return FMenu; }
    TCustomForm* Form() const { return FForm; }
    // The form is going: the bar stays behind without it.
    void FormGone() { FForm = nullptr; }

    // The bar's height in a window whose inside (within the frame) is Width wide, and in
    // a window of this width and these styles.
    int HeightFor(int Width) const;
    int HeightInWindow(int WindowWidth, DWORD Style, DWORD ExStyle) const;
    // The bar in the form window's coordinates; empty while the form has no window.
    TRect BarRect() const;
    // The top item's place on the bar (bar coordinates); empty when hidden.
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

    // The items changed: the bar is laid out and drawn again (the form's client area
    // moves when the bar gains or loses a line).
    void Changed();
    // Draws the bar into the form's window now.
    void Redraw();
    // The form window's non-client messages that concern the bar (hit-testing, presses
    // and moves over it, painting); true when the bar took the message.
    bool HandleFormMessage(TMessage& Message);

    // IMenuBarSite
    HWND BarWindow() override;
    void ShowOpen(int Index) override;
    TPoint DropPoint(int Index) override;
    int NextTop(int From, int Direction) override;

    // IInputTarget: the bar above the form's client area (negative client coordinates).
    HWND InputWindow() override;
    TRect InputBounds() override;

private:
    // The top items' places for a bar Width wide (kept until the width or the items change).
    const std::vector<TRect>& Layout(int Width) const;
    int CurrentWidth() const;
    std::vector<int> VisibleItems() const;
    void StartSession();
    void Paint(HDC DC, const TRect& Bar);
    void MouseDown(TPoint Screen);
    void MouseMove(TPoint Screen);
    TPoint ToBar(TPoint Screen) const;

    TMainMenu* FMenu;
    TCustomForm* FForm;
    std::unique_ptr<TMenuSession> FSession;
    int FOpen = -1;
    mutable std::vector<TRect> FLayout;
    mutable int FLayoutWidth = -1;
    HWND FRunner = nullptr;  // runs the chosen item once the menu is gone (posted to it)
};
