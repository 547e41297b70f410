#pragma once
// The control library's free routines for rectangles, points and small numbers, folders
// and file names, placing, centring and animating windows, trimming a system menu,
// waiting, and handing an e-mail or web address to the shell. They keep no state.
// Halving truncates toward zero; rounding goes to the nearest integer, halves to even.
#include <functional>
#include <span>

#include "platform/rtl/Geometry.h"
#include "platform/rtl/Types.h"
#include "platform/win/WinTypes.h"

class TComponent;
class TControl;
class TCustomForm;

// One entry of an alignment request: its group (0 left, 1 centred, 2 right), its order
// within the group, and its size as (0, 0, width, height).
struct TZEVAlignRect {
    Byte Group = 0;
    Integer Order = 0;
    TRect Rect;
};

enum TZEVPathPrefix : Byte { ppWindows, ppSystem, ppProgram, ppFixed };
// What a dialog is placed relative to, and where within it.
enum TZEVDlgPosRel : Byte { brScreen, brScreenWorkArea, brMainForm, brActiveWindow };
enum TZEVDlgPosition : Byte {
    bpCustom, bpTopLeft, bpTopCenter, bpTopRight, bpCenterLeft, bpCenter, bpCenterRight, bpBottomLeft,
    bpBottomCenter, bpBottomRight
};
// The entries 0..6 of a system menu that are to stay; entry k is bit k.
using TZEVSysMenuEntry = Byte;

// A form class, as ZEVShowModal makes it: a new form owned by Owner.
using TZEVFormClass = std::function<TCustomForm*(TComponent* Owner)>;

// ---- rectangles, points, numbers ----
TRect ZEVExpandRect(const TRect& R, Integer N);
TRect ZEVAdjustRect(TRect& R, Integer DX, Integer DY);
TRect ZEVAdjustRectExt(TRect& R, Integer DLeft, Integer DTop, Integer DRight, Integer DBottom);
// Source's size scaled to fit Target, at Target's top-left corner.
TRect ZEVAffineRect(const TRect& Source, const TRect& Target);
void ZEVGetRectWH(const TRect& R, Integer& Width, Integer& Height);
// Both corners of Inner inside Outer (its right and bottom edges count as outside).
bool ZEVRectinRect(const TRect& Inner, const TRect& Outer);
// The bounding box of R turned by Angle degrees, moved to (0, 0).
void ZEVCalcRotRect(TRect& R, Integer Angle);
// Offsets of text turned by Angle degrees within its Width x Height box.
Integer ZEVRotatedXPos(Integer Angle, Integer Width, Integer Height);
Integer ZEVRotatedYPos(Integer Angle, Integer Width, Integer Height);
// Lays each group side by side within Area: left from its left, right ending at its
// right, centred in its middle; each entry's Left is set, the rest kept.
void ZEVAlignRects(const TRect& Area, std::span<TZEVAlignRect> Rects);
// Empty rectangles become (0, 0, 1, 1).
void ZEVCheckRects(std::span<TZEVAlignRect> Rects);
void ZEVMidpoint(std::span<const TPoint> Points, TPoint& Midpoint);
void ZEVOffsetPoints(std::span<TPoint> Points, Integer DX, Integer DY);
void ZEVNullPoints(std::span<TPoint> Points);
Integer ZEVMax(std::span<const Integer> Values);
Integer ZEVMin(std::span<const Integer> Values);
Extended ZEVMaxR(std::span<const Extended> Values);
Extended ZEVMinR(std::span<const Extended> Values);
Integer ZEVMidI(Integer A, Integer B);
void ZEVSwapInt(Integer& A, Integer& B);
void ZEVSwapString(String& A, String& B);
// Sets (or with Flag false clears) bit Bit; bits of 8 and more do nothing.
void ZEVSetBit(Byte& Value, Integer Bit, bool Flag);
// Sets bits 0 to N.
void ZEVSetBitUpTo(Byte& Value, Integer N);
bool ZEVGetBit(Byte Value, Integer Bit);
// Base to the power Exponent; 1 for an exponent of 0 or less.
Int64 ZEVExp(Int64 Base, Integer Exponent);
Integer ZEVInc(Integer& Value);
Integer ZEVDec(Integer& Value);

// ---- folders and file names ----
// The folder of the files beside the program, with its delimiter.
String ZEVAppPath();
// "SOFTWARE\" and the program's name without folder and extension.
String ZEVAppIniName();
String ZEVExtractFileName(const String& Path);
String ZEVSystemDirectory();
String ZEVWindowsDirectory();
// The folder a prefix names, with or without its trailing delimiter; "" for ppFixed.
String ZEVCreatePathPrefix(TZEVPathPrefix Kind, bool WithSlash);
// The path shortened to MaxLength by replacing leading folders with "...\".
String ZEVShrunkFileName(const String& Path, Integer MaxLength);

// ---- windows and forms ----
TRect ZEVDlgGetTargetRect(TZEVDlgPosRel Relation);
// Places the window at Position within Reference, kept on the desktop; size, z-order
// and activation unchanged.
void ZEVPositionWindow(HWND Window, const TRect& Reference, TZEVDlgPosition Position);
void ZEVCenterForm(TCustomForm* Form);
// Centres Child over Parent on the screen; with ShowModal shows it modally and answers
// the modal result, else 0.
Integer ZEVCenterChild(TCustomForm* Parent, TCustomForm* Child, bool ShowModal);
void ZEVCenterChildWindow(HWND Parent, HWND Child, bool Flag);
// Centres the window on the screen, or a third of the way down with UpperThird.
void ZEVCenterWindow(HWND Window, bool UpperThird);
Integer ZEVShowModal(const TZEVFormClass& FormClass, TComponent* Owner);
// True when Candidate is Control or one of its parents.
bool ZEVIsChild(TControl* Control, TControl* Candidate);
void ZEVInvalidateRect(HWND Window, const TRect* R, bool Erase);
// Removes the items of the system menu whose entries are not in Entries.
void ZEVCheckSystemMenu(TZEVSysMenuEntry Entries, HMENU Menu, bool ApplicationWindow);
void ZEVCheckFormSysMenu(TCustomForm* Form, TZEVSysMenuEntry Entries);
void ZEVCheckApplicationSysMenu(TZEVSysMenuEntry Entries);
// Focus rectangles growing from a start point (the mouse position for a negative
// StartX) to the form's window rectangle, drawn twice so that the screen is left as it
// was.
void ZEVExplodeFormExt(TCustomForm* Form, Integer StartX, Integer StartY, Integer Steps, Integer Delay);
void ZEVExplodeFormExt2(TCustomForm* Form, Integer StartX, Integer StartY, Integer Steps, Integer StartWidth,
                        Integer StartHeight, Integer Delay, bool FirstStage);
// The two animations from the mouse position in 40 steps, paced by the application
// object's effect delay.
void ZEVExplodeForm(TCustomForm* Form);
void ZEVExplodeForm2(TCustomForm* Form);

// ---- waiting and the shell ----
// Blocks for Milliseconds without handling messages.
void ZEVDelay(DWORD Milliseconds);
// Waits for Milliseconds handling the application's messages; ends early when the
// application terminates.
void ZEVWait(DWORD Milliseconds);
void ZEVMailTo(const String& Address, const String& Subject);
void ZEVJumpTo(const String& Address, bool AsIs);
