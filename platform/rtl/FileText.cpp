#include "platform/rtl/FileText.h"

#include <sys/stat.h>
#include <unistd.h>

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

String LoadFileText(const String& FileName) {
    String text;
    int fd = FileOpen(FileName, fmOpenRead | fmShareDenyNone | fmRegularOnly);
    if (fd < 0) return text;
    char buf[8192];
    int n;
    while ((n = FileRead(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    FileClose(fd);
    return text;
}

bool SaveFileText(const String& FileName, const String& Text, String* Error) {
    try {
        ReplaceFileBytes(FileName, Text.data(), Text.size());
        return true;
    } catch (const EStreamError& e) {
        if (Error != nullptr) *Error = e.Message();
        return false;
    }
}
