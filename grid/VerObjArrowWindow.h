#pragma once
// A small arrow-shaped window the grid shows beside the place where something dragged
// over it would land. The window's region is the arrow's outline; inside it shows its
// colour.
#include "platform/ui/controls/Panels.h"

enum TArrowDirection : int { arrUp, arrDown, arrLeft, arrRight };

class TArrowWindow : public TPanel {
public:
    // AOwner is also the parent (the grid).
    TArrowWindow(TComponent* AOwner, TArrowDirection ADir);

    TArrowDirection Dir() const { return FDir; }

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;

private:
    TArrowDirection FDir;
};
