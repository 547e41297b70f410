/*
 * Answers questions about drives from /proc/self/mounts, read afresh by each call that needs it,
 * and from statvfs. The listing filters the mounts through IsDrive and turns their points into
 * roots. The type query instead finds the mount that holds a path and judges it by its file system
 * first, then by the device's removable flag. Both space queries go through Stat, which sets the
 * last error when it fails. In the queries that take a path, null or empty means the current
 * folder.
 */
#include "platform/sys/Drives.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/rtl/Files.h"
#include "platform/rtl/LastError.h"

namespace {

struct TMount {
    std::string Device, Point, Type;
};

// "\040" and the like in /proc/self/mounts stand for the characters of the name.
std::string Unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1]))) {
            // The three digits are octal: \040 gives 32, a space. The index then skips them, and
            // the loop's own step passes the backslash.
            out += static_cast<char>(std::stoi(s.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::vector<TMount> Mounts() {
    std::vector<TMount> mounts;
    std::ifstream in("/proc/self/mounts");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        TMount m;
        // A line with fewer than three fields is dropped. Splitting at blanks comes before
        // unescaping, since a blank inside a name is written as an escape and would otherwise
        // break the fields apart.
        if (fields >> m.Device >> m.Point >> m.Type) {
            m.Point = Unescape(m.Point);
            mounts.push_back(m);
        }
    }
    return mounts;
}

bool IsNetworkType(const std::string& type) {
    return type == "nfs" || type == "nfs4" || type == "cifs" || type == "smb3" || type == "smbfs" ||
           type == "fuse.sshfs" || type == "9p";
}

bool IsOpticalType(const std::string& type) { return type == "iso9660" || type == "udf"; }

// The mounts a user would call drives: disks, optical media and network shares.
bool IsDrive(const TMount& m) {
    // The root counts whatever it is mounted from, even where its device is not under /dev/.
    if (m.Point == "/") return true;
    if (IsNetworkType(m.Type)) return true;
    return m.Device.rfind("/dev/", 0) == 0 && m.Type != "squashfs" && m.Device.rfind("/dev/loop", 0) != 0;
}

// The mount whose point is the longest prefix of the path.
const TMount* MountOf(const std::vector<TMount>& mounts, const std::string& path) {
    // Points into the caller's vector, so it is good only as long as that is; it stays null when
    // no mount holds the path.
    const TMount* best = nullptr;
    for (const TMount& m : mounts) {
        // The character after the prefix must be a slash: /mnt/a holds /mnt/a/x but not /mnt/ab.
        const bool under = m.Point == "/" || path == m.Point ||
                           (path.rfind(m.Point, 0) == 0 && path.size() > m.Point.size() && path[m.Point.size()] == '/');
        // Between equal points the later line wins, as a later mount covers an earlier one.
        if (under && (best == nullptr || m.Point.size() >= best->Point.size())) best = &m;
    }
    return best;
}

bool RemovableDisk(const std::string& device) {
    // /dev/sdb1 -> /sys/block/sdb/removable
    std::string name = device.substr(device.rfind('/') + 1);
    while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) name.pop_back();
    std::ifstream in("/sys/block/" + name + "/removable");
    int removable = 0;
    // A flag that cannot be opened or read counts as not removable.
    return (in >> removable) && removable == 1;
}

std::string NativePath(const char* path) {
    return NativeFileName(path != nullptr && *path != '\0' ? String(path) : GetCurrentDir());
}

bool Stat(const char* path, struct statvfs& s) {
    if (::statvfs(NativePath(path).c_str(), &s) == 0) return true;
    // Every failure other than a missing path is reported as denied access.
    SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
    return false;
}

DWORD Clamp(unsigned long long v) { return static_cast<DWORD>(std::min<unsigned long long>(v, 0xFFFFFFFFu)); }

} // namespace

DWORD GetLogicalDriveStrings(DWORD Size, char* Buffer) {
    std::vector<String> roots;
    for (const TMount& m : Mounts()) {
        if (!IsDrive(m)) continue;
        String root = IncludeTrailingPathDelimiter(FromNativeFileName(m.Point));
        // Several mounts can share one point; its root is listed once, at the place of the first.
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
    }
    // The file system's root comes first, as the first drive does.
    auto slash = std::find(roots.begin(), roots.end(), String("/"));
    // The rotation moves only "/" and keeps the order of the rest: /a/, /, /b/ becomes /, /a/,
    // /b/.
    if (slash == roots.end()) roots.insert(roots.begin(), "/");
    else std::rotate(roots.begin(), slash, slash + 1);
    String all;
    for (const String& r : roots) all += r + '\0';
    // For the roots "/" and "/mnt/" the text holds 2 + 6 = 8 bytes, so 9 are needed. A shorter or
    // null buffer is left untouched and 9 is answered.
    if (Buffer == nullptr || Size < all.size() + 1) return static_cast<DWORD>(all.size() + 1);
    std::copy(all.begin(), all.end(), Buffer);
    Buffer[all.size()] = '\0';
    return static_cast<DWORD>(all.size());
}

unsigned GetDriveType(const char* RootPathName) {
    const std::string path = NativePath(RootPathName);
    if (!DirectoryExists(FromNativeFileName(path))) return DRIVE_NO_ROOT_DIR;
    std::vector<TMount> mounts = Mounts();
    // MountOf compares whole names, and mount points other than "/" carry no trailing slash, so
    // the path must lose its own.
    const TMount* m = MountOf(mounts, path.size() > 1 && path.back() == '/' ? path.substr(0, path.size() - 1) : path);
    if (m == nullptr) return DRIVE_UNKNOWN;
    if (IsNetworkType(m->Type)) return DRIVE_REMOTE;
    if (IsOpticalType(m->Type)) return DRIVE_CDROM;
    if (m->Type == "tmpfs" || m->Type == "ramfs") return DRIVE_RAMDISK;
    if (m->Device.rfind("/dev/", 0) == 0 && RemovableDisk(m->Device)) return DRIVE_REMOVABLE;
    return DRIVE_FIXED;
}

BOOL GetDiskFreeSpace(const char* RootPathName, DWORD* SectorsPerCluster, DWORD* BytesPerSector,
                      DWORD* NumberOfFreeClusters, DWORD* TotalNumberOfClusters) {
    struct statvfs s{};
    if (!Stat(RootPathName, s)) return 0;
    // statvfs counts blocks in units of f_frsize; f_bsize stands in when that is zero.
    const unsigned long long block = s.f_frsize != 0 ? s.f_frsize : s.f_bsize;
    const DWORD sectors = static_cast<DWORD>(std::max<unsigned long long>(block / 512, 1));
    if (SectorsPerCluster) *SectorsPerCluster = sectors;
    if (BytesPerSector) *BytesPerSector = 512;
    // A block of 4096 bytes makes 8 sectors and a cluster of 4096, so the counts pass unchanged. A
    // block below 512 still makes one sector, and the counts shrink to match.
    const unsigned long long cluster = sectors * 512ull;
    if (NumberOfFreeClusters) *NumberOfFreeClusters = Clamp(s.f_bavail * block / cluster);
    if (TotalNumberOfClusters) *TotalNumberOfClusters = Clamp(s.f_blocks * block / cluster);
    return 1;
}

BOOL GetDiskFreeSpaceEx(const char* DirectoryName, UInt64* FreeBytesAvailableToCaller, UInt64* TotalNumberOfBytes,
                        UInt64* TotalNumberOfFreeBytes) {
    struct statvfs s{};
    if (!Stat(DirectoryName, s)) return 0;
    const UInt64 block = s.f_frsize != 0 ? s.f_frsize : s.f_bsize;
    // f_bavail leaves out the blocks reserved for privileged users while f_bfree includes them, so
    // this figure can be the smaller.
    if (FreeBytesAvailableToCaller) *FreeBytesAvailableToCaller = s.f_bavail * block;
    if (TotalNumberOfBytes) *TotalNumberOfBytes = s.f_blocks * block;
    if (TotalNumberOfFreeBytes) *TotalNumberOfFreeBytes = s.f_bfree * block;
    return 1;
}
