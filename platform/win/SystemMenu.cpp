/*
 * Keeps, for each window that has asked for one, a list of frame commands standing in for the
 * system menu. The handle given out is the address of the window's TSysMenu, and calls taking a
 * handle first look it up in the shared map, so an unknown one is refused. Edits go on to the
 * display through Changed, while SystemMenuAllowsClose reads the result back for a window.
 */
#include "platform/win/SystemMenu.h"

#include <map>
#include <memory>
#include <vector>

#include "platform/win/Backend.h"
#include "platform/win/Messages.h"
#include "platform/win/WindowTable.h"
#include "platform/win/Windows.h"

namespace {
struct TSysMenuItem {
    UINT Command = 0;  // 0: separator
    UINT State = MF_ENABLED;
};
struct TSysMenu {
    std::vector<TSysMenuItem> Items;
};

std::map<HWND, std::unique_ptr<TSysMenu>>& Menus() {
    static std::map<HWND, std::unique_ptr<TSysMenu>> menus;
    return menus;
}

std::vector<TSysMenuItem> StandardItems() {
    return {{SC_RESTORE, MF_ENABLED}, {SC_MOVE, MF_ENABLED},     {SC_SIZE, MF_ENABLED}, {SC_MINIMIZE, MF_ENABLED},
            {SC_MAXIMIZE, MF_ENABLED}, {0, MF_SEPARATOR}, {SC_CLOSE, MF_ENABLED}};
}

// The handle is only compared, never dereferenced, until an entry that owns it is found; null or a
// dropped menu's handle gives nullptr.
TSysMenu* Of(HMENU Menu) {
    for (auto& [h, m] : Menus())
        if (m.get() == Menu) return m.get();
    return nullptr;
}

// The index of an item by command or by position; -1 when there is none.
int IndexOf(TSysMenu* m, UINT Position, UINT Flags) {
    if (m == nullptr) return -1;
    if (Flags & MF_BYPOSITION) return Position < m->Items.size() ? static_cast<int>(Position) : -1;
    // Separators hold command 0, so 0 is never matched here; they can be reached by position
    // alone.
    for (size_t i = 0; i < m->Items.size(); ++i)
        if (m->Items[i].Command != 0 && m->Items[i].Command == Position) return static_cast<int>(i);
    return -1;
}

// The display hears of a change of a window's commands: its frame may offer Close or not.
void Changed(TSysMenu* m) {
    for (auto& [h, menu] : Menus())
        if (menu.get() == m) {
            wintable::NoteTopLevelChange();
            if (TDisplayBackend* b = DisplayBackend()) b->WindowChanged(h);
            // A menu belongs to one window, so the search ends with the first match.
            return;
        }
}

// Menus of windows that are gone are dropped when the next one is made.
void DropMenusOfGoneWindows() {
    for (auto it = Menus().begin(); it != Menus().end();)
        it = IsWindow(it->first) ? std::next(it) : Menus().erase(it);
}
}  // namespace

HMENU GetSystemMenu(HWND hWnd, BOOL Revert) {
    if (!IsWindow(hWnd)) return nullptr;
    auto it = Menus().find(hWnd);
    if (it == Menus().end()) {
        DropMenusOfGoneWindows();
        auto m = std::make_unique<TSysMenu>();
        m->Items = StandardItems();
        it = Menus().emplace(hWnd, std::move(m)).first;
    } else if (Revert) {
        // The items are replaced inside the same object, so handles already given out stay valid.
        it->second->Items = StandardItems();
        Changed(it->second.get());
        return nullptr;
    }
    return it->second.get();
}

int GetMenuItemCount(HMENU Menu) {
    TSysMenu* m = Of(Menu);
    return m != nullptr ? static_cast<int>(m->Items.size()) : -1;
}

UINT GetMenuItemID(HMENU Menu, int Pos) {
    TSysMenu* m = Of(Menu);
    if (m == nullptr || Pos < 0 || Pos >= static_cast<int>(m->Items.size())) return static_cast<UINT>(-1);
    return m->Items[static_cast<size_t>(Pos)].Command;
}

BOOL DeleteMenu(HMENU Menu, UINT Position, UINT Flags) {
    TSysMenu* m = Of(Menu);
    int i = IndexOf(m, Position, Flags);
    if (i < 0) return FALSE;
    // Later items move up: deleting the separator at position 5 of the standard seven brings Close
    // from 6 to 5.
    m->Items.erase(m->Items.begin() + i);
    Changed(m);
    return TRUE;
}

BOOL RemoveMenu(HMENU Menu, UINT Position, UINT Flags) { return DeleteMenu(Menu, Position, Flags); }

int EnableMenuItem(HMENU Menu, UINT IDEnableItem, UINT Enable) {
    TSysMenu* m = Of(Menu);
    // Enable carries both the way of addressing (MF_BYPOSITION) and the new state.
    int i = IndexOf(m, IDEnableItem, Enable);
    if (i < 0) return -1;
    TSysMenuItem& item = m->Items[static_cast<size_t>(i)];
    int old = static_cast<int>(item.State & (MF_GRAYED | MF_DISABLED));
    // Only the two grey/disable bits change, so a separator keeps MF_SEPARATOR. Greying an enabled
    // item answers 0 and stores 1; enabling it again answers 1 and stores 0.
    item.State = (item.State & ~UINT{MF_GRAYED | MF_DISABLED}) | (Enable & (MF_GRAYED | MF_DISABLED));
    Changed(m);
    return old;
}

UINT GetMenuState(HMENU Menu, UINT Id, UINT Flags) {
    TSysMenu* m = Of(Menu);
    int i = IndexOf(m, Id, Flags);
    return i < 0 ? static_cast<UINT>(-1) : m->Items[static_cast<size_t>(i)].State;
}

bool SystemMenuAllowsClose(HWND hWnd) {
    auto it = Menus().find(hWnd);
    // A window with no stored menu still has its standard commands; asking here does not make one.
    if (it == Menus().end()) return true;
    int i = IndexOf(it->second.get(), SC_CLOSE, MF_BYCOMMAND);
    return i >= 0 && (it->second->Items[static_cast<size_t>(i)].State & (MF_GRAYED | MF_DISABLED)) == 0;
}
