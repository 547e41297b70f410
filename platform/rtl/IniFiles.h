#pragma once
// Settings files of sections and name=value lines. The file is Windows-1251 text
// with CR LF lines; sections and names keep the order they were first written in
// and compare without regard to case (Cyrillic included). A missing or malformed
// value reads as the caller's default.
#include <memory>

#include "platform/rtl/Object.h"

class TStrings;
class TIniData;

RTL_EXCEPTION_CLASS(EIniFileException, Exception)

// What every settings store offers; the typed reads and writes go through the
// string ones unless a store keeps types of its own.
class TCustomIniFile : public TObject {
public:
    explicit TCustomIniFile(const String& AFileName) : FFileName(AFileName) {}
    const String& FileName() const { return FFileName; }

    virtual String ReadString(const String& Section, const String& Ident, const String& Default) = 0;
    virtual void WriteString(const String& Section, const String& Ident, const String& Value) = 0;
    // Decimal, or hexadecimal with "$" or "0x".
    virtual int ReadInteger(const String& Section, const String& Ident, int Default);
    virtual void WriteInteger(const String& Section, const String& Ident, int Value);
    // Stored as 1 and 0; any non-zero number reads as true.
    virtual bool ReadBool(const String& Section, const String& Ident, bool Default);
    virtual void WriteBool(const String& Section, const String& Ident, bool Value);
    virtual double ReadFloat(const String& Section, const String& Ident, double Default);
    virtual void WriteFloat(const String& Section, const String& Ident, double Value);
    virtual TDateTime ReadDate(const String& Section, const String& Ident, TDateTime Default);
    virtual void WriteDate(const String& Section, const String& Ident, TDateTime Value);
    virtual TDateTime ReadTime(const String& Section, const String& Ident, TDateTime Default);
    virtual void WriteTime(const String& Section, const String& Ident, TDateTime Value);
    virtual TDateTime ReadDateTime(const String& Section, const String& Ident, TDateTime Default);
    virtual void WriteDateTime(const String& Section, const String& Ident, TDateTime Value);

    // The names of a section, the sections, and a section's name=value lines; each
    // replaces the list's contents.
    virtual void ReadSection(const String& Section, TStrings* Strings) = 0;
    virtual void ReadSections(TStrings* Strings) = 0;
    virtual void ReadSectionValues(const String& Section, TStrings* Strings) = 0;
    virtual void EraseSection(const String& Section) = 0;
    virtual void DeleteKey(const String& Section, const String& Ident) = 0;
    virtual bool SectionExists(const String& Section);
    virtual bool ValueExists(const String& Section, const String& Ident);
    // Makes sure what was written is in the file.
    virtual void UpdateFile() = 0;

protected:
    String FFileName;
};

// Settings kept in memory; the file is read when the object is made and written
// only by UpdateFile. Comments and blank lines of the file are kept. A file that is there
// and could not be read (held by another, no access, a read error) reads as empty and is
// never written over: UpdateFile refuses it, naming the reason.
class TMemIniFile : public TCustomIniFile {
public:
    explicit TMemIniFile(const String& AFileName);
    ~TMemIniFile() override;

    String ReadString(const String& Section, const String& Ident, const String& Default) override;
    void WriteString(const String& Section, const String& Ident, const String& Value) override;
    void ReadSection(const String& Section, TStrings* Strings) override;
    void ReadSections(TStrings* Strings) override;
    void ReadSectionValues(const String& Section, TStrings* Strings) override;
    void EraseSection(const String& Section) override;
    void DeleteKey(const String& Section, const String& Ident) override;
    bool SectionExists(const String& Section) override;
    bool ValueExists(const String& Section, const String& Ident) override;
    // Writes the whole file once, through a temporary beside it; raises EIniFileException
    // naming the file and the reason when it cannot be written.
    void UpdateFile() override;

    void Clear();
    // The whole contents as lines, and back.
    void GetStrings(TStrings* List);
    void SetStrings(TStrings* List);
    // Takes another file name, reading that file when Reload is set.
    void Rename(const String& AFileName, bool Reload);
    // Why the file, there when read, could not be read (an errno value); 0 when it was
    // read or is not there.
    int ReadError() const;

private:
    std::unique_ptr<TIniData> FData;
};

// Settings in a file that every write updates at once, and that is read again when
// something else has changed it. A write that cannot reach the file raises
// EIniFileException naming the file and the reason ("Ошибка записи файла '<name>': ..."),
// as does a write to a file that is there and could not be read, which is left as it is.
class TIniFile : public TCustomIniFile {
public:
    explicit TIniFile(const String& AFileName);
    ~TIniFile() override;

    String ReadString(const String& Section, const String& Ident, const String& Default) override;
    void WriteString(const String& Section, const String& Ident, const String& Value) override;
    void ReadSection(const String& Section, TStrings* Strings) override;
    void ReadSections(TStrings* Strings) override;
    void ReadSectionValues(const String& Section, TStrings* Strings) override;
    void EraseSection(const String& Section) override;
    void DeleteKey(const String& Section, const String& Ident) override;
    bool SectionExists(const String& Section) override;
    bool ValueExists(const String& Section, const String& Ident) override;
    void UpdateFile() override;
    // As TMemIniFile's, for the last reading.
    int ReadError() const;

private:
    void Refresh();  // reads the file again when it changed on disk
    void Save();

    std::unique_ptr<TIniData> FData;
};
