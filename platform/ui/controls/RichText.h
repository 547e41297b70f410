#pragma once
// The content of a rich edit: runs of text, each in one character format (face, size,
// style, colour, raised or lowered). It is read from and written to rich text (the "{\rtf1 ..." format the
// rich edit's streams carry); the text of the runs holds CR LF at paragraph ends.
#include <vector>

#include "platform/gfx/Colors.h"
#include "platform/gfx/Font.h"

struct TRichFormat {
    String FontName = "MS Sans Serif";
    int Size = 8;            // points
    TFontStyles Style;
    TColor Color = clBlack;  // a system colour is written as the automatic colour
    int Offset = 0;          // vertical offset from the baseline in twips; positive raises

    bool operator==(const TRichFormat& o) const {
        return FontName == o.FontName && Size == o.Size && Style == o.Style && Color == o.Color &&
               Offset == o.Offset;
    }
};

struct TRichRun {
    String Text;
    TRichFormat Format;
};

struct TRichText {
    std::vector<TRichRun> Runs;

    String PlainText() const;
    // Appends, merging with the last run when the format is the same.
    void Append(const String& Text, const TRichFormat& Format);
};

// A source that does not begin with "{\rtf" is plain text in the Default format. Unknown
// control words and destinations are skipped; "\'hh" and "\uN" characters are taken in
// Windows-1251. The paragraph mark that ends every rich text is not part of the text.
TRichText ReadRichText(const String& Source, const TRichFormat& Default);
String WriteRichText(const TRichText& Text);
