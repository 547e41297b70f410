#pragma once
// The system calls that put a saved file on the disk, all made through here: a test can
// make one of them fail as a failing or full disk would, the n-th call of a kind from the
// moment it arms it answering the error of its choice. Unarmed, each is the system call
// itself.
#include <sys/types.h>
#include <sys/uio.h>

#include <cstddef>
#include <functional>
#include <string>

enum class TSaveCall {
    Write,       // write, writev
    RangeFlush,  // sync_file_range handing a range to the disk
    RangeWait,   // sync_file_range waiting for a range to reach it
    Fsync,       // of the file, then of its folder
    Fchmod,
    Rename,      // also the rename that never replaces a file, and the placeholder's rename
    Link,        // a second name for a file
    // The calls only SaveRenameNoReplace makes:
    Unlink,      // a name removed: the first once the second is made, or a name of its own
                 // given up after a failure
    Create,      // its placeholder, an empty file made under a name only where none has it
    Fstat,       // what the placeholder is, asked of its handle
    Lstat,       // what has the name now: whether it is still the placeholder
    Close,
};

ssize_t SaveWrite(int Handle, const void* Buffer, std::size_t Count);
ssize_t SaveWritev(int Handle, const iovec* Parts, int Count);
// A RangeWait when Flags wait for the range, else a RangeFlush.
int SaveSyncRange(int Handle, off64_t Offset, off64_t Bytes, unsigned Flags);
int SaveFsync(int Handle);
int SaveFchmod(int Handle, mode_t Mode);
int SaveRename(const char* From, const char* To);
int SaveLink(const char* From, const char* To);
// The handle is closed whatever the answer.
int SaveClose(int Handle);

// Whether a link was refused with Errno because the file system makes no hard links.
bool NoHardLinks(int Errno);

// Gives the file From the name To, never replacing a file that has it: 0, or the system's
// error number (EEXIST where To is taken). Where the file system refuses the no-replace
// rename, To is made as a second name of the file and From removed; where it makes no
// second names either, To is first created as an empty file of ours, the placeholder,
// refusing one that is there, and only that file is then replaced, once a look has found
// that To still names it, unwritten. A rename that fails leaves From as it was and no name of its
// own: the second name or the placeholder goes again.
int SaveRenameNoReplace(const char* From, const char* To);

// Writes all of Bytes, again where a write is cut short: 0, or the system's error number
// (ENOSPC for a write that wrote nothing).
int SaveWriteAll(int Handle, const void* Bytes, std::size_t Count);

// A folder opened to flush its entries to the disk once a saved file has its name there.
// It is opened before that, so that a failure to open it comes while the old file still
// has the name; a folder this user may not read (though it may write it) is not flushed.
class TFolderFlush {
public:
    explicit TFolderFlush(const std::string& NativeFolder);
    ~TFolderFlush();
    TFolderFlush(const TFolderFlush&) = delete;
    TFolderFlush& operator=(const TFolderFlush&) = delete;

    // Why the folder could not be opened (an error number), or 0.
    int Error() const { return FError; }
    // Flushes the folder's entries and closes it: 0 or the system's error number. A file
    // system with no folder to flush answers EINVAL, which is no failure. On a long job's
    // thread the flush runs beside it (WaitForSystem, WorkBeside.h).
    int Flush();

private:
    int FHandle = -1, FError = 0;
};

// For tests: the Nth call of Call made from now on (1: the next), on any thread, fails
// with Errno without being made (a close is made). One call of each kind may be armed.
void FailSaveCall(TSaveCall Call, int Nth, int Errno);
// For tests: Before runs just before each call of Call made from now on, on the thread
// that makes it (another program's doing, say, at that moment). One action per kind.
void BeforeSaveCall(TSaveCall Call, std::function<void()> Before);
// For tests: no call fails any more, and no action runs before one.
void DisarmSaveCalls();
