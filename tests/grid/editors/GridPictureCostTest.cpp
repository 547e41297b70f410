// A grid file whose picture cells each claim as large a picture as their bytes may
// stand for costs no more than one such picture: the cells pay for their pictures
// together with the file's bytes.
#include <gtest/gtest.h>

#include "grid/VerAvur.h"
#include "grid/editors/VerAvurBinary.h"
#include "platform/gfx/Picture.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Forms.h"
#include "tests/platform/gfx/CraftedPictures.h"
#include "tests/platform/rtl/TempFolder.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/PeakAllocation.h"

using namespace crafted_pictures;

namespace {

constexpr std::size_t MostBytes = std::size_t{64} << 20;

TBytes Bytes(TMemoryStream& Stream) {
    const auto* begin = static_cast<const std::uint8_t*>(Stream.Memory());
    return TBytes(begin, begin + Stream.Size());
}

// A grid file of Cells picture cells, each picture Data.
TBytes GridFileOfPictures(TForm* Form, int Cells, const TBytes& Data) {
    auto* grid = new TRedIzevozUvuv(Form);
    grid->SetColCount(Cells + 1);
    grid->SetRowCount(2);
    TBitmap dot;
    dot.SetSize(1, 1);
    for (int c = 1; c <= Cells; ++c) grid->CreatePicture(c, 1, false, noStretch, 0, haLeft, vaTop)->Assign(&dot);
    TMemoryStream written, pixel;
    SaveToBinStream(*grid, &written);
    dot.SaveToStream(&pixel);
    delete grid;
    return WithPicturesReplaced(Bytes(written), Bytes(pixel), Data);
}

}  // namespace

TEST(GridPictureCost, TheCellsOfAGridFilePayForTheirPicturesTogether) {
    HeadlessApp app;
    auto* form = app.CreateForm<TForm>();
    const TBytes three = GridFileOfPictures(form, 3, RleBmpEndingAtOnce(LargestClaimedSide));
    ASSERT_LT(three.size(), 100u * 1024);
    const String name = FreshFolder() + "cells.bin";
    WriteFileBytes(name, three);
    auto* grid = new TRedIzevozUvuv(form);
    {
        TPeakAllocation peak;
        EXPECT_THROW(LoadFromBinFile(*grid, name), EInvalidGraphic);
        EXPECT_LE(peak.Peak(), MostBytes);
    }
    // Three of a third of the pixels each are pictures the file may hold.
    WriteFileBytes(name, GridFileOfPictures(form, 3, RleBmpEndingAtOnce(2048)));
    TPeakAllocation peak;
    LoadFromBinFile(*grid, name);
    for (int c = 1; c <= 3; ++c) ASSERT_NE(grid->GetPicture(c, 1), nullptr);
    EXPECT_EQ(grid->GetPicture(3, 1)->Width(), 2048);
    EXPECT_LE(peak.Peak(), MostBytes);
}
