/*
 * Holds a sound as the complete bytes of a RIFF WAVE image, checks its header and plays it from
 * memory. The loading methods end in ReadStream, which fills a separate buffer, has WaveStreamInfo
 * check it and only then hands it to NewWave; the saving methods end in WriteStream. NewWave is
 * where a sound is exchanged: it stops playback, drops the old bytes and reports the change.
 * Playback reads straight from the bytes in FData, so they must outlive the sound being played.
 */
#include "controls/base/ZEVWave.h"

#include "controls/base/ZEVLZRW.h"
#include "controls/base/ZEVResStrings.h"
#include "controls/base/ZEVStreams.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Format.h"
#include "platform/sys/Sound.h"
#include "platform/sys/StringTable.h"
#include "platform/sys/SystemMessages.h"

namespace {

// The four characters as a little-endian number: "RIFF" is the bytes 52 49 46 46, which read as
// 0x46464952.
constexpr Cardinal RiffTag = 0x46464952;  // "RIFF"
constexpr Cardinal WaveTag = 0x45564157;  // "WAVE"
constexpr Cardinal FmtTag = 0x20746D66;   // "fmt "

// "Cannot open file <name>"; without a name the placeholder goes with its blank.
String CannotOpenText(const String& FileName) {
    String text = LoadStr(SZEVCannotOpenFile);
    if (FileName.empty()) {
        const auto at = text.find(" %s");
        // Removes three characters, the blank and the two of the placeholder.
        if (at != String::npos) text.erase(at, 3);
        return text;
    }
    return Format(text, FileName);
}

Cardinal ReadCardinal(TStream* Stream) { return static_cast<Cardinal>(stReadInteger(Stream)); }

// The header check behind both info functions; FileName only names the file in the error.
bool WaveStreamInfo(TStream* Stream, TZEVWaveInfo& Info, const String& FileName) {
    if (Stream == nullptr || Stream->Size() == 0) return false;
    Stream->SetPosition(0);
    bool ok = false;
    try {
        if (ReadCardinal(Stream) == RiffTag) {
            // Info is filled while reading, so data that fails a later tag check still leaves its
            // size here.
            Info.Size = ReadCardinal(Stream);
            if (ReadCardinal(Stream) == WaveTag && ReadCardinal(Stream) == FmtTag) {
                // Fields that are not kept are still read, because each read moves the stream on
                // to the next field.
                ReadCardinal(Stream);  // the format chunk's length
                const Word tag = stReadWord(Stream), channels = stReadWord(Stream);
                Info.SampleRate = ReadCardinal(Stream);
                ReadCardinal(Stream);  // average bytes per second
                // Format tag 1 is plain PCM; other tags are reported as unknown but do not make
                // the header fail.
                Info.Format = tag == 1 ? wfPCM : wfUnknown;
                Info.ChannelMode = channels == 1 ? cmMono : channels == 2 ? cmStereo : cmUnknown;
                stReadWord(Stream);  // block alignment
                Info.Bits = stReadWord(Stream);
                ok = true;
            }
        }
    } catch (const EStreamError&) {
        throw EErrorCheckingWave("GetWaveData: " + CannotOpenText(FileName));
    }
    Stream->SetPosition(0);
    return ok;
}

} // namespace

bool ZEVMMWavePossible() { return waveOutGetNumDevs() > 0; }

bool ZEVGetWaveStreamInfo(TStream* Stream, TZEVWaveInfo& Info) { return WaveStreamInfo(Stream, Info, ""); }

bool ZEVGetWaveFileInfo(const String& FileName, TZEVWaveInfo& Info) {
    if (!FileExists(FileName)) return false;
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    return WaveStreamInfo(&stream, Info, FileName);
}

// ---- TZEVWave ----

TZEVWave::TZEVWave() = default;

// During construction the virtual call reaches this class's LoadFromFile, even if a derived class
// overrides it.
TZEVWave::TZEVWave(const String& FileName) { LoadFromFile(FileName); }

TZEVWave::~TZEVWave() {
    // A sound started asynchronously is still reading FData's memory, so it is stopped before the
    // member is freed.
    if (FData) Stop();
}

Integer TZEVWave::Size() const { return FData ? static_cast<Integer>(FData->Size()) : 0; }

// Parses the header anew at each call, as do the accessors built on it, and leaves FData at its
// beginning. An empty wave gives the default values.
TZEVWaveInfo TZEVWave::GetInfo() const {
    TZEVWaveInfo info;
    if (!Empty()) ZEVGetWaveStreamInfo(FData.get(), info);
    return info;
}

void TZEVWave::Assign(TPersistent* Source) {
    if (Source == nullptr) {
        FreeWave();
        return;
    }
    auto* other = dynamic_cast<TZEVWave*>(Source);
    if (other == nullptr) {
        TZEVObject::Assign(Source);
        return;
    }
    if (other == this) return;
    // The copy is complete before NewWave touches the present sound. An empty source gives a
    // stream of no bytes rather than null, so FData is set afterwards.
    auto copy = std::make_unique<TMemoryStream>();
    if (other->Size() > 0) {
        other->FData->SetPosition(0);
        copy->CopyFrom(other->FData.get(), other->Size());
        other->FData->SetPosition(0);
    }
    NewWave(std::move(copy));
}

void TZEVWave::NewWave(std::unique_ptr<TMemoryStream> Stream) {
    if (FData) {
        Stop();
        FData.reset();
    }
    FData = std::move(Stream);
    if (FData) FData->SetPosition(0);
    Change();
}

// Common end of the loading methods: takes Count bytes from the stream's position. With a stream
// of 100 bytes at position 40, a count of 60 is accepted and 61 raises EReadError; a negative
// count raises it too.
void TZEVWave::ReadStream(Int64 Count, TStream* Stream, const String& FileName) {
    if (Stream->Size() == 0 || Count == 0) {
        FreeWave();
        return;
    }
    // The count is checked before anything is allocated for it.
    if (Count < 0 || Count > Stream->Size() - Stream->Position()) throw EReadError("Stream read error");
    auto data = std::make_unique<TMemoryStream>();
    data->SetSize(Count);
    Stream->ReadBuffer(data->Memory(), Count);
    TZEVWaveInfo info;
    // The present sound is untouched up to here, so a refused header or a failed read leaves it in
    // place.
    if (!WaveStreamInfo(data.get(), info, FileName))
        throw EInvalidWave(ClassName() + ": " + CannotOpenText(FileName));
    NewWave(std::move(data));
}

void TZEVWave::LoadFromFile(const String& FileName) {
    TFileStream stream(FileName, fmOpenRead | fmShareDenyRead | fmRegularOnly);
    // The limit is 33554432 bytes; a file of exactly that size is still accepted.
    if (stream.Size() > MaxWaveFileBytes) throw EInvalidWave(ClassName() + ": File " + FileName + " is too large");
    ReadStream(stream.Size(), &stream, FileName);
}

void TZEVWave::LoadFromStream(TStream* Stream) { ReadStream(Stream->Size() - Stream->Position(), Stream, ""); }

void TZEVWave::LoadFromStreamEx(TStream* Stream) {
    const Integer count = stReadInteger(Stream);
    ReadStream(count, Stream, "");
}

void TZEVWave::LoadCompressedFromStream(TStream* Stream) {
    TMemoryStream plain;
    LoadCompressedStream(Stream, &plain);
    // LoadFromStream takes what lies between the position and the end, so the unpacked bytes must
    // be read from the start.
    plain.SetPosition(0);
    LoadFromStream(&plain);
}

void TZEVWave::WriteStream(TStream* Stream, bool WithCount) {
    // Saving a wave that has no stream gives it an empty one, so FData is no longer null
    // afterwards. With a count, an empty wave is written as a single 0.
    if (!FData) FData = std::make_unique<TMemoryStream>();
    const Integer size = Size();
    if (WithCount) stWriteInteger(Stream, size);
    if (size > 0) Stream->WriteBuffer(FData->Memory(), size);
}

void TZEVWave::SaveToFile(const String& FileName) {
    // Goes through the virtual SaveToStream, so a derived class that overrides it also changes
    // what the file holds.
    ReplaceFileWith(FileName, [this](TStream* Stream) { SaveToStream(Stream); });
}

void TZEVWave::SaveToStream(TStream* Stream) { WriteStream(Stream, false); }

void TZEVWave::SaveToStreamEx(TStream* Stream) { WriteStream(Stream, true); }

void TZEVWave::SaveCompressedToStream(TStream* Stream) {
    TMemoryStream plain;
    SaveToStream(&plain);
    plain.SetPosition(0);
    SaveCompressedStream(&plain, Stream, static_cast<Integer>(plain.Size()));
}

void TZEVWave::DefineProperties(TFiler* Filer) {
    TZEVObject::DefineProperties(Filer);
    // The closures call the virtual ReadData and WriteData, so a derived class can change the
    // stored form without defining the property again.
    Filer->DefineBinaryProperty(
        "Data", [this](TStream* S) { ReadData(S); }, [this](TStream* S) { WriteData(S); }, FData != nullptr);
}

bool TZEVWave::Play() {
    if (Empty() || !ZEVMMWavePossible()) return false;
    // Returns while the system is still reading FData's memory; the bytes must not be freed or
    // resized before Stop.
    Win32Check(sndPlaySoundA(static_cast<const char*>(FData->Memory()), SND_ASYNC | SND_NODEFAULT | SND_MEMORY));
    return true;
}

bool TZEVWave::PlaySoundExt(TZEVSndPlayMode Mode) {
    if (Empty() || !ZEVMMWavePossible()) return false;
    unsigned flags = SND_NODEFAULT | SND_MEMORY;
    // sdSync returns only when the sound has ended. sdLoop gets both flags, since SND_LOOP needs
    // SND_ASYNC, and repeats until it is stopped.
    if (Mode != sdSync) flags |= SND_ASYNC;
    if (Mode == sdLoop) flags |= SND_LOOP;
    return sndPlaySoundA(static_cast<const char*>(FData->Memory()), flags) != FALSE;
}

void TZEVWave::Stop() { sndPlaySoundA(nullptr, SND_MEMORY); }
