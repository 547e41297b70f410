#pragma once
// The faces printed text is drawn with: the same font files the screen draws with
// (FontFaces.h), opened once through FreeType and handed to cairo, which embeds the
// glyphs a document uses as subsets of them.
// cairo's font face, as cairo.h declares it.
typedef struct _cairo_font_face cairo_font_face_t;

#include "platform/gfx/FontFaces.h"

struct TPdfFace {
    cairo_font_face_t* Face = nullptr;   // owned by the cache, alive for the process
    unsigned Glyph = 0;                  // the character's glyph in it (0: the face's missing glyph)
};

// The face of a realised font that has Ch (the fallback face when the font's own lacks
// it) and Ch's glyph there. Raises EInvalidGraphic when the font files cannot be opened.
TPdfFace PdfFaceFor(const TFontInstanceKey& Font, char32_t Ch);
