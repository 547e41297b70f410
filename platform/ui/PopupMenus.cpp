#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/DialogResponder.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MenuWindows.h"

namespace {

// The item a scripted answer names: captions (hot-key marks ignored) joined by "|"
// for sub-items ("Вид|Масштаб"); null when there is none.
TMenuItem* ItemAtPath(TMenuItem* Root, const String& Path) {
    TMenuItem* item = Root;
    size_t start = 0;
    for (;;) {
        size_t bar = Path.find('|', start);
        item = item->Find(Path.substr(start, bar == String::npos ? String::npos : bar - start));
        if (item == nullptr || bar == String::npos) return item;
        start = bar + 1;
    }
}

String Captions(TMenuItem* Root) {
    String list;
    for (int i = 0; i < Root->Count(); ++i) {
        TMenuItem* item = Root->Items(i);
        if (!item->Visible() || item->IsLine()) continue;
        if (!list.empty()) list += ", ";
        list += StripHotkey(item->Caption());
    }
    return list;
}

}  // namespace

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {
    // A control's PopupMenu opens on a right click through the framework's handler.
    if (!PopupMenuHandler())
        PopupMenuHandler() = [](TPopupMenu* Menu, TControl* Control, TPoint ScreenPos) {
            if (Menu == nullptr || !Menu->AutoPopup()) return false;
            Menu->SetPopupComponent(Control);
            Menu->Popup(ScreenPos.X, ScreenPos.Y);
            return true;
        };
}

void TPopupMenu::Popup(int X, int Y) {
    if (OnPopup) OnPopup(this);
    // Under test the responder picks the item (or dismisses the menu) in the user's place.
    if (auto answer = AskDialogResponder({"menu", Captions(Items())})) {
        if (!answer->Accept) return;
        TMenuItem* item = ItemAtPath(Items(), answer->Value);
        if (item == nullptr) throw EMenuError("The menu has no item \"" + answer->Value + "\"");
        // Opening a sub-menu runs its item's OnClick, as it does on the screen.
        for (TMenuItem* p = item->Parent(); p != nullptr && p != Items(); p = p->Parent())
            if (p->OnClick) p->OnClick(p);
        if (item->Count() == 0) RunChosenItem(this, item);
        return;
    }
    if (Items()->VisibleCount() == 0) return;
    TMenuSession session(this, nullptr);
    // The alignment places the menu's left edge, centre or right edge at X.
    int x = X;
    {
        TMenuPopupWindow probe(session, Items(), {X, Y});
        TRect r;
        GetWindowRect(probe.Handle(), &r);
        if (FAlignment == TPopupAlignment::paRight) x = X - r.Width();
        if (FAlignment == TPopupAlignment::paCenter) x = X - r.Width() / 2;
    }
    session.Open(Items(), {std::max(x, 0), Y});
    Application->ModalLoop([&] { return session.Finished(); });
    RunChosenItem(this, session.Chosen());
}
