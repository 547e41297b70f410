// Class descent told from class references, and the class groups that registered
// classes belong to.
#include <gtest/gtest.h>

#include "platform/rtl/ClassRegistry.h"

namespace {
class TGroupRoot : public TComponent {
public:
    using TComponent::TComponent;
};
class TRootChild : public TGroupRoot {
public:
    using TGroupRoot::TGroupRoot;
};
class TJoiner : public TComponent {
public:
    using TComponent::TComponent;
};
class TJoinerChild : public TJoiner {
public:
    using TJoiner::TJoiner;
};
}  // namespace

// Two classes of one name: one in the root's group, one in the default group.
namespace grouped {
class TSameName : public TGroupRoot {
public:
    using TGroupRoot::TGroupRoot;
};
}  // namespace grouped
namespace plain {
class TSameName : public TPersistent {};
}  // namespace plain
namespace clashing {
class TSameName : public TGroupRoot {
public:
    using TGroupRoot::TGroupRoot;
};
}  // namespace clashing

TEST(ClassGroups, DescentIsToldWithoutInstances) {
    EXPECT_TRUE(ClassOf<TRootChild>()->InheritsFrom(ClassOf<TGroupRoot>()));
    EXPECT_TRUE(ClassOf<TRootChild>()->InheritsFrom(ClassOf<TPersistent>()));
    EXPECT_TRUE(ClassOf<TGroupRoot>()->InheritsFrom(ClassOf<TGroupRoot>()));
    EXPECT_FALSE(ClassOf<TGroupRoot>()->InheritsFrom(ClassOf<TRootChild>()));
    EXPECT_FALSE(ClassOf<TJoiner>()->InheritsFrom(ClassOf<TGroupRoot>()));
    EXPECT_FALSE(ClassOf<TJoiner>()->InheritsFrom(nullptr));
}

TEST(ClassGroups, ClassesJoinTheGroupOfTheirRootOrOfTheClassTheyAreGroupedWith) {
    const TPersistentClass before = ActiveClassGroup();
    RegisterClass(ClassOf<plain::TSameName>());
    EXPECT_EQ(ClassGroupOf(ClassOf<TRootChild>()), nullptr) << "no group started yet";

    StartClassGroup(ClassOf<TGroupRoot>());
    GroupDescendentsWith(ClassOf<TJoiner>(), ClassOf<TGroupRoot>());
    EXPECT_EQ(ClassGroupOf(ClassOf<TGroupRoot>()), ClassOf<TGroupRoot>());
    EXPECT_EQ(ClassGroupOf(ClassOf<TRootChild>()), ClassOf<TGroupRoot>());
    EXPECT_EQ(ClassGroupOf(ClassOf<TJoinerChild>()), ClassOf<TGroupRoot>());
    EXPECT_EQ(ClassGroupOf(ClassOf<plain::TSameName>()), nullptr);

    // A name already taken in the default group is free in another group; a lookup
    // gives the active group's class first and finds the others too.
    EXPECT_NO_THROW(RegisterClass(ClassOf<grouped::TSameName>()));
    EXPECT_EQ(ActivateClassGroup(ClassOf<TRootChild>()), ClassOf<TGroupRoot>());
    EXPECT_EQ(GetClass("TSameName"), ClassOf<grouped::TSameName>());
    ActivateClassGroup(ClassOf<plain::TSameName>());
    EXPECT_EQ(ActiveClassGroup(), nullptr);
    EXPECT_EQ(GetClass("TSameName"), ClassOf<plain::TSameName>());
    RegisterClass(ClassOf<TJoinerChild>());
    EXPECT_EQ(GetClass("TJoinerChild"), ClassOf<TJoinerChild>()) << "found outside the active group";
    EXPECT_NO_THROW(RegisterClass(ClassOf<grouped::TSameName>())) << "registering again is no clash";
    EXPECT_THROW(RegisterClass(ClassOf<clashing::TSameName>()), EFilerError) << "one name once in a group";

    for (TPersistentClass c : {ClassOf<plain::TSameName>(), ClassOf<grouped::TSameName>(), ClassOf<TJoinerChild>()})
        UnRegisterClass(c);
    ActivateClassGroup(before);
}
