// Actions and the controls linked to them: the action's caption, enabling, hint and
// visibility reach the control while the control still follows them, a click runs the
// action, a control's own link can follow the check mark, and freeing the action
// unlinks it.
#include "platform/ui/ControlActions.h"
#include "platform/ui/DataModule.h"
#include "platform/ui/OleControl.h"
#include "tests/platform/ui/ControlProbes.h"

using namespace probes;

namespace {

// A control with a check mark of its own and a link that follows the action's, as a
// control library's check box does.
class TCheckLink;
class TCheckControl : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    bool Checked = false;

protected:
    TControlActionLinkClass GetActionLinkClass() const override;
};

class TCheckLink : public TWinControlActionLink {
public:
    explicit TCheckLink(TCheckControl* Client) : TWinControlActionLink(Client), FCheck(Client) {}
    bool IsCheckedLinked() override {
        return TWinControlActionLink::IsCheckedLinked() &&
               FCheck->Checked == dynamic_cast<TCustomAction*>(Action())->Checked();
    }
    void SetChecked(bool Value) override {
        if (IsCheckedLinked()) FCheck->Checked = Value;
    }

private:
    TCheckControl* FCheck;
};

TControlActionLinkClass TCheckControl::GetActionLinkClass() const {
    return [](TControl* c) -> TControlActionLink* { return new TCheckLink(static_cast<TCheckControl*>(c)); };
}

}  // namespace

TEST(Actions, ALinkedControlFollowsTheActionUntilItGoesItsOwnWay) {
    HeadlessApp app;
    TForm* form = ShownForm(app);
    auto* module = new TDataModule(nullptr);  // actions usually live on a data module
    auto* list = new TActionList(module);
    auto* save = new TAction(module);
    save->SetActionList(list);
    save->SetCaption("Сохранить");
    save->SetHint("Записать настройки");
    auto* box = new TBox(form, form, "Box", Bounds(10, 10, 80, 30));
    auto* spot = new TSpot(form, form, "Spot", Bounds(100, 10, 80, 30));
    box->SetAction(save);
    spot->SetAction(save);
    EXPECT_EQ(box->Caption(), "Сохранить");
    EXPECT_EQ(spot->Hint(), "Записать настройки");
    EXPECT_EQ(box->Action(), save);

    save->SetEnabled(false);
    save->SetVisible(false);
    EXPECT_FALSE(box->Enabled());
    EXPECT_FALSE(spot->Visible());
    save->SetEnabled(true);
    save->SetVisible(true);
    spot->SetCaption("Записать");  // its own caption now
    save->SetCaption("Сохранить всё");
    EXPECT_EQ(box->Caption(), "Сохранить всё");
    EXPECT_EQ(spot->Caption(), "Записать");

    // A click without OnClick runs the action; OnClick takes precedence; a disabled action does nothing.
    int executed = 0, clicked = 0;
    TComponent* ranFor = nullptr;
    save->OnExecute = [&](TObject* s) {
        ++executed;
        ranFor = static_cast<TBasicAction*>(s)->ActionComponent();
    };
    app.Click(box);
    EXPECT_EQ(executed, 1);
    EXPECT_EQ(ranFor, box);
    spot->OnClick = [&](TObject*) { ++clicked; };
    app.Click(spot);
    EXPECT_EQ(executed, 1);
    EXPECT_EQ(clicked, 1);
    save->SetEnabled(false);
    box->SetEnabled(true);  // the control enabled on its own: the click reaches the action
    app.Click(box);
    EXPECT_EQ(executed, 1);
    save->SetEnabled(true);

    // Freed, the action leaves its controls as they are, unlinked.
    delete module;
    EXPECT_EQ(box->Action(), nullptr);
    EXPECT_EQ(box->Caption(), "Сохранить всё");
    app.Click(box);
    EXPECT_EQ(executed, 1);
}

TEST(Actions, AControlsOwnLinkFollowsTheCheckMark) {
    HeadlessApp app;
    TForm* form = ShownForm(app);
    auto* check = new TCheckControl(form);
    check->SetParent(form);
    auto* ole = new TOleControl(form);  // a plain windowed control
    ole->SetParent(form);
    TAction action(nullptr);
    check->SetAction(&action);
    ole->SetAction(&action);

    action.SetChecked(true);
    EXPECT_TRUE(check->Checked);
    action.SetChecked(false);
    EXPECT_FALSE(check->Checked);
    check->SetAction(nullptr);
    ole->SetAction(nullptr);
}
