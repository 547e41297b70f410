#pragma once
// The screen: the program's forms, the active form and control, the cursor shown over
// every window, the cursor shapes by number, and the screen's size and work area.
#include <map>
#include <vector>

#include "platform/ui/ControlCursors.h"
#include "platform/ui/Forms.h"

class TScreen : public TComponent {
public:
    explicit TScreen(TComponent* AOwner = nullptr) : TComponent(AOwner) {}

    int FormCount() const { return static_cast<int>(FForms.size()); }
    TCustomForm* Forms(int Index) const { return FForms.at(static_cast<size_t>(Index)); }
    int CustomFormCount() const { return FormCount(); }
    TCustomForm* CustomForms(int Index) const { return Forms(Index); }
    TCustomForm* ActiveForm() const { return FActiveForm; }
    TCustomForm* ActiveCustomForm() const { return FActiveForm; }
    TWinControl* ActiveControl() const { return FActiveControl; }

    // The cursor shown over every window of the program; crDefault lets each control choose.
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    HCURSOR Cursors(int Index);
    void SetCursors(int Index, HCURSOR Handle);

    int Width() const;
    int Height() const;
    TRect DesktopRect() const { return {0, 0, Width(), Height()}; }
    TRect WorkAreaRect() const;
    int WorkAreaLeft() const { return WorkAreaRect().Left; }
    int WorkAreaTop() const { return WorkAreaRect().Top; }
    int WorkAreaWidth() const { return WorkAreaRect().Width(); }
    int WorkAreaHeight() const { return WorkAreaRect().Height(); }
    // 96 unless a test sets another resolution to check a layout against.
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }

    TNotifyEvent OnActiveControlChange;
    TNotifyEvent OnActiveFormChange;

    // For the forms: they join and leave the list, and report activation and focus.
    void AddForm(TCustomForm* Form);
    void RemoveForm(TCustomForm* Form);
    void SetActiveForm(TCustomForm* Form);
    void SetActiveControl(TWinControl* Control);

private:
    std::vector<TCustomForm*> FForms;
    TCustomForm* FActiveForm = nullptr;
    TWinControl* FActiveControl = nullptr;
    TCursor FCursor = crDefault;
    int FPixelsPerInch = 96;
    std::map<int, HCURSOR> FCursors;
};

// The one screen object, made on first use: Screen->ActiveForm() reads as the program expects.
struct TScreenAccess {
    TScreen* operator->() const;
    TScreen& operator*() const;
    operator TScreen*() const;  // NOLINT: used where a pointer is wanted
};
inline constexpr TScreenAccess Screen{};
