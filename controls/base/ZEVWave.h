#pragma once
// A sound held in memory as the bytes of a RIFF WAVE file: the header's facts (rate,
// channels, format, bits per sample) and playing through the system's sound call.
#include <memory>

#include "controls/base/Zevbase.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

class TFiler;

RTL_EXCEPTION_CLASS(EInvalidWave, Exception)
RTL_EXCEPTION_CLASS(EErrorCheckingWave, Exception)

enum TZEVChannelMode : Byte { cmUnknown, cmMono, cmStereo };
enum TZEVWaveFormat : Byte { wfUnknown, wfPCM };
enum TZEVSndPlayMode : Byte { sdSync, sdAsync, sdLoop };

// The header's summary; Size is the RIFF chunk length as the file stores it.
struct TZEVWaveInfo {
    Cardinal Size = 0;
    Cardinal SampleRate = 0;
    TZEVChannelMode ChannelMode = cmUnknown;
    TZEVWaveFormat Format = wfUnknown;
    Word Bits = 0;
};

// True when the system has a wave output device.
bool ZEVMMWavePossible();
// Reads the header of a RIFF WAVE image from the stream's beginning; false for no stream,
// an empty one, or another kind of data (Info then holds what was read). The stream is put
// back to its beginning. A stream that ends inside the header raises EErrorCheckingWave.
bool ZEVGetWaveStreamInfo(TStream* Stream, TZEVWaveInfo& Info);
// The same for a file; false when it does not exist.
bool ZEVGetWaveFileInfo(const String& FileName, TZEVWaveInfo& Info);

// The most bytes of a sound file read whole: some three minutes of CD-quality sound,
// far past the sounds controls play.
constexpr Int64 MaxWaveFileBytes = Int64{32} << 20;

class TZEVWave : public TZEVObject {
public:
    TZEVWave();
    explicit TZEVWave(const String& FileName);
    // Stops the sound first when there is one.
    ~TZEVWave() override;

    bool Empty() const { return Size() == 0; }
    Integer Size() const;
    Integer SampleRate() const { return static_cast<Integer>(GetInfo().SampleRate); }
    TZEVChannelMode ChannelMode() const { return GetInfo().ChannelMode; }
    TZEVWaveFormat Format() const { return GetInfo().Format; }
    Word Bits() const { return GetInfo().Bits; }
    TZEVWaveInfo GetInfo() const;
    // The sound's bytes, or null.
    TMemoryStream* Data() const { return FData.get(); }

    // A wave copies the other's bytes; null frees the sound.
    void Assign(TPersistent* Source) override;
    // Stream (or nothing) becomes the sound, at its beginning.
    void NewWave(std::unique_ptr<TMemoryStream> Stream);
    void FreeWave() { NewWave(nullptr); }

    // Loading takes data only when it is a RIFF WAVE image: otherwise EInvalidWave, and
    // the sound stays as it was. Empty data clears the sound. A file past
    // MaxWaveFileBytes is refused so before anything is read.
    virtual void LoadFromFile(const String& FileName);
    // The bytes from the stream's position to its end.
    virtual void LoadFromStream(TStream* Stream);
    // An int32 count, then that many bytes.
    void LoadFromStreamEx(TStream* Stream);
    // A block stream (ZEVLZRW.h) of the bytes.
    void LoadCompressedFromStream(TStream* Stream);
    virtual void SaveToFile(const String& FileName);
    // The bytes without a count.
    virtual void SaveToStream(TStream* Stream);
    void SaveToStreamEx(TStream* Stream);
    void SaveCompressedToStream(TStream* Stream);
    // The binary property "Data": a count and the bytes, stored whenever a sound stream
    // exists (even an empty one).
    virtual void ReadData(TStream* Stream) { LoadFromStreamEx(Stream); }
    virtual void WriteData(TStream* Stream) { WriteStream(Stream, true); }
    void DefineProperties(TFiler* Filer) override;

    // Starts playing without waiting; false for an empty wave or without a device. A
    // device that refuses raises the operating-system error.
    bool Play();
    // The call's answer, never an error.
    bool PlaySoundExt(TZEVSndPlayMode Mode);
    // Stops whatever sound plays.
    void Stop();

private:
    void ReadStream(Int64 Count, TStream* Stream, const String& FileName);
    void WriteStream(TStream* Stream, bool WithCount);

    std::unique_ptr<TMemoryStream> FData;
};
