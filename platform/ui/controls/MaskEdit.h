#pragma once
// Masked edits: an edit whose text follows an edit mask (EditMask.h). The edit shows
// EditText, one character per place of the mask; Text is the value the mask's flags
// make of it. Typed characters go to the input places only, the caret skips literals,
// a character the place refuses is not taken, and leaving the edit with a required
// place unfilled raises the platform's invalid-input error.
#include "platform/ui/controls/EditMask.h"
#include "platform/ui/controls/StdEdit.h"

class TCustomMaskEdit : public TCustomEdit {
public:
    explicit TCustomMaskEdit(TComponent* AOwner);

    const String& EditMask() const { return FEditMask; }
    void SetEditMask(const String& Value);
    bool IsMasked() const { return FMask.IsMasked(); }
    String EditText() { return Model().Text(); }
    void SetEditText(const String& Value);
    // The value as the mask's flags make it (the whole edit text without a mask).
    String Text();
    void SetText(const String& Value);
    // Raises EDBEditError, with the caret on the first failing place, when a required
    // place is blank or a place holds a character it refuses.
    virtual void ValidateEdit();

protected:
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void WndProc(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;
    // Puts the caret on Pos with that place marked (the character a key replaces).
    void SetCursor(int Pos);
    // Restores the text the edit had when it took the focus (Escape after changes).
    void Reset();
    const TEditMask& Mask() const { return FMask; }

private:
    // Replaces the edit text by New, as one step of undo, and moves the caret.
    void ApplyMasked(const String& New, int Caret);
    void PasteMasked(const String& Text);

    String FEditMask;
    TEditMask FMask;
    String FOldEditText;
};

class TMaskEdit : public TCustomMaskEdit {
public:
    explicit TMaskEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {}
};
