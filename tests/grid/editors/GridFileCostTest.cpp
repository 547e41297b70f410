// What a file the grid loads may cost: one too large for any table is refused before
// anything of it is read, and one whose picture cells each claim as large a picture as
// their bytes may stand for costs no more than one such picture, the cells paying for
// their pictures together with the file's bytes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>

#include "grid/VerAvur.h"
#include "grid/VerObjIntList.h"
#include "grid/editors/VerAvurBinary.h"
#include "grid/editors/VerAvurCSV.h"
#include "grid/editors/VerAvurFileSupport.h"
#include "grid/editors/VerAvurTextFiles.h"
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

TEST(GridFileCost, AFileTooLargeForAnyTableIsRefusedBeforeItIsRead) {
    HeadlessApp app;
    auto* form = app.CreateForm<TForm>();
    auto* grid = new TRedIzevozUvuv(form);
    grid->SetColCount(3);
    grid->SetRowCount(3);
    grid->SetCells(1, 1, "kept");
    const String name = FreshFolder() + "table.txt";
    WriteBytes(name, "2,2\r\n");
    ASSERT_EQ(truncate(NativeFileName(name).c_str(), off_t{MaxGridFileBytes} + 1), 0);
    TIntList positions(0, 0);
    positions.Add(1);
    positions.Add(5);
    const struct {
        const char* what;
        std::function<void()> load;
    } loads[] = {
        {"text cell file", [&] { LoadFromFile(*grid, name); }},
        {"CSV", [&] { LoadFromCSV(*grid, name); }},
        {"fixed-width table", [&] { LoadFromFixed(*grid, name, &positions); }},
        {"binary file", [&] { LoadFromBinFile(*grid, name); }},
    };
    for (const auto& l : loads) {
        SCOPED_TRACE(l.what);
        TPeakAllocation peak;
        try {
            l.load();
            ADD_FAILURE() << "loaded";
        } catch (const EVerAvurError& e) {
            EXPECT_EQ(e.Message(), "File " + name + " is too large");
        }
        EXPECT_LT(peak.Peak(), std::size_t{1} << 20);
        EXPECT_EQ(grid->Cells(1, 1), "kept");
    }
}
