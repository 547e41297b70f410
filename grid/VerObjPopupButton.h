#pragma once
// A small floating caption: the header of a column that follows the mouse while the
// column is dragged. It never takes the focus or mouse input.
#include "platform/gfx/Colors.h"
#include "platform/ui/Controls.h"

class TImageList;

class TPopupButton : public TCustomControl {
public:
    explicit TPopupButton(TComponent* AOwner);

    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    // A gradient behind the caption; GradFrom clNone leaves the plain face.
    TColor GradFrom() const { return FGradFrom; }
    void SetGradFrom(TColor Value);
    TColor GradTo() const { return FGradTo; }
    void SetGradTo(TColor Value);
    // Pictures for a caption with markup; not owned.
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* Value) { FImages = Value; }

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Paint() override;

private:
    bool FFlat = false;
    TColor FGradFrom = clNone;
    TColor FGradTo = clNone;
    TImageList* FImages = nullptr;
};
