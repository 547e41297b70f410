// What check boxes, radio buttons and their groups share: glyph cells taken from an
// image-list strip (also flat, also handed on by a group), sizing to the caption, and
// the group's reference to a global image list in a window description.
#include <gtest/gtest.h>

#include <functional>

#include "controls/ZEVCheckBox.h"
#include "controls/ZEVRadioGroup.h"
#include "controls/base/ZEVBitmapList.h"
#include "controls/base/ZEVCont.h"
#include "platform/gfx/Canvas.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"
#include "tests/controls/ControlsFixture.h"

namespace {

// Grey levels, the same read either way round: cell i of a strip.
std::uint32_t CellGrey(int Cell) {
    const std::uint32_t v = 20 + 10 * static_cast<std::uint32_t>(Cell);
    return v << 16 | v << 8 | v;
}

// A strip of Cells cells of 10 x 10, cell i filled with CellGrey(i), as item 0 of List.
void AddStrip(TZEVBitmapList& List, int Cells) {
    TBitmap strip;
    strip.SetSize(10 * Cells, 10);
    for (int i = 0; i < Cells; ++i) {
        strip.Canvas()->Brush()->SetColor(static_cast<TColor>(CellGrey(i)));
        strip.Canvas()->FillRect({10 * i, 0, 10 * i + 10, 10});
    }
    List.Item(List.Add())->SetBitmap(&strip);
}

class ButtonGlyphs : public ControlsTest {
public:
    std::uint32_t GlyphCentre(TZEVButtonControl* Control) {
        app.RunUntilIdle();
        const TRect g = Control->LayoutResult().GlyphRect;
        return Rgb(Control, g.Left + 5, g.Top + 5);
    }
};

TEST_F(ButtonGlyphs, AnImageListStripGivesTheCellOfStateEnablingAndFlatness) {
    TForm* form = ShownForm();
    TZEVBitmapList plain(form), flat(form);
    AddStrip(plain, 6);
    AddStrip(flat, 12);
    auto* box = Place<TZEVCheckBox>(form, 20, 20, 150, 20);
    box->SetCaption("Формат");
    struct Case {
        bool flat;
        TCheckBoxState state;
        bool enabled;
        int cell;
    };
    for (const Case& c : {Case{false, cbUnchecked, true, 0}, Case{false, cbChecked, true, 2},
                          Case{false, cbGrayed, true, 4}, Case{false, cbChecked, false, 3},
                          Case{true, cbUnchecked, true, 6}, Case{true, cbGrayed, false, 11}}) {
        box->SetImageList(c.flat ? &flat : &plain);
        box->SetFlat(c.flat);
        box->SetState(c.state);
        box->SetEnabled(c.enabled);
        EXPECT_EQ(GlyphCentre(box), CellGrey(c.cell)) << c.flat << c.state << c.enabled;
        EXPECT_EQ(box->LayoutResult().GlyphRect.Width(), 10);
    }
    box->SetImageList(nullptr);
    app.RunUntilIdle();
    EXPECT_EQ(box->LayoutResult().GlyphRect.Width(), 13);
}

TEST_F(ButtonGlyphs, TheGroupHandsItsStripToEveryButton) {
    TForm* form = ShownForm();
    TZEVBitmapList list(form);
    AddStrip(list, 4);
    auto* group = Place<TZEVRadioGroup>(form, 10, 10, 200, 100);
    TStringList items;
    items.Add("a");
    items.Add("b");
    group->SetItems(&items);
    group->SetGlyphImageList(&list);
    group->SetItemIndex(1);
    EXPECT_EQ(GlyphCentre(group->Buttons(0)), CellGrey(0));
    EXPECT_EQ(GlyphCentre(group->Buttons(1)), CellGrey(2));
    EXPECT_EQ(group->Buttons(0)->ImageList(), &list);
}

TEST_F(ButtonGlyphs, AutoSizeFitsTheGlyphAndCaptionAtTheSamePlace) {
    TForm* form = ShownForm();
    auto* box = Place<TZEVCheckBox>(form, 30, 40, 300, 60);
    box->SetCaption("Да");
    box->SetAutoSize(true);
    const int narrow = box->Width();
    EXPECT_EQ(box->Left(), 30);
    EXPECT_EQ(box->Top(), 40);
    EXPECT_LT(narrow, 60);
    EXPECT_GE(box->Height(), 13);
    EXPECT_LT(box->Height(), 30);
    // Several lines: the caption wraps at the width it had, its longest word sticking out.
    const int oneLine = box->Height();
    box->SetCaption("Формат: Modbus over TCP/IP");
    EXPECT_GT(box->Height(), 2 * oneLine);
    box->SetMultiLine(false);
    EXPECT_GT(box->Width(), narrow + 100);
    EXPECT_EQ(box->Height(), oneLine);
    EXPECT_EQ(box->Left(), 30);
    EXPECT_EQ(box->Top(), 40);
}

TEST_F(ButtonGlyphs, TheGroupReadsItsGlobalImageListReference) {
    TZEVRadioGroup group(nullptr);
    TMemoryStream s;
    {
        TWriter w(&s);
        w.WriteSignature();
        w.WriteStr(group.ClassName());
        w.WriteStr("");
        w.WritePropName("GlyphInternal");
        ZEVWriteGlobalIdent(&w, ZEVContainer->BitmapList());
        w.WriteListEnd();
        w.WriteListEnd();
    }
    s.SetPosition(0);
    s.ReadComponent(&group);
    EXPECT_EQ(group.GlyphImageList(), ZEVContainer->BitmapList());
}

}  // namespace
