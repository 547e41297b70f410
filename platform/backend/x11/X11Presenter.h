#pragma once
// Blits a window's pixels to its X window: all but the smallest areas through a
// shared-memory segment where the server offers MIT-SHM (and attaching works), small
// ones and all others with XPutImage. A blit does not wait for the server, only one that
// would overwrite pixels the server may not have read yet; a part shown again while the
// newest shared blit, which holds it, is still unsent goes into that blit. Pixels are
// 0xAARRGGBB words; a visual with another layout gets them converted.
#include <cstddef>

#include "platform/backend/x11/X11Internals.h"
#include "platform/gfx/Surface.h"
#include "platform/rtl/Geometry.h"

namespace x11 {

// The shared segment is a ring written in order: the blits not known to be read lie from
// Oldest (the first byte of the oldest) up to Head (where the newest ended), wrapping
// round the end when Oldest >= Head. Whether bytes At .. At+Bytes are free of them, At
// being Head, or 0 when the bytes do not fit after Head. One look, however many blits
// wait.
bool RingRoomFree(size_t Oldest, size_t Head, size_t At, size_t Bytes);

class TPresenter {
public:
    TPresenter(TConnection& Connection, bool WantSharedMemory);
    ~TPresenter();
    TPresenter(const TPresenter&) = delete;
    TPresenter& operator=(const TPresenter&) = delete;

    // Shows Area (surface coordinates, clipped to the surface) of Surface at the same
    // place in Target; the request goes out with the connection's next flush.
    void Put(Window Target, const TPixelSurface& Surface, const TRect& Area);
    bool SharedMemory() const { return FShm; }

private:
    bool AttachSegment(size_t Bytes);
    void DropSegment();
    void PutShared(Window Target, const TPixelSurface& Surface, const TRect& Area);
    struct TSegment;
    bool UpdateUnsentBlit(TSegment& Seg, Window Target, const TPixelSurface& Surface, const TRect& Area);
    void PutPlain(Window Target, const TPixelSurface& Surface, const TRect& Area);

    TConnection& C;
    GC FGc = nullptr;
    bool FShm = false;
    bool FDirectLayout = false;  // the visual's pixels are 0x00RRGGBB words
    TSegment* FSeg = nullptr;
};

}  // namespace x11
