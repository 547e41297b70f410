#include "platform/win/Painting.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/gfx/Regions.h"
#include "platform/win/Backend.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/PaintInternals.h"
#include "platform/win/QueueInternals.h"
#include "platform/win/WindowTable.h"

using wintable::TWindow;

namespace {
TPaintDCProvider gProvider;

// The classic button face, the colour a new form shows before it paints.
constexpr std::uint32_t NewSurfaceColour = 0xFFD4D0C8u;

TRect ClientBox(const TWindow& w) { return {0, 0, w.Client.Width(), w.Client.Height()}; }

// The rectangle r (client coordinates of from) in the client coordinates of a child.
TRect IntoChild(const TRect& r, const TWindow& child) {
    TRect c = r;
    OffsetRect(&c, -(child.Bounds.Left + child.Client.Left), -(child.Bounds.Top + child.Client.Top));
    return c;
}

// The window waits for WM_PAINT: its queue lists it, once.
void MarkForPaint(TWindow& w) {
    w.NeedsPaint = true;
    if (w.PaintListed || !w.Queue) return;
    w.PaintListed = true;
    std::lock_guard<std::mutex> g(w.Queue->Lock);
    w.Queue->PaintPending.push_back(w.Handle);
    w.Queue->PaintWaiting.store(true, std::memory_order_release);
}

// Whether a paints before b: parents before their children, and of two windows side by
// side the one lower in the z-order first (as a walk of the tree, bottom first, meets
// them).
bool PaintsBefore(const TWindow& a, const TWindow& b) {
    std::vector<const TWindow*> pa, pb;  // from the root down
    for (const TWindow* p = &a; p != nullptr; p = p->Parent) pa.push_back(p);
    for (const TWindow* p = &b; p != nullptr; p = p->Parent) pb.push_back(p);
    std::reverse(pa.begin(), pa.end());
    std::reverse(pb.begin(), pb.end());
    size_t i = 0;
    while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) ++i;
    if (i == pa.size()) return true;   // a holds b
    if (i == pb.size()) return false;  // b holds a
    if (i == 0) return a.Handle < b.Handle;  // not in one tree: any fixed order
    const std::vector<TWindow*>& kids = pa[i - 1]->Children;  // topmost first
    const auto ia = std::find(kids.begin(), kids.end(), pa[i]), ib = std::find(kids.begin(), kids.end(), pb[i]);
    return ia > ib;
}

// Past this many disjoint rectangles the waiting part becomes their bounding box.
constexpr size_t MaxUpdateParts = 4;

// The bounding box of the waiting rectangles, which GetUpdateRect and rcPaint give.
void BoundWaitingParts(TWindow& w) {
    w.Update = w.UpdateParts.front();
    for (const TRect& p : w.UpdateParts) UnionRect(w.Update, w.Update, p);
}

void ClearUpdate(TWindow& w) {
    w.Update = {};
    w.UpdateParts.clear();
}

// Adds r to the waiting rectangles: rectangles that touch or overlap it are joined with
// it into their bounding box, so the list stays disjoint, short and cheap to paint.
void AddUpdatePart(TWindow& w, TRect r) {
    auto& parts = w.UpdateParts;
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < parts.size(); ++i) {
            const TRect& p = parts[i];
            if (p.Left <= r.Right && r.Left <= p.Right && p.Top <= r.Bottom && r.Top <= p.Bottom) {
                UnionRect(r, r, p);
                parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i));
                joined = true;
                break;
            }
        }
    }
    parts.push_back(r);
    BoundWaitingParts(w);
    if (parts.size() > MaxUpdateParts) parts.assign(1, w.Update);
}

void Accumulate(TWindow& w, const TRect& r, bool erase) {
    if (!w.NeedsPaint) ClearUpdate(w);
    AddUpdatePart(w, r);
    MarkForPaint(w);
    if (erase) w.NeedsErase = true;
}

// Whether rectangle r waits already, with the erasing asked for: adding it again would
// leave w as it is.
bool WaitsAlready(const TWindow& w, const TRect& r, bool erase) {
    if (!w.NeedsPaint || (w.Queue && !w.PaintListed) || (erase && !w.NeedsErase) || w.UpdateParts.size() != 1)
        return false;
    const TRect& p = w.UpdateParts.front();
    return p.Left <= r.Left && p.Top <= r.Top && r.Right <= p.Right && r.Bottom <= p.Bottom;
}

// A rectangle of the parent's client area (its coordinates) that reaches into the
// child's frame, edges or scroll bars has them drawn again with the child's next paint.
void InvalidateFrame(TWindow& child, const TRect& inParent) {
    if (!wintable::ReallyVisible(child)) return;
    TRect r = inParent;
    OffsetRect(&r, -child.Bounds.Left, -child.Bounds.Top);
    const TRect whole{0, 0, child.Bounds.Width(), child.Bounds.Height()};
    TRect inClient;
    if (!IntersectRect(r, r, whole) || (IntersectRect(inClient, r, child.Client) && inClient == r)) return;
    child.NeedsFramePaint = true;
    if (!child.NeedsPaint) {
        ClearUpdate(child);
        MarkForPaint(child);
    }
}

// PaintedUnder: a window above w in the tree paints under w, frame and all.
void InvalidateTree(TWindow& w, const TRect* rect, bool erase, bool allChildren, bool paintedUnder = false) {
    if (!wintable::ReallyVisible(w)) return;
    TRect client = ClientBox(w);
    TRect r = client;
    if (rect != nullptr && !IntersectRect(r, *rect, client)) return;
    if (IsRectEmpty(r)) return;
    const bool clipsChildren = (w.Style & WS_CLIPCHILDREN) != 0;
    // Marked again while it waits (a chart told of each point added to it), a window whose
    // children it leaves alone has nothing to add.
    if (((clipsChildren && !allChildren) || w.Children.empty()) && WaitsAlready(w, r, erase)) return;
    Accumulate(w, r, erase);
    if (clipsChildren && !allChildren) return;
    // A window that does not clip its children paints under all of them, the children
    // of children too: every one of them paints again after it, frames too. One that
    // clips them leaves their frames alone: asked to, they paint their client areas.
    const bool under = paintedUnder || !clipsChildren;
    for (TWindow* c : w.Children) {
        if (under) InvalidateFrame(*c, r);
        TRect cr = IntoChild(r, *c);
        InvalidateTree(*c, &cr, erase, allChildren || !clipsChildren, under);
    }
}

// Shows the pixels of the client rectangles given, each on its own. They go to the
// display together, with the loop's next look at it or before the loop sleeps.
void PresentPainted(HWND h, const TRect* clientRects, size_t count) {
    TDisplayBackend* b = DisplayBackend();
    if (b == nullptr || count == 0) return;
    TPaintTarget t;
    if (!GetPaintTarget(h, &t, false)) return;
    TWindow* top = wintable::TopLevelOf(wintable::Find(h));
    if (top == nullptr) return;
    for (size_t i = 0; i < count; ++i) {
        TRect r = clientRects[i];
        OffsetRect(&r, t.Origin.X, t.Origin.Y);
        if (IntersectRect(r, r, t.Clip)) b->Present(top->Handle, *t.Surface, r);
    }
}

void PresentPainted(HWND h, const TRect& clientRect) { PresentPainted(h, &clientRect, 1); }

// The windows drawn over w (screen coordinates): its visible children when it clips
// them, and the visible siblings above it and above each of its ancestors, at each
// level that clips its siblings. Top-level windows have surfaces of their own.
std::vector<TRect> CoveringWindows(const TWindow& w) {
    std::vector<TRect> out;
    // Only windows over some part of the window take pixels from it.
    TRect area = w.Bounds;
    if (!w.IsTopLevel() && w.Parent != nullptr) {
        const TRect parentClient = wintable::ClientRectOnScreen(*w.Parent);
        OffsetRect(&area, parentClient.Left, parentClient.Top);
    }
    // The windows of one level lie in one client area: where it is on the screen is
    // found once for the level, not once for each window.
    auto addLevel = [&out, &area](const TWindow& parent, const TWindow* stop) {
        std::optional<TRect> client;
        const TWindow* desktop = &wintable::Desktop();
        for (const TWindow* c : parent.Children) {
            if (c == stop) break;
            if (!(c->Style & WS_VISIBLE)) continue;
            TRect r = c->Bounds;
            if (c->Parent != desktop) {  // not a top-level window: placed in the parent's client area
                if (!client) client = wintable::ClientRectOnScreen(parent);
                OffsetRect(&r, client->Left, client->Top);
            }
            TRect over;
            if (IntersectRect(over, r, area)) out.push_back(r);
        }
    };
    if (w.Style & WS_CLIPCHILDREN) addLevel(w, nullptr);
    for (const TWindow* a = &w; !a->IsTopLevel() && a->Parent != nullptr; a = a->Parent)
        if (a->Style & WS_CLIPSIBLINGS) addLevel(*a->Parent, a);  // the siblings after it lie below it
    return out;
}

void UpdateTree(TWindow& w, bool children) {
    HWND h = w.Handle;
    if (w.NeedsPaint && wintable::ReallyVisible(w)) SendMessage(h, WM_PAINT, 0, 0);
    TWindow* again = wintable::Find(h);
    if (again == nullptr || !children) return;
    std::vector<HWND> kids;
    for (auto it = again->Children.rbegin(); it != again->Children.rend(); ++it) kids.push_back((*it)->Handle);
    for (HWND k : kids)
        if (TWindow* c = wintable::Find(k)) UpdateTree(*c, true);
}
}  // namespace

namespace paintint {

void InvalidateClient(TWindow& w, const TRect* rect, bool erase) { InvalidateTree(w, rect, erase, false); }

void InvalidateNonClient(TWindow& w) {
    if (!wintable::ReallyVisible(w)) return;
    w.NeedsFramePaint = true;
    if (!w.NeedsPaint) {
        ClearUpdate(w);
        MarkForPaint(w);
    }
}

void InvalidateWhole(TWindow& w) {
    if (!wintable::ReallyVisible(w)) return;
    w.NeedsFramePaint = true;
    InvalidateTree(w, nullptr, true, false);
    for (TWindow* c : w.Children) InvalidateWhole(*c);
}

void InvalidateParentArea(TWindow& w, const TRect& inParent) {
    TWindow* p = w.Parent;
    if (p == nullptr || p == &wintable::Desktop()) return;
    InvalidateTree(*p, &inParent, true, false);
    if (!(p->Style & WS_CLIPCHILDREN)) return;
    // What the window covered shows whatever lies beneath it: the siblings there and
    // their children at every depth, frames and all, paint again.
    for (TWindow* s : p->Children) {
        if (s == &w) continue;
        InvalidateFrame(*s, inParent);
        TRect sr = IntoChild(inParent, *s);
        InvalidateTree(*s, &sr, true, true, true);
    }
}

void SyncSurface(TWindow& w) {
    if (!w.IsTopLevel()) {
        w.Surface.reset();
        return;
    }
    SyncSurfaceTo(w, wintable::SurfaceBox(w));
}

void SyncSurfaceTo(TWindow& w, const TRect& box) {
    // A hidden window shows no pixels: it gets them, of its size then, when it shows.
    if (!(w.Style & WS_VISIBLE)) return;
    const int cw = box.Width(), ch = box.Height();
    if (cw <= 0 || ch <= 0) return;
    if (!w.Surface)
        w.Surface = std::make_unique<TPixelSurface>(cw, ch, NewSurfaceColour);
    else if (w.Surface->Width != cw || w.Surface->Height != ch)
        w.Surface->Resize(cw, ch, NewSurfaceColour);
}

HWND NextWindowToPaint(TMessageQueue& q, HWND filter, const std::vector<HWND>* skip) {
    if (!q.PaintWaiting.load(std::memory_order_acquire)) return nullptr;
    std::vector<HWND> listed;
    {
        std::lock_guard<std::mutex> g(q.Lock);
        if (q.PaintPending.empty()) return nullptr;
        listed = q.PaintPending;
    }
    TWindow* next = nullptr;
    std::vector<HWND> done;  // painted, hidden, gone or moved on since they were listed
    for (HWND h : listed) {
        TWindow* w = wintable::Find(h);
        if (w == nullptr) {
            done.push_back(h);
            continue;
        }
        if (w->Queue.get() != &q) {
            // A handle of a window of another queue now: that queue lists it.
            done.push_back(h);
            if (w->NeedsPaint && !w->PaintListed) {
                w->NeedsPaint = false;
                MarkForPaint(*w);
            }
            continue;
        }
        if (w->NeedsPaint && !wintable::ReallyVisible(*w)) w->NeedsPaint = false;
        if (!w->NeedsPaint) {
            w->PaintListed = false;
            done.push_back(h);
            continue;
        }
        w->PaintListed = true;
        if (filter != nullptr && h != filter) continue;
        if (skip != nullptr && std::find(skip->begin(), skip->end(), h) != skip->end()) continue;
        if (next == nullptr || PaintsBefore(*w, *next)) next = w;
    }
    if (!done.empty()) {
        std::lock_guard<std::mutex> g(q.Lock);
        auto& pending = q.PaintPending;
        for (HWND h : done) {
            auto it = std::find(pending.begin(), pending.end(), h);
            if (it != pending.end()) pending.erase(it);
        }
        q.PaintWaiting.store(!pending.empty(), std::memory_order_release);
    }
    return next != nullptr ? next->Handle : nullptr;
}

}  // namespace paintint

BOOL InvalidateRect(HWND hWnd, const TRect* Rect, BOOL Erase) {
    TWindow* w = wintable::Find(hWnd);
    if (w == nullptr) return FALSE;
    paintint::InvalidateClient(*w, Rect, Erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND hWnd, const TRect* Rect) {
    TWindow* w = wintable::Find(hWnd);
    if (w == nullptr) return FALSE;
    if (!w->NeedsPaint) return TRUE;
    auto& parts = w->UpdateParts;
    if (Rect != nullptr) {
        // Only the waiting rectangles it covers whole are taken off.
        if (parts.empty()) return TRUE;
        TRect covered;
        std::erase_if(parts, [&](const TRect& p) { return IntersectRect(covered, *Rect, p) && covered == p; });
        if (!parts.empty()) {
            BoundWaitingParts(*w);
            return TRUE;
        }
    }
    w->NeedsPaint = false;
    w->NeedsErase = false;
    ClearUpdate(*w);
    return TRUE;
}

BOOL GetUpdateRect(HWND hWnd, TRect* Rect, BOOL) {
    TWindow* w = wintable::Find(hWnd);
    if (w == nullptr) return FALSE;
    if (Rect != nullptr) *Rect = w->NeedsPaint ? w->Update : TRect{};
    return w->NeedsPaint ? TRUE : FALSE;
}

HDC BeginPaint(HWND hWnd, PAINTSTRUCT* Paint) {
    TWindow* w = wintable::Find(hWnd);
    if (w == nullptr || Paint == nullptr) return nullptr;
    *Paint = PAINTSTRUCT{};
    Paint->rcPaint = w->NeedsPaint ? w->Update : TRect{};
    // The waiting rectangles become the paint's, kept until EndPaint shows them. Both
    // lists keep their room: a paint of a few cells allocates nothing here.
    w->PaintingParts.clear();
    if (w->NeedsPaint) w->PaintingParts.swap(w->UpdateParts);
    const bool erase = w->NeedsErase;
    const bool frame = w->NeedsFramePaint;
    w->NeedsPaint = false;
    w->NeedsErase = false;
    w->NeedsFramePaint = false;
    ClearUpdate(*w);
    if (frame) {
        SendMessage(hWnd, WM_NCPAINT, 1, 0);
        if (!IsWindow(hWnd)) return nullptr;
        w = wintable::Find(hWnd);
    }
    TPaintTarget t;
    HDC dc = nullptr;
    if (GetPaintTarget(hWnd, &t) && gProvider.Acquire != nullptr) {
        TRect paint = Paint->rcPaint;
        OffsetRect(&paint, t.Origin.X, t.Origin.Y);
        IntersectRect(t.Clip, t.Clip, paint);
        // Between rectangles waiting apart lies what stays as it is: drawing keeps to
        // the rectangles.
        if (w->PaintingParts.size() > 1) t.Parts = &w->PaintingParts;
        dc = gProvider.Acquire(t);
    }
    Paint->hdc = dc;
    Paint->fErase = erase ? (SendMessage(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0) : FALSE;
    return dc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* Paint) {
    if (Paint == nullptr) return FALSE;
    if (Paint->hdc != nullptr && gProvider.Release != nullptr) gProvider.Release(Paint->hdc);
    // Only the rectangles this paint drew are shown.
    TWindow* w = wintable::Find(hWnd);
    if (w != nullptr && w->PaintingParts.size() > 1)
        PresentPainted(hWnd, w->PaintingParts.data(), w->PaintingParts.size());
    else
        PresentPainted(hWnd, &Paint->rcPaint, 1);
    if (w != nullptr) w->PaintingParts.clear();
    return TRUE;
}

BOOL UpdateWindow(HWND hWnd) {
    TWindow* w = wintable::Find(hWnd);
    if (w == nullptr) return FALSE;
    UpdateTree(*w, false);
    return TRUE;
}

BOOL RedrawWindow(HWND hWnd, const TRect* Rect, HRGN, UINT Flags) {
    TWindow* w = hWnd == nullptr ? &wintable::Desktop() : wintable::Find(hWnd);
    if (w == nullptr) return FALSE;
    const bool allChildren = (Flags & RDW_ALLCHILDREN) != 0;
    if (Flags & RDW_INVALIDATE) {
        if (Flags & RDW_FRAME) w->NeedsFramePaint = true;
        if (w == &wintable::Desktop()) {
            for (TWindow* t : w->Children) InvalidateTree(*t, nullptr, (Flags & RDW_ERASE) != 0, allChildren);
        } else {
            InvalidateTree(*w, Rect, (Flags & RDW_ERASE) != 0, allChildren);
        }
    }
    if (Flags & RDW_VALIDATE) ValidateRect(hWnd, Rect);
    if (Flags & RDW_UPDATENOW) UpdateTree(*w, !(Flags & RDW_NOCHILDREN));
    return TRUE;
}

BOOL ScrollWindow(HWND hWnd, int XAmount, int YAmount, const TRect* Rect, const TRect* ClipRect) {
    TWindow* w = wintable::Find(hWnd);
    if (w == nullptr) return FALSE;
    if (!wintable::ReallyVisible(*w)) return TRUE;
    TRect area = ClientBox(*w);
    if (Rect != nullptr && !IntersectRect(area, area, *Rect)) return TRUE;
    if (ClipRect != nullptr && !IntersectRect(area, area, *ClipRect)) return TRUE;
    if (IsRectEmpty(area) || (XAmount == 0 && YAmount == 0)) return TRUE;

    // What stays in the part after the move, where it comes from and where it goes.
    TRect to = area;
    OffsetRect(&to, XAmount, YAmount);
    const bool anyLeft = IntersectRect(to, to, area) != FALSE;
    TRect from = to;
    OffsetRect(&from, -XAmount, -YAmount);

    // The pixels move only where all of the part is the window's own on the screen.
    TPaintTarget t;
    bool movable = anyLeft && GetPaintTarget(hWnd, &t);
    TRect onSurface = area;
    if (movable) {
        OffsetRect(&onSurface, t.Origin.X, t.Origin.Y);
        TRect inside;
        movable = IntersectRect(inside, onSurface, t.Clip) && inside == onSurface;
        for (const TRect& c : t.Covered)
            if (movable && IntersectRect(inside, c, onSurface)) movable = false;
        // Children the window paints under would have their pixels moved too.
        for (const TWindow* c : w->Children)
            if (movable && (c->Style & WS_VISIBLE) && IntersectRect(inside, c->Bounds, area)) movable = false;
    }
    if (!movable) {
        InvalidateTree(*w, &area, true, false);
        return TRUE;
    }

    TPixelSurface& s = *t.Surface;
    const int width = to.Width();
    const int dx = t.Origin.X, dy = t.Origin.Y;
    auto moveRow = [&](int y) {
        std::memmove(&s.At(to.Left + dx, y + YAmount + dy), &s.At(from.Left + dx, y + dy),
                     static_cast<size_t>(width) * sizeof(std::uint32_t));
    };
    if (YAmount > 0)
        for (int y = from.Bottom - 1; y >= from.Top; --y) moveRow(y);
    else
        for (int y = from.Top; y < from.Bottom; ++y) moveRow(y);

    // What waited for painting in the part moves with its pixels.
    if (w->NeedsPaint) {
        const std::vector<TRect> parts = w->UpdateParts;
        for (TRect waiting : parts) {
            if (!IntersectRect(waiting, waiting, area)) continue;
            OffsetRect(&waiting, XAmount, YAmount);
            if (IntersectRect(waiting, waiting, area)) Accumulate(*w, waiting, w->NeedsErase);
        }
    }
    // The strips the move uncovered.
    if (YAmount > 0) {
        const TRect strip{area.Left, area.Top, area.Right, to.Top};
        InvalidateTree(*w, &strip, true, false);
    } else if (YAmount < 0) {
        const TRect strip{area.Left, to.Bottom, area.Right, area.Bottom};
        InvalidateTree(*w, &strip, true, false);
    }
    if (XAmount > 0) {
        const TRect strip{area.Left, area.Top, to.Left, area.Bottom};
        InvalidateTree(*w, &strip, true, false);
    } else if (XAmount < 0) {
        const TRect strip{to.Right, area.Top, area.Right, area.Bottom};
        InvalidateTree(*w, &strip, true, false);
    }
    PresentPainted(hWnd, to);
    return TRUE;
}

bool GetPaintTarget(HWND hWnd, TPaintTarget* Target, bool Covering) {
    TWindow* w = wintable::Find(hWnd);
    if (w == nullptr || Target == nullptr) return false;
    // One walk up to the top-level window: the client area, and the part of it inside
    // the client area of every window it lies in, carried into each parent's client
    // coordinates in turn until they are the screen's.
    const TWindow* desktop = &wintable::Desktop();
    TRect client = w->Client;
    OffsetRect(&client, w->Bounds.Left, w->Bounds.Top);
    TRect clip = client;
    TWindow* top = w;
    for (TWindow* p = w->Parent; p != nullptr && p != desktop; p = p->Parent) {
        const TRect inside{0, 0, p->Client.Width(), p->Client.Height()};
        IntersectRect(clip, clip, inside);
        const int dx = p->Bounds.Left + p->Client.Left, dy = p->Bounds.Top + p->Client.Top;
        OffsetRect(&client, dx, dy);
        OffsetRect(&clip, dx, dy);
        top = p;
    }
    if (top == desktop) return false;
    if (!top->IsTopLevel()) {
        top->Surface.reset();
        return false;
    }
    const TRect box = wintable::SurfaceBox(*top);
    paintint::SyncSurfaceTo(*top, box);
    if (!top->Surface) return false;
    TRect topSurface = box;
    OffsetRect(&topSurface, top->Bounds.Left, top->Bounds.Top);
    OffsetRect(&clip, -topSurface.Left, -topSurface.Top);
    TRect surface{0, 0, top->Surface->Width, top->Surface->Height};
    IntersectRect(clip, clip, surface);
    Target->Window = hWnd;
    Target->Surface = top->Surface.get();
    Target->Origin = {client.Left - topSurface.Left, client.Top - topSurface.Top};
    Target->Clip = clip;
    Target->Covered.clear();
    if (!Covering) return true;
    for (TRect r : CoveringWindows(*w)) {
        OffsetRect(&r, -topSurface.Left, -topSurface.Top);
        if (IntersectRect(r, r, surface)) Target->Covered.push_back(r);
    }
    return true;
}

TPixelSurface* WindowSurface(HWND hWnd) {
    TWindow* w = wintable::Find(hWnd);
    if (w == nullptr || !w->IsTopLevel()) return nullptr;
    paintint::SyncSurface(*w);
    return w->Surface.get();
}

void SetPaintDCProvider(const TPaintDCProvider& Provider) { gProvider = Provider; }

void FillBackground(HDC Dc, const TRect& Rect, HBRUSH Brush) {
    if (Dc != nullptr && Brush != nullptr && gProvider.FillRect != nullptr) gProvider.FillRect(Dc, Rect, Brush);
}
