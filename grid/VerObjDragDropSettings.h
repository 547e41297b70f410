#pragma once
// What the grid accepts and offers in drag and drop between windows and programs.
#include "platform/rtl/Object.h"

class TRedIzevozUvuv;

class TDragDropSettings : public TPersistent {
public:
    explicit TDragDropSettings(TRedIzevozUvuv* AOwner) : FOwner(AOwner) {}
    TRedIzevozUvuv* Owner() const { return FOwner; }

    bool OleAcceptFiles() const { return FOleAcceptFiles; }
    void SetOleAcceptFiles(bool Value) { FOleAcceptFiles = Value; }
    bool OleAcceptText() const { return FOleAcceptText; }
    void SetOleAcceptText(bool Value) { FOleAcceptText = Value; }
    bool OleCopyAlways() const { return FOleCopyAlways; }
    void SetOleCopyAlways(bool Value) { FOleCopyAlways = Value; }
    bool OleDropTarget() const { return FOleDropTarget; }
    // Registers the grid's window as a drop target, or revokes it (not in a designer).
    void SetOleDropTarget(bool Value);
    bool OleDropSource() const { return FOleDropSource; }
    void SetOleDropSource(bool Value) { FOleDropSource = Value; }
    bool OleEntireRows() const { return FOleEntireRows; }
    void SetOleEntireRows(bool Value) { FOleEntireRows = Value; }
    bool OleInsertRows() const { return FOleInsertRows; }
    void SetOleInsertRows(bool Value) { FOleInsertRows = Value; }
    bool OleRemoveRows() const { return FOleRemoveRows; }
    void SetOleRemoveRows(bool Value) { FOleRemoveRows = Value; }
    bool OleDropRTF() const { return FOleDropRTF; }
    // Switches rich text on or off for the drops and drags of every grid.
    void SetOleDropRTF(bool Value);
    bool OleColumnDragDrop() const { return FOleColumnDragDrop; }
    void SetOleColumnDragDrop(bool Value) { FOleColumnDragDrop = Value; }

private:
    TRedIzevozUvuv* FOwner;
    bool FOleAcceptFiles = true;
    bool FOleAcceptText = true;
    bool FOleCopyAlways = false;
    bool FOleDropTarget = false;
    bool FOleDropSource = false;
    bool FOleEntireRows = false;
    bool FOleInsertRows = false;
    bool FOleRemoveRows = false;
    bool FOleDropRTF = false;
    bool FOleColumnDragDrop = false;
};
