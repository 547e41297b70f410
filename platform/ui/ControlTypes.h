#pragma once
// The enumerations, sets and event types of the control framework, apart from the
// classes, so that a header needing only a type does not pull in the controls.
#include <functional>

#include "platform/rtl/Geometry.h"
#include "platform/win/Messages.h"

class TObject;
class TControl;
class TWinControl;

enum TAlign : int { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
using TAlignSet = TSet<TAlign>;

enum TAnchorKind : int { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;

// What a control is (ControlStyle). The set type is not called TControlStyle: the grid
// uses that name for its looks of cell controls.
enum TControlStyleItem : int {
    csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed, csSetCaption, csOpaque,
    csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible, csReplicatable, csNoStdEvents,
    csDisplayDragImage, csReflector, csActionClient, csMenuEvents, csNeedsBorderPaint, csParentBackground,
    csInheritable
};
using TControlStyleSet = TSet<TControlStyleItem>;

// What a control is doing (ControlState).
enum TControlStateItem : int {
    csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded, csFocusing, csCreating,
    csPaintCopy, csCustomPaint, csDestroyingHandle, csDocking
};
using TControlState = TSet<TControlStateItem>;

enum TShiftStateItem : int { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;

enum TMouseButton : int { mbLeft, mbRight, mbMiddle };

// Text alignment of labels, panels, memos and header sections; scroll bars of memos and
// grids; the three states of check boxes.
enum TAlignment : int { taLeftJustify, taRightJustify, taCenter };
enum TScrollStyle : int { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TCheckBoxState : int { cbUnchecked, cbChecked, cbGrayed };

enum TBiDiMode : int { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };

// Dragging between controls (Controls.h: BeginDrag); docking is kept as plain data only.
// dmAutomatic: a press of the left button starts dragging the control.
enum TDragMode : int { dmManual, dmAutomatic };
enum TDragKind : int { dkDrag, dkDock };
// What a target is asked about: the drag came over it, left it, or moved on it.
enum TDragState : int { dsDragEnter, dsDragLeave, dsDragMove };
enum TDockOrientation : int { doNoOrient, doHorizontal, doVertical };

using TCursor = SmallInt;
enum : TCursor {
    crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6, crSizeNS = -7,
    crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11, crDrag = -12, crNoDrop = -13,
    crHSplit = -14, crVSplit = -15, crMultiDrag = -16, crSQLWait = -17, crNo = -18, crAppStart = -19,
    crHelp = -20, crHandPoint = -21, crSizeAll = -22, crSize = -22,
};

using TModalResult = int;
enum : TModalResult {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
    mrAll = 8, mrNoToAll = 9, mrYesToAll = 10,
};

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent = std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
using TCanResizeEvent = std::function<void(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize)>;
using TConstrainedResizeEvent =
    std::function<void(TObject* Sender, int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight)>;
class TDragObject;
// OnStartDrag may give the object the drag carries; without one the control itself goes.
using TStartDragEvent = std::function<void(TObject* Sender, TDragObject*& DragObject)>;
// Source: the dragged control (or the object OnStartDrag gave); X, Y in the target's client
// coordinates. Accept comes in true and says whether a drop here would be taken.
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
// Target: the control that took the drop, or null when none did (X, Y then 0).
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;
using TAlignInsertBeforeEvent = std::function<bool(TWinControl* Sender, TControl* C1, TControl* C2)>;
using TAlignPositionEvent = std::function<void(TWinControl* Sender, TControl* Control, int& NewLeft, int& NewTop,
                                               int& NewWidth, int& NewHeight, TRect& AlignRect)>;

// The shift state of a mouse message's key flags, and of the keyboard now.
TShiftState KeysToShiftState(WPARAM Keys);
// The shift state of a key message: Alt from its key-data word, Shift and Ctrl from the keyboard.
TShiftState KeyDataToShiftState(LPARAM KeyData);
// True when Key's character follows an '&' in Text (the accelerator), ignoring case.
bool IsAccel(Word Key, const String& Text);
// The text without its '&' accelerator marks ("&&" stays one '&').
String StripHotkey(const String& Text);
