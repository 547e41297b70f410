// A picture for a person to look at: edits as the configurator's windows hold them (a
// focused one with its caret and a selection, a password field, a disabled one, a
// labeled one, one with custom buttons, a right-justified one).
#include <gtest/gtest.h>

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
}

}  // namespace
