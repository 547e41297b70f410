#pragma once
// Message boxes. A box is a request (owner, text, caption, icon, buttons) handed to
// the box presenter in use: the visible box form of a display backend, or under test
// the modal responder, which records it and answers from the test's queued answers.
#include <functional>
#include <vector>

#include "platform/win/WinTypes.h"

enum : UINT {
    MB_OK = 0x0000, MB_OKCANCEL = 0x0001, MB_ABORTRETRYIGNORE = 0x0002, MB_YESNOCANCEL = 0x0003,
    MB_YESNO = 0x0004, MB_RETRYCANCEL = 0x0005, MB_TYPEMASK = 0x000F,
    MB_ICONHAND = 0x0010, MB_ICONERROR = 0x0010, MB_ICONSTOP = 0x0010, MB_ICONQUESTION = 0x0020,
    MB_ICONEXCLAMATION = 0x0030, MB_ICONWARNING = 0x0030, MB_ICONASTERISK = 0x0040,
    MB_ICONINFORMATION = 0x0040, MB_ICONMASK = 0x00F0,
    MB_DEFBUTTON1 = 0x0000, MB_DEFBUTTON2 = 0x0100, MB_DEFBUTTON3 = 0x0200, MB_DEFMASK = 0x0F00,
    MB_APPLMODAL = 0x0000, MB_SYSTEMMODAL = 0x1000, MB_TASKMODAL = 0x2000,
    MB_SETFOREGROUND = 0x00010000, MB_TOPMOST = 0x00040000,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

struct TMessageBoxRequest {
    HWND Owner = nullptr;
    String Text;
    String Caption;
    UINT Flags = MB_OK;
    // A box with a button set of its own (MessageDlg's): the answers of its buttons,
    // left to right, and the one Enter gives; empty: the set the flags name.
    std::vector<int> ButtonAnswers;
    int DefaultButtonAnswer = 0;

    UINT Buttons() const { return Flags & MB_TYPEMASK; }
    UINT Icon() const { return Flags & MB_ICONMASK; }
    // The answers its buttons give, left to right.
    std::vector<int> Answers() const;
    // What pressing Enter answers: the default button.
    int DefaultAnswer() const;
};

// Shows a box and answers the button pressed.
using TMessageBoxPresenter = std::function<int(const TMessageBoxRequest&)>;
// Installs a presenter and answers the one it replaces. With none installed a box is
// written to the standard error stream (in the locale's character set) and answered
// with its default button.
TMessageBoxPresenter SetMessageBoxPresenter(TMessageBoxPresenter Presenter);

int MessageBox(HWND hWnd, const char* Text, const char* Caption, UINT Type);
// Hands a request to the presenter in use (or with none and a display, to the box's
// form); the answer of the button pressed.
int PresentMessageBox(const TMessageBoxRequest& Request);
