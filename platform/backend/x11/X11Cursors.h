#pragma once
// Pointer shapes of the program's own cursors (loaded from its resources) for the X
// server. Included by the backend's sources only.
#include <cstdint>

#include "platform/backend/x11/X11Internals.h"
#include "platform/gfx/Icon.h"

namespace x11 {

// A fingerprint of a cursor's picture and hot spot: equal cursors share one X cursor.
std::uint64_t CursorKey(const TIconObject& Shape);
// A two-colour X cursor of the shape: black where the picture is dark, white where it is
// light, nothing where it is transparent. 0 when the server makes none.
Cursor CreateImageCursor(const TConnection& C, const TIconObject& Shape);

}  // namespace x11
