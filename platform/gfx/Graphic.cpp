/*
 * Gives picture classes their shared behaviour: change notification, streaming as a property, and
 * file loading and saving built on the stream methods that derived classes supply. Changes go
 * through Changed, which marks the picture modified and then calls OnChange. The canvas drawing
 * methods are here too; they work out a target rectangle and leave the painting to the picture's
 * own Draw.
 */
#include "platform/gfx/Graphic.h"

#include "platform/rtl/Filer.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/FileReplacement.h"

void TGraphic::SetTransparent(bool Value) {
    if (Value == FTransparent) return;
    FTransparent = Value;
    Changed(this);
}

// Setting true goes through Changed and so also fires OnChange; clearing the flag is silent.
void TGraphic::SetModified(bool Value) {
    if (Value) Changed(this);
    else FModified = false;
}

void TGraphic::DefineProperties(TFiler* Filer) {
    Filer->DefineBinaryProperty(
        "Data", [this](TStream* Stream) { LoadFromStream(Stream); }, [this](TStream* Stream) { SaveToStream(Stream); },
        !Empty());
}

void TGraphic::Changed(TObject*) {
    FModified = true;
    if (OnChange) OnChange(this);
}

void TGraphic::LoadFromFile(const String& FileName) {
    const TBytes data = ReadPictureFile(FileName);
    TBytesReadStream stream(data.data(), static_cast<Int64>(data.size()));
    LoadFromStream(&stream);
}

void TGraphic::SaveToFile(const String& FileName) {
    ReplaceFileWith(FileName, [this](TStream* Stream) { SaveToStream(Stream); });
}

TBytes ReadRestOfStream(TStream* Stream) {
    const Int64 left = Stream->Size() - Stream->Position();
    // A position past the end would give a negative count, which the cast would turn into a huge
    // size.
    TBytes data(static_cast<std::size_t>(left > 0 ? left : 0));
    if (!data.empty()) Stream->ReadBuffer(data.data(), static_cast<Int64>(data.size()));
    return data;
}

// TCanvas's picture drawing lives with the pictures.
void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
    if (!Graphic || Graphic->Empty()) return;
    Changing();
    RequiredState({csHandleValid});
    Graphic->Draw(this, Rect(X, Y, X + Graphic->Width(), Y + Graphic->Height()));
    Changed();
}

void TCanvas::StretchDraw(const TRect& R, TGraphic* Graphic) {
    if (!Graphic || Graphic->Empty()) return;
    Changing();
    RequiredState({csHandleValid});
    Graphic->Draw(this, R);
    Changed();
}
