/*
 * Implements file access, file name handling and folder searching over POSIX calls. Names arrive
 * in the program's ANSI encoding with either slash, are converted to UTF-8 with forward slashes
 * just before a system call, and are converted back when the system supplies them. Opening and
 * creating take a sharing lock on the new descriptor before handing it out, and leave the reason
 * for a failure in errno. A search reads and sorts the whole folder at its start, then hands out
 * one stored entry per call until it is closed.
 */
#include "platform/rtl/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/rtl/CodePages.h"
#include "platform/rtl/FileLocks.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/SaveCalls.h"
#include "platform/rtl/StrUtils.h"

namespace {

bool IsDelimiter(char c) { return c == '/' || c == '\\' || c == ':'; }
bool IsFolderDelimiter(char c) { return c == '/' || c == '\\'; }

// Returns -1 when there is no delimiter, so callers can use the result plus one as the start of
// the bare name: for "a.txt" that is 0, giving an empty path and the whole string as name.
int LastDelimiter(const String& s) {
    for (int i = static_cast<int>(s.size()) - 1; i >= 0; --i)
        if (IsDelimiter(s[static_cast<size_t>(i)])) return i;
    return -1;
}

// Follows symbolic links, so callers see the target's kind, size and time. st holds an answer only
// when the result is true.
bool StatName(const String& FileName, struct stat& st) {
    return !FileName.empty() && ::stat(NativeFileName(FileName).c_str(), &st) == 0;
}

// The platform's sharing rules, kept with advisory locks as closely as two lock
// kinds allow: exclusive and compatibility openings, and write access that denies
// others anything, hold the file alone; readers that deny writing and openings that
// deny nothing share it. So an exclusive holder keeps everyone out and is kept out
// by anyone. False with errno EBUSY when another holder keeps the file, or with the
// lock's own error; where the file system keeps no locks, the file is used without one
// (TryFileLock).
bool LockForShare(int fd, Word Mode, bool writeAccess) {
    // The sharing mode sits in bits 4 to 7, apart from the access bits. A reader with
    // fmShareDenyWrite takes a shared lock, while a writer with the same mode takes an exclusive
    // one.
    Word share = Mode & 0x00F0;
    bool shared = share == fmShareDenyNone || (share == fmShareDenyWrite && !writeAccess);
    const TFileLock lock = TryFileLock(fd, shared ? LOCK_SH : LOCK_EX);
    return lock == TFileLock::Taken || lock == TFileLock::Unkept;
}

// Packs local time into one integer, with two-second precision and years before 1980 raised to
// 1980. For 2024-03-15 10:30:20 the fields are 44, 3, 15, 10, 30 and 10, which gives 1483690954.
// Later dates have the larger fields higher up, so values within the positive range compare in
// time order.
int PackedFileDate(time_t t) {
    std::tm lt{};
    localtime_r(&t, &lt);
    int year = std::max(lt.tm_year + 1900, 1980);
    return ((year - 1980) << 25) | ((lt.tm_mon + 1) << 21) | (lt.tm_mday << 16) | (lt.tm_hour << 11) |
           (lt.tm_min << 5) | (lt.tm_sec / 2);
}

bool MatchesPattern(const String& name, const String& pattern) {
    // "*.*" is every name, with or without a dot, as on the platform.
    if (pattern == "*.*" || pattern == "*") return true;
    // starP is the last star met and starN the name position where the text after it is being
    // tried. On a mismatch only that star takes one more character; earlier stars need no retry.
    // With "a*b" and "axbb", the b first matches at position 2, the pattern runs out too early,
    // and the retry from position 3 succeeds.
    size_t n = 0, p = 0, starP = String::npos, starN = 0;
    auto same = [](char a, char b) {
        return AnsiLowerChar(a) == AnsiLowerChar(b);
    };
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != String::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The name is used up here, so what is left of the pattern may only be stars, which match
    // nothing.
    return p == pattern.size();
}

struct FindMatches {
    std::vector<TSearchRec> Entries;
    size_t Next = 0;
};

// Copies the fields one by one because F also carries the search state: assigning the whole entry
// would overwrite ExcludeAttr and FindData, and with the latter the list being read. The caller
// must have checked that Next is within Entries.
void TakeNext(TSearchRec& F, FindMatches& m) {
    const TSearchRec& e = m.Entries[m.Next++];
    F.Time = e.Time;
    F.Size = e.Size;
    F.Attr = e.Attr;
    F.Name = e.Name;
}

}  // namespace

std::string NativeFileName(const String& FileName) {
    std::string native = AnsiToUtf8(FileName);
    // Replacing after the conversion is sound because in UTF-8 a backslash byte never occurs
    // inside a longer character.
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

String FromNativeFileName(const std::string& Native) { return Utf8ToAnsi(Native); }

int FileOpen(const String& FileName, Word Mode) {
    int access = Mode & 0x0003;
    int flags = access == fmOpenWrite ? O_WRONLY : access == fmOpenReadWrite ? O_RDWR : O_RDONLY;
    if (FileName.empty()) {
        errno = ENOENT;
        return -1;
    }
    const bool regularOnly = (Mode & fmRegularOnly) != 0;
    // A pipe opened without O_NONBLOCK waits for a writer, maybe for ever.
    int fd = ::open(NativeFileName(FileName).c_str(), flags | O_CLOEXEC | (regularOnly ? O_NONBLOCK | O_NOCTTY : 0));
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        // Opening a folder for reading succeeds, so errno has no error for that case and EISDIR is
        // supplied. st starts zeroed, so after a failed fstat the folder test is false and errno
        // is used. The value is saved because close may change errno.
        const int error = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    // The kind is checked on the open descriptor, not by name, so it is the kind of the very file
    // that will be used. O_NONBLOCK was needed only for the opening and is removed again.
    if (regularOnly && (!S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    if (!LockForShare(fd, Mode, access != fmOpenRead)) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

String FileOpenErrorText(int Errno) {
    // A missing file, where a save speaks of the folder it could not find.
    return Errno == ENOENT ? String("Файл не найден") : FileErrorText(Errno);
}

// Opens or creates the file for reading and writing. The lock is requested as for a writer, so
// only fmShareDenyNone lets others share the file.
int FileCreate(const String& FileName, Word ShareMode) {
    if (FileName.empty()) {
        errno = ENOENT;
        return -1;
    }
    // Open without truncating first, so a file another holder has locked keeps its data.
    int fd = ::open(NativeFileName(FileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    // The order matters: ftruncate runs only once the lock has been granted.
    if (!LockForShare(fd, ShareMode, true) || ::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// Repeats short reads until Count bytes or the end of the file. If 60 of 100 bytes arrive before
// the end or an error, the result is 60; -1 means that an error came before the first byte.
int FileRead(int Handle, void* Buffer, int Count) {
    if (Count <= 0) return 0;
    ssize_t done = 0;
    while (done < Count) {
        ssize_t r = ::read(Handle, static_cast<char*>(Buffer) + done, static_cast<size_t>(Count - done));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return done > 0 ? static_cast<int>(done) : -1;
        if (r == 0) break;
        done += r;
    }
    return static_cast<int>(done);
}

int FileWrite(int Handle, const void* Buffer, int Count) {
    if (Count <= 0) return 0;
    ssize_t done = 0;
    while (done < Count) {
        ssize_t r = ::write(Handle, static_cast<const char*>(Buffer) + done, static_cast<size_t>(Count - done));
        if (r < 0 && errno == EINTR) continue;
        // A write that takes nothing also ends the loop, which would otherwise spin. A result
        // below Count therefore means an incomplete write, and -1 that nothing was written.
        if (r <= 0) return done > 0 ? static_cast<int>(done) : -1;
        done += r;
    }
    return static_cast<int>(done);
}

Int64 FileSeek(int Handle, Int64 Offset, int Origin) {
    // Any Origin other than 1 or 2 counts from the start of the file.
    int whence = Origin == 1 ? SEEK_CUR : Origin == 2 ? SEEK_END : SEEK_SET;
    return static_cast<Int64>(::lseek(Handle, static_cast<off_t>(Offset), whence));
}

void FileClose(int Handle) {
    if (Handle >= 0) ::close(Handle);
}

bool FileExists(const String& FileName) {
    struct stat st {};
    return StatName(FileName, st) && !S_ISDIR(st.st_mode);
}

Int64 FileSizeOf(const String& FileName) {
    struct stat st {};
    if (!StatName(FileName, st) || S_ISDIR(st.st_mode)) return -1;
    return static_cast<Int64>(st.st_size);
}

bool DirectoryExists(const String& Directory) {
    struct stat st {};
    return StatName(Directory, st) && S_ISDIR(st.st_mode);
}

bool CreateDir(const String& Dir) { return !Dir.empty() && ::mkdir(NativeFileName(Dir).c_str(), 0777) == 0; }

bool RemoveDir(const String& Dir) { return !Dir.empty() && ::rmdir(NativeFileName(Dir).c_str()) == 0; }

// Creates missing parents first by recursion: "a/b/c" makes "a", then "a/b", then the whole path.
// The recursion ends at an existing folder, an empty parent, or a root, whose parent is itself.
bool ForceDirectories(const String& Dir) {
    String d = ExcludeTrailingPathDelimiter(Dir);
    if (d.empty()) return false;
    if (DirectoryExists(d)) return true;
    String parent = ExtractFileDir(d);
    if (!parent.empty() && parent != d && !ForceDirectories(parent)) return false;
    // The second test covers a folder that something else created between the check above and the
    // mkdir.
    return CreateDir(d) || DirectoryExists(d);
}

bool DeleteFile(const String& FileName) {
    return FileExists(FileName) && ::unlink(NativeFileName(FileName).c_str()) == 0;
}

bool RenameFile(const String& OldName, const String& NewName) {
    if (OldName.empty() || NewName.empty()) return false;
    // The call returns its error number, which is copied to errno so that callers find it where
    // the other functions leave theirs.
    const int error = SaveRenameNoReplace(NativeFileName(OldName).c_str(), NativeFileName(NewName).c_str());
    if (error != 0) errno = error;
    return error == 0;
}

String ExtractFilePath(const String& FileName) {
    int i = LastDelimiter(FileName);
    return FileName.substr(0, static_cast<size_t>(i + 1));
}

// Unlike ExtractFilePath, drops the final separator: "C:\dir\a.txt" gives "C:\dir", but "C:\a.txt"
// gives "C:\" because a colon stands before the separator.
String ExtractFileDir(const String& FileName) {
    int i = LastDelimiter(FileName);
    // A root ("/", "C:\") keeps its delimiter.
    if (i > 0 && IsFolderDelimiter(FileName[static_cast<size_t>(i)]) && !IsDelimiter(FileName[static_cast<size_t>(i - 1)]))
        --i;
    return FileName.substr(0, static_cast<size_t>(i + 1));
}

String ExtractFileName(const String& FileName) { return FileName.substr(static_cast<size_t>(LastDelimiter(FileName) + 1)); }

String ExtractFileExt(const String& FileName) {
    auto dot = FileName.rfind('.');
    // A dot before the last delimiter belongs to a folder: "dir.d/file" has its dot at 3 and its
    // delimiter at 5, so there is no extension. Otherwise the result includes the dot.
    if (dot == String::npos || static_cast<int>(dot) < LastDelimiter(FileName)) return String();
    return FileName.substr(dot);
}

String ChangeFileExt(const String& FileName, const String& Extension) {
    auto dot = FileName.rfind('.');
    if (dot == String::npos || static_cast<int>(dot) < LastDelimiter(FileName)) return FileName + Extension;
    return FileName.substr(0, dot) + Extension;
}

String IncludeTrailingPathDelimiter(const String& S) {
    if (!S.empty() && IsFolderDelimiter(S.back())) return S;
    return S + PathDelim;
}

String ExcludeTrailingPathDelimiter(const String& S) {
    // A lone separator is the root and stays; from longer texts just one separator is removed.
    if (S.size() > 1 && IsFolderDelimiter(S.back())) return S.substr(0, S.size() - 1);
    return S;
}

int FileAge(const String& FileName) {
    struct stat st {};
    if (!StatName(FileName, st) || S_ISDIR(st.st_mode)) return -1;
    return PackedFileDate(st.st_mtime);
}

bool FileAge(const String& FileName, TDateTime& FileDateTime) {
    struct stat st {};
    if (!StatName(FileName, st) || S_ISDIR(st.st_mode)) return false;
    std::tm lt{};
    time_t t = st.st_mtime;
    localtime_r(&t, &lt);
    // Adding the zone offset turns the UTC seconds into local clock time, with the nanoseconds as
    // a fraction.
    double local = static_cast<double>(t + lt.tm_gmtoff) + static_cast<double>(st.st_mtim.tv_nsec) / 1e9;
    // TDateTime counts days, and 1970-01-01 is day 25569. At three hours east of UTC, t = 0 gives
    // 10800 / 86400 + 25569 = 25569.125.
    FileDateTime = local / 86400.0 + 25569.0;
    return true;
}

String GetCurrentDir() {
    std::vector<char> buf(4096);
    if (::getcwd(buf.data(), buf.size()) == nullptr) return String();
    return FromNativeFileName(buf.data());
}

bool SetCurrentDir(const String& Dir) { return !Dir.empty() && ::chdir(NativeFileName(Dir).c_str()) == 0; }

String ProgramFileName() {
    std::vector<char> buf(4096);
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return String();
    // readlink does not terminate the text, so its length comes from n.
    return FromNativeFileName(std::string(buf.data(), static_cast<size_t>(n)));
}

// A non-empty PROGRAM_DIR takes precedence over the folder of the running executable.
String ProgramDir() {
    const char* dir = std::getenv("PROGRAM_DIR");
    if (dir != nullptr && *dir != '\0') return IncludeTrailingPathDelimiter(FromNativeFileName(dir));
    return ExtractFilePath(ProgramFileName());
}

// Returns 0 with the first match in F, 3 when the folder cannot be opened and 2 when nothing
// matches. Any earlier search in F is dropped first, so after a failure FindNext reports the end.
int FindFirst(const String& Path, int Attr, TSearchRec& F) {
    FindClose(F);
    String folder = ExtractFilePath(Path);
    String pattern = ExtractFileName(Path);
    // Attr adds kinds to the result rather than selecting them: hidden, system and folder entries
    // are left out unless asked for, while ordinary files are listed whatever Attr is.
    F.ExcludeAttr = ~Attr & (faHidden | faSysFile | faDirectory);
    DIR* dir = ::opendir(folder.empty() ? "." : NativeFileName(folder).c_str());
    if (dir == nullptr) return 3;
    auto matches = std::make_shared<FindMatches>();
    while (dirent* entry = ::readdir(dir)) {
        String name = FromNativeFileName(entry->d_name);
        if (!MatchesPattern(name, pattern)) continue;
        struct stat st {};
        // An entry that cannot be examined, such as a link with no target or a file just deleted,
        // is passed over.
        if (::stat((NativeFileName(folder) + entry->d_name).c_str(), &st) != 0) continue;
        TSearchRec rec;
        rec.Name = name;
        rec.Size = S_ISDIR(st.st_mode) ? 0 : static_cast<Int64>(st.st_size);
        rec.Time = PackedFileDate(st.st_mtime);
        rec.Attr = S_ISDIR(st.st_mode) ? faDirectory : faArchive;
        // Names starting with a dot count as hidden, except "." and "..", which are plain folders
        // here.
        if (name.size() > 1 && name[0] == '.' && name != "..") rec.Attr |= faHidden;
        if (::access((NativeFileName(folder) + entry->d_name).c_str(), W_OK) != 0) rec.Attr |= faReadOnly;
        if ((rec.Attr & F.ExcludeAttr) != 0) continue;
        matches->Entries.push_back(std::move(rec));
    }
    ::closedir(dir);
    // readdir gives no particular order, so sorting makes the results repeatable.
    std::sort(matches->Entries.begin(), matches->Entries.end(),
              [](const TSearchRec& a, const TSearchRec& b) { return a.Name < b.Name; });
    if (matches->Entries.empty()) return 2;
    TakeNext(F, *matches);
    F.FindData = matches;
    return 0;
}

int FindNext(TSearchRec& F) {
    auto* m = static_cast<FindMatches*>(F.FindData.get());
    // Returns 18 both at the end of the list and when no search is open, leaving the other fields
    // of F as they were.
    if (m == nullptr || m->Next >= m->Entries.size()) return 18;
    TakeNext(F, *m);
    return 0;
}

void FindClose(TSearchRec& F) { F.FindData.reset(); }
