#pragma once
// A windowless button whose whole face is a picture of an image list, one picture per
// button state, with an optional caption on top. Pixels of the transparent colour are
// not part of the button: a click there does nothing.
#include <memory>

#include "controls/ZEVSpeedButton.h"
#include "controls/base/ZEVButtonBase.h"
#include "controls/base/ZEVGraph.h"

class TZEVChangeLink;
class TZEVCustomImageList;

class TZEVCustomMMButton : public TZEVBaseGraphicButton {
public:
    explicit TZEVCustomMMButton(TComponent* AOwner);
    ~TZEVCustomMMButton() override;
    const TPropList& PublishedProperties() const override;

    TZEVCustomImageList* ButtonFaceImageList() const { return FFaceList; }
    void SetButtonFaceImageList(TZEVCustomImageList* Value);
    // One state's face; the button repaints when it is the state it is in.
    void SetButtonFaceIndex(TZEVButtonState State, TZEVButtonFaceIndex Face);
    // Packed as item index x 65536 + list index.
    Integer GetButtonFaceIndex(TZEVButtonState State) const;
    const TZEVButtonFaceTable& GetButtonFaceIndices() const { return FFaces; }
    void SetButtonFaceIndices(const TZEVButtonFaceTable& Value);
    // The faces of the other states from those of bsUp and bsDown.
    void Synchronize(bool Flag);
    // The transparent colour becomes that of the bsUp face's picture.
    void SetTransCol();
    TColor TransColor() const { return FTransColor; }

    // The caption's shift in the pressed states.
    Integer CaptionDown() const { return FCaptionDown; }
    void SetCaptionDown(Integer Value) { FCaptionDown = Value; }
    TZEVBitmapStyle ButtonFaceStyle() const { return FButtonFaceStyle; }
    void SetButtonFaceStyle(TZEVBitmapStyle Value);
    // Drawn without palettes and the draw-quality flag.
    bool QuickDraw() const { return FQuickDraw; }
    void SetQuickDraw(bool Value);
    // The face is drawn transparently even on an opaque button.
    bool ForceTransparent() const { return FForceTransparent; }
    void SetForceTransparent(bool Value);
    // Where the last face was drawn; empty before the first paint and when none was.
    const TRect& HitRect() const { return FHitRect; }

    bool GetEmpty() override { return FFaceList == nullptr; }
    // The face list's palette of the current state's list index.
    HPALETTE GetPalette();
    void DefineProperties(TFiler* Filer) override;

protected:
    virtual void GetButtonFaceIMLChange(TObject* Sender);
    bool IsCustom() override { return ImageList() == nullptr; }
    bool IsImageFaced() override { return true; }
    bool VerifyTransparency(int X, int Y) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Paint() override;

private:
    // The face drawn in the current state, after the fall-backs; false when none is.
    bool CurrentFace(TZEVButtonFaceIndex& Face);
    bool ValidFace(const TZEVButtonFaceIndex& Face) const;
    // The face table and CaptionDown's low half as the stream's 72 bytes, and back.
    void WriteFaces(TStream* Stream);
    void ReadFaces(TStream* Stream);
    void ReadOldFaces(TStream* Stream);

    TZEVCustomImageList* FFaceList = nullptr;
    std::unique_ptr<TZEVChangeLink> FFaceLink;
    TZEVButtonFaceTable FFaces{};
    Integer FCaptionDown = 1;
    bool FForceTransparent = true;
    bool FQuickDraw = false;
    TZEVBitmapStyle FButtonFaceStyle = sbNone;
    TColor FTransColor = static_cast<TColor>(0xFFFFFF);
    TRect FHitRect;
};
