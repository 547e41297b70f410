#pragma once
// TList: a growable list of untyped pointers, the container most of the program's
// classes keep their items in. Index errors raise EListError with the index.
#include <functional>
#include <vector>

#include "platform/rtl/Object.h"

using Pointer = void*;

enum TListNotification : int { lnAdded, lnExtracted, lnDeleted };

// Negative when Item1 sorts before Item2, 0 when equal, positive after.
using TListSortCompare = std::function<int(Pointer Item1, Pointer Item2)>;

class TList : public TObject {
public:
    TList() = default;
    ~TList() override;

    int Add(Pointer Item);
    void Insert(int Index, Pointer Item);
    void Delete(int Index);
    // Deletes the first occurrence of Item; its former index, or -1.
    int Remove(Pointer Item);
    // Takes Item out of the list without the deletion notice; null when absent.
    Pointer Extract(Pointer Item);
    int IndexOf(Pointer Item) const;
    void Clear();
    void Exchange(int Index1, int Index2);
    void Move(int CurIndex, int NewIndex);
    Pointer First() const { return Items(0); }
    Pointer Last() const { return Items(Count() - 1); }
    TList* Expand();
    // Drops the null items.
    void Pack();
    void Sort(const TListSortCompare& Compare);

    int Count() const { return static_cast<int>(FList.size()); }
    // Growing fills with nulls; shrinking deletes from the end.
    void SetCount(int NewCount);
    int Capacity() const { return FCapacity; }
    void SetCapacity(int NewCapacity);
    Pointer Items(int Index) const;
    void SetItems(int Index, Pointer Item);
    Pointer operator[](int Index) const { return Items(Index); }
    Pointer* List() { return FList.data(); }

protected:
    // Told of every item added, extracted or deleted (null items are not reported).
    virtual void Notify(Pointer Ptr, TListNotification Action);
    [[noreturn]] static void Error(const char* Text, int Data);

private:
    void CheckIndex(int Index) const;
    void Grow();

    std::vector<Pointer> FList;
    int FCapacity = 0;
};
