#pragma once
// The list of controls the application placed in cells: one item per cell and control.
// The list owns its items, never the controls.
#include "platform/rtl/Lists.h"
#include "platform/win/WinTypes.h"

class TControl;

class TControlItem : public TObject {
public:
    TControlItem(int ACol, int ARow, TControl* AControl) : Col(ACol), Row(ARow), Control(AControl) {}
    int Col, Row;
    TControl* Control;
};

class TControlList : public TList {
public:
    TControlList() = default;
    ~TControlList() override;

    void AddControl(int ACol, int ARow, TControl* Control);
    // The first item of that cell, else -1.
    int ControlIndex(int ACol, int ARow) const;
    TControlItem* GetControl(int Index) const { return static_cast<TControlItem*>(Items(Index)); }
    // Some item's control is a windowed control whose window is Wnd.
    bool HasHandle(HWND Wnd) const;
    // Frees the item (its control stays) and takes it out of the list.
    void RemoveControl(int Index);
};
