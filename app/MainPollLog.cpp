// The poll log: the collected lines appended to a text file in the program's folder.
#include "app/Main.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/StringList.h"

// The file is made when missing and only ever grows. A file that cannot be made or
// opened drops the lines without a word.
void TMain_Form::AppendProtocolLog(const String& FileName) {
    const String path = ProgramDir() + FileName;
    if (!FileExists(path)) {
        const int made = FileCreate(path);
        if (made >= 0) FileClose(made);
    }
    const int file = FileOpen(path, fmOpenReadWrite);
    if (file >= 0) {
        FileSeek(file, 0, 2);
        for (Integer i = 0; i < PollLogLines->Count(); ++i) {
            const String line = PollLogLines->Strings(i) + "\r\n";
            FileWrite(file, line.data(), static_cast<int>(line.size()));
        }
        FileClose(file);
    }
    PollLogLines->Clear();
}
