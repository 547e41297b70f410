#include "platform/backend/x11/X11Presenter.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <X11/extensions/XShm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/backend/x11/X11OutputBuffer.h"

namespace x11 {

struct TPresenter::TSegment {
    XShmSegmentInfo Info{};
    XImage* Image = nullptr;  // of the segment's format; each blit describes its own part
    size_t Bytes = 0;
    // The segment is used as a ring: each blit's pixels go after the last one's, and the
    // server reads them when it comes to the blit. A part is written again only once the
    // server is known to be done with the blits that read it.
    size_t Head = 0;
    struct TBlit {
        size_t Begin = 0, End = 0;
        unsigned long Request = 0;
    };
    std::deque<TBlit> Unread;  // oldest first
    // The newest blit: where its pixels lie in the segment and what part of which window
    // they show.
    Window Target = 0;
    TRect Area{};
    size_t At = 0;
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

// Blits up to this many bytes go in the request itself; larger ones through the
// shared segment, which spares copying them through the connection on both sides.
constexpr size_t InlineBlitBytes = 4 * 1024;
// The shared segment holds at least this many bytes of blits, so that the server is
// rarely still reading the part the next blit is written to.
constexpr size_t MinSegmentBytes = 2 * 1024 * 1024;
constexpr size_t BlitAlignment = 64;

// Area's pixels of the surface to To, its rows Stride bytes apart.
void CopyRows(char* To, size_t Stride, const TPixelSurface& Surface, const TRect& Area) {
    const size_t bytes = static_cast<size_t>(Area.Width()) * 4;
    for (int y = 0; y < Area.Height(); ++y)
        std::memcpy(To + static_cast<size_t>(y) * Stride, Surface.Row(Area.Top + y) + Area.Left, bytes);
}

TRect Clipped(const TPixelSurface& s, const TRect& a) {
    TRect r{std::max(0, a.Left), std::max(0, a.Top), std::min(s.Width, a.Right), std::min(s.Height, a.Bottom)};
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    return r;
}
}  // namespace

bool RingRoomFree(size_t Oldest, size_t Head, size_t At, size_t Bytes) {
    const bool wrapped = Oldest >= Head;  // the unread stretch runs over the end
    if (At == Head) return !wrapped || At + Bytes <= Oldest;
    return !wrapped && At + Bytes <= Oldest;  // from the start, up to the oldest
}

TPresenter::TPresenter(TConnection& Connection, bool WantSharedMemory) : C(Connection) {
    FGc = XCreateGC(C.Dpy, C.Root, 0, nullptr);
    FDirectLayout = C.Depth >= 24 && C.Vis->red_mask == 0xFF0000 && C.Vis->green_mask == 0xFF00 &&
                    C.Vis->blue_mask == 0xFF;
    // Shared memory works only for a server on this machine; a failed attach tells.
    FShm = WantSharedMemory && FDirectLayout && XShmQueryExtension(C.Dpy) && AttachSegment(MinSegmentBytes);
}

TPresenter::~TPresenter() {
    DropSegment();
    if (FGc != nullptr) XFreeGC(C.Dpy, FGc);
}

bool TPresenter::AttachSegment(size_t Bytes) {
    DropSegment();
    constexpr unsigned RowPixels = 64;
    const unsigned rows = static_cast<unsigned>((Bytes + RowPixels * 4 - 1) / (RowPixels * 4));
    auto* seg = new TSegment;
    seg->Image = XShmCreateImage(C.Dpy, C.Vis, static_cast<unsigned>(C.Depth), ZPixmap, nullptr, &seg->Info,
                                 RowPixels, rows);
    if (seg->Image == nullptr || seg->Image->bits_per_pixel != 32) {
        if (seg->Image != nullptr) XDestroyImage(seg->Image);
        delete seg;
        return false;
    }
    const size_t bytes = static_cast<size_t>(seg->Image->bytes_per_line) * rows;
    seg->Bytes = bytes;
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
    if (r.Right <= r.Left || r.Bottom <= r.Top || Target == 0 || C.Lost) return;
    const size_t bytes = static_cast<size_t>(r.Width()) * static_cast<size_t>(r.Height()) * 4;
    if (FShm && bytes > InlineBlitBytes)
        PutShared(Target, Surface, r);
    else
        PutPlain(Target, Surface, r);
    // Sent with the backend's next flush: the rectangles of one paint go together.
}

void TPresenter::PutShared(Window Target, const TPixelSurface& Surface, const TRect& r) {
    const int w = r.Width(), h = r.Height();
    const size_t rowBytes = static_cast<size_t>(w) * 4, bytes = rowBytes * static_cast<size_t>(h);
    if (FSeg == nullptr || bytes > FSeg->Bytes) {
        if (!AttachSegment(std::max(MinSegmentBytes, bytes + bytes / 2))) {
            FShm = false;
            PutPlain(Target, Surface, r);
            return;
        }
    }
    TSegment& seg = *FSeg;
    if (UpdateUnsentBlit(seg, Target, Surface, r)) return;
    size_t at = seg.Head;
    if (at + bytes > seg.Bytes) at = 0;
    // Blits the server has carried out no longer hold their part; one that may still be
    // read where these pixels go is waited for.
    const unsigned long processed = LastKnownRequestProcessed(C.Dpy);
    while (!seg.Unread.empty() && seg.Unread.front().Request <= processed) seg.Unread.pop_front();
    if (!seg.Unread.empty() && !RingRoomFree(seg.Unread.front().Begin, seg.Head, at, bytes)) {
        XSync(C.Dpy, False);
        seg.Unread.clear();
    }
    char* pixels = seg.Info.shmaddr + at;
    CopyRows(pixels, rowBytes, Surface, r);
    XImage img = *seg.Image;
    img.width = w;
    img.height = h;
    img.bytes_per_line = static_cast<int>(rowBytes);
    img.data = pixels;
    XShmPutImage(C.Dpy, Target, FGc, &img, 0, 0, r.Left, r.Top, static_cast<unsigned>(w), static_cast<unsigned>(h),
                 False);
    seg.Unread.push_back({at, at + bytes, NextRequest(C.Dpy) - 1});
    seg.Target = Target;
    seg.Area = r;
    seg.At = at;
    seg.Head = (at + bytes + BlitAlignment - 1) / BlitAlignment * BlitAlignment;
}

// A part of the window shown again before the newest blit, which holds all of it, has
// left the program (a cell's status painted, then its reply, with nothing sent between):
// the new pixels go over that blit's own in the segment, and the server shows the window
// as the two blits one after the other would, with one request and one copy of the part.
bool TPresenter::UpdateUnsentBlit(TSegment& Seg, Window Target, const TPixelSurface& Surface, const TRect& r) {
    const bool newest = !Seg.Unread.empty() && Seg.Unread.back().Request == NextRequest(C.Dpy) - 1;
    const bool unsent = RequestsUnsent(C.Dpy);
    const TRect& a = Seg.Area;
    if (!newest || !unsent || Seg.Target != Target || r.Left < a.Left || r.Top < a.Top || r.Right > a.Right ||
        r.Bottom > a.Bottom)
        return false;
    const size_t rowBytes = static_cast<size_t>(a.Width()) * 4;
    char* pixels = Seg.Info.shmaddr + Seg.At + static_cast<size_t>(r.Top - a.Top) * rowBytes +
                   static_cast<size_t>(r.Left - a.Left) * 4;
    CopyRows(pixels, rowBytes, Surface, r);
    return true;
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
