// The rich-text editor (superscript and subscript, rows growing while typing), the
// editors of markup form controls, and an application's edit link.
#include "grid/VerAvurEditLink.h"
#include "grid/Zozuzori.h"
#include "platform/ui/controls/Buttons.h"
#include "platform/ui/controls/StdEdit.h"
#include "platform/gfx/Drawing.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/WindowDC.h"
#include "platform/win/Painting.h"
#include "tests/grid/editors/GridEditFixture.h"
#include "tests/support/Snapshots.h"

using GridRichText = GridEditFixture;

TEST_F(GridRichText, SuperscriptSubscriptAndNormalAreTheSelectionsOffset) {
    TDidUzazIvev* rich = Editors()->RichEdit();
    rich->SetVisible(true);
    rich->SetText("x2");
    rich->SetSelStart(1);
    rich->SetSelLength(1);
    rich->SelSuperscript();
    EXPECT_TRUE(rich->IsSelSuperscript());
    EXPECT_FALSE(rich->IsSelNormal());
    rich->SelSubscript();
    EXPECT_TRUE(rich->IsSelSubscript());
    EXPECT_FALSE(rich->IsSelSuperscript());
    rich->SelNormal();
    EXPECT_TRUE(rich->IsSelNormal());
    EXPECT_FALSE(rich->IsSelSubscript());
    EXPECT_FALSE(rich->IsSelSuperscript());
}

TEST_F(GridRichText, TypingGrowsTheRowButNotPastTheGrid) {
    Editing(true);
    editor = edRichEdit;
    grid->SizeWhileTyping()->SetHeight(true);
    std::vector<int> sized;
    grid->OnEndRowSize = [&](TObject*, int R) { sized.push_back(R); };
    grid->SetCells(1, 1, "");
    Open(1, 1);
    TDidUzazIvev* rich = Editors()->RichEdit();
    ASSERT_TRUE(rich->Visible());
    const int Before = grid->RowHeights(1);
    for (int i = 0; i < 3; ++i) {
        app.KeyPress(VK_RETURN);
        app.TypeText("line");
    }
    app.RunUntilIdle();
    ASSERT_FALSE(sized.empty());
    EXPECT_EQ(sized.back(), 1);
    EXPECT_GT(grid->RowHeights(1), Before);
    EXPECT_EQ(rich->Height(), grid->RowHeights(1) - 1);
    for (int i = 0; i < 40; ++i) {
        app.KeyPress(VK_RETURN);
        app.TypeText("more");
    }
    app.RunUntilIdle();
    EXPECT_LE(grid->CellRect(1, 1).Top + grid->RowHeights(1), grid->ClientHeight() + 5);
    // Leaving the editor writes the rich text into the cell.
    app.Focus(grid);
    app.RunUntilIdle();
    EXPECT_FALSE(rich->Visible());
    EXPECT_EQ(grid->Cells(1, 1).rfind("{\\rtf", 0), 0u);
}

using GridMarkupControls = GridEditFixture;

namespace {
String Value(TRedIzevozUvuv* G, int C, int R, const String& ID) {
    String V;
    GetControlValue(G->Cells(C, R), ID, V);
    return V;
}

// Pixels of the grey frame the markup draws round an edit or combo control.
int ControlFramePixels(TRedIzevozUvuv* G, int C, int R) {
    G->Repaint();
    const TRect Cell = G->CellRect(C, R);
    HDC DC = GetDC(G->Handle());
    int N = 0;
    for (int x = Cell.Left; x < Cell.Right; ++x)
        for (int y = Cell.Top; y < Cell.Bottom; ++y)
            if (GetPixel(DC, x, y) == RGB(0x80, 0x80, 0x80)) ++N;
    ReleaseDC(G->Handle(), DC);
    return N;
}
}  // namespace

TEST_F(GridMarkupControls, EditPasswordAndMaskWriteTheirTextIntoTheMarkup) {
    grid->SetColWidths(1, 200);
    // A cell is markup by its tags ("</", "<B", "<I"): the paragraph makes it one.
    grid->SetCells(1, 1,
                   "<P><CONTROL TYPE=\"EDIT\" ID=\"e\" VALUE=\"a&amp;b\" WIDTH=\"40\"> "
                   "<CONTROL TYPE=\"PASSWORD\" ID=\"p\" VALUE=\"\" WIDTH=\"40\"> "
                   "<CONTROL TYPE=\"MASK\" ID=\"m\" VALUE=\"\" WIDTH=\"40\" PROP=\"99-99;1;_\"></P>");
    app.RunUntilIdle();
    EXPECT_GT(ControlFramePixels(grid, 1, 1), 0) << "the cell shows its controls, not their markup";
    EXPECT_TRUE(app.SaveToPNG(form, SnapshotPath("grid-markup-controls.png")));
    std::vector<String> done;
    grid->OnControlEditDone = [&](TObject*, int R, int C, String ID, String Type, String Val) {
        done.push_back(IntToStr(C) + IntToStr(R) + ID + Type + "=" + Val);
    };
    TControlEdit* edit = Editors()->ControlEdit();
    grid->MoveColRow(1, 1, true, true);
    Key(VK_F2);  // the first control
    ASSERT_TRUE(edit->Visible());
    EXPECT_EQ(edit->Text(), "a&b");
    // Left unchanged twice, "a&b" stays itself.
    for (int i = 0; i < 2; ++i) {
        grid->ControlExit(edit);
        EXPECT_EQ(Value(grid, 1, 1, "e"), "a&b");
        grid->AdvanceHTMLEdit(1, 1, "");
        app.RunUntilIdle();
    }
    Key(VK_TAB);  // on to the password
    ASSERT_TRUE(edit->Visible());
    EXPECT_EQ(edit->PasswordChar(), '*');
    app.TypeText("pw");
    Key(VK_TAB);  // on to the mask
    EXPECT_EQ(edit->EditMask(), "99-99;1;_");
    EXPECT_EQ(edit->PasswordChar(), '\0');
    app.TypeText("1234");
    Key(VK_TAB);  // the last control: the grid takes the focus
    EXPECT_FALSE(edit->Visible());
    EXPECT_TRUE(grid->Focused());
    EXPECT_EQ(Value(grid, 1, 1, "p"), "pw");
    EXPECT_EQ(Value(grid, 1, 1, "m"), "12-34");
    ASSERT_EQ(done.size(), 5u);
    EXPECT_EQ(done[3], "11pPASSWORD=pw");
}

TEST_F(GridMarkupControls, TabInTheLastControlMovesToTheNextCellWithAdvanceAuto) {
    grid->SetColWidths(1, 200);
    grid->SetCells(1, 1, "<P><CONTROL TYPE=\"EDIT\" ID=\"e\" VALUE=\"x\" WIDTH=\"40\"></P>");
    grid->Navigation()->SetAdvanceAuto(true);
    Editing(true);
    grid->MoveColRow(1, 1, true, true);
    grid->AdvanceHTMLEdit(1, 1, "");
    app.RunUntilIdle();
    ASSERT_TRUE(Editors()->ControlEdit()->Visible());
    Key(VK_TAB);
    EXPECT_FALSE(Editors()->ControlEdit()->Visible());
    EXPECT_EQ(grid->Col(), 2);
}

TEST_F(GridMarkupControls, AComboOpensAsTheListHandlerAsksOrEditableWithEightLines) {
    grid->SetColWidths(1, 200);
    grid->SetCells(1, 1, "<P><CONTROL TYPE=\"COMBO\" ID=\"c\" VALUE=\"two\" WIDTH=\"60\"></P>");
    app.RunUntilIdle();
    EXPECT_GT(ControlFramePixels(grid, 1, 1), 0);
    TControlCombo* combo = Editors()->ControlCombo();
    grid->MoveColRow(1, 1, true, true);
    grid->AdvanceHTMLEdit(1, 1, "");
    app.RunUntilIdle();
    ASSERT_TRUE(combo->Visible());
    EXPECT_EQ(combo->Style(), csDropDown);
    EXPECT_EQ(combo->Width(), 56) << combo->Left() << "," << combo->Top();
    EXPECT_EQ(combo->DropDownCount(), 8);
    grid->ControlExit(combo);

    grid->OnControlComboList = [](TObject*, int, int, String, String, String, TStringList* Values, bool& Edit,
                                  int& DropCount) {
        Values->Clear();
        for (const char* s : {"one", "two", "three"}) Values->Add(s);
        Edit = false;
        DropCount = 2;
    };
    grid->AdvanceHTMLEdit(1, 1, "");
    app.RunUntilIdle();
    ASSERT_TRUE(combo->Visible());
    EXPECT_EQ(combo->Style(), csDropDownList);
    EXPECT_EQ(combo->DropDownCount(), 2);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_TRUE(combo->DroppedDown());
    combo->SetDroppedDown(false);
    combo->SetItemIndex(2);
    grid->ControlExit(combo);
    EXPECT_EQ(Value(grid, 1, 1, "c"), "three");
}

// ---- edit link ----

namespace {
// An edit link over a plain edit, wired as an application would.
class TTestLink : public TEditLink {
public:
    explicit TTestLink(TComponent* AOwner) : TEditLink(AOwner) {}
    TEdit* Edit = nullptr;
    void CreateEditor(TWinControl* AParent) override {
        if (Edit == nullptr) {
            Edit = new TEdit(AParent);
            Edit->OnKeyDown = [this](TObject* S, Word& K, TShiftState Sh) { EditKeyDown(S, K, Sh); };
            Edit->OnExit = [this](TObject* S) { EditExit(S); };
        }
        Edit->SetParent(AParent);
    }
    void DestroyEditor() override {}
    TWinControl* GetEditControl() override { return Edit; }
    String GetEditorValue() override { return Edit ? Edit->Text() : String(); }
    void SetEditorValue(const String& Value) override {
        if (Edit) Edit->SetText(Value);
    }
};
}  // namespace

using GridEditLink = GridEditFixture;

TEST_F(GridEditLink, UpAndDownStayWithWantKeyUpDownOtherwiseUpEndsTheEdit) {
    Editing(true);
    editor = edCustom;
    TTestLink link(form);
    grid->SetEditLink(&link);
    for (bool Want : {true, false}) {
        link.SetWantKeyUpDown(Want);
        grid->SetCells(1, 2, "old");
        Open(1, 2);
        ASSERT_NE(link.Edit, nullptr);
        ASSERT_TRUE(link.Edit->Visible());
        EXPECT_EQ(link.Edit->Text(), "old");
        link.Edit->SetText("new");
        Key(VK_UP);
        if (Want) {
            EXPECT_TRUE(link.Edit->Focused());
            EXPECT_EQ(grid->Row(), 2);
            Key(VK_RETURN);
        } else {
            EXPECT_FALSE(link.Edit->Visible());
            EXPECT_EQ(grid->Row(), 1);
        }
        EXPECT_EQ(grid->Cells(1, 2), "new") << Want;
        EXPECT_FALSE(grid->EditActive());
    }
}

TEST_F(GridEditLink, ShiftEnterGoesBackToThePreviousEditableCell) {
    Editing(true);
    editor = edCustom;
    TTestLink link(form);
    grid->SetEditLink(&link);
    grid->Navigation()->SetAdvanceOnEnter(true);
    Open(2, 2);
    ASSERT_TRUE(link.Edit->Visible());
    app.KeyDown(VK_SHIFT);
    app.KeyPress(VK_RETURN);
    app.KeyUp(VK_SHIFT);
    app.RunUntilIdle();
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(GridEditLink, APopupLinkTakesTheCellWidthAndFocusComesBackAfterDeactivation) {
    Editing(true);
    editor = edCustom;
    TTestLink link(form);
    link.SetEditStyle(esPopup);
    link.SetAutoPopupWidth(true);
    link.SetPopupHeight(40);
    grid->SetEditLink(&link);
    grid->SetColWidths(2, 90);
    Open(2, 1);
    ASSERT_NE(link.PopupForm(), nullptr);
    EXPECT_TRUE(link.PopupForm()->Visible());
    EXPECT_EQ(link.PopupWidth(), 90);
    EXPECT_EQ(link.PopupForm()->Width(), 90);
    EXPECT_EQ(link.PopupForm()->BorderStyle(), bsNone);
    link.Edit->SetText("typed");
    // The popup is left for the grid's window: its deactivation ends the edit.
    link.FormExit(link.PopupForm());
    EXPECT_EQ(grid->Cells(2, 1), "typed");
    EXPECT_FALSE(link.PopupForm()->Visible());
    // The grid's next focus is its own again: AlwaysEdit reopens the plain editor.
    editor = edNormal;
    grid->Navigation()->SetAlwaysEdit(true);
    app.Focus(form);
    app.Focus(grid);
    app.RunUntilIdle();
    app.Focus(form);
    app.Focus(grid);
    app.RunUntilIdle();
    EXPECT_FALSE(grid->PopupExitMark());
    EXPECT_TRUE(PlainShown());
}

namespace {
// A popup link as an application builds one: an edit and an OK button on the popup,
// wired as the table below says, and a DestroyEditor that lets the edit go (the popup
// form, its owner, frees it), so the link has no value to give once it has run.
class TPopupLink : public TEditLink {
public:
    TPopupLink(TComponent* AOwner, bool EditExits, bool OKExits)
        : TEditLink(AOwner), FEditExits(EditExits), FOKExits(OKExits) {
        SetEditStyle(esPopup);
        SetPopupWidth(120);
        SetPopupHeight(60);
    }
    TEdit* Edit = nullptr;
    TButton* OK = nullptr;
    int Destroyed = 0;
    void CreateEditor(TWinControl* AParent) override {
        Edit = new TEdit(AParent);
        Edit->SetParent(AParent);
        Edit->OnKeyDown = [this](TObject* S, Word& K, TShiftState Sh) { EditKeyDown(S, K, Sh); };
        if (FEditExits) Edit->OnExit = [this](TObject* S) { EditExit(S); };
        if (OK == nullptr) {
            OK = new TButton(AParent);
            OK->SetParent(AParent);
            OK->SetBounds(0, 30, 60, 25);
            if (FOKExits) OK->OnClick = [this](TObject* S) { EditExit(S); };
        }
    }
    void DestroyEditor() override {
        ++Destroyed;
        Edit = nullptr;
    }
    TWinControl* GetEditControl() override { return Edit; }
    void SetRect(TRect R) override { TEditLink::SetRect(TRect{R.Left, R.Top, R.Right, R.Top + 25}); }
    String GetEditorValue() override { return Edit ? Edit->Text() : String(); }
    void SetEditorValue(const String& Value) override {
        if (Edit) Edit->SetText(Value);
    }

private:
    bool FEditExits, FOKExits;
};
}  // namespace

// The edit ends from inside the popup: the user types, then clicks the popup's OK, which
// takes the focus from the edit (whose exit ends the edit) or calls EditExit itself, or
// presses Enter, which ends the edit as the grid takes the focus from the edit. The
// popup going must not end the edit once more, with the editor gone.
TEST_F(GridEditLink, EndedFromInsideThePopupTheTypedTextStaysAndTheEditorGoesOnce) {
    Editing(true);
    editor = edCustom;
    const struct {
        bool EditExits, OKExits;
        Word Key;  // pressed in the edit; none: OK is clicked
    } ways[] = {{true, false, 0}, {false, true, 0}, {true, true, 0}, {true, false, VK_RETURN}};
    for (const auto& way : ways) {
        SCOPED_TRACE(testing::Message() << "the edit's exit " << way.EditExits << ", OK " << way.OKExits << ", key "
                                        << way.Key);
        TPopupLink link(form, way.EditExits, way.OKExits);
        grid->SetEditLink(&link);
        grid->SetCells(2, 2, "old");
        Open(2, 2);
        ASSERT_NE(link.Edit, nullptr);
        ASSERT_TRUE(link.PopupForm()->Visible());
        ASSERT_TRUE(link.Edit->Focused());
        EXPECT_EQ(link.Edit->Text(), "old");
        link.Edit->SetText("");
        app.TypeText("typed");
        if (way.Key != 0) app.KeyPress(way.Key);
        else app.Click(link.OK);
        app.RunUntilIdle();
        EXPECT_EQ(grid->Cells(2, 2), "typed");
        EXPECT_EQ(link.Destroyed, 1);
        EXPECT_FALSE(link.PopupForm()->Visible());
        EXPECT_FALSE(grid->EditActive());
        EXPECT_TRUE(grid->Focused());
        grid->SetEditLink(nullptr);
    }
}
