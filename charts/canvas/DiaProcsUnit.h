#pragma once
// What the chart procedures unit sets up and offers besides its calculations: the
// palette and the hand cursor at start-up, hooks that translate controls and texts,
// enabling lists of controls, the platform's check box and radio button, bitmaps from
// the program's resources, an antialiased picture of a panel, and opening addresses.
#include <functional>

#include "charts/canvas/DiaProcs.h"

// The screen cursor the chart shows over clickable elements.
constexpr int crDiaHand = 2020;

// Installs the default palette and loads the hand cursor as screen cursor crDiaHand;
// once, on first use (every chart panel calls it).
void StartDiaProcsUnit();
// Empties the palette, removes the hand cursor and clears the field separator.
void FinishDiaProcsUnit();

// Translates the texts of a control, skipping the controls 0..High of Skip; unset unless
// some unit provides it.
using TDiaTranslateHook = std::function<void(TControl* Control, TControl* const* Skip, Integer High)>;
extern TDiaTranslateHook DiaTranslateHook;
using TDiaTranslateStringHook = std::function<String(const String& Text)>;
extern TDiaTranslateStringHook DiaTranslateStringHook;

void DiaTranslateControl(TControl* Control);
void DiaTranslateControl(TControl* Control, TControl* const* Skip, Integer High);
// The text through the hook; the text itself without one.
String DiaTranslateString(const String& Text);

// Enables or disables every control 0..High that is there.
void EnableControls(bool Enable, TControl* const* Controls, Integer High);

// The platform's 13 x 13 check box (or, CheckBox false, radio button) at (X, Y), checked
// or not. BackColor is not used.
void DiaDrawCheckBox(Integer X, Integer Y, TCanvas* Canvas, bool Checked, TColor BackColor, bool CheckBox = true);

// Loads the program's bitmap resource Name, or else SecondName; nothing when neither is.
void DiaLoadBitmap(TBitmap* Bitmap, const String& Name, const String& SecondName);
// The editor icon of AObject's class, falling back to its parent class (named by the
// caller: a class here does not know its parent's name).
void DiaGetBitmapEditor(TObject* AObject, const String& ParentClassName, TBitmap* Bitmap);

// A new 24-bit picture of the panel's client area, softened once; the caller owns it.
// Flag is not used.
TBitmap* DiaAntiAlias(TCustomDiaPanel* Panel, bool Flag = true);

// Asks the platform shell to open a document, folder or web address.
void DiaGotoURL(HWND Handle, const String& URL);
