#pragma once
// Whole settings files as text: read at once, replaced at once, and a stamp of what a
// file looked like when last read or written, to notice changes made by others.
#include "platform/rtl/Types.h"

struct TFileStamp {
    bool Exists = false;
    long long MTimeNs = 0, Size = 0, Inode = 0;
    static TFileStamp Of(const String& FileName);
    bool operator==(const TFileStamp&) const = default;
};

// The most bytes of a settings file read whole (an INI file, a registry hive). The
// program's own settings take some 20 KB; a file far past that is no settings file: it
// is not read, its settings reading as their defaults, and it is not replaced.
constexpr Int64 MaxSettingsFileBytes = Int64{1} << 20;
// Why a settings file over the bound is not written: "Файл больше 1 МБ: ...".
extern const char* const SSettingsFileTooLarge;

// Reads a whole file of at most MaxBytes; "" when it cannot be read, is no plain file or
// is larger, which is known before anything is read (TooLarge then tells so). Error takes
// why a file that is there was not read whole, as an errno value (EBUSY when another holds
// it, EACCES, EIO, EINVAL for no plain file, ...), 0 when it was read or is not there.
String LoadFileText(const String& FileName, Int64 MaxBytes = MaxSettingsFileBytes, bool* TooLarge = nullptr,
                    int* Error = nullptr);
// Why a settings file that could not be read (ReadError, as LoadFileText gives it) is not
// written over, what was read in its place being no more than defaults: "Файл не удалось
// прочитать (Нет доступа): ...". "" when ReadError is 0 or the file is no longer there as
// a plain file (what is not one, a save refuses with its own reason).
String UnreadSettingsFileRefusal(const String& FileName, int ReadError);
// Whether FileName holds more than a settings file may.
bool SettingsFileTooLarge(const String& FileName);
// Replaces a file's contents through a temporary beside it (FileReplacement.h), so a
// failure never leaves half a file; false when the file could not be written, with the
// reason in Error when given.
bool SaveFileText(const String& FileName, const String& Text, String* Error = nullptr);
