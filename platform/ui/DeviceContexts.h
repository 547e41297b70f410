#pragma once
// The DCs that control canvases make to draw outside painting (a meter that redraws at
// once when its value changes). What is drawn through such a DC shows when it is
// released, so the loop releases them at the end of each of its passes and before it
// sleeps.

// Releases the DC of every control canvas that is not drawing right now.
void FreeDeviceContexts();
