#pragma once
// Menus: items in a tree (captions with "&" hot keys, "-" separators, check marks,
// radio groups, enabling, visibility, hints, shortcuts, a default item, sub-items made
// and removed at run time), the main menu a form shows as a bar above its client area,
// and popup menus shown at a screen point.
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Hotkeys.h"
#include "platform/win/WinTypes.h"

// A key with its modifiers, as a menu item's shortcut: the virtual-key code in the low
// byte and the modifiers as high bits.
using TShortCut = Word;
enum : TShortCut { scNone = 0, scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000 };
// The key text of a shortcut as a menu shows it ("Ctrl+S", "Shift+F5", "Del").
String ShortCutToText(TShortCut ShortCut);

// Misuse of the item tree: an index out of range, an item inserted twice.
RTL_EXCEPTION_CLASS(EMenuError, Exception)

class TMenu;

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value);
    bool Checked() const { return FChecked; }
    // Checking a radio item unchecks the other radio items of its group beside it.
    void SetChecked(bool Value);
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool Value);
    Byte GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Byte Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    const String& Hint() const { return FHint; }
    void SetHint(const String& Value) { FHint = Value; }
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value);
    // The default item of a popup is drawn bold.
    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    // Clicking toggles the check mark (a radio item only ever checks itself).
    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool Value) { FAutoCheck = Value; }

    // Sub-items. An item frees its sub-items when it goes; Remove hands one back.
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int Index) const;
    void Add(TMenuItem* Item);
    void Insert(int Index, TMenuItem* Item);
    void Delete(int Index);  // frees the item
    void Remove(TMenuItem* Item);
    void Clear();            // frees every sub-item
    int IndexOf(const TMenuItem* Item) const;
    TMenuItem* Parent() const { return FParent; }
    int MenuIndex() const;
    void SetMenuIndex(int Value);
    // The sub-item whose caption (hot-key marks ignored) is Caption, ignoring case.
    TMenuItem* Find(const String& Caption) const;
    // A separator line ("-").
    bool IsLine() const { return FCaption == "-"; }
    // The number WM_COMMAND carries for this item; unique in the process.
    Word Command() const { return FCommand; }
    // The menu this item (or the item it hangs under) belongs to; null for a loose item.
    TMenu* GetParentMenu() const;
    // Enabled and visible items that are no line.
    int VisibleCount() const;

    // What choosing the item does: the check mark (AutoCheck) and OnClick. A disabled
    // item does nothing.
    virtual void Click();

    TNotifyEvent OnClick;

private:
    friend class TMenu;
    void Changed();
    void UncheckSiblings();

    String FCaption;
    String FHint;
    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr;  // set on the root item of a menu
    std::vector<TMenuItem*> FItems;
    TShortCut FShortCut = scNone;
    Word FCommand = 0;
    Byte FGroupIndex = 0;
    bool FChecked = false;
    bool FRadioItem = false;
    bool FEnabled = true;
    bool FVisible = true;
    bool FDefault = false;
    bool FAutoCheck = false;
};

// A menu: a root item whose sub-items are the menu's entries.
class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;

    TMenuItem* Items() const { return FItems; }
    // The item with this WM_COMMAND number, searched through every level; null if none.
    TMenuItem* FindItem(Word Command) const;
    // Runs the item with this command number; false when the menu has none.
    bool DispatchCommand(Word Command);
    // The enabled, visible item (at any depth) whose shortcut this is; null if none.
    TMenuItem* FindShortCut(TShortCut ShortCut) const;
    // Runs the item the shortcut names; false when none does.
    bool IsShortCut(TShortCut ShortCut);

    // The window that hears WM_COMMAND and WM_INITMENUPOPUP from this menu.
    HWND WindowHandle() const { return FWindowHandle; }
    void SetWindowHandle(HWND Value) { FWindowHandle = Value; }

    // An item's look changed; the display redraws.
    virtual void MenuChanged(TMenuItem* Item);

private:
    TMenuItem* FItems;
    HWND FWindowHandle = nullptr;
};

class TMenuBar;
class TCustomForm;

// The form's main menu: a bar in the form window's frame above the client area, opened
// by a click, by Alt and a hot key, or by F10.
class TMainMenu : public TMenu {
public:
    explicit TMainMenu(TComponent* AOwner);
    ~TMainMenu() override;

    // Puts the bar on a form (a form takes the first main menu made on it); null takes
    // it off.
    void AttachTo(TCustomForm* Form);
    TMenuBar* Bar() const { return FBar; }
    void MenuChanged(TMenuItem* Item) override;

protected:
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TMenuBar* FBar = nullptr;
};

// Scoped: the chart library names a function period's alignment paCenter too.
enum class TPopupAlignment : int { paLeft, paRight, paCenter };

// A menu that opens at a screen point.
class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TComponent* AOwner);

    // Shows the menu with its top left (or per Alignment) at the screen point and
    // returns when it closes, after the chosen item (if any) has run.
    virtual void Popup(int X, int Y);
    TPopupAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TPopupAlignment Value) { FAlignment = Value; }
    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool Value) { FAutoPopup = Value; }
    // The control the menu was last opened for (set by whoever opens it).
    TComponent* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* Value) { FPopupComponent = Value; }

    TNotifyEvent OnPopup;

private:
    TPopupAlignment FAlignment = TPopupAlignment::paLeft;
    bool FAutoPopup = true;
    TComponent* FPopupComponent = nullptr;
};
