// The grid's cell objects: making, finding and removing them, check boxes, radio groups,
// buttons, comments and markers, progress indicators, pictures and images, rotated
// text, and the room an object takes in its cell.
#include "grid/VerAvur.h"

#include <algorithm>

#include "grid/VerObjFilePicture.h"
#include "platform/gfx/ImageList.h"
#include "platform/gfx/Picture.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/StringList.h"

namespace {

// The default colour of a comment's mark: the grid's comment colour applies.
constexpr TColor GridCommentColor = 0x1FFFFFFF;

// A ctCheckBox keeps its state in its own object, while the two data kinds read and write it as
// the text of the cell. The code below therefore asks for this group first and then branches on
// ctCheckBox.
bool IsCheckBoxKind(TCellType T) { return T == ctCheckBox || T == ctDataCheckBox || T == ctVirtCheckBox; }
bool IsDataCheckBoxKind(TCellType T) { return T == ctDataCheckBox || T == ctVirtCheckBox; }

}  // namespace

// ---- store primitives ----

TCellGraphic* TRedIzevozUvuv::CreateCellGraphic(int ACol, int ARow) {
    // The object is put into the cell still unconfigured, and callers set its type and fields on
    // the returned pointer. Calling this for a cell that already has an object replaces it, so
    // settings to be kept must be changed on the existing object instead.
    auto* Graphic = new TCellGraphic;
    // The record frees the object it held before.
    SetGraphicObjectEx(ACol, ARow, Graphic);
    // ACol names the column that holds the data. Where RemapColInv gives another index, the cell
    // is shown there and that place needs a repaint too.
    if (RemapColInv(ACol) != ACol) RepaintCell(RemapColInv(ACol), ARow);
    return Graphic;
}

TCellGraphic* TRedIzevozUvuv::GetCellGraphic(int ACol, int ARow) {
    if (ACol < 0 || ARow < 0) return nullptr;
    // The cast gives null both for a cell without an object and for an object of another class, so
    // callers need a single null test.
    return dynamic_cast<TCellGraphic*>(GetGraphicObjectEx(ACol, ARow));
}

bool TRedIzevozUvuv::FreeCellGraphic(int ACol, int ARow) {
    // False means there was no cell graphic to free. An object of another class also ends here and
    // stays in its cell.
    if (GetCellGraphic(ACol, ARow) == nullptr) return false;
    // Frees the object when the record owns it, as it owns every one the grid made.
    GetCellProperties(ACol, ARow)->SetGraphicObject(nullptr);
    return true;
}

bool TRedIzevozUvuv::RemoveCellGraphic(int ACol, int ARow, TCellType CellType) {
    // The type has to match before anything is freed, so that removing an icon, say, cannot take
    // away a check box that has since replaced it.
    if (GetCellType(ACol, ARow) != CellType) return false;
    return FreeCellGraphic(ACol, ARow);
}

TCellType TRedIzevozUvuv::GetCellType(int ACol, int ARow) {
    TCellGraphic* G = GetCellGraphic(ACol, ARow);
    // ctEmpty has two meanings: no object at all, or an object made by AddMarker just to carry a
    // marker. Use GetCellGraphic to tell them apart.
    return G != nullptr ? G->CellType() : ctEmpty;
}

namespace {
template <class Test>
bool BaseCellIs(TRedIzevozUvuv* Grid, int ACol, int ARow, Test T) {
    // The question is put to the cell BaseCell gives, not to the one passed in. GetCheckBoxState,
    // ToggleCheck and ToggleRadio do not do this step, so a true answer here does not mean they
    // will find an object at the same ACol and ARow.
    TPoint B = Grid->BaseCell(ACol, ARow);
    return T(Grid->GetCellType(B.X, B.Y));
}
}  // namespace

bool TRedIzevozUvuv::HasCheckBox(int ACol, int ARow) { return BaseCellIs(this, ACol, ARow, IsCheckBoxKind); }

bool TRedIzevozUvuv::HasDataCheckBox(int ACol, int ARow) {
    return BaseCellIs(this, ACol, ARow, IsDataCheckBoxKind);
}

bool TRedIzevozUvuv::HasDataCell(int ACol, int ARow) {
    return BaseCellIs(this, ACol, ARow, [](TCellType T) { return IsDataCheckBoxKind(T) || T == ctDataImage; });
}

bool TRedIzevozUvuv::HasStaticEdit(int ACol, int ARow) {
    return BaseCellIs(this, ACol, ARow, [](TCellType T) { return IsCheckBoxKind(T) || T == ctRadio || T == ctButton; });
}

bool TRedIzevozUvuv::HasButton(int ACol, int ARow) {
    return BaseCellIs(this, ACol, ARow, [](TCellType T) { return T == ctButton || T == ctBitButton; });
}

bool TRedIzevozUvuv::HasDataImage(int ACol, int ARow) {
    return BaseCellIs(this, ACol, ARow, [](TCellType T) { return T == ctDataImage; });
}

bool TRedIzevozUvuv::IsRadio(int ACol, int ARow) {
    return BaseCellIs(this, ACol, ARow, [](TCellType T) { return T == ctRadio; });
}

// ---- check boxes ----

void TRedIzevozUvuv::AddCheckBox(int ACol, int ARow, bool State, bool Data) {
    // The grid's vertical alignment is translated once, when the box is added, and handed over as
    // the object's own; anything but centre and bottom becomes top.
    TCellVAlign VA = FVAlignment == vtaCenter ? vaCenter : FVAlignment == vtaBottom ? vaBottom : vaTop;
    CreateCellGraphic(ACol, ARow)->SetCheckBox(State, Data, true, haBeforeText, VA);
}

void TRedIzevozUvuv::RemoveCheckBox(int ACol, int ARow) {
    TCellType T = GetCellType(ACol, ARow);
    // A ctVirtCheckBox is left in place, though the state methods treat it as a check box.
    if (T != ctCheckBox && T != ctDataCheckBox) return;
    FreeCellGraphic(ACol, ARow);
    RepaintCell(ACol, ARow);
}

bool TRedIzevozUvuv::GetCheckBoxState(int ACol, int ARow, bool& State) {
    TCellGraphic* G = GetCellGraphic(ACol, ARow);
    if (G == nullptr || !IsCheckBoxKind(G->CellType())) return false;
    // For the data kinds, any text other than the one from GetCheckTrue counts as unchecked. State
    // is not written when the method returns false.
    if (G->CellType() == ctCheckBox)
        State = G->CellBoolean();
    else
        State = GetCellEx(ACol, ARow) == GetCheckTrue(ACol, ARow);
    return true;
}

bool TRedIzevozUvuv::SetCheckBoxState(int ACol, int ARow, bool State) {
    TCellGraphic* G = GetCellGraphic(ACol, ARow);
    if (G == nullptr || !IsCheckBoxKind(G->CellType())) return false;
    if (G->CellType() == ctCheckBox) {
        G->SetCellBoolean(State);
        RepaintCell(ACol, ARow);
    } else {
        // The state is stored as text, which GetCheckBoxState later compares with GetCheckTrue
        // again. The two have to agree on that text for the state to be read back.
        SetCellEx(ACol, ARow, State ? GetCheckTrue(ACol, ARow) : GetCheckFalse(ACol, ARow));
    }
    return true;
}

bool TRedIzevozUvuv::ToggleCheck(int ACol, int ARow, bool CheckReadOnly) {
    TCellGraphic* G = GetCellGraphic(ACol, ARow);
    if (G == nullptr || !IsCheckBoxKind(G->CellType())) return false;
    if (CheckReadOnly) {
        bool CanEdit = true;
        GetCellReadOnly(ACol, ARow, CanEdit);
        // The result tells whether the cell has a check box, not whether it changed, so a
        // read-only box also gives true.
        if (!CanEdit) return true;
    }
    if (G->CellType() == ctCheckBox) {
        G->SetCellBoolean(!G->CellBoolean());
    } else {
        const String True = GetCheckTrue(ACol, ARow);
        // Text that is neither the checked nor the unchecked value becomes checked. With "Y" and
        // "N" as the two values, "N" and an empty cell both turn into "Y", and "Y" turns into "N".
        SetCellEx(ACol, ARow, GetCellEx(ACol, ARow) == True ? GetCheckFalse(ACol, ARow) : True);
    }
    // Painting goes by the displayed column, whereas the object and the text were reached through
    // the data column.
    RepaintCell(RemapColInv(ACol), ARow);
    return true;
}

void TRedIzevozUvuv::CheckAll(int ACol) {
    // The loop starts below the fixed rows. Rows without a check box need no test here, since
    // SetCheckBoxState returns false for them and changes nothing.
    for (int r = GetFixedRowsEx(); r < GetRowCountEx(); ++r) SetCheckBoxState(ACol, r, true);
}

void TRedIzevozUvuv::UnCheckAll(int ACol) {
    for (int r = GetFixedRowsEx(); r < GetRowCountEx(); ++r) SetCheckBoxState(ACol, r, false);
}

TAlignment TRedIzevozUvuv::ResolvedAlignment(int ACol, int ARow) {
    // The low byte of the cell's alignment value is the horizontal alignment; the higher bits are
    // dropped before the cast.
    return TAlignment(GetCellAlignment(ACol, ARow) & 0xFF);
}

bool TRedIzevozUvuv::IsInCheckBox(int ACol, int ARow, int X, int Y) {
    TCellGraphic* G = GetCellGraphic(ACol, ARow);
    if (G == nullptr || !IsCheckBoxKind(G->CellType())) return false;
    // Without precise checking a hit anywhere in the cell counts as a hit on the box, and no
    // geometry is needed.
    if (!FMouseActions->PreciseCheckBoxCheck()) return true;
    const int Size = FControlLook->CheckSize();
    TRect R = CellRect(ACol, ARow);
    // Laid out right to left the cell is drawn mirrored about the client width.
    if (RightToLeftOrientation()) {
        R = MirroredRect(R);
        // Pixels run from 0 to the width less one, hence the extra 1: in a client 200 wide, X 0
        // becomes 199. The rectangle and the point must be mirrored together or the test below
        // compares two different layouts.
        X = ClientWidth() - 1 - X;
    }
    int Top = R.Top + 2;
    if (G->CellVAlign() == vaBottom) Top = R.Bottom - Size - 2;
    // For a cell from 100 to 120 and a box of 13 the centred top is 100 + 7 / 2 = 103, against 102
    // for top and 105 for bottom alignment.
    if (G->CellVAlign() == vaCenter) Top = R.Top + (R.Height() - Size) / 2;
    int Left = R.Left + 2;
    switch (ResolvedAlignment(ACol, ARow)) {
    case taRightJustify:
        Left = R.Right - Size - 2;
        break;
    case taCenter:
        Left = R.Left + (R.Width() - Size) / 2;
        break;
    default:
        break;
    }
    // The right and bottom edges are excluded, so a box of 13 pixels starting at 10 takes in 10 to
    // 22.
    return X >= Left && X < Left + Size && Y >= Top && Y < Top + Size;
}

// ---- radio groups ----

void TRedIzevozUvuv::AddRadio(int ACol, int ARow, int Direction, int Index, TStrings* Strings) {
    // A radio group borrows the general fields of the object: the angle holds the number of items,
    // the boolean is true for items side by side, and the index is the chosen item, negative when
    // the cell's text decides. The count is taken here, but ToggleRadio and RadioSize ask the list
    // itself.
    TCellGraphic* G = CreateCellGraphic(ACol, ARow);
    G->SetCellType(ctRadio);
    G->SetCellAngle(Strings != nullptr ? Strings->Count() : 0);
    G->SetCellBoolean(Direction != 0);
    G->SetCellIndex(Index);
    G->CellObjectSlot().SetObject(Strings);
}

TStringList* TRedIzevozUvuv::CreateRadio(int ACol, int ARow, int Direction, int Index) {
    auto* List = new TStringList;
    AddRadio(ACol, ARow, Direction, Index, List);
    // The flag has to be set after AddRadio, which puts a new object in the cell. It sets a list
    // made here apart from one that a caller hands to AddRadio.
    GetCellGraphic(ACol, ARow)->SetCellCreated(true);
    return List;
}

bool TRedIzevozUvuv::GetRadioIdx(int ACol, int ARow, int& Index) {
    TCellGraphic* G = GetCellGraphic(ACol, ARow);
    if (G == nullptr) return false;
    // Index is written for whatever object the cell has, so use it only when the method returns
    // true.
    Index = G->CellIndex();
    return G->CellType() == ctRadio;
}

bool TRedIzevozUvuv::SetRadioIdx(int ACol, int ARow, int Index) {
    TCellGraphic* G = CellGraphicToChange(ACol, ARow);
    if (G == nullptr) return false;
    G->SetCellIndex(Index);
    RepaintCell(ACol, ARow);
    return G->CellType() == ctRadio;
}

TStrings* TRedIzevozUvuv::GetRadioStrings(int ACol, int ARow) {
    TPoint B = BaseCell(ACol, ARow);
    TCellGraphic* G = GetCellGraphic(B.X, B.Y);
    return G != nullptr ? G->RadioItems() : nullptr;
}

void TRedIzevozUvuv::ToggleRadio(int ACol, int ARow, bool CheckReadOnly) {
    TCellGraphic* G = GetCellGraphic(ACol, ARow);
    if (G == nullptr || G->CellType() != ctRadio) return;
    if (CheckReadOnly) {
        bool CanEdit = true;
        GetCellReadOnly(ACol, ARow, CanEdit);
        if (!CanEdit) return;
    }
    TStrings* Items = G->RadioItems();
    const int Count = Items != nullptr ? Items->Count() : 0;
    int Next = G->CellIndex() + 1;
    // A negative index means that the choice follows the cell's text. Text matching no item gives
    // -1 + 1 = 0, so the first item comes next.
    if (G->CellIndex() < 0) Next = (Items != nullptr ? Items->IndexOf(GetCellEx(ACol, ARow)) : -1) + 1;
    // Wraps round at the end: with three items, index 2 gives 3 and then 0.
    if (Next >= Count) Next = 0;
    // A negative index stays negative, so that later toggles go on following the text.
    if (G->CellIndex() >= 0) G->SetCellIndex(Next);
    // A group without items has nothing to show.
    if (Next < Count) SetCellEx(ACol, ARow, Items->Strings(Next));
}

bool TRedIzevozUvuv::RemoveRadio(int ACol, int ARow) { return RemoveCellGraphic(ACol, ARow, ctRadio); }

// ---- push buttons ----

void TRedIzevozUvuv::AddButton(int ACol, int ARow, int Width, int Height, const String& Caption,
                               TCellHAlign HAlign, TCellVAlign VAlign) {
    CreateCellGraphic(ACol, ARow)->SetButton(Width, Height, Caption, HAlign, VAlign);
}

void TRedIzevozUvuv::AddBitButton(int ACol, int ARow, int Width, int Height, const String& Caption, TBitmap* Glyph,
                                  TCellHAlign HAlign, TCellVAlign VAlign) {
    CreateCellGraphic(ACol, ARow)->SetBitButton(Width, Height, Caption, Glyph, HAlign, VAlign);
}

TBitmap* TRedIzevozUvuv::CreateBitButton(int ACol, int ARow, int Width, int Height, const String& Caption,
                                         TCellHAlign HAlign, TCellVAlign VAlign) {
    auto* Glyph = new TBitmap;
    TCellGraphic* G = CreateCellGraphic(ACol, ARow);
    G->SetBitButton(Width, Height, Caption, Glyph, HAlign, VAlign);
    // CreateBitButton sets this flag and AddBitButton does not, which separates a glyph made here
    // from one the caller supplied. The returned glyph is the one in the cell, still blank for the
    // caller to fill.
    G->SetCellCreated(true);
    return Glyph;
}

void TRedIzevozUvuv::SetButtonText(int ACol, int ARow, const String& Caption) {
    // ACol is a displayed column here, unlike in the check box methods: RemapCol finds the
    // object's column, while RepaintCell takes ACol as it stands. PushButton and ButtonRect work
    // the same way.
    if (TCellGraphic* G = CellGraphicToChange(RemapCol(ACol), ARow)) {
        G->SetCellText(Caption);
        RepaintCell(ACol, ARow);
    }
}

void TRedIzevozUvuv::PushButton(int ACol, int ARow, bool Down) {
    if (TCellGraphic* G = CellGraphicToChange(RemapCol(ACol), ARow)) {
        // For a button the boolean field is the pressed state.
        G->SetCellBoolean(Down);
        RepaintCell(ACol, ARow);
    }
}

TRect TRedIzevozUvuv::ButtonRect(int ACol, int ARow) {
    TCellGraphic* G = GetCellGraphic(RemapCol(ACol), ARow);
    if (G == nullptr) return {};
    // Laid out right to left the button is placed in the cell as drawn, mirrored about the
    // client width, and its place on screen mirrored back.
    const bool Mirrored = RightToLeftOrientation();
    const TRect R = Mirrored ? MirroredRect(CellRect(ACol, ARow)) : CellRect(ACol, ARow);
    // Place and size are each packed into 32 bits, horizontal part in the low word and vertical
    // part in the high one. A place of 196613 is 3 * 65536 + 5, so 5 right and 3 down from the
    // cell's corner; a size of 1310780 is 20 * 65536 + 60, so 60 wide and 20 high. These fields
    // hold other things in other object types, so the cell should hold a button.
    const auto V = static_cast<Cardinal>(Round(G->CellValue()));
    const auto Size = static_cast<Cardinal>(G->CellIndex());
    TRect B;
    B.Left = R.Left + int(V & 0xFFFF);
    B.Top = R.Top + int(V >> 16);
    B.Right = B.Left + int(Size & 0xFFFF);
    B.Bottom = B.Top + int(Size >> 16);
    // Full alignment replaces the packed place and size in its direction, so it has to be applied
    // after they are unpacked.
    if (G->CellVAlign() == vaFull) {
        B.Top = R.Top;
        B.Bottom = R.Bottom;
    }
    if (G->CellHAlign() == haFull) {
        B.Left = R.Left;
        B.Right = R.Right;
    }
    return Mirrored ? MirroredRect(B) : B;
}

void TRedIzevozUvuv::RemoveButton(int ACol, int ARow) {
    // A cell holds one object, so the second removal is tried just when the first found no
    // ctButton.
    if (!RemoveCellGraphic(ACol, ARow, ctButton)) RemoveCellGraphic(ACol, ARow, ctBitButton);
}

// ---- comments and markers ----

void TRedIzevozUvuv::AddComment(int ACol, int ARow, const String& Text) {
    AddColorComment(ACol, ARow, Text, GridCommentColor);
}

void TRedIzevozUvuv::AddColorComment(int ACol, int ARow, const String& Text, TColor Color) {
    // A cell holding no more than a colour and a comment shares the record of that pair.
    TSharedCellView Key;
    if (ACol >= 0 && ARow >= 0 && SharedSettingsOf(ACol, ARow, Key)) {
        // Only the comment's fields are changed, so a colour that SharedSettingsOf found in the
        // cell is carried into the new shared record.
        Key.HasComment = true;
        Key.Comment = Text;
        Key.CommentColor = Color;
        // Without a shared record for this key the method goes on to give the cell an object of
        // its own.
        if (TCellProperties* Shared = SharedRecordOf(Key, ACol)) {
            // As a new object does: an empty cell is repainted, and so is its display cell.
            const bool Repaint = HasParent() && CellText(ACol, ARow).empty();
            PutSharedRecord(ACol, ARow, Shared);
            if (Repaint) RepaintCell(ACol, ARow);
            if (RemapColInv(ACol) != ACol) RepaintCell(RemapColInv(ACol), ARow);
            return;
        }
    }
    TCellGraphic* G = CreateCellGraphic(ACol, ARow);
    G->SetCellType(ctComment);
    G->SetCellHAlign(haLeft);
    G->SetCellVAlign(vaTop);
    G->SetCellText(Text);
    // A comment has no rotation, so its colour is kept in the angle field.
    G->SetCellAngle(Color);
}

void TRedIzevozUvuv::SetCommentAndColor(int ACol, int ARow, const String& Text, TColor Brush) {
    TSharedCellView Key;
    if (ACol >= 0 && ARow >= 0 && SharedSettingsOf(ACol, ARow, Key)) {
        // Colour and comment go into one key, so that the cell moves to its final record in one
        // step and not by way of a record with just one of them.
        Key.Brush = Brush;
        Key.HasComment = true;
        Key.Comment = Text;
        Key.CommentColor = GridCommentColor;
        if (TCellProperties* Shared = SharedRecordOf(Key, ACol)) {
            // Equal settings lead to the same record, so a cell that already has it needs no new
            // assignment. It is still repainted.
            if (CellSettings(ACol, ARow) != Shared) PutSharedRecord(ACol, ARow, Shared);
            RepaintCellSettings(ACol, ARow);
            return;
        }
    }
    // The separate way sets the comment first, then the colour, each through its own method.
    AddComment(ACol, ARow, Text);
    SetColors(ACol, ARow, Brush);
}

void TRedIzevozUvuv::SetCellsWithCommentAndColor(int FirstCol, int ARow, std::span<const std::string_view> Texts,
                                                 std::span<const std::string_view> Comments,
                                                 std::span<const TColor> Brushes) {
    const std::size_t n = Texts.size();
    // Cells holding nothing yet take a shared record each, with their texts, in one step.
    TCellProperties* records[MaxCellRun];
    // The quick way needs the row to be empty from FirstCol on, since it replaces the cells'
    // records without looking at earlier settings. The limit of MaxCellRun is the size of the
    // array above.
    bool empty = FirstCol >= 0 && ARow >= 0 && n <= MaxCellRun && Comments.size() == n && Brushes.size() == n &&
                 RowEmptyFrom(FirstCol, ARow);
    // Records are collected before any cell is touched. If one cannot be had, the loop ends and
    // the whole run is written cell by cell below, with nothing half done.
    for (std::size_t i = 0; empty && i < n; ++i) {
        const TSharedCellView key{Brushes[i], true, GridCommentColor, Comments[i]};
        records[i] = SharedRecordOf(key, FirstCol + static_cast<int>(i));
        empty = records[i] != nullptr;
    }
    if (!empty) {
        for (std::size_t i = 0; i < n; ++i) {
            const int col = FirstCol + static_cast<int>(i);
            SetCells(col, ARow, String(Texts[i]));
            SetCommentAndColor(col, ARow, String(Comments[i]), Brushes[i]);
        }
        return;
    }
    SetSharedCellRun(FirstCol, ARow, Texts, {records, n});
    if (!HandleAllocated() || !IsWindowVisible(Handle())) return;  // nothing is marked to repaint
    for (std::size_t i = 0; i < n; ++i) RepaintCellSettings(FirstCol + static_cast<int>(i), ARow);
}

void TRedIzevozUvuv::RepaintCellSettings(int ACol, int ARow) {
    RepaintCell(ACol, ARow);
    // A column may be shown under an index given by either mapping. Each is repainted when it
    // differs from ACol, which has already been done.
    if (DisplColIndex(ACol) != ACol) RepaintCell(DisplColIndex(ACol), ARow);
    if (RemapColInv(ACol) != ACol) RepaintCell(RemapColInv(ACol), ARow);
}

bool TRedIzevozUvuv::IsComment(int ACol, int ARow, String& Text) {
    TCellGraphic* G = GetCellGraphic(ACol, ARow);
    // Text is left as it was when there is no comment. ShowHintProc relies on this to keep a hint
    // it has already found.
    if (G == nullptr || G->CellType() != ctComment) return false;
    Text = G->CellText();
    return true;
}

bool TRedIzevozUvuv::RemoveComment(int ACol, int ARow) {
    TSharedCellView Key;
    if (ACol >= 0 && ARow >= 0 && HasCellProperties(ACol, ARow) && SharedSettingsOf(ACol, ARow, Key)) {
        if (!Key.HasComment) return false;
        // Every comment field is cleared, not just the flag, so that the key equals that of a cell
        // which never had a comment and keeps nothing but the colour.
        Key.HasComment = false;
        Key.CommentColor = 0;
        Key.Comment = {};
        if (TCellProperties* Shared = SharedRecordOf(Key)) {
            PutSharedRecord(ACol, ARow, Shared);
            return true;
        }
    }
    return RemoveCellGraphic(ACol, ARow, ctComment);
}

void TRedIzevozUvuv::AddMarker(int ACol, int ARow, int From, int Length) {
    // Cells with equal comments and colours can share a record, so an object about to be written
    // is fetched through CellGraphicToChange. Writing to the one from GetCellGraphic could show
    // the marker in other cells as well.
    TCellGraphic* G = CellGraphicToChange(ACol, ARow);
    if (G == nullptr) {
        G = CreateCellGraphic(ACol, ARow);
        // The new object does nothing but carry the marker; RemoveMarker knows it by this type. A
        // cell that already has an object keeps it and gets the marker in addition.
        G->SetCellType(ctEmpty);
    }
    // Both values are stored in 16 bits, so they must not exceed 32767.
    G->SetCellErrFrom(SmallInt(From));
    G->SetCellErrLen(SmallInt(Length));
    RepaintCell(ACol, ARow);
}

void TRedIzevozUvuv::RemoveMarker(int ACol, int ARow) {
    TCellGraphic* G = CellGraphicToChange(ACol, ARow);
    if (G == nullptr) return;
    // An object of this type was there for the marker alone and goes with it. Any other object
    // stays, and just its marker is set to zero.
    if (G->CellType() == ctEmpty) {
        FreeCellGraphic(ACol, ARow);
        return;
    }
    G->SetCellErrFrom(0);
    G->SetCellErrLen(0);
}

void TRedIzevozUvuv::GetMarker(int ACol, int ARow, int& From, int& Length) {
    // Zero for both stands for no marker, whether the cell has no object or has one without a
    // marker.
    From = 0;
    Length = 0;
    if (TCellGraphic* G = GetCellGraphic(ACol, ARow)) {
        From = G->CellErrFrom();
        Length = G->CellErrLen();
    }
}

// ---- progress indicators ----

void TRedIzevozUvuv::AddProgress(int ACol, int ARow, TColor Color, TColor BackColor) {
    TCellGraphic* G = CreateCellGraphic(ACol, ARow);
    G->SetCellType(ctProgress);
    G->SetCellHAlign(haLeft);
    G->SetCellVAlign(vaTop);
    // A progress bar has no object or icon to point to, so these two slots hold its colours
    // instead. The boolean says whether text colours are set as well.
    G->CellObjectSlot().SetColor(Color);
    G->CellIconSlot().SetColor(BackColor);
    G->SetCellBoolean(false);
}

void TRedIzevozUvuv::AddProgressEx(int ACol, int ARow, TColor Color, TColor TextColor, TColor BackColor,
                                   TColor BackTextColor) {
    AddProgress(ACol, ARow, Color, BackColor);
    // AddProgress must run first: it makes the object and clears the boolean, which is set again
    // below once the two text colours are in the index and angle fields.
    TCellGraphic* G = GetCellGraphic(ACol, ARow);
    G->SetCellIndex(TextColor);
    G->SetCellAngle(BackTextColor);
    G->SetCellBoolean(true);
}

bool TRedIzevozUvuv::RemoveProgress(int ACol, int ARow) { return RemoveCellGraphic(ACol, ARow, ctProgress); }

void TRedIzevozUvuv::AddProgressPie(int ACol, int ARow, TColor Color, int Value) {
    TCellGraphic* G = CreateCellGraphic(ACol, ARow);
    G->SetCellType(ctProgressPie);
    G->SetCellHAlign(haBeforeText);
    G->SetCellVAlign(vaTop);
    G->CellObjectSlot().SetColor(Color);
    // The pie's value is kept in the angle field as given, with no limit applied here.
    G->SetCellAngle(Value);
}

void TRedIzevozUvuv::SetProgressPie(int ACol, int ARow, int Value) {
    TCellGraphic* G = GetCellGraphic(ACol, ARow);
    // The type test matters because the angle field is shared: in a comment it is the colour, in a
    // radio group the number of items, in rotated text the angle.
    if (G == nullptr || G->CellType() != ctProgressPie) return;
    G->SetCellAngle(Value);
    RepaintCell(ACol, ARow);
}

bool TRedIzevozUvuv::RemoveProgressPie(int ACol, int ARow) {
    return RemoveCellGraphic(ACol, ARow, ctProgressPie);
}

// ---- pictures, icons and images ----

void TRedIzevozUvuv::AddBitmap(int ACol, int ARow, TBitmap* ABitmap, bool Transparent, TCellHAlign HAlign,
                               TCellVAlign VAlign) {
    CreateCellGraphic(ACol, ARow)->SetBitmap(ABitmap, Transparent, HAlign, VAlign);
}

TBitmap* TRedIzevozUvuv::CreateBitmap(int ACol, int ARow, bool Transparent, TCellHAlign HAlign,
                                      TCellVAlign VAlign) {
    // The Create methods for bitmaps, pictures and icons share one pattern: make a blank object,
    // attach it to a new cell graphic, flag it with SetCellCreated and return it for the caller to
    // fill. Their Add counterparts attach the caller's object and leave the flag alone.
    auto* Bitmap = new TBitmap;
    TCellGraphic* G = CreateCellGraphic(ACol, ARow);
    G->SetBitmap(Bitmap, Transparent, HAlign, VAlign);
    G->SetCellCreated(true);
    return Bitmap;
}

void TRedIzevozUvuv::AddPicture(int ACol, int ARow, TPicture* APicture, bool Transparent, TStretchMode StretchMode,
                                int Margin, TCellHAlign HAlign, TCellVAlign VAlign) {
    CreateCellGraphic(ACol, ARow)->SetPicture(APicture, Transparent, StretchMode, Margin, HAlign, VAlign);
}

TPicture* TRedIzevozUvuv::CreatePicture(int ACol, int ARow, bool Transparent, TStretchMode StretchMode, int Margin,
                                        TCellHAlign HAlign, TCellVAlign VAlign) {
    auto* Picture = new TPicture;
    TCellGraphic* G = CreateCellGraphic(ACol, ARow);
    G->SetPicture(Picture, Transparent, StretchMode, Margin, HAlign, VAlign);
    G->SetCellCreated(true);
    return Picture;
}

void TRedIzevozUvuv::AddFilePicture(int ACol, int ARow, TFilePicture* APicture, bool Transparent,
                                    TStretchMode StretchMode, int Margin, TCellHAlign HAlign, TCellVAlign VAlign) {
    CreateCellGraphic(ACol, ARow)->SetFilePicture(APicture, Transparent, StretchMode, Margin, HAlign, VAlign);
}

TFilePicture* TRedIzevozUvuv::CreateFilePicture(int ACol, int ARow, bool Transparent, TStretchMode StretchMode,
                                                int Margin, TCellHAlign HAlign, TCellVAlign VAlign) {
    auto* Picture = new TFilePicture;
    TCellGraphic* G = CreateCellGraphic(ACol, ARow);
    G->SetFilePicture(Picture, Transparent, StretchMode, Margin, HAlign, VAlign);
    G->SetCellCreated(true);
    return Picture;
}

void TRedIzevozUvuv::AddIcon(int ACol, int ARow, TIcon* AIcon, TCellHAlign HAlign, TCellVAlign VAlign) {
    CreateCellGraphic(ACol, ARow)->SetIcon(AIcon, HAlign, VAlign);
}

TIcon* TRedIzevozUvuv::CreateIcon(int ACol, int ARow, TCellHAlign HAlign, TCellVAlign VAlign) {
    auto* Icon = new TIcon;
    TCellGraphic* G = CreateCellGraphic(ACol, ARow);
    G->SetIcon(Icon, HAlign, VAlign);
    G->SetCellCreated(true);
    return Icon;
}

void TRedIzevozUvuv::AddImageIdx(int ACol, int ARow, int Index, TCellHAlign HAlign, TCellVAlign VAlign) {
    // Without an image list the call does nothing, and an object already in the cell stays. The
    // next two methods do the same.
    if (FGridImages == nullptr) return;
    CreateCellGraphic(ACol, ARow)->SetImageIdx(Index, HAlign, VAlign);
}

void TRedIzevozUvuv::AddDataImage(int ACol, int ARow, int Index, TCellHAlign HAlign, TCellVAlign VAlign) {
    if (FGridImages == nullptr) return;
    CreateCellGraphic(ACol, ARow)->SetDataImage(Index, HAlign, VAlign);
}

void TRedIzevozUvuv::AddMultiImage(int ACol, int ARow, int Direction, TCellHAlign HAlign, TCellVAlign VAlign) {
    if (FGridImages == nullptr) return;
    // The callback holds a plain pointer to the grid, so the image list of the cell must not
    // report changes after the grid is gone. It leads to MultiImageChanged, which turns the data
    // column into the displayed one before repainting.
    CreateCellGraphic(ACol, ARow)->SetMultiImage(ACol, ARow, Direction, HAlign, VAlign,
                                                 [this](TIntList* Sender, int C, int R) { MultiImageChanged(Sender, C, R); });
}

void TRedIzevozUvuv::MultiImageChanged(TIntList*, int ACol, int ARow) { RepaintCell(RemapColInv(ACol), ARow); }

TBitmap* TRedIzevozUvuv::GetBitmap(int ACol, int ARow) {
    TCellGraphic* G = GetCellGraphic(ACol, ARow);
    // Only a ctBitmap cell answers; the glyph of a bitmap button is not returned here.
    return G != nullptr && G->CellType() == ctBitmap ? G->Bitmap() : nullptr;
}

TPicture* TRedIzevozUvuv::GetPicture(int ACol, int ARow) {
    TCellGraphic* G = GetCellGraphic(ACol, ARow);
    return G != nullptr ? G->Picture() : nullptr;
}

TFilePicture* TRedIzevozUvuv::GetFilePicture(int ACol, int ARow) {
    TCellGraphic* G = GetCellGraphic(ACol, ARow);
    return G != nullptr ? G->FilePicture() : nullptr;
}

bool TRedIzevozUvuv::GetImageIdx(int ACol, int ARow, int& Index) {
    if (FGridImages == nullptr) return false;
    TCellGraphic* G = GetCellGraphic(ACol, ARow);
    // A ctDataImage does not count. Index is left unchanged whenever the result is false.
    if (G == nullptr || G->CellType() != ctImageList) return false;
    Index = G->CellIndex();
    return true;
}

TIntList* TRedIzevozUvuv::GetCellImages(int ACol, int ARow) {
    TCellGraphic* G = GetCellGraphic(ACol, ARow);
    return G != nullptr ? G->Images() : nullptr;
}

bool TRedIzevozUvuv::RemoveBitmap(int ACol, int ARow) { return RemoveCellGraphic(ACol, ARow, ctBitmap); }
bool TRedIzevozUvuv::RemovePicture(int ACol, int ARow) { return RemoveCellGraphic(ACol, ARow, ctPicture); }
bool TRedIzevozUvuv::RemoveFilePicture(int ACol, int ARow) { return RemoveCellGraphic(ACol, ARow, ctFilePicture); }
bool TRedIzevozUvuv::RemoveIcon(int ACol, int ARow) { return RemoveCellGraphic(ACol, ARow, ctIcon); }
bool TRedIzevozUvuv::RemoveImageIdx(int ACol, int ARow) { return RemoveCellGraphic(ACol, ARow, ctImageList); }
bool TRedIzevozUvuv::RemoveDataImage(int ACol, int ARow) { return RemoveCellGraphic(ACol, ARow, ctDataImage); }

void TRedIzevozUvuv::RemoveMultiImage(int ACol, int ARow) {
    if (RemoveCellGraphic(ACol, ARow, ctImages)) RepaintCell(ACol, ARow);
}

Int64 TRedIzevozUvuv::GetCellImageIdx(int ACol, int ARow) {
    TCellGraphic* G = GetCellGraphic(ACol, ARow);
    if (G == nullptr) return -1;
    // The meaning of the result depends on the type: an index for a list image, but the address of
    // the object for a bitmap or an icon, which is good for telling images apart and not for
    // looking one up. Data images and all other types give -1.
    switch (G->CellType()) {
    case ctImageList:
        return G->CellIndex();
    case ctBitmap:
        return static_cast<Int64>(reinterpret_cast<std::intptr_t>(G->CellObjectSlot().Object()));
    case ctIcon:
        return static_cast<Int64>(reinterpret_cast<std::intptr_t>(G->CellIconSlot().Object()));
    default:
        return -1;
    }
}

// ---- rotated text ----

void TRedIzevozUvuv::AddRotated(int ACol, int ARow, SmallInt Angle, const String& Text) {
    CreateCellGraphic(ACol, ARow)->SetAngle(Angle);
    // The text belongs to the cell and not to the object, so it is written separately, after the
    // object is in place.
    SetCellEx(ACol, ARow, Text);
}

void TRedIzevozUvuv::SetRotated(int ACol, int ARow, SmallInt Angle) {
    TCellGraphic* G = CellGraphicToChange(ACol, ARow);
    // An object already in the cell is kept and given the angle, whereas AddRotated replaces it.
    if (G == nullptr) G = CreateCellGraphic(ACol, ARow);
    G->SetAngle(Angle);
}

bool TRedIzevozUvuv::IsRotated(int ACol, int ARow, int& Angle) {
    TCellGraphic* G = GetCellGraphic(ACol, ARow);
    // Angle is set only for a ctRotated cell and is otherwise left alone.
    if (G == nullptr || G->CellType() != ctRotated) return false;
    Angle = G->CellAngle();
    return true;
}

bool TRedIzevozUvuv::RemoveRotated(int ACol, int ARow) { return RemoveCellGraphic(ACol, ARow, ctRotated); }

// ---- the room a cell object takes ----

namespace {

// Width and height of image number 0 of a list (every image of a list has one size).
TPoint ImageSize(TImageList* Images) {
    return Images != nullptr ? TPoint{Images->Width(), Images->Height()} : TPoint{0, 0};
}

// Items side by side: their widths each with the room of a button; stacked: the widest
// such item and one text line per item.
TPoint RadioSize(TCanvas* C, TCellGraphic* G) {
    TStrings* Items = G->RadioItems();
    const int Count = Items != nullptr ? Items->Count() : 0;
    const int LineHeight = C->TextHeight("gh");
    TPoint Size{0, 0};
    if (G->CellBoolean()) {
        // Texts 30 and 40 wide give 42 + 52 = 94 by one line here; stacked, the same items give 52
        // by two lines.
        for (int i = 0; i < Count; ++i) Size.X += C->TextWidth(Items->Strings(i)) + 12;
        Size.Y = LineHeight;
    } else {
        // A stacked group without items still measures 12 wide, with a height of 0.
        Size.X = 12;
        for (int i = 0; i < Count; ++i) Size.X = std::max(Size.X, C->TextWidth(Items->Strings(i)) + 12);
        Size.Y = LineHeight * Count;
    }
    return Size;
}

TPoint ImagesSize(TImageList* Images, TCellGraphic* G) {
    TPoint S = ImageSize(Images);
    const int Count = G->Images() != nullptr ? G->Images()->Count() : 0;
    // Three images of 16 by 16 give 48 by 16 side by side and 16 by 48 stacked. Without images the
    // size in the running direction is 0.
    return G->CellBoolean() ? TPoint{Count * S.X, S.Y} : TPoint{S.X, Count * S.Y};
}

}  // namespace

TPoint TRedIzevozUvuv::GetCellGraphicSize(int ACol, int ARow) {
    TPoint Size{0, 0};
    TCellGraphic* G = GetCellGraphic(ACol, ARow);
    if (G == nullptr) return Size;
    const bool HasText = !GetCellEx(ACol, ARow).empty();
    const bool Beside = G->CellHAlign() == haBeforeText || G->CellHAlign() == haAfterText;
    const bool Stacked = G->CellVAlign() == vaUnderText || G->CellVAlign() == vaAboveText;
    // An image counts only where it does not share the room of the text.
    auto Image = [&](int W, int H) {
        // Width counts when the image stands beside the text, height when it stands above or
        // below. A 16 by 16 image before a text therefore adds 16 by 0, and in a cell without text
        // it adds 16 by 16.
        Size.X = Beside || !HasText ? W : 0;
        Size.Y = Stacked || !HasText ? H : 0;
    };
    switch (G->CellType()) {
    case ctBitmap:
        if (TBitmap* B = G->Bitmap()) Image(B->Width(), B->Height());
        break;
    case ctIcon:
        if (TIcon* I = G->Icon()) Image(I->Width(), I->Height());
        break;
    case ctImageList:
    case ctDataImage: {
        TPoint S = ImageSize(FGridImages);
        Image(S.X, S.Y);
        break;
    }
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
        // Unlike an image, a check box takes its full size whether or not the cell has text.
        Size = {FControlLook->CheckSize(), FControlLook->CheckSize()};
        break;
    case ctRadio:
        Size = RadioSize(Canvas(), G);
        break;
    case ctImages:
        Size = ImagesSize(FGridImages, G);
        break;
    case ctPicture:
    case ctFilePicture: {
        TPoint Cell = CellSize(ACol, ARow);
        Size = G->GetPictureSize(Cell.X, Cell.Y, Size);
        break;
    }
    case ctButton:
    case ctBitButton: {
        const auto Packed = static_cast<Cardinal>(G->CellIndex());
        // The same rule as for images, applied to the packed size that ButtonRect also reads.
        Size.X = HasText && !Beside ? 0 : int(Packed & 0xFFFF);
        Size.Y = HasText && !Stacked ? 0 : int(Packed >> 16);
        break;
    }
    case ctProgressPie:
        Size = {20, 20};
        break;
    default:
        break;
    }
    // This comes after the switch so that full alignment overrides the measured size for every
    // type, including those for which the switch leaves 0 by 0.
    if (G->CellVAlign() == vaFull || G->CellHAlign() == haFull) {
        TPoint Cell = CellSize(ACol, ARow);
        if (G->CellVAlign() == vaFull) Size.Y = Cell.Y;
        if (G->CellHAlign() == haFull) Size.X = Cell.X;
    }
    return Size;
}

TPoint TRedIzevozUvuv::GetPrintGraphicSize(int ACol, int ARow, int Width, int Height, double Factor) {
    TPoint Size{0, 0};
    TCellGraphic* G = GetCellGraphic(ACol, ARow);
    if (G == nullptr) return Size;
    // The printed size is the object's own: text in the cell and full alignment, which change the
    // result of GetCellGraphicSize, are not looked at.
    switch (G->CellType()) {
    case ctBitmap:
        if (TBitmap* B = G->Bitmap()) Size = {B->Width(), B->Height()};
        break;
    case ctIcon:
        if (TIcon* I = G->Icon()) Size = {I->Width(), I->Height()};
        break;
    case ctImageList:
    case ctDataImage:
        Size = ImageSize(FGridImages);
        break;
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
        Size = {FControlLook->CheckSize(), FControlLook->CheckSize()};
        break;
    case ctRadio:
        Size = RadioSize(Canvas(), G);
        break;
    case ctImages:
        Size = ImagesSize(FGridImages, G);
        break;
    case ctPicture:
    case ctFilePicture:
        // A factor of 0 would mean dividing by zero, so the size then stays 0 by 0. Otherwise a
        // picture measured as 300 by 200 with a factor of 2 gives 150 by 100.
        if (Factor != 0) {
            Size = G->GetPictureSize(Width, Height, Size);
            Size = {int(Round(Size.X / Factor)), int(Round(Size.Y / Factor))};
        }
        break;
    case ctButton:
    case ctBitButton: {
        const auto Packed = static_cast<Cardinal>(G->CellIndex());
        // The whole packed size is used even when the cell has text.
        Size = {int(Packed & 0xFFFF), int(Packed >> 16)};
        break;
    }
    case ctProgressPie:
        Size = {20, 20};
        break;
    default:
        break;
    }
    return Size;
}
