#pragma once
// Shapes drawn with a pen and a brush: rectangles, squares, rounded ones, ellipses,
// circles, and the pie slice between two angles that shows a turning progress.
#include "platform/gfx/Brushes.h"
#include "platform/gfx/Pens.h"
#include "platform/ui/Controls.h"

enum TShapeType : int { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TShape : public TGraphicControl {
public:
    explicit TShape(TComponent* AOwner);

    TShapeType Shape() const { return FShape; }
    void SetShape(TShapeType Value);
    TPen* Pen() { return &FPen; }
    void SetPen(TPen* Value) { FPen.Assign(Value); }
    TBrush* Brush() { return &FBrush; }
    void SetBrush(TBrush* Value) { FBrush.Assign(Value); }

protected:
    void Paint() override;
    // The box the figure fills: inside the pen's half width, squared for the square kinds.
    TRect FigureRect(bool Square) const;

    TPen FPen;
    TBrush FBrush;

private:
    TShapeType FShape = stRectangle;
};

// A pie slice of the ellipse in the control's bounds, from StartAngle to EndAngle in
// degrees counter-clockwise from three o'clock.
class TPie : public TShape {
public:
    explicit TPie(TComponent* AOwner);

    int StartAngle() const { return FStartAngle; }
    void SetStartAngle(int Value) { SetAngles(Value, FEndAngle); }
    int EndAngle() const { return FEndAngle; }
    void SetEndAngle(int Value) { SetAngles(FStartAngle, Value); }
    void SetAngles(int Start, int End);

protected:
    void Paint() override;

private:
    int FStartAngle = 0, FEndAngle = 90;
};
