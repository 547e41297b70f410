#pragma once
// TVerAvurUndoRedo: a list of edited cell values that a grid can step back and forth
// through. The grid's editing registers each accepted change; Undo writes the text
// from before a change back into its cell, Redo the text after it.
#include "platform/rtl/Collections.h"
#include "platform/rtl/Component.h"

class TBaseGrid;

// One registered change of a cell (real column, row).
class TUndoRedoItem : public TCollectionItem {
public:
    explicit TUndoRedoItem(TCollection* Collection) : TCollectionItem(Collection) {}

    const String& Value() const { return FValue; }          // the text after the change
    void SetValue(const String& V) { FValue = V; }
    const String& OrigValue() const { return FOrigValue; }  // the text before it
    void SetOrigValue(const String& V) { FOrigValue = V; }
    int Col() const { return FCol; }
    void SetCol(int V) { FCol = V; }
    int Row() const { return FRow; }
    void SetRow(int V) { FRow = V; }

    void Assign(TPersistent* Source) override;

private:
    String FValue;
    String FOrigValue;
    int FCol = 0;
    int FRow = 0;
};

class TUndoRedoCollection : public TCollection {
public:
    TUndoRedoCollection() : TCollection(ItemClassOf<TUndoRedoItem>()) {}
    TUndoRedoItem* Add() { return static_cast<TUndoRedoItem*>(TCollection::Add()); }
    TUndoRedoItem* Items(int Index) const { return static_cast<TUndoRedoItem*>(TCollection::Items(Index)); }
};

class TVerAvurUndoRedo : public TComponent {
public:
    explicit TVerAvurUndoRedo(TComponent* AOwner) : TComponent(AOwner) {}
    ~TVerAvurUndoRedo() override;

    // Records a change of (ACol, ARow) from OrigValue to Value as the newest; with a
    // MaxLevel the oldest goes first when the list is full. Changes undone before stay
    // in the list behind the new one.
    virtual void RegisterChange(int ACol, int ARow, const String& OrigValue, const String& Value);
    void Undo();
    void Redo();
    bool CanUndo() const { return FLevel > 0; }
    bool CanRedo() const { return FLevel < FItems.Count(); }
    // Forgets every change; Level stays as it is.
    void Reset() { FItems.Clear(); }

    TUndoRedoCollection* Items() { return &FItems; }
    TBaseGrid* Grid() const { return FGrid; }
    // Links the grid whose cells the changes are written into (set by the grid).
    void SetGrid(TBaseGrid* Value);
    // The number of changes applied.
    int Level() const { return FLevel; }
    // How many changes are kept; 0 keeps all.
    int MaxLevel() const { return FMaxLevel; }
    void SetMaxLevel(int Value) { FMaxLevel = Value; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void ApplyItem(TUndoRedoItem* Item, const String& Text);

    TUndoRedoCollection FItems;
    TBaseGrid* FGrid = nullptr;
    int FLevel = 0;
    int FMaxLevel = 0;
};
