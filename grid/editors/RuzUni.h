#pragma once
// A narrow edit control that owns a real Unicode window: the window is a Unicode twin of
// the control's class that behaves as the system's "EDIT", so it keeps UTF-16 text and
// takes characters beyond Windows-1251; the control's narrow key-press step sees such a
// character as 255. A caption holder keeps the wide text while no window exists, so a
// recreated window gets it back.
#include "grid/editors/RuzUniStrings.h"
#include "platform/ui/controls/StdEdit.h"

// The wide caption of a control while it has no window; owned by the control.
class TWideCaptionHolder : public TComponent {
public:
    explicit TWideCaptionHolder(TComponent* AOwner) : TComponent(AOwner) {}
    WideString Caption;
};

// The holder among Control's components, made with Default as caption when missing.
TWideCaptionHolder* CaptionHolderOf(TWinControl* Control, const WideString& Default);
WideString ReadWideCaption(TWinControl* Control);
void WriteWideCaption(TWinControl* Control, const WideString& Text);
// A character code above 255 goes to the high word and 255 stands in for it; Unstash
// puts it back.
void StashWideChar(TMessage& Message);
void UnstashWideChar(TMessage& Message);
bool IsTextTransferMessage(UINT Msg);
// A finished input-method composition goes to Window as wide characters; False for any
// other message.
bool HandleImeResult(HWND Window, TMessage& Message);

class TCustomUNIEdit : public TCustomEdit {
public:
    explicit TCustomUNIEdit(TComponent* AOwner);
    ~TCustomUNIEdit() override;
    WideString Text() { return ReadWideCaption(this); }
    void SetText(const WideString& Value) { WriteWideCaption(this, Value); }
    WideString SelText();
    void SetSelText(const WideString& Value);

protected:
    void CreateWindowHandle(const TCreateParams& Params) override;
    void DestroyWnd() override;
    void WndProc(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;

private:
    // Every message the system sends the window passes here first (wide).
    void TrapWndProc(TMessage& Message);
    WNDPROC FTrap = nullptr;
    WNDPROC FControlProc = nullptr;
    UINT FWindowMsg = 0;  // the message that last came through the window
    std::uintptr_t FStashedChar = 0;
};

class TRuzUniEdit : public TCustomUNIEdit {
public:
    explicit TRuzUniEdit(TComponent* AOwner) : TCustomUNIEdit(AOwner) {}
};
