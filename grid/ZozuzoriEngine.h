#pragma once
// Inside the markup engine: the state of one HTMLDrawEx call and the passes over its
// lines. Zozuzori.cpp holds the entry and the helpers, ZozuzoriLayout.cpp the lines
// and text runs, ZozuzoriTags.cpp the tags.
#include <memory>

#include "grid/Zozuzori.h"
#include "platform/gfx/Brushes.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/FontObject.h"

class THTMLPicture;
class TCanvas;

// What a pass keeps from line to line. The measuring and the drawing pass each keep
// their own; a line's drawing pass starts from the state its measuring pass started from.
struct THTMLPassState {
    THTMLPassState() : Font(std::make_unique<TFont>()) {}
    THTMLPassState(const THTMLPassState& Other);
    THTMLPassState& operator=(const THTMLPassState& Other);

    std::unique_ptr<TFont> Font;  // the pass's current font
    bool Sub = false, Sup = false;
    bool Shadow = false, Hidden = false, Error = false, ParaBackground = false;
    int Align = 0;                // left 0, right 1, centre 2
    int Indent = 0;
    int ListLevel = 0;
    bool AnchorOpen = false;
    String Anchor;
    int AnchorStart = 0, AnchorTop = 0;
    bool AnchorHit = false;       // the open anchor's text was hit on this line
    int AnchorCount = 0, ImageCount = 0;
    TColor HiFontColor = clNone, HiBrushColor = clNone;
    TColor FontBrushColor = clNone, ParaBrushColor = clNone;
    TColor HoverBrushColor = clNone, HoverFontColor = clNone;
    TColor ParaColor = clNone;
    bool FocusOpen = false;       // the focused anchor's rectangle is being drawn
    TRect FocusRect;
};

// What the measuring pass of a line finds.
struct THTMLLine {
    String Markup;                // the line's text and tags, as consumed
    int Width = 0, Height = 0, SubExtra = 0, SupExtra = 0, Raise = 0;
    bool ItemOnLine = false;      // a list item already stands on the line
    bool AnchorTextHit = false;   // the point lies on anchor text of the line
};

class THTMLEngine {
public:
    THTMLEngine(TCanvas* Canvas, const TRect& Rect);
    ~THTMLEngine();

    // Arguments of the call.
    TImageList* Images = nullptr;
    int XPos = 0, YPos = 0, FocusLink = -1, HoverLink = 0, ShadowOffset = 1;
    bool CheckHotSpot = false, CheckHeight = false, Print = false, Selected = false, Blink = true;
    bool HoverStyle = false, WordWrap = true, Down = false;
    bool MirrorAlignment = false;  // left and right paragraph alignments change places
    double ResFactor = 1.0;
    TColor URLColor = clBlue, HoverColor = clNone, HoverFontColor = clNone, ShadowColor = 0x808080;
    THTMLPictureCache* PictureCache = nullptr;
    TPictureContainer* PictureContainer = nullptr;
    HWND WinHandle = nullptr;

    // Outputs.
    String AnchorVal, StripVal, FocusAnchor, ControlID, ControlValue, ControlType;
    int XSize = 0, YSize = 0, HyperLinks = 0, MouseLink = -1;
    TRect HoverRect{}, ControlRect{};
    bool Result = false;

    // Lays the text out, line by line.
    void Run(String Text);

private:
    // The pass over one line (in ZozuzoriLayout.cpp). Measuring consumes the line from
    // Text and records it in Line; drawing lays Line's markup out in the placed L.
    void Pass(THTMLPassState& S, String& Text, const TRect& L, THTMLLine& Line, bool Drawing);
    // A tag at the start of Text, applied and consumed; True when it ends the line.
    // Overflow: an image or control that does not fit stays for the next line.
    bool ApplyTag(THTMLPassState& S, String& Text, const TRect& L, TRect& Work, int& P, THTMLLine& Line,
                  bool Drawing, bool& Overflow);
    bool ApplyClosingTag(THTMLPassState& S, const String& Tag, bool Painting);
    void ApplyFont(THTMLPassState& S, const String& Tag, bool Painting);
    void OpenAnchor(THTMLPassState& S, const String& Tag, const TRect& L, const TRect& Work, int P, bool Painting);
    void CloseAnchor(THTMLPassState& S, const TRect& L, const TRect& Work, int P, const THTMLLine& Line,
                     bool Painting);
    void ApplyParagraph(THTMLPassState& S, const String& Tag, const TRect& L, const THTMLLine& Line, bool Painting);
    // Images and controls: their size in W, H; False when the tag shows nothing.
    bool Image(THTMLPassState& S, const String& Tag, const TRect& L, const TRect& Work, int P, int& W, int& H,
               bool Drawing, bool Painting);
    bool Control(THTMLPassState& S, const String& Tag, const TRect& L, const TRect& Work, int P, int LineHeight,
                 int& W, int& H, bool Drawing, bool Painting);
    void Body(const String& Tag, bool Painting);
    void OpenRotated(THTMLPassState& S, const String& Tag);
    void CloseRotated();
    // A picture of the container (a name) or of the cache (an address), or null.
    THTMLPicture* FindPicture(const String& Source);

    // The canvas with the pass's font, and a rotated font when one is open.
    HDC Use(const THTMLPassState& S);
    int TextHeightOf(const THTMLPassState& S, const String& Text);
    int TextWidthOf(const THTMLPassState& S, const String& Text);
    int GhHeight(const THTMLPassState& S) { return TextHeightOf(S, "gh"); }
    int Scaled(int Size, bool Horizontal);

    TCanvas* FCanvas;
    TRect FRect;
    std::unique_ptr<TFont> FBaseFont;
    TColor FBackColor;
    TBrushStyle FBackStyle;
    unsigned FFormat = 0;
    bool FThemed = false;
    int FHoveredImage = -1;
    HFONT FRotated = nullptr;
    // The size of the last control with a width, for one whose width is no number.
    int FLastControlWidth = 0, FLastControlHeight = 0;
    bool FImageHit = false, FControlHit = false;
};
