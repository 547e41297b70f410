#pragma once
// Sound output. The wave output devices are the sound cards' playback devices that ALSA
// lists in /proc/asound/pcm; WAVE_OUT_DEVICES in the environment gives the count instead
// (the test main sets it to 0, so that no test makes a sound), and a test may set the
// count as a system fact. Without a device nothing plays and sndPlaySoundA answers FALSE.
// With one, a sound is handed to the system's player ("aplay"), which must be installed.
#include "platform/rtl/Types.h"

enum : unsigned {
    SND_SYNC = 0x0000, SND_ASYNC = 0x0001, SND_NODEFAULT = 0x0002, SND_MEMORY = 0x0004, SND_LOOP = 0x0008,
    SND_NOSTOP = 0x0010,
};

unsigned waveOutGetNumDevs();
// Sound: a file name, or with SND_MEMORY the bytes of a RIFF WAVE image; null stops what
// plays. SND_ASYNC returns once playing started, otherwise when it ended. A sound that is
// no WAVE image, a missing file, SND_LOOP (not offered) and any failure of the player
// answer FALSE.
BOOL sndPlaySoundA(const char* Sound, unsigned Flags);
