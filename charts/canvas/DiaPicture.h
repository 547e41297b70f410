#pragma once
// The picture of chart back images and fonts: a platform picture that hands out the
// graphic to draw.
#include "platform/gfx/Picture.h"

class TDiaPicture : public TPicture {
public:
    // The graphic to draw (owned by the picture).
    TGraphic* Filtered();
};
