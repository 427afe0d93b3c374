// Host layer of the multimedia adaptation's video output as the handset's
// sound code calls it, until that part is in the image (its callbacks on
// the audio manager's tasks), and of the demand-paged AV services: sound
// states and items of the sound-state manager, volume presets.
//
// Recording stand-ins: every call is appended, with its arguments, to the
// audio hardware model's one trace (audio/AudioHw.h), e.g.
// "MPEG4_Video_Close_Resp()", so a test sees them in order with the chip's
// calls. Results are what a test set, or the documented default.
//
// Relies on the chip kit's messages and the audio hardware model's trace.
#pragma once

#include <chipkit/KitMsg.h>

#include <string>

// ---- Callbacks the audio manager's tasks run -------------------------------------------
// The video output's frame and close responses.
void MPEG4_Video_Display_Resp(void* data, UInt32 length);
void MPEG4_Video_Close_Resp();

// ---- AV services
// ---------------------------------------------------------------------------------
enum SsmSoundPriority : UInt32 {
  SSM_SNDPRIO_CALL = 0,
  SSM_SNDPRIO_ORG_ALARM = 1,
  SSM_SNDPRIO_WAKEUP_ALARM = 2,
  SSM_SNDPRIO_KEY_TONE = 3,
  SSM_SNDPRIO_RING_TONE = 4,
  SSM_SNDPRIO_MSG_ALARM = 5,
  SSM_SNDPRIO_CAM_SHUTTER = 6,
  SSM_SNDPRIO_VOICE_RECORD = 7,
  SSM_SNDPRIO_VIDEO_RECORD = 8,
  SSM_SNDPRIO_COUNT = 9,
};
enum SsmSoundState : UInt32 {
  SSM_SNDSTATE_NONE = 0,
  SSM_SNDSTATE_READY = 1,
  SSM_SNDSTATE_PLAYING = 2,
  SSM_SNDSTATE_PAUSED = 3,
};
// The sound state of a priority (NONE unless a test set another); the
// result is TRUE.
bool SsmGetSoundState(UInt32 priority, UInt32* type, UInt32* state);
void MediaPortSetSoundState(UInt32 priority, UInt32 state);

struct AvVolPreset {
  UInt32 presetID;
  UInt8 volumetableID;
};
// The preset of an id: a test's, or one with volumetableID 0.
const AvVolPreset* AvVolMgrLookupPresetById(UInt32 presetID);
void MediaPortSetPreset(UInt32 presetID, UInt8 volumetableID);

// Items of the sound-state manager (0 unless a test set another).
UInt32 SsmGetSoundItem(UInt32 item);
void MediaPortSetSoundItem(UInt32 item, UInt32 value);

// Forgets every setting and record.
void MediaPortReset();
