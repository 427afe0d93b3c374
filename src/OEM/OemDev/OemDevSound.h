// The board sound driver: the board side of the sound device (DevSound.h).
// For the active sound channel it chooses the physical input and output
// from a per-kind priority table (gSndDevScnTbl), the path the client
// asked for, the accessories plugged in and the call state, and turns every
// routing, mute and volume change into a request message (MSG_AUDIO_ORGAN_REQ)
// to the audio task "MEDIAAUDIO". It also takes the accessory indications
// of the board (earphone, 3.5 mm earphone, sound mate, TTY, line-out), keeps
// the accessory flags of gSndGlobalInfo.curExtDev and re-routes the active
// channel when one changes.
//
// The requests reach the audio task in the order posted, which is the order
// of each operation's steps; those of a follow-up mute come after the ones
// of the operation that calls it. Nothing is locked: the driver runs in the
// tasks of its callers (the multimedia adaptation, the demand-paged
// services, the phone-status port, and the OEM message task for the
// accessory message).
//
// Relies on the sound device's channel table, the audio manager's task
// (haud_msg.h), the phone status, the NV items, and the multimedia
// adaptation and AV services (host/platform/mediaport).
#pragma once

#include "DevSound.h"
#include "chipkit/KitMsg.h"

// One entry of a kind's priority table.
enum SndPriority : UINT8 {
  SND_PRIORITY_0 = 0,
  SND_PRIORITY_1,
  SND_PRIORITY_2,
  SND_PRIORITY_3,
  SND_PRIORITY_4,
  SND_PRIORITY_5
};
struct SndDevPri {
  SndPriority priority;  // the entry's position, not consulted
  SndInDevType inDevice;
  SndOutDevType outDevice;
};
constexpr int SND_DEV_PRI_COUNT = 5;
struct SndDevScnTbl {
  SndPathType sndType;
  SndDevPri DevPriTbl[SND_DEV_PRI_COUNT];
};
constexpr int SND_DEV_SCN_ROWS = 27;
extern const SndDevScnTbl gSndDevScnTbl[SND_DEV_SCN_ROWS];

// Which volume class a WAVE sound plays under (gVolumeWaveID).
enum OemWavVolume_ID : UINT8 {
  Non_Wav = 0,
  KeyTone_Wav = 1,
  RingTone_Wav = 2,
  MsgTone_Wav = 3,
  CamTone_Wav = 4,
};

// The driver's request codes.
enum OEMHaudReq_ID_t : UINT8 {
  OEMHaud_noneReq = 0,
  OEMHaud_SetMuteReq = 1,
  OEMHaud_SetVolumeCurrentPathReq = 2,
  OEMHaud_SetDevPathReq = 3,
  OEMHaud_SetOpenPathReq = 4,
  OEMHaud_SetClosePathReq = 5,
  OEMHaud_SetExtPathReq = 6,
  OEMHaud_SetWhisperReq = 7,
  OEMHaud_UnSetWhisperReq = 8,
  OEM_HaudMax_Req = 9,
};

// The accessory message's first data byte.
enum HndlAUDIOExt_t : UINT8 {
  HNDL_AUDIOEXT_NONE = 0,
  HNDL_AUDIO_HEADSET_CONNECTED = 1,
  HNDL_AUDIO_SM_CONNECTED = 2,
  HNDL_AUDIO_TTY_CONNECTED = 3,
  HNDL_AUDIO_HEADSET_DISCONNECTED = 4,
  HNDL_AUDIO_SM_DISCONNECTED = 5,
  HNDL_AUDIO_TTY_DISCONNECTED = 6,
  HNDL_AUDIO_INVALID = 7,
};

constexpr UINT32 SND_ACCESSORY_CODE = 184;  // debug lines of the accessory handler

extern BOOL bSpeakerMode;             // a call (or its DTMF tones) on the loudspeaker
extern BOOL bWhisperMode;             // the whisper switch of SndSetMicVolume
extern BOOL bEarphoneDetect;          // the earphone or TTY state OemSndGetExtDevPath found
extern SndChannel gCachechannelInfo;  // the channel record a mute change was last applied to
// Set by the factory test mode around its test sound: 1 routes the next
// sound to the receiver (path non-zero) or the loudspeaker (zero).
extern UINT8 gLCDTestAudioEna;
extern UINT8 gLCDTestAudioPath;

// The multimedia adaptation's player services the driver and the sound
// device call: whether a player is paused, muting and unmuting a player's
// output, and the mixer channel of a new phrase channel. The adaptation
// sits above the devices and installs them when its player port starts
// (NULL removes them); the table must outlive its installation. Without
// them there is no AV player: none is paused, a mute or unmute does
// nothing (FALSE), and a phrase channel mixes on channel 1.
struct OemSndAvPlayerPort {
  BOOL (*isPaused)(INT32 hPlayer);
  BOOL (*outputMute)(INT32 hPlayer);
  BOOL (*outputUnMute)(INT32 hPlayer);
  INT32 (*getMultiCh)();
};
void OemSndInstallAvPlayerPort(const OemSndAvPlayerPort* port);
// The calls through it.
BOOL OemAvIsPaused(INT32 hPlayer);
BOOL OemAvOutputMute(INT32 hPlayer);
BOOL OemAvOutputUnMute(INT32 hPlayer);
INT32 OemAvGetMultiCh();

void OemSndInitDevice();
HSndChannel OemSndCreateChannel(SndInputParam input);
BOOL OemSndDeleteChannel(HSndChannel hSndChannel);
BOOL OemSndSetDevPath(HSndChannel hSndChannel);
BOOL OemSndSetBTPath(HSndChannel hSndChannel);
BOOL OemSndSetDevPathEx(HSndChannel hSndChannel, SndOutDevPath path);
BOOL OemSndSetVolume(HSndChannel hSndChannel, SndVolume volume);
BOOL OemSndSetMute(HSndChannel hSndChannel, SndMute mute);
BOOL OemSndSetMicVolume(HSndChannel hSndChannel, BOOL bOn);
BOOL OemSndSetExtDevPath();
BOOL OemSndGetExtDevPath();
void OemSndSendEarPhoneInfo(BOOL bDetected);
void OemSndSend35PIEarPhoneInfo(BOOL bDetected);
void __OemSndSendTTYInfo(BOOL bDetected);
void OemSndSendLineOutInfo(BOOL bDetected);
// The OEM message task's handler of MSG_AUDIO_EXTDEV_IND (borrows it).
BOOL OemDevAudioExtInd(InterTaskMsg_t* msg);
BOOL OemSndOpenDevPath(HSndChannel hSndChannel);
void OemSndCloseDevPath();
OemWavVolume_ID OemGetWavVolumeType();
BOOL OemIsMMFTypeKeytone();
UINT32 OemHauOrganMsgToAudio(UINT8 code, SndPathType type, SndInDevType in, SndOutDevType out,
                             BOOL inMute, BOOL outMute, int left, int right, UINT8 waveClass);
UINT32 OemHauOrganMsgToAudioEx(HSndChannel hSndChannel, UINT8 code, SndPathType type,
                               SndInDevType in, SndOutDevType out, BOOL inMute, BOOL outMute,
                               int left, int right);
void delayLoop(int n);

// The request conversions.
UINT8 __SndChangeToOemSndPathType(SndPathType type);
UINT8 __SndChangeToOemSndOutDev(SndOutDevType out);
UINT16 __SndChangeToOemSndInDev(SndInDevType in);
UINT32 __SndChangeToOemSndVolume(int volume);
