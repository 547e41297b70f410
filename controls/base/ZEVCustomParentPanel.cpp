/*
 * Gives the bevel panel a background buffer, FBack, which it paints itself with and which
 * transparent children copy from. CreateBack fills it with an image-list picture, or with the
 * parent's background when the panel is transparent. BackBitmap, BackMapPoint and BackDrawArea
 * look for a source in the same order: a form display, then the buffer, then the base class. They
 * have to agree, because a point mapped for one source is wrong in another.
 */
#include "controls/base/ZEVClass.h"
#include "controls/base/ZEVCustomImageList.h"
#include "controls/base/ZEVCustomPanel.h"
#include "controls/base/ZEVSysIn.h"
#include "controls/base/intfZEVBackGround.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"

// Returned by reference so that other code can install the test; the local static is created on
// the first call.
TZEVFormDisplayTest& ZEVFormDisplayTest() {
    static TZEVFormDisplayTest test;  // none until form displays exist
    return test;
}

TZEVCustomParentPanel::TZEVCustomParentPanel(TComponent* AOwner) : TZEVCustomBevelPanel(AOwner) {}

// Defined here because the header only declares TBitmap, and the unique_ptr needs the complete
// type to delete it.
TZEVCustomParentPanel::~TZEVCustomParentPanel() = default;

void TZEVCustomParentPanel::SetFDSupport(bool Value) {
    if (FFDSupport == Value) return;
    FFDSupport = Value;
    const TComponentState s = ComponentState();
    // While loading or designing only the flag is stored.
    if (!s.contains(csLoading) && !s.contains(csDesigning)) BackUpdate();
}

bool TZEVCustomParentPanel::FormDispSupport() {
    if (!FFDSupport || !Transparent() || Parent() == nullptr || Parent()->Parent() == nullptr) return false;
    const TZEVFormDisplayTest& test = ZEVFormDisplayTest();
    // An empty std::function throws when called, so it is tested first; with none installed the
    // answer is false.
    return test && test(Parent()->Parent());
}

IZEVBackground* TZEVCustomParentPanel::FormDisplayBackground() {
    if (!FormDispSupport()) return nullptr;
    IZEVBackground* back = nullptr;
    return ZEVSupports(Parent()->Parent(), back) ? back : nullptr;
}

void TZEVCustomParentPanel::CreateBack(bool Force) {
    // A buffer for an opaque panel showing a picture, or for a transparent one that
    // hands its background effect on to its children.
    const bool wanted =
        Transparent() ? GetBackFX()->Enabled() && PassBackFX() : !IMLEmpty();
    // Dropping the buffer also changes the answers of CheckOptimized and BackBitmapCheck, so
    // painting falls back to the parent's background or a plain fill.
    if (!wanted) {
        FBack.reset();
        return;
    }
    if (FBack == nullptr) FBack = std::make_unique<TBitmap>();
    if (!Force) {
        // A resize: the buffer grows but never shrinks.
        const TRect client = ClientRect();
        if (client.Right <= FBack->Width() && client.Bottom <= FBack->Height()) return;
    }
    FBack->SetSize(Width(), Height());
    if (Transparent()) {
        // Released before copying, because the base BackDrawArea calls the virtual BackBitmap,
        // which would return this very buffer. If the parent has no background the panel is left
        // without one.
        FBack.reset();
        if (TZEVCustomPanel::BackBitmap() == nullptr) return;
        TBitmap copy;
        // One pixel larger each way than the window, so the copied client area always fits.
        copy.SetSize(Width() + 1, Height() + 1);
        TZEVCustomPanel::BackDrawArea(copy.Canvas(), ClientRect(), {0, 0}, 0);
        FBack = std::make_unique<TBitmap>();
        FBack->Assign(&copy);
        return;
    }
    // Depths of up to 8 bits count as few colours, and only when the application realizes palettes
    // by itself.
    const bool fewColours = ZEVApplication->Options().contains(aoAutoRealizePalette) && ZEVSIColorDepth() < 9;
    ImageList()->ClipDraw(FBack->Canvas(), {0, 0, FBack->Width(), FBack->Height()}, fewColours ? 0x20 : 0x1020, 0,
                          0, ListIndex(), ImageIndex());
}

void TZEVCustomParentPanel::GetChange(TObject* Sender) {
    if (IsBusy()) return;
    // The buffer is remade first, so that the painting caused by the bevel message or by
    // Invalidate already shows the new content.
    CreateBack(true);
    if (Sender == Bevel()) Perform(CM_ZEVBEVELCHANGED);
    Invalidate();
}

void TZEVCustomParentPanel::GetIMLChange(TObject* Sender) {
    GetChange(Sender);
    BackUpdate();
}

void TZEVCustomParentPanel::Loaded() {
    TZEVCustomBevelPanel::Loaded();
    // Changes that arrived while the control was busy loading may have been skipped, so the buffer
    // is built from the final properties.
    CreateBack(true);
}

bool TZEVCustomParentPanel::CheckOptimized() { return FBack != nullptr || BackBitmapCheck(); }

void TZEVCustomParentPanel::FillControl() {
    // BackDrawArea can still fail although a background was reported, for instance while loading;
    // the base class then fills the panel.
    if (CheckOptimized() && BackDrawArea(Canvas(), ClientRect(), {0, 0}, 0)) return;
    TZEVCustomBevelPanel::FillControl();
}

void TZEVCustomParentPanel::Paint() {
    if (ComponentState().contains(csLoading)) return;
    FillControl();
    if (!GetEmpty())
        GetBevel()->PaintBevel(Canvas(), ClientRect(), true);
    else if (ComponentState().contains(csDesigning))
        DrawDashedFrame();
}

bool TZEVCustomParentPanel::GetEmpty() { return TZEVCustomBevelPanel::GetEmpty() && IMLEmpty(); }

bool TZEVCustomParentPanel::BackBitmapCheck() {
    // An opaque panel hides its parent, so only its own buffer counts as a background.
    if (!Transparent()) return FBack != nullptr;
    if (FormDispSupport() && ZEVBackBitmapCheck(Parent())) return true;
    return TZEVCustomBevelPanel::BackBitmapCheck();
}

TBitmap* TZEVCustomParentPanel::BackBitmap() {
    if (IZEVBackground* display = FormDisplayBackground())
        if (TBitmap* b = display->BackBitmap()) return b;
    if (FBack != nullptr) return FBack.get();
    return TZEVCustomBevelPanel::BackBitmap();
}

TPoint TZEVCustomParentPanel::BackMapPoint(const TPoint& P) {
    // Mapped through the parent because it is the parent's parent that supplies the background.
    if (FormDispSupport()) return ZEVBackMapPoint(Parent(), P);
    if (FBack != nullptr) return P;  // the buffer covers the panel from its own origin
    return TZEVCustomBevelPanel::BackMapPoint(P);
}

bool TZEVCustomParentPanel::BackDrawArea(TCanvas* Canvas, const TRect& Dest, const TPoint& Src, Integer Flags) {
    if (ComponentState().contains(csLoading)) return false;
    if (IZEVBackground* display = FormDisplayBackground()) {
        const TPoint at = ZEVBackMapPoint(Parent(), Src);
        if (display->BackDrawArea(Canvas, Dest, at, Flags)) return true;
    }
    if (FBack == nullptr) return TZEVCustomBevelPanel::BackDrawArea(Canvas, Dest, Src, Flags);
    TRect area = Dest;
    // The source corner is Dest's corner plus Src: Dest {0, 0, 30, 20} with Src {50, 40} reads
    // {50, 40, 80, 60} from the buffer.
    TPoint from{Dest.Left + Src.X, Dest.Top + Src.Y};
    if (Dest == ClientRect()) {  // a whole paint: only what the canvas lets through
        // For a client area of 200 by 100 with a clip of {20, 10, 60, 40}, just that 40 by 30 part
        // is copied, from the same place in the buffer.
        area = Canvas->ClipRect();
        from = area.TopLeft();
    }
    HPALETTE palette = BackBitmapPalette();
    // The palette has to be selected and realized before the copy, or the colours on a palette
    // display would be matched against the wrong entries.
    if (palette != nullptr) {
        SelectPalette(Canvas->Handle(), palette, FALSE);
        RealizePalette(Canvas->Handle());
    }
    Canvas->CopyRect(area, FBack->Canvas(), {from.X, from.Y, from.X + area.Width(), from.Y + area.Height()});
    return true;
}

void TZEVCustomParentPanel::BackUpdate() {
    // The own buffer is renewed before the base class spreads the update, so that nobody copies
    // the old content.
    if (PassBackFX()) CreateBack(true);
    TZEVCustomBevelPanel::BackUpdate();
}

// GetChange is virtual, so a derived panel can recognise the effect as the sender and do more than
// repaint.
void TZEVCustomParentPanel::DoForwardBackFX() { GetChange(GetBackFX()); }

void TZEVCustomParentPanel::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SIZE:
        UpdateBounds();  // the buffer is made at the size the window has now
        // Without Force a buffer that is still large enough survives. The call is virtual, so a
        // derived panel applies its own rule for keeping it.
        if (!ComponentState().contains(csLoading)) CreateBack(false);
        TZEVCustomBevelPanel::WndProc(Message);
        return;
    case CM_ZEVBACKCHANGED:
        // Matters only to a panel that draws from a form display; the message ends here in either
        // case.
        if (!IsBusy() && FormDispSupport()) BackUpdate();
        return;
    default:
        TZEVCustomBevelPanel::WndProc(Message);
    }
}
