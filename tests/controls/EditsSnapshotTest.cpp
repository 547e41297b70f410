// A picture for a person to look at: edits as the configurator's windows hold them (a
// focused one with its caret and a selection, a password field, a disabled one, a
// labeled one, one with custom buttons, a right-justified one).
#include <gtest/gtest.h>

#include <algorithm>

#include "controls/ZEVEdit.h"
#include "controls/ZEVLabel.h"
#include "platform/ui/Forms.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/Snapshots.h"

namespace {

using EditsSnapshot = ControlsTest;

TEST_F(EditsSnapshot, FocusedPasswordDisabledLabeledAndButtonedEdits) {
    TForm* form = ShownForm(320, 260);
    auto* focused = Place<TZEVEdit>(form, 10, 10, 200, 21);
    focused->pSetText("Адрес прибора 127.0.0.7");
    auto* password = Place<TZEVEdit>(form, 10, 40, 200, 21);
    password->SetPasswordChar('*');
    password->pSetText("секрет");
    auto* disabled = Place<TZEVEdit>(form, 10, 70, 200, 21);
    disabled->pSetText("Недоступно");
    disabled->SetEnabled(false);
    auto* labeled = Place<TZEVLabeledEdit>(form, 10, 125, 200, 21);
    labeled->EditLabel()->SetCaption("Доменное имя:");
    labeled->SetLabelPosition(lpAbove);
    labeled->pSetText("host.local");
    auto* buttons = Place<TZEVEdit>(form, 10, 160, 200, 21);
    buttons->CustomButtons()->Add()->SetCaption("...");
    buttons->CustomButtons()->Add()->SetCaption("X");
    buttons->pSetText("с кнопками");
    auto* right = Place<TZEVEdit>(form, 10, 190, 200, 21);
    right->SetAlignment(taRightJustify);
    right->pSetText("справа");
    app.RunUntilIdle();
    buttons->Perform(WM_SIZE, 0, 0);
    app.Focus(focused);
    app.RunUntilIdle();
    focused->SetInteger(1, 7);
    focused->SetInteger(2, 7);
    focused->SetInteger(5, 14);
    focused->SetInteger(1, 7);
    focused->SetInteger(2, 7);
    app.RunUntilIdle();
    EXPECT_TRUE(app.SaveToPNG(form, SnapshotPath("edits.png")));
    // Where each control has dark ink (every channel below 0x60), and how much of the
    // selection's highlight it shows.
    struct Seen {
        int ink = 0, left = 1 << 20, right = -1, highlight = 0;
    };
    const auto seen = [&](TControl* c) {
        // A label has no window: it is read on its parent's.
        auto* window = dynamic_cast<TWinControl*>(c);
        TWinControl* host = window != nullptr ? window : c->Parent();
        const int dx = window != nullptr ? 0 : c->Left(), dy = window != nullptr ? 0 : c->Top();
        Seen r;
        // Inside the frame only.
        const int m = window != nullptr ? 4 : 0;
        for (int y = m; y < c->Height() - m; ++y)
            for (int x = m; x < c->Width() - m; ++x) {
                const std::uint32_t p = Rgb(host, dx + x, dy + y);
                const int red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
                if (blue > 0x60 && red < 0x40 && green < 0x60) ++r.highlight;
                if (red >= 0x60 || green >= 0x60 || blue >= 0x60 || blue > red + 0x20) continue;
                ++r.ink;
                r.left = std::min(r.left, x);
                r.right = std::max(r.right, x);
            }
        return r;
    };
    EXPECT_GT(seen(focused).highlight, 60) << "the selected word";
    EXPECT_GT(seen(focused).ink, 60);
    const Seen stars = seen(password);
    EXPECT_GT(stars.ink, 10);
    EXPECT_LT(stars.right, 60) << "six stars, not the word";
    EXPECT_EQ(seen(disabled).ink, 0) << "grey text only";
    EXPECT_GT(seen(labeled->EditLabel()).ink, 20);
    EXPECT_LT(labeled->EditLabel()->Top() + labeled->EditLabel()->Height(), labeled->Top() + 1);
    EXPECT_GT(seen(buttons).right, 200 - 12) << "the last button's X";
    EXPECT_GT(seen(right).left, 100) << "text at the right";
}

}  // namespace
