#pragma once
// Saving column widths (in the registry or an INI file) and stretching one column over
// the width that is left.
#include "platform/rtl/Object.h"

class TRedIzevozUvuv;

enum TColumnSizeLocation : int { clRegistry, clIniFile };

class TColumnSize : public TPersistent {
public:
    explicit TColumnSize(TRedIzevozUvuv* AOwner) : FOwner(AOwner) {}

    bool Save() const { return FSave; }
    void SetSave(bool Value) { FSave = Value; }
    const String& Key() const { return FKey; }
    void SetKey(const String& Value) { FKey = Value; }
    const String& Section() const { return FSection; }
    void SetSection(const String& Value) { FSection = Value; }
    TColumnSizeLocation Location() const { return FLocation; }
    void SetLocation(TColumnSizeLocation Value) { FLocation = Value; }
    bool Stretch() const { return FStretch; }
    // Stores; on a grid that has a parent, stretches the column at once.
    void SetStretch(bool Value);
    // The stretched column; -1 for the last one.
    int StretchColumn() const { return FStretchColumn; }
    void SetStretchColumn(int Value) { FStretchColumn = Value; }
    bool SynchWithGrid() const { return FSynchWithGrid; }
    void SetSynchWithGrid(bool Value) { FSynchWithGrid = Value; }

private:
    TRedIzevozUvuv* FOwner;
    bool FSave = false;
    String FKey, FSection;
    TColumnSizeLocation FLocation = clRegistry;
    bool FStretch = false;
    int FStretchColumn = -1;
    bool FSynchWithGrid = false;
};
