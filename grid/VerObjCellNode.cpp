/*
 * Sends the setters through one path that compares, stores and then invalidates the grid, so the
 * new value is in place before the grid paints; with a null grid it is only stored.
 */
#include "grid/VerObjCellNode.h"

#include "platform/ui/Controls.h"

// Repaints only when the value really changes.
template <typename T>
void TCellNode::Change(T& Field, T Value) {
    if (Field == Value) return;
    Field = Value;
    if (FGrid != nullptr) FGrid->Invalidate();
}

void TCellNode::SetNodeType(TNodeType Value) { Change(FNodeType, Value); }
void TCellNode::SetNodeIndent(int Value) { Change(FNodeIndent, Value); }
void TCellNode::SetShowTree(bool Value) { Change(FShowTree, Value); }
void TCellNode::SetShowTreeFull(bool Value) { Change(FShowTreeFull, Value); }
void TCellNode::SetTreeColor(TColor Value) { Change(FTreeColor, Value); }
