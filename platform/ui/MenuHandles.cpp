/*
 * Keeps a list of popup menus and hands out the address of an entry as its handle. AppendMenu
 * fills the TPopupMenu behind a handle and notes the item's command beside it, TrackPopupMenu
 * turns the item clicked back into that command, and DestroyMenu frees the entry. A handle is
 * looked up in the list before it is used, so a null, unknown or destroyed one gives FALSE.
 */
#include "platform/ui/MenuHandles.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/ui/Menus.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

namespace {

// A menu made by CreatePopupMenu: the popup menu it opens as, and its items' commands.
struct TMenuHandle {
    TPopupMenu Menu{nullptr};
    std::vector<std::pair<TMenuItem*, UINT_PTR>> Commands;
};

// Entries are held by pointer so that their addresses, which are the handles, stay put when the
// vector grows.
std::vector<std::unique_ptr<TMenuHandle>>& Handles() {
    static std::vector<std::unique_ptr<TMenuHandle>> handles;
    return handles;
}

TMenuHandle* Find(HMENU Menu) {
    for (auto& h : Handles())
        if (h.get() == Menu) return h.get();
    return nullptr;
}

}  // namespace

HMENU CreatePopupMenu() {
    Handles().push_back(std::make_unique<TMenuHandle>());
    return Handles().back().get();
}

BOOL AppendMenu(HMENU Menu, UINT Flags, UINT_PTR IDNewItem, const char* NewItem) {
    TMenuHandle* h = Find(Menu);
    if (h == nullptr) return FALSE;
    auto* item = new TMenuItem(&h->Menu);
    item->SetCaption((Flags & MF_SEPARATOR) ? String("-") : String(NewItem != nullptr ? NewItem : ""));
    item->SetEnabled(!(Flags & (MF_GRAYED | MF_DISABLED)));
    item->SetChecked((Flags & MF_CHECKED) != 0);
    h->Menu.Items()->Add(item);
    // A separator gets 0, the value TrackPopupMenu reads as nothing chosen.
    h->Commands.emplace_back(item, (Flags & MF_SEPARATOR) ? 0 : IDNewItem);
    return TRUE;
}

BOOL TrackPopupMenu(HMENU Menu, UINT Flags, int X, int Y, int, HWND Owner, const TRect*) {
    TMenuHandle* h = Find(Menu);
    if (h == nullptr || !IsWindow(Owner)) return FALSE;
    UINT_PTR chosen = 0;
    // Choosing an item notes its command; the notes go when the menu closes, however it closes.
    struct TNotes {
        TMenuHandle* H;
        ~TNotes() {
            for (auto& [item, command] : H->Commands) item->OnClick = nullptr;
        }
    } notes{h};
    for (auto& [item, command] : h->Commands) {
        const UINT_PTR id = command;
        // Captures a local of this call by reference, which is why notes must clear OnClick before
        // the call returns.
        item->OnClick = [&chosen, id](TObject*) { chosen = id; };
    }
    h->Menu.SetAlignment((Flags & TPM_RIGHTALIGN)    ? TPopupAlignment::paRight
                         : (Flags & TPM_CENTERALIGN) ? TPopupAlignment::paCenter
                                                     : TPopupAlignment::paLeft);
    // Has to return only after the picked item's OnClick has run, since chosen is read right
    // below.
    h->Menu.Popup(X, Y);
    if (Flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    if (chosen != 0) PostMessage(Owner, WM_COMMAND, MAKEWPARAM(static_cast<Word>(chosen), 0), 0);
    return TRUE;
}

BOOL DestroyMenu(HMENU Menu) {
    auto& all = Handles();
    auto it = std::find_if(all.begin(), all.end(), [&](const auto& h) { return h.get() == Menu; });
    if (it == all.end()) return FALSE;
    all.erase(it);
    return TRUE;
}
