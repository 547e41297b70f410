#pragma once
// The pens chart elements publish: a platform pen with an end style, small dots and a
// visibility switch, and its preset variants; and the procedures that turn a chart pen
// into a platform pen with dotted, end-cap and join styles.
#include "platform/gfx/Canvas.h"

struct TTypeInfo;

enum TPenEndStyle : Byte { esRound, esSquare, esFlat };

class TChartPen : public TPen {
public:
    // ChangeEvent becomes the pen's change handler (the owner repaints).
    explicit TChartPen(TNotifyEvent ChangeEvent = nullptr);

    // How ends and joins of lines two or more pixels wide look.
    TPenEndStyle EndStyle() const { return FEndStyle; }
    void SetEndStyle(TPenEndStyle Value);
    // A dotted one-pixel line, whatever the width.
    bool SmallDots() const { return FSmallDots; }
    void SetSmallDots(bool Value);
    // The gap between small dots beyond the one pixel of an every-other-pixel line.
    Integer SmallSpace() const { return FSmallSpace; }
    void SetSmallSpace(Integer Value);
    // Whether the pen draws at all.
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    void Hide() { SetVisible(false); }
    void Show() { SetVisible(true); }

    // From another chart pen its own four values come over without notifications, then
    // the platform pen's colour, mode, style and width.
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

protected:
    void NotifyChange();
    // The values that are not streamed.
    bool FDefaultVisible = true;
    TPenEndStyle FDefaultEndStyle = esRound;
    bool FVisible = true;

private:
    TPenEndStyle FEndStyle = esRound;
    bool FSmallDots = false;
    Integer FSmallSpace = 0;
};

// A pen hidden unless shown; hidden is its default.
class TChartHiddenPen : public TChartPen {
public:
    explicit TChartHiddenPen(TNotifyEvent ChangeEvent = nullptr);
};

// Grey dots, as grid lines are drawn.
class TDottedGrayPen : public TChartPen {
public:
    explicit TDottedGrayPen(TNotifyEvent ChangeEvent = nullptr);
    const TPropList& PublishedProperties() const override;
};

class TDarkGrayPen : public TChartPen {
public:
    explicit TDarkGrayPen(TNotifyEvent ChangeEvent = nullptr);
};

// A white pen whose visibility is always streamed.
class TWhitePen : public TChartPen {
public:
    explicit TWhitePen(TNotifyEvent ChangeEvent = nullptr);
    const TPropList& PublishedProperties() const override;
};

// A pen of one-pixel dots in Color: every other pixel when Space is 0 or less, else
// dots Space + 1 pixels apart.
HPEN DiaCreatePenSmallDots(TColor Color, Integer Space);
// Makes Pen draw as ChartPen in Color on DC: small dots, a copy for thin lines, or a
// geometric pen with ChartPen's end and join style for lines two or more pixels wide.
void DiaSetDiaPen(TPen* Pen, TChartPen* ChartPen, TColor Color, HDC DC);

// The published types the chart's attribute objects share.
const TTypeInfo* ColorTypeInfo();
const TTypeInfo* PenStyleTypeInfo();
const TTypeInfo* PenModeTypeInfo();
const TTypeInfo* BrushStyleTypeInfo();
