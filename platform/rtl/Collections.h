#pragma once
// TCollection: a list of items of one class that the collection creates and frees,
// and that tell the collection when they change so it can update what shows them.
#include <functional>
#include <vector>

#include "platform/rtl/Object.h"

class TCollection;

class TCollectionItem : public TPersistent {
public:
    // Joins Collection (when given) as its last item.
    explicit TCollectionItem(TCollection* Collection);
    ~TCollectionItem() override;  // leaves the collection

    TCollection* Collection() const { return FCollection; }
    // Moves the item to another collection (or out of any, for null).
    void SetCollection(TCollection* Value);
    // A number unique within the collection, never reused.
    int ID() const { return FID; }
    int Index() const;
    // Moves the item to position Value; raises EListError when out of range.
    virtual void SetIndex(int Value);
    // The name shown for the item; the class name unless a descendant says otherwise.
    virtual String DisplayName() const { return ClassName(); }
    virtual void SetDisplayName(const String& Value);
    TPersistent* GetOwner() const override;

protected:
    // Tells the collection this item (or, with AllItems, every item) changed.
    virtual void Changed(bool AllItems);

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
    int FID = 0;
};

// Makes a new item in a collection; TCollection::ItemClassOf<T>() gives T's.
using TCollectionItemClass = std::function<TCollectionItem*(TCollection* Collection)>;

enum TCollectionNotification : int { cnAdded, cnExtracting, cnDeleting };

class TCollection : public TPersistent {
public:
    explicit TCollection(TCollectionItemClass ItemClass);
    ~TCollection() override;

    template <typename T>
    static TCollectionItemClass ItemClassOf() {
        return [](TCollection* c) -> TCollectionItem* { return new T(c); };
    }

    TCollectionItem* Add();
    TCollectionItem* Insert(int Index);
    void Delete(int Index);
    void Clear();
    // Updates between BeginUpdate and the matching EndUpdate are reported once, at the end.
    virtual void BeginUpdate();
    virtual void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    int Count() const { return static_cast<int>(FItems.size()); }
    TCollectionItem* Items(int Index) const;
    // Copies Value's state into the item at Index.
    void SetItems(int Index, TCollectionItem* Value) { Items(Index)->Assign(Value); }
    TCollectionItem* FindItemID(int ID) const;
    const TCollectionItemClass& ItemClass() const { return FItemClass; }

    // Replaces the items with copies of Source's (a collection).
    void Assign(TPersistent* Source) override;

protected:
    // After a change of Item, or of the whole collection when Item is null.
    virtual void Update(TCollectionItem* Item);
    // An item was added, is being taken out, or is about to be deleted.
    virtual void Notify(TCollectionItem* Item, TCollectionNotification Action);
    void Changed();

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* Item);
    void RemoveItem(TCollectionItem* Item);
    void MoveItem(int CurIndex, int NewIndex);

    TCollectionItemClass FItemClass;
    std::vector<TCollectionItem*> FItems;
    int FNextID = 0;
    int FUpdateCount = 0;
};

// A collection that belongs to an object (a component's list of columns, axes...).
class TOwnedCollection : public TCollection {
public:
    TOwnedCollection(TPersistent* AOwner, TCollectionItemClass ItemClass)
        : TCollection(std::move(ItemClass)), FOwner(AOwner) {}
    TPersistent* GetOwner() const override { return FOwner; }
    TPersistent* Owner() const { return FOwner; }

private:
    TPersistent* FOwner;
};
