// The five audio devices behind the audio sessions, each an operation table
// (AUDIODEV_DB) that reports with AudioDev_Notify:
//   AUDVOC  PCM, WAVE and DSP-decoded streams (MP3, AAC, AMR-WB) through the
//           chip's audio codec; AMR-WB and the FM radio's 48 kHz stereo
//           recording;
//   PLR     MIDI and SMAF through the polyphonic ringer;
//   BTS     PCM to a Bluetooth stereo headset, paced from the task
//           "SBCAUDIO";
//   VPM     AMR and 8 kHz PCM through the voice processing unit: memo
//           playback and recording, and AMR exchanged with a voice call;
//   MP3     the FM radio recorded as MP3.
// Each handles one session at a time: QuerySupport answers 0 while it holds
// a handle, and every operation given another handle returns 0.
//
// Relies on the kit's audio codec driver, hardware abstraction calls, VPU
// and SBC encoder (host/hw/audio), the sound formats (audio_amr.h) and the
// audio manager's ramp-down.
#pragma once

#include "audio/AudioKit.h"
#include "audio_api.h"

extern const AUDIODEV_DB AUDVOC_DB;
extern const AUDIODEV_DB PLR_DB;
extern const AUDIODEV_DB BTS_DB;
extern const AUDIODEV_DB VPM_DB;
extern const AUDIODEV_DB MP3_DB;

// The kit's rate index of a sample rate and back.
UInt32 AUDVOC_RateOfIndex(UInt32 index);

// The call's volume through the voice path.
UInt32 VPM_SetVoiceVolume(UInt32 volume, UInt32 channel);
// The telephony AMR frame length by the mode nibble of its first byte.
UInt32 VPM_TelephonyAmrLength(UInt32 mode);

// ---- The Bluetooth stereo device's side towards the Bluetooth port -------------------------
// The port's fill callback: (handle, out data pointer, out length, frame
// length, frames wanted).
typedef void (*BTSFill_CB_t)(MMHANDLE handle, UInt8** data, UInt32* length, UInt32 frameLength,
                             UInt32 frames);
typedef void (*BTSNotify_t)(UInt32 value);
void AUDIO_BTSStartAudio();
void AUDIO_BTSStopAudio();
void AUDIO_UpdateFrameLength();
void BTS_Fill_RegisterCB(BTSFill_CB_t callback);
void AUDIO_BTSRegisterStartPlayFunc(BTSNotify_t start);
void AUDIO_BTSRegisterStopPlayFunc(BTSNotify_t stop);
void AUDIO_BTSDeregisterStartPlayFunc();
void AUDIO_BTSDeregisterStopPlayFunc();

// The sessions' memory: platform heap blocks tagged with the caller.
void* audio_mem_alloc_dbg(UInt32 size, const char* file, int line);
void audio_mem_free_dbg(void* block, const char* file, int line);
#define audio_mem_alloc(size) audio_mem_alloc_dbg((size), __FILE__, __LINE__)
#define audio_mem_free(block) audio_mem_free_dbg((block), __FILE__, __LINE__)
