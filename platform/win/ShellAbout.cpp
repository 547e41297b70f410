/*
 * Splits the App text into a caption and a name, appends them to a list that lasts as long as the
 * process, and then puts up a message box if there is a display backend.
 */
#include "platform/win/ShellAbout.h"

#include "platform/win/Backend.h"
#include "platform/win/MessageBoxes.h"

namespace {
std::vector<TShellAboutRecord>& Records() {
    static std::vector<TShellAboutRecord> records;
    return records;
}
}  // namespace

int ShellAbout(HWND Window, const char* App, const char* OtherStuff, HICON) {
    const String app = App != nullptr ? App : "";
    TShellAboutRecord r;
    // Only the first "#" splits: "About#Editor" gives the title "About" and the name "Editor", and
    // a later "#" stays in the name.
    const std::size_t hash = app.find('#');
    r.Title = hash == String::npos ? app : app.substr(0, hash);
    r.Name = hash == String::npos ? app : app.substr(hash + 1);
    r.OtherStuff = OtherStuff != nullptr ? OtherStuff : "";
    Records().push_back(r);
    if (DisplayBackend() == nullptr) return TRUE;
    TMessageBoxRequest box;
    box.Owner = Window;
    box.Caption = r.Title;
    box.Text = r.OtherStuff.empty() ? r.Name : r.Name + "\r\n" + r.OtherStuff;
    box.Flags = MB_OK | MB_ICONINFORMATION;
    PresentMessageBox(box);
    return TRUE;
}

std::vector<TShellAboutRecord> ShellAboutRecords() { return Records(); }
void ClearShellAboutRecords() { Records().clear(); }
