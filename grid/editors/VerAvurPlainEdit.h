#pragma once
// The grid's plain inplace editor and the character rules of the plain editor types,
// which the edits with a button share.
#include "grid/BaseGridTypes.h"
#include "platform/ui/grids/InplaceEdit.h"

class TRedIzevozUvuv;

namespace GridTyping {
// Applies the rules of editor type T to the typed character Key for a text with the
// given selection: Key becomes 0 when refused; Beep tells a refusal that beeps.
void FilterChar(TEditorType T, char& Key, const String& Text, int SelStart, int SelLength, bool& Beep);
// FilterChar for the character message Message, typed into Edit as Key: a refused key
// beeps when it should and answers false; a kept one (perhaps changed) goes back into
// Message.
bool FilterCharMessage(TEditorType T, TCustomEdit& Edit, char& Key, TMessage& Message);
// Whether a pasted result Text fits type T; Text may be recased for the case types.
bool AcceptPaste(TEditorType T, String& Text);
}  // namespace GridTyping

// The colour an editor over the cell (Col, Row) of Grid takes, the cell's colour as the
// grid paints it; Font, when given, gets the cell's font.
TColor GridEditorLook(TRedIzevozUvuv* Grid, int Col, int Row, TFont* Font = nullptr);

class TDizEdeviruDore : public TInplaceEdit {
public:
    explicit TDizEdeviruDore(TComponent* AOwner);

    TRedIzevozUvuv* Grid() const { return FGrid; }
    bool VAlign() const { return FVAlign; }
    void SetVAlign(bool Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    void SetLengthLimit(int Value) { FLengthLimit = Value; }

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void UpdateContents() override;
    void BoundsChanged() override;
    void Change() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void WndProc(TMessage& Message) override;
    // Completes the typed text from the grid's lookup items.
    void DoChange();

private:
    void CharMessage(TMessage& Message);
    // The key-down steps that run before the platform's; true when the key is used up.
    bool KeyDownMessage(Word Key, TShiftState Shift);
    void Paste();
    void KillFocus(HWND NewFocus);
    // After a refused validation: the cell's text back, selected or with the caret at its end.
    void TakeCellText();
    // The caret under the mouse, nothing selected, when the mouse is over the editor.
    void PlaceCaretAtClick();
    bool CaretOnFirstLine();
    bool CaretOnLastLine();

    TRedIzevozUvuv* FGrid = nullptr;
    bool FVAlign = false;
    bool FWordWrap = false;
    int FLengthLimit = 0;
    bool FLookupComplete = true;
};
