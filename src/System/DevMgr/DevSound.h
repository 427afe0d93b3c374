// The sound device (component TDevSnd, class CID_SOUND, module MID_SOUND):
// every sound of the handset gets an output route, a volume and a mute
// state through a sound channel. A client opens one channel per sound of
// one kind (SndPathType), later asks for another output path, a volume or a
// mute, and deletes the channel when the sound ends. The device keeps the
// table of open channels, decides which is the active one (the most
// recently created or activated) and mirrors the active channel in
// gSndGlobalInfo; the board side (OEM/OemDevSound, OemDevSound.h) chooses
// the physical devices from that record and sends the path, volume and mute
// requests to the audio task.
//
// Storage is static: a pool of 64 channel links (a channel's handle is its
// index), two sentinel links, the used channels linked from the head to the
// tail with the most recently inserted or activated first, and four slots
// of phrase channels that the multi-channel player mixes. Nothing is
// locked; the operations run in their callers' tasks.
//
// Relies on the device frame, the system base and the board sound driver.
#pragma once

#include "DevFrame.h"

constexpr UINT32 SND_CODE = MID_SOUND;  // debug lines of the sound device

typedef INT32 HSndChannel;  // 0 to 63; -1 invalid
constexpr HSndChannel SND_INVALID_CHANNEL = -1;
constexpr int SND_CHANNEL_MAX = 64;
constexpr int SND_MULTI_MAX = 4;

enum SndPathType : UINT8 {
  SND_TYPE_NONE = 0,
  SND_TYPE_MIDI = 1,
  SND_TYPE_ADPCM = 2,
  SND_TYPE_MMF = 3,
  SND_TYPE_SPM = 4,
  SND_TYPE_PCM = 5,
  SND_TYPE_PHRASEL1 = 6,
  SND_TYPE_XMF = 7,
  SND_TYPE_MP3 = 8,
  SND_TYPE_AAC = 9,
  SND_TYPE_WAVE = 10,
  SND_TYPE_WMA = 11,
  SND_TYPE_DTMF = 12,
  SND_TYPE_AMR = 13,
  SND_TYPE_AMR_WB = 14,
  SND_TYPE_RECORD_AMR = 15,
  SND_TYPE_VOICECALL_AMR = 16,
  SND_TYPE_VIDEOCALL_AMR = 17,
  SND_TYPE_VOIP_AMR = 18,
  SND_TYPE_VIDEOCALL_G723 = 19,
  SND_TYPE_MP3_EXT = 20,
  SND_TYPE_AAC_EXT = 21,
  SND_TYPE_WAVE_EXT = 22,
  SND_TYPE_WMA_EXT = 23,
  SND_TYPE_AMR_EXT = 24,
  SND_TYPE_RECORD_AMR_EXT = 25,
  SND_TYPE_FMRADIO = 26,
  SND_TYPE_IMELODY = 27,
  SND_TYPE_MAX = 28,
};

// The output path a client asks for (the board driver also acts on the
// combinations 6, speaker and earphone, and 17, phone and hands-free kit).
enum SndOutDevPath : UINT16 {
  SND_OUT_DEFAULT = 0,
  SND_OUT_HFK = 1,
  SND_OUT_EARPHONE = 2,
  SND_OUT_SPEAKER = 4,
  SND_OUT_RECEIVER = 8,
  SND_OUT_PHONE = 16,
  SND_OUT_BT_HEADSET = 32,
  SND_OUT_SOUNDMATE = 64,
  SND_OUT_TTY = 128,
  SND_OUT_LINEOUT = 256,
  SND_OUT_BOTH_SPK_EAR = 512,
};

// The physical output the board driver chose.
enum SndOutDevType : UINT16 {
  SND_OUTPUT_NONE = 0,
  SND_OUTPUT_SPEAKER = 1,
  SND_OUTPUT_RECEIVER = 2,
  SND_OUTPUT_EARPHONE = 4,
  SND_OUTPUT_HFK = 8,
  SND_OUTPUT_BT_HEADSET = 16,
  SND_OUTPUT_SOUNDMATE = 32,
  SND_OUTPUT_TTY = 64,
  SND_OUTPUT_BOTH_SPK_EAR = 128,
  SND_OUTPUT_LINEOUT = 256,
};

enum SndInDevType : UINT16 {
  SND_INPUT_NONE = 0,
  SND_INPUT_PHONE_MIC = 0x100,
  SND_INPUT_EARPHONE_MIC = 0x200,
  SND_INPUT_HFK_MIC = 0x400,
  SND_INPUT_BT_HEADSET_MIC = 0x800,
  SND_INPUT_TTY_MIC = 0x1000,
  SND_INPUT_PHONE_UPPER_MIC = 0x2000,
};

enum SndOperation : UINT8 {
  SND_STATE_NONE = 0,
  SND_STATE_PLAY = 1,
  SND_STATE_PAUSE = 2,
  SND_STATE_STOP = 3,
  SND_STATE_RESUME = 4,
  SND_STATE_FF = 5,
  SND_STATE_REW = 6,
};

struct SndVolume {
  int leftVolume;
  int rightVolume;
  int presetID;  // the volume preset of the AV volume manager the sound plays under
};

struct SndMute {
  BOOL inDevMute;
  BOOL outDevMute;
};

struct SndGpioMode {
  BOOL gpioMode1, gpioMode2, gpioMode3, gpioMode4, gpioMode5, gpioMode6;
};

struct SndInputParam {
  SndPathType type;
  SndVolume volume;
  SndOutDevPath sndOutDevPath;
  INT32 hAvPlayer;  // the AV player that owns the sound, or -1
  SndMute sndMute;
  BOOL bExDevDisabled;
};

struct SndChannel {
  BOOL bUsed;
  BOOL bActive;
  HSndChannel hSndChannel;
  SndPathType type;
  SndInDevType inDevType;
  SndOutDevType outDevType;
  SndGpioMode gpioStatus;
  SndVolume volume;
  SndMute muteStatus;
  SndOperation opStatus;
  SndOutDevPath sndOutDevPath;
  INT32 hAvPlayer;
  BOOL bExDevDisabled;
};

struct SndChannelLink {
  SndChannel channel;
  SndChannelLink* nextChannel;
};

struct SndExtDevInfo {
  BOOL earPhone;
  BOOL earPhone_35PI;  // the 3.5 mm earphone
  BOOL hfk;
  BOOL soundMate;
  BOOL tty;
  BOOL lineOut;
};

typedef void (*SndPlayerCallback)(UINT8 event, UINT32 value);

struct SndGlobalInfo {
  SndPathType curType;
  SndVolume curVol;
  SndInDevType curInDev;
  SndOutDevType curOutDev;
  SndOutDevPath curOutDevPath;
  SndGpioMode curGpioMode;
  SndMute curMute;
  SndExtDevInfo curExtDev;
  SndOperation curOperation;
  HSndChannel curHandle;
  int curActiveSum;
  SndPlayerCallback playerCallback;
  INT32 hAvPlayer;
  BOOL bExDevDisabled;
};

struct SndMultiInfo {
  HSndChannel hSndChannel;  // -1 when free
  INT32 multiCh;            // the mixer channel the multimedia adaptation gave
  BOOL bActive;
  SndVolume multivolume;  // only leftVolume is used
  SndMute multimute;
};

extern SndGlobalInfo gSndGlobalInfo;
extern SndMultiInfo gSndMultiInfo[SND_MULTI_MAX];
extern SndChannelLink gSndChannelLink[SND_CHANNEL_MAX];
extern SndChannelLink* gSndChannelHead;
extern SndChannelLink* gSndChannelTail;
extern BOOL bSndInitDevice;

// ---- The component -------------------------------------------------------------------------
struct EDevSnd {
  SysAddRefFn AddRef;
  SysReleaseFn Release;
  SysDispatchFn Dispatch;
  HSndChannel (*CreateChannel)(SndInputParam input);
  BOOL (*DeleteChannel)(HSndChannel hSndChannel);
  BOOL (*SetDevPath)(HSndChannel hSndChannel);
  BOOL (*SetVolume)(HSndChannel hSndChannel, SndVolume volume);
  BOOL (*SetMute)(HSndChannel hSndChannel, SndMute mute);
  BOOL (*GetMute)(HSndChannel hSndChannel, SndMute* pMute);
};
static_assert(sizeof(EDevSnd) == 9 * sizeof(void*), "EDevSnd has 9 slots");

struct TDevSnd {
  const EDevSnd* pVtblEDevSnd;
  ULONG sb;
  UINT32 refCount;
};

extern TDevSnd devSnd;

BOOL SndDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
UINT32 __SndAddRef();
UINT32 __SndRelease();

// ---- Flat functions -----------------------------------------------------------------------------
BOOL SndInitDevice();
HSndChannel SndCreateChannel(SndInputParam input);
BOOL SndDeleteChannel(HSndChannel hSndChannel);
BOOL SndSetDevPath(HSndChannel hSndChannel);
BOOL SndSetDevPathEx(HSndChannel hSndChannel, SndOutDevPath path);
BOOL SndGetDevPath(HSndChannel hSndChannel, SndOutDevType* pOutDevType);
BOOL SndSetExtDevPath();
BOOL SndGetExtDevPath();
SndOutDevType SndGetExtDevice();
BOOL SndSetExtDevInfo(SndOutDevType type, BOOL bDetected);
BOOL SndSetVolume(HSndChannel hSndChannel, SndVolume volume);
BOOL SndSetMicVolume(HSndChannel hSndChannel, BOOL bOn);
BOOL SndSetMute(HSndChannel hSndChannel, SndMute mute);
BOOL SndGetMute(HSndChannel hSndChannel, SndMute* pMute);
int SndGetProfileEarVolume(int volume);

// ---- The channel table (the device and its board side only)
// ---------------------------------------
HSndChannel __SndInsertChannel(SndInputParam input);
BOOL __SndDeleteChannel(HSndChannel hSndChannel);
// Copies bUsed, bActive, hSndChannel, type, volume.leftVolume, muteStatus,
// sndOutDevPath, hAvPlayer, inDevType and outDevType; the caller's other
// fields stay as they were.
BOOL __SndGetChannelInfo(HSndChannel hSndChannel, SndChannel* pChannel);
// Writes type, volume.leftVolume, muteStatus, sndOutDevPath, hAvPlayer,
// inDevType and outDevType of a used channel (and marks it used, active).
BOOL __SndSetChannelInfo(HSndChannel hSndChannel, const SndChannel* pChannel);
// The active channel (gSndGlobalInfo refreshed from it), or -1.
HSndChannel __SndGetActiveChannel();
BOOL __SndSetActiveChannel(HSndChannel hSndChannel);
BOOL __SndGetMuteInfo(SndPathType type);
int __SndGetMultiEmptyCh();
int __SndFindMultiCh(HSndChannel hSndChannel);
