/*
 * Reads files whole as text, stamps them so that a later look can tell whether they changed, and
 * replaces them through ReplaceFileBytes. LoadFileText keeps text, an oversized file and a failed
 * read apart; UnreadSettingsFileRefusal turns the errno value of a failed read into the reason for
 * not saving. A file that is not there loads as empty text with no error.
 */
#include "platform/rtl/FileText.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/Files.h"

TFileStamp TFileStamp::Of(const String& FileName) {
    TFileStamp stamp;
    struct stat st {};
    if (::stat(NativeFileName(FileName).c_str(), &st) != 0) return stamp;
    stamp.Exists = true;
    stamp.MTimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    stamp.Size = static_cast<long long>(st.st_size);
    stamp.Inode = static_cast<long long>(st.st_ino);
    return stamp;
}

const char* const SSettingsFileTooLarge = "Файл больше 1 МБ: он не прочитан как файл настроек и оставлен как есть";

String LoadFileText(const String& FileName, Int64 MaxBytes, bool* TooLarge, int* Error) {
    if (TooLarge != nullptr) *TooLarge = false;
    if (Error != nullptr) *Error = 0;
    String text;
    int fd = FileOpen(FileName, fmOpenRead | fmShareDenyNone | fmRegularOnly);
    if (fd < 0) {
        // A name that leads nowhere is a file not made yet; anything else is one not read.
        if (Error != nullptr && errno != ENOENT && errno != ENOTDIR) *Error = errno;
        return text;
    }
    struct stat st {};
    bool large = ::fstat(fd, &st) != 0 || st.st_size > MaxBytes;
    char buf[8192];
    int n = 0;
    while (!large && (n = FileRead(fd, buf, sizeof buf)) > 0) {
        text.append(buf, static_cast<size_t>(n));
        large = Int64(text.size()) > MaxBytes;   // it grew while it was read
    }
    // Taken before FileClose, which may change errno. A file over the bound is reported through
    // TooLarge alone, with Error left at 0.
    const int failed = !large && n < 0 ? errno : 0;
    FileClose(fd);
    if (TooLarge != nullptr) *TooLarge = large;
    if (Error != nullptr) *Error = failed;
    // Text gathered before a failure is dropped, so a caller does not take part of a file for the
    // whole.
    return large || failed != 0 ? String() : text;
}

String UnreadSettingsFileRefusal(const String& FileName, int ReadError) {
    struct stat st {};
    // stat follows links, so a link to a plain file counts as one.
    if (ReadError == 0 || ::stat(NativeFileName(FileName).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return String();
    return "Файл не удалось прочитать (" + FileOpenErrorText(ReadError) + "): он оставлен как есть";
}

bool SettingsFileTooLarge(const String& FileName) { return FileSizeOf(FileName) > MaxSettingsFileBytes; }

bool SaveFileText(const String& FileName, const String& Text, String* Error) {
    try {
        ReplaceFileBytes(FileName, Text.data(), Text.size());
        return true;
    } catch (const EStreamError& e) {
        if (Error != nullptr) *Error = e.Message();
        return false;
    }
}
