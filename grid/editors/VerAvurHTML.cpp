// The HTML table: its text, and the file around it.
#include "grid/editors/VerAvurHTML.h"

#include "grid/VerObjHTMLSettings.h"
#include "grid/VerUtilText.h"
#include "grid/Zozuzori.h"
#include "grid/editors/VerAvurFileSupport.h"
#include "platform/gfx/Brushes.h"
#include "platform/gfx/Font.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/TextFiles.h"
#include "platform/sys/Shell.h"
#include "platform/win/Windows.h"

namespace {

// Tells whether Part occurs anywhere in S, with case counting. HTMLAddress uses it to spot text
// that already holds a closing tag.
bool HTMLHas(const String& S, const char* Part) { return S.find(Part) != String::npos; }

String HTMLReplaced(const String& S, const String& Find, const String& By) {
    return StringReplace(S, Find, By, TReplaceFlags{rfReplaceAll});
}

// A colour as six hexadecimal digits, red first, of what it paints.
String HTMLColorOf(TColor Color) { return HTMLColor(TColor(ColorToRGB(Color))); }

// An attribute with its value; quoted always in XHTML, where HTML has it bare.
String HTMLAttribute(const char* Name, const String& Value, bool Quote) {
    // Value goes in as given, without escaping, so callers pass only values that need none. A
    // width of 80 gives width="80" with Quote and width=80 without, each with a leading space so
    // attributes can be joined directly.
    return String(" ") + Name + "=" + (Quote ? "\"" + Value + "\"" : Value);
}

// What a cell looks like, as the cell painting computes it on screen.
struct THTMLCellLook {
    TAlignment HA = taLeftJustify;
    TVAlignment VA = vtaTop;
    // clNone in a colour field stands for no colour of its own, and the row writers test FontColor
    // against it before they open a font tag.
    TColor Brush = clNone;
    TColor FontColor = clNone;
    TFontStyles Style;
    String FontName;
};

// Asks the grid for the cell's look through scratch objects. State stays empty, so the cell is
// asked for without any selected or focused state; ColorTo and WordWrapped only satisfy the call
// and are dropped. Both font colours go through ColorToRGB before they are compared, so a system
// colour and a plain colour of the same value count as equal.
THTMLCellLook HTMLCellLook(TRedIzevozUvuv& Grid, int ACol, int ARow) {
    TBrush Brush;
    TFont Font;
    TColor ColorTo = clNone;
    TGridDrawState State;
    bool WordWrapped = false;
    THTMLCellLook Look;
    Grid.GetVisualProperties(ACol, ARow, State, false, false, true, &Brush, ColorTo, &Font, Look.HA, Look.VA,
                             WordWrapped);
    Look.Brush = Brush.Color();
    // A colour the cell shares with the grid's normal look is no colour of its own.
    if (ColorToRGB(Font.Color()) != ColorToRGB(Grid.Font()->Color())) Look.FontColor = Font.Color();
    Look.Style = Font.Style();
    Look.FontName = Font.Name();
    return Look;
}

// Left gives no attribute because browsers align table cells left by default.
String HTMLAlign(TAlignment HA) {
    if (HA == taRightJustify) return " align=\"right\"";
    if (HA == taCenter) return " align=\"center\"";
    return "";
}

// Only top and bottom are written; the middle is the browser's default for a cell.
String HTMLVAlign(TVAlignment VA) {
    if (VA == vtaTop) return " valign=\"top\"";
    if (VA == vtaBottom) return " valign=\"bottom\"";
    return "";
}

String HTMLStyleOpen(TFontStyles Style) {
    String S;
    if (Style.contains(fsBold)) S += "<b>";
    if (Style.contains(fsItalic)) S += "<i>";
    if (Style.contains(fsUnderline)) S += "<u>";
    return S;
}

// Closes in the reverse order of HTMLStyleOpen so that the tags nest: bold with underline gives
// <b><u>text</u></b>. A style added to one function must be added to the other in the mirrored
// place.
String HTMLStyleClose(TFontStyles Style) {
    String S;
    if (Style.contains(fsUnderline)) S += "</u>";
    if (Style.contains(fsItalic)) S += "</i>";
    if (Style.contains(fsBold)) S += "</b>";
    return S;
}

// colspan and rowspan of the base cell of a merged range.
String HTMLSpans(TRedIzevozUvuv& Grid, int ACol, int ARow) {
    if (!Grid.IsMergedCell(ACol, ARow)) return "";
    const TPoint Span = Grid.CellSpan(ACol, ARow);
    String S;
    // CellSpan counts the cells beyond the base cell, so a Span.X of 2 becomes colspan="3", and 0
    // needs no attribute.
    if (Span.X > 0) S += " colspan=\"" + IntToStr(Span.X + 1) + "\"";
    if (Span.Y > 0) S += " rowspan=\"" + IntToStr(Span.Y + 1) + "\"";
    return S;
}

// With URLShow, an address becomes a link showing the address or the part after its
// scheme; a text that already holds markup stays as it is.
String HTMLAddress(TRedIzevozUvuv& Grid, const String& Text) {
    if (!Grid.URLShow() || HTMLHas(Text, "</")) return Text;
    auto Link = [&](size_t After) {
        const String Shown = Grid.URLFull() ? Text : Text.substr(After, 255);
        return "<a href=\"" + HTMLReplaced(Text, "\"", "&quot;") + "\">" + Shown + "</a>";
    };
    String Result = Text;
    if (size_t P = Text.find("://"); P != String::npos) Result = Link(P + 3);
    // Searches Text again, not Result, so when both marks occur this link replaces the first one
    // instead of wrapping it.
    if (size_t P = Text.find("mailto:"); P != String::npos) Result = Link(P + 7);
    return Result;
}

// Builds the table as one growing string. Text sets the first row and column from
// ExportFixedCells, then calls Prolog, HeaderRow if there is a fixed row to show, and BodyRow for
// the rest; all of them append through Line. FColOffset and FHeader must be set before the row
// methods run, since these read them. FText is not cleared, so an object serves for one call of
// Text.
class THTMLTable {
public:
    explicit THTMLTable(TRedIzevozUvuv& Grid)
        : FGrid(Grid), FSettings(*Grid.HTMLSettings()), FXHTML(FSettings.XHTML()),
          FBreak(FXHTML ? "<br/>" : "<br>") {}

    String Text();

private:
    void Prolog();
    void HeaderRow();
    void BodyRow(int ARow);
    String NoWrap() const;
    String Width(int Index) const;
    // Takes the row first, unlike the helpers above, and sends the column through RemapCol before
    // the text is fetched.
    String CellText(int ARow, int ACol) const { return ExportedText(FGrid, FGrid.RemapCol(ACol), ARow); }
    void Line(const String& S) { FText += S + "\r\n"; }

    TRedIzevozUvuv& FGrid;
    THTMLSettings& FSettings;
    // Members are initialised in the order of declaration: FXHTML reads FSettings and FBreak reads
    // FXHTML, so these three must keep their order.
    const bool FXHTML;
    const String FBreak;
    int FColOffset = 0;
    bool FHeader = false;
    String FText;
};

String THTMLTable::NoWrap() const {
    if (FGrid.WordWrap()) return "";
    return FXHTML ? " nowrap=\"nowrap\"" : " nowrap";
}

// Columns beyond the end of the ColWidths list get no width attribute, so the list may be shorter
// than the grid.
String THTMLTable::Width(int Index) const {
    TIntList* Widths = FSettings.ColWidths();
    if (Index < 0 || Index >= Widths->Count()) return "";
    return HTMLAttribute("width", IntToStr((*Widths)[Index]), FXHTML);
}

void THTMLTable::Prolog() {
    if (FXHTML) {
        Line("<?xml version=\"1.0\" encoding=\"windows-1251\"?>");
        Line("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"");
        Line("\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">");
        Line("<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">");
    }
    if (!FSettings.PrefixTag().empty()) Line(FSettings.PrefixTag());
    // TableStyle is put among the table's attributes as it stands, so it has to hold complete
    // attributes, not bare style rules.
    const String Style = FSettings.TableStyle().empty() ? String() : " " + FSettings.TableStyle() + " ";
    Line("<table border=\"" + IntToStr(FSettings.BorderSize()) + "\" cellspacing=\"" +
         IntToStr(FSettings.CellSpacing()) + "\" cellpadding=\"" + IntToStr(FSettings.CellPadding()) + "\" " +
         Style + " width=\"" + IntToStr(FSettings.Width()) + "%\">");
}

void THTMLTable::HeaderRow() {
    Line("<tr>");
    for (int c = FColOffset; c < FGrid.ColCount(); ++c) {
        // Cells covered by a merged range are skipped; the colspan and rowspan of their base cell
        // take their place.
        if (!FGrid.IsBaseCell(c, 0)) continue;
        String Text = CellText(0, c);
        if (FXHTML) Text = HTMLReplaced(Text, "\r", FBreak);
        else Text = HTMLLineBreaks(Text);
        Text = HTMLAddress(FGrid, Text);
        if (Text.empty()) Text = FBreak;
        const THTMLCellLook Look = HTMLCellLook(FGrid, c, 0);
        String FontOpen, FontClose;
        if (Look.FontColor != clNone && FSettings.SaveColor()) {
            FontOpen = "<font color=\"#" + HTMLColorOf(Look.FontColor) + "\">";
            FontClose = "</font>";
        }
        const TFontStyles Style = FSettings.SaveFonts() ? Look.Style : TFontStyles{};
        // The background is the grid's FixedColor whatever the cell's own brush is, and does not
        // depend on SaveColor. The font tag sits inside the style tags here, and both are closed
        // in reverse.
        Line("<td" + NoWrap() + HTMLAlign(Look.HA) + " bgcolor=\"#" + HTMLColorOf(FGrid.FixedColor()) + "\"" +
             HTMLVAlign(Look.VA) + Width(c) + HTMLSpans(FGrid, c, 0) + ">" + HTMLStyleOpen(Style) + FontOpen + Text +
             FontClose + HTMLStyleClose(Style) + "</td>");
    }
    Line("</tr>");
}

void THTMLTable::BodyRow(int ARow) {
    // Tells the grid which row is starting before any text of that row is fetched.
    FGrid.ExportNotification(esExportNewRow, ARow);
    Line("<tr>");
    for (int c = FColOffset; c < FGrid.ColCount(); ++c) {
        if (!FGrid.IsBaseCell(c, ARow)) continue;
        String Text = CellText(ARow, c);
        // The order of these steps matters. Special characters are converted first, so the
        // entities, breaks and link tags added afterwards don't pass through FixMarkup. Spaces are
        // replaced before HTMLAddress, because the link tag holds a space of its own that must
        // remain.
        if (FSettings.ConvertSpecialChars()) Text = FixMarkup(Text);
        if (FSettings.NonBreakingText()) Text = HTMLReplaced(Text, " ", FXHTML ? "&#160;" : "&nbsp;");
        Text = HTMLReplaced(Text, "\r", FBreak);
        Text = HTMLAddress(FGrid, Text);
        // Judged after the replacements: a cell of two spaces is blank as it stands, but with
        // NonBreakingText it holds two entities and is written as text.
        const bool Blank = Trim(Text).empty();

        const THTMLCellLook Look = HTMLCellLook(FGrid, c, ARow);
        const bool FixedCell = ARow < FGrid.FixedRows() || c < FGrid.FixedCols();
        // A fixed cell starts from FixedColor and any other from none. With SaveColor the cell's
        // brush takes over, for an ordinary cell only if it differs from the grid's colour; a
        // white cell in a white grid thus gets no bgcolor.
        TColor Background = FixedCell ? FGrid.FixedColor() : clNone;
        if (FSettings.SaveColor() && (FixedCell || ColorToRGB(Look.Brush) != ColorToRGB(FGrid.Color())))
            Background = Look.Brush;

        const bool Coloured = Look.FontColor != clNone && FSettings.SaveColor();
        String FontOpen;
        if (!FSettings.SaveFonts()) {
            if (Coloured) FontOpen = "<font color=\"#" + HTMLColorOf(Look.FontColor) + "\">";
        } else {
            const String ColorPart = Coloured ? "color=\"#" + HTMLColorOf(Look.FontColor) + "\"" : String();
            // The face is named only where it differs from the grid's font, and the tag is left
            // out when neither colour nor face is needed.
            const String FacePart = Look.FontName != FGrid.Font()->Name() ? "face=\"" + Look.FontName + "\"" : String();
            if (!ColorPart.empty() || !FacePart.empty()) FontOpen = "<font " + ColorPart + " " + FacePart + ">";
        }
        const String FontClose = FontOpen.empty() ? String() : String("</font>");
        const TFontStyles Style = FSettings.SaveFonts() ? Look.Style : TFontStyles{};

        // A blank cell shows just a line break, so alignment is omitted.
        const String Aligns = Blank ? String() : HTMLAlign(Look.HA) + HTMLVAlign(Look.VA);
        const String BgColor = Background != clNone ? " bgcolor=\"#" + HTMLColorOf(Background) + "\"" : String();
        // Widths are written in the header row if there is one, otherwise in every body row. The
        // index counts from the first exported column: with one fixed column left out, column 1
        // takes width 0.
        const String CellWidth = FHeader ? String() : Width(c - FColOffset);
        Line("<td" + HTMLSpans(FGrid, c, ARow) + NoWrap() + Aligns + BgColor + CellWidth + ">" + FontOpen +
             HTMLStyleOpen(Style) + (Blank ? FBreak : Text) + HTMLStyleClose(Style) + FontClose + "</td>");
    }
    Line("</tr>");
}

String THTMLTable::Text() {
    const bool Fixed = FGrid.ExportFixedCells();
    FColOffset = Fixed ? 0 : FGrid.FixedCols();
    int FirstRow = Fixed ? 0 : FGrid.FixedRows();
    Prolog();
    // The header exists only when fixed cells are exported, so FColOffset is 0 there and HeaderRow
    // can use the column itself as the width index. With two fixed rows, row 0 goes to HeaderRow
    // and row 1 to BodyRow, which colours it as fixed.
    FHeader = FGrid.FixedRows() > 0 && Fixed;
    if (FHeader) {
        HeaderRow();
        FirstRow = 1;
    }
    {
        // The block keeps Run alive for the body rows alone; it is destroyed before the table is
        // closed.
        TExportRun Run(FGrid);
        for (int r = FirstRow; r < FGrid.RowCount(); ++r) BodyRow(r);
    }
    Line("</table>");
    if (!FSettings.SuffixTag().empty()) Line(FSettings.SuffixTag());
    if (FXHTML) Line("</html>");
    return FText;
}

// The lines of a header or footer file; one that cannot be opened gives none.
void CopyHTMLLines(TextFile& Out, const String& FileName) {
    if (FileName.empty()) return;
    TextFile In;
    if (!OpenText(In, FileName)) return;
    String Line;
    while (!Eof(In)) {
        ReadLn(In, Line);
        WriteLn(Out, Line);
    }
    CloseFile(In);
}

}  // namespace

String SaveToHTMLString(TRedIzevozUvuv& Grid) { return THTMLTable(Grid).Text(); }

void SaveToHTML(TRedIzevozUvuv& Grid, const String& FileName) { OutputToHTML(Grid, FileName, false); }

void AppendToHTML(TRedIzevozUvuv& Grid, const String& FileName) { OutputToHTML(Grid, FileName, true); }

void OutputToHTML(TRedIzevozUvuv& Grid, const String& FileName, bool Append) {
    THTMLSettings& Settings = *Grid.HTMLSettings();
    TextFile F;
    if (Append) AppendText(F, FileName, "Cannot Create file ");
    else CreateText(F, FileName, "Cannot Create file ");
    CopyHTMLLines(F, Settings.HeaderFile());
    Write(F, SaveToHTMLString(Grid));
    // The table's text already ends in CR LF, so this adds the empty line before the footer.
    WriteLn(F);
    CopyHTMLLines(F, Settings.FooterFile());
    // Closed before the preview, so that the program opening the file finds it fully written.
    CloseFile(F);
    if (Settings.AutoPreview()) ShellExecute(nullptr, "open", FileName.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
