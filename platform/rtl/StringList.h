#pragma once
// TStrings: the abstract list of strings with an object per line, and TStringList,
// the one in memory (optionally sorted). Lines compare without regard to case,
// Cyrillic letters included, unless CaseSensitive is set.
#include <functional>
#include <vector>

#include "platform/rtl/Object.h"

class TStream;

class TStrings : public TPersistent {
public:
    // Count, Get, Put, Insert, Delete and Clear are what a list must provide.
    virtual int Count() const = 0;
    String Strings(int Index) const { return Get(Index); }
    void SetStrings(int Index, const String& S) { Put(Index, S); }
    String operator[](int Index) const { return Get(Index); }
    TObject* Objects(int Index) const { return GetObject(Index); }
    void SetObjects(int Index, TObject* AObject) { PutObject(Index, AObject); }

    virtual int Add(const String& S);
    virtual int AddObject(const String& S, TObject* AObject);
    void Append(const String& S) { Add(S); }
    virtual void AddStrings(TStrings* Strings);
    virtual void Insert(int Index, const String& S) = 0;
    void InsertObject(int Index, const String& S, TObject* AObject);
    virtual void Delete(int Index) = 0;
    virtual void Clear() = 0;
    virtual void Exchange(int Index1, int Index2);
    virtual void Move(int CurIndex, int NewIndex);
    virtual int IndexOf(const String& S) const;
    int IndexOfName(const String& Name) const;
    int IndexOfObject(TObject* AObject) const;
    bool Equals(TStrings* Strings) const;
    void Assign(TPersistent* Source) override;
    // Streams its lines as the defined property "Strings", a list of texts (Filer.h).
    void DefineProperties(TFiler* Filer) override;

    // Every line followed by CR LF; setting splits at CR LF, LF or CR.
    virtual String Text() const;
    virtual void SetText(const String& Value);
    // Lines joined by Delimiter; a line holding a blank, a control character, the
    // delimiter or the quote is quoted, with inner quotes doubled. Reading splits at
    // the delimiter and at blanks outside quotes.
    String DelimitedText() const;
    void SetDelimitedText(const String& Value);
    // DelimitedText with "," and '"'.
    String CommaText() const;
    void SetCommaText(const String& Value);
    char Delimiter() const { return FDelimiter; }
    void SetDelimiter(char Value) { FDelimiter = Value; }
    char QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(char Value) { FQuoteChar = Value; }

    // Lines of the form name=value.
    String Names(int Index) const;
    String Values(const String& Name) const;
    // A non-empty value replaces or adds the line; an empty one deletes it.
    void SetValues(const String& Name, const String& Value);
    String ValueFromIndex(int Index) const;

    // Changes between BeginUpdate and the matching EndUpdate are announced once.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    virtual void LoadFromStream(TStream* Stream);
    virtual void SaveToStream(TStream* Stream) const;
    void LoadFromFile(const String& FileName);
    void SaveToFile(const String& FileName) const;

protected:
    virtual String Get(int Index) const = 0;
    virtual void Put(int Index, const String& S);
    virtual TObject* GetObject(int Index) const;
    virtual void PutObject(int Index, TObject* AObject);
    // Called when entering (true) and leaving (false) an update bracket.
    virtual void SetUpdateState(bool Updating);
    // How two lines compare; case-insensitive here.
    virtual int CompareStrings(const String& S1, const String& S2) const;
    // Raises EStringListError with the message, "%d" filled with Data.
    [[noreturn]] static void Error(const char* Msg, int Data);

private:
    String JoinDelimited(char Delim, char Quote) const;
    void SplitDelimited(const String& Value, char Delim, char Quote);

    int FUpdateCount = 0;
    char FDelimiter = ',';
    char FQuoteChar = '"';
};

class TStringList;

enum TDuplicates : int { dupIgnore, dupAccept, dupError };

// Negative when the line at Index1 sorts before the one at Index2.
using TStringListSortCompare = std::function<int(TStringList* List, int Index1, int Index2)>;

class TStringList : public TStrings {
public:
    TStringList() = default;
    ~TStringList() override;

    int Count() const override { return static_cast<int>(FList.size()); }
    // The line at Index as the list keeps it, without a copy: valid until the list changes.
    const String& StringRef(int Index) const;
    int Add(const String& S) override;
    int AddObject(const String& S, TObject* AObject) override;
    void Insert(int Index, const String& S) override;
    void Delete(int Index) override;
    void Clear() override;
    void Exchange(int Index1, int Index2) override;
    int IndexOf(const String& S) const override;
    // Binary search of a sorted list: true when found; Index is the line or the
    // place it would go.
    virtual bool Find(const String& S, int& Index) const;
    virtual void Sort();
    virtual void CustomSort(const TStringListSortCompare& Compare);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    String Get(int Index) const override;
    void Put(int Index, const String& S) override;
    TObject* GetObject(int Index) const override;
    void PutObject(int Index, TObject* AObject) override;
    void SetUpdateState(bool Updating) override;
    int CompareStrings(const String& S1, const String& S2) const override;
    virtual void Changed();
    virtual void Changing();
    void InsertItem(int Index, const String& S, TObject* AObject);

private:
    struct Item {
        String Text;
        TObject* Object = nullptr;
    };
    void CheckIndex(int Index) const;
    void QuickSort(int L, int R, const TStringListSortCompare& Compare);

    std::vector<Item> FList;
    bool FSorted = false;
    bool FCaseSensitive = false;
    TDuplicates FDuplicates = dupIgnore;
};
