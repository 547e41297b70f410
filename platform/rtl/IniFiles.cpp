/*
 * Reads and writes settings text through a model that keeps each raw line beside its parsed name
 * and value. Both stores own one such model and share the lookup and listing helpers. The memory
 * store changes only the model until UpdateFile saves it, whereas the file store refreshes the
 * model before a lookup or change and saves it after a change. The typed reads and writes of the
 * base class convert values to and from text and go through the virtual string ones.
 */
#include "platform/rtl/IniFiles.h"

#include <vector>

#include "platform/rtl/Files.h"
#include "platform/rtl/Collation.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/FileText.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/StringList.h"


// The contents of a settings file, line by line, so that writing it back keeps
// whatever the program does not touch (comments, blank lines, order).
class TIniData {
public:
    // Raw is what Render writes back, while Key and Value serve lookups and listings, so a change
    // to an entry has to set Raw and Value together. For a line that is not an entry, Key and
    // Value stay empty.
    struct Line {
        String Raw;
        String Key;
        String Value;
        bool IsEntry = false;
    };
    struct Section {
        String Name;
        // The whole line as it stood, so text after the closing bracket survives a save; Name is
        // only the trimmed part between the brackets.
        String Header;
        std::vector<Line> Lines;
    };

    std::vector<Line> Preamble;  // lines before the first section
    std::vector<Section> Sections;

    TFileStamp Stamp;  // the file when last read or written
    int ReadError = 0;  // why the file, there when last read, could not be read (an errno value)

    // Stamp and ReadError stay as they are: they describe the file, not the lines in memory, and
    // Save still needs ReadError afterwards.
    void Clear() {
        Preamble.clear();
        Sections.clear();
    }

    void Parse(const String& text) {
        Clear();
        size_t p = 0;
        while (p < text.size()) {
            size_t start = p;
            while (p < text.size() && text[p] != '\r' && text[p] != '\n') ++p;
            AddLine(text.substr(start, p - start));
            // CR LF, a lone CR and a lone LF each end one line, so a blank line between two others
            // is kept as an empty one. A line end that closes the text adds no further line.
            if (p < text.size() && text[p] == '\r') ++p;
            if (p < text.size() && text[p] == '\n') ++p;
        }
    }

    // Each line gets CR LF, the last one too, whatever line ends the text had when it was parsed.
    String Render() const {
        String out;
        for (const Line& l : Preamble) out += l.Raw + "\r\n";
        for (const Section& s : Sections) {
            out += s.Header + "\r\n";
            for (const Line& l : s.Lines) out += l.Raw + "\r\n";
        }
        return out;
    }

    // With repeated names the first section is found. The pointer leads into the vector and is
    // valid only until Sections grows or loses an element.
    Section* FindSection(const String& name) {
        for (Section& s : Sections)
            if (AnsiSameText(s.Name, name)) return &s;
        return nullptr;
    }

    static Line* FindEntry(Section* s, const String& key) {
        // Null is accepted so that callers can pass the result of FindSection straight on.
        if (s == nullptr) return nullptr;
        for (Line& l : s->Lines)
            if (l.IsEntry && AnsiSameText(l.Key, key)) return &l;
        return nullptr;
    }

    // Changes the entry in its place when it exists, else adds it, making the section first if
    // needed. Only the model changes; saving is left to the caller.
    void Write(const String& section, const String& key, const String& value) {
        Section* s = FindSection(section);
        if (s == nullptr) {
            // A blank line between sections, as people write them.
            std::vector<Line>& before = Sections.empty() ? Preamble : Sections.back().Lines;
            // This has to come before the push_back on Sections, which may move the sections and
            // leave the reference before dangling. For the same reason s is taken only afterwards.
            if (!before.empty() && !Trim(before.back().Raw).empty()) before.push_back(Line{});
            Sections.push_back(Section{section, "[" + section + "]", {}});
            s = &Sections.back();
        }
        Line entry{key + "=" + value, key, value, true};
        // With "Color = 1" in the file, writing 2 under "color" gives the line "Color=2": the name
        // keeps its case, the spaces round the sign go.
        if (Line* l = FindEntry(s, key)) {
            entry.Key = l->Key;  // keep the spelling the file has
            entry.Raw = l->Key + "=" + value;
            *l = entry;
            return;
        }
        // After the last entry, so trailing blank lines and comments stay below it.
        size_t at = s->Lines.size();
        while (at > 0 && !s->Lines[at - 1].IsEntry) --at;
        if (at == 0) {
            // No entries yet: before the blank lines that end the section.
            at = s->Lines.size();
            while (at > 0 && Trim(s->Lines[at - 1].Raw).empty()) --at;
        }
        // With the lines a=1, a comment and a blank one, at is 1 and the new entry follows a=1.
        // With only a comment and a blank line it is 1 as well, between the two.
        s->Lines.insert(s->Lines.begin() + static_cast<long>(at), entry);
    }

    // The section goes with its comments and blank lines. Only the first of that name is removed,
    // so a later one with the same name is found from then on.
    void Erase(const String& section) {
        for (size_t i = 0; i < Sections.size(); ++i) {
            if (AnsiSameText(Sections[i].Name, section)) {
                Sections.erase(Sections.begin() + static_cast<long>(i));
                return;
            }
        }
    }

    // Searches by index instead of through FindEntry because erase needs a position. A missing
    // section or name is passed over silently.
    void DeleteKey(const String& section, const String& key) {
        Section* s = FindSection(section);
        if (s == nullptr) return;
        for (size_t i = 0; i < s->Lines.size(); ++i) {
            if (s->Lines[i].IsEntry && AnsiSameText(s->Lines[i].Key, key)) {
                s->Lines.erase(s->Lines.begin() + static_cast<long>(i));
                return;
            }
        }
    }

    // The earlier contents are dropped in any case. ReadError takes the reason of a failed
    // reading, for Save to check, and Stamp becomes the state that ChangedOnDisk compares with.
    void Load(const String& fileName) {
        Parse(LoadFileText(fileName, MaxSettingsFileBytes, nullptr, &ReadError));
        Stamp = TFileStamp::Of(fileName);
    }

    // False with the reason in Error when the file could not be written. A file too large
    // to have been read, or one that was there and could not be read, is never replaced:
    // what is in memory holds the defaults in place of its settings.
    bool Save(const String& fileName, String& Error) {
        // The size is checked first; only a file that passes it is judged by the ReadError of the
        // last reading.
        const String refusal =
            SettingsFileTooLarge(fileName) ? String(SSettingsFileTooLarge) : UnreadSettingsFileRefusal(fileName, ReadError);
        if (!refusal.empty()) {
            Error = WriteErrorText(fileName, refusal);
            Stamp = TFileStamp::Of(fileName);
            return false;
        }
        bool ok = SaveFileText(fileName, Render(), &Error);
        // Taken after the write, so that the program's own save does not look like a change made
        // by something else and cause another reading.
        Stamp = TFileStamp::Of(fileName);
        return ok;
    }

    bool ChangedOnDisk(const String& fileName) const { return !(TFileStamp::Of(fileName) == Stamp); }

private:
    // Sorts a line into header, entry or plain text. Anything but a header goes to the last
    // section so far, or to the preamble before the first one.
    void AddLine(const String& raw) {
        String t = Trim(raw);
        if (!t.empty() && t[0] == '[') {
            auto close = t.find(']');
            if (close != String::npos) {
                // For "[ Main ] x" close is 7, so six characters are taken and trimmed to "Main".
                // Without a closing bracket the line is treated below like any other.
                Sections.push_back(Section{Trim(t.substr(1, close - 1)), raw, {}});
                return;
            }
        }
        Line line{raw, String(), String(), false};
        // The first sign splits the line, so "path=a=b" has the name "path" and the value "a=b". A
        // line starting with a semicolon is no entry even if it holds the sign.
        auto eq = t.find('=');
        if (!t.empty() && t[0] != ';' && eq != String::npos) {
            line.IsEntry = true;
            line.Key = Trim(t.substr(0, eq));
            line.Value = Trim(t.substr(eq + 1));
        }
        (Sections.empty() ? Preamble : Sections.back().Lines).push_back(line);
    }
};

namespace {

// An unknown section leaves the list empty. Lines are built from the trimmed parts, so "a = 1" is
// listed as "a=1".
void ListSection(TIniData& d, const String& section, TStrings* Strings, bool withValues) {
    Strings->BeginUpdate();
    Strings->Clear();
    if (TIniData::Section* s = d.FindSection(section)) {
        for (const TIniData::Line& l : s->Lines)
            if (l.IsEntry) Strings->Add(withValues ? l.Key + "=" + l.Value : l.Key);
    }
    Strings->EndUpdate();
}

void ListSections(TIniData& d, TStrings* Strings) {
    Strings->BeginUpdate();
    Strings->Clear();
    for (const TIniData::Section& s : d.Sections) Strings->Add(s.Name);
    Strings->EndUpdate();
}

// Default stands in only for a missing entry; one with nothing after the sign gives its empty
// value.
String ReadFrom(TIniData& d, const String& section, const String& ident, const String& Default) {
    TIniData::Line* l = TIniData::FindEntry(d.FindSection(section), ident);
    return l != nullptr ? l->Value : Default;
}

}  // namespace

// ---- TCustomIniFile

int TCustomIniFile::ReadInteger(const String& Section, const String& Ident, int Default) {
    // A missing entry comes back as empty text and, like other text that is no number, ends in
    // Default.
    return StrToIntDef(ReadString(Section, Ident, String()), Default);
}

void TCustomIniFile::WriteInteger(const String& Section, const String& Ident, int Value) {
    WriteString(Section, Ident, IntToStr(Value));
}

bool TCustomIniFile::ReadBool(const String& Section, const String& Ident, bool Default) {
    // Default travels as 1 or 0 through ReadInteger, so a value such as "yes", which is no number,
    // gives Default and not false.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const String& Section, const String& Ident, bool Value) {
    WriteString(Section, Ident, Value ? "1" : "0");
}

double TCustomIniFile::ReadFloat(const String& Section, const String& Ident, double Default) {
    return StrToFloatDef(ReadString(Section, Ident, String()), Default);
}

void TCustomIniFile::WriteFloat(const String& Section, const String& Ident, double Value) {
    WriteString(Section, Ident, FloatToStr(Value));
}

TDateTime TCustomIniFile::ReadDate(const String& Section, const String& Ident, TDateTime Default) {
    TDateTime value;
    // The parsed value is used only when the conversion succeeds; the time and date-time reads
    // below work the same way.
    return TryStrToDate(ReadString(Section, Ident, String()), value) ? value : Default;
}

void TCustomIniFile::WriteDate(const String& Section, const String& Ident, TDateTime Value) {
    WriteString(Section, Ident, DateToStr(Value));
}

TDateTime TCustomIniFile::ReadTime(const String& Section, const String& Ident, TDateTime Default) {
    TDateTime value;
    return TryStrToTime(ReadString(Section, Ident, String()), value) ? value : Default;
}

void TCustomIniFile::WriteTime(const String& Section, const String& Ident, TDateTime Value) {
    WriteString(Section, Ident, TimeToStr(Value));
}

TDateTime TCustomIniFile::ReadDateTime(const String& Section, const String& Ident, TDateTime Default) {
    TDateTime value;
    return TryStrToDateTime(ReadString(Section, Ident, String()), value) ? value : Default;
}

void TCustomIniFile::WriteDateTime(const String& Section, const String& Ident, TDateTime Value) {
    WriteString(Section, Ident, DateTimeToStr(Value));
}

// Judges by the listed names, so a section without entries counts as missing here. Both stores
// override this and look for the section itself.
bool TCustomIniFile::SectionExists(const String& Section) {
    TStringList names;
    ReadSection(Section, &names);
    return names.Count() > 0;
}

bool TCustomIniFile::ValueExists(const String& Section, const String& Ident) {
    TStringList names;
    ReadSection(Section, &names);
    return names.IndexOf(Ident) >= 0;
}

// ---- TMemIniFile

TMemIniFile::TMemIniFile(const String& AFileName) : TCustomIniFile(AFileName), FData(std::make_unique<TIniData>()) {
    FData->Load(AFileName);
}

TMemIniFile::~TMemIniFile() = default;

String TMemIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
    return ReadFrom(*FData, Section, Ident, Default);
}

void TMemIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
    FData->Write(Section, Ident, Value);
}

void TMemIniFile::ReadSection(const String& Section, TStrings* Strings) { ListSection(*FData, Section, Strings, false); }

void TMemIniFile::ReadSections(TStrings* Strings) { ListSections(*FData, Strings); }

void TMemIniFile::ReadSectionValues(const String& Section, TStrings* Strings) {
    ListSection(*FData, Section, Strings, true);
}

void TMemIniFile::EraseSection(const String& Section) { FData->Erase(Section); }

void TMemIniFile::DeleteKey(const String& Section, const String& Ident) { FData->DeleteKey(Section, Ident); }

bool TMemIniFile::SectionExists(const String& Section) { return FData->FindSection(Section) != nullptr; }

bool TMemIniFile::ValueExists(const String& Section, const String& Ident) {
    return TIniData::FindEntry(FData->FindSection(Section), Ident) != nullptr;
}

// The model is kept when saving fails, so the caller can try again or choose another name with
// Rename.
void TMemIniFile::UpdateFile() {
    String error;
    if (!FData->Save(FFileName, error)) throw EIniFileException(error);
}

void TMemIniFile::Clear() { FData->Clear(); }

void TMemIniFile::GetStrings(TStrings* List) { List->SetText(FData->Render()); }

// Replaces the whole contents in memory; the file stays as it is until UpdateFile.
void TMemIniFile::SetStrings(TStrings* List) { FData->Parse(List->Text()); }

void TMemIniFile::Rename(const String& AFileName, bool Reload) {
    FFileName = AFileName;
    if (Reload)
        FData->Load(AFileName);
    else
        FData->ReadError = 0;  // what is in memory is meant for the new file
}

int TMemIniFile::ReadError() const { return FData->ReadError; }

// ---- TIniFile

TIniFile::TIniFile(const String& AFileName) : TCustomIniFile(AFileName), FData(std::make_unique<TIniData>()) {
    FData->Load(AFileName);
}

TIniFile::~TIniFile() = default;

void TIniFile::Refresh() {
    // After a failed reading the file is tried again each time, even with an unchanged stamp,
    // since the cause, such as a lock held by another program, can pass without altering the file.
    if (FData->ReadError != 0 || FData->ChangedOnDisk(FFileName)) FData->Load(FFileName);
}

int TIniFile::ReadError() const { return FData->ReadError; }

void TIniFile::Save() {
    String error;
    if (!FData->Save(FFileName, error)) {
        // What is in memory follows the file again, so a failed write changes nothing.
        FData->Load(FFileName);
        // The text was filled in before the reload, so it still gives the reason of the failed
        // write.
        throw EIniFileException(error);
    }
}

String TIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
    Refresh();
    return ReadFrom(*FData, Section, Ident, Default);
}

void TIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
    // Saving writes the whole model, so changes made to the file by others have to be read in
    // first or they would be overwritten.
    Refresh();
    FData->Write(Section, Ident, Value);
    Save();
}

void TIniFile::ReadSection(const String& Section, TStrings* Strings) {
    Refresh();
    ListSection(*FData, Section, Strings, false);
}

void TIniFile::ReadSections(TStrings* Strings) {
    Refresh();
    ListSections(*FData, Strings);
}

void TIniFile::ReadSectionValues(const String& Section, TStrings* Strings) {
    Refresh();
    ListSection(*FData, Section, Strings, true);
}

void TIniFile::EraseSection(const String& Section) {
    Refresh();
    // Leaving here avoids rewriting the file, and a possible exception, when there is nothing to
    // remove; DeleteKey does the same.
    if (FData->FindSection(Section) == nullptr) return;
    FData->Erase(Section);
    Save();
}

void TIniFile::DeleteKey(const String& Section, const String& Ident) {
    Refresh();
    if (TIniData::FindEntry(FData->FindSection(Section), Ident) == nullptr) return;
    FData->DeleteKey(Section, Ident);
    Save();
}

bool TIniFile::SectionExists(const String& Section) {
    Refresh();
    return FData->FindSection(Section) != nullptr;
}

bool TIniFile::ValueExists(const String& Section, const String& Ident) {
    Refresh();
    return TIniData::FindEntry(FData->FindSection(Section), Ident) != nullptr;
}

// Nothing is left to do, as each change was saved when it was made.
void TIniFile::UpdateFile() {}
