/*
 * Sets up and tears down what the charts share across the process, the default palette and the
 * hand cursor, and offers small helpers for translation, controls and bitmaps. StartDiaProcsUnit
 * has to run before the hand cursor is used; its first call also arranges for FinishDiaProcsUnit
 * to run at program end. Translation goes through two replaceable hooks and does nothing while
 * they are empty.
 */
#include "charts/canvas/DiaProcsUnit.h"

#include <memory>

#include "charts/canvas/DiaFilters.h"
#include "charts/canvas/DiaPalette.h"
#include "charts/canvas/DiaTextProcs.h"
#include "platform/gfx/FrameDraw.h"
#include "platform/gfx/Icon.h"
#include "platform/gfx/Resources.h"
#include "platform/sys/Shell.h"
#include "platform/ui/Screen.h"

TDiaTranslateHook DiaTranslateHook;
TDiaTranslateStringHook DiaTranslateStringHook;

namespace {

bool ProcsStarted = false;
HCURSOR HandCursor = nullptr;

struct TProcsUnitEnd {
    ~TProcsUnitEnd() { FinishDiaProcsUnit(); }
};

} // namespace

void StartDiaProcsUnit() {
    if (ProcsStarted) return;
    // Start and finish both test this flag, so repeated calls do nothing, and an explicit finish
    // followed by the one at program end is harmless.
    ProcsStarted = true;
    SetDefaultColorPalette();
    HandCursor = LoadCursor(GetModuleHandle(nullptr), "DIA_CURSOR_HAND");
    Screen->SetCursors(crDiaHand, HandCursor);
    // Made after the palette, the module table and the screen it uses, so the end runs
    // while they are still there.
    static TProcsUnitEnd end;
}

void FinishDiaProcsUnit() {
    if (!ProcsStarted) return;
    ProcsStarted = false;
    ColorPalette.clear();
    // Unregistered before it is destroyed, so the screen keeps no dead handle, and only if nobody
    // has put another cursor in its place.
    if (Screen->Cursors(crDiaHand) == HandCursor) Screen->SetCursors(crDiaHand, nullptr);
    if (HandCursor != nullptr) DestroyCursor(HandCursor);
    HandCursor = nullptr;
    DiaFieldsSeparator.clear();
}

void DiaTranslateControl(TControl* Control) { DiaTranslateControl(Control, nullptr, -1); }

void DiaTranslateControl(TControl* Control, TControl* const* Skip, Integer High) {
    if (DiaTranslateHook) DiaTranslateHook(Control, Skip, High);
}

String DiaTranslateString(const String& Text) { return DiaTranslateStringHook ? DiaTranslateStringHook(Text) : Text; }

void EnableControls(bool Enable, TControl* const* Controls, Integer High) {
    // High is the last index, not the count: three controls need 2, and -1 touches none.
    for (Integer i = 0; i <= High; ++i)
        if (Controls[i] != nullptr) Controls[i]->SetEnabled(Enable);
}

void DiaDrawCheckBox(Integer X, Integer Y, TCanvas* Canvas, bool Checked, TColor, bool CheckBox) {
    TRect r{X, Y, X + 13, Y + 13};
    unsigned state = CheckBox ? DFCS_BUTTONCHECK : DFCS_BUTTONRADIO;
    if (Checked) state |= DFCS_CHECKED;
    DrawFrameControl(Canvas->Handle(), &r, DFC_BUTTON, state);
}

void DiaLoadBitmap(TBitmap* Bitmap, const String& Name, const String& SecondName) {
    // The first name that loads wins. If neither does, the function returns without an error.
    for (const String& name : {Name, SecondName}) {
        if (name.empty() || !FindResourceBytes(rmProgram, RT_BITMAP, name)) continue;
        try {
            Bitmap->LoadFromResourceName(GetModuleHandle(nullptr), name);
            return;
        } catch (const std::exception&) {
            // A resource that does not load counts as missing.
        }
    }
}

void DiaGetBitmapEditor(TObject* AObject, const String& ParentClassName, TBitmap* Bitmap) {
    DiaLoadBitmap(Bitmap, AObject->ClassName(), ParentClassName);
}

TBitmap* DiaAntiAlias(TCustomDiaPanel* Panel, bool) {
    // Held by a unique_ptr so that a throwing filter does not leak it; the caller owns the result.
    std::unique_ptr<TBitmap> bitmap(Panel->DiaCreateBitmap(Panel->Color(), Panel->ClientRect(), pf24bit));
    TSoftenFilter soften(nullptr);
    soften.Apply(bitmap.get());
    return bitmap.release();
}

void DiaGotoURL(HWND Handle, const String& URL) {
    ShellExecute(Handle, "open", URL.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
