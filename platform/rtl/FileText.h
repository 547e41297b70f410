#pragma once
// Whole settings files as text: read at once, replaced at once, and a stamp of what a
// file looked like when last read or written, to notice changes made by others.
#include "platform/rtl/Types.h"

struct TFileStamp {
    bool Exists = false;
    long long MTimeNs = 0, Size = 0, Inode = 0;
    static TFileStamp Of(const String& FileName);
    bool operator==(const TFileStamp&) const = default;
};

// Reads a whole file; "" when it cannot be read or is no plain file.
String LoadFileText(const String& FileName);
// Replaces a file's contents through a temporary beside it (FileReplacement.h), so a
// failure never leaves half a file; false when the file could not be written, with the
// reason in Error when given.
bool SaveFileText(const String& FileName, const String& Text, String* Error = nullptr);
