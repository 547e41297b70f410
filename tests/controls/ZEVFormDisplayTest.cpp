// The form display: one executed form it owns, or a list of forms shown one at a time,
// each as a borderless child window inside the display's bevel.
#include <gtest/gtest.h>

#include <vector>

#include "controls/ZEVFormDisplay.h"
#include "platform/rtl/Streams.h"
#include "platform/win/Windows.h"
#include "tests/controls/base/LibraryFixture.h"

namespace {

// A form that says when it is freed.
class TTrackedForm : public TForm {
public:
    explicit TTrackedForm(TComponent* Owner) : TForm(Owner) {}
    // Writes through a pointer that the test supplies, so the bool must outlive the form. It is
    // null for forms whose end no test watches.
    ~TTrackedForm() override {
        if (Freed != nullptr) *Freed = true;
    }
    bool* Freed = nullptr;
};

class FormDisplay : public ControlLibraryTest {
protected:
    FormDisplay() {
        host = app.CreateForm<TForm>();
        host->SetBounds(0, 0, 500, 400);
        // The host owns the display, so the tests do not delete this one.
        display = new TZEVFormDisplay(host);
        display->SetParent(host);
        display->Bevel()->SetMode(bmCustom);  // a border of its own, 2 pixels inside
        display->Bevel()->SetBorderInnerWidth(2);
        // With 2 pixels of border on each side, 404 by 304 leaves an inner rectangle of (2, 2,
        // 402, 302), or 400 by 300. The bounds expected below are worked out from it.
        display->SetBounds(10, 10, 404, 304);
        host->Show();
    }

    // The name matters because the display can look a form up by it, so each call in a test passes
    // a different one. The default size of 200 by 100 is what the placement tests count on.
    TTrackedForm* NewForm(const String& Name, bool* Freed = nullptr, int Width = 200, int Height = 100) {
        auto* form = app.CreateForm<TTrackedForm>();
        form->SetName(Name);
        form->Freed = Freed;
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, Width, Height);
        return form;
    }

    TForm* host = nullptr;
    TZEVFormDisplay* display = nullptr;
};

TEST_F(FormDisplay, ExecutingAnotherFormFreesTheFirst) {
    bool aFreed = false, bFreed = false;
    TTrackedForm* a = NewForm("FormA", &aFreed);
    TTrackedForm* b = NewForm("FormB", &bFreed);
    // The result tells whether the shown form changed: true for a new form, false for the one
    // already there.
    EXPECT_TRUE(display->Execute(a));
    EXPECT_EQ(display->FormName(), "FormA");
    EXPECT_FALSE(display->Execute(a));  // already shown
    EXPECT_TRUE(display->Execute(b));
    // The display owns the form it executes and frees it when the next one comes, so a must not be
    // used from here on.
    EXPECT_TRUE(aFreed);
    EXPECT_EQ(display->Form(), b);
    EXPECT_EQ(display->FormName(), "FormB");

    // A name of blanks counts as no name: the executed form is freed, and the property reads back
    // empty instead of keeping the blanks.
    display->SetFormName("   ");
    EXPECT_TRUE(bFreed);
    EXPECT_EQ(display->Form(), nullptr);
    EXPECT_EQ(display->FormName(), "");
}

TEST_F(FormDisplay, FormNameExecutesTheScreensFormOfThatName) {
    TTrackedForm* c = NewForm("FormC");
    display->SetFormName("FormX");  // no such form: nothing
    EXPECT_EQ(display->Form(), nullptr);
    display->SetFormName("FormC");
    EXPECT_EQ(display->Form(), c);
    display->Hide();  // out of the display, not freed
    EXPECT_EQ(display->Form(), nullptr);
    EXPECT_EQ(display->FormName(), "");
    // Reading c is allowed because Hide lets go of the form without freeing it, unlike clearing
    // the name.
    EXPECT_FALSE(c->Visible());
}

TEST_F(FormDisplay, ExecutingNothingIsAnError) {
    try {
        // A try block rather than EXPECT_THROW, so that the message can be compared too. FAIL is
        // reached only if Execute returns normally.
        display->Execute(nullptr);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "TZEVFormDisplay: Form not instanced!");
    }
}

TEST_F(FormDisplay, ShownFormIsABorderlessChildFillingTheBevel) {
    // Here the display is given a class and makes the form itself, so it is also the form's owner.
    TForm* form = display->ExecuteEnh(ZEVFormClassOf<TForm>());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Owner(), display);
    const DWORD style = static_cast<DWORD>(GetWindowLong(form->Handle(), GWL_STYLE));
    // Compared with the whole mask, since a test for non-zero would pass with just one of the bits
    // set.
    EXPECT_EQ(style & 0x46000000u, 0x46000000u);
    EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_THICKFRAME), 0u);
    EXPECT_EQ(GetWindowLong(form->Handle(), GWL_EXSTYLE), 0);
    EXPECT_EQ(GetParent(form->Handle()), display->Handle());
    EXPECT_EQ(display->BeveledRect(), (TRect{2, 2, 402, 302}));
    EXPECT_EQ(form->BoundsRect(), display->BeveledRect());
    EXPECT_TRUE(form->Visible());

    display->SetBounds(10, 10, 204, 154);  // the executed form follows the display's size
    // At 204 by 154 the inner rectangle is (2, 2, 202, 152), and the form has to fill it without
    // being executed again.
    EXPECT_EQ(form->BoundsRect(), display->BeveledRect());
}

TEST_F(FormDisplay, ListFormIsPlacedByPosition) {
    struct Case {
        TZEVFormDisplayPosition position;
        TRect bounds;
    };
    // The form is 200 by 100 in an inner area of 400 by 300. Centred, it has (400 - 200) / 2 = 100
    // to the left and (300 - 100) / 2 = 100 above, plus the border of 2: 102, 102. At the bottom
    // right it starts at 402 - 200 = 202 and 302 - 100 = 202. Only fdpClient changes its size.
    const Case cases[] = {
        {fdpCenter, {102, 102, 302, 202}},
        {fdpTopLeft, {2, 2, 202, 102}},
        {fdpBottomRight, {202, 202, 402, 302}},
        {fdpClient, {2, 2, 402, 302}},
    };
    for (const Case& c : cases) {
        TZEVFormDisplay* d = new TZEVFormDisplay(host);
        d->SetParent(host);
        d->Bevel()->SetMode(bmCustom);
        d->Bevel()->SetBorderInnerWidth(2);
        d->SetBounds(0, 0, 404, 304);
        d->SetPosition(c.position);
        // The position's number goes into the name, so the forms of the four cases are named
        // apart.
        TTrackedForm* form = NewForm("Placed" + std::to_string(int(c.position)));
        d->AddFormExt(form, true);
        EXPECT_EQ(form->BoundsRect(), c.bounds) << int(c.position);
        EXPECT_TRUE(form->Visible());
        delete d;
    }
}

TEST_F(FormDisplay, ListFormsBecomeControlsOfTheDisplay) {
    for (bool resForms : {false, true}) {
        SCOPED_TRACE(resForms ? "own window parent" : "control parent");
        auto* d = new TZEVFormDisplay(host);
        d->SetParent(host);
        d->SetUseResForms(resForms);
        d->SetPosition(fdpTopLeft);
        d->SetBounds(0, 0, 404, 304);
        TTrackedForm* first = NewForm(resForms ? "ResFirst" : "First");
        TTrackedForm* second = NewForm(resForms ? "ResSecond" : "Second");
        // A form's own wish to be centred on the screen must not override the display's placing,
        // which the bounds below check.
        first->SetPosition(poScreenCenter);
        EXPECT_FALSE(first->IsControl());
        d->AddFormExt(first, true);
        d->AddFormExt(second, false);
        EXPECT_TRUE(first->IsControl());
        EXPECT_TRUE(second->IsControl());
        // The second form was added without being shown, so it is activated first; going back to 0
        // then checks that the first is placed again.
        for (int index : {1, 0}) {
            d->SetActiveFormIndex(index);
            TCustomForm* shown = d->ActiveForm();
            EXPECT_EQ(GetParent(shown->Handle()), d->Handle());
            const TRect r = d->BeveledRect();
            EXPECT_EQ(shown->BoundsRect(), (TRect{r.Left, r.Top, r.Left + 200, r.Top + 100}));
        }

        // The mark travels with the form's description.
        TMemoryStream stream;
        stream.WriteComponent(first);
        stream.SetPosition(0);
        // A fresh form that was never in a display, so its mark can come only from the stream.
        TForm copy(nullptr);
        stream.ReadComponent(&copy);
        EXPECT_TRUE(copy.IsControl());
        delete d;
    }
}

TEST_F(FormDisplay, PlacedFormFollowsTheDisplaysSize) {
    display->SetPosition(fdpCenter);
    TTrackedForm* form = NewForm("Centred");
    display->AddFormExt(form, true);
    EXPECT_EQ(form->BoundsRect(), (TRect{102, 102, 302, 202}));
    display->SetBounds(10, 10, 304, 204);  // beveled (2, 2, 302, 202)
    // The inner area is now 300 by 200: (300 - 200) / 2 + 2 = 52 across and (200 - 100) / 2 + 2 =
    // 52 down.
    EXPECT_EQ(form->BoundsRect(), (TRect{52, 52, 252, 152}));
    display->Bevel()->SetBorderInnerWidth(12);  // beveled (12, 12, 292, 192)
    // The wider border shrinks the area evenly to 280 by 180, so the centre stays: (280 - 200) / 2
    // + 12 = 52 again. The move to the top left below then shows that the new border was taken in.
    EXPECT_EQ(form->BoundsRect(), (TRect{52, 52, 252, 152}));
    display->SetPosition(fdpTopLeft);
    EXPECT_EQ(form->BoundsRect(), (TRect{12, 12, 212, 112}));
}

class FormList : public FormDisplay {
protected:
    FormList() {
        for (int i = 0; i < 3; ++i) forms.push_back(NewForm("Page" + std::to_string(i)));
        for (TCustomForm* f : forms) display->AddFormExt(f, false);
        // Attached after the forms are added, so the count starts at 0.
        display->OnChange = [&](TObject*) { ++changes; };
    }
    // Asks every form in the fixture's own list, so a test that has a form freed must take it out
    // of forms before calling this.
    std::vector<TCustomForm*> Visible() const {
        std::vector<TCustomForm*> shown;
        for (TCustomForm* f : forms)
            if (f->Visible()) shown.push_back(f);
        return shown;
    }
    // The forms in the order they were added. It does not follow the display when forms are moved,
    // removed or freed.
    std::vector<TCustomForm*> forms;
    int changes = 0;
};

TEST_F(FormList, OneFormAtATimeAndNoWrapping) {
    EXPECT_EQ(display->Count(), 3);
    EXPECT_EQ(display->ActiveFormIndex(), -1);
    EXPECT_TRUE(Visible().empty());
    EXPECT_EQ(forms[0]->BorderStyle(), bsNone);

    display->SetActiveFormIndex(0);
    display->SelectNextForm(true);
    EXPECT_EQ(display->ActiveForm(), forms[1]);
    EXPECT_EQ(Visible(), std::vector<TCustomForm*>{forms[1]});
    display->SelectNextForm(true);
    // One event for each switch: to 0, to 1 and to 2.
    EXPECT_EQ(changes, 3);
    display->SelectNextForm(true);  // the last form: nothing
    EXPECT_EQ(display->ActiveFormIndex(), 2);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(Visible(), std::vector<TCustomForm*>{forms[2]});

    display->SetActiveFormIndex(7);  // outside the list: nothing
    EXPECT_EQ(display->ActiveFormIndex(), 2);
    EXPECT_EQ(display->Forms(7), nullptr);
}

TEST_F(FormList, CancelledChangeKeepsTheActiveForm) {
    display->SetActiveFormIndex(0);
    TCustomForm* asked = nullptr;
    // Raised before the switch, with the form about to be shown; setting Cancel leaves the index
    // and the visible form as they were.
    display->OnChanging = [&](TObject*, TCustomForm* NewForm, bool& Cancel) {
        asked = NewForm;
        Cancel = true;
    };
    display->SetActiveFormIndex(1);
    EXPECT_EQ(asked, forms[1]);
    EXPECT_EQ(display->ActiveFormIndex(), 0);
    EXPECT_EQ(Visible(), std::vector<TCustomForm*>{forms[0]});
}

TEST_F(FormList, RemovingTheActiveFormLeavesNoneShown) {
    display->SetActiveFormIndex(2);
    bool freed = false;
    static_cast<TTrackedForm*>(forms[2])->Freed = &freed;
    // With true as the second argument the form is freed as well as taken off the list.
    display->RemoveForm(forms[2], true);
    EXPECT_TRUE(freed);
    forms.pop_back();
    EXPECT_EQ(display->Count(), 2);
    EXPECT_TRUE(Visible().empty());
    // Only the range is checked: the index may be -1 or point at a form that is still there, but
    // never past the end.
    EXPECT_GE(display->ActiveFormIndex(), -1);
    EXPECT_LT(display->ActiveFormIndex(), display->Count());

    display->SetActiveFormIndex(0);
    // The display's order becomes Page1, Page0 while the active index stays 0, so Page1 is shown.
    // The fixture's forms keep the old order, hence forms[1] below.
    display->MoveForm(forms[0], 1);  // the form now first becomes active
    EXPECT_EQ(display->Forms(1), forms[0]);
    EXPECT_EQ(display->ActiveForm(), forms[1]);
    EXPECT_EQ(Visible(), std::vector<TCustomForm*>{forms[1]});
}

TEST_F(FormList, HookedActiveFormReportsItsMessages) {
    constexpr UINT Probe = WM_USER + 11;
    display->SetHookWindowProc(true);
    std::vector<UINT> seen;
    display->OnMessage = [&](TObject*, TMessage& Message) {
        // Other messages pass through the hook too, so only the probe is counted.
        if (Message.Msg == Probe) seen.push_back(Message.Msg);
    };
    display->SetActiveFormIndex(0);
    forms[0]->Perform(Probe, 0, 0);
    EXPECT_EQ(seen.size(), 1u);

    // Switching must unhook the form that is left: its next probe is not reported and the count
    // stays at 1.
    display->SetActiveFormIndex(1);  // the first form has its own procedure back
    forms[0]->Perform(Probe, 0, 0);
    EXPECT_EQ(seen.size(), 1u);
    forms[1]->Perform(Probe, 0, 0);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(FormList, FormFreedElsewhereLeavesTheList) {
    display->SetHookWindowProc(true);
    display->SetActiveFormIndex(1);
    // Deleted behind the display's back while active and hooked. The display has to drop it by
    // itself: Page2 moves up to index 1 and no form is active.
    delete forms[1];
    EXPECT_EQ(display->Count(), 2);
    EXPECT_EQ(display->ActiveFormIndex(), -1);
    EXPECT_EQ(display->Forms(1), forms[2]);
    delete forms[0];
    // Rebuilt from the one survivor, so that no pointer to a freed form stays behind.
    forms = {forms[2]};
    display->SetActiveFormIndex(0);
    EXPECT_EQ(display->ActiveForm(), forms[0]);

    TTrackedForm* shown = NewForm("Shown");
    display->Execute(shown);
    // The same holds for an executed form: when it is freed from outside, the display forgets both
    // the form and its name.
    delete shown;
    EXPECT_EQ(display->Form(), nullptr);
    EXPECT_EQ(display->FormName(), "");
}

TEST_F(FormList, PanelsOnAShownFormKnowTheDisplay) {
    display->SetActiveFormIndex(0);
    auto* panel = new TZEVCustomParentPanel(forms[0]);
    panel->SetParent(forms[0]);
    panel->SetTransparent(true);
    panel->SetFDSupport(true);
    EXPECT_TRUE(panel->FormDispSupport());

    // Set up like the first panel, but on the host. The host contains the display and is not shown
    // in one, so the support stays off.
    auto* elsewhere = new TZEVCustomParentPanel(host);
    elsewhere->SetParent(host);
    elsewhere->SetTransparent(true);
    elsewhere->SetFDSupport(true);
    EXPECT_FALSE(elsewhere->FormDispSupport());
}

} // namespace
