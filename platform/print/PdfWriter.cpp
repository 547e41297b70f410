/*
 * Builds a PDF by hand, one full-page image per page, streaming each object to the file as soon as
 * it is made. Every byte passes through the raw Write, which counts the offset that BeginObject
 * records for each object. Pages are added first; Finish then writes the three fixed objects,
 * turns the recorded offsets into the cross-reference table and closes the file, so it comes last
 * and once. A failed write only sets a flag, which Check turns into an exception after each page
 * and at the end.
 */
#include "platform/print/PdfWriter.h"

#include <zlib.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/print/PrinterSetup.h"
#include "platform/rtl/CodePages.h"

namespace {

// PDF numbers are written the same whatever the process locale says.
std::string Number(double Value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::fixed, 2);
    // Two decimals are always written, so trimming zeros stops at the point at the latest: 595.20
    // becomes 595.2, and 100.00 becomes 100 with its own zeros kept.
    std::string text(buffer, result.ptr);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}
std::string Number(std::size_t Value) { return std::to_string(Value); }

// A text string of the document information: UTF-16 with its byte-order mark, in hex.
std::string HexText(const WideString& Text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "<FEFF";
    // Each 16-bit unit gives four digits, high byte first as the mark FEFF promises: "A" comes out
    // as <FEFF0041>. Surrogate pairs pass through as two units.
    for (char16_t c : Text)
        for (int shift : {12, 8, 4, 0}) out += digits[(c >> shift) & 0xF];
    return out + ">";
}

// The page's pixels as 8-bit RGB rows, deflated.
std::string CompressedImage(const TPixelSurface& Page) {
    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) throw EPrinter("Cannot compress the printed page");
    std::string out;
    std::vector<unsigned char> row(static_cast<std::size_t>(Page.Width) * 3);
    unsigned char chunk[1 << 16];
    for (int y = 0; y < Page.Height; ++y) {
        const std::uint32_t* p = Page.Row(y);
        for (int x = 0; x < Page.Width; ++x) {
            row[3 * x] = static_cast<unsigned char>(p[x] >> 16);
            row[3 * x + 1] = static_cast<unsigned char>(p[x] >> 8);
            row[3 * x + 2] = static_cast<unsigned char>(p[x]);
        }
        z.next_in = row.data();
        z.avail_in = static_cast<uInt>(row.size());
        // Only the last row finishes the stream; earlier rows may stay inside zlib until it has
        // enough to put out.
        const int flush = y + 1 == Page.Height ? Z_FINISH : Z_NO_FLUSH;
        int rc;
        do {
            z.next_out = chunk;
            z.avail_out = sizeof chunk;
            rc = deflate(&z, flush);
            out.append(reinterpret_cast<char*>(chunk), sizeof chunk - z.avail_out);
        } while (z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
    }
    // Without rows nothing above has asked for Z_FINISH, so the empty stream is ended here.
    if (Page.Height == 0) {
        z.next_out = chunk;
        z.avail_out = sizeof chunk;
        deflate(&z, Z_FINISH);
        out.append(reinterpret_cast<char*>(chunk), sizeof chunk - z.avail_out);
    }
    deflateEnd(&z);
    return out;
}

} // namespace

TPdfWriter::TPdfWriter(const std::string& NativePath) : FPath(NativePath) {
    FFile = std::fopen(NativePath.c_str(), "wb");
    if (FFile == nullptr)
        throw EPrinter("Cannot write the print file " + Utf8ToAnsi(NativePath) + ": " + Utf8ToAnsi(std::strerror(errno)));
    // Objects 1 to 3 (catalogue, page tree, information) are written last.
    FObjectOffsets.assign(3, 0);
    Write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

TPdfWriter::~TPdfWriter() {
    if (FFile != nullptr) std::fclose(FFile);
}

void TPdfWriter::Write(const void* Data, std::size_t Size) {
    if (Size == 0) return;
    if (std::fwrite(Data, 1, Size, FFile) != Size) FFailed = true;
    // The offset advances even after a failed write.
    FOffset += Size;
}
void TPdfWriter::Write(const std::string& Text) { Write(Text.data(), Text.size()); }

void TPdfWriter::Check() {
    if (FFailed) throw EPrinter("Cannot write the print file " + Utf8ToAnsi(FPath));
}

std::size_t TPdfWriter::BeginObject(int Number) {
    // Numbers not yet begun get offset 0 until their own BeginObject.
    if (static_cast<std::size_t>(Number) > FObjectOffsets.size()) FObjectOffsets.resize(Number, 0);
    FObjectOffsets[Number - 1] = FOffset;
    Write(std::to_string(Number) + " 0 obj\n");
    return FOffset;
}

void TPdfWriter::AddPage(const TPixelSurface& Page, int Dpi) {
    // Each page takes three consecutive numbers, the first page 4, 5 and 6, the next 7, 8 and 9.
    // They are fixed before BeginObject grows the table, since the page refers to objects written
    // after it.
    const int page = static_cast<int>(FObjectOffsets.size()) + 1, contents = page + 1, image = page + 2;
    // Pixels to points of 1/72 inch: 2480 pixels at 300 dpi give 595.2.
    const double width = Page.Width * 72.0 / Dpi, height = Page.Height * 72.0 / Dpi;
    const std::string w = Number(width), h = Number(height);

    BeginObject(page);
    Write("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + " " + h + "] /Resources << /XObject << /Im0 " +
          std::to_string(image) + " 0 R >> >> /Contents " + std::to_string(contents) + " 0 R >>\nendobj\n");

    // An image fills a unit square in PDF, so the matrix stretches it to the sheet.
    const std::string draw = "q " + w + " 0 0 " + h + " 0 0 cm /Im0 Do Q\n";
    BeginObject(contents);
    Write("<< /Length " + Number(draw.size()) + " >>\nstream\n" + draw + "endstream\nendobj\n");

    const std::string pixels = CompressedImage(Page);
    BeginObject(image);
    Write("<< /Type /XObject /Subtype /Image /Width " + std::to_string(Page.Width) + " /Height " +
          std::to_string(Page.Height) + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode /Length " +
          Number(pixels.size()) + " >>\nstream\n");
    Write(pixels.data(), pixels.size());
    Write("\nendstream\nendobj\n");
    FPages.push_back(page);
    Check();
}

void TPdfWriter::Finish() {
    BeginObject(1);
    Write("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
    std::string kids;
    for (int p : FPages) kids += (kids.empty() ? "" : " ") + std::to_string(p) + " 0 R";
    BeginObject(2);
    Write("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(FPages.size()) + " >>\nendobj\n");
    BeginObject(3);
    Write("<< /Title " + HexText(FTitle) + " /Producer " + HexText(AnsiToWide("KVR configurator")) + " >>\nendobj\n");

    const std::size_t xref = FOffset;
    // The extra entry is object 0, the head of the free list.
    Write("xref\n0 " + std::to_string(FObjectOffsets.size() + 1) + "\n0000000000 65535 f \n");
    for (std::size_t offset : FObjectOffsets) {
        char line[32];
        // Readers find entries by position, so each must be exactly 20 bytes: ten digits, the
        // generation, the letter, a space and the line feed.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        Write(line);
    }
    Write("trailer\n<< /Size " + std::to_string(FObjectOffsets.size() + 1) + " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" +
          std::to_string(xref) + "\n%%EOF\n");
    // Closing flushes what is still buffered, so a full disk may show only here. The handle is
    // cleared before Check can throw, which keeps the destructor from closing it again.
    if (std::fclose(FFile) != 0) FFailed = true;
    FFile = nullptr;
    Check();
}
