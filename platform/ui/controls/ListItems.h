#pragma once
// The items of a list box or combo box: a text and an object per item. The control is
// told of every change (after it happened) so that it can keep its selection, scroll
// range and drawing in step; a sorted list keeps its items in case-insensitive order.
#include <functional>
#include <vector>

#include "platform/rtl/StringList.h"

enum class TItemsChange : Byte { Inserted, Deleted, Changed, Cleared };

class TControlItems : public TStrings {
public:
    int Count() const override { return static_cast<int>(FItems.size()); }
    int Add(const String& S) override;
    void Insert(int Index, const String& S) override;
    void Delete(int Index) override;
    void Clear() override;

    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);

    // Index is the item concerned (-1 for Cleared).
    std::function<void(TItemsChange Change, int Index)> OnItemsChanged;

protected:
    String Get(int Index) const override;
    void Put(int Index, const String& S) override;
    TObject* GetObject(int Index) const override;
    void PutObject(int Index, TObject* AObject) override;

private:
    struct Item {
        String Text;
        TObject* Object = nullptr;
    };
    void Check(int Index, int Limit) const;
    void Notify(TItemsChange Change, int Index) {
        if (OnItemsChanged) OnItemsChanged(Change, Index);
    }
    int SortedIndexFor(const String& S) const;

    std::vector<Item> FItems;
    bool FSorted = false;
};

// The first item after After (wrapping round; -1 searches from the first item) whose
// text begins with Prefix, or equals Text, ignoring case (Cyrillic too); -1 when none.
int FindItemPrefix(const TStrings& Items, const String& Prefix, int After = -1);
int FindItemExact(const TStrings& Items, const String& Text, int After = -1);

// The keyboard search of list and combo boxes: characters typed within a second of
// each other form one prefix. Index answers the item to select: a single character
// searches after Current (so repeating it steps through the items with that initial),
// a longer prefix from Current itself; -1 when no item matches.
class TTypedPrefix {
public:
    int Index(const TStrings& Items, char Ch, int Current, DWORD Now);
    void Reset() { FPrefix.clear(); }
    const String& Prefix() const { return FPrefix; }

private:
    String FPrefix;
    DWORD FLast = 0;
};
