// The application object's construction, its visual-style switch, pattern bitmaps and
// registry path, and the library's start and end.
#include "controls/base/ZEVClass.h"

#include <vector>

#include "controls/base/ZEVIniCtrl.h"
#include "controls/base/ZEVTimer.h"
#include "controls/base/ZEVUxTheme.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/BitmapObject.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Resources.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/LastError.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Sync.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Screen.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Windows.h"

TZEVApplication::TZEVApplication(TComponent* AOwner) : TComponent(AOwner) {
    SetLogName("");
    // A second copy of the program finds the mutex named after the program's file.
    const String mutexName = AnsiUpperCase(ExtractFileName(ProgramFileName()));
    FMutex = CreateMutex(nullptr, FALSE, mutexName.c_str());
    // CreateMutex also succeeds when the mutex exists and reports that only through the last
    // error, so it must be read before another system call can overwrite it. The handle is held
    // until destruction so that later copies can find the mutex.
    FIsPrevRunning = FMutex != 0 && GetLastError() == ERROR_ALREADY_EXISTS;
    FEditMode = {emInsert};
    FIniCtrl = new TZEVIniCtrl(nullptr);
    FTimerPool = new TZEVTimerPool(nullptr, 50);
    QueryPerformanceFrequency(&FFrequency);
    // The system's check-box bitmap holds four columns and three rows of cells.
    if (HBITMAP checks = LoadBitmap(nullptr, OBM_CHECKBOXES)) {
        BITMAP info;
        // If the bitmap or its size cannot be had, both cell sizes stay 0. A bitmap of 52 by 39
        // would give cells of 13 by 13.
        if (GetObject(checks, sizeof info, &info) != 0) {
            FCheckWidth = info.bmWidth / 4;
            FCheckHeight = info.bmHeight / 3;
        }
        DeleteObject(checks);
    }
}

TZEVApplication::~TZEVApplication() {
    delete FTimerPool;
    FTimerPool = nullptr;
    delete FIniCtrl;
    FIniCtrl = nullptr;
    FCheckBitmap.reset();
    FMonoPattern.reset();
    FPattern.reset();
    if (FMutex != 0) CloseHandle(FMutex);
}

void TZEVApplication::SetEditMode(TZEVEditModes Modes) {
    // Setting the same modes again raises no event.
    if (Modes == FEditMode) return;
    FEditMode = Modes;
    if (OnEditModeChange) OnEditModeChange(this);
}

// ---- visual styles ----

bool TZEVApplication::GetXPThemesSupported() const {
    const auto isThemeActive = ZEVUxTheme().IsThemeActive;
    // The function pointer is null when the theme library does not provide it, so it is tested
    // before the call.
    return XPThemesAvailable && isThemeActive != nullptr && isThemeActive() != FALSE;
}

// The switch alone is not enough: the theme state is asked anew on each call, so this turns false
// as soon as the user disables themes.
bool TZEVApplication::GetUseXPThemes() const { return FUseXPThemes && GetXPThemesSupported(); }

void TZEVApplication::InitXPSupport() { FUseXPThemes = GetXPThemesSupported(); }

namespace {
void SetAppProperties(DWORD Flags) {
    if (const auto set = ZEVUxTheme().SetThemeAppProperties) set(Flags);
}

// WM_THEMECHANGED to every windowed control under Parent that has a window.
void SendThemeChanged(TWinControl* Parent) {
    // Recursion also goes through children that have no window yet, though only those with a
    // handle are sent the message.
    for (int i = 0; i < Parent->ControlCount(); ++i) {
        auto* child = dynamic_cast<TWinControl*>(Parent->Controls(i));
        if (child == nullptr) continue;
        if (child->HandleAllocated()) SendMessage(child->Handle(), WM_THEMECHANGED, 0, 0);
        SendThemeChanged(child);
    }
}
} // namespace

void TZEVApplication::SetXPThemeSupport(bool Value) {
    // Switching on is refused while no theme is active; switching off is always accepted.
    if (Value == FUseXPThemes || (Value && !GetXPThemesSupported())) return;
    FUseXPThemes = Value;
    // At design time, or without the theme library, only the field changes and no window is told.
    if (ComponentState().contains(csDesigning) || !XPThemesAvailable) return;
    SendMessage(Application->Handle(), WM_THEMECHANGED, 0, 0);
    if (Value)
        SetAppProperties(3);  // non-client areas and controls themed
    else if (!FXPZEVOnly)
        SetAppProperties(0);
    DoThemeChange();
}

void TZEVApplication::SetXPZEVOnly(bool Value) {
    if (Value == FXPZEVOnly) return;
    FXPZEVOnly = Value;
    // After SetXPThemeSupport(false) has set the flags to 0, this puts them back to 3 while
    // FUseXPThemes stays false. Clearing the option changes the field alone.
    if (Value && !FUseXPThemes) {
        SetAppProperties(3);
        DoThemeChange();
    }
}

void TZEVApplication::DoThemeChange() {
    // The forms are collected first because message handlers may change the screen's form list
    // while it is being walked.
    std::vector<TCustomForm*> forms;
    for (int i = 0; i < Screen->FormCount(); ++i) forms.push_back(Screen->Forms(i));
    for (TCustomForm* form : forms) {
        if (!form->Visible()) continue;
        TMessage message;
        message.Msg = CM_ZEVTHEMECHANGED;
        form->Broadcast(message);
        SendThemeChanged(form);
        if (!FXPZEVOnly && form->HandleAllocated()) SendMessage(form->Handle(), WM_THEMECHANGED, 0, 0);
    }
}

// ---- pattern bitmaps, registry path ----

TBitmap* TZEVApplication::GetBrushBitmap(TColor Color) {
    // The bitmap belongs to this object and is repainted for the next different colour, so a
    // caller that needs it longer must copy it.
    if (FPattern && Color == FPatternColor) return FPattern.get();
    if (!FPattern) {
        FPattern = std::make_unique<TBitmap>();
        FPattern->SetSize(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) FPattern->Canvas()->SetPixels(x, y, clWhite);
    }
    // Only cells with an odd coordinate sum are painted: (1,0) takes the colour and (0,0) keeps
    // the white from creation. That is why the white is laid down just once.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if ((x + y) % 2 == 1) FPattern->Canvas()->SetPixels(x, y, Color);
    FPatternColor = Color;
    return FPattern.get();
}

TBitmap* TZEVApplication::GetBitmap() {
    if (!FMonoPattern) {
        auto pattern = std::make_unique<TBitmap>();
        // A separate copy is needed because the shared pattern is repainted for other colours. The
        // member is set only after the copy succeeds, so a failure leaves it empty and the next
        // call tries again.
        pattern->Assign(GetBrushBitmap(clBlack));
        FMonoPattern = std::move(pattern);
    }
    return FMonoPattern.get();
}

void TZEVApplication::SetCheckBitmap(TBitmap* Bitmap) {
    if (Bitmap == nullptr) {
        FCheckBitmap.reset();
        return;
    }
    if (!FCheckBitmap) FCheckBitmap = std::make_unique<TBitmap>();
    // The caller's bitmap is copied into an own one, so the caller keeps ownership of the
    // argument.
    FCheckBitmap->Assign(Bitmap);
}

// Six cells side by side.
Integer TZEVApplication::GetCheckCustomWidth() const { return FCheckBitmap ? FCheckBitmap->Width() / 6 : 0; }

Integer TZEVApplication::GetCheckCustomHeight() const { return FCheckBitmap ? FCheckBitmap->Height() : 0; }

String TZEVApplication::GetDefaultRegPath() const {
    // Adds the backslash only where it is missing. Company Co, title App and version 1.0 give
    // Software\Co\App\1.0\, and an empty title is replaced by the executable's name.
    auto piece = [](const String& S) { return !S.empty() && S.back() == '\\' ? S : S + '\\'; };
    String path = "Software\\";
    if (!FCompany.empty()) path += piece(FCompany);
    const String title = Application->Title();
    path += piece(title.empty() ? Application->ExeName() : title);
    if (!FVersion.empty()) path += piece(FVersion);
    return path;
}

// ---- the theme manager ----

void TZEVXPThemeManager::WndProc(TMessage& Message) {
    if (Message.Msg == WM_CREATE) ZEVApplication->InitXPSupport();
    if (Message.Msg == WM_THEMECHANGED && ZEVApplication->GetUseXPThemes()) {
        // SetXPThemeSupport ignores an unchanged value, so the switch goes off and on again to
        // make it run. The second call checks the theme anew and leaves the switch off if none is
        // active.
        ZEVApplication->SetXPThemeSupport(false);
        ZEVApplication->SetXPThemeSupport(true);
    }
    TZEVWndProcComponent::WndProc(Message);
}

// ---- the library's start and end ----

namespace {
struct TLibrary {
    TZEVApplication* Application = nullptr;
    TZEVXPThemeManager* ThemeManager = nullptr;
};

// Kept for the whole run; what it holds is freed by ZEVFinishLibrary.
TLibrary& Library() {
    static TLibrary* library = new TLibrary;
    return *library;
}
} // namespace

void ZEVStartLibrary() {
    TLibrary& library = Library();
    if (library.Application != nullptr) return;
    ZEVLoadUxTheme();
    // The pointer stays null until the constructor returns, so code run by that constructor must
    // not use ZEVApplication, which would start the library a second time.
    library.Application = new TZEVApplication(nullptr);
    library.ThemeManager = new TZEVXPThemeManager(nullptr);
}

void ZEVFinishLibrary() {
    TLibrary& library = Library();
    // The manager goes first because its message handling uses the application object. Resetting
    // both pointers lets a later use start the library afresh.
    delete library.ThemeManager;
    library.ThemeManager = nullptr;
    delete library.Application;
    library.Application = nullptr;
    ZEVFreeUxTheme();
}

TZEVXPThemeManager* ZEVThemeManager() {
    ZEVStartLibrary();
    return Library().ThemeManager;
}

// Each access checks for a running library, so a use after ZEVFinishLibrary creates a new
// application object.
TZEVApplication* TZEVApplicationAccess::operator->() const {
    ZEVStartLibrary();
    return Library().Application;
}
TZEVApplication& TZEVApplicationAccess::operator*() const { return *operator->(); }
TZEVApplicationAccess::operator TZEVApplication*() const { return operator->(); }

void ZEVActivatePrevInstance() {
    if (!ZEVApplication->IsPrevRunning()) return;
    const String title = Application->Title();
    // This copy's own window carries the same title, so it is blanked, after the title has been
    // saved, to keep FindWindow from returning it.
    SetWindowText(Application->Handle(), "");
    HWND earlier = FindWindow("TApplication", title.c_str());
    if (earlier == nullptr) return;
    // A minimised window has to be restored to become visible; otherwise bringing it to the front
    // is enough.
    if (IsIconic(earlier))
        ShowWindow(earlier, SW_RESTORE);
    else
        SetForegroundWindow(earlier);
}
