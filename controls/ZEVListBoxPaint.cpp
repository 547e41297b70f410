// Painting of the multi-column list box's items: the colours of the line, each part in
// the column of its header section, and the grid lines.
#include <algorithm>

#include "controls/ZEVListBox.h"
#include "controls/base/ZEVStrings.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/TextLayout.h"
#include "platform/gfx/TextOut.h"

namespace {
// The parts of an item: empty parts kept, none after a trailing delimiter.
std::vector<String> ItemParts(const String& Item, char Delimiter) {
    // "a;;b;" gives "a", "" and "b": the last delimiter moves start to the size, which ends the
    // loop. An empty item gives no parts at all.
    std::vector<String> parts;
    size_t start = 0;
    while (start < Item.size()) {
        const size_t end = Item.find(Delimiter, start);
        if (end == String::npos) {
            parts.push_back(Item.substr(start));
            break;
        }
        parts.push_back(Item.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}
}  // namespace

// Sets up the list's canvas for one line and fills its background. Font and fill must be ready
// before DrawListItem writes the text over them.
void TZEVListBox::PrepareDrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    TCanvas* c = FListBox->Canvas();
    TColor back;
    if (State.contains(odSelected)) {
        back = FSelectedColor;
        c->Font()->SetColor(static_cast<Cardinal>(FSelectedFontColor));
        c->Font()->SetStyle(FSelectedFontStyle);
    } else {
        // Both branches set style as well as colour, so a selected line's bold does not carry over
        // to the next plain line.
        c->Font()->SetStyle(FListBox->Font()->Style());
        // Index 0 has the plain colour, index 1 the alternate one, index 2 the plain one again.
        if (FAlternateColors && Index % 2 == 1) {
            back = FAltLineColor;
            c->Font()->SetColor(static_cast<Cardinal>(FAltFontColor));
        } else {
            back = FListBox->Color();
            c->Font()->SetColor(FListBox->Font()->Color());
        }
        // Applies to unselected lines only; a selected line keeps the selected font colour even
        // when disabled.
        if (State.contains(odDisabled)) c->Font()->SetColor(static_cast<Cardinal>(clInactiveCaption));
    }
    // Runs after the defaults are chosen and before the fill, so the handler's font settings win
    // over them.
    if (OnGetLineSettings) OnGetLineSettings(this, Index, State, back, c->Font());
    if (!Transparent()) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(back);
        c->FillRect(Rect);
    }
    c->Brush()->SetStyle(bsClear);
}

void TZEVListBox::DrawListItem(TWinControl*, int Index, TRect Rect, TOwnerDrawState State) {
    if (IsBusy()) return;
    // Here the handler replaces everything below, the background and the grid lines included.
    if (FStyle != lbStandard && OnDrawItem) {
        OnDrawItem(FListBox, Index, Rect, State);
        return;
    }
    PrepareDrawItem(Index, Rect, State);
    // Comes after the fill and before the text, so whatever the handler paints lies beneath the
    // text.
    if (OnPrepareDrawItem) OnPrepareDrawItem(FListBox, Index, Rect, State);

    unsigned flags = DT_NOPREFIX;
    if (FColumnOptions.contains(loPathEllipsis)) flags |= DT_PATH_ELLIPSIS;
    if (FColumnOptions.contains(loEndEllipsis)) flags |= DT_END_ELLIPSIS;
    if (FColumnOptions.contains(loEditControl)) flags |= DT_EDITCONTROL;
    flags = DrawTextBiDiModeFlags(flags);

    const String text = FListBox->GetStringValue(Index);
    if (ZEVEmpty(text)) return;  // not even the grid lines
    TCanvas* c = FListBox->Canvas();
    HDC dc = c->Handle();
    THeaderSections* sections = FHeader->Sections();
    const int count = sections->Count();
    if (count > 0) {
        // Indexed by the section's Alignment, so the order must stay left, right, centre.
        static const unsigned align[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
        const std::vector<String> parts = ItemParts(text, FDelimiter);
        const int lastX = FListBox->ClientWidth() - 1;
        int left = Rect.Left;
        // Parts beyond the last section are not drawn, and sections beyond the last part stay
        // blank.
        for (int k = 0; k < static_cast<int>(parts.size()) && k < count; ++k) {
            THeaderSection* section = sections->Items(k);
            // With Rect.Left 0 and widths 50 and 30, the first part gets 1 to 49 and the second 51
            // to 79. The cut at lastX keeps text inside the client area.
            const int right = std::min(left + section->Width() - 1, lastX);
            ++left;
            TRect r{left, Rect.Top, right, Rect.Bottom};
            const String& part = parts[static_cast<size_t>(k)];
            // A column squeezed to nothing shows nothing of its part.
            if (!IsRectEmpty(r))
                DrawText(dc, part.c_str(), static_cast<int>(part.size()), &r, flags | align[section->Alignment()]);
            left = right + 1;
        }
    } else {
        TRect r = Rect;
        r.Left += 2;
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, flags | DT_LEFT);
    }

    // The lines run the full height of the box, not just of this item, at the running sum of the
    // section widths.
    if ((FGridLines == glVertical || FGridLines == glBoth) && count > 0) {
        c->Pen()->SetWidth(1);
        c->Pen()->SetStyle(FGridVertStyle);
        c->Pen()->SetColor(FGridVertColor);
        const TRect outer = ClientRect();
        int x = Rect.Left;
        for (int k = 0; k < count; ++k) {
            x += sections->Items(k)->Width();
            // Leaves out a line that would fall on the box's right edge: at a width of 200, sums
            // of 199, 200 and 201 are skipped.
            if (std::abs(outer.Width() - x) < 2) continue;
            c->MoveTo(x - 1, outer.Top);
            c->LineTo(x - 1, outer.Bottom);
        }
    }
    if (FGridLines == glHorizontal || FGridLines == glBoth) {
        c->Pen()->SetWidth(1);
        c->Pen()->SetStyle(FGridHorzStyle);
        c->Pen()->SetColor(FGridHorzColor);
        // Rect.Bottom lies just outside the item, so the line takes the item's own last pixel row.
        c->MoveTo(Rect.Left, Rect.Bottom - 1);
        c->LineTo(Rect.Right, Rect.Bottom - 1);
    }
}
