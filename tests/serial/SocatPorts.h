#pragma once
// Serial ports for tests: each is one end of a pseudo-terminal pair that socat joins to
// another, entered in the port table under the COM number the test asks for; the test
// plays the device at the other end through a PeerEnd. Also a second process that holds
// a port the way the platform does, and counts of this process's open descriptors and
// threads.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ProcessEnd.h"

extern char** environ;

class SocatPorts {
public:
    // Ports by COM number; a number mapped to "" gets a device path that does not exist.
    explicit SocatPorts(const std::map<int, bool>& numbersPresent) {
        const std::filesystem::path dir = std::getenv("PROGRAM_DIR") ? std::getenv("PROGRAM_DIR") : "/tmp";
        std::string table;
        for (auto [number, present] : numbersPresent) {
            std::string device = (dir / ("ttyCOM" + std::to_string(number))).string();
            if (present) StartPair(device, device + "-peer");
            else device += "-missing";
            FDevices[number] = device;
            table += (table.empty() ? "" : ";") + ("COM" + std::to_string(number)) + "=" + device;
        }
        setenv("COM_PORTS", table.c_str(), 1);
    }
    ~SocatPorts() {
        setenv("COM_PORTS", "", 1);
        for (const Pair& pair : FSocats) Stop(pair);
    }
    const std::string& Device(int number) { return FDevices[number]; }

    // The line settings of a port's device, read through a descriptor of its own.
    termios Settings(int number) {
        termios t{};
        int fd = open(Device(number).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            tcgetattr(fd, &t);
            close(fd);
        }
        return t;
    }
    bool SetSpeed(int number, speed_t speed) {
        int fd = open(Device(number).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return false;
        termios t{};
        tcgetattr(fd, &t);
        cfsetispeed(&t, speed);
        cfsetospeed(&t, speed);
        t.c_cflag |= CSTOPB;
        bool ok = tcsetattr(fd, TCSANOW, &t) == 0;
        close(fd);
        return ok;
    }

private:
    void StartPair(const std::string& link, const std::string& peer) {
        std::string a = "pty,raw,echo=0,link=" + link, b = "pty,raw,echo=0,link=" + peer;
        std::vector<char*> argv{const_cast<char*>("socat"), a.data(), b.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "socat", nullptr, nullptr, argv.data(), environ) != 0) {
            ADD_FAILURE() << "socat could not be started";
            return;
        }
        FSocats.push_back({pid, link, peer});
        // socat makes the links as it starts; a generous limit for a busy machine.
        for (int i = 0; i < 1000 && !(std::filesystem::exists(link) && std::filesystem::exists(peer)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(std::filesystem::exists(link)) << link;
    }

    struct Pair {
        pid_t Pid;
        std::string Link, Peer;
    };

    // socat told to end while its own start-up is still logging can put off its exit to
    // the next thing that happens on its lines, and on a quiet pair nothing does: one
    // that has not ended within the bound is killed, and the links it would have removed
    // are removed for it, so no later pair finds them before its own are made.
    static void Stop(const Pair& pair) {
        kill(pair.Pid, SIGTERM);
        if (!ExitsWithin(pair.Pid, 5000)) {
            kill(pair.Pid, SIGKILL);
            waitpid(pair.Pid, nullptr, 0);
            std::error_code ignored;
            std::filesystem::remove(pair.Link, ignored);
            std::filesystem::remove(pair.Peer, ignored);
        }
    }
    // Waits for the child to exit, on its process descriptor, for at most LimitMs.
    static bool ExitsWithin(pid_t pid, int limitMs) { return EndsWithin(pid, limitMs) && waitpid(pid, nullptr, 0) == pid; }

    std::map<int, std::string> FDevices;
    std::vector<Pair> FSocats;
};

// Another process holding a device as the platform's exclusive open does (a lock on the
// whole device), until it is let go.
class OtherHolder {
public:
    explicit OtherHolder(const std::string& device) {
        int ready[2], release[2];
        if (pipe2(ready, O_CLOEXEC) != 0 || pipe2(release, O_CLOEXEC) != 0) return;
        FPid = fork();
        if (FPid == 0) {
            close(ready[0]);
            close(release[1]);
            int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            char ok = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? '1' : '0';
            if (fd >= 0 && geteuid() != 0) ioctl(fd, TIOCEXCL);
            if (write(ready[1], &ok, 1) != 1) _exit(1);
            char c;
            while (read(release[0], &c, 1) < 0) {  // until the test closes its end
            }
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        char ok = '0';
        FHolding = read(ready[0], &ok, 1) == 1 && ok == '1';
        close(ready[0]);
        FRelease = release[1];
    }
    ~OtherHolder() {
        if (FRelease >= 0) close(FRelease);  // the holder reads the end of the pipe and exits
        if (FPid > 0) waitpid(FPid, nullptr, 0);
    }
    bool Holding() const { return FHolding; }

private:
    pid_t FPid = -1;
    int FRelease = -1;
    bool FHolding = false;
};

inline int OpenDescriptorCount() {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++n;
    }
    return n;
}

inline int ThreadCount() {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        (void)entry;
        ++n;
    }
    return n;
}

// The far end of a port: what it writes arrives at the port, what the port sends it
// reads. Waits sleep on the descriptor, with a generous limit for a busy machine.
class PeerEnd {
public:
    explicit PeerEnd(const std::string& device)
        : FFd(open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {
        EXPECT_GE(FFd, 0) << device;
    }
    ~PeerEnd() {
        if (FFd >= 0) close(FFd);
    }
    PeerEnd(const PeerEnd&) = delete;
    PeerEnd& operator=(const PeerEnd&) = delete;

    void Write(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = write(FFd, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<size_t>(n);
                continue;
            }
            pollfd p{FFd, POLLOUT, 0};
            if (poll(&p, 1, kLimitMs) <= 0) {
                ADD_FAILURE() << "the port took no more bytes";
                return;
            }
        }
    }
    // Reads until Count bytes have come (fewer when the limit ran out).
    std::string Read(size_t count) {
        std::string got;
        char buffer[4096];
        while (got.size() < count) {
            ssize_t n = read(FFd, buffer, std::min(sizeof buffer, count - got.size()));
            if (n > 0) {
                got.append(buffer, static_cast<size_t>(n));
                continue;
            }
            pollfd p{FFd, POLLIN, 0};
            if (poll(&p, 1, kLimitMs) <= 0) break;
        }
        return got;
    }

private:
    static constexpr int kLimitMs = 60000;
    int FFd = -1;
};

// Two line settings are the same line: flags and speed alike.
inline bool SameLine(const termios& A, const termios& B) {
    return A.c_cflag == B.c_cflag && A.c_iflag == B.c_iflag && A.c_oflag == B.c_oflag && A.c_lflag == B.c_lflag &&
           cfgetospeed(&A) == cfgetospeed(&B);
}
