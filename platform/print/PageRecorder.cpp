/*
 * Recovers a page's texts from its metafile records, decoding them anew at each call.
 */
#include "platform/print/PageRecorder.h"

#include "platform/rtl/CodePages.h"

std::vector<TRecordedText> TRecordedPage::Texts() const {
    std::vector<TRecordedText> out;
    for (const TEmfRecord& r : Drawing.Records) {
        if (r.Type != EMR_EXTTEXTOUTW) continue;
        const TEmfCommand c = DecodeEmfCommand(r);
        out.push_back({WideToAnsi(c.Text), c.Points.empty() ? TPoint{} : c.Points.front()});
    }
    return out;
}

bool TRecordedPage::Shows(const String& Part) const {
    // Part has to lie within one record's text; a phrase split over two records is not found.
    for (const TRecordedText& t : Texts())
        if (t.Text.find(Part) != String::npos) return true;
    return false;
}
