/*
 * Adds character formatting to a plain-text memo. The memo's model owns the text; beside it
 * FCharFormats holds for each character an index into the table FFormats, whose slot 0 is the
 * default format, and FInsertFormat is the index that new characters take. Reconcile compares the
 * model's text with the last text seen and brings the indices back in step, so it must run before
 * they are used. Layout turns text and formats into measured lines for painting, printing and size
 * requests. WndProc wraps the memo's message handling, while DefaultHandler answers the rich edit
 * messages.
 */
#include "platform/ui/controls/RichEdit.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/Brushes.h"
#include "platform/gfx/Colors.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/TextMeasure.h"
#include "platform/gfx/TextOut.h"
#include "platform/rtl/Streams.h"
#include "platform/win/MessageQueue.h"

// The rich edit's lines: the memo's lines, except that streams carry rich text.
class TRichEditStrings : public TStrings {
public:
    // Stores both pointers and deletes neither. The edit is still being built when it passes
    // itself here, so it must not be called yet.
    TRichEditStrings(TCustomRichEdit* Edit, TStrings* MemoLines) : FEdit(Edit), FLines(MemoLines) {}

    int Count() const override { return FLines->Count(); }
    void Insert(int Index, const String& S) override { FLines->Insert(Index, S); }
    void Delete(int Index) override { FLines->Delete(Index); }
    void Clear() override { FLines->Clear(); }
    String Text() const override { return FLines->Text(); }
    void SetText(const String& Value) override { FLines->SetText(Value); }

    // Reads from the stream's present position to its end and replaces the whole content. A
    // position past the end counts as no data. The default attributes fill in def, which serves as
    // the format of plain text and as the starting format for the rich text reader.
    void LoadFromStream(TStream* Stream) override {
        Int64 size = Stream->Size() - Stream->Position();
        String data(static_cast<size_t>(std::max<Int64>(size, 0)), '\0');
        if (!data.empty()) Stream->ReadBuffer(data.data(), static_cast<Int64>(data.size()));
        TRichFormat def;
        def.FontName = FEdit->DefAttributes()->Name();
        def.Size = FEdit->DefAttributes()->Size();
        def.Style = FEdit->DefAttributes()->Style();
        def.Color = FEdit->DefAttributes()->Color();
        if (FEdit->PlainText()) {
            TRichText plain;
            plain.Append(data, def);
            FEdit->SetRichText(plain);
        } else {
            FEdit->SetRichText(ReadRichText(data, def));
        }
    }

    void SaveToStream(TStream* Stream) const override {
        String data = FEdit->PlainText() ? FLines->Text() : WriteRichText(FEdit->RichText());
        if (!data.empty()) Stream->WriteBuffer(data.data(), static_cast<Int64>(data.size()));
    }

protected:
    String Get(int Index) const override { return FLines->Strings(Index); }
    void Put(int Index, const String& S) override { FLines->SetStrings(Index, S); }

private:
    TCustomRichEdit* FEdit;
    TStrings* FLines;
};

// ---- attributes ------------------------------------------------------------------------------

TRichFormat TTextAttributes::Get() const {
    TCustomRichEdit& e = *FRichEdit;
    // The memo may have changed its text since the last call, and the index below needs one entry
    // per character.
    e.Reconcile();
    if (FType == atDefaultText) return e.FFormats[0];
    int start = e.Model().SelStart();
    if (e.Model().SelLength() > 0 && start < static_cast<int>(e.FCharFormats.size()))
        return e.FFormats[e.FCharFormats[start]];
    return e.FFormats[e.FInsertFormat];
}

TColor TTextAttributes::Color() const { return Get().Color; }
String TTextAttributes::Name() const { return Get().FontName; }
int TTextAttributes::Size() const { return Get().Size; }
// Points to pixels at 96 to the inch, with half of 72 added to round: 10 points give 996 / 72 =
// 13. SetHeight goes back the same way, 13 giving 984 / 96 = 10.
int TTextAttributes::Height() const { return (Get().Size * 96 + 36) / 72; }
TFontStyles TTextAttributes::Style() const { return Get().Style; }

void TTextAttributes::SetColor(TColor Value) {
    TRichFormat f = Get();
    f.Color = Value;
    Set(f);
}
void TTextAttributes::SetName(const String& Value) {
    TRichFormat f = Get();
    f.FontName = Value;
    Set(f);
}
void TTextAttributes::SetSize(int Value) {
    TRichFormat f = Get();
    f.Size = Value;
    Set(f);
}
void TTextAttributes::SetHeight(int Value) { SetSize((Value * 72 + 48) / 96); }
void TTextAttributes::SetStyle(TFontStyles Value) {
    TRichFormat f = Get();
    f.Style = Value;
    Set(f);
}

void TTextAttributes::Set(const TRichFormat& Format) {
    TCustomRichEdit& e = *FRichEdit;
    e.Reconcile();
    if (FType == atDefaultText) {
        // Slot 0 is changed in place, so every character that holds index 0 takes the new look
        // without being touched.
        e.FFormats[0] = Format;
        // FontOf caches by index and would go on returning the font built from the old contents of
        // the slot.
        e.FFonts.erase(0);
        e.Invalidate();
        return;
    }
    // Only what changed is applied to each character, so a colour given to a selection
    // of several faces keeps the faces.
    const TRichFormat old = Get();
    // The comparison is with the format Get reports, so for a selection the first character
    // decides what counts as changed. Style is compared as a whole: one changed effect sets all
    // four effect bits.
    DWORD mask = 0;
    if (Format.FontName != old.FontName) mask |= CFM_FACE;
    if (Format.Size != old.Size) mask |= CFM_SIZE;
    if (!(Format.Style == old.Style)) mask |= CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
    if (Format.Color != old.Color) mask |= CFM_COLOR;
    if (Format.Offset != old.Offset) mask |= CFM_OFFSET;
    int start = e.Model().SelStart();
    // Without a selection both ends are equal, and ApplyFormat then changes the format for typing
    // and leaves the text alone.
    e.ApplyFormat(start, start + e.Model().SelLength(), mask, Format);
}

void TTextAttributes::Assign(TPersistent* Source) {
    if (auto* a = dynamic_cast<TTextAttributes*>(Source)) {
        Set(a->Get());
        return;
    }
    if (auto* f = dynamic_cast<TFont*>(Source)) {
        TRichFormat r;
        r.FontName = f->Name();
        r.Size = f->Size();
        r.Style = f->Style();
        r.Color = static_cast<TColor>(f->Color());
        Set(r);
        return;
    }
    TPersistent::Assign(Source);
}

// ---- the rich edit ---------------------------------------------------------------------------

TCustomRichEdit::TCustomRichEdit(TComponent* AOwner)
    : TCustomMemo(AOwner), FRichLines(new TRichEditStrings(this, TCustomMemo::Lines())) {
    TRichFormat def;
    def.FontName = Font()->Name();
    def.Size = Font()->Size();
    def.Style = Font()->Style();
    def.Color = static_cast<TColor>(Font()->Color());
    // This must be the first entry, since index 0 stands for the default format throughout.
    FFormats.push_back(def);
    FBackground = FColor;
}

TCustomRichEdit::~TCustomRichEdit() = default;

// Equal formats share one entry. This code appends to the table or rewrites slot 0 but removes
// nothing, so indices already stored in FCharFormats stay valid. A format equal to the default
// gets index 0 and follows later changes of the default.
int TCustomRichEdit::FormatIndex(const TRichFormat& Format) {
    for (size_t i = 0; i < FFormats.size(); ++i)
        if (FFormats[i] == Format) return static_cast<int>(i);
    FFormats.push_back(Format);
    return static_cast<int>(FFormats.size() - 1);
}

namespace {

// The style bits of the CFM_/CFE_ effects, in the order of the font styles.
struct TEffectBit {
    DWORD Bit;
    TFontStyle Style;
};
// The Windows headers give these four effects the same bits in their CFM_ and CFE_ forms, so one
// table serves both the masks and dwEffects.
constexpr TEffectBit kEffects[] = {
    {CFE_BOLD, fsBold}, {CFE_ITALIC, fsItalic}, {CFE_UNDERLINE, fsUnderline}, {CFE_STRIKEOUT, fsStrikeOut}};

// Takes from With just the fields that Mask names. A mask of CFM_COLOR changes the colour and
// keeps the face, size and effects of f; an effect whose bit is set is switched on or off to match
// With.
TRichFormat Masked(TRichFormat f, DWORD Mask, const TRichFormat& With) {
    if (Mask & CFM_FACE) f.FontName = With.FontName;
    if (Mask & CFM_SIZE) f.Size = With.Size;
    for (const TEffectBit& e : kEffects)
        if (Mask & e.Bit) {
            if (With.Style.contains(e.Style)) f.Style.include(e.Style);
            else f.Style.exclude(e.Style);
        }
    if (Mask & CFM_COLOR) f.Color = With.Color;
    if (Mask & CFM_OFFSET) f.Offset = With.Offset;
    return f;
}

// The fields in which two formats differ, as CFM_ bits.
DWORD Differences(const TRichFormat& a, const TRichFormat& b) {
    DWORD d = 0;
    if (a.FontName != b.FontName) d |= CFM_FACE;
    if (a.Size != b.Size) d |= CFM_SIZE;
    for (const TEffectBit& e : kEffects)
        if (a.Style.contains(e.Style) != b.Style.contains(e.Style)) d |= e.Bit;
    if (a.Color != b.Color) d |= CFM_COLOR;
    if (a.Offset != b.Offset) d |= CFM_OFFSET;
    return d;
}

constexpr DWORD kKnownMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT |
                             CFM_COLOR | CFM_OFFSET;

}  // namespace

// Treats From..To as half open and cuts it to the text. Each character is merged with its own
// format, so two faces given one colour end as two table entries. An empty range sets the format
// for typing and needs no repaint. Format must not refer to an entry of FFormats, because
// FormatIndex can grow that vector during the loop.
void TCustomRichEdit::ApplyFormat(int From, int To, DWORD Mask, const TRichFormat& Format) {
    if ((Mask & kKnownMask) == 0) return;
    if (From >= To) {
        FInsertFormat = FormatIndex(Masked(FFormats[FInsertFormat], Mask, Format));
        return;
    }
    for (int i = std::max(From, 0); i < To && i < static_cast<int>(FCharFormats.size()); ++i)
        FCharFormats[i] = FormatIndex(Masked(FFormats[FCharFormats[i]], Mask, Format));
    Invalidate();
}

// Reports the first selected character and clears the mask bit of each field that varies over the
// selection. For a bold letter followed by a plain one, CFM_BOLD leaves dwMask while dwEffects
// still carries the first letter's CFE_BOLD. Without a selection the typing format is reported,
// and without SCF_SELECTION the default.
void TCustomRichEdit::GetCharFormat(WPARAM Which, CHARFORMAT& Out) {
    Reconcile();
    TRichFormat f = FFormats[0];
    DWORD mask = kKnownMask;
    if (Which & SCF_SELECTION) {
        int start = Model().SelStart(), end = start + Model().SelLength();
        if (end > start && start < static_cast<int>(FCharFormats.size())) {
            f = FFormats[FCharFormats[start]];
            for (int i = start + 1; i < end && i < static_cast<int>(FCharFormats.size()); ++i)
                mask &= ~Differences(f, FFormats[FCharFormats[i]]);
        } else {
            f = FFormats[FInsertFormat];
        }
    }
    Out.dwMask = mask;
    Out.dwEffects = 0;
    for (const TEffectBit& e : kEffects)
        if (f.Style.contains(e.Style)) Out.dwEffects |= e.Bit;
    // Negative colour values are reported as automatic, together with the RGB value they resolve
    // to at present.
    if (f.Color < 0) Out.dwEffects |= CFE_AUTOCOLOR;
    Out.crTextColor = ColorToRGB(f.Color);
    // Heights travel in twips, 20 to the point, so 12 points become 240.
    Out.yHeight = f.Size * 20;
    Out.yOffset = f.Offset;
    Out.bCharSet = RUSSIAN_CHARSET;
    Out.bPitchAndFamily = 0;
    // A longer name is cut to leave room for the closing zero.
    size_t n = std::min(f.FontName.size(), sizeof Out.szFaceName - 1);
    std::memcpy(Out.szFaceName, f.FontName.data(), n);
    Out.szFaceName[n] = '\0';
}

void TCustomRichEdit::SetCharFormat(WPARAM Which, const CHARFORMAT& In) {
    Reconcile();
    TRichFormat f;
    // The length is bounded by the array, since the sender may have filled it without a closing
    // zero.
    f.FontName = String(In.szFaceName, strnlen(In.szFaceName, sizeof In.szFaceName));
    f.Size = std::clamp<LONG>(In.yHeight / 20, 1, 1638);
    for (const TEffectBit& e : kEffects)
        if (In.dwEffects & e.Bit) f.Style.include(e.Style);
    f.Color = (In.dwEffects & CFE_AUTOCOLOR) ? clWindowText : static_cast<TColor>(In.crTextColor & 0xFFFFFF);
    f.Offset = std::clamp<LONG>(In.yOffset, -32767, 32767);  // within what drawing and rich text can hold
    DWORD mask = In.dwMask;
    // An empty face or a height of zero or less can't be applied, so its bit is dropped and the
    // old value stays.
    if ((mask & CFM_FACE) && f.FontName.empty()) mask &= ~DWORD{CFM_FACE};
    if ((mask & CFM_SIZE) && In.yHeight <= 0) mask &= ~DWORD{CFM_SIZE};
    if (Which & SCF_ALL) {
        ApplyFormat(0, static_cast<int>(FCharFormats.size()), mask, f);
        // With text present ApplyFormat changes the characters alone, so the typing format has to
        // be updated separately.
        FInsertFormat = FormatIndex(Masked(FFormats[FInsertFormat], mask, f));
    } else if (Which & SCF_SELECTION) {
        int start = Model().SelStart();
        ApplyFormat(start, start + Model().SelLength(), mask, f);
    } else {
        // Neither flag means the default format, edited in slot 0, so the cached font must go as
        // in TTextAttributes::Set.
        FFormats[0] = Masked(FFormats[0], mask, f);
        FFonts.erase(0);
        Invalidate();
    }
}

// Builds the font on first use and keeps it under its format index. The cached TFont owns the
// handle, so callers must not delete it or keep it beyond the entry. Colour and offset are not
// part of the font; Render applies them.
HFONT TCustomRichEdit::FontOf(int Format) {
    auto it = FFonts.find(Format);
    if (it == FFonts.end()) {
        auto font = std::make_unique<TFont>();
        const TRichFormat& f = FFormats[Format];
        font->SetName(f.FontName);
        font->SetSize(f.Size);
        font->SetStyle(f.Style);
        it = FFonts.emplace(Format, std::move(font)).first;
    }
    return it->second->Handle();
}

int TCustomRichEdit::RisePixels(int Format) const {
    const int twips = FFormats[Format].Offset;
    // Seven is added away from zero, as division cuts towards it: 22 twips give 1 pixel, 23 give
    // 2, and -23 give -2.
    return (twips >= 0 ? twips + 7 : twips - 7) / 15;  // 1440 twips to 96 pixels, rounded
}

// Finds the one changed stretch between the old and new text by stripping their common start and
// end. From "abcd" to "abXd" the start is 2 long and the end 1, so one index is removed at 2 and
// one inserted with FInsertFormat; the rest keep their formats. When repeated letters leave the
// place open, the start wins: a letter added anywhere in "aa" to make "aaa" counts as added at the
// end.
void TCustomRichEdit::Reconcile() {
    const String& t = Model().Text();
    if (t == FKnownText && FCharFormats.size() == t.size()) return;
    const String& was = FKnownText;
    size_t p = 0;
    while (p < was.size() && p < t.size() && was[p] == t[p]) ++p;
    // The end is bounded by what the start left over, so the two can't overlap: "aa" to "a" has a
    // start of 1 and an end of 0, which removes one index.
    size_t s = 0;
    while (s < was.size() - p && s < t.size() - p && was[was.size() - 1 - s] == t[t.size() - 1 - s]) ++s;
    size_t removed = was.size() - p - s, inserted = t.size() - p - s;
    // Makes the index list as long as the old text, so the erase below stays in range even if the
    // two were out of step.
    FCharFormats.resize(was.size(), 0);
    FCharFormats.erase(FCharFormats.begin() + p, FCharFormats.begin() + p + removed);
    FCharFormats.insert(FCharFormats.begin() + p, inserted, FInsertFormat);
    // Comes last because was refers to this very string.
    FKnownText = t;
}

TRichText TCustomRichEdit::RichText() {
    Reconcile();
    TRichText r;
    const String& t = Model().Text();
    for (size_t i = 0; i < t.size(); ++i) r.Append(String(1, t[i]), FFormats[FCharFormats[i]]);
    return r;
}

void TCustomRichEdit::SetRichText(const TRichText& Value) {
    String text = Value.PlainText();
    Model().SetText(text);
    // Recording the text together with its formats keeps Reconcile from seeing an edit and giving
    // the new text the typing format. The run lengths must add up to the length of PlainText for
    // this to hold.
    FKnownText = text;
    FCharFormats.clear();
    for (const TRichRun& run : Value.Runs) FCharFormats.insert(FCharFormats.end(), run.Text.size(), FormatIndex(run.Format));
    FInsertFormat = FCharFormats.empty() ? 0 : FCharFormats[0];
    // Called once text and formats agree, so whatever it triggers can lay out the text.
    TextChanged(true);
    if (FEventMask & ENM_REQUESTRESIZE) SendRequestResize();
}

// Breaks From..To into lines that exclude their line-break characters, each split into segments of
// one format with x offsets from the line's left. At least one line comes back, even for an empty
// range. Widths are sums of single characters, both for wrapping and for the offsets.
std::vector<TCustomRichEdit::Line> TCustomRichEdit::Layout(int Width, bool Wrap, int From, int To) {
    Reconcile();
    const String& t = Model().Text();
    std::vector<Line> lines;
    auto charWidth = [&](int i) { return TextExtent(FontOf(FCharFormats[i]), t.data() + i, 1).cx; };
    int i = From;
    for (;;) {
        Line line;
        line.Start = i;
        int x = 0, lastBreak = -1, end = i;
        while (end < To && t[end] != '\r' && t[end] != '\n') {
            int w = charWidth(end);
            // A line takes at least one character however narrow Width is; otherwise the next line
            // would start at the same place and the loop would not end.
            if (Wrap && x + w > Width && end > i) break;
            x += w;
            if (t[end] == ' ') lastBreak = end + 1;
            ++end;
        }
        int next = end;
        // With characters 10 wide and a Width of 40, "ab cd" overflows at the d; the last break is
        // at 3, so this line keeps "ab " and the next starts with "cd". A line with no blank is
        // cut where it overflowed.
        if (end < To && t[end] != '\r' && t[end] != '\n') {
            // Wrapped: after the last blank when there is one on the line.
            if (lastBreak > i) end = next = lastBreak;
        } else if (end < To) {
            // A carriage return followed by a line feed counts as one break; either alone is one
            // too.
            next = end + ((t[end] == '\r' && end + 1 < To && t[end + 1] == '\n') ? 2 : 1);
        }
        line.End = end;
        int sx = 0;
        // Measured again instead of reusing x, because wrapping may have moved the end back.
        for (int k = line.Start; k < end;) {
            int f = FCharFormats[k], n = 0, w = 0;
            while (k + n < end && FCharFormats[k + n] == f) w += charWidth(k + n++);
            line.Segments.push_back({k, n, f, sx});
            sx += w;
            k += n;
        }
        line.Width = sx;
        if (line.Segments.empty()) {
            // An empty line is as high as the text before it.
            int f = line.Start > 0 && line.Start - 1 < static_cast<int>(FCharFormats.size()) ? FCharFormats[line.Start - 1] : 0;
            TEXTMETRIC m = GetFontTextMetrics(FontOf(f));
            line.Height = m.tmHeight;
            line.Ascent = m.tmAscent;
        }
        // Raised text makes room above the baseline, lowered text below it.
        int descent = line.Height - line.Ascent;
        for (const Segment& seg : line.Segments) {
            TEXTMETRIC m = GetFontTextMetrics(FontOf(seg.Format));
            const int rise = RisePixels(seg.Format);
            // A font with ascent 12 and descent 3 raised by 4 asks for 16 above the baseline and
            // -1 below it, so unraised text on the line still decides the descent.
            line.Ascent = std::max(line.Ascent, static_cast<int>(m.tmAscent) + rise);
            descent = std::max(descent, static_cast<int>(m.tmDescent) - rise);
        }
        line.Height = line.Ascent + descent;
        lines.push_back(line);
        if (next >= To) {
            // Text that ends in a line break gets one more empty line after it. It is added just
            // at the end of the whole text, not where a shorter range happens to stop after a
            // break.
            if (next > end && next == To && To == static_cast<int>(t.size())) {
                Line empty;
                empty.Start = empty.End = To;
                TEXTMETRIC m = GetFontTextMetrics(FontOf(FInsertFormat));
                empty.Height = m.tmHeight;
                empty.Ascent = m.tmAscent;
                lines.push_back(empty);
            }
            break;
        }
        i = next;
    }
    return lines;
}

// Draws lines from the top of Area until one doesn't fit and returns the end of the last line
// drawn.
int TCustomRichEdit::Render(HDC DC, const TRect& Area, int From, int To) {
    std::vector<Line> lines = Layout(Area.Width(), WordWrapping(), From, To);
    const String& t = Model().Text();
    int y = Area.Top;
    int done = From;
    int oldMode = SetBkMode(DC, TRANSPARENT);
    for (const Line& line : lines) {
        // The first line is drawn even if it is taller than the area, so a caller going page by
        // page isn't left without progress.
        if (y + line.Height > Area.Bottom && y > Area.Top) break;
        for (const Segment& seg : line.Segments) {
            HGDIOBJ old = SelectObject(DC, FontOf(seg.Format));
            TEXTMETRIC m = GetFontTextMetrics(FontOf(seg.Format));
            SetTextColor(DC, ColorToRGB(FFormats[seg.Format].Color));
            // Text is placed by its top, so this works back from the shared baseline. With a line
            // ascent of 16, a font of ascent 12 starts 4 pixels down, or at the very top when
            // raised by 4.
            TextOut(DC, Area.Left + seg.X, y + line.Ascent - m.tmAscent - RisePixels(seg.Format), t.data() + seg.Start,
                    seg.Count);
            SelectObject(DC, old);
        }
        y += line.Height;
        done = line.End;
    }
    SetBkMode(DC, oldMode);
    return done;
}

void TCustomRichEdit::PaintWindow(HDC DC) {
    Reconcile();
    HBRUSH brush = CreateSolidBrush(ColorToRGB(FBackground));
    TRect client = ClientRect();
    // The text is drawn with a transparent background, so the old picture must be cleared first.
    FillRect(DC, &client, brush);
    DeleteObject(brush);
    Render(DC, FormatRect(), 0, static_cast<int>(Model().Text().size()));
}

void TCustomRichEdit::SendRequestResize() {
    if (!HandleAllocated()) return;
    bool wrap = WordWrapping();
    std::vector<Line> lines = Layout(FormatRect().Width(), wrap, 0, static_cast<int>(Model().Text().size()));
    int width = 0, height = 0;
    for (const Line& l : lines) {
        width = std::max(width, l.Width);
        height += l.Height;
    }
    REQRESIZE r;
    r.nmhdr.hwndFrom = Handle();
    r.nmhdr.idFrom = static_cast<UINT_PTR>(GetWindowLong(Handle(), GWL_ID));
    r.nmhdr.code = EN_REQUESTRESIZE;
    TRect f = FormatRect();
    // Converts the text's size into a client size by adding the margins around the format
    // rectangle: a widest line of 250 in a client of 200 with a format width of 190 asks for 260.
    // When wrapping, the width stays as it is, since the lines were fitted to it, and just the
    // height follows the text.
    r.rc = Rect(0, 0, wrap ? ClientWidth() : width + (ClientWidth() - f.Width()), height + (ClientHeight() - f.Height()));
    HWND parent = GetParent(Handle());
    // Sent, not posted, because r lives on this stack frame. Without a parent the control notifies
    // itself, and WndProc picks it up under CN_NOTIFY.
    if (parent != nullptr) SendMessage(parent, WM_NOTIFY, r.nmhdr.idFrom, reinterpret_cast<LPARAM>(&r));
    else Perform(CN_NOTIFY, r.nmhdr.idFrom, reinterpret_cast<LPARAM>(&r));
}

void TCustomRichEdit::RequestSize(const TRect& Rect) {
    if (OnResizeRequest) OnResizeRequest(this, Rect);
}

void TCustomRichEdit::SelectionChange() {
    if (OnSelectionChange) OnSelectionChange(this);
}

void TCustomRichEdit::WndProc(TMessage& Message) {
    // Takes in changes made to the model outside a message, so they aren't mixed up with the edit
    // this message may make.
    Reconcile();
    switch (Message.Msg) {
    case CN_NOTIFY: {
        auto* h = reinterpret_cast<NMHDR*>(Message.LParam);
        if (h != nullptr && h->code == EN_REQUESTRESIZE) RequestSize(reinterpret_cast<REQRESIZE*>(h)->rc);
        return;
    }
    case WM_SETTEXT: {
        TCustomMemo::WndProc(Message);
        // New text takes the default format.
        FKnownText = Model().Text();
        FCharFormats.assign(FKnownText.size(), 0);
        FInsertFormat = 0;
        if (FEventMask & ENM_REQUESTRESIZE) SendRequestResize();
        return;
    }
    default:
        break;
    }
    // A copy, since the memo changes the model's string while handling the message.
    const String before = Model().Text();
    TCustomMemo::WndProc(Message);
    // Must come before the typing format moves with the caret: the characters just inserted take
    // the FInsertFormat that was in force when they were typed.
    Reconcile();
    if (Model().SelStart() != FLastSelStart || Model().SelLength() != FLastSelLength) {
        FLastSelStart = Model().SelStart();
        FLastSelLength = Model().SelLength();
        // Text typed next takes the format before the caret.
        int at = FLastSelLength > 0 ? FLastSelStart : FLastSelStart - 1;
        if (at >= 0 && at < static_cast<int>(FCharFormats.size())) FInsertFormat = FCharFormats[at];
        SelectionChange();
    }
    if ((FEventMask & ENM_REQUESTRESIZE) && Model().Text() != before) SendRequestResize();
}

void TCustomRichEdit::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
    case EM_FORMATRANGE: {
        auto* fr = reinterpret_cast<FORMATRANGE*>(Message.LParam);
        if (fr == nullptr) {
            // A null range tells the control that printing is over; the fonts are built again when
            // next needed.
            FFonts.clear();  // the cached layout goes
            Message.Result = 0;
            return;
        }
        // Twips to pixels at 96 to the inch, rounded by half of 1440, so 1440 twips give 96.
        auto px = [](int twips) { return (twips * 96 + 720) / 1440; };
        TRect area = Rect(px(fr->rc.Left), px(fr->rc.Top), px(fr->rc.Right), px(fr->rc.Bottom));
        int len = static_cast<int>(Model().Text().size());
        int from = std::clamp<int>(fr->chrg.cpMin, 0, len);
        // A negative cpMax means the end of the text. Otherwise it is kept at or after from, since
        // Layout expects its range in order.
        int to = fr->chrg.cpMax < 0 ? len : std::clamp<int>(fr->chrg.cpMax, from, len);
        if (Message.WParam != 0 && fr->hdc != nullptr) {
            Message.Result = Render(fr->hdc, area, from, to);
        } else {
            int y = area.Top, done = from;
            // Measures without drawing. The stopping rule must stay the same as in Render, or a
            // measured page would end at a different character than the printed one.
            for (const Line& l : Layout(area.Width(), WordWrapping(), from, to)) {
                if (y + l.Height > area.Bottom && y > area.Top) break;
                y += l.Height;
                done = l.End;
            }
            Message.Result = done;
        }
        return;
    }
    case EM_REQUESTRESIZE:
        SendRequestResize();
        return;
    case EM_GETCHARFORMAT: {
        auto* f = reinterpret_cast<CHARFORMAT*>(Message.LParam);
        if (f == nullptr) return;
        GetCharFormat(Message.WParam, *f);
        Message.Result = static_cast<LRESULT>(f->dwMask);
        return;
    }
    case EM_SETCHARFORMAT: {
        auto* f = reinterpret_cast<const CHARFORMAT*>(Message.LParam);
        Message.Result = 0;
        if (f == nullptr) return;
        SetCharFormat(Message.WParam, *f);
        // A new format can change the line sizes while the text stays the same, and WndProc
        // watches the text alone, so the request is made here.
        if (FEventMask & ENM_REQUESTRESIZE) SendRequestResize();
        Message.Result = 1;
        return;
    }
    case EM_SETEVENTMASK:
        // Answers with the old mask, so the sender can restore it.
        Message.Result = static_cast<LRESULT>(FEventMask);
        FEventMask = static_cast<DWORD>(Message.LParam);
        return;
    case EM_SETBKGNDCOLOR:
        // Read before the new colour is stored, as the reply is the previous background.
        Message.Result = static_cast<LRESULT>(ColorToRGB(FBackground));
        FBackground = Message.WParam != 0 ? SystemColor(COLOR_WINDOW) : static_cast<TColor>(Message.LParam);
        Invalidate();
        return;
    case EM_EXGETSEL:
        if (Message.LParam != 0) {
            auto* r = reinterpret_cast<CHARRANGE*>(Message.LParam);
            r->cpMin = Model().SelStart();
            r->cpMax = Model().SelStart() + Model().SelLength();
        }
        return;
    case EM_EXSETSEL:
        if (Message.LParam != 0) {
            auto* r = reinterpret_cast<CHARRANGE*>(Message.LParam);
            // Goes through the memo's own EM_SETSEL handling, and the reply below is read from the
            // model afterwards, so it gives the end of the selection as actually set.
            Perform(EM_SETSEL, static_cast<WPARAM>(r->cpMin), r->cpMax);
        }
        Message.Result = Model().SelStart() + Model().SelLength();
        return;
    default:
        break;
    }
    TCustomMemo::DefaultHandler(Message);
}
