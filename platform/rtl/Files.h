#pragma once
// Files and folders by name. Names are Windows-1251 text inside the program and
// become UTF-8 only at the system call; a backslash in a name is a folder separator
// like the slash, so names built the way the program builds them work unchanged.
#include <memory>

#include "platform/rtl/Types.h"

constexpr char PathDelim = '/';

// Open modes: one access mode combined with one share flag. Compatibility mode is
// exclusive, as on the platform.
constexpr Word fmOpenRead = 0x0000;
constexpr Word fmOpenWrite = 0x0001;
constexpr Word fmOpenReadWrite = 0x0002;
// Combined with an open mode: only a plain file opens; a pipe, device, socket or folder
// is refused at once (errno EINVAL), never waited on.
constexpr Word fmRegularOnly = 0x0004;
constexpr Word fmShareCompat = 0x0000;
constexpr Word fmShareExclusive = 0x0010;
constexpr Word fmShareDenyWrite = 0x0020;
constexpr Word fmShareDenyRead = 0x0030;
constexpr Word fmShareDenyNone = 0x0040;
// Create or truncate, then open for reading and writing.
constexpr Word fmCreate = 0xFF00;

// The name as the system takes it (UTF-8, slashes), and back.
std::string NativeFileName(const String& FileName);
String FromNativeFileName(const std::string& Native);

// Handles of open files: -1 when the file cannot be opened, errno telling why (ENOENT
// for an empty name, EBUSY when another opening's share flag keeps it, EISDIR for a
// folder, EINVAL for what fmRegularOnly refuses, else the system's reason, a failing
// lock's too). The share flag is honoured between every opening of the same file, in
// this process or another, wherever the file system keeps locks; where it refuses them
// (a network share without its lock service), files open and are created as if no one
// else had them open.
int FileOpen(const String& FileName, Word Mode);
int FileCreate(const String& FileName, Word ShareMode = fmShareExclusive);
// Why a file could not be opened, from FileOpen's errno, in the program's language:
// "Файл не найден", "Файл занят", "Нет доступа", "Это не обычный файл", ...
String FileOpenErrorText(int Errno);
int FileRead(int Handle, void* Buffer, int Count);         // bytes read, -1 on error
int FileWrite(int Handle, const void* Buffer, int Count);  // bytes written, -1 on error
Int64 FileSeek(int Handle, Int64 Offset, int Origin);      // new position, -1 on error
void FileClose(int Handle);

bool FileExists(const String& FileName);
// The size in bytes of the file, -1 when there is none (or it is a folder): for the
// readers that bound what they read whole before they open it.
Int64 FileSizeOf(const String& FileName);
bool DirectoryExists(const String& Directory);
bool CreateDir(const String& Dir);
bool RemoveDir(const String& Dir);
// Creates Dir and every missing folder above it; true when it exists afterwards.
bool ForceDirectories(const String& Dir);
bool DeleteFile(const String& FileName);
// Fails when NewName exists, as on the platform (errno EEXIST), whatever the file system
// offers: the name is taken by a call that refuses a file that has it.
bool RenameFile(const String& OldName, const String& NewName);

// Name parts. A delimiter is "/", "\" or ":".
String ExtractFilePath(const String& FileName);   // with the trailing delimiter
String ExtractFileDir(const String& FileName);    // without it
String ExtractFileName(const String& FileName);
String ExtractFileExt(const String& FileName);    // with the dot, "" when none
String ChangeFileExt(const String& FileName, const String& Extension);
String IncludeTrailingPathDelimiter(const String& S);
String ExcludeTrailingPathDelimiter(const String& S);

// The modification time of a file as the platform's packed file date, or -1.
int FileAge(const String& FileName);
// The same as a local date and time; false when the file does not exist.
bool FileAge(const String& FileName, TDateTime& FileDateTime);

String GetCurrentDir();
bool SetCurrentDir(const String& Dir);

// The program's executable, and the folder of the files kept beside it (with a
// trailing delimiter): the executable's folder, or PROGRAM_DIR when that is set.
String ProgramFileName();
String ProgramDir();

// File attributes as the system's calls give and take them.
inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

// File attributes for FindFirst.
constexpr int faReadOnly = 0x01;
constexpr int faHidden = 0x02;    // names starting with "."
constexpr int faSysFile = 0x04;
constexpr int faVolumeID = 0x08;
constexpr int faDirectory = 0x10;
constexpr int faArchive = 0x20;   // every plain file
constexpr int faAnyFile = 0x3F;

struct TSearchRec {
    int Time = 0;       // packed file date
    Int64 Size = 0;
    int Attr = 0;
    String Name;
    int ExcludeAttr = 0;
    std::shared_ptr<void> FindData;  // the matches not yet returned
};

// Lists the entries of a folder matching a pattern with "*" and "?" (letters match
// either case), in name order. Hidden entries and folders come only when Attr asks
// for them. 0 when an entry was found; otherwise FindFirst gives 2 (nothing matches)
// or 3 (no such folder) and FindNext gives 18 (no more files).
int FindFirst(const String& Path, int Attr, TSearchRec& F);
int FindNext(TSearchRec& F);
void FindClose(TSearchRec& F);
