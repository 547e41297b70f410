#pragma once
// A minimal rich edit: a memo whose characters each have a format (face, size, style,
// colour). Its lines load and save rich text through streams, the selection's format
// is read and set through SelAttributes, and it renders a range of its text onto any
// device context (EM_FORMATRANGE) and reports the size its content needs
// (EN_REQUESTRESIZE).
#include <map>
#include <memory>

#include "platform/ui/controls/Memo.h"
#include "platform/ui/controls/RichText.h"

struct CHARRANGE {
    LONG cpMin = 0;
    LONG cpMax = 0;
};
// A range of text to render or measure; rc and rcPage are in twips (1440 per inch).
struct FORMATRANGE {
    HDC hdc = nullptr;
    HDC hdcTarget = nullptr;
    TRect rc;
    TRect rcPage;
    CHARRANGE chrg;
};
struct REQRESIZE {
    NMHDR nmhdr;
    TRect rc;
};
enum : DWORD { ENM_CHANGE = 0x00000001, ENM_REQUESTRESIZE = 0x00040000, ENM_SELCHANGE = 0x00080000 };

class TCustomRichEdit;
enum TAttributeType : int { atSelected, atDefaultText };

// The format of the selection (or of the text typed next), or the edit's default format.
class TTextAttributes : public TPersistent {
public:
    TTextAttributes(TCustomRichEdit* RichEdit, TAttributeType Type) : FRichEdit(RichEdit), FType(Type) {}
    TColor Color() const;
    void SetColor(TColor Value);
    String Name() const;
    void SetName(const String& Value);
    int Size() const;
    void SetSize(int Value);
    int Height() const;  // pixels at 96 per inch
    void SetHeight(int Value);
    TFontStyles Style() const;
    void SetStyle(TFontStyles Value);
    void Assign(TPersistent* Source) override;

private:
    TRichFormat Get() const;
    void Set(const TRichFormat& Format);
    TCustomRichEdit* FRichEdit;
    TAttributeType FType;
};

using TRichEditResizeEvent = std::function<void(TObject* Sender, const TRect& Rect)>;

class TCustomRichEdit : public TCustomMemo {
public:
    explicit TCustomRichEdit(TComponent* AOwner);
    ~TCustomRichEdit() override;

    // The lines; loading and saving through streams reads and writes rich text unless
    // PlainText is set.
    TStrings* Lines() { return FRichLines.get(); }
    bool PlainText() const { return FPlainText; }
    void SetPlainText(bool Value) { FPlainText = Value; }
    TTextAttributes* SelAttributes() { return &FSelAttributes; }
    TTextAttributes* DefAttributes() { return &FDefAttributes; }
    // The content as runs of one format each.
    TRichText RichText();
    void SetRichText(const TRichText& Value);

    TNotifyEvent OnSelectionChange;
    TRichEditResizeEvent OnResizeRequest;

protected:
    friend class TTextAttributes;
    void WndProc(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;
    void PaintWindow(HDC DC) override;
    virtual void RequestSize(const TRect& Rect);
    virtual void SelectionChange();

private:
    struct Segment {
        int Start, Count, Format, X;
    };
    struct Line {
        std::vector<Segment> Segments;
        int Start = 0, End = 0, Width = 0, Height = 0, Ascent = 0;
    };
    // Brings the formats in step with a text changed in one stretch.
    void Reconcile();
    int FormatIndex(const TRichFormat& Format);
    HFONT FontOf(int Format);
    std::vector<Line> Layout(int Width, bool Wrap, int From, int To);
    int Render(HDC DC, const TRect& Area, int From, int To);
    void SendRequestResize();

    std::unique_ptr<TStrings> FRichLines;
    TTextAttributes FSelAttributes{this, atSelected};
    TTextAttributes FDefAttributes{this, atDefaultText};
    std::vector<TRichFormat> FFormats;      // the distinct formats in use
    std::map<int, std::unique_ptr<TFont>> FFonts;
    std::vector<int> FCharFormats;           // per character, an index into FFormats
    String FKnownText;                       // the text FCharFormats describes
    int FInsertFormat = 0;                   // the format of text typed next
    int FLastSelStart = 0, FLastSelLength = 0;
    bool FPlainText = false;
    DWORD FEventMask = 0;
    TColor FBackground;
};

class TRichEdit : public TCustomRichEdit {
public:
    explicit TRichEdit(TComponent* AOwner) : TCustomRichEdit(AOwner) {}
};
