/*
 * Holds the tree of menu items and the look-ups a menu does in it. A TMenu has one root TMenuItem,
 * and its entries are the items below that root. Setters such as SetCaption report through
 * Changed, which climbs to the root and tells the TMenu found there. An item sits in at most one
 * parent's list; when destroyed it deletes its sub-items and then takes itself out of that list.
 * Commands and shortcuts are searched through the whole tree and end in Click.
 */
#include "platform/ui/Menus.h"

#include <algorithm>

#include "platform/rtl/StrUtils.h"
#include "platform/win/VirtualKeys.h"

namespace {

Word NextCommand() {
    static Word next = 0;
    // Command numbers wrap; 0 is never handed out.
    if (++next == 0) ++next;
    return next;
}

String KeyName(Word key) {
    // The key codes of letters and digits are their ASCII codes, so they serve as the text.
    if (key >= 'A' && key <= 'Z') return String(1, static_cast<char>(key));
    if (key >= '0' && key <= '9') return String(1, static_cast<char>(key));
    if (key >= VK_F1 && key <= VK_F12) return "F" + std::to_string(key - VK_F1 + 1);
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return "Num " + std::to_string(key - VK_NUMPAD0);
    switch (key) {
    case VK_BACK: return "BkSp";
    case VK_TAB: return "Tab";
    case VK_RETURN: return "Enter";
    case VK_ESCAPE: return "Esc";
    case VK_SPACE: return "Space";
    case VK_PRIOR: return "PgUp";
    case VK_NEXT: return "PgDn";
    case VK_END: return "End";
    case VK_HOME: return "Home";
    case VK_LEFT: return "Left";
    case VK_UP: return "Up";
    case VK_RIGHT: return "Right";
    case VK_DOWN: return "Down";
    case VK_INSERT: return "Ins";
    case VK_DELETE: return "Del";
    default: return "";
    }
}

}  // namespace

String ShortCutToText(TShortCut ShortCut) {
    String name = KeyName(static_cast<Word>(ShortCut & 0xFF));
    // A key without a name gives no text at all, even with modifiers set. Otherwise S with scCtrl
    // and scShift gives "Shift+Ctrl+S".
    if (name.empty()) return "";
    String text;
    if (ShortCut & scShift) text += "Shift+";
    if (ShortCut & scCtrl) text += "Ctrl+";
    if (ShortCut & scAlt) text += "Alt+";
    return text + name;
}

// ---- TMenuItem ------------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FCommand(NextCommand()) {}

TMenuItem::~TMenuItem() {
    // Sub-items go while this item is still linked, then the parent forgets it, so no list keeps a
    // pointer to a deleted item.
    Clear();
    if (FParent != nullptr) FParent->Remove(this);
}

void TMenuItem::Changed() {
    if (TMenu* m = GetParentMenu()) m->MenuChanged(this);
}

void TMenuItem::SetCaption(const String& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    Changed();
}

void TMenuItem::SetChecked(bool Value) {
    if (FChecked == Value) return;
    FChecked = Value;
    if (Value && FRadioItem) UncheckSiblings();
    Changed();
}

// Keeps one checked radio item per group, a group being the radio items of one parent with the
// same FGroupIndex. It needs FParent, so an item not inserted yet is settled by Insert.
void TMenuItem::UncheckSiblings() {
    if (FParent == nullptr) return;
    for (TMenuItem* other : FParent->FItems)
        if (other != this && other->FRadioItem && other->FGroupIndex == FGroupIndex && other->FChecked) {
            other->FChecked = false;
            other->Changed();
        }
}

void TMenuItem::SetRadioItem(bool Value) {
    if (FRadioItem == Value) return;
    FRadioItem = Value;
    if (FChecked && FRadioItem) UncheckSiblings();
    Changed();
}

void TMenuItem::SetGroupIndex(Byte Value) {
    if (FGroupIndex == Value) return;
    FGroupIndex = Value;
    if (FChecked && FRadioItem) UncheckSiblings();
}

void TMenuItem::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    Changed();
}

void TMenuItem::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
    Changed();
}

void TMenuItem::SetShortCut(TShortCut Value) {
    FShortCut = Value;
    Changed();
}

void TMenuItem::SetDefault(bool Value) {
    if (FDefault == Value) return;
    if (Value && FParent != nullptr)
        for (TMenuItem* other : FParent->FItems) other->FDefault = false;
    FDefault = Value;
    Changed();
}

TMenuItem* TMenuItem::Items(int Index) const {
    if (Index < 0 || Index >= Count()) throw EMenuError("Menu index out of range");
    return FItems[static_cast<size_t>(Index)];
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

void TMenuItem::Insert(int Index, TMenuItem* Item) {
    if (Item == nullptr) return;
    if (Item->FParent != nullptr) throw EMenuError("Menu inserted twice");
    if (Index < 0 || Index > Count()) throw EMenuError("Menu index out of range");
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
    // Has to follow the line that sets FParent, through which the siblings are found. The newcomer
    // stays checked and the others of its group lose their mark.
    if (Item->FChecked && Item->FRadioItem) Item->UncheckSiblings();
    Changed();
}

void TMenuItem::Delete(int Index) {
    TMenuItem* item = Items(Index);
    delete item;  // its destructor takes it out of this list
}

// Unlinks the item without freeing it. Changed is called on this parent, as the removed item no
// longer leads to a menu.
void TMenuItem::Remove(TMenuItem* Item) {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    if (it == FItems.end()) return;
    FItems.erase(it);
    Item->FParent = nullptr;
    Changed();
}

// Each delete shortens FItems through the destructor's call to Remove, which is what ends the
// loop.
void TMenuItem::Clear() {
    while (!FItems.empty()) delete FItems.back();
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

int TMenuItem::MenuIndex() const { return FParent != nullptr ? FParent->IndexOf(this) : -1; }

void TMenuItem::SetMenuIndex(int Value) {
    if (FParent == nullptr) return;
    // Remove clears FParent, so the pointer is kept here.
    TMenuItem* parent = FParent;
    parent->Remove(this);
    // Count is taken after the removal, so Value is the final position: A moved to 2 in A, B, C
    // gives B, C, A, and 9 is cut to 2 as well.
    parent->Insert(std::clamp(Value, 0, parent->Count()), this);
}

TMenuItem* TMenuItem::Find(const String& Caption) const {
    String wanted = StripHotkey(Caption);
    for (TMenuItem* item : FItems)
        if (AnsiUpperCase(StripHotkey(item->FCaption)) == AnsiUpperCase(wanted)) return item;
    return nullptr;
}

TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* item = this;
    while (item->FParent != nullptr) item = item->FParent;
    return item->FMenu;
}

int TMenuItem::VisibleCount() const {
    int n = 0;
    for (TMenuItem* item : FItems)
        if (item->FVisible) ++n;
    return n;
}

void TMenuItem::Click() {
    if (!FEnabled) return;
    // The check changes before OnClick, so the handler reads the new state. A radio item is set
    // and not toggled, as a click must not leave its group empty.
    if (FAutoCheck) SetChecked(FRadioItem ? true : !FChecked);
    if (OnClick) OnClick(this);
}

// ---- TMenu ----------------------------------------------------------------------------------

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(this)) { FItems->FMenu = this; }

TMenu::~TMenu() {
    // The root item is owned by this menu and goes with the other owned components;
    // detach it first so that its sub-items stop reporting changes here.
    FItems->FMenu = nullptr;
}

namespace {
// Depth first, each item before its sub-items, so the first match in menu order wins; the starting
// item itself is not tested.
TMenuItem* FindIn(TMenuItem* Item, const std::function<bool(TMenuItem*)>& Match) {
    for (int i = 0; i < Item->Count(); ++i) {
        TMenuItem* sub = Item->Items(i);
        if (Match(sub)) return sub;
        if (TMenuItem* found = FindIn(sub, Match)) return found;
    }
    return nullptr;
}
}  // namespace

TMenuItem* TMenu::FindItem(Word Command) const {
    return FindIn(FItems, [&](TMenuItem* i) { return i->Command() == Command; });
}

bool TMenu::DispatchCommand(Word Command) {
    TMenuItem* item = FindItem(Command);
    if (item == nullptr) return false;
    // The answer is true for a disabled item too, though Click then does nothing.
    item->Click();
    return true;
}

TMenuItem* TMenu::FindShortCut(TShortCut ShortCut) const {
    if (ShortCut == scNone) return nullptr;
    return FindIn(FItems, [&](TMenuItem* i) { return i->ShortCut() == ShortCut && i->Enabled() && i->Visible(); });
}

bool TMenu::IsShortCut(TShortCut ShortCut) {
    TMenuItem* item = FindShortCut(ShortCut);
    if (item == nullptr) return false;
    item->Click();
    return true;
}

void TMenu::MenuChanged(TMenuItem*) {}
