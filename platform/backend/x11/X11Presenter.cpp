#include "platform/backend/x11/X11Presenter.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <X11/extensions/XShm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace x11 {

struct TPresenter::TSegment {
    XShmSegmentInfo Info{};
    XImage* Image = nullptr;
    // The server reads the segment when it comes to the blit: the request that reads it
    // last, while it may not have been carried out yet.
    unsigned long LastRead = 0;
    bool Read = false;
};

namespace {
bool HostIsLittleEndian() {
    const std::uint32_t one = 1;
    unsigned char first;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

// One 0xAARRGGBB pixel as a pixel value of the visual.
unsigned long ToVisual(std::uint32_t p, const Visual* v) {
    auto channel = [](unsigned value8, unsigned long mask) -> unsigned long {
        if (mask == 0) return 0;
        int shift = 0;
        while (!((mask >> shift) & 1)) ++shift;
        int bits = 0;
        while ((mask >> (shift + bits)) & 1) ++bits;
        unsigned long v = bits >= 8 ? static_cast<unsigned long>(value8) << (bits - 8) : value8 >> (8 - bits);
        return (v << shift) & mask;
    };
    return channel((p >> 16) & 0xFF, v->red_mask) | channel((p >> 8) & 0xFF, v->green_mask) |
           channel(p & 0xFF, v->blue_mask);
}

// Blits up to this many bytes go in the request itself: copying them into the
// connection costs less than waiting for the server to be done with a shared segment.
constexpr size_t InlineBlitBytes = 64 * 1024;

TRect Clipped(const TPixelSurface& s, const TRect& a) {
    TRect r{std::max(0, a.Left), std::max(0, a.Top), std::min(s.Width, a.Right), std::min(s.Height, a.Bottom)};
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    return r;
}
}  // namespace

TPresenter::TPresenter(TConnection& Connection, bool WantSharedMemory) : C(Connection) {
    FGc = XCreateGC(C.Dpy, C.Root, 0, nullptr);
    FDirectLayout = C.Depth >= 24 && C.Vis->red_mask == 0xFF0000 && C.Vis->green_mask == 0xFF00 &&
                    C.Vis->blue_mask == 0xFF;
    // Shared memory works only for a server on this machine; a failed attach tells.
    FShm = WantSharedMemory && FDirectLayout && XShmQueryExtension(C.Dpy) && AttachSegment(64, 64);
}

TPresenter::~TPresenter() {
    DropSegment();
    if (FGc != nullptr) XFreeGC(C.Dpy, FGc);
}

bool TPresenter::AttachSegment(int Width, int Height) {
    DropSegment();
    auto* seg = new TSegment;
    seg->Image = XShmCreateImage(C.Dpy, C.Vis, static_cast<unsigned>(C.Depth), ZPixmap, nullptr, &seg->Info,
                                 static_cast<unsigned>(Width), static_cast<unsigned>(Height));
    if (seg->Image == nullptr || seg->Image->bits_per_pixel != 32) {
        if (seg->Image != nullptr) XDestroyImage(seg->Image);
        delete seg;
        return false;
    }
    const size_t bytes = static_cast<size_t>(seg->Image->bytes_per_line) * static_cast<size_t>(Height);
    seg->Info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (seg->Info.shmid < 0) {
        XDestroyImage(seg->Image);
        delete seg;
        return false;
    }
    seg->Info.shmaddr = seg->Image->data = static_cast<char*>(shmat(seg->Info.shmid, nullptr, 0));
    seg->Info.readOnly = False;
    const int errors = ErrorsSeen();
    const bool attached = seg->Info.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(C.Dpy, &seg->Info);
    XSync(C.Dpy, False);
    // Marked for removal now: the segment goes when both sides have detached.
    shmctl(seg->Info.shmid, IPC_RMID, nullptr);
    if (!attached || ErrorsSeen() != errors) {
        if (seg->Info.shmaddr != reinterpret_cast<char*>(-1)) shmdt(seg->Info.shmaddr);
        seg->Image->data = nullptr;
        XDestroyImage(seg->Image);
        delete seg;
        return false;
    }
    FSeg = seg;
    return true;
}

void TPresenter::DropSegment() {
    if (FSeg == nullptr) return;
    XShmDetach(C.Dpy, &FSeg->Info);
    XSync(C.Dpy, False);
    shmdt(FSeg->Info.shmaddr);
    FSeg->Image->data = nullptr;
    XDestroyImage(FSeg->Image);
    delete FSeg;
    FSeg = nullptr;
}

void TPresenter::Put(Window Target, const TPixelSurface& Surface, const TRect& Area) {
    const TRect r = Clipped(Surface, Area);
    if (r.Right <= r.Left || r.Bottom <= r.Top || Target == 0) return;
    const size_t bytes = static_cast<size_t>(r.Width()) * static_cast<size_t>(r.Height()) * 4;
    if (FShm && bytes > InlineBlitBytes)
        PutShared(Target, Surface, r);
    else
        PutPlain(Target, Surface, r);
    // On its way now: the program may go on with other work before it next looks at
    // the display.
    XFlush(C.Dpy);
}

void TPresenter::PutShared(Window Target, const TPixelSurface& Surface, const TRect& r) {
    const int w = r.Width(), h = r.Height();
    if (FSeg == nullptr || FSeg->Image->width < w || FSeg->Image->height < h) {
        // Grown in steps, so a window being resized does not make a segment per size.
        int gw = std::max(w, FSeg != nullptr ? FSeg->Image->width : 0);
        int gh = std::max(h, FSeg != nullptr ? FSeg->Image->height : 0);
        if (!AttachSegment(std::max(gw, w + w / 4), std::max(gh, h + h / 4))) {
            FShm = false;
            PutPlain(Target, Surface, r);
            return;
        }
    }
    XImage* img = FSeg->Image;
    // The previous blit from the segment must be done before it is overwritten; an
    // answer the server sent since tells that it is.
    if (FSeg->Read && LastKnownRequestProcessed(C.Dpy) < FSeg->LastRead) XSync(C.Dpy, False);
    FSeg->Read = false;
    for (int y = 0; y < h; ++y)
        std::memcpy(img->data + static_cast<size_t>(y) * img->bytes_per_line, Surface.Row(r.Top + y) + r.Left,
                    static_cast<size_t>(w) * 4);
    XShmPutImage(C.Dpy, Target, FGc, img, 0, 0, r.Left, r.Top, static_cast<unsigned>(w), static_cast<unsigned>(h),
                 False);
    // The server reads the segment later: the next blit waits for that, not this one.
    FSeg->LastRead = NextRequest(C.Dpy) - 1;
    FSeg->Read = true;
}

void TPresenter::PutPlain(Window Target, const TPixelSurface& Surface, const TRect& r) {
    const int w = r.Width(), h = r.Height();
    if (FDirectLayout) {
        // The surface's own words, read in place: no copy.
        XImage* img = XCreateImage(C.Dpy, C.Vis, static_cast<unsigned>(C.Depth), ZPixmap, 0,
                                   const_cast<char*>(reinterpret_cast<const char*>(Surface.Pixels.data())),
                                   static_cast<unsigned>(Surface.Width), static_cast<unsigned>(Surface.Height), 32,
                                   Surface.Width * 4);
        if (img == nullptr) return;
        img->byte_order = HostIsLittleEndian() ? LSBFirst : MSBFirst;
        XPutImage(C.Dpy, Target, FGc, img, r.Left, r.Top, r.Left, r.Top, static_cast<unsigned>(w),
                  static_cast<unsigned>(h));
        img->data = nullptr;
        XDestroyImage(img);
        return;
    }
    XImage* img = XCreateImage(C.Dpy, C.Vis, static_cast<unsigned>(C.Depth), ZPixmap, 0, nullptr,
                               static_cast<unsigned>(w), static_cast<unsigned>(h), 32, 0);
    if (img == nullptr) return;
    img->data = static_cast<char*>(std::malloc(static_cast<size_t>(img->bytes_per_line) * static_cast<size_t>(h)));
    if (img->data == nullptr) {
        XDestroyImage(img);
        return;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) XPutPixel(img, x, y, ToVisual(Surface.At(r.Left + x, r.Top + y), C.Vis));
    XPutImage(C.Dpy, Target, FGc, img, 0, 0, r.Left, r.Top, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XDestroyImage(img);  // frees the data too
}

}  // namespace x11
