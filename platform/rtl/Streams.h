#pragma once
// Streams: the byte sequences that files, memory blocks, texts and the program's
// embedded resources are read and written through.
#include <cstddef>
#include <vector>

#include "platform/rtl/Object.h"

enum TSeekOrigin : int { soBeginning, soCurrent, soEnd };
// The older names of the origins.
constexpr TSeekOrigin soFromBeginning = soBeginning;
constexpr TSeekOrigin soFromCurrent = soCurrent;
constexpr TSeekOrigin soFromEnd = soEnd;

class TComponent;

RTL_EXCEPTION_CLASS(EResNotFound, Exception)

class TStream : public TObject {
public:
    // Read and Write move up to Count bytes and return how many moved.
    virtual int Read(void* Buffer, int Count) = 0;
    virtual int Write(const void* Buffer, int Count) = 0;
    // The new position from the start.
    virtual Int64 Seek(Int64 Offset, TSeekOrigin Origin) = 0;

    // Exactly Count bytes, or EReadError / EWriteError.
    void ReadBuffer(void* Buffer, Int64 Count);
    void WriteBuffer(const void* Buffer, Int64 Count);
    // Copies Count bytes from Source's position; Count 0 copies the whole of Source
    // from its start. Returns the number of bytes copied.
    Int64 CopyFrom(TStream* Source, Int64 Count);

    // A component and what it streams, in the platform's binary form (Filer.h). Reading
    // into Instance, or into a new component of the stream's registered class for null.
    void WriteComponent(TComponent* Instance);
    TComponent* ReadComponent(TComponent* Instance);

    Int64 Position() { return Seek(0, soCurrent); }
    void SetPosition(Int64 Pos) { Seek(Pos, soBeginning); }
    virtual Int64 Size();
    virtual void SetSize(Int64 NewSize);
};

// A stream over an open file handle (from FileOpen or FileCreate); the handle stays
// the caller's.
class THandleStream : public TStream {
public:
    explicit THandleStream(int AHandle) : FHandle(AHandle) {}
    int Handle() const { return FHandle; }
    int Read(void* Buffer, int Count) override;
    int Write(const void* Buffer, int Count) override;
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
    void SetSize(Int64 NewSize) override;

protected:
    int FHandle;
};

// A file opened by name with the platform's open modes (fmOpenRead, fmOpenWrite,
// fmOpenReadWrite or fmCreate, combined with a share flag). A file that cannot be
// opened raises EFOpenError, one that cannot be created EFCreateError, both naming it and
// the reason ('Cannot open file "<name>". Файл занят'), errno left at that reason.
class TFileStream : public THandleStream {
public:
    TFileStream(const String& AFileName, Word Mode);
    ~TFileStream() override;
    const String& FileName() const { return FFileName; }

private:
    String FFileName;
};

// A stream over a block of memory held elsewhere; reading only.
class TCustomMemoryStream : public TStream {
public:
    int Read(void* Buffer, int Count) override;
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
    Int64 Size() override { return FSize; }
    const void* Memory() const { return FMemory; }
    void SaveToStream(TStream* Stream);
    void SaveToFile(const String& FileName);

protected:
    void SetPointer(const void* Ptr, Int64 ASize);
    Int64 FPos = 0;

private:
    const void* FMemory = nullptr;
    Int64 FSize = 0;
};

// A stream reading a block of bytes that the caller keeps (a file read whole once), so
// that they are not copied again to be read as a stream.
class TBytesReadStream : public TCustomMemoryStream {
public:
    TBytesReadStream(const void* Data, Int64 Size) { SetPointer(Data, Size); }
    int Write(const void*, int) override { return 0; }
};

// A stream in memory that grows as it is written.
class TMemoryStream : public TCustomMemoryStream {
public:
    int Write(const void* Buffer, int Count) override;
    void SetSize(Int64 NewSize) override;
    void* Memory() { return FData.data(); }
    void Clear();
    void LoadFromStream(TStream* Stream);
    void LoadFromFile(const String& FileName);

private:
    void SetCapacity(Int64 NewSize);
    std::vector<Byte> FData;
};

// A stream over a string of bytes.
class TStringStream : public TStream {
public:
    explicit TStringStream(const String& AString = String()) : FDataString(AString) {}
    const String& DataString() const { return FDataString; }
    int Read(void* Buffer, int Count) override;
    int Write(const void* Buffer, int Count) override;
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
    void SetSize(Int64 NewSize) override;
    // Up to Count bytes from the position, as text.
    String ReadString(int Count);
    void WriteString(const String& AString);

private:
    String FDataString;
    Int64 FPosition = 0;
};

// The program's embedded resources: the build's resource tables register each one
// by type and name (a numbered resource is named "#" and its number).
void RegisterResource(const String& ResType, const String& ResName, const void* Data, std::size_t Size);
bool FindResourceData(const String& ResType, const String& ResName, const void*& Data, std::size_t& Size);

// Reads one embedded resource; a missing one raises EResNotFound.
class TResourceStream : public TCustomMemoryStream {
public:
    TResourceStream(const String& ResName, const String& ResType);
    TResourceStream(int ResID, const String& ResType);
    int Write(const void* Buffer, int Count) override;

private:
    void Initialize(const String& ResName, const String& ResType);
};
