/*
 * Joins actions to the links of their clients and to the list that holds them, and passes property
 * changes on to those links. Both relations are stored on two sides, FAction with FClients and
 * FActionList with FActions, so SetAction and SetActionList change the two together and the
 * destructors undo what is left. Changes run from an action to its links; execution runs from a
 * link through its action to OnExecute.
 */
#include "platform/ui/Actions.h"

#include <algorithm>

// ---- links ------------------------------------------------------------------------------

TBasicActionLink::~TBasicActionLink() { SetAction(nullptr); }

void TBasicActionLink::SetAction(TBasicAction* Value) {
    if (Value == FAction) return;
    if (FAction != nullptr) {
        auto& clients = FAction->FClients;
        clients.erase(std::remove(clients.begin(), clients.end(), this), clients.end());
    }
    FAction = Value;
    if (FAction != nullptr) FAction->FClients.push_back(this);
}

bool TBasicActionLink::Execute(TComponent* AComponent) {
    if (FAction == nullptr) return false;
    FAction->SetActionComponent(AComponent);
    // The destructor clears the component when Execute returns and also when OnExecute throws, so
    // ActionComponent does not outlast the run.
    struct TReset {
        TBasicAction* A;
        ~TReset() { A->SetActionComponent(nullptr); }
    } reset{FAction};
    return FAction->Execute();
}

// These tests ask only whether the action has such properties at all; dynamic_cast of a null
// FAction gives null, so an unlinked client answers false.
bool TActionLink::IsCaptionLinked() { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }
bool TActionLink::IsCheckedLinked() { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }
bool TActionLink::IsEnabledLinked() { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }
bool TActionLink::IsHintLinked() { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }
bool TActionLink::IsImageIndexLinked() { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }
bool TActionLink::IsVisibleLinked() { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }

// ---- actions ----------------------------------------------------------------------------

TBasicAction::~TBasicAction() {
    Destroying();
    // The links stay with their clients, without an action.
    for (TBasicActionLink* link : std::vector<TBasicActionLink*>(FClients)) link->FAction = nullptr;
    FClients.clear();
}

bool TBasicAction::Execute() {
    if (!OnExecute) return false;
    OnExecute(this);
    return true;
}

// Either side may go first: the action leaves its list here, and a list that is destroyed earlier
// has already set FActionList to null.
TContainedAction::~TContainedAction() { SetActionList(nullptr); }

void TContainedAction::SetActionList(TCustomActionList* Value) {
    if (Value == FActionList) return;
    if (FActionList != nullptr) {
        auto& list = FActionList->FActions;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    FActionList = Value;
    if (FActionList != nullptr) FActionList->FActions.push_back(this);
}

template <typename F>
void TCustomAction::ForEachLink(F Tell) {
    // Walks a copy, because a client's setter may link or unlink and so change FClients during the
    // loop.
    for (TBasicActionLink* link : std::vector<TBasicActionLink*>(Clients()))
        if (auto* l = dynamic_cast<TActionLink*>(link)) Tell(l);
}

void TCustomAction::SetCaption(const String& Value) {
    if (Value == FCaption) return;
    // The links are told before FCaption changes, so a link can still compare its client with the
    // old value. Going from "Open" to "Save", a control showing "Open" still matches Caption();
    // with the new value stored first it would seem to have a caption of its own. The other
    // setters keep the same order.
    ForEachLink([&](TActionLink* l) { l->SetCaption(Value); });
    FCaption = Value;
}

void TCustomAction::SetChecked(bool Value) {
    if (Value == FChecked) return;
    ForEachLink([&](TActionLink* l) { l->SetChecked(Value); });
    FChecked = Value;
}

void TCustomAction::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    ForEachLink([&](TActionLink* l) { l->SetEnabled(Value); });
    FEnabled = Value;
}

void TCustomAction::SetHint(const String& Value) {
    if (Value == FHint) return;
    ForEachLink([&](TActionLink* l) { l->SetHint(Value); });
    FHint = Value;
}

void TCustomAction::SetImageIndex(int Value) {
    if (Value == FImageIndex) return;
    ForEachLink([&](TActionLink* l) { l->SetImageIndex(Value); });
    FImageIndex = Value;
}

void TCustomAction::SetVisible(bool Value) {
    if (Value == FVisible) return;
    ForEachLink([&](TActionLink* l) { l->SetVisible(Value); });
    FVisible = Value;
}

bool TCustomAction::Execute() { return FEnabled && TContainedAction::Execute(); }

// ---- lists ------------------------------------------------------------------------------

TCustomActionList::~TCustomActionList() {
    Destroying();
    // SetActionList erases the action from FActions, so the loop needs a copy.
    for (TContainedAction* a : std::vector<TContainedAction*>(FActions)) a->SetActionList(nullptr);
}

void TCustomActionList::SetImages(TCustomImageList* Value) {
    if (Value == FImages) return;
    if (FImages != nullptr) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (FImages != nullptr) FImages->FreeNotification(this);
}

void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // The images are not owned here; SetImages asked for this notice so that FImages does not
    // point to a destroyed list.
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}
