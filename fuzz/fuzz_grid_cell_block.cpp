// Fuzz target for the reader of the grid's binary cell blocks, which come from the
// clipboard and from files. An input whose first byte is 0 is a whole block; otherwise
// the rest changes a valid block (texts, a colour, a bitmap the cell made, radio items,
// a whole-grid header): each pair of bytes sets one byte of it, and a last odd byte cuts
// it there. Reading may end in the platform's reading, list or conversion errors; a
// crash, another exception, a sanitizer report or a grid grown beyond what the block
// can describe is a fault.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "grid/VerAvur.h"
#include "grid/editors/VerAvurBinary.h"
#include "platform/gfx/Bitmap.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/TypInfo.h"
#include "platform/rtl/Streams.h"

namespace {

TRedIzevozUvuv* FuzzGrid(int Cols, int Rows) {
    auto* Grid = new TRedIzevozUvuv(nullptr);
    Grid->SetColCount(Cols);
    Grid->SetRowCount(Rows);
    return Grid;
}

const std::string& ValidBlock() {
    static const std::string Block = [] {
        TRedIzevozUvuv* Grid = FuzzGrid(3, 3);
        Grid->SetCells(1, 1, "text");
        Grid->SetColors(2, 1, clRed);
        TBitmap* B = Grid->CreateBitmap(1, 2, false, haLeft, vaTop);
        B->SetWidth(2);
        B->SetHeight(2);
        TStringList* Items = Grid->CreateRadio(2, 2, 0, 1);
        Items->Add("one");
        Items->Add("two");
        TMemoryStream S;
        SaveToBinStream(*Grid, &S);
        delete Grid;
        return std::string(static_cast<const char*>(S.Memory()), size_t(S.Size()));
    }();
    return Block;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string Block;
    if (data[0] == 0) {
        Block.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    } else {
        Block = ValidBlock();
        std::size_t i = 1;
        for (; i + 1 < size; i += 2) Block[data[i] % Block.size()] = char(data[i + 1]);
        if (i < size) Block.resize(data[i] % (Block.size() + 1));
    }
    static TRedIzevozUvuv* Grid = FuzzGrid(4, 4);
    TStringStream Stream(Block);
    try {
        LoadFromBinStream(*Grid, &Stream);
    } catch (const EStreamError&) {
    } catch (const EListError&) {
    } catch (const EConvertError&) {
    } catch (const EPropertyError&) {
    }
    // A whole-grid header's counts need as many entries in its lists.
    if (std::size_t(Grid->ColCount()) * 2 > Block.size() + 8 && Grid->ColCount() > 4) std::abort();
    if (std::size_t(Grid->RowCount()) * 2 > Block.size() + 8 && Grid->RowCount() > 4) std::abort();
    Grid->SetColCount(4);
    Grid->SetRowCount(4);
    return 0;
}
