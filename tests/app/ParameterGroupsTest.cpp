// Opening, closing, hiding and showing the parameter groups, and the row numbers every
// parameter, poll entry and named row keeps meanwhile.
#include <vector>

#include "platform/ui/Menus.h"
#include "tests/app/MainWindowFixture.h"

namespace {

// Every row number the groups keep, in table order.
std::vector<Integer> GroupMemberRows(const TMain_Form& F) {
    // Members holds pointers to the live row numbers, so the result is a copy that later folding
    // cannot change. Members of group 0 come first, which lets a test pick out that group by
    // index.
    std::vector<Integer> rows;
    for (Integer i = 0; i < F.CurrentParameterGroup; ++i)
        for (Integer m = 0; m < F.ParameterGroups[i].MemberCount; ++m) rows.push_back(*F.ParameterGroups[i].Members[m]);
    return rows;
}

// The comparable part of a queued request: the status pointer is reduced to a flag, and the
// defaulted equality lets whole vectors be compared at once.
struct RecordedRead {
    Integer Slot;
    bool Read;
    bool WithStatus;
    Integer CustomCode;
    bool operator==(const RecordedRead&) const = default;
};

// The tree-row methods the groups use, as the grid names them: a grid that has them
// folds rows through them.
struct TreeGridShape {
    void AddNode(int, int) {}
    void SetNodeState(int, bool) {}
    bool GetNodeState(int) { return false; }
    int AllRowCount() { return 0; }
};
static_assert(GridWithTreeRows<TreeGridShape>);

}  // namespace

TEST(ParameterGroups, ClosingAGroupMovesEveryLaterRowUpByItsSpanAndOpeningRestoresIt) {
    MainWindow w;
    TMain_Form* f = w.form;
    const ParameterGroup& info = w.Group(GroupDeviceInfo);
    ASSERT_EQ(info.Span, 4);
    ASSERT_EQ(w.RowOf("Сетевой адрес"), 7);
    const std::vector<Integer> before = GroupMemberRows(*f);
    const Integer infoMembers = info.MemberCount;
    std::vector<Integer> pollRows, slotRows;
    for (Integer p = 0; p < f->PollListCount; ++p) pollRows.push_back(f->PollList[p].Row);
    const Integer humidityRow = f->CatalogueRows.Humidity.Row;

    // The handler is given the header's row and the group's FirstRow. Folding four rows takes the
    // network address from 7 to 7 - 4 = 3.
    f->Pars_RedIzevozUvuvContractNode(w.grid, info.NodeRow, info.FirstRow);
    EXPECT_FALSE(info.Open);
    EXPECT_EQ(w.RowOf("Сетевой адрес"), 3);
    EXPECT_EQ(f->CatalogueRows.NetAddress.Row, 3);
    const std::vector<Integer> closed = GroupMemberRows(*f);
    ASSERT_EQ(closed.size(), before.size());
    // The closed group's own members keep their numbers and only later ones drop by the span.
    // Testing the index works because this group's members stand first in the list.
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(closed[i], before[i] - (static_cast<Integer>(i) < infoMembers ? 0 : 4)) << "member " << i;
    for (Integer p = 0; p < f->PollListCount; ++p) EXPECT_EQ(f->PollList[p].Row, pollRows[p] - 4);
    EXPECT_EQ(f->CatalogueRows.Humidity.Row, humidityRow - 4);
    EXPECT_EQ(info.NodeRow, 1);  // the header itself stays
    EXPECT_EQ(info.FirstRow, 1);
    EXPECT_EQ(w.Group(GroupSerialNetwork).FirstRow, 6);  // the key of node events never moves

    // The same event again changes nothing.
    f->Pars_RedIzevozUvuvContractNode(w.grid, info.NodeRow, info.FirstRow);
    // Subtracting the span a second time would put the network address at 3 - 4 = -1, so a group
    // that is already closed has to be left alone.
    EXPECT_EQ(GroupMemberRows(*f), closed);

    f->Pars_RedIzevozUvuvExpandNode(w.grid, info.NodeRow, info.FirstRow);
    EXPECT_TRUE(info.Open);
    EXPECT_EQ(GroupMemberRows(*f), before);
}

TEST(ParameterGroups, ClosingAGroupFoldsItsRowsOutOfTheGrid) {
    static_assert(TParameterTree::FoldsRows, "the parameter grid folds its groups through its tree rows");
    MainWindow w;
    TMain_Form* f = w.form;
    // Despite the name, passing true closes the group: the network address goes from 7 to 3 and
    // the visible row count from 206 to 202.
    f->SetParameterGroupExpanded(f->CatalogueGroups[GroupDeviceInfo], true);
    EXPECT_EQ(w.grid->Cells(1, 3), "Сетевой адрес");
    EXPECT_EQ(w.grid->RowCount(), 202);
    // Unlike RowCount(), this count still includes the folded rows.
    EXPECT_EQ(f->ParameterTree().AllRowCount(), 206);
    f->SetParameterGroupExpanded(f->CatalogueGroups[GroupDeviceInfo], false);
    EXPECT_EQ(w.grid->Cells(1, 7), "Сетевой адрес");
    EXPECT_EQ(w.grid->RowCount(), 206);
}

TEST(ParameterGroups, AHiddenGroupStaysClosedWhenItsNodeIsClicked) {
    MainWindow w;
    TMain_Form* f = w.form;
    const Integer mail = f->CatalogueGroups[GroupNetworkAndMail];
    f->SetParameterGroupVisible(mail, false);
    const ParameterGroup& g = f->ParameterGroups[mail];
    EXPECT_FALSE(g.Visible);
    EXPECT_FALSE(g.Open);
    // GetNodeState() is true for a folded node, the opposite sense of Open.
    EXPECT_TRUE(f->ParameterTree().GetNodeState(g.NodeRow));
    // Taken after hiding, so the comparison below shows whether the refused click moved any row.
    const std::vector<Integer> before = GroupMemberRows(*f);

    f->ParameterTree().SetNodeState(g.NodeRow, false);  // what the click does to the node
    // The node is already unfolded when this event arrives. Refusing it therefore means folding
    // the node back as well as leaving Open false, or the tree would disagree with the row
    // numbers.
    f->Pars_RedIzevozUvuvExpandNode(w.grid, g.NodeRow, g.FirstRow);
    EXPECT_FALSE(g.Open);
    EXPECT_TRUE(f->ParameterTree().GetNodeState(g.NodeRow));
    EXPECT_EQ(GroupMemberRows(*f), before);

    // Shown again, the group comes back open with its rows in place.
    f->SetParameterGroupVisible(mail, true);
    EXPECT_TRUE(g.Visible && g.Open);
    EXPECT_FALSE(f->ParameterTree().GetNodeState(g.NodeRow));
    // FirstRow stays fixed while rows move, so this sum is the real row only when the groups above
    // are open.
    EXPECT_EQ(w.RowOf("TCP/IP: шлюз"), g.FirstRow + 5);
}

TEST(ParameterGroups, EnsureOpenOpensAClosedGroupAndRefusesAHiddenOne) {
    MainWindow w;
    TMain_Form* f = w.form;
    const Integer archive = f->CatalogueGroups[GroupArchive];
    const Integer regulator = f->CatalogueGroups[GroupRegulator];
    f->SetParameterGroupVisible(archive, false);
    // True closes the regulator group. Closing moves only the rows of later groups, so the row
    // read next is also the one the parameter has when its group is open.
    f->SetParameterGroupExpanded(regulator, true);
    const Integer regulatorRowOpen = w.RowOf("Реле 2: Состояние реле");

    // The argument is a parameter slot, not a group index. A hidden group gives false and stays
    // closed.
    EXPECT_FALSE(f->EnsureParameterGroupOpen(w.SlotOf("Процесс архивации")));
    EXPECT_FALSE(f->ParameterGroups[archive].Open);

    EXPECT_TRUE(f->EnsureParameterGroupOpen(w.SlotOf("Реле 2: Состояние реле")));
    EXPECT_TRUE(f->ParameterGroups[regulator].Open);
    EXPECT_FALSE(f->ParameterTree().GetNodeState(f->ParameterGroups[regulator].NodeRow));
    EXPECT_EQ(w.RowOf("Реле 2: Состояние реле"), regulatorRowOpen);

    EXPECT_TRUE(f->EnsureParameterGroupOpen(w.SlotOf("Сетевой адрес")));  // already open
    // The nearest invalid indexes on both sides of the range 0 to ParameterSlotCount - 1 give
    // false.
    EXPECT_FALSE(f->EnsureParameterGroupOpen(-1));
    EXPECT_FALSE(f->EnsureParameterGroupOpen(f->ParameterSlotCount));
}

TEST(ParameterGroups, OpeningAGroupWithReadingOnQueuesOneReadPerParameterInSlotOrder) {
    MainWindow w;
    TMain_Form* f = w.form;
    // The requests queued so far, as their callers gave them.
    auto queued = [f] {
        std::vector<RecordedRead> out;
        for (Integer i = 0; i < f->RequestQueueCount; ++i) {
            const RequestQueueEntry& e = f->RequestQueue[i];
            EXPECT_EQ(e.Text, nullptr);
            out.push_back({e.Slot, e.Read, e.Status != nullptr, e.CustomCode});
        }
        return out;
    };
    const Integer readings = f->CatalogueGroups[GroupReadings];
    const ParameterGroup& g = f->ParameterGroups[readings];
    // The group has to start closed, and true closes it. The node is then unfolded by hand, as a
    // click would do, because the handler is called directly.
    f->SetParameterGroupExpanded(readings, true);
    f->ParameterTree().SetNodeState(g.NodeRow, false);

    f->ReadParsOnExpand_MenuItem->SetChecked(false);
    f->Pars_RedIzevozUvuvExpandNode(w.grid, g.NodeRow, g.FirstRow);
    EXPECT_TRUE(queued().empty());  // reading off
    // Closing again lets the next expand event find a closed group, and closing must not queue
    // reads either.
    f->Pars_RedIzevozUvuvContractNode(w.grid, g.NodeRow, g.FirstRow);
    EXPECT_TRUE(queued().empty());

    f->ReadParsOnExpand_MenuItem->SetChecked(true);
    f->Pars_RedIzevozUvuvExpandNode(w.grid, g.NodeRow, g.FirstRow);
    const Integer first = w.SlotOf("Относительная влажность RH, %");
    std::vector<RecordedRead> expected;
    // Seven consecutive slots, each a read with no status pointer and custom code 0. Comparing
    // whole vectors also catches extra, repeated or misordered requests.
    for (Integer s = first; s < first + 7; ++s) expected.push_back({s, true, false, 0});
    const std::vector<RecordedRead> reads = queued();
    EXPECT_EQ(reads, expected);
    // GroupOpen() points to the owning group's flag, so equal addresses prove that the slot
    // belongs to this group and not just to some open one.
    for (const RecordedRead& r : reads) EXPECT_EQ(f->ParameterSlots[r.Slot].GroupOpen(), &g.Open);
}
