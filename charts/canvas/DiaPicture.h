#pragma once
// The picture of chart back images and fonts: a platform picture with a list of image
// filters applied to its graphic before it is drawn.
#include <memory>

#include "charts/canvas/DiaFilter.h"
#include "platform/gfx/Picture.h"

class TDiaPicture : public TPicture {
public:
    TDiaPicture();
    ~TDiaPicture() override;

    // The filters, made on first access.
    TFilterItems* Filters();
    // A copy of Value's filters, or none for null.
    void SetFilters(TFilterItems* Value);
    // Whether there are filters to stream.
    bool FiltersStored() const { return FFilters != nullptr && FFilters->Count() > 0; }
    // The graphic to draw (owned by the picture): the graphic itself without filters,
    // otherwise a bitmap of it with the filters applied.
    TGraphic* Filtered();
    // Tells the owner the picture changed.
    void Repaint();

    // Another chart picture's filters, then its graphic.
    void Assign(TPersistent* Source) override;
    // Streams the filters as "FilterItems" besides the graphic.
    void DefineProperties(TFiler* Filer) override;

private:
    std::unique_ptr<TFilterItems> FFilters;
    std::unique_ptr<TBitmap> FFiltered;
};
