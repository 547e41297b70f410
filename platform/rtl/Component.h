#pragma once
// TComponent: an object with an owner that frees it, a name, and notification of
// the components that refer to it when it goes away.
#include <functional>
#include <vector>

#include "platform/rtl/Object.h"

enum TComponentStateItem : int {
    csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor,
    csUpdating, csFixups, csFreeNotification, csInline, csDesignInstance
};
using TComponentState = TSet<TComponentStateItem>;

enum TOperation : int { opInsert, opRemove };

class TReader;

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }
    TPersistent* GetOwner() const override;
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int Index) const;
    int ComponentIndex() const;
    // Moves this component to position Value among its owner's components (clamped).
    void SetComponentIndex(int Value);

    const String& Name() const { return FName; }
    virtual void SetName(const String& NewName);
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }

    TComponentState ComponentState() const { return FComponentState; }

    // Finds an owned component by name, ignoring case; null when there is none.
    TComponent* FindComponent(const String& AName) const;

    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);
    // Frees every owned component, the last created first.
    void DestroyComponents();
    // Marks this component and the ones it owns as going away.
    void Destroying();

    // AComponent will be told through Notification when this component is freed,
    // even when the two have different owners.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    // The published Name (not stored: a stream carries it apart) and Tag (default 0).
    const TPropList& PublishedProperties() const override;
    // Calls Proc for each component this one streams as its child (Filer.h); none here.
    virtual void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root);
    // The owner of the children read into this component; null: the stream's root.
    virtual TComponent* GetChildOwner() { return nullptr; }
    // Reads the component's properties and children (the reader's ReadData); a class
    // may act on what was read, or on the reader's Parent, afterwards.
    virtual void ReadState(TReader* Reader);

    // The loading bracket of a form built in code: BeginLoading sets csLoading on
    // this component and what it owns; Loaded clears it and lets the component react.
    void BeginLoading();
    // Closes the bracket: Loaded for this component and then for every component it
    // owns (and they own) that is still loading, in creation order, once each.
    void EndLoading();
    virtual void Loaded();

protected:
    friend class TReader;  // marks the components it reads as loading
    // Tells of AComponent's insertion into or removal from an owner. A removal reaches
    // the owner and every component under it, so that none keeps a pointer to what
    // goes; an insertion reaches the owner, and of the components under it only those
    // that asked through HearInsertions and the ones owning them (a form owning
    // thousands of components then builds in linear time).
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    // From now on this component hears (opInsert) of every component inserted into its
    // owner, or into any component above that.
    void HearInsertions();
    // Tells the owner once more of this component's insertion, from the end of a
    // derived constructor: the first telling comes from this class's constructor, while
    // the component is not yet of its own class, so hearers that look for a class miss it.
    void AnnounceInsertion();
    void SetComponentState(TComponentStateItem Item, bool On);
    virtual void ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName);

private:
    void Insert(TComponent* AComponent);
    void Remove(TComponent* AComponent);
    void RemoveNotification(TComponent* AComponent);
    // Counts Delta more (or fewer) hearers of insertions at or under this component and
    // keeps the owners' lists of the owned components that lead to one.
    void AddInsertionHearers(int Delta);

    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    // Owned components with a hearer of insertions at or under them, in the order they
    // got one; and how many such hearers this component and those under it hold.
    std::vector<TComponent*> FInsertionPaths;
    int FInsertionHearers = 0;
    bool FHearsInsertions = false;
    std::vector<TComponent*> FFreeNotifies;
    String FName;
    int FTag = 0;
    TComponentState FComponentState;
};
