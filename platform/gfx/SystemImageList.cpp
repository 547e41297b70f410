/*
 * Draws a file and a folder icon in code, keeps them in a 16 and a 32 pixel image list, and
 * answers icon queries from those lists. MakeList paints each drawing on a key-coloured bitmap and
 * adds it masked. SystemImageList builds both lists on its first call and lends out pointers to
 * them, while SHGetFileInfo chooses the index and can return the list as a number.
 */
#include "platform/gfx/SystemImageList.h"

#include <cstring>
#include <memory>

#include "platform/gfx/Canvas.h"
#include "platform/rtl/Files.h"

namespace {

// Positions in the list, so they must match the order in which MakeList adds the drawings.
enum : int { IconFile = 0, IconFolder = 1 };

constexpr TColor Clear = static_cast<TColor>(0xFF00FF);  // the key colour of the drawings

// A sheet of paper with its top right corner folded, drawn to fill a square of Size.
void DrawFile(TCanvas& c, int size) {
    const int m = size / 8, fold = size / 4;
    // For size 16, m is 2 and fold 4, giving l 3, r 13, t 1 and b 14.
    const int l = m + size / 16, r = size - m - size / 16, t = m / 2, b = size - m / 2 - 1;
    c.Pen()->SetColor(static_cast<TColor>(0x606060));
    c.Brush()->SetColor(static_cast<TColor>(0xFFFFFF));
    const TPoint sheet[] = {{l, t}, {r - fold, t}, {r, t + fold}, {r, b}, {l, b}};
    c.Polygon(sheet, 5);
    c.Brush()->SetColor(static_cast<TColor>(0xD8D8D8));
    const TPoint corner[] = {{r - fold, t}, {r - fold, t + fold}, {r, t + fold}};
    c.Polygon(corner, 3);
    // Lines of text.
    c.Pen()->SetColor(static_cast<TColor>(0xA0A0A0));
    // Size 16 gives lines at y 7, 9 and 11; below size 8 the step would be 0.
    for (int y = t + fold + size / 8; y < b - size / 16; y += size / 8) {
        c.MoveTo(l + size / 8, y);
        c.LineTo(r - size / 8, y);
    }
}

// A yellow folder with its tab, drawn to fill a square of Size.
void DrawFolder(TCanvas& c, int size) {
    const int l = size / 16, r = size - size / 16, t = size / 5, b = size - size / 6;
    c.Pen()->SetColor(static_cast<TColor>(0x1C7FAF));
    c.Brush()->SetColor(static_cast<TColor>(0x4CC8F0));
    const TPoint tab[] = {{l, t}, {l + size * 3 / 8, t}, {l + size / 2, t + size / 8}, {l, t + size / 8}};
    c.Polygon(tab, 4);
    c.Rectangle(l, t + size / 8, r, b);
}

std::unique_ptr<TImageList> MakeList(int size) {
    auto list = std::make_unique<TImageList>(nullptr, size, size);
    for (auto draw : {&DrawFile, &DrawFolder}) {
        TBitmap picture;
        picture.SetSize(size, size);
        TCanvas& c = *picture.Canvas();
        c.Brush()->SetColor(Clear);
        c.FillRect(TRect{0, 0, size, size});
        draw(c, size);
        // Pixels still in the key colour become transparent, so neither drawing may use it.
        list->AddMasked(&picture, Clear);
    }
    return list;
}

} // namespace

HIMAGELIST SystemImageList(bool Small) {
    static std::unique_ptr<TImageList> small = MakeList(16);
    static std::unique_ptr<TImageList> large = MakeList(32);
    return Small ? small.get() : large.get();
}

std::uintptr_t SHGetFileInfo(const char* Path, DWORD FileAttributes, SHFILEINFO* Info, unsigned,
                             unsigned Flags) {
    const String path = Path != nullptr ? Path : "";
    bool folder = false;
    // Here the attributes alone decide and the disk is not consulted; a null path counts as empty.
    if ((Flags & SHGFI_USEFILEATTRIBUTES) != 0 || path.empty()) {
        folder = (FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    } else if (DirectoryExists(path)) {
        folder = true;
    } else if (!FileExists(path)) {
        return 0;
    }
    if (Info != nullptr) {
        Info->iIcon = folder ? IconFolder : IconFile;
        Info->dwAttributes = folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
        if ((Flags & SHGFI_DISPLAYNAME) != 0) {
            // A trailing delimiter would leave the name empty, so it goes first; 259 characters
            // leave room for the terminator in szDisplayName.
            const String name = ExtractFileName(ExcludeTrailingPathDelimiter(path)).substr(0, 259);
            std::memcpy(Info->szDisplayName, name.c_str(), name.size() + 1);
        }
    }
    if ((Flags & SHGFI_SYSICONINDEX) != 0)
        return reinterpret_cast<std::uintptr_t>(SystemImageList((Flags & SHGFI_SMALLICON) != 0));
    return 1;
}
