#pragma once
// What a program a test starts says when it cannot start or ends early: its error
// output, taken by a file of its own, and how it ended.
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>

// A file that takes a program's error output, for the reason it gives when it cannot
// start. It has no name: it goes with the last descriptor, the program's.
class TErrorOutput {
public:
    TErrorOutput() {
        std::string path = (std::filesystem::temp_directory_path() / "kvr-errors-XXXXXX").string();
        FFd = mkstemp(path.data());
        if (FFd >= 0) unlink(path.c_str());
    }
    ~TErrorOutput() {
        if (FFd >= 0) close(FFd);
    }
    TErrorOutput(const TErrorOutput&) = delete;
    TErrorOutput& operator=(const TErrorOutput&) = delete;
    int Fd() const { return FFd; }
    // A colon and the last lines the program wrote (at most 1,000 bytes), or nothing.
    std::string Said() const {
        if (FFd < 0) return std::string();
        const off_t size = lseek(FFd, 0, SEEK_END);
        const off_t from = size > 1000 ? size - 1000 : 0;
        std::string text(static_cast<size_t>(size - from), '\0');
        const ssize_t got = pread(FFd, text.data(), text.size(), from);
        text.resize(got > 0 ? static_cast<size_t>(got) : 0);
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
        return text.empty() ? std::string() : ":\n" + text;
    }

private:
    int FFd = -1;
};

// How a program that has ended ended, from its wait status.
inline std::string Ended(int WaitStatus) {
    if (WIFEXITED(WaitStatus)) return "ended with exit code " + std::to_string(WEXITSTATUS(WaitStatus));
    if (WIFSIGNALED(WaitStatus)) return "ended by signal " + std::to_string(WTERMSIG(WaitStatus));
    return "ended";
}
