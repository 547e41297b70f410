#pragma once
// A printer's memory for tests: every document a page-recorder printer completes, with
// each page's drawing as the metafile records the canvas made (device pixels of the
// page), and the texts drawn on it. An aborted document leaves nothing.
#include <vector>

#include "platform/gfx/MetafileFormat.h"
#include "platform/rtl/Types.h"

struct TRecordedText {
    String Text;
    TPoint At;   // the reference point the text was drawn at, in page pixels
};

struct TRecordedPage {
    TEmfDocument Drawing;   // bounds: the whole page
    // The texts drawn on the page, in drawing order.
    std::vector<TRecordedText> Texts() const;
    // True when some text drawn on the page holds Part.
    bool Shows(const String& Part) const;
};

struct TRecordedDocument {
    String Title;
    TSize PageSize;   // pixels
    int Dpi = 0;
    std::vector<TRecordedPage> Pages;
};

class TPageRecorder {
public:
    const std::vector<TRecordedDocument>& Documents() const { return FDocuments; }
    void Clear() { FDocuments.clear(); }
    void Add(TRecordedDocument Document) { FDocuments.push_back(std::move(Document)); }

private:
    std::vector<TRecordedDocument> FDocuments;
};
