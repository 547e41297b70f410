#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/Component.h"

namespace {
std::vector<std::string>* gFreed = nullptr;

// Records its end, and clears its reference to a peer that goes away first.
class TProbe : public TComponent {
public:
    TProbe(TComponent* AOwner, const char* AName) : TComponent(AOwner) { SetName(AName); }
    ~TProbe() override {
        if (gFreed) gFreed->push_back(Name());
    }
    TComponent* Peer = nullptr;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove && AComponent == Peer) Peer = nullptr;
    }
};
}  // namespace

TEST(Component, OwnerFreesItsComponentsLastCreatedFirst) {
    std::vector<std::string> freed;
    gFreed = &freed;
    auto* owner = new TProbe(nullptr, "Owner");
    new TProbe(owner, "First");
    new TProbe(owner, "Second");
    EXPECT_EQ(owner->ComponentCount(), 2);
    EXPECT_EQ(owner->FindComponent("SECOND")->Name(), "Second");
    delete owner;
    gFreed = nullptr;
    EXPECT_EQ(freed, (std::vector<std::string>{"Owner", "Second", "First"}));
}

TEST(Component, SiblingReferenceIsClearedWhenThePeerGoes) {
    TProbe owner(nullptr, "Owner");
    auto* a = new TProbe(&owner, "A");
    auto* b = new TProbe(&owner, "B");
    a->Peer = b;
    delete b;
    EXPECT_EQ(a->Peer, nullptr);
}

TEST(Component, FreeNotificationAcrossOwnersClearsTheSurvivorsReference) {
    TProbe ownerA(nullptr, "OwnerA");
    TProbe ownerB(nullptr, "OwnerB");
    auto* a = new TProbe(&ownerA, "A");
    auto* b = new TProbe(&ownerB, "B");
    a->Peer = b;
    b->FreeNotification(a);
    delete b;
    EXPECT_EQ(a->Peer, nullptr);
    // and the survivor's end does not touch the freed peer
    delete a;
}

namespace {
// A component linked to a peer by a property: it asks to hear of the peer's end, and
// lets go of the peer in its own destructor, as linked components do.
class TLinked : public TComponent {
public:
    using TComponent::TComponent;
    ~TLinked() override {
        if (Peer) Peer->RemoveFreeNotification(this);
    }
    void Link(TLinked* APeer, bool BothWays) {
        Peer = APeer;
        APeer->FreeNotification(this);
        if (BothWays) FreeNotification(APeer);
    }
    TLinked* Peer = nullptr;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove && AComponent == Peer) Peer = nullptr;
    }
};

struct SiblingCase {
    bool linkFirstToSecond;  // else the second holds the first
    bool bothWays;
};
class ComponentSiblings : public ::testing::TestWithParam<SiblingCase> {};
}  // namespace

// Freeing the owner frees its components one by one; each that goes tells the ones that
// asked about it, so no survivor's destructor reaches a freed sibling (ASan would say).
TEST_P(ComponentSiblings, FreeingTheOwnerLeavesNoSiblingHoldingAFreedPeer) {
    const SiblingCase c = GetParam();
    auto* owner = new TComponent(nullptr);
    auto* first = new TLinked(owner);
    auto* second = new TLinked(owner);
    if (c.linkFirstToSecond)
        first->Link(second, c.bothWays);
    else
        second->Link(first, c.bothWays);
    delete owner;
}

INSTANTIATE_TEST_SUITE_P(Links, ComponentSiblings,
                         ::testing::Values(SiblingCase{true, true}, SiblingCase{true, false},
                                           SiblingCase{false, true}, SiblingCase{false, false}));

TEST(Component, DuplicateNameUnderOneOwnerIsRefused) {
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    a->SetName("Button1");
    auto* b = new TComponent(&owner);
    EXPECT_THROW(b->SetName("button1"), EComponentError);
    EXPECT_THROW(b->SetName("1abc"), EComponentError);
}

TEST(Component, LoadingBracketReachesOwnedComponents) {
    TComponent owner(nullptr);
    auto* child = new TComponent(&owner);
    owner.BeginLoading();
    EXPECT_TRUE(child->ComponentState().contains(csLoading));
    auto* late = new TComponent(&owner);
    EXPECT_TRUE(late->ComponentState().contains(csLoading));
    child->Loaded();
    late->Loaded();
    owner.Loaded();
    EXPECT_FALSE(child->ComponentState().contains(csLoading));
}

namespace {
// Notes whether it was built inside a loading bracket and when it got Loaded.
class TLoadProbe : public TComponent {
public:
    TLoadProbe(TComponent* AOwner, String name, std::vector<String>& log)
        : TComponent(AOwner), FLog(log), SawLoading(ComponentState().contains(csLoading)) {
        SetName(name);
    }
    void Loaded() override {
        TComponent::Loaded();
        FLog.push_back(Name());
    }
    std::vector<String>& FLog;
    bool SawLoading;
};
}  // namespace

TEST(Component, EndLoadingCallsLoadedOnceEachInCreationOrder) {
    std::vector<String> log;
    TLoadProbe form(nullptr, "Form", log);
    form.BeginLoading();
    auto* panel = new TLoadProbe(&form, "Panel", log);
    auto* inner = new TLoadProbe(panel, "Inner", log);   // owned one level down
    auto* button = new TLoadProbe(&form, "Button", log);
    EXPECT_TRUE(panel->SawLoading && inner->SawLoading && button->SawLoading);

    form.EndLoading();
    EXPECT_EQ(log, (std::vector<String>{"Form", "Panel", "Inner", "Button"}));
    EXPECT_FALSE(button->ComponentState().contains(csLoading));

    auto* late = new TLoadProbe(&form, "Late", log);
    form.EndLoading();
    EXPECT_FALSE(late->SawLoading);
    EXPECT_EQ(log.size(), 4u);  // nothing is loaded twice, nothing made later is loaded
}

namespace {
// Writes down every insertion and removal it hears, as "+Name" or "-Name".
class TListener : public TComponent {
public:
    // Named before it is put in its owner, so that the owner's hearers see the name.
    TListener(TComponent* AOwner, const char* AName, std::vector<String>& Log) : TComponent(nullptr), FLog(Log) {
        SetName(AName);
        if (AOwner != nullptr) AOwner->InsertComponent(this);
    }
    void AskForInsertions() { HearInsertions(); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        FLog.push_back(Name() + (Operation == opInsert ? "+" : "-") + AComponent->Name());
        TComponent::Notification(AComponent, Operation);
    }

private:
    std::vector<String>& FLog;
};
}  // namespace

// An insertion is told to the new owner and to the components under it that asked,
// however deep (through the ones that own them); the rest of the form is not walked.
TEST(Component, InsertionsReachTheOwnerAndTheComponentsThatAsked) {
    std::vector<String> log;
    TListener form(nullptr, "Form", log);
    auto* panel = new TListener(&form, "Panel", log);
    auto* quiet = new TListener(&form, "Quiet", log);
    auto* ear = new TListener(panel, "Ear", log);
    ear->AskForInsertions();
    log.clear();

    new TListener(&form, "X", log);
    EXPECT_EQ(log, (std::vector<String>{"Form+X", "Panel+X", "Ear+X"}));
    log.clear();
    new TListener(panel, "Y", log);
    EXPECT_EQ(log, (std::vector<String>{"Panel+Y", "Ear+Y"}));

    // Moved to another owner, the one that asked hears that owner's insertions only.
    TListener other(nullptr, "Other", log);
    other.InsertComponent(ear);
    log.clear();
    new TListener(&form, "Z", log);
    new TListener(&other, "W", log);
    EXPECT_EQ(log, (std::vector<String>{"Form+Z", "Other+W", "Ear+W"}));

    // Freed, it leaves nothing behind that a later insertion would reach (ASan).
    delete ear;
    log.clear();
    new TListener(&other, "V", log);
    new TListener(panel, "U", log);
    EXPECT_EQ(log, (std::vector<String>{"Other+V", "Panel+U"}));
    (void)quiet;
}

// A removal still reaches every component under the owner, asked or not, so that any
// of them may let go of what goes.
TEST(Component, RemovalsReachEveryComponentUnderTheOwner) {
    std::vector<String> log;
    TListener form(nullptr, "Form", log);
    auto* panel = new TListener(&form, "Panel", log);
    new TListener(panel, "Inner", log);
    new TListener(&form, "Sibling", log);
    auto* gone = new TListener(&form, "Gone", log);
    log.clear();
    delete gone;
    EXPECT_EQ(log, (std::vector<String>{"Form-Gone", "Panel-Gone", "Inner-Gone", "Sibling-Gone"}));
}
