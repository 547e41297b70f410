#pragma once
// Text files read and written line by line, the way the program's logs, dumps and
// exports are. Lines are written with CR LF and read ending at CR LF, LF or CR.
// Failures raise EInOutError with the platform's I/O error number; those of a new
// version written through Replace also name the file and the system's reason.
#include <memory>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

class TFileReplacement;

class TextFile {
public:
    TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile();  // closes without raising

    void Assign(const String& FileName);
    const String& FileName() const { return FFileName; }
    bool IsOpen() const { return FHandle >= 0; }

    void Reset();    // opens an existing file for reading
    void Rewrite();  // creates or empties the file for writing
    void Append();   // opens an existing file for writing at its end
    // Opens for writing a new version of the file that replaces the old one only when
    // Close succeeds (FileReplacement.h); a file left unclosed or failing keeps the old one.
    void Replace();
    void Close();    // writes what is buffered and closes

    bool Eof();
    String ReadLn();
    void Write(const String& S);
    void WriteLn(const String& S = String());
    void Flush();

private:
    enum class Mode { Closed, Input, Output };
    void Open(int Flags, Mode NewMode);
    void CheckMode(Mode Wanted) const;
    bool Fill();  // more input into the buffer; false at the end of the file
    // Output: small pieces gather in the buffer; a long one goes out at once, after what
    // the buffer holds, without a copy.
    void Put(const char* Data, size_t Size);
    void WriteOut(const char* Data, size_t Size);  // the buffer, then Data, to the file

    String FFileName;
    int FHandle = -1;
    std::unique_ptr<TFileReplacement> FReplacement;  // the new version Replace writes
    Mode FMode = Mode::Closed;
    String FBuffer;  // input not yet read, or output not yet written
    size_t FPos = 0;
};

// The platform's procedures on a text-file variable.
inline void AssignFile(TextFile& F, const String& FileName) { F.Assign(FileName); }
inline void Reset(TextFile& F) { F.Reset(); }
inline void Rewrite(TextFile& F) { F.Rewrite(); }
inline void Append(TextFile& F) { F.Append(); }
inline void Replace(TextFile& F) { F.Replace(); }
inline void CloseFile(TextFile& F) { F.Close(); }
inline bool Eof(TextFile& F) { return F.Eof(); }
inline void ReadLn(TextFile& F, String& S) { S = F.ReadLn(); }
inline void Write(TextFile& F, const String& S) { F.Write(S); }
inline void WriteLn(TextFile& F, const String& S = String()) { F.WriteLn(S); }
inline void Flush(TextFile& F) { F.Flush(); }
