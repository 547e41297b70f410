/*
 * Moves whole documents between disk and memory and turns stream errors on saving into the office
 * servers' own error. Reading checks the open file's kind and size, then collects it in blocks.
 * Both ways of saving go through a replacement of the target, one from bytes in memory, the other
 * from a callback that fills a temporary file.
 */
#include "platform/ole/DocumentFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/ole/AutoObject.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/Files.h"

namespace {

String Reason() { return Utf8ToAnsi(std::strerror(errno)); }

} // namespace

std::string ReadDocumentFile(const String& FileName) {
    std::FILE* f = std::fopen(NativeFileName(FileName).c_str(), "rb");
    if (f == nullptr) ServerError("Не удается открыть файл '" + FileName + "': " + Reason());
    // The size is known before anything is read: a file past the bound costs nothing.
    struct stat st {};
    // Opening a directory or a pipe can succeed too, and its size would say nothing about the
    // bytes to come.
    if (::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(f);
        ServerError("Не удается прочитать файл '" + FileName + "'");
    }
    // Closes first, because ServerError raises and a bare FILE pointer has no destructor.
    const auto tooLarge = [&] {
        std::fclose(f);
        ServerError("Файл '" + FileName + "' слишком велик");
    };
    if (st.st_size > MaxDocumentFileBytes) tooLarge();
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[1 << 16];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        bytes.append(buffer, n);
        if (Int64(bytes.size()) > MaxDocumentFileBytes) tooLarge();   // it grew while it was read
    }
    // A zero from fread means either end or error, and the stream can be asked which only before
    // it is closed.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) ServerError("Не удается прочитать файл '" + FileName + "'");
    return bytes;
}

void WriteDocumentFileThrough(const String& FileName, const std::function<void(const std::string& Path)>& Write) {
    try {
        TFileReplacement file(FileName);
        Write(file.TemporaryName());
        // Reached only when Write returns normally, so a writer that raises never commits.
        file.Commit();
    } catch (const EStreamError& e) {
        ServerError(e.Message());
    }
}

void WriteDocumentFile(const String& FileName, const std::string& Bytes) {
    try {
        ReplaceFileBytes(FileName, Bytes.data(), Bytes.size());
    } catch (const EStreamError& e) {
        ServerError(e.Message());
    }
}

String WithDefaultExtension(const String& FileName, const String& Extension) {
    // With ".XLSX", "Report" becomes "Report.XLSX" and "Report.xls" stays.
    return ExtractFileExt(FileName).empty() ? FileName + Extension : FileName;
}
