#pragma once
// The grid's rich-text control: edits rich-text cells (and, as the measuring instance,
// reports the size its content asks for), sets the selection's vertical offset for
// superscript and subscript, grows the edited row while typing when the grid sizes
// rows that way, and hands Up and Down back to the grid in single-line cells.
#include "platform/ui/controls/RichEdit.h"

class TRedIzevozUvuv;

class TDidUzazIvev : public TRichEdit {
public:
    explicit TDidUzazIvev(TComponent* AOwner);

    // Sets only the vertical offset (twips) of the selection's character format.
    void SelFormat(int Offset);
    void SelNormal() { SelFormat(0); }
    void SelSubscript() { SelFormat(-40); }
    void SelSuperscript() { SelFormat(40); }
    bool IsSelNormal() { return SelOffset() == 0; }
    bool IsSelSubscript() { return SelOffset() == -40; }
    bool IsSelSuperscript() { return SelOffset() == 40; }
    void Lock() { FLocked = true; }
    void Unlock() { FLocked = false; }
    bool Locked() const { return FLocked; }

    int ReqWidth() const { return FReqWidth; }
    int ReqHeight() const { return FReqHeight; }
    // The measuring instance keeps the requested size and never grows a row.
    bool Measuring() const { return FMeasuring; }
    void SetMeasuring(bool Value) { FMeasuring = Value; }
    TRedIzevozUvuv* Grid() const { return FGrid; }

protected:
    void RequestSize(const TRect& Rect) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void WndProc(TMessage& Message) override;

private:
    int SelOffset();
    TRedIzevozUvuv* FGrid;
    bool FLocked = false;
    bool FMeasuring = false;
    int FReqWidth = 0, FReqHeight = 0;
};
