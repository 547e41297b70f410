// The chart under the mouse: what a point hits, click events, the zoom rectangle and
// panning drags, and the wheel, each told to the chart's tools as well.
#include "charts/Chart.h"
#include "charts/DiaEngine.h"

namespace {
// Keys held beyond the wanted ones do no harm, and an empty Keys is met by any Shift. With Keys
// {ssCtrl}, a Shift of {ssCtrl, ssLeft} passes and {ssLeft} alone fails.
bool HoldsAll(TShiftState Shift, TShiftState Keys) {
    for (int k = ssShift; k <= ssDouble; ++k)
        if (Keys.contains(TShiftStateItem(k)) && !Shift.contains(TShiftStateItem(k))) return false;
    return true;
}
// All four edges count as inside: with Left 50 and Right 350, both 50 and 350 are hits.
bool InsideRect(const TRect& R, Integer X, Integer Y) {
    return X >= R.Left && X <= R.Right && Y >= R.Top && Y <= R.Bottom;
}
}  // namespace

void TCustomChart::PresentWindowDrawing() {
    // The rubber band is drawn on the window between paintings; the window shows it once
    // the device context it was drawn on is given back.
    if (auto* canvas = dynamic_cast<TControlCanvas*>(TCustomControl::Canvas())) canvas->FreeHandle();
}

// The first hit wins, so the order of the tests decides what lies on top: a legend at a custom
// position, the series from last to first, each followed by its marks, then axes and their titles,
// the docked legend, the chart titles and last the bare chart rectangle.
TChartClickedPart TCustomChart::CalcNeedClickedPart(TPoint Pos, bool OnlyWithEvents) {
    TChartClickedPart part;
    const Integer x = Pos.X, y = Pos.Y;
    auto legendItem = [&](bool Custom) {
        if (!FLegend->Visible() || FLegend->CustomPosition() != Custom) return false;
        const Integer index = FLegend->Clicked(x, y);
        if (index == -1) return false;
        part.Part = cpLegend;
        part.PointIndex = index;
        return true;
    };
    if (legendItem(true)) return part;
    for (Integer t = SeriesCount() - 1; t >= 0; --t) {
        TChartSeries* s = GetSeries(t);
        if (!s->Active()) continue;
        // With OnlyWithEvents, a series nobody listens to is passed over together with its marks,
        // so the click reaches what lies behind it.
        if (OnlyWithEvents && !s->RaiseClicked() && !OnClickSeries) continue;
        Integer index = s->Clicked(x, y);
        if (index != -1) {
            part = {cpSeries, index, s, nullptr};
            return part;
        }
        if (s->Marks()->Visible()) {
            index = s->Marks()->Clicked(x, y);
            if (index != -1) {
                part = {cpSeriesMarks, index, s, nullptr};
                return part;
            }
        }
    }
    for (Integer t = 0; t < Axes()->Count(); ++t) {
        TChartAxis* axis = Axes()->Get(t);
        if (axis->Clicked(x, y)) {
            part = {cpAxis, -1, nullptr, axis};
            return part;
        }
        if (axis->Title()->Visible() && !axis->Title()->Caption().empty() && axis->Title()->Clicked(x, y)) {
            part = {cpAxisTitle, -1, nullptr, axis};
            return part;
        }
    }
    if (legendItem(false)) return part;
    const std::pair<TChartTitle*, TChartClickedPartStyle> titles[4] = {
        {FTitle.get(), cpTitle}, {FSubTitle.get(), cpSubTitle}, {FFoot.get(), cpFoot}, {FSubFoot.get(), cpSubFoot}};
    for (const auto& [title, style] : titles)
        if (title->Clicked(x, y)) {
            part.Part = style;
            return part;
        }
    // Without an active series the chart rectangle is no hit, and the part stays cpNone.
    if (InsideRect(ChartRect, x, y) && GetASeries() != nullptr) part.Part = cpChartRect;
    return part;
}

void TCustomChart::CalcClickedPart(TPoint Pos, TChartClickedPart& Part) { Part = CalcNeedClickedPart(Pos, false); }

// A tool ends the round by setting CancelMouse. The flag is tested after the call and not cleared
// here, so the caller reads it afterwards to learn whether a tool took the event, as MouseDown
// does.
void TCustomChart::BroadcastMouseEvent(TChartMouseEvent Event, TMouseButton Button, TShiftState Shift, Integer X,
                                       Integer Y) {
    for (Integer t = 0; t < Tools()->Count(); ++t) {
        TDiaCustomTool* tool = Tools()->Get(t);
        if (!tool->Active()) continue;
        tool->ChartMouseEvent(Event, Button, Shift, X, Y);
        if (CancelMouse) break;
    }
}

void TCustomChart::BroadcastWheelEvent(TWheelMouseEvent Event, Integer Delta, Integer X, Integer Y) {
    for (Integer t = 0; t < Tools()->Count(); ++t) {
        TDiaCustomTool* tool = Tools()->Get(t);
        if (!tool->Active()) continue;
        tool->WheelMouseEvent(Event, Delta, X, Y);
        if (CancelMouse) break;
    }
}

// Zooming and panning are tested apart, so one press can start both when they share a button;
// MouseMove then serves the zoom first.
void TCustomChart::StartZoomOrPanning(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (!ActiveSeriesUseAxis()) return;
    TDiaZoom* z = Zoom();
    bool started = false;
    if (z->Allow() && Button == z->MouseButton() && HoldsAll(Shift, z->KeyShift())) {
        // A zoom in one direction covers the whole chart in the other. With ChartRect from 50 to
        // 350 across, a vertical zoom pressed at X 120 starts at 50, and X1 is set to 350 after
        // Activate.
        if (z->Direction() == tzdVertical) X = ChartRect.Left;
        if (z->Direction() == tzdHorizontal) Y = ChartRect.Top;
        z->Activate(X, Y);
        if (z->Direction() == tzdVertical) z->X1 = ChartRect.Right;
        if (z->Direction() == tzdHorizontal) z->Y1 = ChartRect.Bottom;
        DrawZoomRectangle();
        PresentWindowDrawing();
        started = true;
    }
    if (AllowPanning() != pmNone && Button == FScrollMouseButton && HoldsAll(Shift, DiaScrollKeyShift)) {
        Panning()->Activate(X, Y);
        started = true;
    }
    if (started) SetCursor(SavedCursor);
}

void TCustomChart::FireBackgroundClick(TMouseButton Button, TShiftState Shift, Integer X, Integer Y, bool& Handled) {
    if (!OnClickBackground) return;
    // The flag is set before the handler runs, so a click counts as handled unless the handler
    // clears CancelMouse. Without a handler, Handled keeps its value.
    CancelMouse = true;
    OnClickBackground(this, Button, Shift, X, Y);
    Handled = CancelMouse;
}

void TCustomChart::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomAxisPanel::MouseDown(Button, Shift, X, Y);
    // A second button pressed during a zoom or pan is ignored, so it can't restart the drag.
    if (CancelMouse || Zoom()->Active || Panning()->Active) return;
    CancelMouse = false;
    BroadcastMouseEvent(cmeDown, Button, Shift, X, Y);
    if (CancelMouse) {
        CancelMouse = false;
        return;
    }
    const TChartClickedPart part = CalcNeedClickedPart(TPoint{X, Y}, true);
    bool handled = false;
    // As for a background click, the handler must clear CancelMouse to let the click go on. Its
    // answer replaces an earlier one: a legend that handled the press is overruled when
    // OnClickLegend clears the flag. Without a handler the earlier answer stands.
    auto ask = [&](auto& Handler, auto... Args) {
        if (!Handler) return;
        CancelMouse = true;
        Handler(this, Args..., Button, Shift, X, Y);
        handled = CancelMouse;
    };
    switch (part.Part) {
    case cpLegend:
        handled = FLegend->DoMouseDown(X, Y, part.PointIndex);
        ask(OnClickLegend);
        break;
    case cpAxis:
        ask(OnClickAxis, part.Axis);
        if (!handled) StartZoomOrPanning(Button, Shift, X, Y);
        break;
    case cpSeries: {
        // The series' own event works the other way round: the flag starts false, so the handler
        // must set CancelMouse to keep the click. A double click calls OnDblClick in place of
        // OnClick.
        CancelMouse = false;
        TChartSeries* s = part.Series;
        const TSeriesClick& own = Shift.contains(ssDouble) ? s->OnDblClick : s->OnClick;
        if (own) own(s, part.PointIndex, Button, Shift, X, Y);
        handled = CancelMouse;
        ask(OnClickSeries, part.Series, part.PointIndex);
        if (!handled) StartZoomOrPanning(Button, Shift, X, Y);
        break;
    }
    case cpTitle:
    case cpSubTitle:
    case cpFoot:
    case cpSubFoot: {
        TChartTitle* title = part.Part == cpTitle      ? FTitle.get()
                             : part.Part == cpSubTitle ? FSubTitle.get()
                             : part.Part == cpFoot     ? FFoot.get()
                                                       : FSubFoot.get();
        ask(OnClickTitle, title);
        if (!handled) StartZoomOrPanning(Button, Shift, X, Y);
        break;
    }
    case cpChartRect:
        FireBackgroundClick(Button, Shift, X, Y, handled);
        if (!handled) StartZoomOrPanning(Button, Shift, X, Y);
        break;
    // Series marks, an axis title or an empty spot start no zoom or pan; they go on to the
    // background click below.
    default:
        break;
    }
    if (!handled) FireBackgroundClick(Button, Shift, X, Y, handled);
    CancelMouse = false;
}

void TCustomChart::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomAxisPanel::MouseMove(Shift, X, Y);
    if (!ComponentState().contains(csDesigning)) BroadcastMouseEvent(cmeMove, mbLeft, Shift, X, Y);
    if (CancelMouse) return;
    TDiaZoom* z = Zoom();
    TZoomPanning* pan = Panning();
    if (z->Active) {
        // The side fixed by the zoom direction stays at the chart's edge, whatever the mouse does.
        if (z->Direction() == tzdVertical) X = ChartRect.Right;
        if (z->Direction() == tzdHorizontal) Y = ChartRect.Bottom;
        if (X != z->X1 || Y != z->Y1) {
            // Drawing the same rectangle a second time takes it off the window, so this must come
            // before X1 and Y1 change.
            DrawZoomRectangle();
            z->X1 = X;
            z->Y1 = Y;
            DrawZoomRectangle();
            PresentWindowDrawing();
        }
    } else if (pan->Active) {
        // Leaving the chart rectangle ends the pan for good; coming back needs a new press. The
        // scales reached so far stay.
        if (!InsideRect(ChartRect, X, Y)) {
            pan->Active = false;
            return;
        }
        if (X == pan->X1 && Y == pan->Y1) return;
        // FScalesSaved starts out true and is cleared at the first real pan, so later steps don't
        // overwrite the scales that UndoZoom goes back to.
        if (FScalesSaved) {
            SaveScales();
            FScalesSaved = false;
        }
        // Both directions are called before their results are joined, since a direct h || v would
        // skip the vertical pan. The last pixel moves on even when a pan is refused, so refused
        // distance is not made up later.
        const bool h = PanAxes(true, X, pan->X1);
        const bool v = PanAxes(false, Y, pan->Y1);
        pan->X1 = X;
        pan->Y1 = Y;
        if (h || v) {
            if (OnScroll) OnScroll(this);
            Invalidate();
        }
    } else if (!CheckMouseSeries(X, Y)) {
        SetCursor(SavedCursor);
    }
}

void TCustomChart::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    CancelMouse = false;
    TCustomAxisPanel::MouseUp(Button, Shift, X, Y);
    TDiaZoom* z = Zoom();
    if (z->Active && Button == z->MouseButton()) {
        z->Active = false;
        // The rectangle is removed while X1 and Y1 still hold the corner it was last drawn with;
        // the pen then returns to normal drawing.
        DrawZoomRectangle();
        PresentWindowDrawing();
        Canvas()->Pen()->SetMode(pmCopy);
        if (z->Direction() != tzdVertical) z->X1 = X;
        if (z->Direction() != tzdHorizontal) z->Y1 = Y;
        // A drag must be longer than MinimumPixels in each free direction: with 16, a drag of 16
        // pixels does nothing and 17 counts. A plain click therefore neither zooms nor undoes.
        const bool wide = z->Direction() == tzdVertical || std::abs(z->X1 - z->X0) > z->MinimumPixels();
        const bool tall = z->Direction() == tzdHorizontal || std::abs(z->Y1 - z->Y0) > z->MinimumPixels();
        if (wide && tall) {
            // Only a vertical zoom looks at Y; otherwise X alone decides. A drag from X 200 back
            // to 120 undoes the zoom, unless UpLeftZooms is set.
            const bool forward = z->Direction() == tzdVertical ? z->Y1 > z->Y0 : z->X1 > z->X0;
            if (z->UpLeftZooms() || forward) CalcZoomPoints();
            else UndoZoom();
        }
        Invalidate();
    }
    // Releasing any button ends a pan, while a zoom ends only with its own button.
    Panning()->Active = false;
    BroadcastMouseEvent(cmeUp, Button, Shift, X, Y);
}

bool TCustomChart::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    const bool result = TCustomAxisPanel::DoMouseWheelDown(Shift, MousePos);
    // The axes scroll before the tools hear of the wheel, so a tool can't prevent it. The result
    // is the base class's alone, whether or not the chart scrolled.
    if (CanWheelScroll()) ScrollVerticalAxes(true);
    BroadcastWheelEvent(wmeDown, 0, MousePos.X, MousePos.Y);
    return result;
}

bool TCustomChart::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    const bool result = TCustomAxisPanel::DoMouseWheelUp(Shift, MousePos);
    if (CanWheelScroll()) ScrollVerticalAxes(false);
    BroadcastWheelEvent(wmeUp, 0, MousePos.X, MousePos.Y);
    return result;
}

bool TCustomChart::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    const bool result = TCustomAxisPanel::DoMouseWheel(Shift, WheelDelta, MousePos);
    // Only this event carries the wheel's delta; the up and down events pass 0, as their kind
    // gives the direction.
    BroadcastWheelEvent(wmeMove, WheelDelta, MousePos.X, MousePos.Y);
    return result;
}
