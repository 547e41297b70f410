#pragma once
// The files the office servers open and save: names as the program gives them (a name
// without a folder is in the current folder), read whole, and written whole so that a
// save that fails leaves any earlier file as it was. Failures raise EOleServerError
// (AutoObject.h) with the reason.
#include <functional>
#include <string>

#include "platform/rtl/Types.h"

// The most bytes of an office document read whole (a workbook the grid loads): far past
// a sheet of the grid's million rows. A larger file is refused before anything is read.
constexpr Int64 MaxDocumentFileBytes = Int64{256} << 20;
std::string ReadDocumentFile(const String& FileName);
void WriteDocumentFile(const String& FileName, const std::string& Bytes);
// The same for a writer that makes the file itself: Write gets the path of a fresh file
// beside the target to fill (raising on failure), which then takes the target's place.
void WriteDocumentFileThrough(const String& FileName, const std::function<void(const std::string& Path)>& Write);
// The name with Extension (".XLSX") appended when it has no extension of its own.
String WithDefaultExtension(const String& FileName, const String& Extension);
