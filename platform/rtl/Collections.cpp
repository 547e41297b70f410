/*
 * Keeps a collection and its items pointing at each other. InsertItem and RemoveItem are where
 * both sides change together, whether an item is created, moved to another collection or deleted.
 * Deleting an item is enough to take it out, because its destructor leaves the collection. Changes
 * end in Update, which is held back while the update count is above zero.
 */
#include "platform/rtl/Collections.h"

#include <algorithm>

#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeExit.h"

namespace {
[[noreturn]] void IndexError(int Index) {
    throw EListError(Format("List index out of bounds (%d)", Index));
}
}  // namespace

// ---- TCollectionItem

TCollectionItem::TCollectionItem(TCollection* Collection) { SetCollection(Collection); }

TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

void TCollectionItem::SetCollection(TCollection* Value) {
    // Also lets the destructor of an item that is already out do nothing.
    if (FCollection == Value) return;
    if (FCollection != nullptr) FCollection->RemoveItem(this);
    if (Value != nullptr) Value->InsertItem(this);
}

int TCollectionItem::Index() const {
    if (FCollection == nullptr) return -1;
    auto& items = FCollection->FItems;
    auto it = std::find(items.begin(), items.end(), this);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

void TCollectionItem::SetIndex(int Value) {
    int current = Index();
    // An item outside a collection has index -1 and is left alone.
    if (current < 0 || current == Value) return;
    FCollection->MoveItem(current, Value);
    Changed(true);
}

void TCollectionItem::SetDisplayName(const String& Value) {
    (void)Value;
    Changed(false);
}

TPersistent* TCollectionItem::GetOwner() const { return FCollection; }

void TCollectionItem::Changed(bool AllItems) {
    if (FCollection != nullptr && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

// ---- TCollection

TCollection::TCollection(TCollectionItemClass ItemClass) : FItemClass(std::move(ItemClass)) {}

// Each delete shortens the list through the item's destructor, which ends the loop. A descendant's
// part is gone by now, so Notify reaches this class's empty version.
TCollection::~TCollection() {
    // The items go without reporting each update to a collection that is going away.
    FUpdateCount = 1;
    while (!FItems.empty()) delete FItems.back();
}

TCollectionItem* TCollection::Add() {
    if (!FItemClass) throw EInvalidOperation("Collection has no item class");
    TCollectionItem* item = FItemClass(this);
    // Covers an item class function that did not pass the collection on to the constructor.
    if (item->FCollection != this) item->SetCollection(this);
    return item;
}

TCollectionItem* TCollection::Insert(int Index) {
    // Checked before Add, so a bad index creates nothing. Index may equal Count, which leaves the
    // new item last.
    if (Index < 0 || Index > Count()) IndexError(Index);
    TCollectionItem* item = Add();
    item->SetIndex(Index);
    return item;
}

void TCollection::Delete(int Index) {
    TCollectionItem* item = Items(Index);
    // The delete that follows sends cnExtracting as well, from RemoveItem.
    Notify(item, cnDeleting);
    delete item;
}

void TCollection::Clear() {
    if (FItems.empty()) return;
    BeginUpdate();
    TScopeExit endUpdate([&] { EndUpdate(); });
    while (!FItems.empty()) delete FItems.back();
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

void TCollection::EndUpdate() {
    // An EndUpdate without its BeginUpdate is ignored, so the count cannot go negative.
    if (FUpdateCount == 0) return;
    --FUpdateCount;
    Changed();
}

TCollectionItem* TCollection::Items(int Index) const {
    if (Index < 0 || Index >= Count()) IndexError(Index);
    return FItems[static_cast<size_t>(Index)];
}

TCollectionItem* TCollection::FindItemID(int ID) const {
    for (TCollectionItem* item : FItems)
        if (item->FID == ID) return item;
    return nullptr;
}

void TCollection::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TCollection*>(Source);
    if (source == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    // Clearing first would otherwise destroy the very items to be copied.
    if (source == this) return;
    BeginUpdate();
    TScopeExit endUpdate([&] { EndUpdate(); });
    Clear();
    for (TCollectionItem* item : source->FItems) Add()->Assign(item);
}

void TCollection::Update(TCollectionItem* Item) { (void)Item; }

void TCollection::Notify(TCollectionItem* Item, TCollectionNotification Action) {
    (void)Item;
    (void)Action;
}

void TCollection::Changed() {
    if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* Item) {
    FItems.push_back(Item);
    Item->FCollection = this;
    // An item that moves to another collection gets a new number there.
    Item->FID = FNextID++;
    // When the item joins from its own constructor, its descendant's part is not built yet, so
    // handlers see a plain TCollectionItem.
    Notify(Item, cnAdded);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
    Notify(Item, cnExtracting);
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    if (it != FItems.end()) FItems.erase(it);
    Item->FCollection = nullptr;
    Changed();
}

// The item is taken out first, so NewIndex is its final place: moving 0 to 2 in a, b, c gives b,
// c, a.
void TCollection::MoveItem(int CurIndex, int NewIndex) {
    if (NewIndex < 0 || NewIndex >= Count()) IndexError(NewIndex);
    TCollectionItem* item = FItems[static_cast<size_t>(CurIndex)];
    FItems.erase(FItems.begin() + CurIndex);
    FItems.insert(FItems.begin() + NewIndex, item);
}
