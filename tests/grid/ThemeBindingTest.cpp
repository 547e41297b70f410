// The grid's two bindings of the visual-style library and the WinXP component.
#include <gtest/gtest.h>

#include "grid/RUZXPVS.h"
#include "grid/VerXPVS.h"
#include "grid/WinXP.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Forms.h"
#include "platform/ui/controls/Panels.h"
#include "tests/support/HeadlessApp.h"

namespace {

// Checks that the two bindings of UXTHEME.DLL load, resolve and release independently, and that
// TWinXP accepts only a form that has none yet as its owner. The binding tests first build a
// Rebind, which sets whether the library can be found and binds both copies again; they then look
// at the Loaded flag and count the function pointers that are set. The bindings outlive a single
// test, so Rebind's destructor binds both again with the library present.
int Resolved(const TThemeAPI& API) {
    int Count = 0;
    for (const auto& [Name, Function] : API.Functions())
        if (Function != nullptr) ++Count;
    return Count;
}

// Both bindings set up again, with the library present or made absent; afterwards as
// at the start.
struct Rebind {
    explicit Rebind(bool Absent) {
        // Both copies are released before the library's presence changes, so that the binds below
        // look it up anew instead of keeping pointers from before.
        Unbind();
        SetModuleAbsent("UXTHEME.DLL", Absent);
        VerXPVS::BindThemeAPI();
        RUZXPVS::BindThemeAPI();
    }
    // Runs on an early return from a failed ASSERT as well, so the next test still finds both
    // copies bound.
    ~Rebind() {
        Unbind();
        SetModuleAbsent("UXTHEME.DLL", false);
        VerXPVS::BindThemeAPI();
        RUZXPVS::BindThemeAPI();
    }
    static void Unbind() {
        VerXPVS::UnbindThemeAPI();
        RUZXPVS::UnbindThemeAPI();
    }
};

}  // namespace

TEST(ThemeBinding, WithoutTheLibraryBothCopiesStayUnloaded) {
    Rebind Setup(true);
    for (TThemeAPI* API : {&VerXPVS::ThemeAPI(), &RUZXPVS::ThemeAPI()}) {
        EXPECT_FALSE(API->Loaded);
        EXPECT_EQ(API->Library, nullptr);
        EXPECT_EQ(Resolved(*API), 0);
    }
    // Releasing a copy that never loaded frees nothing.
    EXPECT_NO_THROW(VerXPVS::UnbindThemeAPI());
}

TEST(ThemeBinding, WithTheLibraryEachCopyResolvesEveryFunctionOnItsOwn) {
    Rebind Setup(false);
    TThemeAPI& Grid = VerXPVS::ThemeAPI();
    TThemeAPI& Spin = RUZXPVS::ThemeAPI();
    ASSERT_TRUE(Grid.Loaded);
    ASSERT_TRUE(Spin.Loaded);
    EXPECT_EQ(Grid.Functions().size(), 45u);
    EXPECT_EQ(Resolved(Grid), 45);
    EXPECT_EQ(Resolved(Spin), 45);
    EXPECT_STREQ(Grid.Functions().front().first, "OpenThemeData");
    EXPECT_STREQ(Grid.Functions().back().first, "EnableTheming");

    EXPECT_FALSE(Grid.IsThemeActive());
    std::vector<TThemeDraw> Log;
    // One recording theme switches the answer of both copies, as they call into the same library.
    InstallRecordingTheme(&Log);
    EXPECT_TRUE(Grid.IsThemeActive());
    EXPECT_TRUE(Spin.IsThemeActive());
    RemoveRecordingTheme();
    EXPECT_FALSE(Spin.IsThemeActive());

    // Releasing one copy leaves the other bound.
    VerXPVS::UnbindThemeAPI();
    EXPECT_FALSE(Grid.Loaded);
    EXPECT_EQ(Resolved(Grid), 0);
    EXPECT_TRUE(Spin.Loaded);
    EXPECT_NE(Spin.IsThemeActive, nullptr);
}

TEST(ThemeBinding, AFormHoldsOneWinXPAndNothingElseHoldsAny) {
    HeadlessApp App;
    TForm* Form = App.CreateForm<TForm>();
    auto* First = new TWinXP(Form);
    EXPECT_EQ(First->Owner(), Form);
    // Counted after the first TWinXP, so a refused second one that stayed registered with its
    // owner would show as one more.
    const int Components = Form->ComponentCount();
    try {
        new TWinXP(Form);
        FAIL() << "a second TWinXP was made";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Only one instance of TWinXP allowed on form");
    }
    EXPECT_EQ(Form->ComponentCount(), Components);  // the refused one is gone again

    auto* Panel = new TPanel(Form);
    try {
        new TWinXP(Panel);
        FAIL() << "a TWinXP was made on a panel";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Control parent must be a form!");
    }
    EXPECT_EQ(Panel->ComponentCount(), 0);
}
