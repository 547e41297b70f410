// The button panel as the polling client uses it: its buttons laid out in rows of equal
// cells, the panel fitted to them, one click event carrying the button's number, items
// enabled and disabled from code, and the item list's index checks.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "controls/ZEVButtonPanel.h"
#include "platform/rtl/Exceptions.h"
#include "tests/controls/ControlsFixture.h"

namespace {

using ButtonPanel = ControlsTest;

TZEVButtonPanel* PanelWithItems(TWinControl* Parent, int Items, int Width, int Height, bool AlignTop) {
    auto* panel = new TZEVButtonPanel(Parent);
    panel->SetParent(Parent);
    if (AlignTop) panel->SetAlign(alTop);
    panel->SetButtonWidth(100);
    panel->SetButtonHeight(50);
    for (int i = 0; i < Items; ++i) {
        const int index = panel->AddButton();
        panel->Buttons()->GetItem(index)->SetCaption("Кнопка\r\n" + std::to_string(i));
    }
    // The panel fits itself to its buttons; the room it is then given decides the rows.
    if (!AlignTop) panel->SetBounds(0, 0, Width, Height);
    return panel;
}

struct PanelLayoutCase {
    const char* name;
    int items, width, height;
    bool alignTop;
    int panelWidth, panelHeight;
    int columns;
};

TEST_F(ButtonPanel, LaysItsButtonsOutInRowsAndFitsItselfToThem) {
    const PanelLayoutCase cases[] = {
        // the client's panel: one row across the window, 51 pixels high
        {"client", 11, 1113, 40, true, 1113, 51, 11},
        // room for three columns: three rows, the last holding one button
        {"three columns", 7, 330, 60, false, 300, 151, 3},
        // narrower than two buttons: one column, a row per item
        {"one column", 7, 150, 120, false, 100, 351, 1},
    };
    for (const PanelLayoutCase& c : cases) {
        TForm* form = ShownForm(1200, 600);
        form->SetClientWidth(c.width);
        auto* panel = PanelWithItems(form, c.items, c.width, c.height, c.alignTop);
        app.RunUntilIdle();
        EXPECT_EQ(panel->BevelExt(), 0) << c.name;
        EXPECT_EQ(panel->Width(), c.panelWidth) << c.name;
        EXPECT_EQ(panel->Height(), c.panelHeight) << c.name;
        for (int i = 0; i < c.items; ++i) {
            TZEVSpeedButton* b = panel->Buttons()->GetItem(i)->Btn();
            EXPECT_EQ(b->BoundsRect(), Bounds((i % c.columns) * 100, (i / c.columns) * 50, 100, 50))
                << c.name << " item " << i;
        }
        delete form;
    }
}

TEST_F(ButtonPanel, AButtonSizeBelowOneIsRefused) {
    TForm* form = ShownForm();
    auto* panel = PanelWithItems(form, 3, 400, 60, false);
    panel->SetButtonWidth(0);
    panel->SetButtonHeight(-5);
    EXPECT_EQ(panel->ButtonWidth(), 100);
    EXPECT_EQ(panel->ButtonHeight(), 50);
    EXPECT_EQ(panel->Height(), 51);
}

TEST_F(ButtonPanel, OneEventReportsTheNumberTheButtonWasMadeWith) {
    TForm* form = ShownForm(1200, 300);
    form->SetClientWidth(1113);
    struct Report {
        TObject* sender;
        TObject* button;
        int index;
    };
    std::vector<Report> reports;
    int itemClicks = 0;
    auto* panel = new TZEVButtonPanel(form);
    panel->SetParent(form);
    panel->SetAlign(alTop);
    panel->OnButtonClick = [&](TObject* S, TObject* B, Integer I) { reports.push_back({S, B, I}); };
    panel->SetButtonWidth(100);
    panel->SetButtonHeight(50);
    for (int i = 0; i < 11; ++i) panel->AddButton();
    TZEVSpecialButton* fourth = panel->Buttons()->GetItem(3);
    fourth->OnClick = [&](TObject*, Integer) { ++itemClicks; };

    app.Click(fourth->Btn());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].sender, panel);
    EXPECT_EQ(reports[0].button, fourth->Btn());
    EXPECT_EQ(reports[0].index, 3);
    EXPECT_EQ(itemClicks, 0);

    // Moved to the front, the button still reports the number it was made with.
    fourth->SetIndex(0);
    app.RunUntilIdle();
    EXPECT_EQ(fourth->Btn()->Left(), 0);
    app.Click(fourth->Btn());
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].index, 3);

    // Disabling reaches the speed button at once, even when the item already was disabled.
    TZEVSpecialButton* second = panel->Buttons()->GetItem(1);
    second->SetEnabled(false);
    EXPECT_FALSE(second->Btn()->Enabled());
    second->Btn()->SetEnabled(true);
    second->SetEnabled(false);
    EXPECT_FALSE(second->Btn()->Enabled());
    app.Click(second->Btn());
    EXPECT_EQ(reports.size(), 2u);
    second->SetEnabled(true);
    app.Click(second->Btn());
    EXPECT_EQ(reports.size(), 3u);

    EXPECT_THROW(panel->Buttons()->GetItem(11), EListError);
    EXPECT_THROW(panel->Buttons()->GetItem(-1), EListError);
}

TEST_F(ButtonPanel, WithoutThePanelsEventTheItemReportsItsCurrentIndex) {
    TForm* form = ShownForm(600, 300);
    auto* panel = PanelWithItems(form, 3, 400, 60, false);
    std::vector<int> indexes;
    TZEVSpecialButton* last = panel->Buttons()->GetItem(2);
    last->OnClick = [&](TObject* Sender, Integer Index) {
        EXPECT_EQ(Sender, last);
        indexes.push_back(Index);
    };
    app.Click(last->Btn());
    last->SetIndex(0);
    app.Click(last->Btn());
    EXPECT_EQ(indexes, (std::vector<int>{2, 0}));
}

TEST_F(ButtonPanel, ItemSettingsReachTheirSpeedButtons) {
    TForm* form = ShownForm(600, 300);
    auto* panel = PanelWithItems(form, 2, 400, 60, false);
    TZEVSpecialButton* item = panel->Buttons()->GetItem(0);
    item->SetHint("Начать опрос");
    item->Layout()->SetSpacing(7);
    item->SetGroupIndex(4);
    panel->SetButtonStyle(ubsFlat);
    TZEVSpeedButton* b = item->Btn();
    EXPECT_EQ(b->Hint(), "Начать опрос");
    EXPECT_EQ(b->ButtonLayout()->Spacing(), 7);
    EXPECT_EQ(b->GroupIndex(), 4);
    EXPECT_EQ(b->ButtonStyle(), ubsFlat);
    EXPECT_FALSE(b->HideHint());
    // A copy of the item list copies the settings into new items with buttons of their own.
    auto* other = PanelWithItems(form, 0, 400, 60, false);
    other->SetButtons(panel->Buttons());
    ASSERT_EQ(other->Buttons()->Count(), 2);
    EXPECT_EQ(other->Buttons()->GetItem(0)->Btn()->Hint(), "Начать опрос");
    EXPECT_NE(other->Buttons()->GetItem(0)->Btn(), b);
    EXPECT_EQ(other->Buttons()->GetItem(0)->Btn()->Parent(), other);
}

TEST_F(ButtonPanel, AnItemLeavingItsParentsFontShowsItsOwn) {
    TForm* form = ShownForm(600, 300);
    auto* panel = PanelWithItems(form, 1, 400, 60, false);
    TZEVSpecialButton* item = panel->Buttons()->GetItem(0);
    item->Font()->SetName("Arial");
    item->Font()->SetHeight(-17);
    EXPECT_EQ(item->Btn()->Font()->Name(), panel->Font()->Name());  // still the panel's
    item->SetParentFont(false);
    EXPECT_EQ(item->Btn()->Font()->Name(), "Arial");
    EXPECT_EQ(item->Btn()->Font()->Height(), -17);
}

// An edit that owns special buttons: told of their clicks, and sized anew when they change.
class TButtonHostEdit : public TWinControl, public IZEVSpecialButtonsEdit {
public:
    explicit TButtonHostEdit(TComponent* AOwner)
        : TWinControl(AOwner), Buttons(std::make_unique<TZEVSpecialButtons>(this, true)) {}
    ~TButtonHostEdit() override { Buttons.reset(); }
    void DoAClick(TObject* SpeedButton, Integer Index) override { Clicks.push_back({SpeedButton, Index}); }
    void WndProc(TMessage& Message) override {
        if (Message.Msg == WM_SIZE && Message.WParam == 0 && Message.LParam == 0) ++EmptySizes;
        TWinControl::WndProc(Message);
    }
    std::unique_ptr<TZEVSpecialButtons> Buttons;
    std::vector<std::pair<TObject*, Integer>> Clicks;
    int EmptySizes = 0;
};

TEST_F(ButtonPanel, AnEditOwningSpecialButtonsHearsOfTheirClicksAndChanges) {
    TForm* form = ShownForm(600, 300);
    auto* edit = new TButtonHostEdit(form);
    edit->SetParent(form);
    edit->SetBounds(20, 20, 200, 24);
    edit->HandleNeeded();
    TZEVSpecialButton* item = edit->Buttons->Add();
    item->Btn()->SetBounds(170, 0, 24, 24);
    int itemClicks = 0;
    item->OnClick = [&](TObject*, Integer) { ++itemClicks; };
    app.RunUntilIdle();
    const int sizes = edit->EmptySizes;
    item->Layout()->SetSpacing(5);
    app.RunUntilIdle();
    EXPECT_GT(edit->EmptySizes, sizes);

    app.Click(item->Btn());
    EXPECT_EQ(itemClicks, 1);
    ASSERT_EQ(edit->Clicks.size(), 1u);
    EXPECT_EQ(edit->Clicks[0].first, item->Btn());
    EXPECT_EQ(edit->Clicks[0].second, 0);
}

}  // namespace
