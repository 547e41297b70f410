#pragma once
// The window plumbing of the Unicode controls: a narrow control gets a real Unicode
// window, a twin of its own class that behaves as a system class ("EDIT", "COMBOBOX"),
// with a trap on it that routes text messages between narrow callers and the wide
// window, keeps characters above 255 past the control's narrow key-press step and turns
// a finished input-method composition into wide characters. A caption holder keeps the
// wide text while no window exists, so a recreated window gets it back.
#include "platform/rtl/Types.h"
#include "platform/ui/Controls.h"

// The wide caption of a control while it has no window; owned by the control.
class TWideCaptionHolder : public TComponent {
public:
    explicit TWideCaptionHolder(TComponent* AOwner) : TComponent(AOwner) {}
    WideString Caption;
};

// Creates Control's window as a Unicode twin of Params' class whose default procedure
// (DefWndProc, the control's own slot) is the named system class's (null: the plain
// wide default), installs the trap and writes the kept caption. A class that cannot be
// registered raises EOSError.
void MakeUnicodeWindow(TWinControl* Control, WNDPROC& DefWndProc, const TCreateParams& Params,
                       const char16_t* SystemClass);
// The window is going: the caption is kept (unless the control itself goes) and the
// trap removed.
void ReleaseUnicodeWindow(TWinControl* Control);
void InstallWindowTrap(TWinControl* Control, WNDPROC& DefWndProc);
void RemoveWindowTrap(TWinControl* Control);

// The holder among Control's components, made with Default as caption when missing.
TWideCaptionHolder* CaptionHolderOf(TWinControl* Control, const WideString& Default);
WideString ReadWideCaption(TWinControl* Control);
void WriteWideCaption(TWinControl* Control, const WideString& Text);
// A finished input-method composition goes to Window as wide characters; False for any
// other message.
bool HandleImeResult(HWND Window, TMessage& Message);
// A character code above 255 goes to the high word and 255 stands in for it, so the
// narrow key-press step sees 255; Unstash puts it back (unless the step changed it) and
// clears the high word. Stashing a message whose high word is in use raises
// EAssertionFailed.
void StashWideChar(TMessage& Message);
void UnstashWideChar(TMessage& Message);
bool IsCharMessage(UINT Msg);
bool IsTextTransferMessage(UINT Msg);
