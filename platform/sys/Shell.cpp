/*
 * Checks a request to open a document, folder or address, records it and, when launching is on,
 * starts the desktop's opener for it. One process-wide state holds the accepted requests, the
 * openers not yet reaped and the launch switch, and its lock guards all three. A request passes
 * through the target checks first and reaches the state only after them, so a refused one leaves
 * no record.
 */
#include "platform/sys/Shell.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <mutex>

#include "platform/rtl/CodePages.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/StrUtils.h"

extern char** environ;

namespace {

struct TShellState {
    std::mutex Lock;
    std::vector<TShellRequest> Requests;
    std::vector<pid_t> Running;
    bool Launch = false;
};

TShellState& State() {
    static TShellState state;
    return state;
}

// The handle carries a plain number here, not a module; ShellResult turns it back for comparing
// with 32.
HINSTANCE Result(std::intptr_t Code) { return reinterpret_cast<HINSTANCE>(Code); }
constexpr std::intptr_t Accepted = 42;

// "scheme:rest" with a scheme of two letters or more (one letter would be a drive).
bool IsAddress(const String& s) {
    // For "mailto:a" the colon is at 6 and the letters before it pass; for "C:\x" it is at 1, so
    // the text is taken as a path.
    std::size_t colon = s.find(':');
    if (colon == String::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

// Reaps the openers that have ended; with Lock held.
void Reap(TShellState& state) {
    for (auto it = state.Running.begin(); it != state.Running.end();) {
        int status = 0;
        // WNOHANG answers 0 while the opener still runs. An ended one gives its pid, and a pid
        // that can no longer be waited for gives -1; both leave the list.
        if (::waitpid(*it, &status, WNOHANG) != 0) it = state.Running.erase(it);
        else ++it;
    }
}

} // namespace

HINSTANCE ShellExecute(void*, const char* Operation, const char* File, const char* Parameters, const char* Directory,
                       int ShowCmd) {
    TShellRequest r;
    r.Operation = Operation != nullptr ? Operation : "";
    r.File = File != nullptr ? File : "";
    r.Parameters = Parameters != nullptr ? Parameters : "";
    r.Directory = Directory != nullptr ? Directory : "";
    r.ShowCmd = ShowCmd;
    if (!r.Operation.empty() && !SameText(r.Operation, "open")) return Result(SE_ERR_NOASSOC);
    // Also ensures that path[0] below exists.
    if (Trim(r.File).empty()) return Result(SE_ERR_FNF);
    if (IsAddress(r.File)) {
        r.Argument = AnsiToUtf8(r.File);
    } else {
        String path = r.File;
        const bool relative = path[0] != '/' && path[0] != '\\';
        if (relative && !r.Directory.empty()) path = IncludeTrailingPathDelimiter(r.Directory) + path;
        if (!FileExists(path) && !DirectoryExists(path)) return Result(SE_ERR_FNF);
        r.Argument = NativeFileName(path);
    }

    TShellState& state = State();
    std::lock_guard<std::mutex> guard(state.Lock);
    Reap(state);
    // The opener starts before the request is stored: a failed start returns without a record, and
    // r.Argument must still be whole when argv points into it.
    if (state.Launch) {
        std::string program = "xdg-open";
        char* argv[] = {program.data(), r.Argument.data(), nullptr};
        pid_t pid = 0;
        if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return Result(SE_ERR_NOASSOC);
        state.Running.push_back(pid);
    }
    state.Requests.push_back(std::move(r));
    return Result(Accepted);
}

std::vector<TShellRequest> ShellRequests() {
    std::lock_guard<std::mutex> guard(State().Lock);
    return State().Requests;
}

void ClearShellRequests() {
    std::lock_guard<std::mutex> guard(State().Lock);
    State().Requests.clear();
}

void SetShellLaunches(bool Launch) {
    std::lock_guard<std::mutex> guard(State().Lock);
    State().Launch = Launch;
}

bool ShellLaunches() {
    std::lock_guard<std::mutex> guard(State().Lock);
    return State().Launch;
}

int WaitForShellLaunches() {
    std::vector<pid_t> running;
    {
        std::lock_guard<std::mutex> guard(State().Lock);
        // Taking the list under the lock and waiting outside it lets other calls go on meanwhile,
        // and no pid is waited for both here and in Reap.
        running.swap(State().Running);
    }
    for (pid_t pid : running) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    return static_cast<int>(running.size());
}
