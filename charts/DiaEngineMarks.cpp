// Marks: margins, positions the user may move, per-point items, the marks' settings and
// the "Items" stream of the items.
#include "charts/DiaMarks.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/TypInfo.h"

namespace {

const TTypeInfo* MarginUnitsTypeInfo() {
    return EnumTypeInfo("TMarginUnits", {"maPercentFont", "maPercentSize", "maPixels"});
}
const TTypeInfo* MarksStyleTypeInfo() {
    return EnumTypeInfo("TSeriesMarksStyle",
                        {"smsValue", "smsPercent", "smsLabel", "smsLabelPercent", "smsLabelValue", "smsLegend",
                         "smsPercentTotal", "smsLabelPercentTotal", "smsXValue", "smsXY", "smsSeriesTitle",
                         "smsPointIndex", "smsPercentRelative"});
}
const TTypeInfo* MarksAlignTypeInfo() {
    return EnumTypeInfo("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
}
const TTypeInfo* MarksBevelTypeInfo() {
    return EnumTypeInfo("TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"});
}
const TTypeInfo* MarksShapeStyleTypeInfo() {
    return EnumTypeInfo("TChartObjectShapeStyle", {"fosRectangle", "fosRoundRectangle", "fosEllipse"});
}

} // namespace

// ---- margins

TMargins::TMargins(TDiaCustomShapeBrushPen* AShape, Integer DefaultHoriz)
    : FShape(AShape), FLeft(DefaultHoriz), FRight(DefaultHoriz), FDefaultHoriz(DefaultHoriz) {}

// Takes over the margins and their units, but neither FDefaultHoriz nor FSize. The default stays
// with this object, and the pixel sizes stay as they were until Calculate runs again. A source of
// another type is left to the base class.
void TMargins::Assign(TPersistent* Source) {
    if (auto* source = dynamic_cast<TMargins*>(Source)) {
        FLeft = source->FLeft;
        FTop = source->FTop;
        FRight = source->FRight;
        FBottom = source->FBottom;
        FUnits = source->FUnits;
        return;
    }
    TPersistent::Assign(Source);
}

// The new default also replaces both side margins, so call this before setting a left or right
// margin that has to last.
void TMargins::SetDefaultHoriz(Integer Value) {
    FDefaultHoriz = Value;
    FLeft = FRight = Value;
}

// Turns the stored margins into pixels in FSize. The stored values are not touched, so the same
// margins can be worked out again for a box or font of another size.
void TMargins::Calculate(Integer Width, Integer Height, Integer FontHeight) {
    switch (FUnits) {
    case maPercentFont: {
        // One unit is 2% of the font height. With a font height of 20, f is 0.4, so a side margin
        // of 20 becomes 8 pixels and a margin of 5 becomes 2.
        const double f = 0.02 * FontHeight;
        FSize = {Integer(Round(FLeft * f)), Integer(Round(FTop * f)), Integer(Round(FRight * f)),
                 Integer(Round(FBottom * f))};
        break;
    }
    case maPercentSize:
        // Side margins are a percentage of the width, top and bottom of the height: 10 gives 15
        // pixels across a width of 150, but 4 down a height of 40.
        FSize = {Integer(Round(FLeft * 0.01 * Width)), Integer(Round(FTop * 0.01 * Height)),
                 Integer(Round(FRight * 0.01 * Width)), Integer(Round(FBottom * 0.01 * Height))};
        break;
    case maPixels: FSize = {FLeft, FTop, FRight, FBottom}; break;
    }
}

const TPropList& TMargins::PublishedProperties() const {
    using P = TMargins;
    // Built on the first call and shared by all objects of the class, so nothing in it may depend
    // on one object. That is why Left and Right name no default here: theirs can differ per
    // object, and LeftStored and RightStored decide instead.
    static const TPropList list = TPublisher<P>(TPersistent::PublishedProperties())
                                      .Integer("Left", &P::Left, &P::SetLeft)
                                      .Stored(&P::LeftStored)
                                      .Integer("Top", &P::Top, &P::SetTop, 5)
                                      .Integer("Right", &P::Right, &P::SetRight)
                                      .Stored(&P::RightStored)
                                      .Integer("Bottom", &P::Bottom, &P::SetBottom, 5)
                                      .Ordinal("Units", MarginUnitsTypeInfo(), &P::Units, &P::SetUnits, maPercentFont)
                                      .List();
    return list;
}

// ---- positions

TSeriesMarkPosition* TSeriesMarksPositions::Get(Integer Index) const {
    // Null has two meanings here: the index is out of range, or the slot exists but no position
    // was made for it yet. Callers have to test for it in both cases.
    if (Index < 0 || Index >= Count()) return nullptr;
    return FItems[size_t(Index)].get();
}

void TSeriesMarksPositions::Pad(Integer ACount) {
    // Only grows the list. The added slots are null until Ensure fills them.
    if (Count() < ACount) FItems.resize(size_t(ACount));
}

// Makes the slot and its position when they are missing, so the result is not null. Index must be
// zero or more. The list holds pointers, so a position keeps its address when the list grows
// later.
TSeriesMarkPosition* TSeriesMarksPositions::Ensure(Integer Index) {
    Pad(Index + 1);
    auto& slot = FItems[size_t(Index)];
    if (!slot) slot = std::make_unique<TSeriesMarkPosition>();
    return slot.get();
}

// Copies the position, so the caller keeps its own object. The flag is set after the copy, so that
// whatever Assign does with it, the stored position ends up custom.
void TSeriesMarksPositions::Put(Integer Index, TSeriesMarkPosition* Position) {
    TSeriesMarkPosition* p = Ensure(Index);
    p->Assign(*Position);
    p->IsCustom = true;
}

// Drops only the flag and leaves the old coordinates in place. The next UsePosition for this index
// overwrites them with the computed ones.
void TSeriesMarksPositions::Automatic(Integer Index) {
    if (TSeriesMarkPosition* p = Get(Index)) p->IsCustom = false;
}

bool TSeriesMarksPositions::ExistCustom() const {
    for (const auto& p : FItems)
        if (p && p->IsCustom) return true;
    return false;
}

// Later positions move down by one, as the points behind them do. An index past the end is
// ignored, since the list can be shorter than the number of points.
void TSeriesMarksPositions::Delete(Integer Index) {
    if (Index >= 0 && Index < Count()) FItems.erase(FItems.begin() + Index);
}

// Puts both arrow ends at X, Y and centres the box above that point. For X 100, Y 50 and a box 40
// wide and 15 high, the top left is (80, 36), so the last row of the box is 50. IsCustom is not
// changed here.
void TSeriesMarksPositions::MoveTo(TSeriesMarkPosition* Position, Integer X, Integer Y) {
    Position->ArrowEnd = {X, Y};
    Position->ArrowStart = Position->ArrowEnd;
    Position->BoxTopLeft = {X - Position->BoxWidth / 2, Y - Position->BoxHeight + 1};
    // HasSymbol is asked first because Symbol() makes a symbol when there is none.
    if (FMarks != nullptr && FMarks->HasSymbol()) {
        TSeriesMarksSymbol* symbol = FMarks->Symbol();
        // Width and height are taken before Left and Top change, because Right and Bottom are
        // rebuilt from them. The symbol moves with the box and keeps its size.
        const Integer w = symbol->ShapeBounds.Right - symbol->ShapeBounds.Left;
        const Integer h = symbol->ShapeBounds.Bottom - symbol->ShapeBounds.Top;
        symbol->ShapeBounds.Left = Position->BoxTopLeft.X + 2;
        symbol->ShapeBounds.Top = Position->BoxTopLeft.Y + 2;
        symbol->ShapeBounds.Right = symbol->ShapeBounds.Left + w;
        symbol->ShapeBounds.Bottom = symbol->ShapeBounds.Top + h;
    }
}

// ---- items

TMarksItem::TMarksItem(TCustomDiaPanel* AOwner, TSeriesMarks* AMarks) : TDiaCustomShape(AOwner), FMarks(AMarks) {
    InitShadow(Shadow());
    // PublishedProperties names the same colour as the default of Color, so change the two
    // together.
    SetColor(clInfoBk);
}

TMarksItem::~TMarksItem() = default;

// The list is made on first use. An item whose text was never asked for has none, which TextLines
// reports as an empty string.
TStrings* TMarksItem::Text() {
    if (!FText) {
        FText = std::make_unique<TStringList>();
        // The handler holds a bare pointer to this item. That works because the item owns the
        // list, so the list does not outlive it. With a series the whole series is repainted,
        // otherwise just the item.
        FText->OnChange = [this](TObject*) {
            if (FMarks != nullptr && FMarks->Series() != nullptr) FMarks->Series()->Repaint();
            else Repaint();
        };
    }
    return FText.get();
}

String TMarksItem::TextLines() const { return FText ? FText->Text() : String(); }

void TMarksItem::Assign(TPersistent* Source) {
    if (auto* source = dynamic_cast<TMarksItem*>(Source)) {
        // Copying through Text() gives this item its own list with its own change handler. A
        // source without text removes the list here, so pointers got earlier from Text() are no
        // longer valid.
        if (source->FText) Text()->Assign(source->FText.get());
        else FText.reset();
    }
    TDiaCustomShape::Assign(Source);
}

const TPropList& TMarksItem::PublishedProperties() const {
    using P = TMarksItem;
    // The list starts from TPersistent's, not from the shape's, so each property an item should
    // stream has to be named here. A Stored call belongs to the entry just before it; keep such
    // pairs together when reordering.
    static const TPropList list = TPublisher<P>(TPersistent::PublishedProperties())
                                      .Ordinal("Bevel", MarksBevelTypeInfo(), &P::Bevel, &P::SetBevel, bvNone)
                                      .Integer("BevelWidth", &P::BevelWidth, &P::SetBevelWidth, 2)
                                      .Ordinal("Color", ColorTypeInfo(), &P::Color, &P::SetColor, clInfoBk)
                                      .Object("Font", &P::Font, &P::SetFont)
                                      .Object("Gradient", &P::Gradient, &P::SetGradient)
                                      .Stored(&P::HasGradient)
                                      .Object("Picture", &P::Picture, &P::SetPicture)
                                      .Stored(&P::HasPicture)
                                      .Object("Shadow", &P::Shadow, &P::SetShadow)
                                      .Ordinal("ShapeStyle", MarksShapeStyleTypeInfo(), &P::ShapeStyle,
                                               &P::SetShapeStyle, fosRectangle)
                                      .Str("Text", &P::TextLines, &P::SetTextLines)
                                      .Stored(&P::HasText)
                                      .Integer("Transparency", &P::Transparency, &P::SetTransparency, 0)
                                      .Boolean("Transparent", &P::Transparent, &P::SetTransparent)
                                      .Stored(&P::TransparentStored)
                                      .List();
    return list;
}

// Makes what is missing: on an empty list Get(5) leaves five null slots and one new item. Use Find
// to look without making anything. Index must be zero or more.
TMarksItem* TMarksItems::Get(Integer Index) {
    if (Count() <= Index) FItems.resize(size_t(Index) + 1);
    auto& slot = FItems[size_t(Index)];
    if (!slot) slot = std::make_unique<TMarksItem>(FMarks != nullptr ? FMarks->ParentChart() : nullptr, FMarks);
    return slot.get();
}

// Gives null for an index out of range and for an empty slot, so writing and copying can tell
// slots without settings from real items.
TMarksItem* TMarksItems::Find(Integer Index) const {
    return Index >= 0 && Index < Count() ? FItems[size_t(Index)].get() : nullptr;
}

// Frees the items but leaves the Loaded flag alone; ReadItems sets that itself.
void TMarksItems::Clear() {
    FItems.clear();
    if (FMarks != nullptr) FMarks->Repaint();
}

void TMarksItems::Delete(Integer Index) {
    if (Index >= 0 && Index < Count()) FItems.erase(FItems.begin() + Index);
}

// ---- gradient

TSeriesMarksGradient::TSeriesMarksGradient(TNotifyEvent ChangeEvent) : TDiaGradient(nullptr) {
    SetDirection(gdRightLeft);
    SetEndColor(clWhite);
    SetStartColor(clSilver);
    // Connected last, so that the starting direction and colours above do not call the owner while
    // it is still being built.
    OnChange = std::move(ChangeEvent);
}

// ---- marks

TSeriesMarks::TSeriesMarks(TSeriesHooks* ASeries)
    : TDiaCustomShape(ASeries != nullptr ? ASeries->ParentChart() : nullptr), FSeries(ASeries) {
    InitShadow(Shadow());
    FMargins = std::make_unique<TMargins>(this, 20);
    SetColor(clInfoBk);
    FVisible = false;
}

TSeriesMarks::~TSeriesMarks() = default;

void TSeriesMarks::InitShadow(TDiaShadow* AShadow) { AShadow->InitValues(0x808080, 3); }

TDiaGradient* TSeriesMarks::CreateGradient(TNotifyEvent ChangeEvent) {
    return new TSeriesMarksGradient(std::move(ChangeEvent));
}

// Passes the chart on to the callout and symbol if they exist already. A symbol made later takes
// the chart from ParentChart(), and a callout made later is built from the series.
void TSeriesMarks::SetParent(TCustomDiaPanel* Value) {
    TDiaCustomShape::SetParent(Value);
    if (FCallout) FCallout->SetParent(Value);
    if (FSymbol) FSymbol->SetParent(Value);
}

void TSeriesMarks::RepaintSeries() {
    if (FSeries != nullptr) FSeries->Repaint();
}

// Null while the marks belong to no chart; the drawing and measuring methods test for that before
// using it.
TCanvas3D* TSeriesMarks::ChartCanvas() const { return ParentChart() != nullptr ? ParentChart()->Canvas() : nullptr; }

// Asking for the callout makes one. Code that only wants to know whether there is one must test
// FCallout or HasCallout.
TMarksCallout* TSeriesMarks::Callout() {
    if (!FCallout) FCallout = std::make_unique<TMarksCallout>(FSeries);
    return FCallout.get();
}

// Null removes the callout, and anything else is copied into the marks' own one. The caller keeps
// Value.
void TSeriesMarks::SetCallout(TMarksCallout* Value) {
    if (Value == nullptr) FCallout.reset();
    else Callout()->Assign(Value);
}

TSeriesMarksSymbol* TSeriesMarks::Symbol() {
    if (!FSymbol) FSymbol = std::make_unique<TSeriesMarksSymbol>(ParentChart());
    return FSymbol.get();
}

void TSeriesMarks::SetSymbol(TSeriesMarksSymbol* Value) {
    if (Value == nullptr) FSymbol.reset();
    else Symbol()->Assign(Value);
}

// Values below 1 become 1, so 0 or -3 means that no mark is skipped.
void TSeriesMarks::SetDrawEvery(Integer Value) {
    // A divisor when marks are drawn and clicked.
    ChangeSeries(FDrawEvery, std::max<Integer>(Value, 1));
}

void TSeriesMarks::SetTextAlign(TAlignment Value) {
    FTextAlign = Value;
    Repaint();
}

// Copies the settings and the per-point items. FPositions is left alone, so positions the user
// moved are not carried over to the other marks.
void TSeriesMarks::Assign(TPersistent* Source) {
    if (auto* source = dynamic_cast<TSeriesMarks*>(Source)) {
        FAngle = source->FAngle;
        // The field is passed rather than Callout(), so that a source without a callout is not
        // given one and this object loses its own. The symbol below is handled the same way.
        SetCallout(source->FCallout.get());
        FClip = source->FClip;
        FDrawEvery = source->FDrawEvery;
        FStyle = source->FStyle;
        FMargins->Assign(source->FMargins.get());
        FMultiLine = source->FMultiLine;
        SetSymbol(source->FSymbol.get());
        FTextAlign = source->FTextAlign;
        FItems.Clear();
        // Each item goes to the same index, since the index ties it to its point. A source with
        // items at 0 and 3 leaves slots 1 and 2 empty here too.
        for (Integer t = 0; t < source->FItems.Count(); ++t)
            if (TMarksItem* item = source->FItems.Find(t)) FItems.Get(t)->Assign(item);
    }
    TDiaCustomShape::Assign(Source);
}

// Positions go in any case, but items that came from a stream stay: Loaded is set by ReadItems,
// and clearing the marks must not lose settings that were just read.
void TSeriesMarks::Clear() {
    FPositions.Clear();
    if (!FItems.Loaded && FItems.Count() > 0) FItems.Clear();
}

// Only clears the custom flags. The computed places come back when the marks are drawn again and
// pass through UsePosition.
void TSeriesMarks::ResetPositions() {
    for (Integer t = 0; t < FPositions.Count(); ++t) FPositions.Automatic(t);
    RepaintSeries();
}

// An index below Count gets an item of its own, made with default settings if the slot was empty;
// indexes from Count on share the settings of the marks. With one item at index 4, points 0 to 4
// use items and point 5 uses the marks.
TDiaCustomShape* TSeriesMarks::MarkItem(Integer Index) {
    if (Index < FItems.Count()) return FItems.Get(Index);
    return this;
}

// Works in both directions. An automatic position is copied into the list, where Clicked and
// AntiOverlap find it later; a custom one replaces the caller's computed position.
void TSeriesMarks::UsePosition(Integer Index, TSeriesMarkPosition& Position) {
    TSeriesMarkPosition* stored = FPositions.Ensure(Index);
    if (!stored->IsCustom) {
        stored->Assign(Position);
        return;
    }
    // Saved before Assign overwrites it. With ArrowFixed the arrow still starts at the computed
    // place, while the box stays where it was moved to.
    const TPoint computedStart = Position.ArrowStart;
    Position.Assign(*stored);
    if (stored->ArrowFixed) Position.ArrowStart = computedStart;
}

void TSeriesMarks::InternalDraw(Integer Index, TColor Colour, const String& Text, TSeriesMarkPosition& Position) {
    // Has to come before DrawItem, which shifts the box of Position in place. The list therefore
    // keeps the coordinates from before the projection.
    UsePosition(Index, Position);
    DrawItem(MarkItem(Index), Colour, Position, Text);
}

void TSeriesMarks::DefineProperties(TFiler* Filer) {
    TDiaCustomShape::DefineProperties(Filer);
    // The last argument says whether there is anything to write, so marks without items add no
    // "Items" entry.
    Filer->DefineBinaryProperty(
        "Items", [this](TStream* Stream) { ReadItems(Stream); }, [this](TStream* Stream) { WriteItems(Stream); },
        FItems.Count() > 0);
}

// Writes the number of slots as four bytes, lowest first, then one property list per slot. A count
// of 258 is written as 2, 1, 0, 0. ReadItems depends on exactly this layout.
void TSeriesMarks::WriteItems(TStream* Stream) {
    const Integer count = FItems.Count();
    const Byte size[4] = {Byte(count), Byte(count >> 8), Byte(count >> 16), Byte(count >> 24)};
    Stream->WriteBuffer(size, 4);
    TWriter writer(Stream);
    for (Integer t = 0; t < count; ++t) {
        // An empty slot still gets its begin and end marks, because the reader knows an item's
        // index only from the place of its list.
        writer.WriteListBegin();
        if (TMarksItem* item = FItems.Find(t)) writer.WriteProperties(item);
        writer.WriteListEnd();
    }
}

void TSeriesMarks::ReadItems(TStream* Stream) {
    Byte size[4];
    Stream->ReadBuffer(size, 4);
    // The bytes are widened to unsigned before the shift, so a high bit in the last byte does not
    // overflow a signed value. A count that comes out negative reads no items.
    const Integer count = Integer(Cardinal(size[0]) | Cardinal(size[1]) << 8 | Cardinal(size[2]) << 16 |
                                  Cardinal(size[3]) << 24);
    FItems.Clear();
    // Tells TSeriesMarks::Clear to keep these items.
    FItems.Loaded = count > 0;
    TReader reader(Stream);
    // Items are made as their lists are read, so a count the stream cannot back fails on
    // the missing data instead of making that many items first.
    for (Integer t = 0; t < count; ++t) {
        reader.ReadListBegin();
        // A list that is empty from the start makes no item, so the slot stays null as it was when
        // written.
        if (!reader.EndOfList()) {
            TMarksItem* item = FItems.Get(t);
            while (!reader.EndOfList()) reader.ReadProperty(item);
        }
        reader.ReadListEnd();
    }
    // Restores the full count when the last lists were empty, since MarkItem decides by Count.
    // With a count of 5 and only list 2 filled, the loop leaves 3 slots and this call makes it 5.
    if (count > 0) FItems.Get(count - 1);
}

const TPropList& TSeriesMarks::PublishedProperties() const {
    using P = TSeriesMarks;
    // Callout() makes a callout when called, so Arrow and Callout are both guarded by HasCallout;
    // storing marks that have none must not create one. ArrowLength and BackColor are accepted
    // when read but not written.
    static const TPropList list =
        TPublisher<P>(TPersistent::PublishedProperties())
            .Integer("Angle", &P::Angle, &P::SetAngle, 0)
            .Object("Arrow", &P::Arrow, &P::SetArrowPen)
            .Stored(&P::HasCallout)
            .Integer("ArrowLength", &P::ArrowLength, &P::SetArrowLength)
            .Stored(false)
            .Object("Callout", &P::Callout, &P::SetCallout)
            .Stored(&P::HasCallout)
            .Ordinal("BackColor", ColorTypeInfo(), &P::BackColor, &P::SetBackColor, clInfoBk)
            .Stored(false)
            .Ordinal("Bevel", MarksBevelTypeInfo(), &P::Bevel, &P::SetBevel, bvNone)
            .Integer("BevelWidth", &P::BevelWidth, &P::SetBevelWidth, 2)
            .Object("Brush", &P::Brush, &P::SetBrush)
            .Boolean("Clip", &P::Clip, &P::SetClip, false)
            .Ordinal("Color", ColorTypeInfo(), &P::Color, &P::SetColor, clInfoBk)
            .Integer("DrawEvery", &P::DrawEvery, &P::SetDrawEvery, 1)
            .Object("Font", &P::Font, &P::SetFont)
            .Object("Frame", &P::Frame, &P::SetFrame)
            .Object("Gradient", &P::Gradient, &P::SetGradient)
            .Stored(&P::HasGradient)
            .Object("Margins", &P::Margins, &P::SetMargins)
            .Boolean("MultiLine", &P::MultiLine, &P::SetMultiLine, false)
            .Object("Picture", &P::Picture, &P::SetPicture)
            .Stored(&P::HasPicture)
            .Object("Shadow", &P::Shadow, &P::SetShadow)
            .Ordinal("ShapeStyle", MarksShapeStyleTypeInfo(), &P::ShapeStyle, &P::SetShapeStyle, fosRectangle)
            .Ordinal("Style", MarksStyleTypeInfo(), &P::Style, &P::SetStyle, smsLabel)
            .Object("Symbol", &P::Symbol, &P::SetSymbol)
            .Stored(&P::HasSymbol)
            .Ordinal("TextAlign", MarksAlignTypeInfo(), &P::TextAlign, &P::SetTextAlign, taCenter)
            .Integer("Transparency", &P::Transparency, &P::SetTransparency, 0)
            .Boolean("Transparent", &P::Transparent, &P::SetTransparent, false)
            .Boolean("Visible", &P::Visible, &P::SetVisible, false)
            .List();
    return list;
}
