#pragma once
// The standard series types in the series-type registry, for galleries and editors.

#include "platform/rtl/Types.h"

// Registers the line, bar, horizontal bar, area, point, pie, fast line, horizontal line and
// horizontal area series, in that order, on the gallery page "Standard"; registering
// again adds nothing.
void RegisterDiaStandardSeries();

// The gallery name the horizontal kinds share, kept by reference in the registry.
const String& DiaGalleryNameHorizontal();
