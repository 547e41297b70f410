// Zooming, undoing a zoom and scrolling the axes: the scales kept from before the first
// zoom or pan, zoom by rectangle or percent, and the wheel's steps.
#include "charts/Chart.h"
#include "charts/DiaEngine.h"

// Changes the axis ranges and keeps what is needed to go back. ZoomRect and ZoomPercent turn their
// input into a low and a high value for each of four axes and hand them to DoZoom, which sets the
// ranges and raises OnZoom. FScalesSaved works the other way round from its name: true means that
// nothing is kept yet, so the first DoZoom saves the scales and clears it, and UndoZoom restores
// them and sets it again. Later zooms therefore do not overwrite the first scales. Wheel scrolling
// and panning shift the ranges and ask OnAllowScroll for each axis.
void TCustomChart::SaveScales() {
    FSavedScales.assign(size_t(Axes()->Count()), TAxisSavedScales{});
    for (Integer t = 0; t < Axes()->Count(); ++t) {
        TChartAxis* axis = Axes()->Get(t);
        // The skipped depth axis keeps a default entry, so that saved entries and axes still share
        // the same index.
        if (axis->IsDepthAxis) continue;
        FSavedScales[size_t(t)] = {axis->Automatic(), axis->AutomaticMinimum(), axis->AutomaticMaximum(),
                                   axis->Minimum(), axis->Maximum()};
    }
}

void TCustomChart::RestoreScales() {
    // The number of axes may have changed since the scales were saved, so only indexes present in
    // both lists are restored.
    const Integer n = std::min(Axes()->Count(), Integer(FSavedScales.size()));
    for (Integer t = 0; t < n; ++t) {
        TChartAxis* axis = Axes()->Get(t);
        if (axis->IsDepthAxis) continue;
        const TAxisSavedScales& s = FSavedScales[size_t(t)];
        // The range is set first and the flags after it, the general one before the two single
        // ones, so that the saved flags have the last word.
        axis->SetMinMax(s.Min, s.Max);
        axis->SetAutomatic(s.Auto);
        axis->SetAutomaticMinimum(s.AutoMin);
        axis->SetAutomaticMaximum(s.AutoMax);
    }
    FSavedScales.clear();
}

void TCustomChart::DoZoom(double TopI, double TopF, double BotI, double BotF, double LefI, double LefF,
                          double RigI, double RigF) {
    if (FScalesSaved) {
        SaveScales();
        FScalesSaved = false;
    }
    const TDiaZoomDirection direction = Zoom()->Direction();
    // Each direction is ruled out only by its opposite, so a zoom in both directions takes all
    // four axes.
    const bool vertical = direction != tzdHorizontal, horizontal = direction != tzdVertical;
    struct Target {
        TChartAxis* Axis;
        bool Takes;
        double Low, High;
    };
    const Target targets[4] = {{TopAxis(), horizontal, TopI, TopF},
                               {BottomAxis(), horizontal, BotI, BotF},
                               {LeftAxis(), vertical, LefI, LefF},
                               {RightAxis(), vertical, RigI, RigF}};
    if (Zoom()->Animated()) {
        // Draws AnimatedSteps - 1 frames, each covering 1 / AnimatedZoomFactor of the distance
        // still left. With a factor of 2, going from 0..100 to 40..60 shows 20..80 and then
        // 30..70.
        for (Integer step = 1; step < Zoom()->AnimatedSteps(); ++step) {
            for (const Target& t : targets) {
                if (!t.Takes) continue;
                const double hi = t.Axis->Maximum() - (t.Axis->Maximum() - t.High) / AnimatedZoomFactor;
                const double lo = t.Axis->Minimum() + (t.Low - t.Axis->Minimum()) / AnimatedZoomFactor;
                t.Axis->SetMinMax(std::min(lo, hi), std::max(lo, hi));
            }
            Refresh();
        }
    }
    // The frames only approach the target, so the exact range is set here. Min and max put the
    // ends in order, since an inverted axis can deliver them swapped.
    for (const Target& t : targets)
        if (t.Takes) t.Axis->SetMinMax(std::min(t.Low, t.High), std::max(t.Low, t.High));
    Zoomed = true;
    if (OnZoom) OnZoom(this);
}

void TCustomChart::CalcZoomPoints() {
    TDiaZoom* z = Zoom();
    z->Check();
    // Y1 is passed before Y0 because pixel rows grow downwards: the lower edge of the rectangle
    // holds the low value of a vertical axis.
    DoZoom(TopAxis()->CalcPosPoint(z->X0), TopAxis()->CalcPosPoint(z->X1), BottomAxis()->CalcPosPoint(z->X0),
           BottomAxis()->CalcPosPoint(z->X1), LeftAxis()->CalcPosPoint(z->Y1), LeftAxis()->CalcPosPoint(z->Y0),
           RightAxis()->CalcPosPoint(z->Y1), RightAxis()->CalcPosPoint(z->Y0));
}

void TCustomChart::ZoomRect(const TRect& Rect) {
    Zoom()->X0 = Rect.Left;
    Zoom()->Y0 = Rect.Top;
    Zoom()->X1 = Rect.Right;
    Zoom()->Y1 = Rect.Bottom;
    CalcZoomPoints();
}

void TCustomChart::ZoomPercent(double Percent) {
    const TDiaZoomDirection direction = Zoom()->Direction();
    double ends[8];
    // This order must match the parameters of DoZoom: top, bottom, left, right, each as a pair in
    // ends.
    TChartAxis* axes[4] = {TopAxis(), BottomAxis(), LeftAxis(), RightAxis()};
    for (int i = 0; i < 4; ++i) {
        TChartAxis* axis = axes[i];
        const bool horizontal = axis->Horizontal();
        // A vertical axis starts at the top of the screen, so its low value is read at EndPos and
        // its high value at StartPos.
        double a = horizontal ? axis->CalcPosPoint(axis->StartPos) : axis->CalcPosPoint(axis->EndPos);
        double b = horizontal ? axis->CalcPosPoint(axis->EndPos) : axis->CalcPosPoint(axis->StartPos);
        const bool takes = horizontal ? direction != tzdVertical : direction != tzdHorizontal;
        if (takes) {
            // Both ends move by k. On a range of 0..100, 120 percent gives k = 20 and 20..80; 80
            // percent gives k = -20 and -20..120; 100 percent changes nothing.
            const double k = (b - a) * (Percent - 100) * 0.01;
            a += k;
            b -= k;
        }
        ends[2 * i] = a;
        ends[2 * i + 1] = b;
    }
    DoZoom(ends[0], ends[1], ends[2], ends[3], ends[4], ends[5], ends[6], ends[7]);
    Repaint();
}

void TCustomChart::UndoZoom() {
    // Scales are restored only if a zoom has kept some; setting the flag again makes the next zoom
    // save afresh.
    if (!FScalesSaved) {
        RestoreScales();
        FScalesSaved = true;
    }
    TCustomAxisPanel::UndoZoom();
}

bool TCustomChart::CanWheelScroll() const {
    return DiaUseMouseWheel && (AllowPanning() == pmVertical || AllowPanning() == pmBoth);
}

void TCustomChart::ScrollVerticalAxes(bool Up) {
    for (Integer t = 0; t < Axes()->Count(); ++t) {
        TChartAxis* axis = Axes()->Get(t);
        if (axis->Horizontal()) continue;
        // One wheel step is 3 percent of the visible range: 6 units on an axis from 0 to 200.
        double d = (axis->Maximum() - axis->Minimum()) * 3 * 0.01;
        if (!Up) d = -d;
        bool allow = true;
        if (OnAllowScroll) {
            double lo = axis->Minimum() + d, hi = axis->Maximum() + d;
            OnAllowScroll(axis, lo, hi, allow);
        }
        // Only the handler's allow is used here; the scroll goes by d, not by lo and hi.
        if (allow) axis->Scroll(d, false);
    }
}

// Old and New are pixel positions along the panned direction. The result is false if nothing moved
// or the panning mode rules this direction out.
bool TCustomChart::PanAxes(bool Horizontal, Integer New, Integer Old) {
    if (New == Old) return false;
    const TPanningMode mode = Horizontal ? pmHorizontal : pmVertical;
    if (AllowPanning() != mode && AllowPanning() != pmBoth) return false;
    for (Integer t = 0; t < Axes()->Count(); ++t) {
        TChartAxis* axis = Axes()->Get(t);
        if (axis->IsDepthAxis || axis->Horizontal() != Horizontal) continue;
        // Taking old minus new makes the data follow the pointer. Dragging from value 30 to value
        // 50 on a linear axis of 0..100 gives d = -20 and a range of -20..80, where 30 now lies
        // under the pointer.
        const double d = axis->CalcPosPoint(Old) - axis->CalcPosPoint(New);
        double lo = axis->Minimum() + d, hi = axis->Maximum() + d;
        bool allow = true;
        if (OnAllowScroll) OnAllowScroll(axis, lo, hi, allow);
        if (allow) axis->SetMinMax(lo, hi);
    }
    // True even if the handler refused every axis: it reports that panning was permitted and
    // attempted, not that a range changed.
    return true;
}
