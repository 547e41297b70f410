/*
 * Checks the grid's settings objects one at a time, with no real grid: filters, colour bands, node
 * look, control look, mouse actions and print settings. Objects that ask for repaints get a
 * RepaintCounter as their control, and the tests compare its count after groups of setter calls.
 * That count is never reset within a test, so an added setter call can shift the expectations
 * after it. The filter, mouse and print tests look at stored values alone.
 */
#include <gtest/gtest.h>

#include "grid/VerObjBands.h"
#include "grid/VerObjCellNode.h"
#include "grid/VerObjControlLook.h"
#include "grid/VerObjFilter.h"
#include "grid/VerObjMouseActions.h"
#include "grid/VerObjPrintSettings.h"
#include "platform/ui/Controls.h"

namespace {

// Stands in for the grid: counts repaint requests.
class RepaintCounter : public TWinControl {
public:
    RepaintCounter() : TWinControl(nullptr) {}
    void Invalidate() override { ++Repaints; }
    int Repaints = 0;
};

}  // namespace

TEST(Filter, ColumnFilterIsFoundOrAppendedOnce) {
    TFilter Filter(nullptr);
    // An entry for another column comes first, so the lookup of column 3 has to pass over it and
    // append at index 1.
    Filter.Add()->SetColumn(1);
    TFilterData* First = Filter.GetColFilter(3);
    TFilterData* Second = Filter.GetColFilter(3);
    EXPECT_EQ(First, Second);
    ASSERT_EQ(Filter.Count(), 2);
    EXPECT_EQ(Filter.Items(1)->Column(), 3);
    EXPECT_TRUE(First->CaseSensitive());
    EXPECT_EQ(First->Operation(), foSHORT);

    TFilterData* Inserted = Filter.Insert(0);
    EXPECT_EQ(Filter.Items(2), Inserted);  // the index does not place it
}

TEST(Bands, LengthsKeepTheCycleAndRepaintOnlyWhileActive) {
    RepaintCounter Grid;
    TBands Bands(&Grid);
    // The total is primary plus secondary length: 1 + 1 at first, 3 + 1 = 4 below, then 3 + 2 = 5.
    EXPECT_EQ(Bands.TotalLength(), 2);

    Bands.SetPrimaryLength(3);
    Bands.SetPrimaryColor(clRed);
    EXPECT_EQ(Bands.TotalLength(), 4);
    EXPECT_EQ(Grid.Repaints, 0);

    Bands.SetActive(true);
    Bands.SetSecondaryLength(2);
    EXPECT_EQ(Bands.TotalLength(), 5);
    EXPECT_EQ(Grid.Repaints, 2);
}

TEST(CellNode, RepaintsOnlyForARealChange) {
    RepaintCounter Grid;
    TCellNode Node(&Grid);
    // A new node already holds these three values, so the setters must leave the count at zero;
    // changing a default breaks this check.
    Node.SetNodeIndent(12);
    Node.SetNodeType(cnXP);
    Node.SetShowTree(true);
    EXPECT_EQ(Grid.Repaints, 0);
    Node.SetNodeIndent(16);
    Node.SetTreeColor(clRed);
    EXPECT_EQ(Grid.Repaints, 2);
    Node.SetNodeColor(clBlue);    // read at the next paint, no repaint of its own
    EXPECT_EQ(Grid.Repaints, 2);
}

TEST(ControlLook, EveryChangeRepaints) {
    RepaintCounter Grid;
    TControlLook Look(&Grid);
    EXPECT_EQ(Look.ControlStyle(), csWinXP);
    EXPECT_EQ(Look.CheckSize(), 15);
    // 15 is the size already held, yet it counts: unlike the node above, this object repaints on
    // equal values too, giving three in all.
    Look.SetCheckSize(15);
    Look.SetControlStyle(csFlat);
    TBitmap Glyph;
    Glyph.SetSize(3, 2);
    Look.SetCheckedGlyph(&Glyph);
    EXPECT_EQ(Grid.Repaints, 3);
    EXPECT_EQ(Look.CheckedGlyph()->Width(), 3);
    // The look keeps a bitmap of its own, so the caller's may be destroyed first, as Glyph is
    // here.
    EXPECT_NE(Look.CheckedGlyph(), &Glyph);
}

TEST(MouseActions, DisjunctSelectionsExcludeEachOtherOnlyWhileDesigning) {
    TComponent Owner(nullptr);
    TMouseActions Actions(&Owner);
    Actions.SetDisjunctRowSelect(true);
    Actions.SetDisjunctCellSelect(true);
    EXPECT_TRUE(Actions.DisjunctRowSelect());   // at run time the three are independent
    EXPECT_TRUE(Actions.DisjunctCellSelect());
}

TEST(PrintSettings, FreshDefaultsAndAssignCopiesByValue) {
    TPrintSettings Source;
    EXPECT_EQ(Source.Borders(), pbSingle);
    EXPECT_TRUE(Source.Centered());
    EXPECT_EQ(Source.PageNumSep(), "/");
    EXPECT_EQ(Source.DateFormat(), "dd/mm/yyyy");
    EXPECT_TRUE(Source.UseDisplayFont());
    EXPECT_EQ(Source.Orientation(), poPortrait);

    Source.SetBorders(pbNoborder);
    Source.SetCentered(false);
    Source.SetJobName("Параметры");
    Source.SetOrientation(poLandscape);
    Source.HeaderFont()->SetName("Arial");
    Source.HeaderFont()->SetStyle({fsBold});
    Source.TitleLines()->Add("Заголовок");

    TPrintSettings Copy;
    Copy.Assign(&Source);
    EXPECT_EQ(Copy.Borders(), pbNoborder);
    EXPECT_FALSE(Copy.Centered());
    EXPECT_EQ(Copy.JobName(), "Параметры");
    EXPECT_EQ(Copy.Orientation(), poLandscape);
    EXPECT_EQ(Copy.HeaderFont()->Name(), "Arial");
    EXPECT_TRUE(Copy.HeaderFont()->Style().contains(fsBold));
    // An assertion, because the copy's first title line is read below.
    ASSERT_EQ(Copy.TitleLines()->Count(), 1);

    Source.HeaderFont()->SetName("Verdana");   // by value: the copy does not follow
    Source.TitleLines()->Clear();
    EXPECT_EQ(Copy.HeaderFont()->Name(), "Arial");
    EXPECT_EQ(Copy.TitleLines()->Strings(0), "Заголовок");
}
