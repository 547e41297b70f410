#include "platform/gfx/TextLayout.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "platform/gfx/FontFaces.h"

namespace {

// A character as displayed (a byte of narrow text or a UTF-16 unit of wide text), with
// where it came from in the source text (the first unit of it, so an accelerator's "&"
// belongs to the character it marks).
struct TShownChar {
    char32_t Ch = 0;
    int SrcStart = 0;
    bool Accel = false;
};
using TShownText = std::vector<TShownChar>;

struct TWorkLine {
    TShownText Chars;
    int SrcEnd = 0;           // the source position just past the line's last character
    bool ForceEllipsis = false;  // text below the rectangle was dropped after this line
};

// A stretch of the source replaced in the displayed text (by "..." or by nothing).
struct TReplacement {
    int Start = 0, End = 0;
    bool Ellipsis = false;
};

template <typename C>
class TLayoutBuilder {
public:
    TLayoutBuilder(const TFontInstance& Fi, int CharExtra, bool ExpandTabs, int TabWidth, int Avail)
        : FFi(Fi), FCharExtra(CharExtra), FExpandTabs(ExpandTabs), FTabWidth(TabWidth), FAvail(Avail) {}

    int Advance(char32_t Ch, int X) const {
        if (Ch == '\t' && FExpandTabs) return (X / FTabWidth + 1) * FTabWidth - X;
        return CharAdvance(Ch) + FCharExtra;
    }
    int CharAdvance(char32_t Ch) const { return TextGlyph(FFi, static_cast<C>(Ch)).Advance; }
    int Width(const TShownText& T, size_t From = 0, size_t To = SIZE_MAX) const {
        int x = 0;
        for (size_t i = From; i < std::min(To, T.size()); ++i) x += Advance(T[i].Ch, x);
        return x;
    }
    int Avail() const { return FAvail; }

    // Splits a paragraph into lines no wider than the available width, breaking at
    // spaces (which are dropped at the break). A word wider than a line stands alone
    // and overflows, or with BreakWords is split between characters.
    std::vector<TWorkLine> BreakWords(const TShownText& P, int SrcEnd, bool BreakWordsInside) const {
        std::vector<TWorkLine> lines;
        const size_t n = P.size();
        size_t start = 0;
        auto emit = [&](size_t from, size_t to, int srcEnd) {
            lines.push_back({TShownText(P.begin() + from, P.begin() + to), srcEnd, false});
        };
        auto srcAt = [&](size_t i) { return i < n ? P[i].SrcStart : SrcEnd; };
        auto skipSpaces = [&](size_t i) {
            while (i < n && P[i].Ch == ' ') ++i;
            return i;
        };
        do {
            int x = 0;
            size_t breakEnd = SIZE_MAX, breakNext = 0, i = start;
            bool broke = false;
            while (i < n) {
                if (P[i].Ch == ' ' && i > start) {
                    breakEnd = i;
                    breakNext = skipSpaces(i);
                    for (; i < breakNext; ++i) x += Advance(' ', x);
                    continue;
                }
                int adv = Advance(P[i].Ch, x);
                if (x + adv > FAvail && i > start) {
                    if (breakEnd != SIZE_MAX) {
                        emit(start, breakEnd, srcAt(breakEnd));
                        start = breakNext;
                    } else if (BreakWordsInside) {
                        emit(start, i, srcAt(i));
                        start = i;
                    } else {
                        size_t end = i;
                        while (end < n && P[end].Ch != ' ') ++end;
                        emit(start, end, srcAt(end));
                        start = skipSpaces(end);
                    }
                    broke = true;
                    break;
                }
                x += adv;
                ++i;
            }
            if (!broke) {
                emit(start, n, SrcEnd);
                start = n;
            }
        } while (start < n);
        return lines;
    }

    // Shortens a line that is too wide with "..." (at its end, or in a path's middle),
    // recording the source stretch it stands for.
    void Ellipsise(TWorkLine& L, bool Path, std::vector<TReplacement>& Repl) const {
        TShownText& c = L.Chars;
        const size_t n = c.size();
        if (!L.ForceEllipsis && Width(c) <= FAvail) return;
        auto src = [&](size_t i) { return i < n ? c[i].SrcStart : L.SrcEnd; };
        auto fits = [&](size_t headEnd, size_t tailStart, size_t tailEnd) {
            TShownText t(c.begin(), c.begin() + headEnd);
            for (int k = 0; k < 3; ++k) t.push_back({'.', -1, false});
            t.insert(t.end(), c.begin() + tailStart, c.begin() + tailEnd);
            return Width(t) <= FAvail ? std::optional<TShownText>(std::move(t)) : std::nullopt;
        };
        if (Path && !L.ForceEllipsis) {
            size_t slash = SIZE_MAX;
            for (size_t i = 0; i < n; ++i)
                if (c[i].Ch == '\\') slash = i;
            if (slash != SIZE_MAX) {
                // Keep the last part of the path whole for as long as anything of it fits.
                for (size_t k = slash + 1; k-- > 0;)
                    if (auto t = fits(k, slash, n)) {
                        Repl.push_back({src(k), src(slash), true});
                        c = std::move(*t);
                        return;
                    }
                for (size_t m = n; m > slash; --m)
                    if (auto t = fits(0, slash, m - 1)) {
                        Repl.push_back({src(0), src(slash), true});
                        Repl.push_back({src(m - 1), L.SrcEnd, false});
                        c = std::move(*t);
                        return;
                    }
            } else {
                for (size_t r = 1; r <= n; ++r) {
                    size_t a = (n - r) / 2, b = a + r;
                    if (auto t = fits(a, b, n)) {
                        Repl.push_back({src(a), src(b), true});
                        c = std::move(*t);
                        return;
                    }
                }
            }
        } else {
            for (size_t k = n + 1; k-- > 0;)
                if (auto t = fits(k, n, n)) {
                    Repl.push_back({src(k), L.SrcEnd, true});
                    c = std::move(*t);
                    return;
                }
        }
        // Not even "..." fits: show it, clipped.
        Repl.push_back({src(0), L.SrcEnd, true});
        c.assign(3, TShownChar{'.', -1, false});
    }

    TBasicTextLine<C> Place(const TShownText& Chars, bool Underlines) const {
        TBasicTextLine<C> line;
        int x = 0;
        bool open = false;
        for (const TShownChar& ch : Chars) {
            if (ch.Ch == '\t' && FExpandTabs) {
                x += Advance('\t', x);
                open = false;
                continue;
            }
            if (!open) {
                line.Pieces.push_back({x, std::basic_string<C>()});
                open = true;
            }
            line.Pieces.back().Text.push_back(static_cast<C>(ch.Ch));
            if (ch.Accel && Underlines) line.Underlines.push_back({x, CharAdvance(ch.Ch)});
            x += Advance(ch.Ch, x);
        }
        line.Width = x;
        return line;
    }

private:
    const TFontInstance& FFi;
    int FCharExtra;
    bool FExpandTabs;
    int FTabWidth;
    int FAvail;
};

// The characters shown for a stretch of the source: "&x" marks x as the accelerator,
// "&&" shows one "&", a lone "&" at the end shows nothing.
// The unit value of a character of either kind of text.
char32_t Unit(char Ch) { return static_cast<Byte>(Ch); }
char32_t Unit(char16_t Ch) { return Ch; }

template <typename C>
TShownText ShownChars(const std::basic_string<C>& Text, int From, int To, bool Prefix) {
    TShownText out;
    for (int i = From; i < To; ++i) {
        char32_t ch = Unit(Text[i]);
        if (Prefix && ch == '&') {
            if (i + 1 >= To) break;
            char32_t next = Unit(Text[i + 1]);
            out.push_back({next, i, next != '&'});
            ++i;
            continue;
        }
        out.push_back({ch, i, false});
    }
    return out;
}

// Source ranges of the paragraphs: CR, LF, CR LF and LF CR each end one. A break at
// the very end of the text starts no further line.
template <typename C>
std::vector<std::pair<int, int>> Paragraphs(const std::basic_string<C>& Text) {
    std::vector<std::pair<int, int>> out;
    const int n = static_cast<int>(Text.size());
    int start = 0;
    for (int i = 0; i < n; ++i) {
        C ch = Text[i];
        if (ch != '\r' && ch != '\n') continue;
        out.push_back({start, i});
        if (i + 1 < n && (Text[i + 1] == '\r' || Text[i + 1] == '\n') && Text[i + 1] != ch) ++i;
        start = i + 1;
    }
    if (start < n || out.empty()) out.push_back({start, n});
    return out;
}

template <typename C>
std::basic_string<C> ApplyReplacements(const std::basic_string<C>& Text, std::vector<TReplacement> Repl) {
    std::sort(Repl.begin(), Repl.end(), [](const TReplacement& a, const TReplacement& b) { return a.Start < b.Start; });
    std::basic_string<C> out;
    int pos = 0;
    for (const TReplacement& r : Repl) {
        if (r.Start < pos) continue;
        out.append(Text, pos, r.Start - pos);
        if (r.Ellipsis) out.append(3, C('.'));
        pos = std::max(pos, r.End);
    }
    if (pos < static_cast<int>(Text.size())) out.append(Text, pos, std::basic_string<C>::npos);
    return out;
}

template <typename C>
TBasicTextLayout<C> Layout(HFONT Font, const std::basic_string<C>& Text, const TRect& Rect, unsigned Format,
                           const DRAWTEXTPARAMS* Params, int CharExtra) {
    TBasicTextLayout<C> layout;
    // DT_TABSTOP puts the tab length in bits 8-15, in place of the flags kept there.
    int tabChars = 8;
    if (Format & DT_TABSTOP) {
        tabChars = static_cast<int>((Format >> 8) & 0xFF);
        Format &= ~0xFF00u;
    }
    if (Params != nullptr && Params->iTabLength > 0) tabChars = Params->iTabLength;
    if (tabChars <= 0) tabChars = 8;
    layout.Font = (Format & DT_INTERNAL) ? StockSystemFont() : Font;
    if (layout.Font == nullptr) return layout;
    const TFontInstance& fi = layout.Font->Instance();
    const int leftMargin = Params != nullptr ? Params->iLeftMargin : 0;
    const int rightMargin = Params != nullptr ? Params->iRightMargin : 0;
    const int avail = Rect.Width() - leftMargin - rightMargin;
    const bool singleLine = Format & DT_SINGLELINE;
    const bool prefix = !(Format & DT_NOPREFIX);
    const bool calcOnly = Format & DT_CALCRECT;
    TLayoutBuilder<C> b(fi, CharExtra, Format & DT_EXPANDTABS, tabChars * fi.AveCharWidth, avail);

    // Lines
    std::vector<TWorkLine> lines;
    if (singleLine) {
        lines.push_back({ShownChars(Text, 0, static_cast<int>(Text.size()), prefix), static_cast<int>(Text.size())});
    } else {
        for (auto [from, to] : Paragraphs(Text)) {
            TShownText p = ShownChars(Text, from, to, prefix);
            if (Format & DT_WORDBREAK) {
                for (TWorkLine& l : b.BreakWords(p, to, Format & DT_EDITCONTROL)) lines.push_back(std::move(l));
            } else {
                lines.push_back({std::move(p), to});
            }
        }
    }
    layout.LineHeight = fi.Height + ((Format & DT_EXTERNALLEADING) ? fi.ExternalLeading : 0);

    // An edit control shows no partly visible line below the first; with an end
    // ellipsis the last line shown says that more text follows.
    layout.LengthDrawn = static_cast<unsigned>(Text.size());
    if (!calcOnly && !singleLine && (Format & DT_EDITCONTROL) && layout.LineHeight > 0) {
        size_t fit = std::max<size_t>(1, static_cast<size_t>(std::max(0, Rect.Height()) / layout.LineHeight));
        if (lines.size() > fit) {
            lines.resize(fit);
            layout.LengthDrawn = static_cast<unsigned>(lines.back().SrcEnd);
            if (Format & DT_END_ELLIPSIS) {
                lines.back().ForceEllipsis = true;
                lines.back().SrcEnd = static_cast<int>(Text.size());
            }
        }
    }

    std::vector<TReplacement> repl;
    if (Format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS))
        for (TWorkLine& l : lines) b.Ellipsise(l, Format & DT_PATH_ELLIPSIS, repl);
    layout.Modified = ApplyReplacements(Text, repl);

    // Positions
    const int total = static_cast<int>(lines.size()) * layout.LineHeight;
    int y = Rect.Top;
    if (singleLine && (Format & DT_VCENTER))
        y = Rect.Top + (Rect.Height() - layout.LineHeight) / 2;
    else if (singleLine && (Format & DT_BOTTOM))
        y = Rect.Bottom - layout.LineHeight;
    int maxWidth = 0;
    const bool underlines = prefix && !(Format & DT_HIDEPREFIX);
    for (const TWorkLine& l : lines) {
        TBasicTextLine<C> line = b.Place(l.Chars, underlines);
        if (Format & DT_CENTER)
            line.X = Rect.Left + leftMargin + (avail - line.Width) / 2;
        else if (Format & DT_RIGHT)
            line.X = Rect.Right - rightMargin - line.Width;
        else
            line.X = Rect.Left + leftMargin;
        line.Y = y;
        y += layout.LineHeight;
        maxWidth = std::max(maxWidth, line.Width);
        layout.Lines.push_back(std::move(line));
    }

    layout.CalcRect = {Rect.Left, Rect.Top, Rect.Left + leftMargin + maxWidth + rightMargin, Rect.Top + total};
    layout.Result = total;
    if (!calcOnly && singleLine && (Format & (DT_VCENTER | DT_BOTTOM)) && !layout.Lines.empty())
        layout.Result = layout.Lines.back().Y + layout.LineHeight - Rect.Top;
    layout.Clip = !(Format & DT_NOCLIP);
    layout.ClipRect = Rect;
    return layout;
}

// The one line most captions are: a single line with no tab to expand, no accelerator
// and no ellipsis needed, no extra parameters; or a text of one paragraph that would
// be broken into lines but fits on one. It is laid out and drawn here as LayoutText
// would lay it out, without building its lists. False when the text is not such a line.
template <typename C>
bool DrawPlainLine(const TTextTarget& Target, HFONT Font, const std::basic_string<C>& Text, TRect& Rect,
                   unsigned Format, const DRAWTEXTPARAMS* Params, std::basic_string<C>* Modified, int& Result) {
    const unsigned handled = DT_SINGLELINE | DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_NOCLIP | DT_WORDBREAK |
                             DT_EDITCONTROL |
                             DT_EXTERNALLEADING | DT_CALCRECT | DT_NOPREFIX | DT_INTERNAL | DT_PATH_ELLIPSIS |
                             DT_END_ELLIPSIS | DT_MODIFYSTRING | DT_HIDEPREFIX | DT_RTLREADING | DT_EXPANDTABS;
    const bool singleLine = Format & DT_SINGLELINE;
    if ((Format & ~handled) || Params != nullptr) return false;
    // One look at each character for what would make it more than a plain line: a line
    // break, an accelerator mark, a tab to expand.
    const bool breaks = !singleLine, marks = !(Format & DT_NOPREFIX), tabs = Format & DT_EXPANDTABS;
    for (C ch : Text) {
        using U = std::make_unsigned_t<C>;
        if (static_cast<U>(ch) > U('&')) continue;
        if ((breaks && (ch == C('\r') || ch == C('\n'))) || (marks && ch == C('&')) || (tabs && ch == C('\t')))
            return false;
    }
    HFONT font = (Format & DT_INTERNAL) ? StockSystemFont() : Font;
    if (font == nullptr) return false;
    const TFontInstance& fi = font->Instance();
    // The line's width, where anything depends on it: a line kept to the left that may
    // overflow is drawn without it.
    int width = 0;
    if (Format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORDBREAK | DT_CALCRECT | DT_CENTER | DT_RIGHT))
        for (C ch : Text) width += TextGlyph(fi, ch).Advance + Target.CharExtra;
    if ((Format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS)) && width > Rect.Width()) return false;
    if (!singleLine && (Format & DT_WORDBREAK) && width > Rect.Width()) return false;

    const int lineHeight = fi.Height + ((Format & DT_EXTERNALLEADING) ? fi.ExternalLeading : 0);
    if ((Format & DT_MODIFYSTRING) && Modified != nullptr) *Modified = Text;
    if (Format & DT_CALCRECT) {
        Rect = {Rect.Left, Rect.Top, Rect.Left + width, Rect.Top + lineHeight};
        Result = lineHeight;
        return true;
    }
    // Only a single line stands centred or at the bottom; lines start at the top.
    int y = Rect.Top;
    if (singleLine && (Format & DT_VCENTER)) y = Rect.Top + (Rect.Height() - lineHeight) / 2;
    else if (singleLine && (Format & DT_BOTTOM)) y = Rect.Bottom - lineHeight;
    int x = Rect.Left;
    if (Format & DT_CENTER) x = Rect.Left + (Rect.Width() - width) / 2;
    else if (Format & DT_RIGHT) x = Rect.Right - width;
    if (!Text.empty()) {
        const unsigned options = (Format & DT_NOCLIP) ? 0u : unsigned(ETO_CLIPPED);
        if (Target.Listener) {
            const auto text = RecordedText(Text);
            Target.Listener->TextRun(font, x, y, TA_LEFT | TA_TOP, options, &Rect, text.data(),
                                     static_cast<int>(text.size()), Target.CharExtra);
        }
        TextRunOut(Target, font, x, y, TA_LEFT | TA_TOP, options, &Rect, Text.data(), static_cast<int>(Text.size()));
    }
    Result = singleLine && (Format & (DT_VCENTER | DT_BOTTOM)) ? y + lineHeight - Rect.Top : lineHeight;
    return true;
}

template <typename C>
int DrawOnTarget(const TTextTarget& Target, HFONT Font, const std::basic_string<C>& Text, TRect& Rect, unsigned Format,
                 DRAWTEXTPARAMS* Params, std::basic_string<C>* Modified) {
    int plain = 0;
    if (DrawPlainLine(Target, Font, Text, Rect, Format, Params, Modified, plain)) return plain;
    TBasicTextLayout<C> layout = Layout(Font, Text, Rect, Format, Params, Target.CharExtra);
    if (layout.Font == nullptr) return 0;
    if (Params != nullptr) Params->uiLengthDrawn = layout.LengthDrawn;
    if ((Format & DT_MODIFYSTRING) && Modified != nullptr) *Modified = layout.Modified;
    const bool calcOnly = !(Format & DT_TABSTOP) && (Format & DT_CALCRECT);
    if (calcOnly) {
        Rect = layout.CalcRect;
        return layout.Result;
    }
    const TFontInstance& fi = layout.Font->Instance();
    const unsigned options = layout.Clip ? unsigned(ETO_CLIPPED) : 0u;
    for (const TBasicTextLine<C>& line : layout.Lines) {
        if (!(Format & DT_PREFIXONLY))
            for (const TBasicTextPiece<C>& p : line.Pieces) {
                if (Target.Listener) {
                    const auto text = RecordedText(p.Text);
                    Target.Listener->TextRun(layout.Font, line.X + p.X, line.Y, TA_LEFT | TA_TOP, options,
                                             &layout.ClipRect, text.data(), static_cast<int>(text.size()),
                                             Target.CharExtra);
                }
                TextRunOut(Target, layout.Font, line.X + p.X, line.Y, TA_LEFT | TA_TOP, options, &layout.ClipRect,
                           p.Text.data(), static_cast<int>(p.Text.size()));
            }
        for (const TTextUnderline& u : line.Underlines) {
            int top = line.Y + fi.Ascent + fi.UnderlineOffset;
            TRect r{line.X + u.X, top, line.X + u.X + u.Width, top + fi.UnderlineThickness};
            if (layout.Clip && !IntersectRect(r, r, layout.ClipRect)) continue;
            if (Target.Listener) Target.Listener->TextFill(r, Target.TextColor & 0xFFFFFF);
            FillTargetRect(Target, r, Target.TextColor & 0xFFFFFF);
        }
    }
    return layout.Result;
}

}  // namespace

TTextLayout LayoutText(HFONT Font, const String& Text, const TRect& Rect, unsigned Format,
                       const DRAWTEXTPARAMS* Params, int CharExtra) {
    return Layout(Font, Text, Rect, Format, Params, CharExtra);
}

TWideTextLayout LayoutText(HFONT Font, const WideString& Text, const TRect& Rect, unsigned Format,
                           const DRAWTEXTPARAMS* Params, int CharExtra) {
    return Layout(Font, Text, Rect, Format, Params, CharExtra);
}

int DrawTextOnTarget(const TTextTarget& Target, HFONT Font, const String& Text, TRect& Rect, unsigned Format,
                     DRAWTEXTPARAMS* Params, String* Modified) {
    return DrawOnTarget(Target, Font, Text, Rect, Format, Params, Modified);
}

int DrawTextOnTarget(const TTextTarget& Target, HFONT Font, const WideString& Text, TRect& Rect, unsigned Format,
                     DRAWTEXTPARAMS* Params, WideString* Modified) {
    return DrawOnTarget(Target, Font, Text, Rect, Format, Params, Modified);
}
