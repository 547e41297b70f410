#include "platform/rtl/FileText.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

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
    int fd = FileOpen(FileName, fmOpenRead | fmShareDenyNone);
    if (fd < 0) return text;
    char buf[8192];
    int n;
    while ((n = FileRead(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    FileClose(fd);
    return text;
}

bool SaveFileText(const String& FileName, const String& Text) {
    std::string target = NativeFileName(FileName);
    std::string temp = target + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = FileWrite(fd, Text.data(), static_cast<int>(Text.size())) == static_cast<int>(Text.size());
    ok = ::fchmod(fd, 0644) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}
