/*
 * Extends the platform font with a gradient, outline, shadow, picture and character spacing. The
 * four objects are made by their getters on first access, so a plain font carries none of them,
 * and code that only wants to know whether one exists must test the pointer or the Has method.
 * Changes to the outline, shadow and spacing go to OnChange through NotifyOwner, while the
 * gradient reports through Changed. Assign and the published list both keep absent objects absent.
 */
#include "charts/canvas/DiaFont.h"

#include "charts/canvas/DiaCanvasUnit.h"
#include "platform/rtl/TypInfo.h"

namespace {

// Ours copies the source's object, or goes when the source has none.
template <typename T, typename Make>
void CopyExtra(std::unique_ptr<T>& Own, const std::unique_ptr<T>& Source, Make MakeOwn) {
    // Tests the source's pointer rather than calling its getter, which would create the object
    // there. MakeOwn is our own getter, so the target is made when needed and an existing one is
    // reused.
    if (!Source) {
        Own.reset();
        return;
    }
    MakeOwn()->Assign(Source.get());
}

const TTypeInfo* FontStyleTypeInfo() {
    return EnumTypeInfo("TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
}

} // namespace

TDiaFont::TDiaFont(TNotifyEvent ChangeEvent) {
    StartDiaCanvasUnit();
    SetColor(Cardinal(clBlack));
    if (Charset() != DEFAULT_CHARSET) SetCharset(DEFAULT_CHARSET);
    SetName(GetDefaultFontName);
    if (Size() != GetDefaultFontSize) SetSize(GetDefaultFontSize);
    // Installed last, so that NotifyOwner finds no handler while the defaults are being set.
    OnChange = std::move(ChangeEvent);
}

TDiaFont::~TDiaFont() = default;

void TDiaFont::NotifyOwner() {
    if (OnChange) OnChange(this);
}

TDiaFontGradient* TDiaFont::Gradient() {
    // The handler captures this font, which owns the gradient, so the pointer stays valid for as
    // long as the gradient lives.
    if (!FGradient) FGradient = std::make_unique<TDiaFontGradient>([this](TObject*) { Changed(); });
    return FGradient.get();
}

void TDiaFont::SetGradient(TDiaFontGradient* Value) {
    // Null is ignored here and in the other object setters: it does not remove an existing
    // gradient. Assign from a font without one does.
    if (Value != nullptr) Gradient()->Assign(Value);
}

TChartHiddenPen* TDiaFont::OutLine() {
    if (!FOutLine) FOutLine = std::make_unique<TChartHiddenPen>([this](TObject*) { NotifyOwner(); });
    return FOutLine.get();
}

void TDiaFont::SetOutLine(TChartHiddenPen* Value) {
    if (Value != nullptr) OutLine()->Assign(Value);
}

TDiaPicture* TDiaFont::Picture() {
    if (!FPicture) FPicture = std::make_unique<TDiaPicture>();
    return FPicture.get();
}

void TDiaFont::SetPicture(TDiaPicture* Value) {
    if (Value != nullptr) Picture()->Assign(Value);
}

TDiaShadow* TDiaFont::Shadow() {
    if (!FShadow) FShadow = std::make_unique<TDiaShadow>([this](TObject*) { NotifyOwner(); });
    return FShadow.get();
}

void TDiaFont::SetShadow(TDiaShadow* Value) {
    if (Value != nullptr) Shadow()->Assign(Value);
}

void TDiaFont::SetInterCharSize(Integer Value) {
    if (Value == FInterCharSize) return;
    FInterCharSize = Value;
    NotifyOwner();
}

void TDiaFont::Assign(TPersistent* Source) {
    // Assigning a font to itself skips the extras. A source that is not a TDiaFont leaves them as
    // they are and goes straight to the base.
    if (auto* font = dynamic_cast<TDiaFont*>(Source); font != nullptr && font != this) {
        CopyExtra(FGradient, font->FGradient, [this] { return Gradient(); });
        // Written directly, so the spacing alone does not call NotifyOwner as SetInterCharSize
        // would.
        FInterCharSize = font->FInterCharSize;
        CopyExtra(FOutLine, font->FOutLine, [this] { return OutLine(); });
        CopyExtra(FShadow, font->FShadow, [this] { return Shadow(); });
        CopyExtra(FPicture, font->FPicture, [this] { return Picture(); });
    }
    TFont::Assign(Source);
}

// The list is built once and shared by all fonts, so each Stored test takes the font it is asked
// about. Colour and style are compared with that font's own defaults, name and size with the
// global ones; Height is stored according to Size. The object getters create on access, which is
// why their Stored tests use the Has methods.
const TPropList& TDiaFont::PublishedProperties() const {
    static const TPropList list =
        TPublisher<TDiaFont>(TFont::PublishedProperties())
            .Integer("Charset", &TDiaFont::Charset, &TDiaFont::SetCharset, DEFAULT_CHARSET)
            .Ordinal("Color", ColorTypeInfo(), [](TDiaFont* f) { return TColor(f->Color()); },
                     [](TDiaFont* f, TColor c) { f->SetColor(Cardinal(c)); })
            .Stored([](TDiaFont* f) { return TColor(f->Color()) != f->FDefaultColor; })
            .Object("Gradient", &TDiaFont::Gradient, &TDiaFont::SetGradient)
            .Stored(&TDiaFont::HasGradient)
            .Integer("Height", &TDiaFont::Height, &TDiaFont::SetHeight)
            .Stored([](TDiaFont* f) { return f->Size() != GetDefaultFontSize; })
            .Integer("InterCharSize", &TDiaFont::InterCharSize, &TDiaFont::SetInterCharSize, 0)
            .Str("Name", &TDiaFont::Name, &TDiaFont::SetName)
            .Stored([](TDiaFont* f) { return f->Name() != GetDefaultFontName; })
            .Object("OutLine", &TDiaFont::OutLine, &TDiaFont::SetOutLine)
            .Stored(&TDiaFont::HasOutLine)
            .Object("Picture", &TDiaFont::Picture, &TDiaFont::SetPicture)
            .Stored(&TDiaFont::HasPicture)
            .Object("Shadow", &TDiaFont::Shadow, &TDiaFont::SetShadow)
            .Stored(&TDiaFont::HasShadow)
            .Set("Style", FontStyleTypeInfo(), &TDiaFont::Style, &TDiaFont::SetStyle)
            .Stored([](TDiaFont* f) { return f->Style() != f->FDefaultStyle; })
            .List();
    return list;
}
