// Popup menus in real windows: a menu made by handle opens on the screen and a click on
// its item sends the owner the item's command.
#include <vector>

#include "platform/ui/DialogResponder.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MenuHandles.h"
#include "platform/win/MessageQueue.h"
#include "tests/platform/backend/x11/X11Fixture.h"
#include "tests/platform/win/TestWindows.h"

TEST_F(X11Test, APopupMenuByHandleIsPickedWithAClickOnTheScreen) {
    REQUIRE_TOOL("xdotool");
    TForm* form = App->CreateForm<TForm>();
    form->SetBounds(100, 100, 300, 200);
    std::vector<WPARAM> commands;
    form->WindowProc = [&, base = form->WindowProc](TMessage& m) {
        if (m.Msg == WM_COMMAND) commands.push_back(m.WParam);
        base(m);
    };
    form->Show();
    Pump();
    HMENU menu = CreatePopupMenu();
    for (UINT id : {1u, 2u, 3u}) AppendMenu(menu, MF_STRING, id, id == 1 ? "кг" : id == 2 ? "г" : "мг");

    // While the menu is open, the user clicks its second item.
    constexpr UINT Click = WM_USER + 1;
    bool clicked = false;
    HWND user = testwin::Make(WS_POPUP, Rect(0, 0, 1, 1), nullptr, [&](HWND, TMessage& m) {
        if (m.Msg != Click) return false;
        Backend->Sync();
        HWND popup = nullptr;
        for (HWND t = GetTopWindow(nullptr); t != nullptr && popup == nullptr; t = GetWindow(t, GW_HWNDNEXT))
            if (IsWindowVisible(t) && t != form->Handle() && Backend->NativeWindow(t) != 0) popup = t;
        const int secondItem = 3 + 18 + 9;  // frame, first item, half of the second
        clicked = popup != nullptr && RunTool({"xdotool", "mousemove", "--window",
                                               std::to_string(Backend->NativeWindow(popup)), "30",
                                               std::to_string(secondItem), "click", "1"}) == 0;
        return true;
    });
    TDialogResponder responder = SetDialogResponder(nullptr);  // the screen, not the driver, answers
    PostMessage(user, Click, 0, 0);
    EXPECT_TRUE(TrackPopupMenu(menu, TPM_LEFTBUTTON, 150, 150, 0, form->Handle(), nullptr));
    SetDialogResponder(std::move(responder));
    Pump();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(commands, std::vector<WPARAM>{2});
    DestroyMenu(menu);
    DestroyWindow(user);
}
