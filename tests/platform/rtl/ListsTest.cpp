/*
 * Checks TList, a list of untyped pointers, for its order, its reports, its index errors and its
 * resizing. TRecordingList overrides Notify to log each pointer with its action, so a test can
 * compare the whole course of events at once. The items are addresses of local variables, which
 * have to live as long as the list uses them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/Lists.h"

namespace {
// Records what the list reports about its items.
class TRecordingList : public TList {
public:
    std::vector<std::pair<Pointer, TListNotification>> Seen;

protected:
    void Notify(Pointer Ptr, TListNotification Action) override { Seen.emplace_back(Ptr, Action); }
};
}  // namespace

TEST(List, KeepsOrderAndReportsAddedExtractedDeleted) {
    int a = 1, b = 2, c = 3;
    TRecordingList list;
    list.Add(&a);
    list.Add(&c);
    list.Insert(1, &b);
    list.Add(nullptr);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list[1], &b);
    EXPECT_EQ(list.Extract(&a), &a);
    // Extracting a has moved the others down, so c is now at index 1, the place Remove returns.
    EXPECT_EQ(list.Remove(&c), 1);
    list.Pack();
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.First(), &b);
    using N = std::pair<Pointer, TListNotification>;
    // The null item leaves no trace here: neither adding it nor packing it away is reported.
    EXPECT_EQ(list.Seen, (std::vector<N>{{&a, lnAdded}, {&c, lnAdded}, {&b, lnAdded}, {&a, lnExtracted},
                                          {&c, lnDeleted}}));
}

TEST(List, IndexErrorsNameTheIndex) {
    TList list;
    list.Add(nullptr);
    // With one item only index 0 is valid; -1 lies below it and 1 is the first past the end.
    for (int bad : {-1, 1, 3}) {
        try {
            (void)list.Items(bad);
            FAIL() << bad;
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(bad) + ")");
        }
    }
    EXPECT_THROW(list.Move(0, 1), EListError);
    EXPECT_THROW(list.SetCount(-1), EListError);
    TList empty;
    EXPECT_THROW((void)empty.Last(), EListError);
}

TEST(List, SortMoveExchangeAndCount) {
    int v[4] = {30, 10, 40, 20};
    TList list;
    for (int& x : v) list.Add(&x);
    list.Sort([](Pointer a, Pointer b) { return *static_cast<int*>(a) - *static_cast<int*>(b); });
    std::vector<int> got;
    for (int i = 0; i < list.Count(); ++i) got.push_back(*static_cast<int*>(list[i]));
    EXPECT_EQ(got, (std::vector<int>{10, 20, 30, 40}));
    // Move takes 10 from the front to the end, giving 20, 30, 40, 10; Exchange then swaps the
    // first two, giving 30, 20, 40, 10.
    list.Move(0, 3);
    list.Exchange(0, 1);
    EXPECT_EQ(*static_cast<int*>(list[0]), 30);
    EXPECT_EQ(*static_cast<int*>(list[3]), 10);
    // Growing from 4 to 6 fills the new places with null.
    list.SetCount(6);
    EXPECT_EQ(list[5], nullptr);
    list.SetCount(2);
    EXPECT_EQ(list.Count(), 2);
}
