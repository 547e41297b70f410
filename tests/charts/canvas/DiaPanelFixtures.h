#pragma once
// A chart panel for tests: its content is a function of the test, it counts its drawings
// and logs its repaint requests, and listeners that log what reaches them.
#include <functional>
#include <string>
#include <vector>

#include "charts/canvas/DiaProcs.h"

using TPanelLog = std::vector<std::string>;

class TTestPanel : public TCustomDiaPanelExtended {
public:
    explicit TTestPanel(TComponent* AOwner, TPanelLog* ALog = nullptr) : TCustomDiaPanelExtended(AOwner), Log(ALog) {}

    void InternalDraw(const TRect& R) override {
        ++Draws;
        if (Content) Content(this, R);
    }
    void Invalidate() override {
        if (Log != nullptr && AllowRepaint) Log->push_back("invalidate");
        TCustomDiaPanelExtended::Invalidate();
    }
    using TCustomDiaPanel::Draw;
    using TCustomDiaPanel::DblClick;

    std::function<void(TTestPanel* Panel, const TRect& R)> Content;
    int Draws = 0;
    TPanelLog* Log;
};

// A listener that logs the kind of each event and can cancel the mouse processing.
class TLoggingListener : public TInterfacedObject, public IDiaEventListener {
public:
    TLoggingListener(std::string AName, TPanelLog* ALog, bool ACancels = false)
        : Name(std::move(AName)), Log(ALog), Cancels(ACancels) {}
    void DiaEvent(TDiaEvent* Event) override {
        const char* kind = dynamic_cast<TDiaMouseEvent*>(Event) != nullptr   ? "mouse"
                           : dynamic_cast<TDiaView3DEvent*>(Event) != nullptr ? "view"
                                                                                : "other";
        Log->push_back(Name + ":" + kind);
        if (Cancels) Event->Sender->CancelMouse = true;
    }

    std::string Name;
    TPanelLog* Log;
    bool Cancels;
};

// A red square over (10, 10, 20, 20), drawn with the panel's canvas.
inline void FillRedSquare(TTestPanel* Panel, const TRect&) {
    Panel->Canvas()->Brush()->SetStyle(bsSolid);
    Panel->Canvas()->Brush()->SetColor(clRed);
    Panel->Canvas()->FillRect(TRect{10, 10, 20, 20});
}
