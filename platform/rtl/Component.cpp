/*
 * Builds the tree of owners and owned components and keeps the pointers in it consistent as
 * components come, go and are freed. Insert and Remove change the owner link and the owner's list
 * together, while InsertComponent and RemoveComponent add the name check and the notifications
 * around them. News of a removal goes down the whole tree, whereas news of an insertion follows
 * the paths kept by AddInsertionHearers. Components with different owners are linked both ways by
 * FreeNotification, and the destructor undoes those links before it frees what it owns.
 */
#include "platform/rtl/Component.h"

#include <algorithm>
#include <cctype>

#include "platform/rtl/Filer.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/TypInfo.h"

namespace {
// Accepts a letter or underscore, then letters, digits or underscores. The casts to unsigned char
// matter because isalpha and isdigit are undefined for negative values.
bool IsValidIdent(const String& s) {
    if (s.empty()) return false;
    auto ok = [](unsigned char c, bool first) {
        return c == '_' || std::isalpha(c) || (!first && std::isdigit(c));
    };
    if (!ok(static_cast<unsigned char>(s[0]), true)) return false;
    return std::all_of(s.begin() + 1, s.end(), [&](char c) { return ok(static_cast<unsigned char>(c), false); });
}
}  // namespace

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner != nullptr) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    // Marks the whole subtree first, so whoever is notified below already sees csDestroying on it.
    Destroying();
    // Everyone that asked to be told about our end hears of it now.
    while (!FFreeNotifies.empty()) {
        // The last entry is read afresh on each turn, as a Notification may change the list.
        // RemoveNotification drops the entry for this component on the other side, so the other
        // does not call back here when it is freed later.
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        other->RemoveNotification(this);
        other->Notification(this, opRemove);
    }
    DestroyComponents();
    // When the owner is the one freeing this component, it has already cleared FOwner and this is
    // skipped.
    if (FOwner != nullptr) FOwner->RemoveComponent(this);
}

TPersistent* TComponent::GetOwner() const { return FOwner; }

TComponent* TComponent::Components(int Index) const {
    if (Index < 0 || Index >= ComponentCount())
        throw EListError(Format("List index out of bounds (%d)", Index));
    return FComponents[static_cast<size_t>(Index)];
}

int TComponent::ComponentIndex() const {
    if (FOwner == nullptr) return -1;
    auto& list = FOwner->FComponents;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TComponent::SetComponentIndex(int Value) {
    const int current = ComponentIndex();
    if (current < 0) return;
    auto& list = FOwner->FComponents;
    // Out-of-range positions go to the nearest end; the list is not empty, since this component is
    // in it.
    Value = std::clamp(Value, 0, static_cast<int>(list.size()) - 1);
    if (Value == current) return;
    list.erase(list.begin() + current);
    list.insert(list.begin() + Value, this);
}

void TComponent::SetName(const String& NewName) {
    if (FName == NewName) return;
    if (!NewName.empty() && !IsValidIdent(NewName))
        throw EComponentError("Component name \"" + NewName + "\" is not a valid identifier");
    // The owner checks the name against this component's siblings. Without an owner the check runs
    // over the components this one owns.
    if (FOwner != nullptr)
        FOwner->ValidateRename(this, FName, NewName);
    else
        ValidateRename(nullptr, FName, NewName);
    FName = NewName;
}

void TComponent::ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName) {
    (void)CurName;
    if (NewName.empty()) return;
    TComponent* other = FindComponent(NewName);
    // Finding the component itself is allowed, so "button1" can be renamed to "Button1" although
    // FindComponent ignores case.
    if (other != nullptr && other != AComponent)
        throw EComponentError("A component named " + NewName + " already exists");
}

TComponent* TComponent::FindComponent(const String& AName) const {
    if (AName.empty()) return nullptr;
    for (TComponent* c : FComponents)
        if (SameText(c->FName, AName)) return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
    if (AComponent->FOwner == this) return;
    // Done before the old owner lets go: a name clash raises here and leaves the component where
    // it was.
    if (!AComponent->FName.empty()) ValidateRename(AComponent, "", AComponent->FName);
    if (AComponent->FOwner != nullptr) AComponent->FOwner->RemoveComponent(AComponent);
    Insert(AComponent);
    // What a designer or a loading form owns is designed or loaded with it.
    if (FComponentState.contains(csDesigning)) AComponent->SetComponentState(csDesigning, true);
    if (FComponentState.contains(csLoading)) AComponent->SetComponentState(csLoading, true);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    if (AComponent->FOwner != this) return;
    Notification(AComponent, opRemove);
    Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
    // A component can arrive with hearers already under it, so its whole count is added to this
    // owner and those above.
    if (AComponent->FInsertionHearers > 0) {
        FInsertionPaths.push_back(AComponent);
        AddInsertionHearers(AComponent->FInsertionHearers);
    }
}

void TComponent::Remove(TComponent* AComponent) {
    // The last one is the common case (an owner frees its components last first).
    auto it = !FComponents.empty() && FComponents.back() == AComponent
                  ? FComponents.end() - 1
                  : std::find(FComponents.begin(), FComponents.end(), AComponent);
    if (it != FComponents.end()) {
        FComponents.erase(it);
        if (AComponent->FInsertionHearers > 0) {
            // Mirrors Insert: the path goes, and the hearers it led to are taken off the counts up
            // to the root.
            std::erase(FInsertionPaths, AComponent);
            AddInsertionHearers(-AComponent->FInsertionHearers);
        }
    }
    AComponent->FOwner = nullptr;
}

void TComponent::AnnounceInsertion() {
    if (FOwner != nullptr) FOwner->Notification(this, opInsert);
}

void TComponent::HearInsertions() {
    // Asking twice must not count this component twice, or the counts above would not return to
    // zero when it leaves.
    if (FHearsInsertions) return;
    FHearsInsertions = true;
    AddInsertionHearers(1);
}

// Walks from this component to the root. An owner's path list changes just when a count passes
// between zero and more: going from 1 hearer to 2 raises the counts above but leaves the lists as
// they are.
void TComponent::AddInsertionHearers(int Delta) {
    for (TComponent* c = this; c != nullptr; c = c->FOwner) {
        const bool had = c->FInsertionHearers > 0;
        c->FInsertionHearers += Delta;
        const bool has = c->FInsertionHearers > 0;
        if (c->FOwner == nullptr || had == has) continue;
        if (has)
            c->FOwner->FInsertionPaths.push_back(c);
        else
            std::erase(c->FOwner->FInsertionPaths, c);
    }
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) {
        TComponent* last = FComponents.back();
        // One that others asked about tells every component (and this owner) that it
        // goes, so that no sibling keeps a pointer to it while the rest are freed.
        if (last->FComponentState.contains(csFreeNotification))
            RemoveComponent(last);
        else
            Remove(last);
        // FOwner is null by now on either branch, so the destructor does not try to leave this
        // owner a second time.
        delete last;
    }
}

void TComponent::Destroying() {
    // A marked component has passed the mark on already, so the walk stops here.
    if (FComponentState.contains(csDestroying)) return;
    FComponentState.include(csDestroying);
    for (TComponent* c : FComponents) c->Destroying();
}

// Loops by index instead of iterator, because a handler may add to or take from these lists while
// they are walked.
void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opInsert) {
        // Only the components that asked hear of an insertion.
        for (size_t i = 0; i < FInsertionPaths.size(); ++i) FInsertionPaths[i]->Notification(AComponent, Operation);
        return;
    }
    // Cuts the links in both directions, so the destructor of neither side notifies the other
    // again.
    if (AComponent != nullptr) RemoveFreeNotification(AComponent);
    // Components we own hear of it too, so their references can be cleared.
    for (size_t i = 0; i < FComponents.size(); ++i) FComponents[i]->Notification(AComponent, Operation);
}

void TComponent::FreeNotification(TComponent* AComponent) {
    if (AComponent == nullptr || AComponent == this) return;
    // Between components of one owner the owner passes the word on (RemoveComponent
    // and DestroyComponents); the flag below asks it to.
    if (FOwner == nullptr || AComponent->FOwner != FOwner) {
        if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
            // Added before the call back, which ends the mutual recursion: A adds B, B adds A, and
            // A then finds B in its list and stops. Both end up with the flag set.
            FFreeNotifies.push_back(AComponent);
            AComponent->FreeNotification(this);
        }
    }
    FComponentState.include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    RemoveNotification(AComponent);
    AComponent->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent* AComponent) {
    auto it = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent);
    if (it != FFreeNotifies.end()) FFreeNotifies.erase(it);
}

void TComponent::SetComponentState(TComponentStateItem Item, bool On) {
    if (On)
        FComponentState.include(Item);
    else
        FComponentState.exclude(Item);
}

void TComponent::BeginLoading() {
    SetComponentState(csLoading, true);
    SetComponentState(csReading, true);
    for (TComponent* c : FComponents) c->BeginLoading();
}

void TComponent::EndLoading() {
    // The list is taken first: a Loaded handler may create components of its own,
    // which were made after the bracket closed and get no Loaded.
    std::vector<TComponent*> loading;
    // Takes a component before the ones it owns, and looks under those that are not loading too.
    // The lambda receives itself as an argument in order to recurse.
    auto collect = [&](auto&& self, TComponent* c) -> void {
        if (c->FComponentState.contains(csLoading)) loading.push_back(c);
        for (TComponent* owned : c->FComponents) self(self, owned);
    };
    collect(collect, this);
    // The flag is tested again because an earlier Loaded may have finished this component already.
    for (TComponent* c : loading)
        if (c->FComponentState.contains(csLoading)) c->Loaded();
}

void TComponent::Loaded() {
    SetComponentState(csLoading, false);
    SetComponentState(csReading, false);
}

const TPropList& TComponent::PublishedProperties() const {
    // Built on the first call and shared by later ones; it starts from the properties of
    // TPersistent.
    static const TPropList list = TPublisher<TComponent>(TPersistent::PublishedProperties())
                                      .Str("Name", &TComponent::Name, &TComponent::SetName)
                                      .Stored(false)
                                      .Integer("Tag", &TComponent::Tag, &TComponent::SetTag, 0)
                                      .List();
    return list;
}

void TComponent::GetChildren(const std::function<void(TComponent*)>&, TComponent*) {}

void TComponent::ReadState(TReader* Reader) { Reader->ReadData(this); }
