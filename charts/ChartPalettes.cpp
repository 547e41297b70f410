// The named colour palettes a chart can apply to its series.
#include "charts/Chart.h"
#include "charts/canvas/DiaPalette.h"
#include "charts/canvas/Diaconst.h"

namespace {

// A row's position is the palette index and must match the order of names in ColorPalettes: 16
// rows, 16 names. Row 0 is empty on purpose and pairs with the first name. A new palette needs a
// row and a name at the same position, and inserting one in the middle changes the meaning of any
// index already saved.
const std::vector<std::vector<TColor>>& PaletteTable() {
    static const std::vector<std::vector<TColor>> table = {
        {},
        {0xFF9999, 0x663399, 0xCCFFFF, 0xFFFFCC, 0x660066, 0x8080FF, 0xCC6600, 0xFFCCCC, 0x800000, 0xFF00FF, 0x00FFFF,
         0xFFFF00, 0x800080, 0x000080, 0x808000, 0xFF0000, 0xFFCC00, 0xFFFFCC, 0xCCFFCC, 0x00FFFF, 0xFFCC99, 0xCC99FF},
        {0xA1A55D, 0x3153C4, 0x0996E7, 0x4AE8F6, 0xA7A2B1, 0x84A7C9, 0x51798C, 0xB7CDD8, 0x536508, 0x7BD8F7,
         0x846401},
        {0xFFFFCC, 0xCCFFFF, 0xFFCCCC, 0xCCCC00, 0xCCCCCC, 0x999900, 0x999999, 0xCCCCFF, 0x66CCFF, 0xFFCCCC, 0x9999FF,
         0x99FFFF, 0xFFCC99, 0xCCFFCC},
        {0xFF0000, 0x0000FF, 0x00FF00, 0x00CCFF, 0x404040, 0x00FFFF, 0xC000FF, 0xFFFFFF},
        {0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
         0x008080},
        {0x00A5FF, 0xCE0000, 0x00CE00, 0x40FFFF, 0xFFFF40, 0xFF40FF, 0x0040FF, 0xA58080, 0x408080},
        {0x6699FF, 0x6666FF, 0xFFCC99, 0x669966, 0x99CCCC, 0xCC6699, 0x6666CC, 0x99CCFF, 0xFF6699, 0xCCCCCC, 0xCCFF66,
         0xFF9966, 0x996699, 0xFFCCCC},
        {0x000099, 0x0000C3, 0x0000EE, 0x001AFF, 0x0046FF, 0x0073FF, 0x009FFF, 0x00CBFF, 0x00F7FF,
         0x08F4E3, 0x11E7C3, 0x1BDAA3, 0x25CD83, 0x2EC063, 0x38B342, 0x42A622, 0x4B9A02, 0x6A870C,
         0x8A751A, 0xAA6328, 0xCB5036, 0xEB3E44, 0xFF2A61, 0xFF1596, 0xFF00CC},
        {0xFE9B82, 0x24D1FC, 0x0DBC7C, 0x2F85FD, 0xFCFEFD, 0x214EE2, 0xD63829, 0x0094B7, 0x00865A, 0x0046D2, 0xFAE5D3,
         0xD8D8D8, 0x7B715F},
        {0xFFFFFF, 0x05F3FC, 0x0264FF, 0x0608DD, 0x8408F2, 0xA50046, 0xD40000, 0xEAAB02, 0x14B71F, 0x116400, 0x052C56,
         0x3A7190, 0xC0C0C0, 0x808080, 0x404040, 0x000000},
        {0xD21F00, 0x0102E0, 0x02661E, 0x7ECDE8, 0xACABAF, 0xD9D0A4, 0x3C3B3D, 0x31DD95, 0x01009E, 0x74F7DC, 0xFDFD45,
         0x748ED1, 0x91D8A0, 0x657AD5, 0xD99596},
        {0xF0F0F0, 0xE0E0E0, 0xD0D0D0, 0xC0C0C0, 0xB0B0B0, 0xA0A0A0, 0x909090, 0x808080, 0x707070, 0x606060, 0x505050,
         0x404040, 0x303030, 0x202020, 0x101010},
        {0xA36644, 0x359CF3, 0x144CF1, 0xA8974E, 0x6B402B, 0x637B1D, 0x0E08B3, 0x5DC0F2, 0x9EB75D, 0x707070, 0x8DEAF3,
         0xB4B4B4},
        {0x8DEAF3, 0x5DC0F2, 0x359CF3, 0x1C81F5, 0x156BF3, 0x144CF1, 0x0A18E6, 0x0E08B3},
        {0x6B402B, 0x8C543B, 0xA36644, 0xA8974E, 0x9EB75D, 0x8AA041, 0x7D922B, 0x637B1D},
    };
    return table;
}

} // namespace

// Valid rows are 1 to 15; 0, a negative index or 16 and above all give the empty row 0, so the
// caller gets a usable reference for any number. The reference points into the static table and
// stays valid.
const std::vector<TColor>& BuiltInPalette(Integer Index) {
    const auto& table = PaletteTable();
    return Index >= 1 && Index < Integer(table.size()) ? table[Index] : table[0];
}

// The list is created on the first call and never deleted, so it can still be used while other
// static objects are being destroyed. The names are read at that moment, so the message strings
// must have been initialised by then.
TColorPalettes& ColorPalettes() {
    static TColorPalettes* palettes = [] {
        auto* p = new TColorPalettes();
        for (const String* name :
             {&DiaMsg_ThemeDiaChart, &DiaMsg_ThemeExcel, &DiaMsg_ThemeVictorian, &DiaMsg_ThemePastels,
              &DiaMsg_ThemeSolid, &DiaMsg_ThemeClassic, &DiaMsg_ThemeWeb, &DiaMsg_ThemeModern, &DiaMsg_ThemeRainbow,
              &DiaMsg_ThemeWinXP, &DiaMsg_ThemeMacOS, &DiaMsg_ThemeWinVista, &DiaMsg_ThemeGrayScale,
              &DiaMsg_ThemeOpera, &DiaMsg_ThemeWarm, &DiaMsg_ThemeCool})
            p->Add(*name);
        return p;
    }();
    return *palettes;
}

// The palette index travels in the item's object pointer because the item's position may differ
// from it. In an empty list with AddDefault set, the first palette is item 1 but carries 0. Code
// that reads a choice should take the number from the object.
void TColorPalettes::AddTo(TStrings* Items, bool AddDefault) {
    if (AddDefault) Items->Add(DiaMsg_Default);
    for (int t = 0; t < Count(); ++t)
        Items->AddObject(Strings(t), reinterpret_cast<TObject*>(static_cast<intptr_t>(t)));
}

// The colours are replaced before ColorPaletteChanged, so that whatever reacts to it finds the new
// ones. The index is kept only by a TCustomChart; a plain axis panel gets just the colours.
void TColorPalettes::ApplyPalette(TCustomAxisPanel* Chart, Integer Index) {
    Chart->ChartPalette = BuiltInPalette(Index);
    Chart->ColorPaletteChanged();
    if (auto* chart = dynamic_cast<TCustomChart*>(Chart)) chart->StoreColorPaletteIndex(Index);
    Chart->Invalidate();
}

// A list supplied by the caller has no row in the table, so no palette index is stored for it.
void TColorPalettes::ApplyPalette(TCustomAxisPanel* Chart, const std::vector<TColor>& Colours) {
    Chart->ChartPalette = Colours;
    Chart->ColorPaletteChanged();
}
