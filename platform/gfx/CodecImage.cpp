/*
 * Bounds what a picture may claim, and reads and writes whole files. A single picture and the
 * running total of an open budget are measured against the same limit, computed from a byte count.
 */
#include "platform/gfx/CodecImage.h"

#include <algorithm>

#include "platform/rtl/DecodeBudget.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/FileReplacement.h"

const char* const SInvalidGraphic = "Invalid graphic format";
const char* const SInvalidBitmap = "Bitmap image is not valid";

void RaiseInvalidGraphic(const char* Text) { throw EInvalidGraphic(Text); }

void CheckImageSize(std::int64_t Width, std::int64_t Height, const char* Text) {
    // The sign test comes first, so a zero or negative side counts as damage, not as a picture too
    // large.
    if (Width <= 0 || Height <= 0) RaiseInvalidGraphic(Text);
    if (!BitmapSizeAllowed(Width, Height)) RaiseOutOfResources();
}

std::int64_t PictureClaimLimit(std::size_t Bytes, std::int64_t PixelsPerByte) {
    // Capping both factors of the next product at MaxBitmapPixels bounds it whatever the file
    // size.
    const std::int64_t bytes = static_cast<std::int64_t>(std::min<std::size_t>(Bytes, MaxBitmapPixels));
    const std::int64_t codable = bytes * std::min(PixelsPerByte, AnyCodingPixelsPerByte);
    const std::int64_t affordable = std::max(PictureClaimFloor, bytes * PictureClaimPixelsPerByte);
    // With 1000 bytes at 4096 pixels each, codable is 4096000 and affordable is the floor of
    // 12582912, so the limit is 4096000; 100 bytes give 409600, raised to 1048576.
    return std::max(SmallPicturePixels, std::min(codable, affordable));
}

void CheckPictureClaim(std::int64_t Pixels, std::size_t Bytes, std::int64_t PixelsPerByte, const char* Text) {
    if (Pixels > PictureClaimLimit(Bytes, PixelsPerByte)) RaiseInvalidGraphic(Text);
}

bool PictureBudgetAllows(std::int64_t Pixels) {
    TDecodeSpending state;
    return !SpendDecodeBudget(Pixels, state) ||
           state.Spent <= PictureClaimLimit(static_cast<std::size_t>(state.SourceBytes), AnyCodingPixelsPerByte);
}

void SpendPictureBudget(std::int64_t Pixels, const char* Text) {
    if (!PictureBudgetAllows(Pixels)) RaiseInvalidGraphic(Text);
}

TBytes ReadPictureFile(const String& FileName) {
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite | fmRegularOnly);
    if (stream.Size() > MaxPictureFileBytes) RaiseInvalidGraphic();
    TBytes data(static_cast<std::size_t>(stream.Size()));
    stream.ReadBuffer(data.data(), static_cast<Int64>(data.size()));
    return data;
}

void WriteFileBytes(const String& FileName, const TBytes& Data) {
    ReplaceFileBytes(FileName, Data.data(), Data.size());
}
