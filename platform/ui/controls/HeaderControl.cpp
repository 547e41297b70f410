/*
 * Draws and runs a row of sections whose positions are not stored: a section's left edge is the
 * sum of the widths before it, so one new width moves all that follow. Section setters report
 * through Changed, and the collection's Update repaints the control. The mouse is handled in
 * DefaultHandler, where a press near a divider starts a drag held in FTracking, and a press
 * elsewhere on a clickable section is held in FPressed. Moves and the release look at FTracking
 * first, and PaintWindow reads the same fields to choose edges and colours.
 */
#include "platform/ui/controls/HeaderControl.h"

#include <algorithm>

#include "platform/gfx/Colors.h"
#include "platform/gfx/FrameDraw.h"
#include "platform/gfx/TextFlags.h"
#include "platform/gfx/TextOut.h"
#include "platform/win/Input.h"
#include "platform/ui/Screen.h"

namespace {
constexpr int DividerReach = 3;  // how near a section's right edge the mouse grips it
constexpr int TextMargin = 6;
}  // namespace

// ---- sections ----------------------------------------------------------------------------------

THeaderSection::THeaderSection(TCollection* Collection) : TCollectionItem(Collection) {}

void THeaderSection::SetText(const String& Value) {
    if (Value == FText) return;
    FText = Value;
    Changed(false);
}

// Clamps before comparing, so a request that lands on the present width tells nobody: with limits
// of 20 and 100, asking for 150 gives 100. The inner max keeps the upper bound of std::clamp from
// falling below the lower one, which would be undefined.
void THeaderSection::SetWidth(int Value) {
    Value = std::clamp(Value, FMinWidth, std::max(FMinWidth, FMaxWidth));
    if (Value == FWidth) return;
    FWidth = Value;
    Changed(true);  // the sections to the right move
}

// The limits are put in order before SetWidth runs, because it clamps against both. With a maximum
// of 40 and a width of 30, a new minimum of 60 lifts first the maximum and then the width to 60.
void THeaderSection::SetMinWidth(int Value) {
    FMinWidth = std::max(Value, 0);
    if (FMaxWidth < FMinWidth) FMaxWidth = FMinWidth;
    if (FWidth < FMinWidth) SetWidth(FMinWidth);
}

// The minimum wins over the maximum: with a minimum of 30, a maximum of 10 is stored as 30.
void THeaderSection::SetMaxWidth(int Value) {
    FMaxWidth = std::max(Value, FMinWidth);
    if (FWidth > FMaxWidth) SetWidth(FMaxWidth);
}

void THeaderSection::SetAlignment(TAlignment Value) {
    if (Value == FAlignment) return;
    FAlignment = Value;
    Changed(false);
}

void THeaderSection::SetStyle(THeaderSectionStyle Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    Changed(false);
}

// Adds up the sections before this one, so widths of 50, 80 and 40 put the third at 130. A section
// without a collection is at 0.
int THeaderSection::Left() const {
    int x = 0;
    const TCollection* c = Collection();
    if (c == nullptr) return 0;
    for (int i = 0; i < Index(); ++i) x += static_cast<const THeaderSection*>(c->Items(i))->Width();
    return x;
}

// Copies the fields without the setters, so the new width is not clamped against the old limits
// and a single Changed covers the whole copy.
void THeaderSection::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<THeaderSection*>(Source)) {
        FText = s->FText;
        FMinWidth = s->FMinWidth;
        FMaxWidth = s->FMaxWidth;
        FWidth = s->FWidth;
        FAlignment = s->FAlignment;
        FStyle = s->FStyle;
        FAllowClick = s->FAllowClick;
        FImageIndex = s->FImageIndex;
        Changed(true);
        return;
    }
    TCollectionItem::Assign(Source);
}

THeaderSections::THeaderSections(THeaderControl* HeaderControl)
    : TCollection(TCollection::ItemClassOf<THeaderSection>()), FHeaderControl(HeaderControl) {}

TPersistent* THeaderSections::GetOwner() const { return FHeaderControl; }

// Whichever item changed, the whole header is repainted, since a new width shifts its neighbours
// too.
void THeaderSections::Update(TCollectionItem*) {
    if (FHeaderControl != nullptr) FHeaderControl->Invalidate();
}

// ---- the header --------------------------------------------------------------------------------

THeaderControl::THeaderControl(TComponent* AOwner)
    : TWinControl(AOwner), FSections(new THeaderSections(this)), FCanvas(new TControlCanvas) {
    FCanvas->SetControl(this);
    FControlStyle = TControlStyleSet{csCaptureMouse, csClickEvents, csOpaque};
    FParentColor = false;
    FColor = SystemColor(COLOR_BTNFACE);
    SetBounds(0, 0, 170, 17);
    SetAlign(alTop);
}

THeaderControl::~THeaderControl() {
    delete FSections;
    FSections = nullptr;
    delete FCanvas;
}

void THeaderControl::SetStyle(THeaderStyle Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    Invalidate();
}

void THeaderControl::SetHotTrack(bool Value) {
    FHotTrack = Value;
    Invalidate();
}

void THeaderControl::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    // Without these class styles a resize does not make Windows invalidate the whole client area.
    Params.WindowClass.style &= ~static_cast<UINT>(CS_HREDRAW | CS_VREDRAW);
}

int THeaderControl::DividerAt(int X) {
    // The last section whose edge is near wins: a section squeezed to nothing can be
    // pulled open again.
    int found = -1, best = DividerReach + 1;
    for (int i = 0; i < FSections->Count(); ++i) {
        int d = std::abs(X - FSections->Items(i)->Right());
        // With <= a later section wins a tie. Widths of 50 and 0 put both right edges at 50, so X
        // = 52 is 2 away from each and index 1, the squeezed one, is found.
        if (d <= best) {
            best = d;
            found = i;
        }
    }
    // The search starts at 4, one past the reach, so an edge exactly 4 pixels away is noted by the
    // loop but refused here.
    return best <= DividerReach ? found : -1;
}

// The ranges are half open: a point on a shared edge belongs to the section on its right, and a
// section of width 0 is never hit.
int THeaderControl::SectionAt(int X) {
    for (int i = 0; i < FSections->Count(); ++i) {
        THeaderSection* s = FSections->Items(i);
        if (X >= s->Left() && X < s->Right()) return i;
    }
    return -1;
}

void THeaderControl::SectionClick(THeaderSection* Section) {
    if (OnSectionClick) OnSectionClick(this, Section);
}

void THeaderControl::SectionResize(THeaderSection* Section) {
    if (OnSectionResize) OnSectionResize(this, Section);
}

void THeaderControl::SectionTrack(THeaderSection* Section, int Width, TSectionTrackState State) {
    if (OnSectionTrack) OnSectionTrack(this, Section, Width, State);
}

// A handler replaces the text drawing completely; the edge is already painted by then. An
// hsOwnerDraw section without a handler gets the ordinary text.
void THeaderControl::DrawSection(THeaderSection* Section, const TRect& Rect, bool Pressed) {
    if (OnDrawSection) {
        OnDrawSection(this, Section, Rect, Pressed);
        return;
    }
    TRect r = Rect;
    r.Left += TextMargin;
    r.Right -= TextMargin;
    if (Pressed) OffsetRect(&r, 1, 1);
    // Indexed by the alignment's value, so the entries must stay in the order of TAlignment.
    static const unsigned align[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    FCanvas->Brush()->SetStyle(bsClear);
    DrawText(FCanvas->Handle(), Section->Text().c_str(), -1, &r,
             align[Section->Alignment()] | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void THeaderControl::PaintWindow(HDC DC) {
    FCanvas->Lock();
    FCanvas->SetHandle(DC);
    FCanvas->Font()->Assign(Font());
    FCanvas->Brush()->SetStyle(bsSolid);
    FCanvas->Brush()->SetColor(FColor);
    TRect client = ClientRect();
    FCanvas->FillRect(client);
    int x = 0;
    for (int i = 0; i < FSections->Count(); ++i) {
        THeaderSection* s = FSections->Items(i);
        TRect r = Rect(x, 0, x + s->Width(), client.Bottom);
        x = r.Right;
        const bool pressed = i == FPressed && FPressedIn && FStyle == hsButtons;
        // Nothing is shown as hot while a divider is being dragged.
        const bool hot = FHotTrack && i == FHot && FTracking < 0;
        // DrawSection leaves the brush clear, so it is set again for each section.
        FCanvas->Brush()->SetStyle(bsSolid);
        FCanvas->Brush()->SetColor(FColor);
        TRect edge = r;
        if (FStyle == hsButtons) {
            DrawEdge(DC, &edge, pressed ? BDR_SUNKENOUTER : EDGE_RAISED, static_cast<unsigned>(BF_RECT | BF_MIDDLE) | (pressed ? static_cast<unsigned>(BF_FLAT) : 0u));
        } else {
            // Flat: a raised edge only on the hot section, a thin divider on the others.
            if (hot) DrawEdge(DC, &edge, BDR_RAISEDINNER, BF_RECT | BF_MIDDLE);
            else DrawEdge(DC, &edge, BDR_RAISEDINNER, BF_RIGHT | BF_BOTTOM);
        }
        FCanvas->Font()->SetColor(static_cast<Cardinal>(
            !Enabled() ? SystemColor(COLOR_GRAYTEXT) : hot ? SystemColor(COLOR_HOTLIGHT) : static_cast<TColor>(Font()->Color())));
        if (s->Style() == hsOwnerDraw || s->Style() == hsText) DrawSection(s, r, pressed);
    }
    // The space after the last section is an empty header.
    if (x < client.Right && FStyle == hsButtons) {
        TRect rest = Rect(x, 0, client.Right, client.Bottom);
        DrawEdge(DC, &rest, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
}

void THeaderControl::WndProc(TMessage& Message) {
    if (Message.Msg == CM_MOUSELEAVE && FHot >= 0) {
        FHot = -1;
        if (FHotTrack) Invalidate();
    }
    TWinControl::WndProc(Message);
}

void THeaderControl::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        TPoint p = LParamToPoint(Message.LParam);
        // The divider is tested first, because the pixels around an edge also lie inside a section
        // and would otherwise count as a click.
        int d = DividerAt(p.X);
        if (d >= 0) {
            THeaderSection* s = FSections->Items(d);
            FTracking = d;
            FTrackStartX = p.X;
            FTrackStartWidth = FTrackWidth = s->Width();
            SectionTrack(s, s->Width(), tsTrackBegin);
            Invalidate();
            return;
        }
        int i = SectionAt(p.X);
        if (i >= 0 && FSections->Items(i)->AllowClick()) {
            FPressed = i;
            FPressedIn = true;
            Invalidate();
        }
        return;
    }
    case WM_MOUSEMOVE: {
        TPoint p = LParamToPoint(Message.LParam);
        if (FTracking >= 0) {
            THeaderSection* s = FSections->Items(FTracking);
            // The width is worked out from the press, not from the last move, so it stays in step
            // with the pointer after running into a limit. A drag begun at X = 100 on a width of
            // 50 gives 80 at X = 130, and at X = 20 it gives -30, raised to the minimum.
            int width = std::clamp(FTrackStartWidth + p.X - FTrackStartX, s->MinWidth(), std::max(s->MinWidth(), s->MaxWidth()));
            if (width != FTrackWidth) {
                FTrackWidth = width;
                if (FFullDrag) {
                    s->SetWidth(width);
                    SectionResize(s);
                }
                SectionTrack(s, width, tsTrackMove);
            }
            return;
        }
        if (FPressed >= 0) {
            // Leaving the section, also above or below the header, only lifts the button; coming
            // back before the release presses it again.
            bool in = SectionAt(p.X) == FPressed && p.Y >= 0 && p.Y < Height();
            if (in != FPressedIn) {
                FPressedIn = in;
                Invalidate();
            }
            return;
        }
        int hot = SectionAt(p.X);
        if (hot != FHot) {
            FHot = hot;
            if (FHotTrack) Invalidate();
        }
        return;
    }
    case WM_LBUTTONUP:
        if (FTracking >= 0) {
            THeaderSection* s = FSections->Items(FTracking);
            FTracking = -1;
            // With FullDrag the moves have already applied the width, so only the other mode has
            // one left to set, and a press without a move resizes nothing.
            if (!FFullDrag && FTrackWidth != s->Width()) {
                s->SetWidth(FTrackWidth);
                SectionResize(s);
            }
            SectionTrack(s, s->Width(), tsTrackEnd);
            Invalidate();
            return;
        }
        if (FPressed >= 0) {
            // The press is copied and cleared before SectionClick, so a handler finds the header
            // at rest. The check against Count covers sections removed while the button was down.
            int i = FPressed;
            bool in = FPressedIn;
            FPressed = -1;
            FPressedIn = false;
            Invalidate();
            if (in && i < FSections->Count()) SectionClick(FSections->Items(i));
        }
        return;
    case WM_SETCURSOR: {
        TPoint p;
        GetCursorPos(&p);
        p = ScreenToClient(p);
        // A drag keeps the split cursor even where a width limit has left the edge behind the
        // pointer.
        if (FTracking >= 0 || DividerAt(p.X) >= 0) {
            ::SetCursor(Screen->Cursors(crHSplit));
            Message.Result = 1;
            return;
        }
        break;
    }
    default:
        break;
    }
    TWinControl::DefaultHandler(Message);
}
