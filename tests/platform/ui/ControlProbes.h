#pragma once
// Controls for the framework's tests: a windowed and a windowless control that fill
// themselves with a colour, count their paints and write what reaches them into a
// shared log, and a form to put them on.
#include <string>
#include <vector>

#include "platform/gfx/Gdi.h"
#include "platform/ui/Forms.h"
#include "tests/support/HeadlessApp.h"

namespace probes {

using TLog = std::vector<std::string>;

inline const char* MessageName(UINT m) {
    switch (m) {
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP: return "WM_LBUTTONUP";
    case WM_LBUTTONDBLCLK: return "WM_LBUTTONDBLCLK";
    case WM_SETFOCUS: return "WM_SETFOCUS";
    case WM_KILLFOCUS: return "WM_KILLFOCUS";
    default: return nullptr;
    }
}

// The log without the entries that contain Part.
inline TLog Without(const TLog& log, const std::string& part) {
    TLog r;
    for (const std::string& e : log)
        if (e.find(part) == std::string::npos) r.push_back(e);
    return r;
}

// Fills R of the canvas with a colour.
inline void Fill(TCanvas* c, const TRect& r, TColor color) {
    c->Brush()->SetColor(color);
    c->FillRect(r);
}

// Hooks a control's events and messages into the log under its name.
template <class C>
void Watch(C* c, TLog* log) {
    const std::string n = c->Name();
    c->OnClick = [=](TObject*) { log->push_back(n + ".Click"); };
    c->OnDblClick = [=](TObject*) { log->push_back(n + ".DblClick"); };
    c->OnMouseDown = [=](TObject*, TMouseButton, TShiftState s, int, int) {
        log->push_back(n + (s.contains(ssDouble) ? ".MouseDown(double)" : ".MouseDown"));
    };
    c->OnMouseUp = [=](TObject*, TMouseButton, TShiftState, int, int) { log->push_back(n + ".MouseUp"); };
    c->OnMouseEnter = [=](TObject*) { log->push_back(n + ".Enter(mouse)"); };
    c->OnMouseLeave = [=](TObject*) { log->push_back(n + ".Leave(mouse)"); };
    auto inner = c->WindowProc;
    c->WindowProc = [=](TMessage& m) {
        if (const char* name = MessageName(m.Msg)) log->push_back(n + "." + name);
        inner(m);
    };
}

class TBox : public TCustomControl {
public:
    TBox(TComponent* owner, TWinControl* parent, const char* name, TRect bounds, TColor color = clSilver)
        : TCustomControl(owner) {
        SetName(name);
        SetBoundsRect(bounds);
        SetColor(color);
        FControlStyle.include(csAcceptsControls);
        SetParent(parent);
    }
    int Paints = 0;
    TColor Fill = clNone;  // clNone: the background the window erased shows

protected:
    void Paint() override {
        ++Paints;
        if (Fill != clNone) probes::Fill(Canvas(), ClientRect(), Fill);
    }
};

class TSpot : public TGraphicControl {
public:
    TSpot(TComponent* owner, TWinControl* parent, const char* name, TRect bounds, TColor color = clBlue)
        : TGraphicControl(owner), Color(color) {
        SetName(name);
        SetBoundsRect(bounds);
        SetParent(parent);
    }
    int Paints = 0;
    TColor Color;
    TLog* PaintLog = nullptr;

protected:
    void Paint() override {
        ++Paints;
        if (PaintLog != nullptr) PaintLog->push_back(Name() + ".Paint");
        probes::Fill(Canvas(), ClientRect(), Color);
    }
};

// A form of the given client size, shown.
inline TForm* ShownForm(HeadlessApp& app, int w = 300, int h = 200) {
    auto* f = app.CreateForm<TForm>();
    f->SetName("Form1");
    f->SetBounds(100, 100, 400, 300);
    f->SetClientWidth(w);
    f->SetClientHeight(h);
    f->Show();
    app.RunUntilIdle();
    return f;
}

}  // namespace probes
