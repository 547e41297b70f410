#pragma once
// Opening a document, folder or address with the program the user's desktop chooses for
// it: "xdg-open" with the target as its one argument, started directly (no shell reads
// the target). A program without a display (headless, under test) opens nothing: it
// records each request, so a test can see what would have been opened; a display that
// shows windows to a user (the X11 backend) switches the launching on.
#include <vector>

#include "platform/rtl/Types.h"
#include "platform/sys/Modules.h"

// The results of ShellExecute that tell failure (any result above 32 is success).
enum : int {
    SE_ERR_FNF = 2, SE_ERR_PNF = 3, SE_ERR_ACCESSDENIED = 5, SE_ERR_OOM = 8, SE_ERR_NOASSOC = 31,
};

// Opens File: an address ("https://...", "mailto:...", any "scheme:" form) or an existing
// file or folder (a relative name is taken from Directory when one is given). Operation
// null, "" or "open"; other verbs answer SE_ERR_NOASSOC. Parameters and ShowCmd (a
// window's show command, SW_SHOWNORMAL...) are recorded but not used. Answers a value
// above 32 when the request was recorded or the opener started; SE_ERR_FNF for an empty
// target or a file that does not exist; SE_ERR_NOASSOC when no opener can be started.
HINSTANCE ShellExecute(void* Window, const char* Operation, const char* File, const char* Parameters,
                       const char* Directory, int ShowCmd);
// The result as a number, for comparing with 32.
inline std::intptr_t ShellResult(HINSTANCE Result) { return reinterpret_cast<std::intptr_t>(Result); }

struct TShellRequest {
    String Operation, File, Parameters, Directory;
    int ShowCmd = 0;
    String Argument;  // the one argument the opener gets (UTF-8, as the system takes it)
};
// The requests ShellExecute accepted, oldest first (launched or not).
std::vector<TShellRequest> ShellRequests();
void ClearShellRequests();

// Whether accepted requests start the opener; off until a display backend switches it on.
void SetShellLaunches(bool Launch);
bool ShellLaunches();
// Waits until every opener still running has ended; answers how many it waited for.
int WaitForShellLaunches();
