/*
 * Supplies the shared logic of byte streams on top of Read, Write and Seek, and implements those
 * for file handles, memory blocks, strings and embedded resources. ReadBuffer and WriteBuffer turn
 * a short transfer into an exception, and CopyFrom and the loading and saving methods pass their
 * bytes through them. Memory streams read through the pointer and size given to SetPointer, so one
 * that owns its storage must call it again when the storage changes. A resource must be registered
 * in the mutex-guarded table before a TResourceStream can be made for it.
 */
#include "platform/rtl/Streams.h"
#include "platform/rtl/Format.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "platform/rtl/Files.h"
#include "platform/rtl/FileReplacement.h"

// ---- TStream

void TStream::ReadBuffer(void* Buffer, Int64 Count) {
    auto* p = static_cast<char*>(Buffer);
    while (Count > 0) {
        // Read takes an int while Count is 64-bit, so long transfers go in pieces; a Count of zero
        // or less reads nothing.
        int chunk = static_cast<int>(std::min<Int64>(Count, 0x40000000));
        if (Read(p, chunk) != chunk) throw EReadError("Stream read error");
        p += chunk;
        Count -= chunk;
    }
}

void TStream::WriteBuffer(const void* Buffer, Int64 Count) {
    auto* p = static_cast<const char*>(Buffer);
    while (Count > 0) {
        int chunk = static_cast<int>(std::min<Int64>(Count, 0x40000000));
        if (Write(p, chunk) != chunk) throw EWriteError("Stream write error");
        p += chunk;
        Count -= chunk;
    }
}

Int64 TStream::CopyFrom(TStream* Source, Int64 Count) {
    if (Count == 0) {
        Source->SetPosition(0);
        Count = Source->Size();
    }
    const Int64 result = Count;
    // The block is at most 0xF000 (61440) bytes, so a Count of 100000 goes as 61440 and then
    // 38560. An empty source skips the loop and gives 0.
    std::vector<char> buffer(static_cast<size_t>(std::min<Int64>(Count, 0xF000)));
    while (Count > 0) {
        int n = static_cast<int>(std::min<Int64>(Count, static_cast<Int64>(buffer.size())));
        Source->ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        Count -= n;
    }
    return result;
}

// Finds the size by seeking to the end and back, so the stream's Seek must support both moves.
Int64 TStream::Size() {
    Int64 pos = Seek(0, soCurrent);
    Int64 size = Seek(0, soEnd);
    Seek(pos, soBeginning);
    return size;
}

void TStream::SetSize(Int64 NewSize) { (void)NewSize; }

// ---- THandleStream, TFileStream

int THandleStream::Read(void* Buffer, int Count) {
    int n = FileRead(FHandle, Buffer, Count);
    // A failed read is reported as 0 bytes, which ReadBuffer turns into EReadError.
    return n < 0 ? 0 : n;
}

int THandleStream::Write(const void* Buffer, int Count) {
    int n = FileWrite(FHandle, Buffer, Count);
    return n < 0 ? 0 : n;
}

Int64 THandleStream::Seek(Int64 Offset, TSeekOrigin Origin) { return FileSeek(FHandle, Offset, Origin); }

void THandleStream::SetSize(Int64 NewSize) {
    // Leaves the position at the new end, whether the file grows or shrinks.
    Seek(NewSize, soBeginning);
    if (::ftruncate(FHandle, static_cast<off_t>(NewSize)) != 0) throw EWriteError("Stream write error");
}

namespace {

// Raises E naming the file and the system's reason, errno left at that reason for callers
// that tell reasons apart.
template <class E>
[[noreturn]] void RaiseFileError(const char* What, const String& FileName, String (*Reason)(int)) {
    // Saved first because building the message may change errno, then put back just before the
    // throw.
    const int error = errno;
    E raised(What + String(" \"") + FileName + "\". " + Reason(error));
    errno = error;
    throw raised;
}

}  // namespace

TFileStream::TFileStream(const String& AFileName, Word Mode) : THandleStream(-1), FFileName(AFileName) {
    if ((Mode & fmCreate) == fmCreate) {
        // The share flag sits in bits 4 to 7; creating without one takes the file exclusively.
        Word share = Mode & 0x00F0;
        FHandle = FileCreate(AFileName, share == 0 ? fmShareExclusive : share);
        if (FHandle < 0) RaiseFileError<EFCreateError>("Cannot create file", AFileName, FileErrorText);
    } else {
        FHandle = FileOpen(AFileName, Mode);
        if (FHandle < 0) RaiseFileError<EFOpenError>("Cannot open file", AFileName, FileOpenErrorText);
    }
}

// Unlike THandleStream, this class owns its handle. When the constructor throws, this destructor
// does not run, so no failed handle is closed.
TFileStream::~TFileStream() { FileClose(FHandle); }

// ---- memory streams

int TCustomMemoryStream::Read(void* Buffer, int Count) {
    // Seek sets no bounds, so the position may lie before the start or past the end; both read as
    // 0 bytes.
    if (FPos < 0 || Count <= 0 || FPos >= FSize) return 0;
    Int64 n = std::min<Int64>(Count, FSize - FPos);
    std::memcpy(Buffer, static_cast<const char*>(FMemory) + FPos, static_cast<size_t>(n));
    FPos += n;
    return static_cast<int>(n);
}

Int64 TCustomMemoryStream::Seek(Int64 Offset, TSeekOrigin Origin) {
    switch (Origin) {
    case soBeginning: FPos = Offset; break;
    case soCurrent: FPos += Offset; break;
    case soEnd: FPos = FSize + Offset; break;
    }
    return FPos;
}

void TCustomMemoryStream::SetPointer(const void* Ptr, Int64 ASize) {
    FMemory = Ptr;
    FSize = ASize;
}

void TCustomMemoryStream::SaveToStream(TStream* Stream) {
    if (FSize != 0) Stream->WriteBuffer(FMemory, FSize);
}

void TCustomMemoryStream::SaveToFile(const String& FileName) {
    ReplaceFileWith(FileName, [this](TStream* Stream) { SaveToStream(Stream); });
}

void TMemoryStream::SetCapacity(Int64 NewSize) {
    if (NewSize < 0) throw EOutOfMemory("Out of memory");
    FData.resize(static_cast<size_t>(NewSize));
    // resize may move the bytes, so the base class must get the new address and size before
    // anything reads through it.
    SetPointer(FData.data(), NewSize);
}

int TMemoryStream::Write(const void* Buffer, int Count) {
    if (FPos < 0 || Count <= 0) return 0;
    // With 4 bytes held and the position at 10, writing 3 gives an end of 13, and bytes 4 to 9
    // become zero.
    Int64 end = FPos + Count;
    // Writing past the end fills the gap with zeros.
    if (end > Size()) SetCapacity(end);
    std::memcpy(FData.data() + FPos, Buffer, static_cast<size_t>(Count));
    FPos = end;
    return Count;
}

void TMemoryStream::SetSize(Int64 NewSize) {
    Int64 oldPos = FPos;
    SetCapacity(NewSize);
    if (oldPos > NewSize) Seek(0, soEnd);
}

void TMemoryStream::Clear() {
    FData.clear();
    FData.shrink_to_fit();
    SetPointer(nullptr, 0);
    FPos = 0;
}

// Takes the whole of Stream from its start, whatever its position was, and leaves this stream
// rewound for reading.
void TMemoryStream::LoadFromStream(TStream* Stream) {
    Stream->SetPosition(0);
    Int64 count = Stream->Size();
    SetSize(count);
    if (count != 0) Stream->ReadBuffer(FData.data(), count);
    FPos = 0;
}

void TMemoryStream::LoadFromFile(const String& FileName) {
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

// ---- TStringStream

int TStringStream::Read(void* Buffer, int Count) {
    Int64 size = static_cast<Int64>(FDataString.size());
    if (FPosition < 0 || Count <= 0 || FPosition >= size) return 0;
    Int64 n = std::min<Int64>(Count, size - FPosition);
    std::memcpy(Buffer, FDataString.data() + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return static_cast<int>(n);
}

// Cuts the text at the position before appending: with "abcdef" at position 2, writing "X" leaves
// "abX" and position 3.
int TStringStream::Write(const void* Buffer, int Count) {
    if (FPosition < 0 || Count <= 0) return 0;
    // The string ends where the write ends.
    FDataString.resize(static_cast<size_t>(FPosition));
    FDataString.append(static_cast<const char*>(Buffer), static_cast<size_t>(Count));
    FPosition += Count;
    return Count;
}

Int64 TStringStream::Seek(Int64 Offset, TSeekOrigin Origin) {
    Int64 size = static_cast<Int64>(FDataString.size());
    switch (Origin) {
    case soBeginning: FPosition = Offset; break;
    case soCurrent: FPosition += Offset; break;
    case soEnd: FPosition = size + Offset; break;
    }
    // Unlike in the memory streams, the position is held within the text, so Write can cut there
    // and ReadString can hand it to substr.
    FPosition = std::clamp<Int64>(FPosition, 0, size);
    return FPosition;
}

void TStringStream::SetSize(Int64 NewSize) {
    FDataString.resize(static_cast<size_t>(std::max<Int64>(NewSize, 0)));
    FPosition = std::min<Int64>(FPosition, static_cast<Int64>(FDataString.size()));
}

String TStringStream::ReadString(int Count) {
    Int64 size = static_cast<Int64>(FDataString.size());
    Int64 n = std::clamp<Int64>(std::min<Int64>(Count, size - FPosition), 0, size);
    String result = FDataString.substr(static_cast<size_t>(FPosition), static_cast<size_t>(n));
    FPosition += n;
    return result;
}

void TStringStream::WriteString(const String& AString) {
    Write(AString.data(), static_cast<int>(AString.size()));
}

// ---- resources

namespace {
// Holds addresses and sizes, not copies, so registered bytes must stay in place as long as a
// stream may read them.
struct ResourceTable {
    std::mutex Lock;
    std::map<std::pair<String, String>, std::pair<const void*, std::size_t>> Entries;
};

ResourceTable& Resources() {
    // Built on the first call, so registrations made while other static objects are being
    // constructed find it ready.
    static ResourceTable table;
    return table;
}

String UpperAscii(String s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}
}  // namespace

void RegisterResource(const String& ResType, const String& ResName, const void* Data, std::size_t Size) {
    std::lock_guard<std::mutex> guard(Resources().Lock);
    // Registering the same type and name again replaces the earlier entry.
    Resources().Entries[{UpperAscii(ResType), UpperAscii(ResName)}] = {Data, Size};
}

bool FindResourceData(const String& ResType, const String& ResName, const void*& Data, std::size_t& Size) {
    std::lock_guard<std::mutex> guard(Resources().Lock);
    auto it = Resources().Entries.find({UpperAscii(ResType), UpperAscii(ResName)});
    if (it == Resources().Entries.end()) return false;
    Data = it->second.first;
    Size = it->second.second;
    return true;
}

TResourceStream::TResourceStream(const String& ResName, const String& ResType) { Initialize(ResName, ResType); }

TResourceStream::TResourceStream(int ResID, const String& ResType) {
    Initialize(Format("#%d", ResID), ResType);
}

void TResourceStream::Initialize(const String& ResName, const String& ResType) {
    const void* data = nullptr;
    std::size_t size = 0;
    if (!FindResourceData(ResType, ResName, data, size)) throw EResNotFound("Resource " + ResName + " not found");
    SetPointer(data, static_cast<Int64>(size));
}

int TResourceStream::Write(const void* Buffer, int Count) {
    (void)Buffer;
    (void)Count;
    throw EStreamError("Can't write to a read-only resource stream");
}
