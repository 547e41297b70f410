// Radio groups: the index set by code (clamped, silent), the user's choices through the
// mouse and keys, where the focus goes in and out of the group, the buttons' layout, and
// a snapshot of groups and boxes for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "controls/ZEVCheckBox.h"
#include "controls/ZEVCheckGroup.h"
#include "controls/ZEVRadioGroup.h"
#include "platform/win/VirtualKeys.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/Snapshots.h"

namespace {

using Events = std::vector<std::string>;

// Drives radio and check groups on a shown form and checks the events they raise, where the focus
// lies and what they paint. The fixture's builder hooks both events of a radio group to one shared
// log, and Take empties that log as it reads it, so an expected list covers just what happened
// since the previous Take. Setting the index or the items from code must leave the log empty,
// while simulated clicks on a new button must fill it. Focus checks drain the message queue before
// they read the focus.
class RadioGroup : public ControlsTest {
public:
    // The handlers are attached after the items are set, so events from the first filling would
    // not reach the log. They capture the fixture, whose log outlasts the test body.
    TZEVRadioGroup* Group(TWinControl* Parent, std::initializer_list<const char*> Lines, int Left = 10, int Top = 10) {
        // The layout test's expected rectangles are worked out from this 200 by 100 size.
        auto* group = Place<TZEVRadioGroup>(Parent, Left, Top, 200, 100);
        TStringList items;
        for (const char* l : Lines) items.Add(l);
        group->SetItems(&items);
        group->OnClick = [this](TObject*) { events.push_back("click"); };
        group->OnChange = [this](TObject*, Integer Index) { events.push_back("change " + std::to_string(Index)); };
        return group;
    }
    void SetLines(TZEVCustomButtonGroup* Group, std::initializer_list<const char*> Lines) {
        TStringList items;
        for (const char* l : Lines) items.Add(l);
        Group->SetItems(&items);
    }
    // Leaves an empty log behind, so a second call straight after the first returns nothing.
    Events Take() { return std::exchange(events, {}); }
    // Reads the marks from the buttons themselves and not from ItemIndex or Value, so a group
    // whose index and marks disagree is caught.
    std::vector<bool> CheckedButtons(TZEVCustomButtonGroup* Group) {
        std::vector<bool> v;
        for (int i = 0; i < Group->ButtonCount(); ++i) v.push_back(Group->Buttons(i)->Checked());
        return v;
    }
    Events events;
};

TEST_F(RadioGroup, TheIndexSetByCodeIsClampedAndSilent) {
    TForm* form = ShownForm();
    auto* group = Group(form, {"Последовательный порт", "Modbus TCP/IP", "UDP Search"});
    EXPECT_EQ(group->ItemIndex(), -1);
    EXPECT_FALSE(group->TabStop());
    struct Step {
        int set, expected;
    };
    // With three items the valid indices are 0 to 2 and -1 for none: 5 comes down to 2 and -7 goes
    // up to -1. Setting 1 twice covers a repeated value, and the last step selects again after
    // none.
    for (const Step& s : {Step{5, 2}, Step{1, 1}, Step{1, 1}, Step{-7, -1}, Step{0, 0}}) {
        group->SetItemIndex(s.set);
        EXPECT_EQ(group->ItemIndex(), s.expected) << s.set;
        // When -1 is expected no i equals it, so every button has to be unchecked.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(group->Buttons(i)->Checked(), i == s.expected) << s.set << " " << i;
    }
    EXPECT_EQ(Take(), Events{});

    group->SetItemIndex(2);
    // Index 2 no longer exists among two items, so the selection drops to the new last one, 1.
    SetLines(group, {"a", "b"});
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_EQ(CheckedButtons(group), (std::vector<bool>{false, true}));
    SetLines(group, {});
    EXPECT_EQ(group->ItemIndex(), -1);
    EXPECT_EQ(group->ButtonCount(), 0);
    EXPECT_EQ(Take(), Events{});
}

// The order matters to handlers: OnClick comes first, then OnChange with the new index.
TEST_F(RadioGroup, AUsersChoiceClicksThenChanges) {
    TForm* form = ShownForm();
    auto* group = Group(form, {"a", "b", "c"});
    int keyUps = 0;
    // The key goes to a button, yet the handler must see the group as Sender.
    group->OnKeyUp = [&](TObject* Sender, Word&, TShiftState) {
        EXPECT_EQ(Sender, group);
        ++keyUps;
    };
    app.Click(group->Buttons(1));
    EXPECT_EQ(Take(), (Events{"click", "change 1"}));
    EXPECT_EQ(group->ItemIndex(), 1);
    // Button 1 is already selected, so a second click raises neither event.
    app.Click(group->Buttons(1));
    EXPECT_EQ(Take(), Events{});
    app.Click(group->Buttons(0));
    EXPECT_EQ(Take(), (Events{"click", "change 0"}));
    EXPECT_EQ(CheckedButtons(group), (std::vector<bool>{true, false, false}));
    app.KeyPress(group->Buttons(0), 'X');
    EXPECT_EQ(keyUps, 1);
    EXPECT_EQ(Take(), Events{});
}

TEST_F(RadioGroup, TheFocusFollowsTheSelectionAndPassesAnEmptyGroupBy) {
    TForm* form = ShownForm(420, 400);
    auto* before = Place<TZEVCheckBox>(form, 10, 10, 100, 20);
    auto* group = Group(form, {"a", "b", "c"}, 10, 40);
    group->SetCaption("&Mode");
    group->SetTabStop(true);
    // The three controls are placed in the order in which Tab is expected to visit them.
    auto* after = Place<TZEVCheckBox>(form, 10, 160, 100, 20);
    auto focused = [&] { return dynamic_cast<TWinControl*>(FindControl(GetFocus())); };

    // Without a selection Tab passes the group by.
    app.Focus(before);
    app.KeyPress(VK_TAB);
    // Draining the queue first means that a focus change made through a posted message counts too.
    app.RunUntilIdle();
    EXPECT_EQ(focused(), after);
    EXPECT_EQ(group->ItemIndex(), -1);

    // The accelerator focuses the selected button; the focus moves with the index.
    group->SetItemIndex(0);
    app.TypeText("m");
    app.RunUntilIdle();
    EXPECT_EQ(focused(), group->Buttons(0));
    // Done while button 0 has the focus: an index set by code takes the focus along but still
    // raises no event.
    group->SetItemIndex(2);
    app.RunUntilIdle();
    EXPECT_EQ(focused(), group->Buttons(2));
    EXPECT_EQ(Take(), Events{});

    // Shift+Tab from the selected button leaves the group backwards.
    app.KeyDown(VK_SHIFT);
    app.KeyPress(VK_TAB);
    // Shift must be up again before the next Tab, which would otherwise go backwards.
    app.KeyUp(VK_SHIFT);
    app.RunUntilIdle();
    EXPECT_EQ(focused(), before);

    // Tab into the group reaches the selected button.
    app.KeyPress(VK_TAB);
    app.RunUntilIdle();
    EXPECT_EQ(focused(), group->Buttons(2));

    // The focused last button goes: the group takes the focus and hands it on to its
    // selection.
    SetLines(group, {"a", "b"});
    app.RunUntilIdle();
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_EQ(focused(), group->Buttons(1));
    EXPECT_EQ(Take(), Events{});
}

TEST_F(RadioGroup, ButtonsFillTheColumnsInsideTheFrame) {
    TForm* form = ShownForm();
    auto* group = Group(form, {"a", "b", "c"});
    EXPECT_EQ(group->Bevel()->Mode(), bmWindows);
    struct Case {
        int columns;
        std::vector<TRect> bounds;
    };
    // One column shares the height from 4 to 96 among three rows: 92 / 3 = 30, with 2 pixels left
    // at the bottom. Two columns are (196 - 7) / 2 = 94 wide with rows of 92 / 2 = 46, and they
    // fill downwards, so the third button starts the second column.
    for (const Case& c : {Case{1, {{7, 4, 196, 34}, {7, 34, 196, 64}, {7, 64, 196, 94}}},
                          Case{2, {{7, 4, 101, 50}, {7, 50, 101, 96}, {101, 4, 195, 50}}}}) {
        group->SetColumns(c.columns);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(group->Buttons(i)->BoundsRect(), c.bounds[i]) << c.columns << " " << i;
    }
    // The column count is held between 1 and 32: 40 becomes 32 and 0 becomes 1.
    group->SetColumns(40);
    EXPECT_EQ(group->Columns(), 32);
    group->SetColumns(0);
    EXPECT_EQ(group->Columns(), 1);
}

TEST_F(RadioGroup, ButtonsFollowEnabledAndTheSelectionSurvivesNewItems) {
    TForm* form = ShownForm();
    auto* group = Group(form, {"a", "b", "c"});
    group->SetItemIndex(1);
    group->SetEnabled(false);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(group->Buttons(i)->Enabled()) << i;
    group->SetEnabled(true);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(group->Buttons(i)->Enabled()) << i;
    // Clears the mark behind the group's back. The new items bring it back on button 1, so the
    // selection is not read from the marks.
    group->Buttons(1)->SetChecked(false);
    SetLines(group, {"x", "y", "z"});
    EXPECT_EQ(group->Buttons(1)->Caption(), "y");
    EXPECT_EQ(CheckedButtons(group), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Take(), Events{});
}

using CheckGroup = RadioGroup;

TEST_F(CheckGroup, TheValueIsTheMaskOfCheckedButtons) {
    TForm* form = ShownForm();
    auto* group = Place<TZEVCheckGroup>(form, 10, 10, 200, 120);
    TStringList many;
    // One item per bit would need 32 bits of the Integer mask; a list that long is refused with an
    // exception.
    for (int i = 0; i < 32; ++i) many.Add("п" + std::to_string(i));
    try {
        group->SetItems(&many);
        // Reached only when SetItems did not throw.
        ADD_FAILURE() << "32 items were taken";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "List count out of bounds (32)");
    }
    SetLines(group, {"a", "b", "c"});
    std::vector<Integer> changes;
    group->OnChange = [&](TObject* Sender, Integer Index) {
        EXPECT_EQ(Sender, group);
        changes.push_back(Index);
    };
    app.Click(group->Buttons(0));
    app.Click(group->Buttons(2));
    // Button i stands for bit i, so the first and third give 1 + 4 = 5.
    EXPECT_EQ(group->Value(), 5);
    EXPECT_EQ(changes, (std::vector<Integer>{0, 2}));
    // 2 is binary 010, leaving only the middle button checked. The list of changes stays at two
    // entries because a value set by code is silent.
    group->SetValue(2);
    EXPECT_EQ(CheckedButtons(group), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_TRUE(group->GetItemCheck(1));
    // An index past the last button reads as unchecked and does not throw.
    EXPECT_FALSE(group->GetItemCheck(7));
    // Adds bit 0 to the present 2, giving 3, and leaves the other button alone.
    group->SetItemCheck(0, true);
    EXPECT_EQ(group->Value(), 3);
}

TEST_F(CheckGroup, TabIntoTheGroupReachesItsFirstButton) {
    TForm* form = ShownForm();
    auto* before = Place<TZEVCheckBox>(form, 10, 10, 100, 20);
    auto* group = Place<TZEVCheckGroup>(form, 10, 40, 200, 100);
    // Set before there are items; the buttons created afterwards must still be tab stops, as the
    // check on the last one shows.
    group->SetTabStop(true);
    SetLines(group, {"a", "b", "c"});
    EXPECT_TRUE(group->Buttons(2)->TabStop());
    app.Focus(before);
    app.KeyPress(VK_TAB);
    app.RunUntilIdle();
    EXPECT_EQ(FindControl(GetFocus()), group->Buttons(0));
}

TEST_F(RadioGroup, SnapshotOfGroupsAndBoxes) {
    TForm* form = ShownForm(460, 330);
    auto* mode = Group(form, {"Последовательный порт (Modbus RTU)", "Modbus TCP/IP", "UDP Search"});
    mode->SetCaption("Режим соединения");
    mode->SetBounds(10, 10, 260, 100);
    mode->SetItemIndex(1);
    auto* two = Group(form, {"КВР-01.RS", "ЗУВ-03.RS", "Ярен-М.RS"}, 10, 120);
    two->SetCaption("Режим");
    two->SetColumns(2);
    two->SetItemIndex(2);
    two->SetEnabled(false);
    auto* checks = Place<TZEVCheckGroup>(form, 280, 10, 170, 100);
    checks->SetCaption("Флаги");
    SetLines(checks, {"Первый", "Второй", "Третий"});
    checks->SetValue(5);
    const char* captions[] = {"Снят", "Отмечен", "Неопределён", "Недоступен", "С фокусом"};
    std::vector<TZEVButtonControl*> boxes;
    for (int i = 0; i < 5; ++i) {
        auto* box = Place<TZEVCheckBox>(form, 280, 120 + 28 * i, 170, 20);
        boxes.push_back(box);
        box->SetCaption(captions[i]);
        // Boxes 1 and 3 are checked, 2 is grayed, 0 and 4 are unchecked; box 3 is then disabled as
        // well.
        box->SetState(i == 1 || i == 3 ? cbChecked : i == 2 ? cbGrayed : cbUnchecked);
        if (i == 3) box->SetEnabled(false);
        if (i == 4) app.Focus(box);
    }
    app.RunUntilIdle();
    EXPECT_TRUE(app.SaveToPNG(form, SnapshotPath("check-boxes-and-groups.png")));
    // What each button shows: the mark in the middle of its glyph (black, grey when
    // disabled or grayed, none) and its caption in black ink or, disabled, without.
    enum Mark { None, Black, Grey };
    const auto look = [&](TZEVButtonControl* b, Mark mark, bool enabled) {
        SCOPED_TRACE(b->Caption());
        const TRect g = b->LayoutResult().GlyphRect, t = b->LayoutResult().TextRect;
        const TPoint c{(g.Left + g.Right) / 2, (g.Top + g.Bottom) / 2};
        int black = 0, grey = 0, ink = 0;
        // Samples 7 by 7 pixels around the centre and not the whole glyph, whose frame could be
        // counted as a mark.
        for (int y = c.Y - 3; y <= c.Y + 3; ++y)
            for (int x = c.X - 3; x <= c.X + 3; ++x) {
                const std::uint32_t p = Rgb(b, x, y);
                const int r = (p >> 16) & 0xFF, gr = (p >> 8) & 0xFF, bl = p & 0xFF;
                black += r < 0x40 && gr < 0x40 && bl < 0x40;
                // Grey means red from 64 to 175 with green and blue less than 16 away: 0x80 in all
                // three counts, white does not.
                grey += r >= 0x40 && r < 0xB0 && std::abs(r - gr) < 0x10 && std::abs(r - bl) < 0x10;
            }
        // The mask keeps the top two bits of each colour, so a pixel is ink only when all three
        // are below 64.
        for (int y = t.Top; y < t.Bottom; ++y)
            for (int x = t.Left; x < t.Right; ++x) ink += (Rgb(b, x, y) & 0xC0C0C0) == 0;
        EXPECT_EQ(black > 0, mark == Black) << black;
        // Grey pixels are not checked for a black mark, since smoothed edges may produce some.
        if (mark == Grey) {
            EXPECT_GT(grey, 2);
        }
        if (mark == None) {
            EXPECT_EQ(grey, 0);
        }
        // Works both ways: an enabled caption needs more than 10 dark pixels, a disabled one may
        // have at most 10.
        EXPECT_EQ(ink > 10, enabled) << ink;
    };
    for (int i = 0; i < 3; ++i) {
        look(mode->Buttons(i), i == 1 ? Black : None, true);
        look(two->Buttons(i), i == 2 ? Grey : None, false);
        look(checks->Buttons(i), i != 1 ? Black : None, true);
    }
    // The grayed box and the disabled checked one both show grey; the ink of their captions tells
    // them apart.
    const Mark marks[] = {None, Black, Grey, Grey, None};
    for (int i = 0; i < 5; ++i) look(boxes[size_t(i)], marks[i], i != 3);
}

}  // namespace
