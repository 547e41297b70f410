#pragma once
// The scroll box: a sunken frame whose children may lie beyond it, reached with its
// scroll bars.
#include "platform/ui/Forms.h"

class TScrollBox : public TScrollingWinControl {
public:
    explicit TScrollBox(TComponent* AOwner);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    // bsSingle (the default) draws the sunken client edge; bsNone none.
    void SetBorderStyle(TBorderStyle Value);

protected:
    void CreateParams(TCreateParams& Params) override;

private:
    TBorderStyle FBorderStyle = bsSingle;
};
