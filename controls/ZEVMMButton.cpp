/*
 * Draws a button whose look in each state comes from an image list, through a table that holds a
 * list index and an item index for every state. Paint picks the face of the current state, builds
 * the picture in an off-screen bitmap and copies it to the canvas. It also records where the face
 * landed, and VerifyTransparency relies on that rectangle, so hit testing needs an earlier paint.
 * A change link reports changes of the image list to the button. The streaming code turns the
 * table into a fixed byte image and back, and must keep its order of reads and writes.
 */
#include "controls/ZEVMMButton.h"

#include <array>
#include <cstring>

#include "controls/base/ZEVCont.h"
#include "controls/base/ZEVCustomImageList.h"
#include "controls/base/Zevutils.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"

namespace {

// The face table as it lies in a stream: nine records of a 16-bit list index and a
// 16-bit item index, little-endian, followed by CaptionDown's four bytes.
using TMMFaceImage = std::array<Byte, 40>;

// Low byte first whatever the machine's own order: 0x1234 is stored as 34 12.
void MMPutWord(Byte* P, Word V) {
    P[0] = static_cast<Byte>(V);
    P[1] = static_cast<Byte>(V >> 8);
}
Word MMGetWord(const Byte* P) { return static_cast<Word>(P[0] | (P[1] << 8)); }

// Record i starts at byte 4 * i, so state 2 takes bytes 8 to 11. The reading methods also start
// from this image, so that bytes their stream does not supply keep the current values.
TMMFaceImage MMFaceImage(const TZEVButtonFaceTable& Faces, Integer CaptionDown) {
    TMMFaceImage m{};
    for (size_t i = 0; i < Faces.size(); ++i) {
        MMPutWord(&m[4 * i], Faces[i].Low);
        MMPutWord(&m[4 * i + 2], Faces[i].High);
    }
    // Unsigned, so that a negative shift splits cleanly: -1 becomes two words of 0xFFFF.
    const auto cd = static_cast<std::uint32_t>(CaptionDown);
    MMPutWord(&m[36], static_cast<Word>(cd));
    MMPutWord(&m[38], static_cast<Word>(cd >> 16));
    return m;
}

// Takes over the faces only; a caller that wants CaptionDown must read it from byte 36 itself.
void MMFacesOfImage(const TMMFaceImage& M, TZEVButtonFaceTable& Faces) {
    for (size_t i = 0; i < Faces.size(); ++i) Faces[i] = {MMGetWord(&M[4 * i]), MMGetWord(&M[4 * i + 2])};
}

}  // namespace

TZEVCustomMMButton::TZEVCustomMMButton(TComponent* AOwner)
    : TZEVBaseGraphicButton(AOwner), FFaceLink(std::make_unique<TZEVChangeLink>()) {
    TControlStyleSet style = ControlStyle();
    style.exclude(csClickEvents);
    style.include(csOpaque);
    style.include(csReplicatable);
    SetControlStyle(style);
    // The lambda holds this, which is why the destructor clears OnChange.
    FFaceLink->OnChange = [this](TObject* Sender) { GetButtonFaceIMLChange(Sender); };
    ZEVMMInitFace(FFaces);
}

TZEVCustomMMButton::~TZEVCustomMMButton() {
    FQuickDraw = false;
    // The link is freed after this body ends, so the list, which may outlive the button, has to
    // forget it first.
    if (FFaceList != nullptr) FFaceList->UnRegisterChanges(FFaceLink.get());
    FFaceLink->OnChange = nullptr;
}

// ---- settings ----

void TZEVCustomMMButton::SetButtonFaceImageList(TZEVCustomImageList* Value) {
    ZEVLinkImageList(this, FFaceLink.get(), FFaceList, Value);
    Invalidate();
}

void TZEVCustomMMButton::SetButtonFaceIndex(TZEVButtonState State, TZEVButtonFaceIndex Face) {
    FFaces[State] = Face;
    if (State == this->State()) Invalidate();
}

Integer TZEVCustomMMButton::GetButtonFaceIndex(TZEVButtonState State) const {
    return ZEVMMReturnFaceIndex(FFaces[State].Low, FFaces[State].High);
}

void TZEVCustomMMButton::SetButtonFaceIndices(const TZEVButtonFaceTable& Value) {
    ZEVMMCopyFace(FFaces, Value);
    if (!ComponentState().contains(csLoading)) Invalidate();
}

void TZEVCustomMMButton::Synchronize(bool Flag) {
    ZEVMMSynchronize(FFaces, Flag);
    Invalidate();
}

// Takes the transparent colour of the bsUp face as the one VerifyTransparency compares with,
// whatever the state. Without an image list the old colour stays.
void TZEVCustomMMButton::SetTransCol() {
    if (FFaceList == nullptr) return;
    auto c = static_cast<std::uint32_t>(FFaceList->TransparentColor(FFaces[zev_button::bsUp].Low, FFaces[zev_button::bsUp].High));
    // Larger values are brought down by 0x2000000: 0x2FFFFFF becomes 0xFFFFFF, while 0x1FFFFFF
    // stays as it is.
    if (c > 0x1FFFFFF) c -= 0x2000000;
    FTransColor = static_cast<TColor>(c);
}

void TZEVCustomMMButton::SetButtonFaceStyle(TZEVBitmapStyle Value) {
    FButtonFaceStyle = Value;
    Invalidate();
}

void TZEVCustomMMButton::SetQuickDraw(bool Value) {
    FQuickDraw = Value;
    Invalidate();
}

void TZEVCustomMMButton::SetForceTransparent(bool Value) {
    FForceTransparent = Value;
    Invalidate();
}

HPALETTE TZEVCustomMMButton::GetPalette() {
    return FFaceList != nullptr ? FFaceList->Palette(FFaces[State()].Low) : nullptr;
}

void TZEVCustomMMButton::GetButtonFaceIMLChange(TObject* Sender) {
    // While loading, the settings are still incomplete, and while destroying there is nothing left
    // to repaint.
    const TComponentState cs = ComponentState();
    if (cs.contains(csLoading) || cs.contains(csDestroying)) return;
    GetChange(Sender);
}

void TZEVCustomMMButton::Notification(TComponent* AComponent, TOperation Operation) {
    TZEVBaseGraphicButton::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent != nullptr && AComponent == static_cast<TComponent*>(FFaceList)) {
        FFaceList = nullptr;  // it has let go of the link already
        Invalidate();
    }
}

// ---- painting and hit testing ----

bool TZEVCustomMMButton::ValidFace(const TZEVButtonFaceIndex& Face) const {
    return FFaceList != nullptr && FFaceList->IsValidItem(Face.Low, Face.High);
}

// Gives the face to draw for the current state, falling back on the bsUp or bsDown face. The
// fallback is returned as true without a check, so callers still have to ask ValidFace. Face is
// overwritten even when the result is false.
bool TZEVCustomMMButton::CurrentFace(TZEVButtonFaceIndex& Face) {
    const TZEVButtonState s = State();
    Face = FFaces[s];
    if (ValidFace(Face)) return true;
    switch (s) {
    case bsDisabledUp:
    case bsMouseOver:
    case bsDragOver: Face = FFaces[zev_button::bsUp]; return true;
    case bsOptionSet:
    case zev_button::bsDown:
    case bsDropDownOpen:
    case bsDisabledDown: Face = FFaces[zev_button::bsDown]; return true;
    default: return false;  // bsUp and bsDefaultEd have nothing to fall back on
    }
}

void TZEVCustomMMButton::Paint() {
    if (ComponentState().contains(csLoading)) return;
    // Cleared first, so that after any early return below no point counts as a hit.
    FHitRect = {};
    TCanvas* canvas = Canvas();
    if (FFaceList == nullptr) {
        if (!Transparent()) FillControl();
        if (ComponentState().contains(csDesigning)) DrawDashedFrame();
        return;
    }
    if (FButtonFaceStyle == sbAutosize) {
        const TZEVButtonFaceIndex f = FFaces[State()];
        int w = FFaceList->Dimensions(f.Low, 0), h = FFaceList->Dimensions(f.Low, 1);
        // A size of 0 becomes 20, so autosizing cannot shrink the button to nothing.
        if (w == 0) w = 20;
        if (h == 0) h = 20;
        if (w != Width() || h != Height()) {
            SetBounds(Left(), Top(), w, h);  // the resize paints again
            return;
        }
    }
    TBitmap bmp;
    // At least one pixel each way, even for a button of zero width or height.
    bmp.SetSize(std::max(Width(), 1), std::max(Height(), 1));
    TCanvas* c = bmp.Canvas();
    // Tells whether the bitmap has a real background. It decides at the end between a plain copy
    // and one that leaves out the transparent colour.
    bool backDrawn = false;
    if (!Transparent()) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Color());
        c->FillRect({0, 0, Width(), Height()});
        backDrawn = true;
    } else if (BackBitmapCheck()) {
        BackDrawArea(c, {0, 0, Width(), Height()}, {0, 0}, 0);
        backDrawn = true;
    }
    TZEVButtonFaceIndex face;
    if (!CurrentFace(face)) return;

    Word flags = FQuickDraw ? 0 : BDF_PALETTE;
    // sbAutosize needs no flag, as the button has the face's size by now.
    switch (FButtonFaceStyle) {
    case sbCenter: flags |= BDF_CENTER; break;
    case sbStretch: flags |= BDF_STRETCH; break;
    case sbTile: flags |= BDF_TILE; break;
    case sbKeepAspRatio: flags |= BDF_STRETCH | BDF_FIT_HEIGHT | BDF_FIT_WIDTH; break;
    case sbKeepWidth: flags |= BDF_STRETCH | BDF_FIT_HEIGHT; break;
    case sbKeepHeight: flags |= BDF_STRETCH | BDF_FIT_WIDTH; break;
    default: break;
    }
    if (ValidFace(face)) {
        // With no background at hand, the area around the face gets the same colour as the face's
        // transparent pixels.
        if (Transparent() && !backDrawn) {
            c->Brush()->SetStyle(bsSolid);
            c->Brush()->SetColor(FFaceList->TransparentColor(face.Low, face.High));
            c->FillRect({0, 0, Width(), Height()});
        }
        if (Transparent() || FForceTransparent) flags |= BDF_TRANSPARENT;
        FHitRect = FFaceList->DrawExt(c, {0, 0, Width(), Height()}, flags, face.Low, face.High);
    }
    TRect caption = ClientRect();
    const TZEVButtonState s = State();
    // A FCaptionDown of 1 moves the caption one pixel right and down; bsDisabledDown leaves it in
    // place.
    if (s == bsOptionSet || s == zev_button::bsDown || s == bsDropDownOpen) OffsetRect(&caption, FCaptionDown, FCaptionDown);
    DrawGlyphAndText(c, caption);

    HPALETTE palette = FFaceList->Palette(face.Low);
    if (backDrawn) {
        if (!FQuickDraw && palette != nullptr) {
            SelectPalette(canvas->Handle(), palette, FALSE);
            RealizePalette(canvas->Handle());
        }
        canvas->Draw(0, 0, &bmp);
    } else {
        ZEVBmpDrawExt(canvas, ClientRect(), c, {0, 0, Width(), Height()}, BDF_PALETTE | BDF_TRANSPARENT,
                      bmp.TransparentColor(), palette, nullptr);
    }
}

// True when the point lies on a visible pixel of the face. Points outside the drawn rectangle, or
// a button without a valid face, give false.
bool TZEVCustomMMButton::VerifyTransparency(int X, int Y) {
    TZEVButtonFaceIndex face;
    if (FFaceList == nullptr || !CurrentFace(face) || !ValidFace(face)) return false;
    if (!PtInRect(FHitRect, {X, Y})) return false;
    // Relative to the drawn face: with FHitRect.Left 10, an X of 14 becomes 4.
    const TPoint p{X - FHitRect.Left, Y - FHitRect.Top};
    return FFaceList->GetColorAtPoint(p, face.Low, face.High) != FTransColor;
}

// ---- streaming ----

void TZEVCustomMMButton::WriteFaces(TStream* Stream) {
    const TMMFaceImage m = MMFaceImage(FFaces, FCaptionDown);
    // Nine words from two bytes into the table (the last one reaches into CaptionDown),
    // then the nine records from the last state to the first.
    Stream->WriteBuffer(&m[2], 36);
    // Begins with bytes 32 to 35 and ends with 0 to 3. Together with the block before it this
    // makes 72 bytes, which ReadFaces must take in the same order.
    for (int i = 8; i >= 0; --i) Stream->WriteBuffer(&m[4 * static_cast<size_t>(i)], 4);
}

// The first block fills bytes 2 to 37 and the records then overwrite 0 to 35, so from the first
// block only CaptionDown's low half lasts. A stored 0xFFFF comes back as -1.
void TZEVCustomMMButton::ReadFaces(TStream* Stream) {
    TMMFaceImage m = MMFaceImage(FFaces, FCaptionDown);
    Stream->ReadBuffer(&m[2], 36);
    for (int i = 8; i >= 0; --i) Stream->ReadBuffer(&m[4 * static_cast<size_t>(i)], 4);
    MMFacesOfImage(m, FFaces);
    // Only CaptionDown's low half is stored; it is a small signed shift.
    FCaptionDown = static_cast<std::int16_t>(MMGetWord(&m[36]));
}

void TZEVCustomMMButton::ReadOldFaces(TStream* Stream) {
    // Sixteen words: eight records, then eight words two bytes into the table.
    TMMFaceImage m = MMFaceImage(FFaces, FCaptionDown);
    // The order of the loops matters: the second overwrites all but the first two bytes of what
    // this one read. Bytes 34 and 35 are in neither, so the ninth record keeps its current item
    // index.
    for (size_t i = 0; i < 8; ++i) Stream->ReadBuffer(&m[4 * i], 4);
    for (size_t i = 0; i < 8; ++i) Stream->ReadBuffer(&m[2 + 4 * i], 4);
    MMFacesOfImage(m, FFaces);
}

void TZEVCustomMMButton::DefineProperties(TFiler* Filer) {
    TZEVBaseGraphicButton::DefineProperties(Filer);
    // What older versions stored, read and never written.
    Filer->DefineProperty(
        "ButtonFaceIndices",
        [this](TReader* Reader) {
            // 64 bytes: the nine records; the rest belonged to that version's fields.
            std::array<Byte, 64> raw{};
            // All 64 bytes must be consumed, though only 36 are used, or the reader would go on in
            // the middle of this value.
            Reader->Stream()->ReadBuffer(raw.data(), raw.size());
            TMMFaceImage m = MMFaceImage(FFaces, FCaptionDown);
            std::memcpy(m.data(), raw.data(), 36);
            MMFacesOfImage(m, FFaces);
        },
        nullptr, false);
    Filer->DefineBinaryProperty(
        "ButtonFaceIndicesNew", [this](TStream* S) { ReadOldFaces(S); }, nullptr, false);
    Filer->DefineProperty(
        "ButtonFaceTransCol",
        [this](TReader* Reader) {
            Byte b[4];
            Reader->Stream()->ReadBuffer(b, 4);
            FTransColor = static_cast<TColor>(MMGetWord(b) | (static_cast<std::uint32_t>(MMGetWord(b + 2)) << 16));
        },
        nullptr, false);

    // The image list is stored as a global identifier, and only if ZEVIsGlobalIdent accepts it.
    // Reading goes through the setter, so the change link is connected too.
    Filer->DefineProperty(
        "ButtonFace", [this](TReader* Reader) { SetButtonFaceImageList(ZEVReadGlobalIdent(Reader)); },
        [this](TWriter* Writer) { ZEVWriteGlobalIdent(Writer, FFaceList); }, ZEVIsGlobalIdent(FFaceList));
    Filer->DefineBinaryProperty(
        "ButtonFaceIndicesNew2", [this](TStream* S) { ReadFaces(S); }, [this](TStream* S) { WriteFaces(S); },
        true);
    Filer->DefineBinaryProperty(
        "ButtonFaceTransColNew",
        [this](TStream* S) {
            Byte b[4];
            S->ReadBuffer(b, 4);
            FTransColor = static_cast<TColor>(MMGetWord(b) | (static_cast<std::uint32_t>(MMGetWord(b + 2)) << 16));
        },
        [this](TStream* S) {
            // The low word goes first: 0xFF8040 is written as 40 80 FF 00, the order in which both
            // colour readers put it together.
            const auto c = static_cast<std::uint32_t>(FTransColor);
            Byte b[4];
            MMPutWord(b, static_cast<Word>(c));
            MMPutWord(b + 2, static_cast<Word>(c >> 16));
            S->WriteBuffer(b, 4);
        },
        true);
}
