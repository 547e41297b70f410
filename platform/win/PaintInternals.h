#pragma once
// What the window functions ask of painting when windows appear, move and go.
#include "platform/win/WindowTable.h"

class TMessageQueue;

namespace paintint {
// Adds a client-area rectangle of the window (and of the children it reaches) to the
// update area. Null means the whole client area.
void InvalidateClient(wintable::TWindow& W, const TRect* ClientRect, bool Erase);
// The window's frame, edges and scroll bars are drawn again with its next paint; its
// client area stays as it is.
void InvalidateNonClient(wintable::TWindow& W);
// The window and everything in it must be painted again, frame included.
void InvalidateWhole(wintable::TWindow& W);
// A rectangle of the parent (its client coordinates) was uncovered or covered.
void InvalidateParentArea(wintable::TWindow& W, const TRect& InParent);
// Gives a top-level window a surface of its client size (once it has a size).
void SyncSurface(wintable::TWindow& W);
// The same for a top-level window whose surface box (wintable::SurfaceBox) is known.
void SyncSurfaceTo(wintable::TWindow& W, const TRect& SurfaceBox);
// The next window of the queue's thread that needs painting, parents first, bottom of
// the z-order first; null when none.
HWND NextWindowToPaint(TMessageQueue& Queue, HWND Filter, const std::vector<HWND>* Skip);
}  // namespace paintint
