// Waiting on a port component for texts to arrive.
#include <cctype>
#include <vector>

#include "platform/rtl/Clock.h"
#include "platform/ui/Application.h"
#include "serial/SioPort.h"

namespace {
// Case is told apart in the Latin letters only.
bool Same(char A, char B, bool IgnoreCase) {
    if (!IgnoreCase) return A == B;
    return std::toupper(static_cast<unsigned char>(A)) == std::toupper(static_cast<unsigned char>(B));
}

// One matched position per text: how many of its characters came in a row.
struct TMatch {
    String Text;
    size_t Matched = 0;
};

// Advances a match by one received byte; true when the byte completes the text. After a
// mismatch the match goes on from the longest start of the text that the latest bytes
// still form, so "AAB" is found in "AAAB" and "ABAC" in "ABABAC".
bool Advance(TMatch& M, char C, bool IgnoreCase) {
    const String& t = M.Text;
    // The latest bytes are the matched part of the text followed by C.
    size_t next = M.Matched + 1;
    for (; next > 0; --next) {
        if (!Same(C, t[next - 1], IgnoreCase)) continue;
        const size_t from = M.Matched + 1 - next;  // where this start would begin in the matched part
        size_t i = 0;
        while (i + 1 < next && Same(t[from + i], t[i], IgnoreCase)) ++i;
        if (i + 1 == next) break;
    }
    M.Matched = next;
    if (M.Matched < t.size()) return false;
    M.Matched = 0;
    return true;
}
}  // namespace

bool TSioCustomComPort::CheckForString(Byte& Index, char C, const String& S, bool IgnoreCase) {
    if (S.empty()) return false;
    TMatch match{S, std::min<size_t>(Index, S.size() - 1)};
    const bool complete = Advance(match, C, IgnoreCase);
    Index = static_cast<Byte>(match.Matched);
    return complete;
}

void TSioCustomComPort::PrepareWait() {
    if (FPortState != psOpen) return;
    FDispatcher->SetEventBusy(FPreparedWasBusy, true);
    FPreparedWait = true;
}

void TSioCustomComPort::WaitChar(char C) {
    if (OnWaitChar) OnWaitChar(this, C);
}

Integer TSioCustomComPort::WaitForMultiString(const String& S, LongInt Ticks, bool Yield, bool IgnoreCase,
                                              char Separator) {
    if (FPortState == psClosing) return 0;
    // The alternatives: at most 255 characters of text, at most 127 of them; a separator
    // at the end adds none.
    std::vector<String> texts;
    const String text = S.substr(0, 255);
    size_t start = 0;
    while (start < text.size() && texts.size() < 127) {
        size_t end = text.find(Separator, start);
        if (end == String::npos) end = text.size();
        if (end > start) texts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return texts.empty() ? 0 : WaitForAny(texts, Ticks, Yield, IgnoreCase);
}

bool TSioCustomComPort::WaitForString(const String& S, LongInt Ticks, bool Yield, bool IgnoreCase) {
    if (S.empty() || FPortState == psClosing) return true;
    // True only when the whole text came, never because the wait ended otherwise.
    return WaitForAny({S.substr(0, 255)}, Ticks, Yield, IgnoreCase) == 1;
}

Integer TSioCustomComPort::WaitForAny(const std::vector<String>& Texts, LongInt Ticks, bool Yield, bool IgnoreCase) {
    std::vector<TMatch> matches;
    for (const String& t : Texts) matches.push_back({t, 0});
    TSioBaseDispatcher& d = ValidDispatcher();
    // The handlers are kept from the bytes while the wait reads them. A notification
    // being delivered when the wait begins, or one begun just as it did, holds its
    // bytes until it ends (unless the wait is inside its handler); the wait then keeps
    // the handlers away again.
    const bool inHandler = d.InHandler();
    bool wasBusy = false;
    d.SetEventBusy(wasBusy, true);
    // Whether the hold is this wait's to give back (or the hold of the wait prepared for it).
    bool ownHold = !wasBusy || (FPreparedWait && !FPreparedWasBusy);
    EventTimer timer;
    NewTimer(timer, Ticks);
    Integer found = 0;
    for (;;) {
        if (!inHandler && !d.HandlerRunning()) {
            d.SetEventBusy(wasBusy, true);
            if (!wasBusy) ownHold = true;
        }
        bool took = false;
        char c = 0;
        if (d.CharReady() && d.GetChar(c) == 0) {
            took = true;
            WaitChar(c);
            for (size_t i = 0; i < matches.size() && found == 0; ++i)
                if (Advance(matches[i], c, IgnoreCase)) found = static_cast<Integer>(i) + 1;
            if (found != 0) break;
        }
        if (TimerExpired(timer)) break;
        if (Yield) Application->ProcessMessages();
        if (Application->Terminated() || FPortState != psOpen) break;
        // Nothing came: the processor goes to others for a moment (on a test's clock the
        // same moment passes).
        if (!took) Sleep(1);
    }
    // The handlers get the bytes again, unless someone else had kept them away before.
    bool ignored = false;
    if (FPortState == psOpen && ownHold) FDispatcher->SetEventBusy(ignored, false);
    FPreparedWait = false;
    return found;
}
