// The board's audio glue: for each use of the baseband chip's audio (voice
// call, AMR voice path, DTMF tones, stereo DAC playback, polyphonic ringer,
// ringtone on both outputs, AMR recording) it switches the chip's speaker
// drivers, microphone, DSP paths and the external amplifier to the output
// in use, and closes them again; and the melody-session callback of the
// audio manager with its staging buffer.
//
// Output codes: 0 receiver, 1 headset, 2 loudspeaker, 3 Bluetooth headset
// (AMR path only); any other code only logs (the flags are still set where
// a path says so). The path flags tell which board paths are open; the
// audio manager reads them. Functions run in the caller's task (the audio
// manager's) and sleep for the settle delays between steps; nothing is
// locked.
//
// Relies on the kit's audio drivers (host/hw/audio), the external amplifier
// and the audio manager's globals (haud), the audio sessions.
#pragma once

#include "audio/AudioKit.h"
#include "audio_api.h"

// 1 while that board path is open.
extern UInt8 IsVoicePathOn;
extern UInt8 IsAmrPathOn;
extern UInt8 IsStereoPathOn;
extern UInt8 IsPolyPathOn;
// Set when a melody session stopped or finished.
extern UInt8 flag_for_stop;

// The melody staging buffer the melody callback feeds a session from.
constexpr UInt32 HAUD_MELODY_STAGING_SIZE = 32768;
constexpr UInt8 HAUD_STAGING_FORMAT_AMR = 10;  // data begins with the AMR file magic
constexpr UInt8 HAUD_STAGING_FORMAT_PCM = 16;  // raw PCM
struct HaudMelodyStaging {
  UInt8 format;
  UInt32 length;  // bytes of data held
  UInt32 index;   // read index
  UInt8 data[HAUD_MELODY_STAGING_SIZE];
};
extern HaudMelodyStaging gHaudMelodyStaging;

void Haud_Access_Open();
void Haud_Access_Close();
void Haud_Access_SetCallPath(UInt32 out);
void Haud_Access_SetAMRPath(UInt32 out);
void Haud_Access_CloseAMRPath();
// The second argument (the loudspeaker asked for during a call) is logged.
void Haud_Access_SetDTMFPath(UInt32 out, UInt32 loudPath);
void Haud_Access_CloseDTMFPath();
void Haud_Access_SetStereoDACPath_Normal(UInt32 out);
void Haud_Access_SetStereoDACPath_Ringtone();
void Haud_Access_CloseStereoDACPath();
void Haud_Access_SetPolyPath(UInt32 out);
void Haud_Access_ClosePolyPath();
void Haud_Access_SetAMRRecordingPath(UInt32 out);
// The session callback of the audio manager's melodies (audio_api.h's
// AUDIO_CB): acts only for the session of the current melody format.
void HAUD_CallbackMelody(MMHANDLE id, UInt32 type, uintptr_t p1, uintptr_t p2);
// One DSP register write (command 12 of the DSP command queue).
void audvoc_write_register(UInt32 address, UInt32 value);
void AUDIO_WriteDSP(UInt32 address, UInt32 value);
