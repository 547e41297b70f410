#pragma once
// Saving a file without ever losing the old one: everything is written to a temporary
// file beside it, flushed to the disk, and only then renamed over the old file in one
// step. A failure at any point (a full disk, a killed program) leaves the old file as it
// was; a temporary left by a program that died is removed by the next one. The writer
// holds a lock on its temporary for as long as it writes, so no other copy of the
// program, wherever it runs, takes a save that is under way; where the file system
// refuses locks, it writes without one, and its temporaries are never taken by others.
// Only a plain file that the user may write is replaced, or one that is not there yet: a
// device, a pipe or a file made read-only (no write permission for anyone) is left as it
// is and the save refused. A symbolic link is saved through: the file it names is
// replaced, the link stays.
#include <functional>
#include <initializer_list>
#include <string>

#include "platform/rtl/Streams.h"

// The system's reason for a failed file operation (an errno value), in the program's
// language: "Нет места на диске", "Нет доступа", ...
String FileErrorText(int Errno);
// Why a file made read-only is not replaced: "Файл только для чтения".
extern const char* const SReadOnlyFile;
// What a save refused once its file had taken its place adds to the system's reason: the
// new file is in place, over an old one or where none was, and the system did not confirm
// that it is on the disk.
extern const char* const SPlacedOverOld;
extern const char* const SPlacedNew;
// What a save that failed says, whoever made it: "Ошибка записи файла '<FileName>': " and
// Reason.
String WriteErrorText(const String& FileName, const String& Reason);

// A stream whose bytes replace the file FileName when Commit is called. Until then the
// old file (if any) is untouched; destroyed uncommitted, the stream removes its
// temporary. Opening fails with EFCreateError (also for a file that may not be
// replaced), writing and Commit with EWriteError, each naming the file and the system's
// reason in the program's language (or that the temporary vanished from the folder while
// it was written), errno left at the reason. A failed save leaves no temporary behind.
// Commit succeeds only when every call that puts the file on the disk did (SaveCalls.h):
// its permissions, its flush (FlushToDisk), its close and its rename keep the old file
// when they fail; the flush of its folder's entry and the last close, which come once the
// file has its place, fail the save with the new file in place, and say so
// (SPlacedOverOld, SPlacedNew).
class TFileReplacement : public THandleStream {
public:
    explicit TFileReplacement(const String& FileName);
    ~TFileReplacement() override;
    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;

    int Write(const void* Buffer, int Count) override;
    // Flushes the temporary to the disk, as Commit does when it has not been: a save of
    // several files flushes them all before any takes its place, so that a disk that fails
    // one of them keeps every old file.
    void Flush();
    // Flushes the temporary to the disk and puts it in place of the file.
    void Commit();
    // Drops what was written; the old file stays.
    void Discard();

    const String& FileName() const { return FFileName; }
    const std::string& TemporaryName() const { return FTemporary; }

private:
    [[noreturn]] void Fail(int Errno);

    String FFileName;
    std::string FTarget, FTemporary;
    bool FFlushed = false;   // nothing written since the temporary was flushed
};

// Replaces the file FileName with what Write writes into the stream it is given, through
// a TFileReplacement (same errors): the old file stays unless Write and the commit both
// succeed.
void ReplaceFileWith(const String& FileName, const std::function<void(TStream* Stream)>& Write);
// Replaces the file FileName with Bytes the same way.
void ReplaceFileBytes(const String& FileName, const void* Bytes, std::size_t Size);

// Removes the temporaries of FileName that a save of a program no longer running left
// behind: only plain files of this user, of no other name, that no one holds locked by
// any kind of lock (flock, POSIX, open file description), and none whose program still
// runs here (where the file system refuses locks, none can be told ended, so none goes).
// The number removed.
// Every replacement does so for its own file before it starts.
int RemoveStaleFileReplacements(const String& FileName);
// The same for every file in Folder whose name ends in one of Extensions (in any case):
// the program's own kinds of file, such as those it saves into a folder on its own.
int RemoveStaleFileReplacementsIn(const String& Folder, std::initializer_list<const char*> Extensions);

// A temporary for a document that gets its name only once it is whole, and then whichever
// of its names is free (a print's: "Title.pdf", "Title (2).pdf", ...): a hidden file
// "<Folder>/<Prefix>XXXXXX", the last six made unique, private, and locked as a
// replacement's temporary is, the lock held for as long as its handle or a copy of the
// handle is open. The handle, its path in Name; -1 with errno when it cannot be made.
int MakeLockedTemporaryIn(const String& Folder, const char* Prefix, std::string& Name);
// Removes from Folder the temporaries "<Prefix>XXXXXX" that writers killed meanwhile left:
// only plain files of this user, of no other name, that no one holds locked by any kind
// of lock, and only those empty or beginning with the bytes Start, as every such document
// does. A file this process has open is never touched. The number removed.
// Where the file system refuses locks, none can be told ended, so none goes.
int RemoveUnheldTemporariesIn(const String& Folder, const char* Prefix, const char* Start);
