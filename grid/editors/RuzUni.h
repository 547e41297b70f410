#pragma once
// A narrow edit control that owns a real Unicode window: the window is a Unicode twin of
// the control's class that behaves as the system's "EDIT", so it keeps UTF-16 text and
// takes characters beyond Windows-1251; the control's narrow key-press step sees such a
// character as 255. A caption holder keeps the wide text while no window exists, so a
// recreated window gets it back.
#include "grid/editors/RuzUniStrings.h"
#include "grid/editors/RuzUniWindows.h"
#include "platform/ui/controls/StdEdit.h"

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
    void WndProc(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;
    bool UnicodeWindow();
};

class TRuzUniEdit : public TCustomUNIEdit {
public:
    explicit TRuzUniEdit(TComponent* AOwner) : TCustomUNIEdit(AOwner) {}
};
