#pragma once
// The shell's about box. App is "Title#Name": the title goes to the box's caption and the
// name above OtherStuff (without "#", App is both). A program with a display shows it as
// a modal box; every call is also recorded, so that a headless program or a test sees
// what it would show.
#include <vector>

#include "platform/gfx/Icon.h"
#include "platform/win/WinTypes.h"

// TRUE once the box was shown (headless: recorded).
int ShellAbout(HWND Window, const char* App, const char* OtherStuff, HICON Icon);

struct TShellAboutRecord {
    String Title, Name, OtherStuff;
};
std::vector<TShellAboutRecord> ShellAboutRecords();
void ClearShellAboutRecords();
