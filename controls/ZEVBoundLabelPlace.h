#pragma once
// How a control keeps its bound label: made beside it, placed at one of its four sides,
// and taken along to a new parent.
#include "controls/ZEVLabel.h"

namespace BoundLabel {

// A new label bound to Control: it tells Control when it goes, hands the focus to
// Control, and stands on Control's parent when it has one.
TZEVBoundLabel* Create(TWinControl* Control);
// Places Label beside Control at Position, Spacing pixels away; with Sync as wide as
// Control above or below it, as high as Control to its left or right.
void Place(TZEVBoundLabel* Label, TControl* Control, TLabelPosition Position, int Spacing, bool Sync);
// A label that keeps the control's size no longer sizes itself to its caption.
void StopAutoSize(TZEVBoundLabel* Label, bool Sync);
// The label goes along to the control's new parent and shows there.
void FollowParent(TZEVBoundLabel* Label, TWinControl* Parent);

}  // namespace BoundLabel
