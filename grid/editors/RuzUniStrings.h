#pragma once
// Lists of wide (UTF-16) strings with objects: the abstract TWideStrings with its text,
// comma text and name=value forms, and its narrow view AnsiStrings, through which a
// narrow list reads and fills it.
#include <memory>

#include "platform/rtl/Collation.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Types.h"

class TWideStrings;

// The narrow view of a wide list: each entry converted to Windows-1251 and back.
class TAnsiStringsForWideStrings : public TStrings {
public:
    explicit TAnsiStringsForWideStrings(TWideStrings* Wide) : FWide(Wide) {}
    int Count() const override;
    void Insert(int Index, const String& S) override;
    void Delete(int Index) override;
    void Clear() override;

protected:
    String Get(int Index) const override;

private:
    TWideStrings* FWide;
};

class TWideStrings : public TPersistent {
public:
    TWideStrings();
    ~TWideStrings() override;

    virtual WideString Get(int Index) const = 0;
    virtual int GetCapacity() const { return GetCount(); }
    virtual int GetCount() const = 0;
    virtual TObject* GetObject(int Index) const {
        (void)Index;
        return nullptr;
    }
    virtual WideString GetTextStr() const;
    virtual void Put(int Index, const WideString& S);
    virtual void PutObject(int Index, TObject* AObject) {
        (void)Index;
        (void)AObject;
    }
    virtual void SetCapacity(int NewCapacity) { (void)NewCapacity; }
    virtual void SetTextStr(const WideString& Value);
    virtual void SetUpdateState(bool Updating) { (void)Updating; }
    virtual void SetLanguage(LCID Value) { FLanguage = Value; }
    virtual int Add(const WideString& S);
    virtual int AddObject(const WideString& S, TObject* AObject);
    virtual void AddStrings(TStrings* Strings);
    virtual void AddStrings(TWideStrings* Strings);
    virtual void Clear() = 0;
    virtual void Delete(int Index) = 0;
    virtual void Exchange(int Index1, int Index2);
    // A new zero-terminated copy of Text; free it with WideStrDispose.
    virtual char16_t* GetText() const;
    virtual int IndexOf(const WideString& S) const;
    virtual void Insert(int Index, const WideString& S) = 0;
    virtual void Move(int CurIndex, int NewIndex);
    virtual void SetText(const char16_t* Text);

    void Assign(TPersistent* Source) override;
    void AssignTo(TPersistent* Dest) override;
    // Stored as "WideStrings" when not empty.
    void DefineProperties(TFiler* Filer) override;

    int Append(const WideString& S) { return Add(S); }
    void BeginUpdate();
    void EndUpdate();
    bool Equals(TWideStrings* Strings) const;
    // Raises EStringListError with the message, "%d" filled with Data.
    [[noreturn]] static void Error(const char* Msg, int Data);
    void InsertObject(int Index, const WideString& S, TObject* AObject);
    int IndexOfName(const WideString& Name) const;
    int IndexOfObject(TObject* AObject) const;

    WideString Strings(int Index) const { return Get(Index); }
    void SetStrings(int Index, const WideString& S) { Put(Index, S); }
    TObject* Objects(int Index) const { return GetObject(Index); }
    void SetObjects(int Index, TObject* AObject) { PutObject(Index, AObject); }
    int Count() const { return GetCount(); }
    int Capacity() const { return GetCapacity(); }
    WideString Text() const { return GetTextStr(); }
    void SetTextValue(const WideString& Value) { SetTextStr(Value); }
    WideString GetCommaText() const;
    void SetCommaText(const WideString& Value);
    WideString CommaText() const { return GetCommaText(); }
    WideString GetName(int Index) const;
    WideString Names(int Index) const { return GetName(Index); }
    WideString GetValue(const WideString& Name) const;
    void SetValue(const WideString& Name, const WideString& Value);
    WideString Values(const WideString& Name) const { return GetValue(Name); }
    LCID Language() const { return FLanguage; }
    TStrings* AnsiStrings() const { return FAnsiStrings.get(); }
    void SetAnsiStrings(TStrings* Value);

private:
    std::unique_ptr<TAnsiStringsForWideStrings> FAnsiStrings;
    int FUpdateCount = 0;
    LCID FLanguage;
};

// Wide-text comparison ignoring letter case under Locale: negative, 0 or positive.
int CompareWideTextNT(const WideString& S1, const WideString& S2, LCID Locale);
// The same comparison made on the texts in the locale's narrow code page.
int CompareWideTextAnsi(const WideString& S1, const WideString& S2, LCID Locale);
// The locale's default narrow code page; the system's when the locale names none.
unsigned LocaleCodePage(LCID Locale);
// Zero-terminated wide buffers: the size in bytes is kept in front of the characters.
char16_t* WideStrAlloc(size_t Size);
void WideStrDispose(char16_t* Str);
size_t WideStrLen(const char16_t* Str);
// Copies Count characters (the areas may overlap); answers Dest.
char16_t* WideStrMove(char16_t* Dest, const char16_t* Source, size_t Count);
// A copy made by WideStrAlloc; null for a null text.
char16_t* WideStrNew(const char16_t* Str);
// The first Chr in Str (the terminating zero counts), or null.
char16_t* WideStrScan(char16_t* Str, char16_t Chr);
// The terminating zero of Str.
char16_t* WideStrEnd(char16_t* Str);
WideString WideQuotedStr(const WideString& S, char16_t Quote);
// The text quoted at Src with doubled quotes made single; Src moves past the closing
// quote (to the end when it is missing). Empty, Src unmoved, when Src holds no quote.
WideString WideExtractQuotedStr(const char16_t*& Src, char16_t Quote);
