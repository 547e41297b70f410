#pragma once
// What the library's controls publish: the types of their published values, and the
// properties every control publishes from the platform's control (position, size,
// colour, cursor, dragging, hints, visibility), added to a class's list on its base's.
#include "controls/base/ZEVGraph.h"
#include "platform/gfx/Colors.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Menus.h"

const TTypeInfo* ZEVColorTypeInfo();
const TTypeInfo* ZEVCursorTypeInfo();
const TTypeInfo* ZEVAlignTypeInfo();
const TTypeInfo* ZEVAnchorKindTypeInfo();
const TTypeInfo* ZEVBiDiModeTypeInfo();
const TTypeInfo* ZEVDragModeTypeInfo();
const TTypeInfo* ZEVDragKindTypeInfo();
const TTypeInfo* ZEVAlignmentTypeInfo();
const TTypeInfo* ZEVBevelStyleTypeInfo();
const TTypeInfo* ZEVBevelModeTypeInfo();
const TTypeInfo* ZEVEdgeStyleTypeInfo();
const TTypeInfo* ZEVBorderStyleTypeInfo();
const TTypeInfo* ZEVFrameSideTypeInfo();
// TZEVAlignment: where a block sits in a rectangle (agTopLeft .. agBottomRight).
const TTypeInfo* ZEVLayoutAlignmentTypeInfo();

// A control's caption, read and written through the platform's control, for the classes
// that publish the caption it keeps.
String ZEVCaptionOf(TControl* c);
void ZEVSetCaptionOf(TControl* c, const String& Value);

// The platform control's properties (T a TControl): Left, Top, Width, Height, Align,
// Anchors, BiDiMode, ParentBiDiMode, Color, ParentColor, Constraints, Cursor,
// DragCursor, DragKind, DragMode, Enabled, Font, ParentFont, Hint, ShowHint,
// ParentShowHint, PopupMenu, Visible; the mouse and drag events are the control's own members.
// The switches whose start differs between controls (the Parent* ones) have no default:
// they are always stored.
template <typename T>
TPublisher<T> ZEVPublishControl(const TPropList& Base) {
    TPublisher<T> p(Base);
    p.Integer("Left", &T::Left, &T::SetLeft)
        .Integer("Top", &T::Top, &T::SetTop)
        .Integer("Width", &T::Width, &T::SetWidth)
        .Integer("Height", &T::Height, &T::SetHeight)
        .Ordinal("Align", ZEVAlignTypeInfo(), &T::Align, &T::SetAlign, alNone)
        .Set("Anchors", ZEVAnchorKindTypeInfo(), &T::Anchors, &T::SetAnchors,
             static_cast<Int64>(TAnchors{akLeft, akTop}.bits()))
        .Ordinal("BiDiMode", ZEVBiDiModeTypeInfo(), &T::BiDiMode, &T::SetBiDiMode)
        .Stored([](T* c) { return !c->ParentBiDiMode(); })
        .Boolean("ParentBiDiMode", &T::ParentBiDiMode, &T::SetParentBiDiMode)
        .Ordinal("Color", ZEVColorTypeInfo(), &T::Color, &T::SetColor)
        .Stored([](T* c) { return !c->ParentColor(); })
        .Boolean("ParentColor", &T::ParentColor, &T::SetParentColor)
        .Object("Constraints", [](T* c) { return c->Constraints(); })
        .Ordinal("Cursor", ZEVCursorTypeInfo(), &T::Cursor, &T::SetCursor)
        .Ordinal("DragCursor", ZEVCursorTypeInfo(), &T::DragCursor, &T::SetDragCursor, crDrag)
        .Ordinal("DragKind", ZEVDragKindTypeInfo(), &T::DragKind, &T::SetDragKind, dkDrag)
        .Ordinal("DragMode", ZEVDragModeTypeInfo(), &T::DragMode, &T::SetDragMode, dmManual)
        .Boolean("Enabled", &T::Enabled, &T::SetEnabled, true)
        .Object("Font", [](T* c) { return c->Font(); })
        .Stored([](T* c) { return !c->ParentFont(); })
        .Boolean("ParentFont", &T::ParentFont, &T::SetParentFont)
        .Str("Hint", &T::Hint, &T::SetHint)
        .Boolean("ShowHint", &T::ShowHint, &T::SetShowHint)
        .Stored([](T* c) { return !c->ParentShowHint(); })
        .Boolean("ParentShowHint", &T::ParentShowHint, &T::SetParentShowHint)
        .Object("PopupMenu", &T::PopupMenu, &T::SetPopupMenu)
        .Boolean("Visible", &T::Visible, &T::SetVisible, true);
    return p;
}

// Those of a windowed control (T a TWinControl) besides: Ctl3D, ParentCtl3D, TabOrder, TabStop.
template <typename T>
TPublisher<T> ZEVPublishWinControl(const TPropList& Base) {
    TPublisher<T> p = ZEVPublishControl<T>(Base);
    p.Boolean("Ctl3D", &T::Ctl3D, &T::SetCtl3D)
        .Stored([](T* c) { return !c->ParentCtl3D(); })
        .Boolean("ParentCtl3D", &T::ParentCtl3D, &T::SetParentCtl3D)
        .Integer("TabOrder", &T::TabOrder, &T::SetTabOrder)
        .Boolean("TabStop", &T::TabStop, &T::SetTabStop);
    return p;
}
