#pragma once
// The open state of a menu: the chain of popup windows (one per open level), the item
// highlighted on each, keyboard and mouse handling while the menu is open, and the
// end of it (an item chosen or the menu cancelled). Only one menu is open at a time.
#include <functional>
#include <memory>
#include <vector>

#include "platform/gfx/FontObject.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/ui/Menus.h"

class TMenuSession;

// One open level: a top-level popup window listing the sub-items of Parent.
class TMenuPopupWindow {
public:
    TMenuPopupWindow(TMenuSession& Session, TMenuItem* Parent, TPoint ScreenAt);
    ~TMenuPopupWindow();
    TMenuPopupWindow(const TMenuPopupWindow&) = delete;
    TMenuPopupWindow& operator=(const TMenuPopupWindow&) = delete;

    HWND Handle() const { return FHandle; }
    TMenuItem* Parent() const { return FParent; }
    int Selected() const { return FSelected; }
    void Select(int Index);
    // Moves the highlight to the next (or previous) item that can be chosen.
    void Step(int Direction);
    // The item's rectangle in the window's client coordinates.
    TRect ItemRect(int Index) const;
    // The item under a client point; -1 for none.
    int ItemAt(TPoint Client) const;

    // The window's messages.
    LRESULT Dispatch(UINT Msg, WPARAM wParam, LPARAM lParam);

private:
    void Paint(HDC DC);
    void Measure();

    TMenuSession& FSession;
    TMenuItem* FParent;
    HWND FHandle = nullptr;
    int FSelected = -1;
    std::vector<int> FTops;  // top of each item; the last entry is the bottom of the list
    int FWidth = 0;
    int FShortCutX = 0;      // where the shortcut texts start
};

// Draws a menu caption with its hot key underlined, greyed (embossed) when disabled.
void DrawMenuCaption(HDC DC, const String& Caption, TRect R, unsigned Flags, bool Enabled, bool Selected);
// The font menus are drawn with (bold for a default item); owned by the module.
HFONT MenuFont(bool Bold);
// The width of a text in the menu font, hot-key marks left out.
int MenuTextWidth(const String& Text);

// Where the bar of a main menu stands, for the session that opens from it.
class IMenuBarSite {
public:
    virtual ~IMenuBarSite() = default;
    // The window whose non-client area holds the bar (a press on the bar comes to it as
    // WM_NCLBUTTONDOWN with HTMENU).
    virtual HWND BarWindow() = 0;
    // The top item shown open (-1: none) while the session runs.
    virtual void ShowOpen(int Index) = 0;
    // The screen point under the top item where its menu opens.
    virtual TPoint DropPoint(int Index) = 0;
    // The index of the next visible top item in a direction, wrapping.
    virtual int NextTop(int From, int Direction) = 0;
};

class TMenuSession {
public:
    // A session for a popup menu (Bar null) or for a main menu's bar.
    TMenuSession(TMenu* Menu, IMenuBarSite* Bar);
    ~TMenuSession();

    // The open session, or null.
    static TMenuSession* Current();

    // Opens Parent's sub-items at a screen point as the next level.
    void Open(TMenuItem* Parent, TPoint ScreenAt);
    // Opens the bar's top item Index (its sub-items drop below it; an item without
    // sub-items is only highlighted).
    void OpenTop(int Index, bool SelectFirst);
    int OpenTopIndex() const { return FTopIndex; }
    // Closes the levels from Level on.
    void CloseFrom(size_t Level);
    // Ends with the item chosen (null: cancelled).
    void Finish(TMenuItem* Chosen);
    bool Finished() const { return FFinished; }
    TMenuItem* Chosen() const { return FChosen; }
    TMenu* Menu() const { return FMenu; }
    // What an item picked on a level does: opens its sub-menu or finishes with it.
    void Pick(TMenuPopupWindow& Level, int Index);
    size_t Levels() const { return FLevels.size(); }
    TMenuPopupWindow& Level(size_t I) { return *FLevels[I]; }
    // One of the open levels' windows.
    bool IsMenuWindow(HWND h) const;

    // A message for the application while the session runs; true when the menu took it.
    bool Filter(MSG& Msg);

    // Told when the session ends, with the item chosen (null: cancelled). It must not
    // free the session; what the item does is best run later (posted).
    std::function<void(TMenuItem*)> OnFinish;

private:
    bool Key(Word VirtKey);
    bool Char(char C);
    // A press on the bar of the menu (which the bar handles itself).
    bool IsBarPress(const MSG& Msg) const;

    TMenu* FMenu;
    IMenuBarSite* FBar;
    std::vector<std::unique_ptr<TMenuPopupWindow>> FLevels;
    int FTopIndex = -1;
    bool FFinished = false;
    TMenuItem* FChosen = nullptr;
    class TApplication* FApplication = nullptr;
    std::function<bool(MSG&)> FPreviousFilter;
};

// Runs what the end of a session chose: WM_COMMAND to the menu's window when it has
// one and the item's Click.
void RunChosenItem(TMenu* Menu, TMenuItem* Item);
