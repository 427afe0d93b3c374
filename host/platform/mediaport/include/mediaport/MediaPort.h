// Host layer of the demand-paged AV services as the handset's sound code
// and the multimedia adaptation call them: the sound states and items of
// the sound-state manager, its clients' sound callbacks, and the volume
// presets of the AV volume manager. Results are what a test set, or the
// documented default.
//
// Relies on the chip kit's types.
#pragma once

#include "chipkit/ChipKit.h"

// ---- Sound-state manager -------------------------------------------------------------------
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

// Items of the sound-state manager (0 unless a test set another).
UInt32 SsmGetSoundItem(UInt32 item);
void MediaPortSetSoundItem(UInt32 item, UInt32 value);

// ---- Sound callbacks of the sound-state manager ----------------------------------------------
// A client registers one callback per sound slot; the manager calls it with
// SSM_SNDCMD_PLAY when the slot's sound may start and with SSM_SNDCMD_STOP
// when it must end. No other sound competes here: a registration is given
// the play command at once (on the caller's task, outside the manager's
// lock, so the callback may unregister itself); the stop command comes when
// a test gives it, as the manager would when a sound of a higher priority
// starts.
constexpr UInt32 SSM_SOUND_SLOTS = 16;
enum SsmSoundCommand : UInt32 {
  SSM_SNDCMD_PLAY = 1,
  SSM_SNDCMD_STOP = 2,
};
typedef void (*SsmSoundCallback)(UInt32 command);
// FALSE for a slot outside the table or a null callback; a second
// registration of a slot replaces the first.
bool SsmRegisterSoundCallback(UInt32 slot, SsmSoundCallback callback);
// FALSE when the slot holds no callback.
bool SsmUnregisterSoundCallback(UInt32 slot);
// The callback of a slot, null when none (tests).
SsmSoundCallback MediaPortSoundCallback(UInt32 slot);
// The manager's command to the slot's callback, when one is registered.
void MediaPortSoundCommand(UInt32 slot, UInt32 command);

// ---- AV volume manager ---------------------------------------------------------------------
struct AvVolPreset {
  UInt32 presetID;
  UInt8 volumetableID;
};
// The preset of an id: a test's, or one with volumetableID 0.
const AvVolPreset* AvVolMgrLookupPresetById(UInt32 presetID);
void MediaPortSetPreset(UInt32 presetID, UInt8 volumetableID);

// Forgets every setting and callback.
void MediaPortReset();
