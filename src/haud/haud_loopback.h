// The audio loop-back test and the test tones of the factory functions: the
// microphone routed back to an output with a delay through the DSP's PCM
// loop-back, the headset check that moves the loop-back between the handset
// and the headset while a test runs, the voice loop, and the MP3-path test
// tone.
//
// The ring of the loop-back (204 frames of 320 bytes, 20 ms of 8 kHz
// 16-bit mono each) is written by the dump and read by the fill callback of
// the DSP's loop-back service; the caller of Audio_Loopback_Test sets its
// indices; nothing is locked.
//
// Relies on the audio path, volume and amplifier operations, the kit's
// audio drivers and PCM loop-back, the "MEDIAAUDIO" task (the headset check
// message) and the factory test records.
#pragma once

#include "haud_api.h"

constexpr UInt32 LOOPBACK_RING_SIZE = 65536;
constexpr UInt32 LOOPBACK_RING_USED = 65280;  // 204 frames
constexpr UInt32 LOOPBACK_FRAME = 320;
constexpr UInt32 LOOPBACK_MAX_DELAY_MS = 2000;

extern UInt8 gLoopbackRing[LOOPBACK_RING_SIZE];
extern UInt32 gLoopbackDumpIndex;  // write index in bytes
extern UInt32 gLoopbackFillIndex;  // read index in bytes
extern UInt32 gLoopbackRingLength;
extern UInt8 gLoopbackEnabled;

extern UInt8 CurHeadsetStates;
extern UInt8 PrevHeadsetStates;
extern UInt8 Headset_Timer_status;  // 1 while the loop-back test owns the headset check
constexpr Ticks_t HEADSET_CHECK_PERIOD = 512;

UInt32 Audio_Loopback_Test(UInt32 select, UInt32 delayMs, UInt32 extra);
UInt8 PcmDump(UInt8* data, UInt32 frames);
UInt8 PcmFill(UInt8* out, UInt32 frames);
void HAUD_LoopBackTestMode(UInt32 mode);
void Update_HAUD_LoopBackTestMode();
void HAUD_MP3TestMode(UInt32 kind);
