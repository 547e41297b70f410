/*
 * Plays one sound at a time through a child process running aplay. A sound in memory is first
 * written to a temporary file, as the player is given a file name. The shared player state keeps
 * the child's pid and that file until Stop ends the one and deletes the other. Its lock is held
 * for a whole call, including the wait of a synchronous sound.
 */
#include "platform/sys/Sound.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/rtl/Files.h"
#include "platform/sys/SystemFacts.h"

extern char** environ;

namespace {

int PlaybackDevices() {
    std::ifstream in("/proc/asound/pcm");
    std::string line;
    int n = 0;
    // A device line that names both playback and capture counts once; when the list cannot be
    // opened the count is 0.
    while (std::getline(in, line))
        if (line.find("playback") != std::string::npos) ++n;
    return n;
}

// The size a RIFF WAVE image says it has, or 0 when the bytes are no such image.
std::size_t WaveSize(const Byte* Data) {
    // Reads the first 12 bytes unconditionally, so the image must have at least that many.
    if (std::memcmp(Data, "RIFF", 4) != 0 || std::memcmp(Data + 8, "WAVE", 4) != 0) return 0;
    const std::uint32_t riff = Data[4] | (Data[5] << 8) | (Data[6] << 16) | (std::uint32_t{Data[7]} << 24);
    // The stored size leaves out the 8 bytes before "WAVE" but counts those four letters, hence
    // the minimum of 4. A stored 36 gives 44 bytes in all.
    return riff >= 4 ? std::size_t{riff} + 8 : 0;
}

struct TPlayer {
    std::mutex Lock;
    pid_t Pid = 0;
    std::string TempFile;

    void Stop() {
        if (Pid > 0) {
            ::kill(Pid, SIGTERM);
            ::waitpid(Pid, nullptr, 0);
            Pid = 0;
        }
        if (!TempFile.empty()) {
            std::remove(TempFile.c_str());
            TempFile.clear();
        }
    }
};

TPlayer& Player() {
    static TPlayer player;
    return player;
}

} // namespace

unsigned waveOutGetNumDevs() {
    // A test's override comes before the environment, and the environment before the real list; a
    // negative count becomes 0.
    if (auto n = SystemFactOverrides().WaveOutDevices) return static_cast<unsigned>(*n > 0 ? *n : 0);
    if (const char* env = std::getenv("WAVE_OUT_DEVICES"); env != nullptr && *env != '\0')
        return static_cast<unsigned>(std::max(0, std::atoi(env)));
    return static_cast<unsigned>(PlaybackDevices());
}

BOOL sndPlaySoundA(const char* Sound, unsigned Flags) {
    TPlayer& player = Player();
    std::lock_guard<std::mutex> guard(player.Lock);
    if (Sound == nullptr) {
        player.Stop();
        return 1;
    }
    // Comes after the null case, so stopping works without a device too.
    if (waveOutGetNumDevs() == 0 || (Flags & SND_LOOP) != 0) return 0;
    std::string file;
    std::string temp;
    if ((Flags & SND_MEMORY) != 0) {
        const auto* data = reinterpret_cast<const Byte*>(Sound);
        const std::size_t size = WaveSize(data);
        if (size == 0) return 0;
        const char* tmpdir = std::getenv("TMPDIR");
        std::string pattern = std::string(tmpdir != nullptr && *tmpdir ? tmpdir : "/tmp") + "/kvr-sound-XXXXXX";
        std::vector<char> path(pattern.begin(), pattern.end());
        path.push_back('\0');
        int fd = ::mkstemp(path.data());
        if (fd < 0) return 0;
        const bool written = ::write(fd, data, size) == static_cast<ssize_t>(size);
        ::close(fd);
        temp = path.data();
        if (!written) {
            std::remove(temp.c_str());
            return 0;
        }
        file = temp;
    } else {
        if (!FileExists(Sound)) return 0;
        file = NativeFileName(Sound);
    }
    // The earlier sound is stopped only now, so a request refused above leaves it playing.
    player.Stop();
    std::string program = "aplay", quiet = "-q";
    char* argv[] = {program.data(), quiet.data(), file.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "aplay", nullptr, nullptr, argv, environ) != 0) {
        if (!temp.empty()) std::remove(temp.c_str());
        return 0;
    }
    player.Pid = pid;
    // An asynchronous player still needs its file after this call returns; the next Stop removes
    // it.
    player.TempFile = temp;
    if ((Flags & SND_ASYNC) != 0) return 1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The child is already reaped, so its pid is cleared first and Stop only deletes the temporary
    // file instead of signalling that number.
    player.Pid = 0;
    player.Stop();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
