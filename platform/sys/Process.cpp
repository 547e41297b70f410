/*
 * Starts other programs with posix_spawn and makes their end something a thread can wait for.
 * CreateProcess splits the command line, prepares arguments, environment and folder, and spawns
 * the child; a detached thread then waits for it, stores the exit code in a state shared with the
 * handles and wakes the waiters. GetExitCodeProcess reads that state under the same lock. The rest
 * covers this process itself: its identifiers, a recorded priority class and a copy of its
 * environment.
 */
#include "platform/sys/Process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/CodePages.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/LastError.h"
#include "platform/rtl/Waitable.h"

extern char** environ;

namespace {

// Shared by the watching thread and the handles' objects, so it lives until the last of them lets
// go, even when the handles are closed before the program ends. ExitCode is written and read under
// WaitLock() too.
struct TProcessState {
    bool Ended = false;          // under WaitLock()
    DWORD ExitCode = STILL_ACTIVE;
};

// The process and its first thread: both signalled when the program ends.
class TProcessObject : public TWaitableObject {
public:
    explicit TProcessObject(std::shared_ptr<TProcessState> S) : State(std::move(S)) {}
    // Takes no lock itself, so the caller must hold WaitLock(). Ended is never reset: once
    // signalled, the object stays so for any thread.
    bool IsSignalled(std::thread::id) const override { return State->Ended; }
    std::shared_ptr<TProcessState> State;
};

// The platform's rules for splitting a command line: blanks separate; double quotes
// group; 2n backslashes before a quote give n and the quote groups, 2n + 1 give n and a
// literal quote; other backslashes are themselves.
std::vector<std::string> SplitCommandLine(const std::string& line) {
    std::vector<std::string> args;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string arg;
        bool quoted = false;
        while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
            if (line[i] == '\\') {
                std::size_t n = 0;
                while (i < line.size() && line[i] == '\\') { ++n; ++i; }
                // Three backslashes and a quote give one backslash and a literal quote. After an
                // even number the quote is left in place, and the next turn of the loop takes it
                // as a grouping one.
                if (i < line.size() && line[i] == '"') {
                    arg.append(n / 2, '\\');
                    if (n % 2 == 1) { arg += '"'; ++i; }
                } else {
                    arg.append(n, '\\');
                }
            } else if (line[i] == '"') {
                // Quotes may open in the middle of a word: a"b c"d is the one argument ab cd. A
                // bare pair of quotes still gives an empty argument, and an unclosed quote runs to
                // the end of the line.
                quoted = !quoted;
                ++i;
            } else {
                arg += line[i++];
            }
        }
        args.push_back(arg);
    }
    return args;
}

DWORD ErrorOf(int e) {
    switch (e) {
    case ENOENT: case ENOTDIR: return ERROR_FILE_NOT_FOUND;
    case EACCES: case EPERM: return ERROR_ACCESS_DENIED;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_GEN_FAILURE;
    }
}

} // namespace

BOOL CreateProcess(const char* ApplicationName, char* CommandLine, void*, void*, BOOL, DWORD,
                   const char* Environment, const char* CurrentDirectory, STARTUPINFO*,
                   PROCESS_INFORMATION* ProcessInformation) {
    std::vector<std::string> args = SplitCommandLine(AnsiToUtf8(CommandLine != nullptr ? CommandLine : ""));
    std::string program = ApplicationName != nullptr ? NativeFileName(ApplicationName) : std::string();
    if (program.empty() && !args.empty()) program = args[0];
    if (program.empty() || ProcessInformation == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A program conventionally finds its own name in the first argument, so it is supplied when
    // the command line is empty.
    if (args.empty()) args.push_back(program);
    // Checked ahead of the spawn, where a missing folder would come back as ENOENT and be reported
    // as a missing file.
    if (CurrentDirectory != nullptr && !DirectoryExists(CurrentDirectory)) {
        SetLastError(ERROR_DIRECTORY);
        return 0;
    }

    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    std::vector<char*> envp;
    if (Environment != nullptr) {
        for (const char* p = Environment; *p != '\0'; p += std::strlen(p) + 1) env.push_back(AnsiToUtf8(p));
        // The pointers are taken once env is complete: growing the vector moves its strings and
        // would leave earlier pointers dangling.
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (CurrentDirectory != nullptr)
        posix_spawn_file_actions_addchdir_np(&actions, NativeFileName(CurrentDirectory).c_str());
    pid_t pid = 0;
    // A bare name is searched for in PATH; a name with a slash is used as the path it is.
    const bool search = program.find('/') == std::string::npos;
    const int rc = search ? ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(),
                                           Environment != nullptr ? envp.data() : environ)
                          : ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(),
                                          Environment != nullptr ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        SetLastError(ErrorOf(rc));
        return 0;
    }

    auto state = std::make_shared<TProcessState>();
    std::thread([pid, state] {
        int status = 0;
        // A signal may interrupt the wait, which is then simply repeated. Collecting the status
        // also keeps the ended child from staying behind as a zombie.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        {
            std::lock_guard<std::mutex> guard(WaitLock());
            state->Ended = true;
            // A program killed by a signal answers 128 plus its number, as shells do: signal 9
            // gives 137.
            state->ExitCode = WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status))
                                                : 128u + static_cast<DWORD>(WTERMSIG(status));
        }
        // Called after the guard's block has closed, so Ended is already set and this thread no
        // longer holds the lock.
        NotifyWaiters();
    }).detach();
    // Two objects over one state, so each handle can be closed by itself. If the child has already
    // ended, they are signalled from the start.
    ProcessInformation->hProcess = AddHandle(std::make_shared<TProcessObject>(state));
    ProcessInformation->hThread = AddHandle(std::make_shared<TProcessObject>(state));
    ProcessInformation->dwProcessId = static_cast<DWORD>(pid);
    ProcessInformation->dwThreadId = static_cast<DWORD>(pid);
    return 1;
}

BOOL GetExitCodeProcess(HANDLE Process, DWORD* ExitCode) {
    auto process = FindHandleOf<TProcessObject>(Process);
    if (!process || ExitCode == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    std::lock_guard<std::mutex> guard(WaitLock());
    *ExitCode = process->State->ExitCode;
    return 1;
}

HANDLE GetCurrentProcess() { return -1; }
DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

namespace {
// The class is kept and reported but not passed on to the system's scheduler.
std::atomic<DWORD> gPriorityClass{NORMAL_PRIORITY_CLASS};
} // namespace

DWORD GetPriorityClass(HANDLE Process) {
    if (Process != GetCurrentProcess()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return gPriorityClass;
}

BOOL SetPriorityClass(HANDLE Process, DWORD PriorityClass) {
    if (Process != GetCurrentProcess()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (PriorityClass) {
    case IDLE_PRIORITY_CLASS: case BELOW_NORMAL_PRIORITY_CLASS: case NORMAL_PRIORITY_CLASS:
    case ABOVE_NORMAL_PRIORITY_CLASS: case HIGH_PRIORITY_CLASS: case REALTIME_PRIORITY_CLASS:
        gPriorityClass = PriorityClass;
        return 1;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

char* GetEnvironmentStrings() {
    std::string block;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        block += Utf8ToAnsi(*e);
        block += '\0';
    }
    block += '\0';
    // The copy goes by size, since the block has zeros inside: A=1 and B=2 make 9 bytes, with a
    // zero after each and one more to end the block. The caller owns it and returns it through
    // FreeEnvironmentStrings, whose delete[] matches this new[].
    char* copy = new char[block.size()];
    std::memcpy(copy, block.data(), block.size());
    return copy;
}

BOOL FreeEnvironmentStrings(char* Block) {
    delete[] Block;
    return 1;
}
