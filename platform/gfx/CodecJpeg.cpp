#include "platform/gfx/CodecJpeg.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/rtl/Exceptions.h"

namespace {

struct TJpegError {
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
};

[[noreturn]] void OnError(j_common_ptr Info) {
    std::longjmp(reinterpret_cast<TJpegError*>(Info->err)->Jump, 1);
}

// Warnings are silent, except that data ending early counts as damage: the library
// would otherwise fill the missing part with grey and report success.
void OnMessage(j_common_ptr Info, int Level) {
    if (Level < 0 && Info->err->msg_code == JWRN_JPEG_EOF) OnError(Info);
}

// More scans than any encoder writes (a progressive file has about ten): each one is a
// pass over the whole picture.
constexpr int MaxScans = 100;

void LimitScans(j_common_ptr Info) {
    if (Info->is_decompressor && reinterpret_cast<j_decompress_ptr>(Info)->input_scan_number > MaxScans)
        OnError(Info);
}

// The decoding itself, apart so that nothing with a destructor lives in the frame the
// library's error jump leaves. Returns false on any error; TooLarge tells a picture past
// the bitmap size limit (or one the memory does not hold) from a damaged one.
bool Decode(const std::uint8_t* Data, std::size_t Size, TCodecImage* Image, bool* TooLarge) {
    jpeg_decompress_struct info;
    TJpegError error;
    jpeg_progress_mgr progress{};
    info.err = jpeg_std_error(&error.Manager);
    error.Manager.error_exit = OnError;
    error.Manager.emit_message = OnMessage;
    if (setjmp(error.Jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, Data, static_cast<unsigned long>(Size));
    jpeg_read_header(&info, TRUE);
    // What the file may claim, before anything is made for it: its pixels, and for the
    // library's own buffers (a progressive file keeps every coefficient) a byte for each
    // pixel it may claim. Scans past any real encoder's count are a file made to keep
    // the decoder busy.
    const std::int64_t claim = PictureClaimLimit(Size, AnyCodingPixelsPerByte);
    const std::int64_t pixels = std::int64_t{info.image_width} * info.image_height;
    if (pixels > claim || !PictureBudgetAllows(pixels)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.mem->max_memory_to_use = static_cast<long>(claim);
    progress.progress_monitor = LimitScans;
    info.progress = &progress;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    if (!BitmapSizeAllowed(info.output_width, info.output_height)) {
        jpeg_destroy_decompress(&info);
        *TooLarge = true;
        return false;
    }
    try {
        Image->Pixels.Resize(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    } catch (const EOutOfResources&) {
        jpeg_destroy_decompress(&info);
        *TooLarge = true;
        return false;
    }
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * 4, 1);
    // Adobe's CMYK files store the inks inverted.
    const bool inverted = info.saw_Adobe_marker;
    while (info.output_scanline < info.output_height) {
        std::uint32_t* out = Image->Pixels.Row(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, row, 1);
        const JSAMPLE* p = row[0];
        for (JDIMENSION x = 0; x < info.output_width; ++x, p += 4) {
            if (cmyk) {
                unsigned c = p[0], m = p[1], y = p[2], k = p[3];
                if (!inverted) { c = 255 - c; m = 255 - m; y = 255 - y; k = 255 - k; }
                out[x] = 0xFF000000u | ((c * k / 255) << 16) | ((m * k / 255) << 8) | (y * k / 255);
            } else {
                out[x] = 0xFF000000u | (p[2] << 16) | (p[1] << 8) | p[0];
            }
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

bool IsJpegData(const std::uint8_t* Data, std::size_t Size) {
    return Size >= 3 && Data[0] == 0xFF && Data[1] == 0xD8 && Data[2] == 0xFF;
}

TCodecImage DecodeJpeg(const std::uint8_t* Data, std::size_t Size) {
    if (!IsJpegData(Data, Size)) RaiseInvalidGraphic();
    TCodecImage image;
    bool tooLarge = false;
    if (!Decode(Data, Size, &image, &tooLarge)) {
        if (tooLarge) RaiseOutOfResources();
        RaiseInvalidGraphic();
    }
    image.BitsPerPixel = 24;
    return image;
}
