/*
 * Implements a text edit in its own code, answering the messages of the Windows edit control.
 * FModel holds the text, selection, caret and undo state. Many properties and the clipboard calls
 * are sent through Perform as messages that DefaultHandler applies to the model, and keys and
 * mouse input arrive there too. TextChanged then drops the cached lines, brings the caret into
 * view, repaints and, when asked, notifies the parent. Lines, PosFromChar and CharFromPos
 * translate between text indices and pixels for painting, scrolling and the mouse.
 */
#include "platform/ui/controls/StdEdit.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/Colors.h"
#include "platform/gfx/TextMeasure.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/Caret.h"
#include "platform/win/ClipboardText.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/VirtualKeys.h"

namespace {

bool IsBreakChar(char C) { return C == '\r' || C == '\n'; }

}  // namespace

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner), FCanvas(new TControlCanvas) {
    FCanvas->SetControl(this);
    FControlStyle = TControlStyleSet{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight};
    SetBounds(0, 0, 121, 21);
    FTabStop = true;
    FParentColor = false;
    FColor = SystemColor(COLOR_WINDOW);
    FCursor = crIBeam;
    FAutoSize = true;
}

TCustomEdit::~TCustomEdit() {
    delete FCanvas;
    FCanvas = nullptr;
}

// ---- properties -----------------------------------------------------------------------------

void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
    if (Value == FBorderStyle) return;
    FBorderStyle = Value;
    // The border is a creation style chosen in CreateParams, so the window has to be made anew.
    RecreateWnd();
}

void TCustomEdit::SetCharCase(TEditCharCase Value) {
    if (Value == FModel.CharCase()) return;
    FModel.SetCharCase(Value);
    // FStyle mirrors the edit styles in the low half of the window style. Both case bits are
    // cleared first so that upper and lower are never set together.
    FStyle &= ~(ES_UPPERCASE | ES_LOWERCASE);
    if (Value == ecUpperCase) FStyle |= ES_UPPERCASE;
    if (Value == ecLowerCase) FStyle |= ES_LOWERCASE;
    TextChanged(true);
}

void TCustomEdit::SetHideSelection(bool Value) {
    // The field serves the next CreateParams, while the FStyle bit is what PaintWindow reads, so a
    // repaint is enough and the window stays.
    FHideSelection = Value;
    if (Value) FStyle &= ~ES_NOHIDESEL;
    else FStyle |= ES_NOHIDESEL;
    Invalidate();
}

// A negative value becomes 0, which EM_GETLIMITTEXT reports as no practical limit.
void TCustomEdit::SetMaxLength(int Value) { Perform(EM_LIMITTEXT, static_cast<WPARAM>(std::max(Value, 0)), 0); }

// The cast to unsigned char keeps a character from 0x80 up from being sign-extended in WPARAM.
void TCustomEdit::SetPasswordChar(char Value) { Perform(EM_SETPASSWORDCHAR, static_cast<unsigned char>(Value), 0); }

void TCustomEdit::SetReadOnly(bool Value) { Perform(EM_SETREADONLY, Value ? 1 : 0, 0); }

void TCustomEdit::SetAutoSize(bool Value) {
    TWinControl::SetAutoSize(Value);
    AdjustHeight();
}

// Agrees to any size and leaves both dimensions as they came; AdjustHeight sets the height.
bool TCustomEdit::CanAutoSize(int&, int&) { return true; }

void TCustomEdit::AdjustHeight() {
    // Only a bordered single-line edit follows its font. A 13 pixel cell gives a height of 21 with
    // the 3D border and 19 without.
    if (!FAutoSize || MultiLine() || FBorderStyle != bsSingle) return;
    // The font's cell with room for the border and a margin above and below.
    SetHeight(LineHeight() + (Ctl3D() ? 8 : 6));
}

// Start and end are the same, so any selection collapses. Set the start before the length, or the
// length is lost.
void TCustomEdit::SetSelStart(int Value) { Perform(EM_SETSEL, static_cast<WPARAM>(Value), static_cast<LPARAM>(Value)); }

void TCustomEdit::SetSelLength(int Value) {
    int start = FModel.SelStart();
    Perform(EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(start + std::max(Value, 0)));
}

void TCustomEdit::SetSelText(const String& Value) {
    // WPARAM 0 tells EM_REPLACESEL that the change need not be undoable.
    Perform(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(Value.c_str()));
}

// An end of -1 is the EM_SETSEL way to say the end of the text.
void TCustomEdit::SelectAll() { Perform(EM_SETSEL, 0, -1); }
void TCustomEdit::ClearSelection() { Perform(WM_CLEAR, 0, 0); }
void TCustomEdit::Clear() { SetText(""); }
void TCustomEdit::CopyToClipboard() { Perform(WM_COPY, 0, 0); }
void TCustomEdit::CutToClipboard() { Perform(WM_CUT, 0, 0); }
void TCustomEdit::PasteFromClipboard() { Perform(WM_PASTE, 0, 0); }
void TCustomEdit::Undo() { Perform(WM_UNDO, 0, 0); }
void TCustomEdit::ClearUndo() { Perform(EM_EMPTYUNDOBUFFER, 0, 0); }

String TCustomEdit::GetTextBuf() { return FModel.Text(); }

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

void TCustomEdit::DoEnter() {
    // A click places the caret itself; only the keyboard's arrival selects everything.
    if (FAutoSelect && !FControlState.contains(csLButtonDown) && !MultiLine()) SelectAll();
    // The base comes after the selection, so whatever it runs on entry finds the text already
    // selected.
    TWinControl::DoEnter();
}

// ---- the window ----------------------------------------------------------------------------

void TCustomEdit::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    // ScrollToCaret scrolls sideways only while ES_AUTOHSCROLL is in the style.
    Params.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
    if (FReadOnly) Params.Style |= ES_READONLY;
    if (!FHideSelection) Params.Style |= ES_NOHIDESEL;
    if (FModel.CharCase() == ecUpperCase) Params.Style |= ES_UPPERCASE;
    if (FModel.CharCase() == ecLowerCase) Params.Style |= ES_LOWERCASE;
    if (FBorderStyle == bsSingle) {
        // The sunken edge is an extended style; without 3D looks a plain line border takes its
        // place.
        if (NewStyleControls && Ctl3D()) Params.ExStyle |= WS_EX_CLIENTEDGE;
        else Params.Style |= WS_BORDER;
    }
}

void TCustomEdit::CreateWnd() {
    TWinControl::CreateWnd();
    if (!HandleAllocated()) return;  // no parent window yet: asking for one again would loop
    // The finished window's style is read back as the truth, so bits set elsewhere during creation
    // also reach FStyle, FReadOnly and the model. The mask keeps the low 16 bits, where the edit's
    // own styles live; the general window styles sit above them.
    FStyle = static_cast<DWORD>(GetWindowLong(Handle(), GWL_STYLE)) & 0xFFFF;
    FReadOnly = (FStyle & ES_READONLY) != 0;
    // A password style without a character would leave the text readable, so an asterisk is
    // supplied.
    if ((FStyle & ES_PASSWORD) != 0 && FPasswordChar == 0) FPasswordChar = '*';
    if ((FStyle & ES_UPPERCASE) != 0) FModel.SetCharCase(ecUpperCase);
    if ((FStyle & ES_LOWERCASE) != 0) FModel.SetCharCase(ecLowerCase);
    FLinesValid = false;
    AdjustHeight();
    // The text laid out for the window's real size, the caret in view.
    TextChanged(false);
}

// Sends a WM_COMMAND to the parent with the control's id in the low word and the notification code
// in the high word. SendMessage waits for the answer, so the handlers run before this returns.
// Without a window or a parent nothing is sent.
void TCustomEdit::Notify(Word Code) {
    if (!HandleAllocated()) return;
    HWND parent = GetParent(Handle());
    if (parent == nullptr) return;
    WPARAM w = MAKEWPARAM(static_cast<Word>(GetWindowLong(Handle(), GWL_ID)), Code);
    SendMessage(parent, WM_COMMAND, w, reinterpret_cast<LPARAM>(Handle()));
}

// ---- geometry of the text --------------------------------------------------------------------

int TCustomEdit::TextWidthOf(const char* Text, int Count) {
    return Count <= 0 ? 0 : TextExtent(Font()->Handle(), Text, Count).cx;
}

// The height comes from the font's cell, so one sample serves all lines.
int TCustomEdit::LineHeight() { return TextExtent(Font()->Handle(), "Wg", 2).cy; }

// Counts whole lines only: 100 pixels at 13 a line make 7. The two lower bounds prevent a division
// by zero and a page of no lines.
int TCustomEdit::LinesPerPage() { return std::max(1, FormatRect().Height() / std::max(1, LineHeight())); }

String TCustomEdit::DisplayText() {
    // The mask has one character for each one in the text, so an index into the shown text is also
    // an index into the model.
    if (FPasswordChar != 0 && !MultiLine()) return String(FModel.Text().size(), FPasswordChar);
    return FModel.Text();
}

TRect TCustomEdit::FormatRect() {
    // A rectangle given by EM_SETRECT replaces the client area, and the margins no longer count.
    if (!IsRectEmpty(FSetRect)) return FSetRect;
    TRect r = ClientRect();
    r.Left += FLeftMargin;
    r.Right -= FRightMargin;
    // A single line moves down a pixel when there is room for one above and one below.
    if (!MultiLine() && r.Height() >= LineHeight() + 2) r.Top += 1;
    return r;
}

const std::vector<TEditLine>& TCustomEdit::Lines() {
    // The lines are rebuilt only when needed. They depend on the text, password character, font
    // and width, so code that changes one of these must clear FLinesValid. The reference returned
    // is to the cache itself, and its contents change at the next rebuild.
    if (!FLinesValid) {
        String shown = DisplayText();
        if (MultiLine()) {
            FShownLines = BreakEditLines(shown, WordWrapping(), FormatRect().Width(),
                                    [this](const char* t, int n) { return TextWidthOf(t, n); });
        } else {
            int len = static_cast<int>(shown.size());
            // One line holds everything; its start of the next line equals its own end because no
            // break follows.
            FShownLines = {TEditLine{0, len, len}};
        }
        FLinesValid = true;
    }
    return FShownLines;
}

TPoint TCustomEdit::PosFromChar(int Index) {
    const std::vector<TEditLine>& lines = Lines();
    String shown = DisplayText();
    // Any index is accepted and pulled into the text, the position after the last character
    // included.
    Index = std::clamp(Index, 0, static_cast<int>(shown.size()));
    int row = LineOfChar(lines, Index);
    const TEditLine& l = lines[row];
    TRect r = FormatRect();
    int lineWidth = TextWidthOf(shown.data() + l.Start, l.Length);
    int x = r.Left - FScrollX;
    // Right and centre alignment apply only to a line that fits, and then FScrollX is ignored. In
    // a rectangle from 0 to 100 a 40 pixel line starts at 60 on the right or 30 in the centre; a
    // longer one starts at the left and scrolls.
    if ((FStyle & ES_RIGHT) != 0 && lineWidth < r.Width()) x = r.Right - lineWidth;
    else if ((FStyle & ES_CENTER) != 0 && lineWidth < r.Width()) x = r.Left + (r.Width() - lineWidth) / 2;
    // An index inside the line break is held at the end of the visible text.
    x += TextWidthOf(shown.data() + l.Start, std::min(Index, l.Start + l.Length) - l.Start);
    int y = r.Top + (row - FTopLine) * LineHeight();
    return {x, y};
}

int TCustomEdit::CharFromPos(TPoint P, int* Line) {
    const std::vector<TEditLine>& lines = Lines();
    TRect r = FormatRect();
    int lh = std::max(1, LineHeight());
    int dy = P.Y - r.Top;
    // Rounds downwards above the rectangle too. With 13 pixel lines, dy of -1 and -13 give row -1
    // and -14 gives row -2, while plain division would turn -1 into row 0 and a drag just above
    // the text would never scroll.
    int row = FTopLine + (dy < 0 ? -1 - (-dy - 1) / lh : dy / lh);
    row = std::clamp(row, 0, static_cast<int>(lines.size()) - 1);
    if (Line != nullptr) *Line = row;
    const TEditLine& l = lines[row];
    String shown = DisplayText();
    // Taking the line's start from PosFromChar applies the same alignment and scrolling as
    // painting does.
    int x0 = PosFromChar(l.Start).X;
    // The boundary nearest to P.X: past the middle of a character counts as after it.
    int k = 0;
    int prev = 0;
    while (k < l.Length) {
        int next = TextWidthOf(shown.data() + l.Start, k + 1);
        // For a first character 8 pixels wide the border is at 4: an offset of 3 lands before it,
        // 4 after it.
        if (P.X - x0 < (prev + next + 1) / 2) break;
        prev = next;
        ++k;
    }
    return l.Start + k;
}

// ---- caret, scrolling and painting -----------------------------------------------------------

void TCustomEdit::UpdateCaret() {
    // The caret is shared by all windows of the message queue, so an edit that doesn't own it must
    // not move it.
    if (!FHasCaret) return;
    TPoint p = PosFromChar(FModel.Caret());
    SetCaretPos(p.X, p.Y);
}

void TCustomEdit::ScrollToCaret() {
    if (!HandleAllocated()) return;
    const std::vector<TEditLine>& lines = Lines();
    TRect r = FormatRect();
    if (MultiLine()) {
        int row = LineOfChar(lines, FModel.Caret());
        int page = LinesPerPage();
        // Scrolls by the fewest lines that show the caret: with 5 lines a page and the top at 0, a
        // caret in row 7 moves the top to 3.
        if (row < FTopLine) FTopLine = row;
        if (row >= FTopLine + page) FTopLine = row - page + 1;
        FTopLine = std::clamp(FTopLine, 0, std::max(0, static_cast<int>(lines.size()) - 1));
        // Wrapped lines are broken to the rectangle's width, so there is nothing to scroll
        // sideways.
        if (WordWrapping()) {
            FScrollX = 0;
            return;
        }
    }
    if ((FStyle & ES_AUTOHSCROLL) == 0) {
        FScrollX = 0;
        return;
    }
    // Keep the caret inside the rectangle, scrolling a third of its width at a time.
    int x = PosFromChar(FModel.Caret()).X + FScrollX - r.Left;
    int w = std::max(1, r.Width());
    // Here x is the caret's distance from the start of the line, scrolling taken out. With a width
    // of 90, x at 100 sets the scroll to 40 and the caret shows at 60; going back to x 20 then
    // sets it to 0.
    if (x - FScrollX > w - 1) FScrollX = x - w + w / 3;
    if (x < FScrollX) FScrollX = std::max(0, x - w / 3);
    if (FModel.Caret() == 0) FScrollX = 0;
    // A line that fits whole shows from its start (an edit widened after it scrolled).
    if (!MultiLine() && !lines.empty()) {
        const int end = PosFromChar(lines[0].Start + lines[0].Length).X + FScrollX - r.Left;
        if (end <= w - 1) FScrollX = 0;
    }
}

void TCustomEdit::UpdateScrollBar() {
    if (!HandleAllocated() || !MultiLine() || (GetWindowLong(Handle(), GWL_STYLE) & WS_VSCROLL) == 0) return;
    SCROLLINFO si;
    // SIF_DISABLENOSCROLL greys the bar when all lines fit instead of hiding it, so the text width
    // doesn't change.
    si.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    // The system stops the thumb at nMax - nPage + 1. For 20 lines and a page of 5 that is 15, the
    // same limit VScroll uses.
    si.nMax = static_cast<int>(Lines().size()) - 1;
    si.nPage = static_cast<UINT>(LinesPerPage());
    si.nPos = FTopLine;
    SetScrollInfo(Handle(), SB_VERT, &si, TRUE);
}

void TCustomEdit::VScroll(int Code, int Pos) {
    int count = static_cast<int>(Lines().size());
    int page = LinesPerPage();
    int top = FTopLine;
    switch (Code) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_THUMBTRACK: case SB_THUMBPOSITION: top = Pos; break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = count - page; break;
    // Other codes, such as the end of scrolling, move nothing.
    default: return;
    }
    // Scrolling stops with the last page full, and text shorter than a page stays at 0. The caret
    // keeps its place in the text and may leave the view.
    top = std::clamp(top, 0, std::max(0, count - page));
    if (top == FTopLine) return;
    FTopLine = top;
    UpdateScrollBar();
    UpdateCaret();
    Invalidate();
}

void TCustomEdit::TextChanged(bool Notify) {
    // The order matters: the old lines go first because ScrollToCaret measures with them, and the
    // scroll bar and caret follow because they read the scroll position it sets.
    FLinesValid = false;
    FCaretColumnX = -1;
    ScrollToCaret();
    UpdateScrollBar();
    UpdateCaret();
    Invalidate();
    // Comes last because handlers run inside this call and may change the edit again; the layout
    // and caret are settled by then.
    if (Notify) this->Notify(EN_CHANGE);
}

void TCustomEdit::MoveCaretTo(int Pos, bool Extend) {
    // The text stays the same, so the cached lines are kept.
    FModel.MoveCaret(Pos, Extend);
    ScrollToCaret();
    UpdateScrollBar();
    UpdateCaret();
    Invalidate();
}

void TCustomEdit::PaintWindow(HDC DC) {
    FCanvas->Lock();
    // The canvas borrows the caller's DC for this call only; the handle is taken away again before
    // Unlock.
    FCanvas->SetHandle(DC);
    TCanvas& c = *FCanvas;
    c.Font()->Assign(Font());
    c.Brush()->SetColor(FColor);
    TRect client = ClientRect();
    c.FillRect(client);

    // Without the focus a selection is painted only when ES_NOHIDESEL is set.
    const bool showSel = FModel.SelLength() > 0 && (Focused() || (FStyle & ES_NOHIDESEL) != 0);
    const int selA = FModel.SelStart(), selB = FModel.SelStart() + FModel.SelLength();
    const TColor textColor = Enabled() ? static_cast<TColor>(Font()->Color()) : SystemColor(COLOR_GRAYTEXT);
    String shown = DisplayText();
    TRect fr = FormatRect();
    HRGN clip = CreateRectRgn(fr.Left, fr.Top, fr.Right, fr.Bottom);
    SelectClipRgn(DC, clip);
    // SelectClipRgn works with a copy, so the region can be deleted at once.
    DeleteObject(clip);
    const int lh = LineHeight();
    const std::vector<TEditLine>& lines = Lines();
    for (int row = FTopLine; row < static_cast<int>(lines.size()); ++row) {
        const TEditLine& l = lines[row];
        TPoint origin = PosFromChar(l.Start);
        if (origin.Y >= fr.Bottom) break;
        // The line in up to three runs: before, inside and after the selection.
        int cuts[4] = {l.Start, std::clamp(selA, l.Start, l.Start + l.Length),
                       std::clamp(selB, l.Start, l.Start + l.Length), l.Start + l.Length};
        // For a line from 0 to 10 with 3 to 6 selected the cuts are 0, 3, 6 and 10. With no
        // selection to show they become 0, 10, 10 and 10, and only the first part is drawn.
        if (!showSel) cuts[1] = cuts[2] = cuts[3];
        for (int part = 0; part < 3; ++part) {
            int a = cuts[part], b = cuts[part + 1];
            if (b <= a) continue;
            // Measured from the line's start rather than by adding up run widths, so the text lies
            // where PosFromChar puts the caret.
            int x = origin.X + TextWidthOf(shown.data() + l.Start, a - l.Start);
            String run = shown.substr(a, b - a);
            bool selected = part == 1;
            c.Brush()->SetColor(selected ? SystemColor(COLOR_HIGHLIGHT) : FColor);
            c.Font()->SetColor(static_cast<Cardinal>(selected ? SystemColor(COLOR_HIGHLIGHTTEXT) : textColor));
            if (selected) c.FillRect(Rect(x, origin.Y, x + TextWidthOf(run.data(), b - a), origin.Y + lh));
            // A clear brush lets the letters go over the background already filled.
            c.Brush()->SetStyle(bsClear);
            c.TextOut(x, origin.Y, run);
        }
        // A selected line break shows as a little highlighted cell.
        if (showSel && l.Next > l.Start + l.Length && selA <= l.Start + l.Length && selB > l.Start + l.Length &&
            IsBreakChar(shown[l.Start + l.Length])) {
            int x = origin.X + TextWidthOf(shown.data() + l.Start, l.Length);
            // IsBreakChar limits this cell to real breaks, so a line that merely wraps gets none.
            c.Brush()->SetColor(SystemColor(COLOR_HIGHLIGHT));
            c.FillRect(Rect(x, origin.Y, x + lh / 3, origin.Y + lh));
        }
    }
    SelectClipRgn(DC, nullptr);
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
}

// ---- editing -----------------------------------------------------------------------------------

bool TCustomEdit::InsertText(const String& Text, bool Typed) {
    // Read-only is not tested here; EditChar and WM_PASTE do so before they call.
    String s = Text;
    if (!MultiLine() && HandleAllocated()) {
        // Once the window exists, a single-line edit takes only the text before the first break:
        // "ab", CR LF, "cd" inserts "ab".
        size_t br = s.find_first_of("\r\n");
        if (br != String::npos) s.resize(br);
    }
    // Only typed text follows the overwrite mode; pasted text replaces the selection.
    bool changed = Typed ? FModel.TypeText(s, FOverwrite) : FModel.ReplaceSel(s);
    if (!changed) {
        // Text that could not go in is answered with a beep and EN_MAXTEXT; inserting nothing
        // fails silently.
        if (!s.empty()) {
            MessageBeep(0);
            Notify(EN_MAXTEXT);
        }
        return false;
    }
    TextChanged(true);
    return true;
}

bool TCustomEdit::EditKeyDown(Word Key, TShiftState Shift) {
    const bool ctrl = Shift.contains(ssCtrl), shift = Shift.contains(ssShift);
    const String& text = FModel.Text();
    const int caret = FModel.Caret();
    const int len = static_cast<int>(text.size());
    // CR LF counts as one step. In "a", CR, LF, "b" the caret goes left from 3 to 1, and nextChar
    // takes it from 1 to 3, so it never stops between the two.
    auto prevChar = [&](int p) { return (p >= 2 && text.compare(p - 2, 2, "\r\n") == 0) ? p - 2 : std::max(p - 1, 0); };
    auto nextChar = [&](int p) { return text.compare(p, 2, "\r\n") == 0 ? p + 2 : std::min(p + 1, len); };
    auto lineMove = [&](int delta) {
        const std::vector<TEditLine>& lines = Lines();
        int row = LineOfChar(lines, caret);
        int target = std::clamp(row + delta, 0, static_cast<int>(lines.size()) - 1);
        // The column of the first vertical move is kept in pixels, so passing through a short line
        // doesn't pull the caret left for good.
        int x = FCaretColumnX >= 0 ? FCaretColumnX : PosFromChar(caret).X;
        int topShift = 0;
        if (target < FTopLine) topShift = target - FTopLine;
        if (target >= FTopLine + LinesPerPage()) topShift = target - (FTopLine + LinesPerPage() - 1);
        // The view scrolls before the point is worked out, so the target row lies inside the
        // rectangle. With the top at 0, 5 lines a page and target row 6, the top becomes 2.
        FTopLine += topShift;
        int y = FormatRect().Top + (target - FTopLine) * LineHeight();
        int pos = CharFromPos({x, y});
        MoveCaretTo(pos, shift);
        FCaretColumnX = x;
    };
    switch (Key) {
    case VK_LEFT:
        // A plain arrow with text selected only drops the selection, leaving the caret at that
        // end.
        if (!shift && !ctrl && FModel.SelLength() > 0) MoveCaretTo(FModel.SelStart(), false);
        else MoveCaretTo(ctrl ? FModel.WordLeft(caret) : prevChar(caret), shift);
        break;
    case VK_RIGHT:
        if (!shift && !ctrl && FModel.SelLength() > 0) MoveCaretTo(FModel.SelStart() + FModel.SelLength(), false);
        else MoveCaretTo(ctrl ? FModel.WordRight(caret) : nextChar(caret), shift);
        break;
    case VK_UP:
    case VK_DOWN:
        // With one line there is nowhere to go up or down, so these keys act as left and right.
        if (!MultiLine()) return EditKeyDown(Key == VK_UP ? VK_LEFT : VK_RIGHT, Shift);
        lineMove(Key == VK_UP ? -1 : 1);
        return true;
    case VK_PRIOR:
    case VK_NEXT:
        if (!MultiLine()) return false;
        lineMove(Key == VK_PRIOR ? -LinesPerPage() : LinesPerPage());
        return true;
    case VK_HOME:
    case VK_END: {
        int pos = Key == VK_HOME ? 0 : len;
        if (MultiLine() && !ctrl) {
            const TEditLine& l = Lines()[LineOfChar(Lines(), caret)];
            // End stops before the line break; with Ctrl both keys go to the ends of the whole
            // text.
            pos = Key == VK_HOME ? l.Start : l.Start + l.Length;
        }
        MoveCaretTo(pos, shift);
        break;
    }
    case VK_DELETE:
        if (shift) {
            // No read-only test is needed on this path because WM_CUT makes its own.
            CutToClipboard();
        } else if (!FReadOnly) {
            if (FModel.DeleteForward()) TextChanged(true);
        }
        break;
    case VK_INSERT:
        if (ctrl) CopyToClipboard();
        else if (shift) PasteFromClipboard();
        else FOverwrite = !FOverwrite;
        break;
    default:
        return false;
    }
    // Any handled key but a vertical move forgets the remembered column.
    FCaretColumnX = -1;
    return true;
}

bool TCustomEdit::EditChar(char Ch) {
    // Unsigned, or characters from 0x80 up would be negative and taken for control codes below.
    const unsigned char c = static_cast<unsigned char>(Ch);
    switch (c) {
    case 0x08:
        if (FReadOnly) MessageBeep(0);
        else if (FModel.DeleteBack()) TextChanged(true);
        return true;
    // Ctrl with a letter arrives as the letter's place in the alphabet: 0x01 is A, 0x03 C, 0x16 V,
    // 0x18 X and 0x1A Z.
    case 0x01: SelectAll(); return true;
    case 0x03: CopyToClipboard(); return true;
    case 0x16: PasteFromClipboard(); return true;
    case 0x18: CutToClipboard(); return true;
    case 0x1A: Undo(); return true;
    case '\r':
        // False hands Enter on to the base handler, as a single-line edit has no use for it.
        if (!MultiLine()) return false;
        if (FReadOnly) MessageBeep(0);
        else InsertText("\r\n", true);
        return true;
    case '\t':
        if (!MultiLine()) return false;
        if (FReadOnly) MessageBeep(0);
        else InsertText("\t", true);
        return true;
    default:
        break;
    }
    if (c < 0x20 || c == 0x7F) return false;
    // ES_NUMBER filters typing only. A refused character still returns true, so it counts as
    // handled.
    if (FReadOnly || ((FStyle & ES_NUMBER) != 0 && (c < '0' || c > '9'))) {
        MessageBeep(0);
        return true;
    }
    InsertText(String(1, Ch), true);
    return true;
}

// ---- messages ----------------------------------------------------------------------------------

void TCustomEdit::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SETTEXT:
        // The edit keeps its own text; the control's copy follows for the framework.
        TWinControl::WndProc(Message);
        // A null pointer sets an empty text.
        FModel.SetText(Message.LParam != 0 ? reinterpret_cast<const char*>(Message.LParam) : "");
        FScrollX = 0;
        FTopLine = 0;
        TextChanged(true);
        Message.Result = 1;
        return;
    case WM_GETTEXTLENGTH:
        Message.Result = static_cast<LRESULT>(FModel.Text().size());
        return;
    case WM_GETTEXT: {
        auto* buf = reinterpret_cast<char*>(Message.LParam);
        int max = static_cast<int>(Message.WParam);
        Message.Result = 0;
        if (buf == nullptr || max <= 0) return;
        // One byte is kept for the terminator: 10 characters into a buffer of 5 copy 4, and the
        // result is 4.
        int n = std::min<int>(static_cast<int>(FModel.Text().size()), max - 1);
        std::memcpy(buf, FModel.Text().data(), static_cast<size_t>(n));
        buf[n] = 0;
        Message.Result = n;
        return;
    }
    case CN_COMMAND:
        // The notification sent by Notify comes back to the edit in this form, and only here is
        // OnChange raised.
        if (Message.WParamHi() == EN_CHANGE) Change();
        return;
    case CM_FONTCHANGED:
        FLinesValid = false;
        TWinControl::WndProc(Message);
        // The height is adjusted first, so the text is then laid out for the final size.
        AdjustHeight();
        TextChanged(false);
        return;
    case WM_SIZE:
        TWinControl::WndProc(Message);
        // A new width can wrap the lines differently, but the text is the same, so no EN_CHANGE is
        // sent.
        TextChanged(false);
        return;
    default:
        break;
    }
    TWinControl::WndProc(Message);
}

void TCustomEdit::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
    case WM_KEYDOWN:
        if (EditKeyDown(static_cast<Word>(Message.WParam), KeyDataToShiftState(Message.LParam))) {
            Message.Result = 0;
            return;
        }
        break;
    case WM_CHAR:
        if (EditChar(static_cast<char>(Message.WParam))) {
            Message.Result = 0;
            return;
        }
        break;
    case WM_GETDLGCODE:
        // Tells dialog navigation to leave characters and arrows to the edit; a multi-line edit
        // also claims Tab and Enter.
        Message.Result = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
        if (MultiLine()) Message.Result |= DLGC_WANTALLKEYS;
        return;
    case WM_SETFOCUS:
        TWinControl::DefaultHandler(Message);
        CreateCaret(Handle(), nullptr, 1, LineHeight());
        FHasCaret = true;
        // The caret is placed before it is shown, so it doesn't flash at an old position.
        UpdateCaret();
        ShowCaret(Handle());
        Invalidate();
        Notify(EN_SETFOCUS);
        return;
    case WM_KILLFOCUS:
        TWinControl::DefaultHandler(Message);
        if (FHasCaret) {
            DestroyCaret();
            FHasCaret = false;
        }
        // The release of the button may go to another window, so a selection in progress ends
        // here.
        FSelecting = false;
        Invalidate();
        Notify(EN_KILLFOCUS);
        return;
    case WM_LBUTTONDOWN: {
        // The focus comes first, since entering may change the selection; the click then places
        // the caret.
        if (!Focused() && CanFocus()) SetFocus();
        TPoint p = LParamToPoint(Message.LParam);
        MoveCaretTo(CharFromPos(p), (Message.WParam & MK_SHIFT) != 0);
        FSelecting = true;
        return;
    }
    case WM_LBUTTONDBLCLK: {
        // A double click selects the word under the mouse.
        int pos = CharFromPos(LParamToPoint(Message.LParam));
        // Starting one character further on keeps a click on a word's first letter in that word
        // instead of the one before.
        int start = FModel.WordLeft(std::min<int>(pos + 1, FModel.Text().size()));
        int end = FModel.WordRight(start);
        while (end > start && FModel.Text()[end - 1] == ' ') --end;
        FModel.SetSel(start, end);
        MoveCaretTo(end, true);
        FSelecting = false;
        return;
    }
    case WM_MOUSEMOVE:
        // A point above or below the text gives a row out of view, and MoveCaretTo scrolls to it.
        if (FSelecting && (Message.WParam & MK_LBUTTON) != 0) MoveCaretTo(CharFromPos(LParamToPoint(Message.LParam)), true);
        return;
    case WM_LBUTTONUP:
        FSelecting = false;
        return;
    case WM_VSCROLL:
        VScroll(Message.WParamLo(), static_cast<SHORT>(Message.WParamHi()));
        return;
    case WM_CUT:
        // Masked text is never put on the clipboard; WM_COPY follows the same rule.
        if (FPasswordChar != 0 || FReadOnly || FModel.SelLength() == 0) return;
        PutClipboardText(FModel.SelText());
        if (FModel.ReplaceSel("")) TextChanged(true);
        return;
    case WM_COPY:
        if (FPasswordChar != 0 || FModel.SelLength() == 0) return;
        PutClipboardText(FModel.SelText());
        return;
    case WM_PASTE: {
        String s;
        if (FReadOnly || !GetClipboardText(&s)) return;
        InsertText(s, false);
        return;
    }
    case WM_CLEAR:
        if (FReadOnly || FModel.SelLength() == 0) return;
        if (FModel.ReplaceSel("")) TextChanged(true);
        return;
    case WM_UNDO:
    case EM_UNDO:
        Message.Result = FModel.Undo() ? 1 : 0;
        if (Message.Result) TextChanged(true);
        return;
    case EM_CANUNDO:
        Message.Result = FModel.CanUndo() ? 1 : 0;
        return;
    case EM_EMPTYUNDOBUFFER:
        FModel.EmptyUndo();
        return;
    case EM_GETSEL: {
        int a = FModel.SelStart(), b = a + FModel.SelLength();
        // Either pointer may be null. They carry the full positions, while the result has only 16
        // bits for each.
        if (Message.WParam != 0) *reinterpret_cast<DWORD*>(Message.WParam) = static_cast<DWORD>(a);
        if (Message.LParam != 0) *reinterpret_cast<DWORD*>(Message.LParam) = static_cast<DWORD>(b);
        Message.Result = MAKELONG(static_cast<Word>(a), static_cast<Word>(b));
        return;
    }
    case EM_SETSEL: {
        // Going through LONG keeps a 32-bit -1 negative when WPARAM is wider.
        int a = static_cast<int>(static_cast<LONG>(Message.WParam));
        int b = static_cast<int>(static_cast<LONG>(Message.LParam));
        FModel.SetSel(a, b);
        FCaretColumnX = -1;
        ScrollToCaret();
        UpdateCaret();
        Invalidate();
        return;
    }
    case EM_REPLACESEL: {
        String s = Message.LParam != 0 ? reinterpret_cast<const char*>(Message.LParam) : "";
        // FReadOnly is not tested, so the program can still change a text the user can't.
        if (FModel.ReplaceSel(s, Message.WParam != 0)) TextChanged(true);
        return;
    }
    case EM_LIMITTEXT:
        FModel.SetMaxLength(static_cast<int>(Message.WParam));
        return;
    case EM_GETLIMITTEXT:
        Message.Result = FModel.MaxLength() > 0 ? FModel.MaxLength() : 0x7FFFFFFE;
        return;
    case EM_SETPASSWORDCHAR:
        FPasswordChar = static_cast<char>(Message.WParam);
        if (FPasswordChar != 0) FStyle |= ES_PASSWORD;
        else FStyle &= ~ES_PASSWORD;
        // The indices stay the same, but the mask has other widths, so the lines are measured
        // again.
        TextChanged(false);
        return;
    case EM_GETPASSWORDCHAR:
        Message.Result = static_cast<unsigned char>(FPasswordChar);
        return;
    case EM_SETREADONLY:
        FReadOnly = Message.WParam != 0;
        if (FReadOnly) FStyle |= ES_READONLY;
        else FStyle &= ~ES_READONLY;
        // Only the low 16 bits come from FStyle; the general window styles are kept from the live
        // window.
        if (HandleAllocated()) SetWindowLong(Handle(), GWL_STYLE, (GetWindowLong(Handle(), GWL_STYLE) & ~0xFFFF) | FStyle);
        Invalidate();
        Message.Result = 1;
        return;
    case EM_GETMODIFY:
        Message.Result = FModel.Modified() ? 1 : 0;
        return;
    case EM_SETMODIFY:
        FModel.SetModified(Message.WParam != 0);
        return;
    case EM_GETRECT:
        if (Message.LParam != 0) *reinterpret_cast<TRect*>(Message.LParam) = FormatRect();
        return;
    case EM_SETRECT:
    case EM_SETRECTNP:
        // The rectangle is copied; a null pointer goes back to the client area and margins.
        // EM_SETRECTNP differs only in not repainting.
        FSetRect = Message.LParam != 0 ? *reinterpret_cast<const TRect*>(Message.LParam) : TRect();
        FLinesValid = false;
        ScrollToCaret();
        UpdateCaret();
        if (Message.Msg == EM_SETRECT) Invalidate();
        return;
    case EM_SETMARGINS:
        // Only the sides flagged in WPARAM change; the left margin is in the low word, the right
        // in the high one.
        if (Message.WParam & EC_LEFTMARGIN) FLeftMargin = Message.LParamLo();
        if (Message.WParam & EC_RIGHTMARGIN) FRightMargin = Message.LParamHi();
        TextChanged(false);
        return;
    case EM_GETMARGINS:
        Message.Result = MAKELONG(static_cast<Word>(FLeftMargin), static_cast<Word>(FRightMargin));
        return;
    case EM_POSFROMCHAR: {
        int index = static_cast<int>(Message.WParam);
        // The index just past the last character is allowed and gives the end of the text.
        if (index < 0 || index > static_cast<int>(FModel.Text().size())) {
            Message.Result = -1;
            return;
        }
        TPoint p = PosFromChar(index);
        Message.Result = MAKELONG(static_cast<Word>(p.X), static_cast<Word>(p.Y));
        return;
    }
    case EM_CHARFROMPOS: {
        int line = 0;
        int ch = CharFromPos(LParamToPoint(Message.LParam), &line);
        Message.Result = MAKELONG(static_cast<Word>(ch), static_cast<Word>(line));
        return;
    }
    case EM_GETLINECOUNT:
        Message.Result = static_cast<LRESULT>(Lines().size());
        return;
    case EM_GETFIRSTVISIBLELINE:
        Message.Result = MultiLine() ? FTopLine : 0;
        return;
    case EM_LINEINDEX: {
        int line = static_cast<int>(static_cast<LONG>(Message.WParam));
        const std::vector<TEditLine>& lines = Lines();
        // A negative number asks for the caret's line; one past the last line returns -1.
        if (line < 0) line = LineOfChar(lines, FModel.Caret());
        Message.Result = line < static_cast<int>(lines.size()) ? lines[line].Start : -1;
        return;
    }
    case EM_LINEFROMCHAR: {
        int index = static_cast<int>(static_cast<LONG>(Message.WParam));
        Message.Result = LineOfChar(Lines(), index < 0 ? FModel.Caret() : index);
        return;
    }
    case EM_LINELENGTH: {
        int index = static_cast<int>(static_cast<LONG>(Message.WParam));
        const std::vector<TEditLine>& lines = Lines();
        // The message takes a character index, not a line number, and gives the length of the line
        // around it.
        Message.Result = lines[LineOfChar(lines, index < 0 ? FModel.Caret() : index)].Length;
        return;
    }
    case EM_GETLINE: {
        // The first word of the buffer holds its size; the line is copied without a terminator.
        int line = static_cast<int>(Message.WParam);
        const std::vector<TEditLine>& lines = Lines();
        auto* buf = reinterpret_cast<char*>(Message.LParam);
        Message.Result = 0;
        if (buf == nullptr || line < 0 || line >= static_cast<int>(lines.size())) return;
        Word size = 0;
        // The size has to be read before the copy, which overwrites it.
        std::memcpy(&size, buf, sizeof size);
        int n = std::min<int>(lines[line].Length, size);
        std::memcpy(buf, FModel.Text().data() + lines[line].Start, static_cast<size_t>(n));
        Message.Result = n;
        return;
    }
    case EM_LINESCROLL:
        // VScroll keeps the sum within the text, so a distance that is too large stops at either
        // end.
        VScroll(SB_THUMBPOSITION, FTopLine + static_cast<int>(static_cast<LONG>(Message.LParam)));
        Message.Result = 1;
        return;
    case EM_SCROLLCARET:
        ScrollToCaret();
        UpdateScrollBar();
        UpdateCaret();
        Invalidate();
        return;
    case EM_SCROLL: {
        int before = FTopLine;
        VScroll(static_cast<int>(Message.WParam), 0);
        // The low word is the number of lines really scrolled, which is 0 at the end of the text.
        Message.Result = MAKELONG(static_cast<Word>(FTopLine - before), 1);
        return;
    }
    default:
        break;
    }
    TWinControl::DefaultHandler(Message);
}
