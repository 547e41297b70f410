#pragma once
// The brush chart elements publish: a platform brush whose colour defaults to "the
// owner decides", with a background colour for hatch gaps and an optional picture that
// fills instead of the colour.
#include <memory>

#include "platform/gfx/Picture.h"

class TDiaCanvas;

class TChartBrush : public TBrush {
public:
    // ChangeEvent becomes the brush's change handler (the owner repaints).
    explicit TChartBrush(TNotifyEvent ChangeEvent = nullptr);
    ~TChartBrush() override;

    // The colour of hatch gaps; clNone leaves them transparent.
    TColor BackColor() const { return FBackColor; }
    void SetBackColor(TColor Value);
    // The picture that fills, made on first access.
    TPicture* Image();
    // A copy of Picture, or none for null; the owner hears of it either way.
    void SetImage(TPicture* Picture);
    // A clear brush without a picture.
    void Clear();
    // The brush fills with a picture that holds a graphic.
    bool HasGraphic() const;

    // From another chart brush: its picture (or none) and background colour, then the
    // platform brush's colour, style and pattern.
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

private:
    friend class TDiaCanvas;   // looks at the picture without making one
    void NotifyChange(TObject* Sender);

    TColor FBackColor = clNone;
    std::unique_ptr<TPicture> FImage;
};
