#pragma once
// A pseudo-terminal pair standing in for a serial line: the program opens the port
// "COM5" (the pair's device end, through COM_PORTS); the test plays the instrument on
// the other end.
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

class PtyPort {
public:
    PtyPort() {
        char name[256] = {};
        if (openpty(&FMaster, &FSlave, name, nullptr, nullptr) == 0) FPath = name;
        setenv("COM_PORTS", ("COM5=" + FPath).c_str(), 1);
    }
    ~PtyPort() {
        if (FMaster >= 0) close(FMaster);
        close(FSlave);
        setenv("COM_PORTS", "", 1);
    }
    int Instrument() const { return FMaster; }
    // The instrument's end goes away: the system hangs up the device end.
    void HangUp() {
        close(FMaster);
        FMaster = -1;
    }
    const std::string& Device() const { return FPath; }

    // The line settings the system reports for the device.
    termios Settings() const {
        termios t{};
        tcgetattr(FMaster, &t);
        return t;
    }
    // Reads up to count bytes from the instrument's end within a generous real limit.
    std::string Receive(std::size_t count) const {
        std::string got;
        while (got.size() < count) {
            pollfd p{FMaster, POLLIN, 0};
            if (poll(&p, 1, 60000) <= 0) break;
            char buf[512];
            ssize_t n = read(FMaster, buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, static_cast<std::size_t>(n));
        }
        return got;
    }
    void Send(const std::string& bytes) const {
        if (write(FMaster, bytes.data(), bytes.size()) < 0) {
        }
    }

private:
    int FMaster = -1, FSlave = -1;
    std::string FPath;
};
