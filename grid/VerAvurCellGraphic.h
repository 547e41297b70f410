#pragma once
// TCellGraphic: the one object a grid cell may carry besides its text (a check box, a
// radio group, a push button, a comment, a progress bar or pie, a bitmap, picture, icon
// or image-list image, a row of images, rotated text, a text marker or a tree node mark).
// It hangs on the cell's property record, which owns it.
//
// Its two slots hold, by kind, an object or a colour: a progress bar keeps its colours
// there, a picture cell its picture. A slot says which it holds; a colour is never read
// as an object or the other way round.
#include <variant>

#include "grid/VerObjIntList.h"
#include "platform/gfx/Colors.h"
#include "platform/rtl/Geometry.h"
#include "platform/rtl/Object.h"

class TBitmap;
class TFilePicture;
class TIcon;
class TPicture;
class TStrings;

enum TCellType : Byte {
    ctBitmap, ctIcon, ctNone, ctImageList, ctCheckBox, ctDataCheckBox, ctRotated, ctDataImage, ctNode, ctRadio,
    ctEmpty, ctImages, ctPicture, ctFilePicture, ctValue, ctProgress, ctComment, ctButton, ctBitButton,
    ctVirtCheckBox, ctProgressPie, ctSummary
};
// Before/after the text and under/above it place the object beside the cell text, which
// keeps its own room; full stretches it over the cell's width or height.
enum TCellHAlign : Byte { haLeft, haRight, haCenter, haBeforeText, haAfterText, haFull };
enum TCellVAlign : Byte { vaTop, vaBottom, vaCenter, vaUnderText, vaAboveText, vaFull };
// How a picture fits its cell.
enum TStretchMode : Integer { noStretch, Stretch, StretchWithAspectRatio, Shrink, ShrinkWithAspectRatio };

// One slot of a cell object: empty, an object or a colour.
class TCellSlot {
public:
    TObject* Object() const {
        const auto* P = std::get_if<TObject*>(&FValue);
        return P != nullptr ? *P : nullptr;
    }
    // The colour held; Default when the slot holds none.
    TColor Color(TColor Default = clNone) const {
        const auto* C = std::get_if<TColor>(&FValue);
        return C != nullptr ? *C : Default;
    }
    bool HoldsColor() const { return std::holds_alternative<TColor>(FValue); }
    void SetObject(TObject* Value) { FValue = Value; }
    void SetColor(TColor Value) { FValue = Value; }
    void Clear() { FValue = std::monostate{}; }

private:
    std::variant<std::monostate, TObject*, TColor> FValue;
};

class TCellGraphic : public TPersistent {
public:
    // Frees the objects it made (CellCreated) and always the image index list of a row
    // of images; objects handed in by the caller stay the caller's.
    ~TCellGraphic() override;
    // Copies the twelve fields other than the slots.
    void Assign(TPersistent* Source) override;

    TCellType CellType() const { return FCellType; }
    void SetCellType(TCellType Value) { FCellType = Value; }
    TCellSlot& CellObjectSlot() { return FObjectSlot; }
    const TCellSlot& CellObjectSlot() const { return FObjectSlot; }
    TCellSlot& CellIconSlot() { return FIconSlot; }
    const TCellSlot& CellIconSlot() const { return FIconSlot; }
    TCellVAlign CellVAlign() const { return FCellVAlign; }
    void SetCellVAlign(TCellVAlign Value) { FCellVAlign = Value; }
    TCellHAlign CellHAlign() const { return FCellHAlign; }
    void SetCellHAlign(TCellHAlign Value) { FCellHAlign = Value; }
    // Per kind: image index, width and height of a button, radio selection, margin,
    // node span, text colour on a four-colour bar.
    Integer CellIndex() const { return FCellIndex; }
    void SetCellIndex(Integer Value) { FCellIndex = Value; }
    bool CellTransparent() const { return FCellTransparent; }
    void SetCellTransparent(bool Value) { FCellTransparent = Value; }
    bool CellCreated() const { return FCellCreated; }
    void SetCellCreated(bool Value) { FCellCreated = Value; }
    // Per kind: checked, pressed, items side by side, contracted, four-colour bar.
    bool CellBoolean() const { return FCellBoolean; }
    void SetCellBoolean(bool Value) { FCellBoolean = Value; }
    // Per kind: angle, stretch mode, item count, value, colour, row.
    Integer CellAngle() const { return FCellAngle; }
    void SetCellAngle(Integer Value) { FCellAngle = Value; }
    // Buttons: where the painter last drew the button in its cell, x + y * 65536.
    double CellValue() const { return FCellValue; }
    void SetCellValue(double Value) { FCellValue = Value; }
    // A marker: the first marked character (0: none) and how many are marked.
    SmallInt CellErrFrom() const { return FCellErrFrom; }
    void SetCellErrFrom(SmallInt Value) { FCellErrFrom = Value; }
    SmallInt CellErrLen() const { return FCellErrLen; }
    void SetCellErrLen(SmallInt Value) { FCellErrLen = Value; }
    // A button's caption, a comment's text.
    const String& CellText() const { return FCellText; }
    void SetCellText(const String& Value) { FCellText = Value; }

    // The objects in the slots, as the kind holds them (null otherwise).
    TBitmap* Bitmap() const;        // ctBitmap; the glyph of ctBitButton
    TIcon* Icon() const;            // ctIcon
    TPicture* Picture() const;      // ctPicture
    TFilePicture* FilePicture() const;  // ctFilePicture
    TStrings* RadioItems() const;   // ctRadio
    TIntList* Images() const;       // ctImages

    // Each setter makes the graphic of its kind with the fields of that kind. An object
    // handed in stays the caller's; one the graphic held and made is freed first.
    void SetBitmap(TBitmap* ABitmap, bool Transparent, TCellHAlign HAlign, TCellVAlign VAlign);
    void SetButton(int Width, int Height, const String& Caption, TCellHAlign HAlign, TCellVAlign VAlign);
    void SetBitButton(int Width, int Height, const String& Caption, TBitmap* Glyph, TCellHAlign HAlign,
                      TCellVAlign VAlign);
    void SetPicture(TPicture* APicture, bool Transparent, TStretchMode StretchMode, int Margin, TCellHAlign HAlign,
                    TCellVAlign VAlign);
    void SetFilePicture(TFilePicture* APicture, bool Transparent, TStretchMode StretchMode, int Margin,
                        TCellHAlign HAlign, TCellVAlign VAlign);
    void SetCheckBox(bool State, bool Data, bool Transparent, TCellHAlign HAlign, TCellVAlign VAlign);
    void SetIcon(TIcon* AIcon, TCellHAlign HAlign, TCellVAlign VAlign);
    void SetDataImage(int Index, TCellHAlign HAlign, TCellVAlign VAlign);
    // A new image index list for cell (ACol, ARow), owned; OnChange tells its changes.
    void SetMultiImage(int ACol, int ARow, int Direction, TCellHAlign HAlign, TCellVAlign VAlign,
                       TIntListChangeEvent OnChange);
    void SetImageIdx(int Index, TCellHAlign HAlign, TCellVAlign VAlign);
    // Rotated text at Angle degrees, brought into 0..360 (360 stays 360).
    void SetAngle(int Angle);

    // The size a picture takes in a Width x Height area, by the stretch mode and less
    // the margin; Current for kinds other than pictures.
    TPoint GetPictureSize(int Width, int Height, TPoint Current = {}) const;

private:
    // Frees the objects the graphic made and empties both slots.
    void ReleaseObjects();

    TCellType FCellType = ctNone;
    TCellSlot FObjectSlot;
    TCellSlot FIconSlot;
    TCellVAlign FCellVAlign = vaTop;
    TCellHAlign FCellHAlign = haLeft;
    Integer FCellIndex = 0;
    bool FCellTransparent = false;
    bool FCellCreated = false;
    bool FCellBoolean = false;
    Integer FCellAngle = 0;
    double FCellValue = 0;
    SmallInt FCellErrFrom = 0;
    SmallInt FCellErrLen = 0;
    String FCellText;
};
