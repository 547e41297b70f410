/*
 * Builds zip archives in memory and unpacks parts from them, with libzip doing the format work.
 * When writing, the parts only gather until Finish hands them to libzip, closes the archive into a
 * memory source and copies the bytes out. When reading, the constructor opens the archive and
 * stores the entry names, Find turns a name into an index, and Read unpacks by that index.
 * Failures that libzip reports while opening, adding or reading become EPackageError, and small
 * holders free its objects when such an exception passes.
 */
#include "platform/ole/ZipPackage.h"

#include <cctype>
#include <memory>
#include <utility>

#include "platform/ole/ZipFunctions.h"

namespace {

[[noreturn]] void Damaged(const std::string& What) { throw EPackageError("Damaged document package: " + What); }

// libzip's text for an error it reported, e.g. "Zip archive inconsistent".
std::string ErrorText(zip_error_t* Error) {
    const char* text = zip_error_strerror(Error);
    return text != nullptr ? text : "unknown error";
}

// Bytes below 0x80 compare by lower case, so "Word/A.xml" equals "word/a.xml"; a byte from 0x80 up
// has to match exactly. The unsigned casts matter because std::tolower is undefined for negative
// values.
bool SameName(std::string_view A, std::string_view B) {
    if (A.size() != B.size()) return false;
    for (std::size_t i = 0; i < A.size(); ++i) {
        const unsigned char a = static_cast<unsigned char>(A[i]), b = static_cast<unsigned char>(B[i]);
        if (a < 0x80 && b < 0x80 ? std::tolower(a) != std::tolower(b) : a != b) return false;
    }
    return true;
}

// A part name without a leading slash.
std::string_view PartName(std::string_view Name) { return !Name.empty() && Name.front() == '/' ? Name.substr(1) : Name; }

// Pairs zip_error_init with zip_error_fini on the way out, exceptions included. Copying is ruled
// out, since two copies would release the same error twice.
struct TErrorHolder {
    zip_error_t Error;
    TErrorHolder() { zip_error_init(&Error); }
    ~TErrorHolder() { zip_error_fini(&Error); }
    TErrorHolder(const TErrorHolder&) = delete;
    TErrorHolder& operator=(const TErrorHolder&) = delete;
};

struct TSourceFree {
    void operator()(zip_source_t* Source) const { zip_source_free(Source); }
};
using TSource = std::unique_ptr<zip_source_t, TSourceFree>;

struct TFileClose {
    void operator()(zip_file_t* File) const { zip_fclose(File); }
};

} // namespace

bool IsZipData(std::string_view Data) { return Data.size() >= 4 && Data.substr(0, 4) == std::string_view("PK\3\4", 4); }

// ---- writing ----------------------------------------------------------------------------

void TZipWriter::Add(std::string Name, std::string Data) { FParts.push_back({std::move(Name), std::move(Data)}); }

std::string TZipWriter::Finish() {
    const auto fail = [](const std::string& What) -> void { throw EPackageError("Cannot write a document package: " + What); };
    TErrorHolder error;
    // The archive is made in a buffer source that outlives the archive's closing.
    TSource buffer(zip_source_buffer_create(nullptr, 0, 0, &error.Error));
    if (!buffer) fail(ErrorText(&error.Error));
    // The archive drops one reference to the source when it is closed or discarded. The one added
    // here leaves the holder's own, so the written bytes can still be read after zip_close.
    zip_source_keep(buffer.get());
    zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error.Error);
    if (archive == nullptr) {
        zip_source_free(buffer.get());   // the reference the archive did not take
        fail(ErrorText(&error.Error));
    }
    for (const TPart& part : FParts) {
        // The source points into part.Data without copying it (the final 0 leaves ownership here),
        // and libzip reads it only in zip_close. FParts must therefore stay untouched until the
        // close has succeeded.
        zip_source_t* data = zip_source_buffer(archive, part.Data.data(), part.Data.size(), 0);
        const zip_int64_t index =
            data == nullptr ? -1 : zip_file_add(archive, part.Name.c_str(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // zip_file_add takes the source over only when it succeeds.
            if (data != nullptr) zip_source_free(data);
            // The text belongs to the archive, so it is copied before zip_discard frees it.
            const std::string text = zip_strerror(archive);
            zip_discard(archive);
            fail(part.Name + ": " + text);
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(archive) != 0) {
        const std::string text = zip_strerror(archive);
        zip_discard(archive);
        fail(text);
    }
    FParts.clear();

    zip_stat_t stat;
    if (zip_source_stat(buffer.get(), &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 || zip_source_open(buffer.get()) != 0)
        fail(ErrorText(zip_source_error(buffer.get())));
    std::string out(static_cast<std::size_t>(stat.size), '\0');
    const zip_int64_t read = zip_source_read(buffer.get(), out.data(), out.size());
    zip_source_close(buffer.get());
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) fail("the archive cannot be read back");
    return out;
}

// ---- reading ----------------------------------------------------------------------------

TZipReader::TZipReader(std::string_view Archive) {
    TErrorHolder error;
    zip_source_t* source = zip_source_buffer_create(Archive.data(), Archive.size(), 0, &error.Error);
    if (source == nullptr) Damaged(ErrorText(&error.Error));
    FArchive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error.Error);
    if (FArchive == nullptr) {
        zip_source_free(source);
        Damaged(ErrorText(&error.Error));
    }
    try {
        const zip_int64_t count = zip_get_num_entries(FArchive, 0);
        if (count < 0 || static_cast<std::size_t>(count) > MaxEntries) Damaged("too many parts");
        for (zip_int64_t i = 0; i < count; ++i) {
            const char* name = zip_get_name(FArchive, static_cast<zip_uint64_t>(i), 0);
            // An entry without a name still takes a place, because positions in FNames serve as
            // libzip's entry indexes.
            FNames.emplace_back(name != nullptr ? name : "");
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the archive is
        // released here.
        zip_discard(FArchive);
        throw;
    }
}

TZipReader::~TZipReader() { zip_discard(FArchive); }

// A linear search that ends at the first match, so of entries with equal names only the first can
// be read.
long long TZipReader::Find(std::string_view Name) const {
    Name = PartName(Name);
    for (std::size_t i = 0; i < FNames.size(); ++i)
        if (SameName(PartName(FNames[i]), Name)) return static_cast<long long>(i);
    return -1;
}

bool TZipReader::Has(std::string_view Name) const { return Find(Name) >= 0; }

std::string TZipReader::Read(std::string_view Name) const {
    const long long found = Find(Name);
    if (found < 0) Damaged("missing part " + std::string(Name));
    const auto index = static_cast<zip_uint64_t>(found);
    zip_stat_t stat;
    if (zip_stat_index(FArchive, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0)
        Damaged(std::string(Name) + ": " + zip_strerror(FArchive));
    // Checked before the buffer is allocated, so a huge recorded size costs no memory.
    if (stat.size > MaxPartSize) Damaged("part too large");
    std::unique_ptr<zip_file_t, TFileClose> file(zip_fopen_index(FArchive, index, 0));
    if (!file) Damaged(std::string(Name) + ": " + zip_strerror(FArchive));
    // One byte of room more than recorded tells a part that unpacks larger. libzip
    // checks the CRC when the part has been read to its end.
    std::string data(static_cast<std::size_t>(stat.size) + 1, '\0');
    std::size_t size = 0;
    for (;;) {
        // With a recorded size of 5 the buffer holds 6 bytes: after 5 are read one byte of room is
        // left, and the next call returns 0 at the end or a sixth byte, which fails the check
        // below.
        const zip_int64_t n = zip_fread(file.get(), data.data() + size, data.size() - size);
        if (n < 0) Damaged(std::string(Name) + ": " + zip_file_strerror(file.get()));
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
        if (size > stat.size) Damaged("part does not unpack to its size");
    }
    if (size != stat.size) Damaged("part does not unpack to its size");
    data.resize(size);
    return data;
}
