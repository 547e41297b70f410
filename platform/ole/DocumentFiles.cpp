#include "platform/ole/DocumentFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/ole/AutoObject.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/Files.h"

namespace {

String Reason() { return Utf8ToAnsi(std::strerror(errno)); }

} // namespace

std::string ReadDocumentFile(const String& FileName) {
    std::FILE* f = std::fopen(NativeFileName(FileName).c_str(), "rb");
    if (f == nullptr) ServerError("Не удается открыть файл '" + FileName + "': " + Reason());
    std::string bytes;
    char buffer[1 << 16];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        bytes.append(buffer, n);
        if (bytes.size() > (std::size_t{256} << 20)) {
            std::fclose(f);
            ServerError("Файл '" + FileName + "' слишком велик");
        }
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) ServerError("Не удается прочитать файл '" + FileName + "'");
    return bytes;
}

void WriteDocumentFileThrough(const String& FileName, const std::function<void(const std::string& Path)>& Write) {
    const std::string target = NativeFileName(FileName);
    const std::size_t slash = target.rfind('/');
    std::string temporary = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + ".save-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) ServerError("Не удается сохранить файл '" + FileName + "': " + Reason());
    close(fd);
    try {
        Write(temporary);
    } catch (...) {
        unlink(temporary.c_str());
        throw;
    }
    // The file gets the permissions any new file of the program gets (mkstemp's are private).
    const mode_t mask = umask(0);
    umask(mask);
    if (chmod(temporary.c_str(), 0666 & ~mask) != 0 || std::rename(temporary.c_str(), target.c_str()) != 0) {
        const String why = Reason();
        unlink(temporary.c_str());
        ServerError("Не удается сохранить файл '" + FileName + "': " + why);
    }
}

void WriteDocumentFile(const String& FileName, const std::string& Bytes) {
    WriteDocumentFileThrough(FileName, [&](const std::string& Path) {
        std::FILE* f = std::fopen(Path.c_str(), "wb");
        bool ok = f != nullptr && std::fwrite(Bytes.data(), 1, Bytes.size(), f) == Bytes.size();
        const String why = ok ? String() : Reason();
        ok = f != nullptr && std::fclose(f) == 0 && ok;
        if (!ok) ServerError("Не удается сохранить файл '" + FileName + "': " + (why.empty() ? Reason() : why));
    });
}

String WithDefaultExtension(const String& FileName, const String& Extension) {
    return ExtractFileExt(FileName).empty() ? FileName + Extension : FileName;
}
