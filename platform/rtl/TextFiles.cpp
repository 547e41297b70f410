/*
 * Reads and writes text through one buffer that serves a single direction at a time, as FMode
 * tells. Reset, Rewrite, Append and Replace open the file; ReadLn and Eof draw on Fill, while
 * Write and WriteLn pass through Put to WriteOut. Close must be called to learn of a late write
 * error or to put a replacement in place. Failed system calls are turned into platform numbers by
 * CodeOfErrno and raised by RaiseInOut.
 */
#include "platform/rtl/TextFiles.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SaveCalls.h"

namespace {
constexpr size_t kBufferSize = 4096;

// A given Message wins over the table. A code without a text, such as 29, reads "I/O error 29".
[[noreturn]] void RaiseInOut(int Code, const String& Message = String()) {
    const char* text = nullptr;
    switch (Code) {
    case 2: text = "File not found"; break;
    case 3: text = "Path not found"; break;
    case 5: text = "Access denied"; break;
    case 100: text = "Read beyond end of file"; break;
    case 101: text = "Disk full"; break;
    case 103: text = "File not open"; break;
    case 104: text = "File not open for input"; break;
    case 105: text = "File not open for output"; break;
    }
    if (!Message.empty()) throw EInOutError(Message, Code);
    throw EInOutError(text != nullptr ? String(text) : "I/O error " + std::to_string(Code), Code);
}

// The platform's error number for a failed system call.
int CodeOfErrno(int e) {
    switch (e) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY: return 5;
    case ENOSPC:
    case EDQUOT: return 101;
    case EMFILE:
    case ENFILE: return 4;
    default: return 29;  // write fault
    }
}
}  // namespace

TextFile::TextFile() = default;

// Order matters: dropping the replacement first and clearing FHandle keeps Close from committing
// it.
TextFile::~TextFile() {
    if (FReplacement) {
        // Never half a file in place of a whole one: an unclosed replacement is dropped.
        FReplacement.reset();
        FHandle = -1;
        FMode = Mode::Closed;
    }
    if (FHandle < 0) return;
    try {
        Close();
    } catch (const EInOutError&) {
        // A destructor cannot report it; Close called explicitly does.
    }
}

// Closing the earlier file may raise, and then the old name stays.
void TextFile::Assign(const String& FileName) {
    if (FMode != Mode::Closed) Close();
    FFileName = FileName;
}

void TextFile::Replace() {
    if (FMode != Mode::Closed) Close();
    try {
        FReplacement = std::make_unique<TFileReplacement>(FFileName);
    } catch (const EStreamError& e) {
        const int code = CodeOfErrno(errno);
        // Error 2 becomes 3 here, since the old file need not exist and only its folder can be
        // what is missing.
        RaiseInOut(FFileName.empty() || code == 2 ? 3 : code, e.Message());
    }
    // Borrowed from FReplacement, which is why Close does not close it itself.
    FHandle = FReplacement->Handle();
    FMode = Mode::Output;
    FBuffer.clear();
    FPos = 0;
}

void TextFile::Open(int Flags, Mode NewMode) {
    // From here until the new descriptor is stored the object counts as closed, so a failed open
    // leaves it closed.
    if (FMode != Mode::Closed) Close();
    int fd = ::open(NativeFileName(FFileName).c_str(), Flags | O_CLOEXEC, 0666);
    if (fd < 0) {
        int code = CodeOfErrno(errno);
        // A missing folder is "path not found", a missing file in an existing one "file not found".
        if (code == 2 && !DirectoryExists(ExtractFileDir(FFileName)) && !ExtractFileDir(FFileName).empty()) code = 3;
        RaiseInOut(FFileName.empty() ? 2 : code);
    }
    FHandle = fd;
    FMode = NewMode;
    FBuffer.clear();
    FPos = 0;
}

void TextFile::Reset() { Open(O_RDONLY, Mode::Input); }

// The old content is gone as soon as this succeeds, unlike with Replace.
void TextFile::Rewrite() { Open(O_WRONLY | O_CREAT | O_TRUNC, Mode::Output); }

// Without O_CREAT a missing file is an error. O_APPEND puts each write at the end the file has at
// that moment.
void TextFile::Append() { Open(O_WRONLY | O_APPEND, Mode::Output); }

void TextFile::Close() {
    if (FMode == Mode::Closed) RaiseInOut(103);
    // Errors are kept until the state is reset, so the object ends up closed even when Close
    // raises. The first error is the one reported.
    int code = 0;
    String message;
    if (FMode == Mode::Output) {
        try {
            Flush();
        } catch (const EInOutError& e) {
            code = e.ErrorCode;
            message = e.Message();
        }
    }
    if (FReplacement) {
        // Commits only after a successful flush; otherwise the old file stays.
        if (code == 0) {
            try {
                FReplacement->Commit();
            } catch (const EStreamError& e) {
                code = CodeOfErrno(errno);
                message = e.Message();
            }
        }
        FReplacement.reset();  // an uncommitted one removes its temporary
    } else if (FMode == Mode::Output) {
        // What was written may not have reached the file.
        if (SaveClose(FHandle) != 0 && code == 0) code = CodeOfErrno(errno);
    } else {
        ::close(FHandle);
    }
    FHandle = -1;
    FMode = Mode::Closed;
    FBuffer.clear();
    FPos = 0;
    if (code != 0) RaiseInOut(code, message);
}

void TextFile::CheckMode(Mode Wanted) const {
    if (FMode == Mode::Closed) RaiseInOut(103);
    if (FMode != Wanted) RaiseInOut(Wanted == Mode::Input ? 104 : 105);
}

// Reads only when the buffer is used up. At the end of the file the buffer is left empty, so a
// later call tries to read again.
bool TextFile::Fill() {
    if (FPos < FBuffer.size()) return true;
    FBuffer.resize(kBufferSize);
    FPos = 0;
    ssize_t n;
    do {
        n = ::read(FHandle, FBuffer.data(), kBufferSize);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        // Without this the 4096 bytes just made room for would pass as unread input.
        FBuffer.clear();
        RaiseInOut(CodeOfErrno(errno));
    }
    FBuffer.resize(static_cast<size_t>(n));
    return n > 0;
}

// May read from the file to find out, but consumes nothing.
bool TextFile::Eof() {
    CheckMode(Mode::Input);
    return !Fill();
}

// At the end of the file it returns an empty string, just as for a blank line, so callers need Eof
// to tell them apart.
String TextFile::ReadLn() {
    CheckMode(Mode::Input);
    String line;
    while (Fill()) {
        char c = FBuffer[FPos++];
        if (c == '\n') break;
        if (c == '\r') {
            // Fill is called again because the CR may be the last byte of one buffer and its LF
            // the first of the next.
            if (Fill() && FBuffer[FPos] == '\n') ++FPos;
            break;
        }
        line += c;
    }
    return line;
}

void TextFile::Write(const String& S) {
    CheckMode(Mode::Output);
    Put(S.data(), S.size());
}

void TextFile::WriteLn(const String& S) {
    CheckMode(Mode::Output);
    Put(S.data(), S.size());
    // After a line of 5000 bytes, which goes out at once, these two stay in the buffer until a
    // later write, Flush or Close.
    Put("\r\n", 2);
}

void TextFile::Flush() {
    CheckMode(Mode::Output);
    WriteOut(nullptr, 0);
}

void TextFile::Put(const char* Data, size_t Size) {
    // With 4000 bytes held, 95 more are kept and 96 reach 4096 and go out, so held output stays
    // below kBufferSize.
    if (FBuffer.size() + Size < kBufferSize) {
        FBuffer.append(Data, Size);
        return;
    }
    WriteOut(Data, Size);
}

void TextFile::WriteOut(const char* Data, size_t Size) {
    // One system call for the buffered bytes and the new ones, repeated for what a short
    // write leaves.
    size_t held = FBuffer.size(), heldDone = 0, done = 0;
    // With 100 bytes held and 5000 new, a write of 300 finishes the held ones and 200 of the new;
    // the next round sends the other 4800. With nothing to send no call is made.
    while (heldDone < held || done < Size) {
        iovec parts[2];
        int count = 0;
        if (heldDone < held) parts[count++] = {FBuffer.data() + heldDone, held - heldDone};
        if (done < Size) parts[count++] = {const_cast<char*>(Data) + done, Size - done};
        ssize_t n = SaveWritev(FHandle, parts, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that moves nothing counts as a full disk, so the loop cannot spin. The error
            // is saved before later calls can change errno.
            const int error = n < 0 ? errno : ENOSPC;
            // Drops the unsent bytes, so a later Close does not try them again.
            FBuffer.clear();
            // A new version of a file says which file and why, as its replacement does.
            RaiseInOut(n < 0 ? CodeOfErrno(error) : 101,
                       FReplacement ? WriteErrorText(FFileName, FileErrorText(error)) : String());
        }
        size_t written = static_cast<size_t>(n);
        const size_t fromHeld = std::min(written, held - heldDone);
        heldDone += fromHeld;
        done += written - fromHeld;
    }
    FBuffer.clear();
}
