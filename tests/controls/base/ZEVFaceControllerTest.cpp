// The face controller: which state a control is in, the named pool of look objects and
// its links from the states, streaming the states, and a control painted in the colour
// of its state.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "controls/base/ZEVCustomControl.h"
#include "controls/base/ZEVFaceController.h"
#include "platform/gfx/Font.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Forms.h"
#include "tests/controls/base/DrawingFixture.h"
#include "tests/platform/rtl/TempFolder.h"

namespace {

using FaceController = ControlLibraryTest;

// A control whose every condition the test sets.
class ConditionControl : public TZEVCustomControl,
                         public IZEVFaceControllerPressable,
                         public IZEVFaceControllerEditable {
public:
    using TZEVCustomControl::TZEVCustomControl;
    // With all flags false the control is enabled and idle, which is the case that ends in
    // "Normal". Only Disabled is stored the other way round from what fcGetEnabled reports.
    bool Focus = false, Mouse = false, Down = false, Modified = false, ReadOnly = false, Wrong = false,
         Disabled = false;

    // The two optional interfaces are answered here and any other IID goes to the base class. Obj
    // is a void pointer, so nothing can adjust the address later: each branch has to cast to the
    // interface it was asked for, because the bases of this class lie at different addresses.
    HRESULT QueryInterface(const TGUID& IID, void** Obj) override {
        if (IID == IZEVFaceControllerPressable::IID) {
            *Obj = static_cast<IZEVFaceControllerPressable*>(this);
            return S_OK;
        }
        if (IID == IZEVFaceControllerEditable::IID) {
            *Obj = static_cast<IZEVFaceControllerEditable*>(this);
            return S_OK;
        }
        return TZEVCustomControl::QueryInterface(IID, Obj);
    }
    // No references are counted and -1 is returned both ways. The tests keep these controls on the
    // stack, so a release must never delete one.
    int _AddRef() override { return -1; }
    int _Release() override { return -1; }
    bool fcGetFocused() override { return Focus; }
    bool fcGetMouseAbove() override { return Mouse; }
    bool fcGetEnabled() override { return !Disabled; }
    bool fcGetPressed() override { return Down; }
    bool fcGetModified() override { return Modified; }
    bool fcGetReadOnly() override { return ReadOnly; }
    bool fcGetInvalidData() override { return Wrong; }
};

// A controller with one state of each available kind, in the table's order.
TZEVFaceController* ControllerWithAllStates(TComponent* Owner) {
    // With a null Owner nobody frees the controller, so the caller has to take it over.
    auto* fc = new TZEVFaceController(Owner);
    // The items are added in the order of the table, so list order and table order agree and the
    // first match is the same by either.
    for (Integer i = 0; i < ZEVCFCGetAvailableStatesCount(); ++i)
        fc->States()->Add()->setKind(ZEVCFCGetAvailableState(i)->List);
    return fc;
}


// The rows below fill this struct by position. Seven bools in a row let two swapped values compile
// unnoticed, so a new flag has to go into every row at the same place.
struct StateCase {
    bool focus, mouse, down, modified, readOnly, wrong, disabled;
    const char* state;
};
// This has to be a class of its own and not one more alias, since the parameter interface is mixed
// into the fixture.
class FaceControllerStates : public FaceController, public ::testing::WithParamInterface<StateCase> {};

TEST_P(FaceControllerStates, TheFirstMatchingStateInTableOrderApplies) {
    const StateCase& c = GetParam();
    auto* fc = ControllerWithAllStates(nullptr);
    // The controller was made without an owner, so the smart pointer frees it, also when the
    // ASSERT below leaves the test early.
    std::unique_ptr<TZEVFaceController> owned(fc);
    ConditionControl ctl(nullptr);
    ctl.Focus = c.focus, ctl.Mouse = c.mouse, ctl.Down = c.down, ctl.Modified = c.modified;
    ctl.ReadOnly = c.readOnly, ctl.Wrong = c.wrong, ctl.Disabled = c.disabled;
    // The answer is a state item of the controller's own list, so it is used only while the
    // controller lives.
    TZEVCFCStateObject* state = fc->findState(&ctl);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->DisplayName(), c.state);
}

// Rows with two flags set show which state wins: focus with disabled gives "Disabled", focus with
// wrong data gives "Error", focus with mouse gives "Focused", and mouse with down gives "Hot" and
// not "Pressed". The last row sets nothing and falls through to "Normal".
INSTANTIATE_TEST_SUITE_P(Table, FaceControllerStates,
                         ::testing::Values(StateCase{true, false, false, false, false, false, true, "Disabled"},
                                           StateCase{true, false, false, false, false, true, false, "Error"},
                                           StateCase{true, true, false, false, false, false, false, "Focused"},
                                           StateCase{false, true, true, false, false, false, false, "Hot"},
                                           StateCase{false, false, true, false, false, false, false, "Pressed"},
                                           StateCase{false, false, false, false, true, false, false, "ReadOnly"},
                                           StateCase{false, false, false, true, false, false, false, "Modified"},
                                           StateCase{false, false, false, false, false, false, false, "Normal"}));

TEST_F(FaceController, PoolNamesObjectsAndRemovingOneUnlinksItEverywhere) {
    TZEVFaceController fc(nullptr);
    TZEVCFCSettingObjects* pool = fc.SettingObjects();
    // The result is the object's index in the pool, and a name is made from the class name and a
    // number.
    EXPECT_EQ(fc.AddSettingObject(new TFont), 0);
    EXPECT_EQ(fc.AddSettingObject(new TFont), 1);
    EXPECT_EQ(pool->GetObjName(0), "TFont0");
    EXPECT_EQ(pool->GetObjName(1), "TFont1");
    pool->SetObjName(1, "TFont0");  // taken: the next free name of it
    EXPECT_EQ(pool->GetObjName(1), "TFont00");
    // Both refusals answer -1 and add nothing, so the colour object below still gets the next
    // index, 2.
    EXPECT_EQ(pool->Add(nullptr, "x"), -1);
    EXPECT_EQ(pool->Add(cfcUnknown), -1);

    // This overload takes a kind and makes the object itself.
    const Integer red = fc.AddSettingObject(cfcColor);
    auto* colour = dynamic_cast<TZEVColorObject*>(pool->GetItem(red));
    ASSERT_NE(colour, nullptr);
    // The number in a name is not the pool index: the object sits at index 2, yet it is the first
    // of its class and gets 0.
    EXPECT_EQ(pool->GetObjName(red), "TZEVColorObject0");
    // The last argument is the index where the search starts. From 0 it finds the colour at red;
    // from red + 1 there is no other one left.
    EXPECT_EQ(pool->FindInstanceOf(ClassOf<TZEVColorObject>(), true, 0), red);
    EXPECT_EQ(pool->FindInstanceOf(ClassOf<TZEVColorObject>(), true, red + 1), -1);

    auto* hot = fc.States()->Add();
    hot->setKind(ZEVCFCGetStateByDescription("Hot")->List);
    auto* normal = fc.States()->Add();
    for (auto* state : {hot, normal}) {
        // A state holds one object of a kind. With false as the second argument an existing link
        // of that kind is kept and the call fails; with true, as further down, the new object
        // takes its place.
        EXPECT_TRUE(state->Add(pool->GetItem(0), false));
        EXPECT_TRUE(state->Add(colour, false));
        EXPECT_FALSE(state->Add(pool->GetItem(1), false));  // a font is linked already
    }
    EXPECT_TRUE(hot->Add(pool->GetItem(1), true));
    EXPECT_EQ(hot->Settings()->Strings(0), "TFont00");
    TZEVColorObject stranger;
    EXPECT_FALSE(hot->Add(&stranger, true));  // not of the pool
    EXPECT_EQ(hot->IndexOfSetting(cfcColor), 1);

    // Both states link the colour, so one removal has to clear two links: the pool goes from three
    // objects to two, and each state from two lines to its font alone.
    fc.RemoveSettingObject(colour);
    EXPECT_EQ(pool->GetCount(), 2);
    for (auto* state : {hot, normal}) {
        EXPECT_EQ(state->Settings()->Count(), 1);
        EXPECT_EQ(state->IndexOfSetting(cfcColor), -1);
    }
}

TEST_F(FaceController, StatesAndPoolCopyAndAnUnknownKindLoadsAsNormal) {
    TZEVFaceController source(nullptr);
    source.SetName("Faces");
    auto* colour = new TZEVColorObject;
    colour->SetColor(clRed);
    source.AddSettingObject(colour);
    auto* hot = source.States()->Add();
    hot->setKind(ZEVCFCGetStateByDescription("Hot")->List);
    // The colour has to be in the pool before a state can link it, so AddSettingObject comes
    // first.
    hot->Add(colour, false);
    source.States()->Add()->setKind({1, 1, 1, 1, 1, 1, 1});  // no such state
    const String file = FreshFolder() + "faces.cfc";

    // Through a form's component stream, the controller's own file, and Assign.
    const std::vector<std::function<void(TZEVFaceController&)>> copies{
        [&](TZEVFaceController& copy) {
            TMemoryStream stream;
            stream.WriteComponent(&source);
            // Writing leaves the position at the end of the stream; without the step back the read
            // would find nothing.
            stream.SetPosition(0);
            stream.ReadComponent(&copy);
        },
        [&](TZEVFaceController& copy) {
            source.SaveToFile(file);
            copy.LoadFromFile(file);
        },
        [&](TZEVFaceController& copy) { copy.Assign(&source); },
    };
    for (size_t i = 0; i < copies.size(); ++i) {
        // Each way gets a fresh controller, so nothing from the round before can satisfy the
        // checks. The index i in the messages tells which way failed.
        TZEVFaceController copy(nullptr);
        copies[i](copy);
        ASSERT_EQ(copy.States()->Count(), 2) << i;
        EXPECT_EQ(copy.States()->GetItem(0)->DisplayName(), "Hot") << i;
        const String second = copy.States()->GetItem(1)->DisplayName();
        // The two streamed copies turn the unknown kind into "Normal" on loading, while Assign
        // keeps the kind, which has no display name.
        EXPECT_EQ(second, i == 2 ? "" : "Normal") << i;  // Assign copies the list as it is
        ASSERT_EQ(copy.SettingObjects()->GetCount(), 1) << i;
        auto* read = dynamic_cast<TZEVColorObject*>(copy.SettingObjects()->GetItem(0));
        ASSERT_NE(read, nullptr) << i;
        EXPECT_EQ(read->Color(), clRed) << i;
        EXPECT_EQ(copy.SettingObjects()->GetObjName(0), "TZEVColorObject0") << i;
        // The copied lines point at the copy's own pool.
        EXPECT_EQ(copy.States()->GetItem(0)->Settings()->Objects(0), read) << i;
    }
}

TEST_F(FaceController, WithoutAStateItemTheControlsOwnValuesApply) {
    TZEVFaceController fc(nullptr);
    ConditionControl ctl(nullptr);
    ctl.SetColor(clTeal);
    ctl.SetTransparent(true);
    EXPECT_EQ(fc.GetBackColor(&ctl), clTeal);
    EXPECT_TRUE(fc.GetTransparent(&ctl));
    // Colour and transparency fall back on the control's values inside the controller, but for
    // font and bevel it answers null. The control then uses its own, as the GetFont check shows
    // once the controller is attached.
    EXPECT_EQ(fc.GetFont(&ctl), nullptr);
    EXPECT_EQ(fc.GetBevel(&ctl), nullptr);
    ctl.SetFaceController(&fc);
    EXPECT_EQ(ctl.GetBackColor(), clTeal);
    EXPECT_EQ(ctl.GetFont(), ctl.Font());
    EXPECT_EQ(ctl.GetBackFX(), ctl.BackFX());
    // The link is taken off while both objects are still alive.
    ctl.SetFaceController(nullptr);
}

// The form is shown and its messages are handled before it is returned, so the tests start from a
// window that exists and has been painted.
TForm* FaceForm(HeadlessApp& App) {
    auto* form = App.CreateForm<TForm>();
    form->SetBounds(100, 100, 300, 200);
    form->Show();
    App.RunUntilIdle();
    return form;
}

TEST_F(FaceController, AControlTakesTheHotColourWhileTheMouseIsOverIt) {
    TForm* form = FaceForm(app);
    // The form owns the controller and the control, so neither is deleted here.
    auto* fc = new TZEVFaceController(form);
    auto* red = new TZEVColorObject;
    red->SetColor(clRed);
    fc->AddSettingObject(red);
    auto* hot = fc->States()->Add();
    hot->setKind(ZEVCFCGetStateByDescription("Hot")->List);
    hot->Add(red, false);

    auto* ctl = new TZEVCustomControl(form);
    ctl->SetParent(form);
    ctl->SetBounds(20, 20, 100, 40);
    ctl->SetColor(clBlue);
    ctl->SetFaceController(fc);
    app.RunUntilIdle();
    // The point is the middle of the 100 x 40 control. The mask drops the top byte, and the pixel
    // has red in the high byte: clRed reads as 0xFF0000 and clBlue as 0x0000FF.
    auto colour = [&] { return app.Pixel(ctl->Handle(), 50, 20) & 0xFFFFFF; };
    EXPECT_EQ(colour(), 0x0000FFu);

    // The mouse position is relative to the form: 70, 40 less the control's corner at 20, 20 is
    // 50, 20, the very point that is read. The later 250, 150 lies outside, as the control ends at
    // 120, 60.
    app.MouseMove(form->Handle(), {70, 40});
    EXPECT_TRUE(ctl->MouseAbove());
    EXPECT_EQ(colour(), 0xFF0000u);
    app.MouseMove(form->Handle(), {250, 150});
    EXPECT_FALSE(ctl->MouseAbove());
    EXPECT_EQ(colour(), 0x0000FFu);
}

}  // namespace
