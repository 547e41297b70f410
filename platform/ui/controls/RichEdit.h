#pragma once
// A minimal rich edit: a memo whose characters each have a format (face, size, style,
// colour, vertical offset). Its lines load and save rich text through streams, the
// selection's format is read and set through SelAttributes or EM_GETCHARFORMAT and
// EM_SETCHARFORMAT, and it renders a range of its text onto any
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

// A character format as EM_GETCHARFORMAT and EM_SETCHARFORMAT carry it: dwMask says
// which fields are meant (on reading: which are the same over the whole selection).
// yHeight and yOffset are twips; a positive offset raises the text above the baseline.
struct CHARFORMAT {
    UINT cbSize = sizeof(CHARFORMAT);
    DWORD dwMask = 0;
    DWORD dwEffects = 0;
    LONG yHeight = 0;
    LONG yOffset = 0;
    COLORREF crTextColor = 0;
    Byte bCharSet = 0;
    Byte bPitchAndFamily = 0;
    char szFaceName[32] = {};
};
enum : DWORD {
    CFM_BOLD = 0x00000001, CFM_ITALIC = 0x00000002, CFM_UNDERLINE = 0x00000004, CFM_STRIKEOUT = 0x00000008,
    CFM_OFFSET = 0x10000000, CFM_FACE = 0x20000000, CFM_COLOR = 0x40000000, CFM_SIZE = 0x80000000,
    CFE_BOLD = 0x00000001, CFE_ITALIC = 0x00000002, CFE_UNDERLINE = 0x00000004, CFE_STRIKEOUT = 0x00000008,
    CFE_AUTOCOLOR = 0x40000000,
};
// Where EM_SETCHARFORMAT applies (EM_GETCHARFORMAT: the default format or the selection's).
enum : WPARAM { SCF_DEFAULT = 0, SCF_SELECTION = 1, SCF_ALL = 4 };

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
    // Gives the characters From..To (or, for an empty range, the text typed next) the
    // fields of Format that Mask names (CFM_ bits), keeping the rest of each format.
    void ApplyFormat(int From, int To, DWORD Mask, const TRichFormat& Format);
    void GetCharFormat(WPARAM Which, CHARFORMAT& Format);
    void SetCharFormat(WPARAM Which, const CHARFORMAT& Format);
    int FormatIndex(const TRichFormat& Format);
    HFONT FontOf(int Format);
    // How many pixels a format's offset moves its text up (negative: down).
    int RisePixels(int Format) const;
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
