#include "platform/gfx/CodecImage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/rtl/CodePages.h"
#include "platform/rtl/Exceptions.h"

const char* const SInvalidGraphic = "Invalid graphic format";
const char* const SInvalidBitmap = "Bitmap image is not valid";

void RaiseInvalidGraphic(const char* Text) { throw EInvalidGraphic(Text); }

void CheckImageSize(std::int64_t Width, std::int64_t Height, const char* Text) {
    if (Width <= 0 || Height <= 0 || Width > MaxCodecSide || Height > MaxCodecSide ||
        Width * Height > MaxCodecPixels)
        RaiseInvalidGraphic(Text);
}

TBytes ReadFileBytes(const String& FileName) {
    std::FILE* f = std::fopen(AnsiToUtf8(FileName).c_str(), "rb");
    if (!f) throw EFOpenError("Cannot open file \"" + FileName + "\". " + std::strerror(errno));
    TBytes data;
    std::uint8_t buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) throw EReadError("Stream read error");
    return data;
}

void WriteFileBytes(const String& FileName, const TBytes& Data) {
    std::FILE* f = std::fopen(AnsiToUtf8(FileName).c_str(), "wb");
    if (!f) throw EFCreateError("Cannot create file \"" + FileName + "\". " + std::strerror(errno));
    bool ok = Data.empty() || std::fwrite(Data.data(), 1, Data.size(), f) == Data.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok) throw EWriteError("Stream write error");
}
