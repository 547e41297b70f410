// The change protocol, the shared edit mode, names, owners, the docking error, and the
// visual-style switch of components asked through their interface.
#include <gtest/gtest.h>

#include "controls/base/Zevbase.h"
#include "controls/base/intfZEVBase.h"
#include "platform/ui/DataModule.h"
#include "platform/ui/Forms.h"
#include "tests/controls/base/LibraryFixture.h"

namespace {

// BeginUpdate sets a flag and does not count, so nested brackets do not nest: the first EndUpdate
// reopens the object to changes. Its argument decides whether OnChange fires then.
TEST(ChangeProtocol, UpdatesAreAFlagAndFireOnceAtTheFirstEnd) {
    TZEVObject object;
    int changes = 0;
    object.OnChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &object);
        ++changes;
    };
    object.BeginUpdate();
    object.BeginUpdate();
    // A change inside the bracket is held back, and EndUpdate(true) reports it with a single call.
    object.Change();
    EXPECT_EQ(changes, 0);
    object.EndUpdate(true);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(object.Updating());  // the first end closed both brackets
    object.BeginUpdate();
    object.EndUpdate(false);
    EXPECT_EQ(changes, 1);
    // The handler also checks its Sender, so this shows that GetChange announces the object itself
    // and not the null it was given.
    object.GetChange(nullptr);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(object.GetSetStr(), "");

    TZEVCustomComponent component(nullptr);
    int componentChanges = 0;
    component.OnChange = [&](TObject*) { ++componentChanges; };
    component.BeginUpdate();
    component.BeginUpdate();
    component.EndUpdate(true);
    // The bracket is already closed here, and false asks for no event, so the count stays at 1.
    component.EndUpdate(false);
    EXPECT_EQ(componentChanges, 1);
    EXPECT_TRUE(component.CtlXP());
}

using SharedEditMode = ControlLibraryTest;

// The set starts as {emInsert}, so assigning the same value is silent, and each of the two
// different sets after it fires the event once.
TEST_F(SharedEditMode, OnlyAChangedSetIsAnnounced) {
    int changes = 0;
    ZEVApplication->OnEditModeChange = [&](TObject*) { ++changes; };
    ZEVApplication->SetEditMode({emInsert});
    EXPECT_EQ(changes, 0);
    ZEVApplication->SetEditMode({emInsert, emShift});
    EXPECT_EQ(changes, 1);
    ZEVApplication->SetEditMode({});  // overwrite: Insert pressed in any edit
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(ZEVApplication->EditMode().contains(emInsert));
}

TEST(ComponentNames, TheFirstFreeNumberIgnoringCase) {
    TComponent form(nullptr);
    auto* existing = new TComponent(&form);
    existing->SetName("zevbutton1");
    // The leading T is dropped and the number counts up from 1. The existing "zevbutton1" blocks
    // ZEVButton1 despite its case, which leaves 2.
    EXPECT_EQ(ZEVUniqueName("TZEVButton", &form), "ZEVButton2");
    // Without an owner there are no names to clash with, so the number is 1.
    EXPECT_EQ(ZEVUniqueName("TZEVButton", nullptr), "ZEVButton1");
    EXPECT_EQ(ZEVUniqueName("tLabel", &form), "Label1");
}

TEST(ComponentErrors, TheDockErrorNamesBothComponents) {
    TComponent a(nullptr), b(nullptr);
    a.SetName("A");
    b.SetName("B");
    try {
        ZEVRaiseDockError(&a, &b);
        FAIL() << "no error raised";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(),
                  "Component A:\rA TZEVDockLabel- or Button component was already attached to the component: B\r"
                  "Only one ZEVDockXXXX per control is allowed.");
    }
    // Missing components must still lead to the library's exception and not to a crash while the
    // message is put together.
    EXPECT_THROW(ZEVRaiseDockError(nullptr, nullptr), Exception);
    // The second argument picks the text: 0 for a wrong owner or a second instance on a form, 1
    // for a second one in the project.
    EXPECT_EQ(ZEVEOneInstError("TZEVFormStyler", 0).Message(),
              "TZEVFormStyler:\rInvalid owner (<>TForm) or second instance on a form");
    EXPECT_EQ(ZEVEOneInstError("TZEVFormStyler", 1).Message(),
              "TZEVFormStyler:\rAlready one TZEVFormStyler control in this project!");
}

// It adds nothing to TComponent; a class of its own is what lets the check tell it from other
// components.
class TSingleton : public TComponent {
public:
    using TComponent::TComponent;
};

using ComponentOwners = ControlLibraryTest;

// A true result means the owner is refused. A null or plain owner is refused outright, a form is
// refused once it holds two of the class, and a data module is accepted only when the last
// argument is true.
TEST_F(ComponentOwners, OneOfAClassPerFormOrDataModule) {
    const TZEVComponentClass single = ZEVClassOf<TSingleton>();
    auto* form = app.CreateForm<TForm>();
    TDataModule module(nullptr);
    TComponent plain(nullptr);
    new TSingleton(form);
    new TSingleton(&module);
    EXPECT_TRUE(ZEVCheckForSameClass(nullptr, single, true));
    EXPECT_TRUE(ZEVCheckForSameClass(&plain, single, true));
    // The one instance already on the form is the component being checked, so one is allowed and
    // the second, added below, is not.
    EXPECT_FALSE(ZEVCheckForSameClass(form, single, false));
    EXPECT_TRUE(ZEVCheckForSameClass(&module, single, false));
    EXPECT_FALSE(ZEVCheckForSameClass(&module, single, true));
    EXPECT_FALSE(ZEVCheckForSameClass(form, nullptr, false));
    new TSingleton(form);
    EXPECT_TRUE(ZEVCheckForSameClass(form, single, false));
}

// A component with the visual-style interface.
class TThemedComponent : public TComponent, public IZEVThemes {
public:
    using TComponent::TComponent;
    // The cast matters because the interface is a second base class, whose address differs from
    // that of the component. For other identifiers the result is set to null, so a caller never
    // keeps a stale pointer.
    HRESULT QueryInterface(const TGUID& IID, void** Obj) override {
        if (IID == IZEVThemes::IID) {
            *Obj = static_cast<IZEVThemes*>(this);
            return S_OK;
        }
        *Obj = nullptr;
        return E_NOINTERFACE;
    }
    // There is no reference counting: the owner frees the component, and releasing an interface
    // must not.
    int _AddRef() override { return -1; }
    int _Release() override { return -1; }
    bool GetCtlXP() override { return FCtlXP; }
    void SetCtlXP(bool Value) override { FCtlXP = Value; }
    bool ControlSupportsXP() override { return true; }

private:
    // Starts on, so the false read after the switch can only come from ZEVSetCtlXP.
    bool FCtlXP = true;
};

using ComponentThemes = ControlLibraryTest;

TEST_F(ComponentThemes, TheSwitchReachesEveryComponentWithTheInterface) {
    auto* form = app.CreateForm<TForm>();
    auto* themed = new TThemedComponent(form);
    // A component without the interface sits beside the themed one, and the switch has to pass
    // over it.
    new TComponent(form);
    ZEVSetCtlXP(form, false);
    EXPECT_FALSE(themed->GetCtlXP());
    // A null form is accepted and does nothing; the cast gives the null its type.
    ZEVSetCtlXP(static_cast<TCustomForm*>(nullptr), true);

    IZEVThemes* themes = nullptr;
    EXPECT_TRUE(ZEVSupports(themed, themes));
    EXPECT_EQ(themes, static_cast<IZEVThemes*>(themed));
    IZEVBackground* background = nullptr;
    // Having one interface does not imply another, and a null object supports none.
    EXPECT_FALSE(ZEVSupports(themed, background));
    EXPECT_FALSE(ZEVSupports(form, themes));
    EXPECT_FALSE(ZEVSupports(nullptr, themes));
}

} // namespace
