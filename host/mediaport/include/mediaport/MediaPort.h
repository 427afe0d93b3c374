// Host layer of the multimedia adaptation and of the demand-paged AV
// services as the handset's sound code calls them, until those subsystems
// are part of the image: the media adaptation's callbacks that the audio
// manager's tasks run (melody, DTMF, AMR player, recorders, video output),
// its player and recorder operations on "HMEDIA", the player records and
// their sound-channel mutes, the OEM melody player's lap time, and the AV
// service's sound states, volume presets and Bluetooth audio-link state.
//
// Recording stand-ins: every call is appended, with its arguments, to the
// audio hardware model's one trace (audio/AudioHw.h), e.g.
// "ZozeCB(player 3, code 1)", "_AMRCB(57488, 4000)", "Play_Open()",
// "OemAvOutputMute(2)", so a test sees them in order with the chip's calls.
// Results are what a test set, or the documented default.
//
// Relies on the chip kit's messages and the audio hardware model's trace.
#pragma once

#include <chipkit/KitMsg.h>

#include <string>

// ---- Callbacks the audio manager's tasks run -------------------------------------------
// The OEM melody player's end notice: the message's first payload word is
// the player, the second the code.
void ZozeCB(InterTaskMsg_t* message);
// The OEM melody player's DTMF end: the first payload word is the player.
void DtmfCB(InterTaskMsg_t* message);
// The OEM AMR player's results and notices.
void _AMRCB(UInt32 messageId, Int32 value);
// The audio and video recorders' results and notices (dataBuf of the message).
void _OemAvRecorderBCOMCB(UInt32 messageId, void* data);
void OemMmeRecordCB(UInt32 messageId, void* data);
// The video output's frame and close responses.
void MPEG4_Video_Display_Resp(void* data, UInt32 length);
void MPEG4_Video_Close_Resp();

// ---- Player and recorder operations (run on "HMEDIA") ------------------------------------
// Each returns the result a test set for it (0 by default).
// The player record a client fills before it opens a player (the factory
// test sounds): picture area, sound on, volume 0 to 100, loop count, an
// optional data buffer and callbacks. Play_Init keeps it with sound on
// (audioEnable 1) at volume 30, written back to the caller's record too,
// and records "Play_Init(WxH, audio A, volume V, loops L)" as kept.
struct PlayerConfig_t {
  UInt16 start_x, start_y, width, height;
  UInt8 audioEnable;
  UInt8 volumn;
  UInt16 loopNum;
  void* buffer;
  void* callbacks;
};
UInt32 Play_Init(PlayerConfig_t* config);
UInt32 Play_Open(void* request);
UInt32 Play_Start(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d);
UInt32 Play_Pause(UInt32 player);
UInt32 Play_Resume(UInt32 player);
UInt32 Play_Stop(UInt32 player);
UInt32 Play_Close(UInt32 player);
void GL_MediaPlayer_SetResponse(UInt32 operation, UInt32 result);
UInt32 Record_GetHandler();  // 1
UInt32 Record_RecordPause(UInt32 handler);
UInt32 Record_RecordResume(UInt32 handler);
UInt32 Record_RecordStop(UInt32 handler);
UInt32 Record_AudioRecordStop();
UInt32 Record_VideoRecordStop();
UInt32 Record_Test_StartRecord();
UInt32 Record_Test_StopRecord();
// Set to 1 by the media player's start operations; read at a session close.
extern UInt32 CalledPlayAPI;

// ---- The OEM melody player ------------------------------------------------------------------
extern Int32 hYamahaOwnerPlayer;  // the player that owns the current melody, -1 for none
// The current play position in ms of an OEM melody player.
UInt32 _AvGetCurrentLaptimeZozePlayer(Int32 player);
void MediaPortSetLaptime(Int32 player, UInt32 ms);

// ---- Player records
// ------------------------------------------------------------------------------
constexpr int AV_PLAYER_COUNT = 64;
enum AvPlayerState : UInt32 {
  AV_PLAYER_STATE_IDLE = 0,
  AV_PLAYER_STATE_PLAYING = 1,
  AV_PLAYER_STATE_PAUSED = 2,
  AV_PLAYER_STATE_PAUSING = 3,
};
struct AvPlayerInfo {
  char szFileName[256];  // the path of the sound file being played
  AvPlayerState state;
  Int32 hSndChannel;  // the player's sound channel
  bool outDevMute;    // the player itself holds its output muted
};
// 64 pointers indexed by player handle (NULL: no player).
extern AvPlayerInfo* avPlayerInfo[AV_PLAYER_COUNT];
// A player record for a test: made on first use, then returned as is.
AvPlayerInfo* MediaPortPlayer(int player);

// The mixer channel for a new phrase channel: always 1.
UInt32 OemAvGetMultiCh();
// TRUE when the player is in one of its two paused states.
bool OemAvIsPaused(Int32 player);
// Mute or unmute the player's sound output (recorded; the refusal rules are
// the adaptation's: players above 63 refused, an unmute refused while the
// player holds its own output muted).
bool OemAvOutputMute(Int32 player);
bool OemAvOutputUnMute(Int32 player);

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

// Forgets every setting and record.
void MediaPortReset();
