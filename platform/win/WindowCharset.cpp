#include "platform/win/WindowCharset.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <typeinfo>

#include "platform/rtl/CodePages.h"
#include "platform/win/SystemControls.h"
#include "platform/win/UnicodeWindows.h"
#include "platform/win/WindowTable.h"

namespace wintable {

namespace {

// A procedure handed to a caller of the other kind: calling it "as it is" calls the
// procedure; CallAs knows its kind.
class TStandIn final : public TWindowProcedure {
public:
    TStandIn(WNDPROC proc, bool wide) : Proc(proc), Wide(wide) {}
    LRESULT Call(HWND h, UINT m, WPARAM w, LPARAM l) override { return Proc->Call(h, m, w, l); }
    // The procedure is not owned.
    WNDPROC const Proc;
    const bool Wide;
};

std::mutex gStandInsLock;
std::map<std::pair<WNDPROC, bool>, std::unique_ptr<TStandIn>>& StandIns() {
    static std::map<std::pair<WNDPROC, bool>, std::unique_ptr<TStandIn>> m;
    return m;
}

bool IsCharMessage(UINT m) {
    return m == WM_CHAR || m == WM_SYSCHAR || m == WM_DEADCHAR || m == WM_SYSDEADCHAR;
}

// Whether a combo box's item messages carry text: all but owner-drawn lists without strings.
bool ComboHasStrings(HWND h) {
    const DWORD style = static_cast<DWORD>(GetWindowLongPtr(h, GWL_STYLE));
    // An owner-drawn list without CBS_HASSTRINGS carries item data in lParam; treating that as a
    // string pointer would read from an arbitrary address.
    return !(style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) || (style & CBS_HASSTRINGS);
}

// Covers only text going to the procedure; messages that bring text back are handled separately in
// Converted.
bool CarriesText(HWND h, UINT m) {
    switch (m) {
    case WM_SETTEXT: case EM_REPLACESEL: return true;
    case CB_ADDSTRING: case CB_INSERTSTRING: case CB_FINDSTRING: case CB_FINDSTRINGEXACT: case CB_SELECTSTRING:
        return ComboHasStrings(h);
    default: return false;
    }
}

template <class C>
size_t Length(const C* s) {
    size_t n = 0;
    while (s[n] != 0) ++n;
    return n;
}

// Copies Text with its zero into a caller's buffer of Room characters (Room 0: as much
// as it needs); answers the characters copied, the zero not counted.
template <class S>
LRESULT CopyOut(const S& text, typename S::value_type* buffer, size_t room) {
    // With room 4 and "Hello", n is 3 and the zero goes to index 3. The subtraction is reached
    // only when room is at least 1.
    size_t n = room == 0 ? text.size() : std::min(text.size(), room - 1);
    std::copy_n(text.data(), n, buffer);
    buffer[n] = 0;
    return static_cast<LRESULT>(n);
}

// Calls proc with the message turned into its kind; toWide is the procedure's kind, and the caller
// is of the opposite one. Converted strings are locals that live just until the call returns, so a
// procedure that wants to keep text must copy it.
LRESULT Converted(WNDPROC proc, bool toWide, HWND h, UINT m, WPARAM w, LPARAM l) {
    auto call = [&](WPARAM w2, LPARAM l2) { return proc->Call(h, m, w2, l2); };
    if (IsCharMessage(m)) return call(CharParamFor(m, w, !toWide, toWide), l);
    if (CarriesText(h, m) && l != 0) {
        if (toWide) {
            const WideString text = AnsiToWide(reinterpret_cast<const char*>(l));
            return call(w, reinterpret_cast<LPARAM>(text.c_str()));
        }
        const String text = WideToAnsi(reinterpret_cast<const char16_t*>(l));
        return call(w, reinterpret_cast<LPARAM>(text.c_str()));
    }
    switch (m) {
    case WM_NCCREATE:
    case WM_CREATE: {
        if (l == 0) return call(w, l);
        if (toWide) {
            const auto& cs = *reinterpret_cast<const CREATESTRUCT*>(l);
            const WideString name = cs.lpszName != nullptr ? AnsiToWide(cs.lpszName) : WideString();
            const WideString cls = cs.lpszClass != nullptr ? AnsiToWide(cs.lpszClass) : WideString();
            // A null name or class stays null instead of becoming an empty string, so the
            // procedure can still tell them apart. lpCreateParams passes through as it is.
            CREATESTRUCTW csw{cs.lpCreateParams, cs.hInstance, cs.hMenu, cs.hwndParent, cs.cy, cs.cx, cs.y, cs.x,
                              cs.style, cs.lpszName != nullptr ? name.c_str() : nullptr,
                              cs.lpszClass != nullptr ? cls.c_str() : nullptr, cs.dwExStyle};
            return call(w, reinterpret_cast<LPARAM>(&csw));
        }
        const auto& csw = *reinterpret_cast<const CREATESTRUCTW*>(l);
        const String name = csw.lpszName != nullptr ? WideToAnsi(csw.lpszName) : String();
        const String cls = csw.lpszClass != nullptr ? WideToAnsi(csw.lpszClass) : String();
        CREATESTRUCT cs{csw.lpCreateParams, csw.hInstance, csw.hMenu, csw.hwndParent, csw.cy, csw.cx, csw.y, csw.x,
                        csw.style, csw.lpszName != nullptr ? name.c_str() : nullptr,
                        csw.lpszClass != nullptr ? cls.c_str() : nullptr, csw.dwExStyle};
        return call(w, reinterpret_cast<LPARAM>(&cs));
    }
    case WM_GETTEXT: {
        if (l == 0 || w == 0) return call(w, l);
        // The go-between buffer holds the whole text, however large the caller's claims to be.
        const LRESULT length = proc->Call(h, WM_GETTEXTLENGTH, 0, 0);
        // The length is asked first, and a negative answer counts as 0. For a text of 5 and a
        // caller's room of 1000, room is 6; for a caller's room of 4 it stays 4.
        const WPARAM room = std::min<WPARAM>(w, static_cast<WPARAM>(std::max<LRESULT>(length, 0)) + 1);
        if (toWide) {
            WideString buffer(room, u'\0');
            call(room, reinterpret_cast<LPARAM>(buffer.data()));
            // Cuts the buffer at the first zero; otherwise the unused places would be converted
            // and counted as text.
            buffer.resize(Length(buffer.c_str()));
            return CopyOut(WideToAnsi(buffer), reinterpret_cast<char*>(l), w);
        }
        String buffer(room, '\0');
        call(room, reinterpret_cast<LPARAM>(buffer.data()));
        buffer.resize(Length(buffer.c_str()));
        return CopyOut(AnsiToWide(buffer), reinterpret_cast<char16_t*>(l), w);
    }
    case CB_GETLBTEXT: {
        if (l == 0 || !ComboHasStrings(h)) return call(w, l);
        // The caller's buffer has room for the item as CB_GETLBTEXTLEN counts it.
        const LRESULT len = proc->Call(h, CB_GETLBTEXTLEN, w, 0);
        // A negative length means there is no such item; it is passed back before it could be used
        // as a buffer size.
        if (len < 0) return len;
        if (toWide) {
            WideString buffer(static_cast<size_t>(len) + 1, u'\0');
            if (call(w, reinterpret_cast<LPARAM>(buffer.data())) < 0) return CB_ERR;
            buffer.resize(Length(buffer.c_str()));
            // The message carries no buffer size, so room 0 copies the whole item.
            return CopyOut(WideToAnsi(buffer), reinterpret_cast<char*>(l), 0);
        }
        String buffer(static_cast<size_t>(len) + 1, '\0');
        if (call(w, reinterpret_cast<LPARAM>(buffer.data())) < 0) return CB_ERR;
        buffer.resize(Length(buffer.c_str()));
        return CopyOut(AnsiToWide(buffer), reinterpret_cast<char16_t*>(l), 0);
    }
    default:
        // Lengths need no conversion: one Windows-1251 byte stands for each UTF-16 unit.
        return call(w, l);
    }
}

}  // namespace

LRESULT Deliver(WNDPROC Proc, bool ProcWide, bool CallerWide, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    // Without a procedure the default of the caller's own kind answers, so nothing needs
    // converting.
    if (Proc == nullptr)
        return CallerWide ? DefWindowProcW(hWnd, Msg, wParam, lParam) : DefWindowProc(hWnd, Msg, wParam, lParam);
    if (ProcWide == CallerWide) return Proc->Call(hWnd, Msg, wParam, lParam);
    return Converted(Proc, ProcWide, hWnd, Msg, wParam, lParam);
}

WNDPROC HandOut(WNDPROC Proc, bool ProcWide, bool CallerWide) {
    if (Proc == nullptr || ProcWide == CallerWide) return Proc;
    std::lock_guard<std::mutex> g(gStandInsLock);
    auto& slot = StandIns()[{Proc, ProcWide}];
    if (!slot) slot = std::make_unique<TStandIn>(Proc, ProcWide);
    return slot.get();
}

void TakeIn(WNDPROC Proc, bool SetterWide, WNDPROC* Stored, bool* StoredWide) {
    if (auto* s = dynamic_cast<TStandIn*>(Proc)) {
        *Stored = s->Proc;
        *StoredWide = s->Wide;
        return;
    }
    *Stored = Proc;
    *StoredWide = SetterWide;
}

LRESULT CallAs(WNDPROC Proc, bool CallerWide, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    // Every message a control passes on comes here: a stand-in is told by its exact
    // type, without a search of the procedure's classes.
    if (Proc != nullptr && typeid(*Proc) == typeid(TStandIn)) {
        const auto* s = static_cast<const TStandIn*>(Proc);
        return Deliver(s->Proc, s->Wide, CallerWide, hWnd, Msg, wParam, lParam);
    }
    // With no recorded kind, the procedure is taken to be of the caller's kind, which makes
    // Deliver pass the message unchanged.
    return Deliver(Proc, CallerWide, CallerWide, hWnd, Msg, wParam, lParam);
}

void ForgetStandIns(WNDPROC Proc) {
    std::lock_guard<std::mutex> g(gStandInsLock);
    StandIns().erase({Proc, false});
    StandIns().erase({Proc, true});
}

WPARAM CharParamFor(UINT Msg, WPARAM wParam, bool FromWide, bool ToWide) {
    if (!IsCharMessage(Msg) || FromWide == ToWide) return wParam;
    // Only the low 16 bits hold the character; the bits above them are kept. Going wide, byte 0xC0
    // becomes 0x0410, the Cyrillic capital A, and going narrow 0x0410 becomes 0xC0 again.
    const WPARAM high = wParam & ~WPARAM{0xFFFF};
    if (ToWide) return high | AnsiCharToWide(static_cast<char>(wParam & 0xFF));
    // The cast to unsigned char keeps a byte such as 0xC0 from being sign-extended over the high
    // bits.
    return high | static_cast<unsigned char>(WideCharToAnsi(static_cast<char16_t>(wParam & 0xFFFF)));
}

bool IsWide(HWND hWnd) {
    TWindow* w = Find(hWnd);
    // A handle that is not in the window table counts as narrow.
    return w != nullptr && w->WideProc;
}

}  // namespace wintable
