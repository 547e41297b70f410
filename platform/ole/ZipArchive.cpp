/*
 * Writes and reads ZIP archives held in memory. TZipWriter appends each part, compressed, to one
 * buffer and notes its sizes, CRC and offset; Finish writes these notes behind the parts as the
 * central directory. TZipReader goes the other way: its constructor finds the end record, reads
 * the directory and checks where each part lies, so that Read can cut the packed bytes out without
 * further bounds checks. Parts are unpacked on each Read, not at opening, so a wrong CRC shows
 * only then.
 */
#include "platform/ole/ZipArchive.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint32_t LocalSignature = 0x04034B50, CentralSignature = 0x02014B50, EndSignature = 0x06054B50;
constexpr std::size_t LocalHeaderSize = 30, CentralHeaderSize = 46, EndRecordSize = 22;
constexpr unsigned Stored = 0, Deflated = 8;

// ZIP numbers are stored low byte first on every machine: 0x0800 becomes the bytes 00 08.
void Put16(std::string& Out, unsigned Value) {
    Out += static_cast<char>(Value & 0xFF);
    Out += static_cast<char>((Value >> 8) & 0xFF);
}
void Put32(std::string& Out, unsigned long Value) {
    Put16(Out, Value & 0xFFFF);
    Put16(Out, (Value >> 16) & 0xFFFF);
}

// The caller makes sure that At + 1 lies inside Data. Going through unsigned char keeps bytes of
// 0x80 and above from being sign-extended.
unsigned Get16(std::string_view Data, std::size_t At) {
    return static_cast<unsigned char>(Data[At]) | static_cast<unsigned>(static_cast<unsigned char>(Data[At + 1])) << 8;
}
unsigned long Get32(std::string_view Data, std::size_t At) {
    return Get16(Data, At) | static_cast<unsigned long>(Get16(Data, At + 2)) << 16;
}

[[noreturn]] void Damaged(const char* What) { throw EPackageError(std::string("Damaged document package: ") + What); }

// Case is ignored for ASCII letters only; bytes of 0x80 and above, which belong to UTF-8
// sequences, must be equal.
bool SameName(std::string_view A, std::string_view B) {
    if (A.size() != B.size()) return false;
    for (std::size_t i = 0; i < A.size(); ++i) {
        unsigned char a = static_cast<unsigned char>(A[i]), b = static_cast<unsigned char>(B[i]);
        if (a < 0x80 && b < 0x80 ? std::tolower(a) != std::tolower(b) : a != b) return false;
    }
    return true;
}

// A part name without a leading slash.
std::string_view PartName(std::string_view Name) { return !Name.empty() && Name.front() == '/' ? Name.substr(1) : Name; }

std::string Deflate(std::string_view Data) {
    z_stream z{};
    // Negative window bits give raw deflate data without zlib's header and checksum, as ZIP
    // requires. Read unpacks with the same setting.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EPackageError("Cannot compress a document part");
    // deflateBound is an upper limit for the packed size, so one Z_FINISH call suffices and any
    // result but Z_STREAM_END is a failure.
    std::string out(deflateBound(&z, static_cast<uLong>(Data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.data()));
    z.avail_in = static_cast<uInt>(Data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    // Released before the result is tested, since the throw would skip it.
    deflateEnd(&z);
    if (rc != Z_STREAM_END) throw EPackageError("Cannot compress a document part");
    return out;
}

} // namespace

// Looks for the bytes 50 4B 03 04. An archive without parts begins with its end record and gives
// false.
bool IsZipData(std::string_view Data) { return Data.size() >= 4 && Get32(Data, 0) == LocalSignature; }

// ---- writing ----------------------------------------------------------------------------

void TZipWriter::Add(const std::string& Name, std::string_view Data) {
    TEntry e;
    e.Name = Name;
    // Taken over the unpacked data, which is also what Read checks.
    e.Crc = crc32(0, reinterpret_cast<const Bytef*>(Data.data()), static_cast<uInt>(Data.size()));
    e.Size = Data.size();
    // Noted before the header is appended, because the directory must point at the local header
    // and not at the data.
    e.Offset = FData.size();
    const std::string packed = Deflate(Data);
    e.Packed = packed.size();
    Put32(FData, LocalSignature);
    Put16(FData, 20);               // version needed: deflate
    Put16(FData, 0x0800);           // names are UTF-8
    Put16(FData, Deflated);
    Put16(FData, 0);                // time 00:00
    // Year since 1980, month and day take 7, 4 and 5 bits, so 0x0021 is year 0, month 1, day 1. A
    // constant date keeps the output independent of the clock.
    Put16(FData, 0x0021);           // date 1980-01-01
    Put32(FData, e.Crc);
    Put32(FData, e.Packed);
    Put32(FData, e.Size);
    Put16(FData, static_cast<unsigned>(Name.size()));
    Put16(FData, 0);
    FData += Name;
    FData += packed;
    FEntries.push_back(std::move(e));
}

// Ends the writing: the buffer is moved out and the entries are cleared, so call it once, after
// the last Add.
std::string TZipWriter::Finish() {
    std::string out = std::move(FData);
    const std::size_t directory = out.size();
    for (const TEntry& e : FEntries) {
        // Flags, method, date, CRC and sizes repeat what Add put in the local header; a change to
        // one place needs the same change in the other.
        Put32(out, CentralSignature);
        Put16(out, 20);
        Put16(out, 20);
        Put16(out, 0x0800);
        Put16(out, Deflated);
        Put16(out, 0);
        Put16(out, 0x0021);
        Put32(out, e.Crc);
        Put32(out, e.Packed);
        Put32(out, e.Size);
        Put16(out, static_cast<unsigned>(e.Name.size()));
        Put16(out, 0);   // extra
        Put16(out, 0);   // comment
        Put16(out, 0);   // disk
        Put16(out, 0);   // internal attributes
        Put32(out, 0);   // external attributes
        Put32(out, e.Offset);
        out += e.Name;
    }
    const std::size_t size = out.size() - directory;
    Put32(out, EndSignature);
    Put16(out, 0);
    Put16(out, 0);
    // The count is written twice, for this disk and for the whole archive. TZipReader refuses an
    // archive in which the two differ.
    Put16(out, static_cast<unsigned>(FEntries.size()));
    Put16(out, static_cast<unsigned>(FEntries.size()));
    Put32(out, size);
    Put32(out, directory);
    Put16(out, 0);
    FEntries.clear();
    return out;
}

// ---- reading ----------------------------------------------------------------------------

TZipReader::TZipReader(std::string_view Archive) : FArchive(Archive) {
    if (Archive.size() < EndRecordSize) Damaged("too short");
    // The end record is the last one; a comment of up to 65535 bytes may follow it.
    std::size_t end = std::string_view::npos;
    const std::size_t lowest = Archive.size() > EndRecordSize + 0xFFFF ? Archive.size() - EndRecordSize - 0xFFFF : 0;
    // Runs from size - 22 down to and including lowest. The comment length must lead exactly to
    // the end of the archive, which passes over chance signature bytes: with 1000 bytes and no
    // comment, 978 + 22 + 0 = 1000 fits.
    for (std::size_t at = Archive.size() - EndRecordSize + 1; at-- > lowest;)
        if (Get32(Archive, at) == EndSignature && at + EndRecordSize + Get16(Archive, at + 20) == Archive.size()) {
            end = at;
            break;
        }
    if (end == std::string_view::npos) Damaged("no central directory");
    const std::size_t count = Get16(Archive, end + 10);
    const std::size_t directorySize = Get32(Archive, end + 12), directory = Get32(Archive, end + 16);
    if (Get16(Archive, end + 4) != 0 || Get16(Archive, end + 6) != 0 || Get16(Archive, end + 8) != count)
        Damaged("archive in several pieces");
    // The first comparison keeps the unsigned subtraction in the second from wrapping.
    if (directory > end || directorySize > end - directory) Damaged("central directory out of place");
    if (count > MaxEntries) Damaged("too many parts");

    std::size_t at = directory;
    const std::size_t limit = directory + directorySize;
    for (std::size_t i = 0; i < count; ++i) {
        // at never passes limit, because the length check below precedes each advance; limit - at
        // therefore cannot wrap.
        if (limit - at < CentralHeaderSize || Get32(Archive, at) != CentralSignature) Damaged("central directory entry");
        TEntry e;
        const unsigned flags = Get16(Archive, at + 8);
        e.Method = Get16(Archive, at + 10);
        e.Crc = Get32(Archive, at + 16);
        e.Packed = Get32(Archive, at + 20);
        e.Size = Get32(Archive, at + 24);
        const std::size_t nameLength = Get16(Archive, at + 28), extra = Get16(Archive, at + 30),
                          comment = Get16(Archive, at + 32);
        e.Offset = Get32(Archive, at + 42);
        if (limit - at - CentralHeaderSize < nameLength + extra + comment) Damaged("central directory entry");
        e.Name = std::string(Archive.substr(at + CentralHeaderSize, nameLength));
        at += CentralHeaderSize + nameLength + extra + comment;
        // One entry that cannot be read refuses the whole archive, even if that part is never
        // asked for.
        if (flags & 1) Damaged("encrypted part");
        if (e.Method != Stored && e.Method != Deflated) Damaged("unknown compression");
        // In a 32-bit field this value says that the real one is in a zip64 extra field, which is
        // not read here.
        if (e.Packed == 0xFFFFFFFFu || e.Size == 0xFFFFFFFFu || e.Offset == 0xFFFFFFFFu) Damaged("zip64 archive");
        // The part's data lies after its local header, before the central directory.
        if (e.Offset > directory || directory - e.Offset < LocalHeaderSize || Get32(Archive, e.Offset) != LocalSignature)
            Damaged("local header");
        // The local header has its own name and extra lengths, and the extra field may differ from
        // the directory's, so the data position is worked out from these.
        const std::size_t local = LocalHeaderSize + Get16(Archive, e.Offset + 26) + Get16(Archive, e.Offset + 28);
        if (directory - e.Offset < local || directory - e.Offset - local < e.Packed) Damaged("part outside the archive");
        // From here on Offset means the packed data, not the header: a header at 100 with a
        // 19-byte name and no extra field gives 100 + 30 + 19 = 149.
        e.Offset += local;
        if (e.Method == Stored && e.Packed != e.Size) Damaged("stored part of the wrong size");
        FEntries.push_back(std::move(e));
    }
}

// A leading slash is ignored on both sides. If several entries have the same name, the first in
// the directory is found; with no match the result is null.
const TZipReader::TEntry* TZipReader::Find(std::string_view Name) const {
    Name = PartName(Name);
    for (const TEntry& e : FEntries)
        if (SameName(PartName(e.Name), Name)) return &e;
    return nullptr;
}

bool TZipReader::Has(std::string_view Name) const { return Find(Name) != nullptr; }

// Names come as stored, in directory order, with case and leading slash kept.
std::vector<std::string> TZipReader::Names() const {
    std::vector<std::string> names;
    for (const TEntry& e : FEntries) names.push_back(e.Name);
    return names;
}

std::string TZipReader::Read(std::string_view Name) const {
    const TEntry* e = Find(Name);
    if (e == nullptr) throw EPackageError("Damaged document package: missing part " + std::string(Name));
    // Tested before the buffer is sized from the recorded value, so a huge number in the directory
    // cannot cause a huge allocation.
    if (e->Size > MaxPartSize) Damaged("part too large");
    const std::string_view packed = FArchive.substr(e->Offset, e->Packed);
    std::string data;
    if (e->Method == Stored) {
        data = std::string(packed);
    } else {
        data.resize(e->Size);
        z_stream z{};
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK) Damaged("cannot unpack");
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
        z.avail_in = static_cast<uInt>(packed.size());
        // One byte of room more than recorded tells a part that unpacks larger.
        char spare = 0;
        z.next_out = reinterpret_cast<Bytef*>(data.empty() ? &spare : data.data());
        z.avail_out = static_cast<uInt>(data.size());
        int rc = inflate(&z, Z_FINISH);
        // If 10 bytes are recorded but 12 come out, the first call fills the buffer and the second
        // puts the 11th byte in spare; total_out is then 11 and the part is refused.
        if (rc == Z_BUF_ERROR && z.avail_out == 0) {
            z.next_out = reinterpret_cast<Bytef*>(&spare);
            z.avail_out = 1;
            rc = inflate(&z, Z_FINISH);
        }
        const std::size_t produced = z.total_out;
        // Must precede the check, because Damaged throws; total_out is saved first for that
        // reason.
        inflateEnd(&z);
        if (rc != Z_STREAM_END || produced != e->Size) Damaged("part does not unpack to its size");
    }
    // Covers stored parts as well as unpacked ones.
    if (crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())) != e->Crc)
        Damaged("part fails its CRC");
    return data;
}
