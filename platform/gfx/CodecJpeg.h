#pragma once
// JPEG pictures, read through libjpeg-turbo into 24-bit pixels. Damaged or truncated
// data raises "Invalid graphic format".
#include "platform/gfx/CodecImage.h"

bool IsJpegData(const std::uint8_t* Data, std::size_t Size);
TCodecImage DecodeJpeg(const std::uint8_t* Data, std::size_t Size);
