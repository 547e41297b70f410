// The page control: tabs shown and hidden, the active page, and the change events.
#include "platform/ui/controls/PageControl.h"
#include "tests/platform/ui/ControlProbes.h"
#include "tests/support/Snapshots.h"

using namespace probes;

namespace {
// Each test makes its own set on a shown form. The form owns the page control and the sheets, so
// nothing here deletes them, and the raw pointers are good only while the form and the sheet live.
struct TPages {
    TPageControl* Pages;
    TTabSheet* Sheets[3];
    explicit TPages(TForm* form) {
        Pages = new TPageControl(form);
        Pages->SetParent(form);
        Pages->SetBounds(10, 10, 280, 180);
        const char* captions[] = {"Прибор", "Датчики", "ЗУВ-03 / Ярен-М"};
        for (int i = 0; i < 3; ++i) {
            Sheets[i] = new TTabSheet(form);
            Sheets[i]->SetCaption(captions[i]);
            // Attaching in array order makes Sheets[i] page i, and tab i as long as no tab is
            // hidden.
            Sheets[i]->SetPageControl(Pages);
        }
    }
};
TPoint Centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
}  // namespace

TEST(PageControl, AHiddenTabLeavesOneTabAndItsSheetCanStillBeShownFromCode) {
    HeadlessApp app;
    TForm* form = ShownForm(app);
    TPages p(form);
    p.Sheets[1]->SetTabVisible(false);
    p.Sheets[2]->SetTabVisible(false);
    app.RunUntilIdle();

    EXPECT_EQ(p.Pages->ActivePage(), p.Sheets[0]);
    EXPECT_EQ(p.Sheets[0]->TabIndex(), 0);
    EXPECT_EQ(p.Sheets[1]->TabIndex(), -1);
    EXPECT_EQ(p.Pages->TabRect(1), TRect());  // only one tab is drawn
    // Twenty pixels past the single tab's right edge there is nothing to hit, so the answer is -1
    // and not the nearest tab.
    EXPECT_EQ(p.Pages->IndexOfTabAt(p.Pages->TabRect(0).Right + 20, 8), -1);

    // A sheet without a tab can still be the active page: it shows and fills the display area,
    // while the control's tab index is -1 because no tab stands for it.
    p.Pages->SetActivePage(p.Sheets[1]);
    app.RunUntilIdle();
    EXPECT_TRUE(p.Sheets[1]->Showing());
    EXPECT_FALSE(p.Sheets[0]->Showing());
    EXPECT_EQ(p.Pages->TabIndex(), -1);
    EXPECT_EQ(p.Sheets[1]->BoundsRect(), p.Pages->DisplayRect());

    // No tab at all: the pages take the whole control but the frame.
    p.Sheets[0]->SetTabVisible(false);
    // Sheets 1 and 2 are still hidden from above, so hiding sheet 0 removes the last tab.
    EXPECT_EQ(p.Pages->DisplayRect().Top, 4);
}

TEST(PageControl, ClickingATabAsksOnChangingThenChangesAndTellsOnChange) {
    HeadlessApp app;
    TForm* form = ShownForm(app);
    TPages p(form);
    p.Sheets[2]->SetEnabled(false);
    app.RunUntilIdle();
    std::vector<String> log;
    bool allow = true;
    // Runs while the old page is still active, so it logs the page being left; OnChange logs the
    // page arrived at. Writing false to the second argument refuses the change.
    p.Pages->OnChanging = [&](TObject*, bool& a) {
        log.push_back("changing " + p.Pages->ActivePage()->Caption());
        a = allow;
    };
    p.Pages->OnChange = [&](TObject*) { log.push_back("change " + p.Pages->ActivePage()->Caption()); };

    app.Click(p.Pages, Centre(p.Pages->TabRect(1)));
    EXPECT_EQ(log, (std::vector<String>{"changing Прибор", "change Датчики"}));
    allow = false;
    app.Click(p.Pages, Centre(p.Pages->TabRect(0)));
    EXPECT_EQ(p.Pages->ActivePage(), p.Sheets[1]);
    allow = true;
    log.clear();
    // Changes are allowed again, so it is the disabled sheet alone that stops this click. The
    // empty log shows that OnChanging was not even asked.
    app.Click(p.Pages, Centre(p.Pages->TabRect(2)));  // a disabled sheet's tab
    EXPECT_EQ(p.Pages->ActivePage(), p.Sheets[1]);
    EXPECT_TRUE(log.empty());

    // Ctrl+Tab goes round the tabs that can be chosen; setting ActivePage fires nothing.
    app.Focus(p.Pages);
    app.KeyDown(VK_CONTROL);
    // From page 1 the next is the disabled page 2, which is passed over, and the round goes on to
    // page 0.
    app.KeyPress(VK_TAB);
    app.KeyUp(VK_CONTROL);
    EXPECT_EQ(p.Pages->ActivePage(), p.Sheets[0]);
    log.clear();
    p.Pages->SetActivePageIndex(1);
    EXPECT_TRUE(log.empty());
    app.SaveToPNG(form, SnapshotPath("page-control.png"));

    // Sheets[1] dangles from here on; the checks below go through the page control instead.
    delete p.Sheets[1];  // the active sheet goes: another takes its place
    EXPECT_EQ(p.Pages->PageCount(), 2);
    EXPECT_NE(p.Pages->ActivePage(), nullptr);
}
