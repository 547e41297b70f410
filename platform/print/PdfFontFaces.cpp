#include "platform/print/PdfFontFaces.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>

#include "platform/print/CairoFunctions.h"
#include "platform/rtl/Exceptions.h"

namespace {

struct TFaceFile {
    FT_Face Face = nullptr;
    cairo_font_face_t* Cairo = nullptr;
};

// The open font files. They stay open for the life of the process: cairo keeps faces in
// caches of its own past any document, so a face must never be closed under it.
class TPdfFaces {
public:
    TPdfFaces() {
        if (FT_Init_FreeType(&FLibrary) != 0) throw EInvalidGraphic("The font engine could not start");
    }

    const TFaceFile& File(const String& Path) {
        auto it = FFiles.find(Path);
        if (it != FFiles.end()) return it->second;
        TFaceFile f;
        if (FT_New_Face(FLibrary, Path.c_str(), 0, &f.Face) != 0)
            throw EInvalidGraphic("Cannot open the font file " + Path);
        // Outlines as drawn, unhinted: the document is scaled by whoever reads it.
        f.Cairo = cairo_ft_font_face_create_for_ft_face(f.Face, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
        return FFiles.emplace(Path, f).first->second;
    }

private:
    FT_Library FLibrary = nullptr;
    std::map<String, TFaceFile> FFiles;
};

TPdfFaces& Faces() {
    // Never destroyed (see above); reachable, so not a leak.
    static TPdfFaces* faces = new TPdfFaces;
    return *faces;
}

} // namespace

TPdfFace PdfFaceFor(const TFontInstanceKey& Font, char32_t Ch) {
    const TFaceFile& main = Faces().File(FaceFilePath(Font.Family, Font.Bold, Font.Italic));
    if (const FT_UInt g = FT_Get_Char_Index(main.Face, Ch); g != 0 || Ch == 0) return {main.Cairo, g};
    const TFaceFile& fallback = Faces().File(FallbackFaceFilePath(Font.Bold, Font.Italic));
    if (const FT_UInt g = FT_Get_Char_Index(fallback.Face, Ch); g != 0) return {fallback.Cairo, g};
    return {main.Cairo, 0};
}
