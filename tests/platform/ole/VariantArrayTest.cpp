// Variant arrays are values: a copy, however it is made (assignment, a call's argument,
// an element of another array), keeps its elements when the original changes, and the
// other way round.
#include <gtest/gtest.h>

#include "platform/ole/Variants.h"

namespace {

TEST(VariantArray, CopiesKeepTheirOwnElements) {
    Variant a = VarArrayCreate({0, 1, 1, 2});
    a.SetElement({0, 1}, String("first"));
    a.SetElement({1, 2}, 7);
    Variant b = a;
    Variant outer = VarArrayCreate({0, 0});
    outer.SetElement({0}, a);

    b.SetElement({0, 1}, String("changed in the copy"));
    EXPECT_EQ(a.Element({0, 1}).AsString(), "first");
    a.SetElement({1, 2}, 8);
    EXPECT_EQ(b.Element({1, 2}).AsInteger(), 7);
    EXPECT_EQ(outer.Element({0}).Element({1, 2}).AsInteger(), 7);
    EXPECT_EQ(outer.Element({0}).Element({0, 1}).AsString(), "first");

    // Elements in order, the last dimension running fastest.
    const std::span<const Variant> items = a.Elements();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].AsString(), "first");
    EXPECT_EQ(items[3].AsInteger(), 8);
    EXPECT_TRUE(Variant(5).Elements().empty());

    // An element that is read stays as it was while a copy of its array changes.
    const Variant& kept = b.Element({0, 1});
    Variant c = b;
    c.SetElement({0, 1}, String("third"));
    EXPECT_EQ(kept.AsString(), "changed in the copy");
    EXPECT_EQ(c.Element({0, 1}).AsString(), "third");
}

}  // namespace
