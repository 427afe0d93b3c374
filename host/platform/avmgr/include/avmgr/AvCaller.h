// Host layer of the platform's demand-paged AV call manager as the call
// audio port sees it: the caller records (the table avCallerInfo indexed by
// caller handle), of which the port writes the use flag, the sound channel,
// the two volume levels and the voice mute flags.
//
// On the handset the manager owns the records and calls the port's OemAv
// entries; here a test marks a record used (or not) and calls the entries
// as the manager would. Numbers are plain integer types so that this layer
// needs no header of the sound device (hSndChannel is its HSndChannel).
//
// Relies on the system base's types.
#pragma once

#include "SysBase.h"

typedef INT32 HAvCaller;
constexpr int AV_CALLER_MAX = 8;

struct AvVolumeCaller {
  BOOL stereo;
  int leftVolume;
  int rightVolume;
  int presetID;
};

enum AvMuteCallerType : UINT32 {
  AV_MUTE_VOICE = 0,
  AV_MUTE_VIDEO = 1,
  AV_MUTE_VOICE_VIDEO = 2,
};

struct AvVoiceMuteInfo {
  BOOL inDevMute;
  BOOL outDevMute;
};

struct AvMuteCallerInfo {
  AvMuteCallerType muteCallerType;
  AvVoiceMuteInfo voiceMuteInfo;
  BOOL videoMuteinfo;
};

struct AvCallerPipInfo {
  UINT8 pipMode;
};

struct AvCallerInfo {
  BOOL bUsed;
  AvCallerPipInfo pipInfo;
  UINT32 callerType;
  INT32 hSndChannel;
  AvVolumeCaller volume;
  AvMuteCallerInfo mute;
  BOOL record;
  BOOL txVideo;
  UINT32 filterInfo;
};

extern AvCallerInfo avCallerInfo[AV_CALLER_MAX];

// The record of a caller handle; null outside the table.
AvCallerInfo* AvMgrCaller(HAvCaller h);
