#include "platform/rtl/FileReplacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/rtl/CodePages.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileLocks.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SaveCalls.h"
#include "platform/rtl/WorkBeside.h"

const char* const SReadOnlyFile = "Файл только для чтения";
const char* const SPlacedOverOld =
    "новый файл записан на место старого, но система не подтвердила, что он сохранён на диске";
const char* const SPlacedNew = "новый файл записан, но система не подтвердила, что он сохранён на диске";

namespace {

// The temporaries of a file F in folder D are "D/.F~<pid>.XXXXXX": hidden, named for the
// file and for the process that writes them.
std::string FolderOf(const std::string& Target) {
    const std::size_t slash = Target.rfind('/');
    return slash == std::string::npos ? std::string() : Target.substr(0, slash + 1);
}

std::string BaseOf(const std::string& Target) {
    const std::size_t slash = Target.rfind('/');
    return slash == std::string::npos ? Target : Target.substr(slash + 1);
}

std::string TemporaryPrefix(const std::string& Target) { return "." + BaseOf(Target) + "~"; }

// A symbolic link is saved through: the file it names is replaced, the link stays.
std::string ResolvedTarget(const std::string& Target) {
    struct stat st {};
    if (::lstat(Target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return Target;
    char resolved[PATH_MAX];
    return ::realpath(Target.c_str(), resolved) != nullptr ? std::string(resolved) : Target;
}

// The permissions the new file gets: the old file's, or what any new file of the program
// gets (a temporary is made private).
mode_t ModeFor(const std::string& Target) {
    struct stat st {};
    if (::stat(Target.c_str(), &st) == 0) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Whether Rest, what follows "~" in a temporary's name, is "<pid>.XXXXXX" of a process
// that no longer runs here. A process that runs, or that this one may not see, keeps its
// file. A process of another PID namespace (a sandbox sharing the folder) is not seen at
// all, so this alone never proves a save ended: the lock does (TakeIfUnheld).
bool OfEndedProcess(const std::string& Rest) {
    char* end = nullptr;
    errno = 0;
    const long pid = std::strtol(Rest.c_str(), &end, 10);
    if (errno != 0 || pid <= 0 || pid > INT_MAX || end == Rest.c_str() || *end != '.' || std::strlen(end + 1) != 6)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Whether the file behind Handle is empty or begins with Start.
bool StartsEmptyOr(int Handle, const char* Start) {
    const std::size_t n = std::strlen(Start);
    std::string head(n, '\0');
    const ssize_t got = ::pread(Handle, head.data(), n, 0);
    return got == 0 || (got == ssize_t(n) && head == Start);
}

bool SameFile(const struct stat& A, const struct stat& B) { return A.st_dev == B.st_dev && A.st_ino == B.st_ino; }

// Whether the file is what a killed writer leaves: a plain file of this user's, of no
// other name (a second name is someone's file, linked here).
bool LeftoverKind(const struct stat& File) {
    return S_ISREG(File.st_mode) && File.st_uid == ::geteuid() && File.st_nlink == 1;
}

// Removes the temporary at Path when it is a leftover that no one holds: a writer keeps a
// shared flock on its temporary from the moment it makes it until it is in place (shared,
// so that whoever opens the file in the moment it takes the file's place reads it as
// usual), and locks reach across PID namespaces; a record lock of any kind is some other
// program's use of the file. The file is looked at before it is opened: one this process
// has open is left unopened, for the close here would drop the process's own record
// locks on it. The exclusive flock taken here is held while the name goes, so a writer
// that locks its new temporary just after finds it gone and makes another; the file is
// looked at again under it, and the name goes only while it is still that file's.
// Given Start, only a file that is empty or begins with those bytes, read once it is
// locked, is taken: what a writer killed before its first write or after it leaves.
bool TakeIfUnheld(const std::string& Path, const char* Start = nullptr) {
    struct stat looked {};
    if (::lstat(Path.c_str(), &looked) != 0 || !LeftoverKind(looked) || OpenInThisProcess(looked.st_dev, looked.st_ino))
        return false;
    const int fd = ::open(Path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat held {}, named {};
    const bool removed = TryFileLock(fd, LOCK_EX) == TFileLock::Taken && !RecordLocked(fd) &&
                         ::fstat(fd, &held) == 0 && SameFile(held, looked) && LeftoverKind(held) &&
                         (Start == nullptr || StartsEmptyOr(fd, Start)) &&
                         // still the file of that name, not one put there meanwhile
                         ::lstat(Path.c_str(), &named) == 0 && SameFile(named, held) && ::unlink(Path.c_str()) == 0;
    ::close(fd);
    return removed;
}

// Removes from Folder each entry whose name Stale finds a temporary of an ended save; the
// number removed. Only plain files go: a folder or a link of that name is no temporary.
template <class Pred>
int RemoveStaleIn(const std::string& Folder, Pred Stale, const char* Start = nullptr) {
    DIR* dir = ::opendir(Folder.empty() ? "." : Folder.c_str());
    if (dir == nullptr) return 0;
    int removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.size() < 2 || name[0] != '.' || !Stale(name)) continue;
        if (TakeIfUnheld(Folder + name, Start)) ++removed;
    }
    ::closedir(dir);
    return removed;
}

// Whether the temporary behind Handle has gone from its folder (something removed it).
bool Vanished(int Handle) {
    struct stat st {};
    return ::fstat(Handle, &st) == 0 && st.st_nlink == 0;
}

// Makes a temporary of the name Pattern (its last six letters "XXXXXX", made unique) and
// takes its lock; -1 with errno on failure. A sweep of another program may take a
// temporary in the moment between its making and its locking: then the one locked is no
// longer in the folder, or a sweep holds it about to remove it, and another is made.
// Where the file system refuses locks altogether (some network and FUSE file systems
// do), the save goes on without one: no sweep can lock, and so take, a temporary there
// either.
int MakeLockedTemporary(const std::string& Pattern, std::string& Name) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        Name = Pattern;
        const int fd = ::mkostemp(Name.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        // Locked, or on a file system that locks nothing; not while a sweep holds it.
        const TFileLock lock = TryFileLock(fd, LOCK_SH);
        if (lock == TFileLock::Failed) {  // the file system's own error: the save fails with it
            const int error = errno;
            ::unlink(Name.c_str());
            ::close(fd);
            errno = error;
            return -1;
        }
        const bool usable = lock != TFileLock::Held;
        const bool vanished = Vanished(fd);
        if (usable && !vanished) return fd;
        // One still in the folder goes, so that a save that fails leaves no temporary.
        if (!vanished) ::unlink(Name.c_str());
        ::close(fd);
    }
    errno = EBUSY;
    return -1;
}

// Why the file at Target may not be replaced, as an errno value with its Reason in the
// program's language; 0 when it may: there is none yet, or it is a plain file the user may
// write. A device, a pipe or a socket is never replaced by a file, nor a folder. A file
// without any write permission is one its owner made read-only: it is kept even from the
// superuser, whom the system would let write anything.
int RefusalOf(const std::string& Target, String& Reason) {
    struct stat st {};
    if (::stat(Target.c_str(), &st) != 0) return 0;   // a new file, or the folder will say why not
    if (S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) {
        Reason = SReadOnlyFile;
        return EACCES;
    }
    int error = 0;
    if (S_ISDIR(st.st_mode)) error = EISDIR;
    else if (!S_ISREG(st.st_mode)) error = EINVAL;
    else if (::faccessat(AT_FDCWD, Target.c_str(), W_OK, AT_EACCESS) != 0) error = errno;
    if (error != 0) Reason = FileErrorText(error);
    return error;
}

bool FolderExists(const std::string& Target) {
    const std::string folder = FolderOf(Target);
    struct stat st {};
    return ::stat(folder.empty() ? "." : folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder's path as the names in it are joined to it: empty or ending in "/".
std::string FolderPath(const String& Folder) {
    std::string folder = NativeFileName(Folder);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// Whether Name is "<Prefix>XXXXXX", the six letters and digits a unique name is made of.
bool UniqueNameOf(const std::string& Name, const char* Prefix) {
    const std::size_t n = std::strlen(Prefix);
    return Name.size() == n + 6 && Name.compare(0, n, Prefix) == 0 &&
           std::all_of(Name.begin() + std::ptrdiff_t(n), Name.end(), [](char C) {
               return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9');
           });
}

bool EndsWithNoCase(const std::string& Text, const char* Tail) {
    const std::size_t n = std::strlen(Tail);
    return Text.size() > n && ::strncasecmp(Text.c_str() + Text.size() - n, Tail, n) == 0;
}

}  // namespace

String FileErrorText(int Errno) {
    switch (Errno) {
    case ENOSPC: return "Нет места на диске";
    case EDQUOT: return "Превышена дисковая квота";
    case EFBIG: return "Файл слишком велик";
    case EACCES:
    case EPERM: return "Нет доступа";
    case EROFS: return "Диск доступен только для чтения";
    case ENOENT: return "Папка не найдена";
    case ENOTDIR: return "Неверный путь";
    case EISDIR: return "Это папка";
    case ENAMETOOLONG: return "Слишком длинное имя";
    case EIO: return "Ошибка ввода-вывода";
    case EMFILE:
    case ENFILE: return "Слишком много открытых файлов";
    case EBUSY:
    case ETXTBSY: return "Файл занят";
    case EINVAL: return "Это не обычный файл";
    default: return "Системная ошибка " + std::to_string(Errno);
    }
}

String WriteErrorText(const String& FileName, const String& Reason) {
    return "Ошибка записи файла '" + FileName + "': " + Reason;
}

TFileReplacement::TFileReplacement(const String& FileName) : THandleStream(-1), FFileName(FileName) {
    FTarget = ResolvedTarget(NativeFileName(FileName));
    // What may not be replaced is refused before anything is written, and left as it is.
    String reason;
    const int refusal = FileName.empty() ? ENOENT : RefusalOf(FTarget, reason);
    // What an earlier save of the file left when its program was killed goes first.
    if (refusal == 0) RemoveStaleFileReplacements(FileName);
    std::string name;
    const std::string pattern = FolderOf(FTarget) + TemporaryPrefix(FTarget) + std::to_string(::getpid()) + ".XXXXXX";
    FHandle = refusal != 0 ? -1 : MakeLockedTemporary(pattern, name);
    if (FHandle < 0) {
        const int error = refusal != 0 ? refusal : errno;
        if (reason.empty()) reason = FileErrorText(error);
        errno = error;
        throw EFCreateError("Не удается создать файл '" + FileName + "': " + reason);
    }
    FTemporary = name;
}

TFileReplacement::~TFileReplacement() { Discard(); }

int TFileReplacement::Write(const void* Buffer, int Count) {
    if (Count <= 0) return 0;
    FFlushed = false;
    if (const int error = SaveWriteAll(FHandle, Buffer, static_cast<std::size_t>(Count))) Fail(error);
    return Count;
}

void TFileReplacement::Fail(int Errno) {
    // A temporary that left its folder while it was written was taken by someone else; the
    // folder itself may well be there.
    const bool vanished = FHandle >= 0 && Vanished(FHandle) && FolderExists(FTarget);
    Discard();
    const String reason = vanished ? String("Временный файл записи исчез из папки") : FileErrorText(Errno);
    errno = Errno;  // for callers that report the system's number
    throw EWriteError(WriteErrorText(FFileName, reason));
}

void TFileReplacement::Flush() {
    if (FHandle < 0) Fail(EBADF);
    if (Vanished(FHandle)) Fail(ENOENT);
    if (SaveFchmod(FHandle, ModeFor(FTarget)) != 0) Fail(errno);
    // A large file may take a while to reach the disk: a long job counts its megabytes
    // and keeps its windows painted meanwhile.
    if (const int error = FlushToDisk(FHandle)) Fail(error);
    FFlushed = true;
}

void TFileReplacement::Commit() {
    if (!FFlushed) Flush();
    if (Vanished(FHandle)) Fail(ENOENT);
    TFolderFlush folder(FolderOf(FTarget));
    if (folder.Error() != 0) Fail(folder.Error());
    // The file is closed before it takes its place, for a close may still say that its
    // data did not reach the disk (a network file system's may). The temporary stays
    // locked until it has its place, through a copy of its handle: the lock is what tells
    // a sweep that the save is under way.
    const int held = ::fcntl(FHandle, F_DUPFD_CLOEXEC, 0);
    if (held < 0) Fail(errno);
    if (SaveClose(std::exchange(FHandle, held)) != 0) Fail(errno);
    struct stat old {};
    const bool replacing = ::lstat(FTarget.c_str(), &old) == 0;
    if (SaveRename(FTemporary.c_str(), FTarget.c_str()) != 0) Fail(errno);
    FTemporary.clear();
    // The file is in its place; its folder's entry goes to the disk. What fails now fails
    // the save all the same, with the new file in place: the system did not say that it
    // is there to stay.
    int error = folder.Flush();
    if (SaveClose(std::exchange(FHandle, -1)) != 0 && error == 0) error = errno;
    if (error != 0) {
        const String reason = FileErrorText(error) + ": " + (replacing ? SPlacedOverOld : SPlacedNew);
        errno = error;
        throw EWriteError(WriteErrorText(FFileName, reason));
    }
}

void TFileReplacement::Discard() {
    // Removed while still locked, and only while it is in its folder: a name that has lost
    // its file is not this save's to remove. A dropped file's close has nothing to tell.
    if (FHandle >= 0 && !FTemporary.empty() && !Vanished(FHandle)) ::unlink(FTemporary.c_str());
    if (FHandle >= 0) ::close(FHandle);
    FHandle = -1;
    FTemporary.clear();
    FFlushed = false;
}

void ReplaceFileWith(const String& FileName, const std::function<void(TStream* Stream)>& Write) {
    TFileReplacement file(FileName);
    Write(&file);
    file.Commit();
}

void ReplaceFileBytes(const String& FileName, const void* Bytes, std::size_t Size) {
    ReplaceFileWith(FileName, [&](TStream* File) {
        for (std::size_t done = 0; done < Size;) {
            const int piece = static_cast<int>(std::min<std::size_t>(Size - done, 1 << 30));
            File->WriteBuffer(static_cast<const char*>(Bytes) + done, piece);
            done += static_cast<std::size_t>(piece);
        }
    });
}

int RemoveStaleFileReplacements(const String& FileName) {
    if (FileName.empty()) return 0;
    const std::string target = ResolvedTarget(NativeFileName(FileName));
    const std::string prefix = TemporaryPrefix(target);
    return RemoveStaleIn(FolderOf(target), [&](const std::string& Name) {
        return Name.compare(0, prefix.size(), prefix) == 0 && OfEndedProcess(Name.substr(prefix.size()));
    });
}

int RemoveStaleFileReplacementsIn(const String& Folder, std::initializer_list<const char*> Extensions) {
    if (Folder.empty()) return 0;
    return RemoveStaleIn(FolderPath(Folder), [&](const std::string& Name) {
        // ".<file>~<pid>.XXXXXX", the file's name holding one of the extensions.
        const std::size_t tilde = Name.rfind('~');
        if (tilde == std::string::npos || tilde < 2) return false;
        const std::string file = Name.substr(1, tilde - 1);
        return std::any_of(Extensions.begin(), Extensions.end(),
                           [&](const char* Ext) { return EndsWithNoCase(file, Ext); }) &&
               OfEndedProcess(Name.substr(tilde + 1));
    });
}

int MakeLockedTemporaryIn(const String& Folder, const char* Prefix, std::string& Name) {
    return MakeLockedTemporary(FolderPath(Folder) + Prefix + "XXXXXX", Name);
}

int RemoveUnheldTemporariesIn(const String& Folder, const char* Prefix, const char* Start) {
    if (Folder.empty()) return 0;
    return RemoveStaleIn(FolderPath(Folder), [&](const std::string& Name) { return UniqueNameOf(Name, Prefix); },
                         Start);
}
