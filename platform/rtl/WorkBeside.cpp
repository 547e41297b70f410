#include "platform/rtl/WorkBeside.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/rtl/MainThread.h"

namespace {

std::function<void()>& LongJobTeller() {
    static std::function<void()> tell;
    return tell;
}

}  // namespace

std::function<void()> SetLongJobTeller(std::function<void()> Tell) { return std::exchange(LongJobTeller(), std::move(Tell)); }

int WaitForSystem(std::function<int()> Wait) {
    if (!IsMainThread() || !LongJobTeller()) return Wait();
    const std::function<void()> tell = LongJobTeller();
    return RunBeside<int>(std::move(Wait), tell);
}

Int64 FileBytesNow(const std::string& NativePath) {
    struct stat st {};
    return ::stat(NativePath.c_str(), &st) == 0 ? static_cast<Int64>(st.st_size) : 0;
}

Int64 RemovedFileBytesUnder(const std::string& NativeFolder) {
    DIR* descriptors = opendir("/proc/self/fd");
    if (descriptors == nullptr) return 0;
    const std::string prefix = NativeFolder.empty() || NativeFolder.back() == '/' ? NativeFolder : NativeFolder + "/";
    Int64 bytes = 0;
    constexpr std::string_view removed = " (deleted)";  // how the system names such a file
    char target[4096];
    while (const dirent* e = readdir(descriptors)) {
        const std::string link = std::string("/proc/self/fd/") + e->d_name;
        const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        if (n <= 0) continue;
        const std::string_view name(target, static_cast<std::size_t>(n));
        if (name.substr(0, prefix.size()) != prefix || name.size() < prefix.size() + removed.size() ||
            name.substr(name.size() - removed.size()) != removed)
            continue;
        struct stat st {};
        if (::stat(link.c_str(), &st) == 0 && S_ISREG(st.st_mode)) bytes += static_cast<Int64>(st.st_size);
    }
    closedir(descriptors);
    return bytes;
}

int ThisThreadNumber() { return static_cast<int>(syscall(SYS_gettid)); }

Int64 ThreadBytesRead(int Number) {
    const std::string path = "/proc/self/task/" + std::to_string(Number) + "/io";
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr) return -1;
    char key[32];
    long long value = 0;
    Int64 read = -1;
    while (std::fscanf(f, "%31s %lld", key, &value) == 2)
        if (std::strcmp(key, "rchar:") == 0) read = value;
    std::fclose(f);
    return read;
}
