/*
 * Describes a message box as a request and passes it to the first taker: the installed presenter,
 * the display, or the terminal. The answer comes back as a button id.
 */
#include "platform/win/MessageBoxes.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/rtl/LocaleText.h"
#include "platform/win/Backend.h"

namespace {
TMessageBoxPresenter& Presenter() {
    static TMessageBoxPresenter p;
    return p;
}
}  // namespace

std::vector<int> TMessageBoxRequest::Answers() const {
    if (!ButtonAnswers.empty()) return ButtonAnswers;
    switch (Buttons()) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    // Covers MB_OK and any button set not listed, so the list is never empty.
    default: return {IDOK};
    }
}

int TMessageBoxRequest::DefaultAnswer() const {
    if (!ButtonAnswers.empty() && DefaultButtonAnswer != 0) return DefaultButtonAnswer;
    std::vector<int> answers = Answers();
    size_t index = (Flags & MB_DEFMASK) >> 8;
    // A default button beyond the last one falls back to the last: MB_YESNO with MB_DEFBUTTON3
    // gives index 2, cut to 1, so IDNO.
    return answers[std::min(index, answers.size() - 1)];
}

TMessageBoxPresenter SetMessageBoxPresenter(TMessageBoxPresenter P) {
    // Handing the old presenter back lets a caller install its own for a while and then restore
    // it. An empty one brings back the display or terminal.
    TMessageBoxPresenter old = std::move(Presenter());
    Presenter() = std::move(P);
    return old;
}

int MessageBox(HWND hWnd, const char* Text, const char* Caption, UINT Type) {
    TMessageBoxRequest r;
    r.Owner = hWnd;
    r.Text = Text != nullptr ? Text : "";
    r.Caption = Caption != nullptr ? Caption : "";
    r.Flags = Type;
    return PresentMessageBox(r);
}

int PresentMessageBox(const TMessageBoxRequest& Request) {
    if (Presenter()) return Presenter()(Request);
    if (DisplayBackend() != nullptr) return DisplayBackend()->ShowMessageBox(Request);
    // Without a display the box is a line for the user's terminal, in its character set.
    const std::string line = "[" + AnsiToLocaleText(Request.Caption) + "] " + AnsiToLocaleText(Request.Text) + "\n";
    std::fputs(line.c_str(), stderr);
    return Request.DefaultAnswer();
}
