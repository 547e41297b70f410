#pragma once
// The simulated instruments as a separate process on a pseudo-terminal of their own,
// entered in the port table as one COM number, with their log read line by line.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ProcessEnd.h"

extern char** environ;

class SimulatedInstrument {
public:
    // Starts the simulator with --serial and Args, waits until it is ready and maps COM
    // Number to its terminal.
    SimulatedInstrument(int Number, const std::vector<std::string>& Args) {
        Start(Args, true);
        const std::string table = "COM" + std::to_string(Number) + "=" + FPath;
        setenv("COM_PORTS", table.c_str(), 1);
    }
    // Starts the simulator with Args alone (its TCP and UDP lines) and waits until it is
    // ready.
    explicit SimulatedInstrument(const std::vector<std::string>& Args) { Start(Args, false); }
    ~SimulatedInstrument() {
        if (FSerial) setenv("COM_PORTS", "", 1);
        if (FPid > 0) Stop();
        if (FOut >= 0) close(FOut);
        if (FControl >= 0) close(FControl);
    }
    SimulatedInstrument(const SimulatedInstrument&) = delete;
    SimulatedInstrument& operator=(const SimulatedInstrument&) = delete;

    const std::string& Path() const { return FPath; }
    // The port of the first TCP line the simulator listens on; 0 when none.
    int TcpPort() const {
        for (const std::string& line : FLines)
            if (line.rfind("tcp ", 0) == 0) return std::stoi(line.substr(line.rfind(':') + 1));
        return 0;
    }

private:
    void Start(const std::vector<std::string>& Args, bool Serial) {
        FSerial = Serial;
        int out[2], control[2];
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(control, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        std::vector<std::string> words{SYSTEM_PYTHON, "-u", INSTRUMENT_SIM, "--control"};
        if (Serial) words.push_back("--serial");
        words.insert(words.end(), Args.begin(), Args.end());
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, control[0], STDIN_FILENO);
        if (posix_spawn(&FPid, SYSTEM_PYTHON, &actions, nullptr, argv.data(), environ) != 0) {
            FPid = -1;
            ADD_FAILURE() << "the simulator could not be started";
        }
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        close(control[0]);
        FOut = out[0];
        FControl = control[1];
        const std::string ready = WaitForLine("ready");
        EXPECT_FALSE(ready.empty()) << "the simulator never got ready";
        for (const std::string& line : FLines)
            if (line.rfind("serial ", 0) == 0) FPath = line.substr(7);
    }

public:

    // The first line from the N-th (from 0) on that contains Text, read as it comes
    // (with a generous limit for a busy machine); "" when none came.
    std::string WaitForLine(const std::string& Text, size_t From = 0) {
        for (;;) {
            for (size_t i = From; i < FLines.size(); ++i)
                if (FLines[i].find(Text) != std::string::npos) return FLines[i];
            if (!ReadMore()) return std::string();
        }
    }
    // Waits until every connection made to the simulator's TCP lines so far has been
    // served to its end, and reads the log up to then: every request those connections
    // carried is among the lines. False when the simulator could not say so.
    bool WaitUntilServed() {
        const size_t from = FLines.size();
        const std::string command = "served\n";
        if (FControl < 0 || write(FControl, command.data(), command.size()) != static_cast<ssize_t>(command.size()))
            return false;
        return !WaitForLine("ok served", from).empty();
    }
    // Every line read so far.
    const std::vector<std::string>& Lines() const { return FLines; }
    // Lines so far that contain Text.
    size_t CountLines(const std::string& Text) const {
        size_t n = 0;
        for (const std::string& line : FLines) n += line.find(Text) != std::string::npos;
        return n;
    }
    // Lines that contain Text, counted once Count of them have been read (or the limit
    // of a read has passed): a count of what the simulator may still be writing.
    size_t WaitForLines(const std::string& Text, size_t Count) {
        while (CountLines(Text) < Count && ReadMore()) {
        }
        return CountLines(Text);
    }

    // Takes in the lines the simulator has written so far, without waiting for more.
    void ReadWritten() {
        while (ReadMore(0)) {
        }
    }

private:
    // Ends the simulator with SIGTERM. One that has not ended within the limit writes
    // the stacks of its threads to standard error (its fault handler answers SIGUSR1)
    // before it is killed, and the test fails.
    void Stop() {
        kill(FPid, SIGTERM);
        if (!Ends(kLimitMs)) {
            kill(FPid, SIGUSR1);
            Ends(kStacksMs);  // the time the stacks take to be written
            kill(FPid, SIGKILL);
            ADD_FAILURE() << "the simulator did not stop within " << kLimitMs / 1000
                          << " s; the stacks of its threads are on standard error";
        }
        waitpid(FPid, nullptr, 0);
        FPid = -1;
    }
    // Whether the simulator ends within TimeoutMs (it is left to be reaped).
    bool Ends(int TimeoutMs) const { return EndsWithin(FPid, TimeoutMs); }

    bool ReadMore(int TimeoutMs = kLimitMs) {
        pollfd p{FOut, POLLIN, 0};
        if (FOut < 0 || poll(&p, 1, TimeoutMs) <= 0) return false;
        char buffer[4096];
        const ssize_t n = read(FOut, buffer, sizeof buffer);
        if (n <= 0) return false;
        FPending.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = FPending.find('\n')) != std::string::npos; FPending.erase(0, end + 1))
            FLines.push_back(FPending.substr(0, end));
        return true;
    }

    static constexpr int kLimitMs = 60000;
    static constexpr int kStacksMs = 2000;
    bool FSerial = false;
    pid_t FPid = -1;
    int FOut = -1;
    int FControl = -1;  // the simulator's control input
    std::string FPath;
    std::string FPending;
    std::vector<std::string> FLines;
};
