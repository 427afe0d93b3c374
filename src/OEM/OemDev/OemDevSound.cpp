// The board sound driver (OemDevSound.h): the device scenario table, the
// routing of the active channel, the Bluetooth routing, mute, volume,
// create, open, close, delete and asked-path operations, the whisper
// switch, the accessory states and indications, and the request builders
// that post MSG_AUDIO_ORGAN_REQ to the audio task.
//
// Relies on the sound device's channel table, the audio manager's task and
// gain globals, the phone status, the NV items, the accessory driver's
// states, the multimedia adaptation's player services it installs, the AV
// manager's player records and the AV services.
#include "OemDevSound.h"

#include <cstring>

#include "DevPhoneStatus.h"
#include "NvMgr.h"
#include "OemBluetooth.h"
#include "audio/AudioKit.h"
#include "avmgr/AvManager.h"
#include "haud_gain.h"
#include "haud_msg.h"
#include "mediaport/MediaPort.h"

BOOL bSpeakerMode = FALSE;
BOOL bWhisperMode = FALSE;
BOOL bEarphoneDetect = FALSE;
SndChannel gCachechannelInfo;
UINT8 gLCDTestAudioEna = 0;
UINT8 gLCDTestAudioPath = 0;

namespace {

const OemSndAvPlayerPort* gAvPlayerPort = nullptr;

constexpr int kNvSiModeManner = 3;  // the silent (manner) profile

#define E(in, out) \
  { SND_PRIORITY_0, SND_INPUT_##in, SND_OUTPUT_##out }
#define NONE_ \
  { SND_PRIORITY_0, SND_INPUT_NONE, SND_OUTPUT_NONE }

}  // namespace

// The kinds' priority tables; the lookup takes the first row of the kind
// and tries its entries in order (the priority numbers follow the order).
const SndDevScnTbl gSndDevScnTbl[SND_DEV_SCN_ROWS] = {
    {SND_TYPE_NONE, {NONE_, NONE_, NONE_, NONE_, NONE_}},
    {SND_TYPE_MIDI, {E(NONE, HFK), E(NONE, EARPHONE), E(NONE, LINEOUT), E(NONE, SPEAKER), NONE_}},
    {SND_TYPE_ADPCM,
     {E(NONE, HFK), E(NONE, EARPHONE), E(NONE, LINEOUT), E(NONE, SPEAKER), E(NONE, RECEIVER)}},
    {SND_TYPE_MMF,
     {E(NONE, HFK), E(NONE, EARPHONE), E(NONE, LINEOUT), E(NONE, SPEAKER), E(NONE, RECEIVER)}},
    {SND_TYPE_SPM, {E(NONE, HFK), E(NONE, EARPHONE), E(NONE, LINEOUT), E(NONE, SPEAKER), NONE_}},
    {SND_TYPE_PHRASEL1,
     {E(NONE, HFK), E(NONE, EARPHONE), E(NONE, LINEOUT), E(NONE, SPEAKER), NONE_}},
    {SND_TYPE_MP3,
     {E(NONE, HFK), E(NONE, EARPHONE), E(NONE, LINEOUT), E(NONE, SPEAKER), E(NONE, BOTH_SPK_EAR)}},
    {SND_TYPE_AAC, {E(NONE, HFK), E(NONE, EARPHONE), E(NONE, LINEOUT), E(NONE, SPEAKER), NONE_}},
    {SND_TYPE_WAVE,
     {E(NONE, HFK), E(NONE, EARPHONE), E(NONE, LINEOUT), E(NONE, SPEAKER), E(NONE, RECEIVER)}},
    {SND_TYPE_AMR,
     {E(NONE, HFK), E(NONE, EARPHONE), E(NONE, LINEOUT), E(NONE, SPEAKER), E(NONE, RECEIVER)}},
    {SND_TYPE_RECORD_AMR,
     {E(HFK_MIC, HFK), E(EARPHONE_MIC, EARPHONE), E(PHONE_MIC, LINEOUT), E(PHONE_MIC, SPEAKER),
      NONE_}},
    {SND_TYPE_DTMF,
     {E(HFK_MIC, HFK), E(EARPHONE_MIC, EARPHONE), E(PHONE_MIC, LINEOUT), E(PHONE_MIC, RECEIVER),
      E(PHONE_MIC, SPEAKER)}},
    {SND_TYPE_VOICECALL_AMR,
     {E(HFK_MIC, HFK), E(EARPHONE_MIC, TTY), E(PHONE_MIC, EARPHONE), E(PHONE_MIC, RECEIVER),
      E(PHONE_MIC, SPEAKER)}},
    {SND_TYPE_VIDEOCALL_AMR,
     {E(HFK_MIC, HFK), E(EARPHONE_MIC, EARPHONE), E(PHONE_MIC, LINEOUT), E(PHONE_MIC, RECEIVER),
      E(PHONE_MIC, SPEAKER)}},
    {SND_TYPE_VIDEOCALL_G723,
     {E(HFK_MIC, HFK), E(EARPHONE_MIC, EARPHONE), E(PHONE_MIC, LINEOUT), E(PHONE_MIC, SPEAKER),
      NONE_}},
    {SND_TYPE_XMF, {E(NONE, HFK), E(NONE, EARPHONE), E(NONE, LINEOUT), E(NONE, SPEAKER), NONE_}},
    {SND_TYPE_IMELODY,
     {E(NONE, HFK), E(NONE, EARPHONE), E(NONE, LINEOUT), E(NONE, SPEAKER), NONE_}},
    {SND_TYPE_FMRADIO,
     {E(NONE, HFK), E(NONE, EARPHONE), E(NONE, LINEOUT), E(NONE, SPEAKER), NONE_}},
    {SND_TYPE_WMA, {E(NONE, HFK), E(NONE, EARPHONE), E(NONE, LINEOUT), E(NONE, SPEAKER), NONE_}},
    {SND_TYPE_WMA_EXT,
     {E(NONE, HFK), E(NONE, EARPHONE), E(NONE, LINEOUT), E(NONE, SPEAKER), NONE_}},
    {SND_TYPE_AMR_EXT,
     {E(NONE, HFK), E(NONE, EARPHONE), E(NONE, LINEOUT), E(NONE, SPEAKER), NONE_}},
    {SND_TYPE_RECORD_AMR_EXT,
     {E(HFK_MIC, HFK), E(EARPHONE_MIC, EARPHONE), E(PHONE_MIC, SPEAKER), NONE_, NONE_}},
    {SND_TYPE_AMR_WB, {E(NONE, HFK), E(NONE, EARPHONE), E(NONE, LINEOUT), E(NONE, SPEAKER), NONE_}},
};

#undef E
#undef NONE_

namespace {

SndGlobalInfo& G() { return gSndGlobalInfo; }

bool InRange(SndPathType t, SndPathType first, SndPathType last) { return t >= first && t <= last; }

bool IsCall(SndPathType t) { return t == SND_TYPE_VOICECALL_AMR || t == SND_TYPE_VIDEOCALL_AMR; }

const char* TraceName(UINT8 code) {
  switch (code) {
    case OEMHaud_SetMuteReq:
      return "Set_Mute Request";
    case OEMHaud_SetVolumeCurrentPathReq:
      return "Set_Volume Request";
    case OEMHaud_SetDevPathReq:
      return "Set_Path Request";
    case OEMHaud_SetOpenPathReq:
      return "Set_Open Path";
    case OEMHaud_SetClosePathReq:
      return "Set_Close Path";
    case OEMHaud_SetWhisperReq:
      return "Set_Whisper Request";
    case OEM_HaudMax_Req:
      return "Invalid Request";
    default:
      return "None Request";
  }
}

const char* KindName(SndPathType t) {
  static const char* const kNames[] = {
      "SND_TYPE_NONE",          "SND_TYPE_MIDI",         "SND_TYPE_ADPCM",    "SND_TYPE_MMF",
      "SND_TYPE_SPM",           "SND_TYPE_PCM",          "SND_TYPE_PHRASEL1", "SND_TYPE_XMF",
      "SND_TYPE_MP3",           "SND_TYPE_AAC",          "SND_TYPE_WAVE",     "SND_TYPE_WMA",
      "SND_TYPE_DTMF",          "SND_TYPE_AMR",          "SND_TYPE_AMR_WB",   "SND_TYPE_RECORD_AMR",
      "SND_TYPE_VOICECALL_AMR", "SND_TYPE_VIDEOCALL_AMR"};
  if (t >= 1 && t <= 17) return kNames[t];
  if (t == SND_TYPE_VIDEOCALL_G723) return "SND_TYPE_VIDEOCALL_G723";
  if (t == SND_TYPE_IMELODY) return "SND_TYPE_IMELODY";
  return "SND_TYPE_NONE";
}

const char* InName(SndInDevType in) {
  switch (in) {
    case SND_INPUT_PHONE_MIC:
      return "INPUT_PHONE_MIC";
    case SND_INPUT_EARPHONE_MIC:
      return "INPUT_EARPHONE_MIC";
    case SND_INPUT_HFK_MIC:
      return "INPUT_HFK_MIC";
    case SND_INPUT_BT_HEADSET_MIC:
      return "INPUT_BT_HEADSET_MIC";
    default:
      return "INPUT_NONE";
  }
}

const char* OutName(SndOutDevType out) {
  switch (out) {
    case SND_OUTPUT_NONE:
      return "OUTPUT_NONE";
    case SND_OUTPUT_SPEAKER:
      return "OUTPUT_SPEAKER";
    case SND_OUTPUT_RECEIVER:
      return "OUTPUT_RECEIVER";
    case SND_OUTPUT_EARPHONE:
      return "OUTPUT_EARPHONE";
    case SND_OUTPUT_HFK:
      return "SND_OUTPUT_HFK";
    case SND_OUTPUT_BT_HEADSET:
      return "OUTPUT_BT_HEADSET";
    case SND_OUTPUT_SOUNDMATE:
      return "OUTPUT_SOUNDMATE";
    case SND_OUTPUT_TTY:
      return "OUTPUT_TTY";
    case SND_OUTPUT_BOTH_SPK_EAR:
      return "OUTPUT_BOTH_SPK_EAR";
    default:
      return "OUTPUT ??? ";
  }
}

UINT8 AudioRequestOf(UINT8 code) {
  static const UINT8 kRequest[] = {AUDIO_Open_Req,
                                   AUDIO_SetMuteCurrentPath_Req,
                                   AUDIO_SetVolumeCurrentPath_Req,
                                   AUDIO_ChangeCurrentPath_Req,
                                   AUDIO_Open_Req,
                                   AUDIO_Close_Req,
                                   AUDIO_SetDefaultPath_Req,
                                   AUDIO_SetWhisperCurrentPath_Req,
                                   AUDIO_UnSetWhisperCurrentPath_Req};
  return code < sizeof kRequest ? kRequest[code] : UINT8(AUDIO_Open_Req);
}

// Builds and posts one request; `ex` names the extended builder.
UINT32 PostRequest(bool ex, HSndChannel h, UINT8 code, SndPathType type, SndInDevType in,
                   SndOutDevType out, BOOL inMute, BOOL outMute, int left, int right,
                   UINT8 waveClass) {
  InterTaskMsg_t* m = AllocInterTaskMsgFromHeapDbg(MSG_AUDIO_ORGAN_REQ, sizeof(AudioOrganReq_t),
                                                   __FILE__, __LINE__);
  if (m == nullptr) return FALSE;
  AudioOrganReq_t* r = static_cast<AudioOrganReq_t*>(m->dataBuf);
  r->IDReq = AudioRequestOf(code);
  r->AudioPathType = __SndChangeToOemSndPathType(type);
  r->AudioDevIn = __SndChangeToOemSndInDev(in);
  r->AudioDevOut = __SndChangeToOemSndOutDev(out);
  r->AudioCurDevInMute = inMute ? 1 : 0;
  r->AudioCurDevOutMute = outMute ? 1 : 0;
  r->Vol_R = UINT32(right);
  r->Vol_L = __SndChangeToOemSndVolume(left);
  r->hSndChannel = -1;
  r->VolConvertClass = 0;
  if (!ex && code == OEMHaud_SetVolumeCurrentPathReq) r->VolConvertClass = waveClass;
  if (ex && code == OEMHaud_SetDevPathReq) r->hSndChannel = h;
  SysDebugPrintf(SND_CODE,
                 ex ? "[AUDIO] OemHauOrganMsgToAudioEx - Msg:%d  PathType %d IN %d OUT %d IMu:%d "
                      "OMu:%d  R:%d L:%d  \n"
                    : "[AUDIO] OemHauOrganMsgToAudio - Msg:%d  Type:%d IN %d OUT %d IMu:%d "
                      "OMu:%d  R:%d L:%d  \n",
                 code, r->AudioPathType, r->AudioDevIn, r->AudioDevOut, r->AudioCurDevInMute,
                 r->AudioCurDevOutMute, int(r->Vol_R), int(r->Vol_L));
  SysDebugPrintf(SND_CODE, "***** Sound: %s  / Type: %s *****\n", TraceName(code), KindName(type));
  SysDebugPrintf(SND_CODE, "***** Device... [%s]  / [%s] *****\n", InName(in), OutName(out));
  SysDebugPrintf(SND_CODE,
                 ex ? "[AUDIO] Send MSG_AUDIO_ORGAN_REQ to mediaaudio task, SndHaudReq =%x"
                    : "[AUDIO] Send MSG_AUDIO_ORGAN_REQ to mediaaudio task, SndHaudReq =%d",
                 code);
  return MediaAudio_PostMsg(m);
}

// The wave class and the volume table id of the sound in force.
void RefreshVolumeIds() {
  gVolumeWaveID = OemGetWavVolumeType();
  gVolumeAppID = AvVolMgrLookupPresetById(UINT32(G().curVol.presetID))->volumetableID;
}

UINT32 SoundState(UINT32 priority) {
  UINT32 type = 0, state = SSM_SNDSTATE_NONE;
  SsmGetSoundState(priority, &type, &state);
  return state;
}

const char* PlayerFile(INT32 player) {
  if (player < 0 || player >= AV_PLAYER_MAX || avPlayerInfo[player] == nullptr) return "";
  return avPlayerInfo[player]->inputMedia.data.szFileName;
}

// The guards of the operations that need a valid handle.
bool ValidHandle(HSndChannel h, const char* function) {
  if (h != SND_INVALID_CHANNEL) return true;
  SysDebugPrintf(SND_CODE, "%s: Handle is INVALID_HOBJ!!! \n", function);
  return false;
}

// Is an entry of the kind's row taken for the asked path P?
bool EntryTaken(SndPathType kind, SndOutDevType out, UINT16 P, SndOutDevType* chosen) {
  const SndExtDevInfo& ext = G().curExtDev;
  *chosen = out;
  switch (out) {
    case SND_OUTPUT_HFK:
      return ext.hfk && (P == 0 || P == 1 || P == 17);
    case SND_OUTPUT_EARPHONE: {
      if (!ext.earPhone && !ext.earPhone_35PI) return false;
      if (kind == SND_TYPE_DTMF) {
        const UINT32 call = SoundState(SSM_SNDPRIO_CALL);
        if (bSpeakerMode && P != 6) return false;
        if (call == SSM_SNDSTATE_NONE) return true;
        if (call == SSM_SNDSTATE_PLAYING) return ext.earPhone != FALSE;
        return false;
      }
      if (kind == SND_TYPE_RECORD_AMR || kind == SND_TYPE_RECORD_AMR_EXT)
        return ext.earPhone && (P == 0 || P == 2);
      if (IsCall(kind)) return ext.earPhone && !bSpeakerMode;
      if (P == 17) {
        *chosen = SND_OUTPUT_BOTH_SPK_EAR;
        return true;
      }
      return P == 0 || P == 2;
    }
    case SND_OUTPUT_LINEOUT:
      return ext.lineOut && !G().bExDevDisabled && (P == 0 || P == 256);
    case SND_OUTPUT_RECEIVER:
      if (kind == SND_TYPE_DTMF)
        return P == 8 ||
               (P == 0 && SoundState(SSM_SNDPRIO_CALL) == SSM_SNDSTATE_PLAYING && !bSpeakerMode);
      if (IsCall(kind)) return P == 0 || P == 8 || P == 32;
      return P == 8;
    case SND_OUTPUT_SPEAKER:
      if (kind == SND_TYPE_DTMF) return P == 0 || P == 4 || P == 6 || P == 16;
      if (IsCall(kind)) return P == 4 || P == 6 || P == 16;
      return P == 0 || P == 4 || P == 16 || P == 17;
    default:
      return false;  // TTY and none are never taken
  }
}

// The DTMF input-mute rule: a tone during a call follows the call's
// microphone; outside a call the microphone stays muted unless a recording
// runs.
void DtmfInputMute() {
  const bool voiceAgent =
      PhsGetNetAppStatus(PHS_NET_APP_VOICE_CALLAGENT) != PSV_NET_APP_NO_TRANSMIT;
  const bool videoAgent =
      PhsGetNetAppStatus(PHS_NET_APP_VIDEO_CALLAGENT) != PSV_NET_APP_NO_TRANSMIT;
  if (voiceAgent || videoAgent) {
    if (__SndGetMuteInfo(voiceAgent ? SND_TYPE_VOICECALL_AMR : SND_TYPE_VIDEOCALL_AMR))
      G().curMute.inDevMute = TRUE;
  } else if (SoundState(SSM_SNDPRIO_VOICE_RECORD) == SSM_SNDSTATE_NONE &&
             SoundState(SSM_SNDPRIO_VIDEO_RECORD) == SSM_SNDSTATE_NONE) {
    G().curMute.inDevMute = TRUE;
  }
}

// Writes gSndGlobalInfo's view back into the channel it mirrors.
BOOL WriteBack(const char* function) {
  SndChannel c{};
  c.type = G().curType;
  c.sndOutDevPath = G().curOutDevPath;
  c.volume.leftVolume = G().curVol.leftVolume;
  c.muteStatus = G().curMute;
  c.inDevType = G().curInDev;
  c.outDevType = G().curOutDev;
  c.hAvPlayer = G().hAvPlayer;
  if (!__SndSetChannelInfo(G().curHandle, &c)) return FALSE;
  SysDebugPrintf(SND_CODE, "%s: Handle [%d], sndType [%d], hAvPlayer[%d]\n", function,
                 G().curHandle, G().curType, G().hAvPlayer);
  SysDebugPrintf(SND_CODE, "%s: curInDev[%d] & curOutDev[%d] & OutDevPath[%d] \n", function,
                 G().curInDev, G().curOutDev, G().curOutDevPath);
  SysDebugPrintf(SND_CODE, "%s: curInMute[%d] & curOutMute[%d] & curVolume[%d] \n", function,
                 G().curMute.inDevMute, G().curMute.outDevMute, G().curVol.leftVolume);
  return TRUE;
}

UINT32 Request(UINT8 code, BOOL inMute, BOOL outMute, int left, int right, UINT8 waveClass) {
  return OemHauOrganMsgToAudio(code, G().curType, G().curInDev, G().curOutDev, inMute, outMute,
                               left, right, waveClass);
}

UINT32 RequestEx(UINT8 code, BOOL inMute, BOOL outMute, int left, int right) {
  return OemHauOrganMsgToAudioEx(G().curHandle, code, G().curType, G().curInDev, G().curOutDev,
                                 inMute, outMute, left, right);
}

void __SndInitDevPath() { Request(OEMHaud_SetMuteReq, TRUE, TRUE, 0, 0, gVolumeWaveID); }

BOOL MuteBoth() { return OemSndSetMute(G().curHandle, SndMute{TRUE, TRUE}); }

BOOL MuteAsGlobal() { return OemSndSetMute(G().curHandle, G().curMute); }

bool SomeMultiSlotSounds() {
  for (const SndMultiInfo& m : gSndMultiInfo)
    if (m.bActive && m.multivolume.leftVolume != 0) return true;
  return false;
}

// The silent (manner) profile with sound off: pulling out the earphone
// must not let the sound jump to the loudspeaker.
bool SilentProfile() {
  return NvGetInt(NV_SI_MODE_CURRENT_TYPE) == kNvSiModeManner &&
         NvGetInt(NV_SI_SILENT_MODE_SOUND_ONOFF) == 0 && G().curOutDev != SND_OUTPUT_BT_HEADSET;
}

}  // namespace

UINT8 __SndChangeToOemSndPathType(SndPathType type) {
  if ((type >= 1 && type <= 17) || type == SND_TYPE_IMELODY) return type;
  if (type == SND_TYPE_VIDEOCALL_G723) return HAUDIO_TYPE_VIDEOCALL_G723;
  if (type == SND_TYPE_FMRADIO) return HAUDIO_TYPE_FMRADIO;
  return HAUDIO_TYPE_NONE;
}

UINT8 __SndChangeToOemSndOutDev(SndOutDevType out) {
  switch (out) {
    case SND_OUTPUT_SPEAKER:
    case SND_OUTPUT_RECEIVER:
    case SND_OUTPUT_EARPHONE:
    case SND_OUTPUT_HFK:
    case SND_OUTPUT_BT_HEADSET:
    case SND_OUTPUT_BOTH_SPK_EAR:
      return UINT8(out);
    case SND_OUTPUT_SOUNDMATE:
      return 5;
    default:
      return 0;
  }
}

UINT16 __SndChangeToOemSndInDev(SndInDevType in) {
  switch (in) {
    case SND_INPUT_PHONE_MIC:
    case SND_INPUT_EARPHONE_MIC:
    case SND_INPUT_HFK_MIC:
    case SND_INPUT_BT_HEADSET_MIC:
      return in;
    default:
      return 0;
  }
}

UINT32 __SndChangeToOemSndVolume(int volume) {
  if ((volume & 0x0F) != 0 && volume % 7 != 0) {
    const int changed = volume & ~0x0F;
    SysDebugPrintf(SND_CODE, "__SndChangeToOemSndVolume: Changed vol %d to %d!!! \n", volume,
                   changed);
    return UINT32(changed);
  }
  return UINT32(volume);
}

UINT32 OemHauOrganMsgToAudio(UINT8 code, SndPathType type, SndInDevType in, SndOutDevType out,
                             BOOL inMute, BOOL outMute, int left, int right, UINT8 waveClass) {
  return PostRequest(false, SND_INVALID_CHANNEL, code, type, in, out, inMute, outMute, left, right,
                     waveClass);
}

UINT32 OemHauOrganMsgToAudioEx(HSndChannel h, UINT8 code, SndPathType type, SndInDevType in,
                               SndOutDevType out, BOOL inMute, BOOL outMute, int left, int right) {
  return PostRequest(true, h, code, type, in, out, inMute, outMute, left, right, 0);
}

void OemSndInitDevice() {
  bEarphoneDetect = FALSE;
  __SndInitDevPath();
}

OemWavVolume_ID OemGetWavVolumeType() {
  const UINT32 key = SoundState(SSM_SNDPRIO_KEY_TONE);
  const UINT32 ring = SoundState(SSM_SNDPRIO_RING_TONE);
  const UINT32 msg = SoundState(SSM_SNDPRIO_MSG_ALARM);
  const UINT32 cam = SoundState(SSM_SNDPRIO_CAM_SHUTTER);
  if (G().curType != SND_TYPE_WAVE) return Non_Wav;
  if (key == SSM_SNDSTATE_READY) return KeyTone_Wav;
  if (ring == SSM_SNDSTATE_READY) return RingTone_Wav;
  if (cam == SSM_SNDSTATE_READY) return CamTone_Wav;
  if (msg == SSM_SNDSTATE_READY) return MsgTone_Wav;
  const char* file = PlayerFile(G().hAvPlayer);
  if (file[0] != '\0' && std::strstr(file, "MessageAlert") != nullptr) return MsgTone_Wav;
  return Non_Wav;
}

BOOL OemIsMMFTypeKeytone() {
  return G().curType == SND_TYPE_MMF &&
         std::strstr(PlayerFile(G().hAvPlayer), "/System/MediaSet/Sound/KeyTone") != nullptr;
}

BOOL OemSndSetDevPath(HSndChannel h) {
  if (!ValidHandle(h, "OemSndSetDevPath")) return FALSE;
  const HSndChannel active = __SndGetActiveChannel();
  if (active != h) {
    SysDebugPrintf(SND_CODE,
                   "OemSndSetDevPath: Active Channel [%d] is not equal Given Channel [%d] !!! \n",
                   active, h);
    return FALSE;
  }
  SndChannel c{};
  if (!__SndGetChannelInfo(h, &c)) return FALSE;
  const SndDevScnTbl* row = nullptr;
  for (const SndDevScnTbl& r : gSndDevScnTbl)
    if (r.sndType == G().curType) {
      row = &r;
      break;
    }
  if (row == nullptr) {
    SysDebugPrintf(SND_CODE, "OemSndSetDevPath: Fail To Find Sound Type \n");
    return FALSE;
  }
  SysDebugPrintf(SND_CODE, "OemSndSetDevPath : earPhone(%d), curOutDevPath(%x) \n",
                 G().curExtDev.earPhone, G().curOutDevPath);
  const SndDevPri* taken = nullptr;
  SndOutDevType out = SND_OUTPUT_NONE;
  for (const SndDevPri& e : row->DevPriTbl) {
    if (EntryTaken(G().curType, e.outDevice, G().curOutDevPath, &out)) {
      taken = &e;
      break;
    }
  }
  if (taken == nullptr) {
    SysDebugPrintf(SND_CODE, "OemSndSetDevPath: Fail To Find Device Type \n");
    return FALSE;
  }
  G().curInDev = taken->inDevice;
  G().curOutDev = out;
  if (gLCDTestAudioEna == 1) {
    G().curOutDev = gLCDTestAudioPath != 0 ? SND_OUTPUT_RECEIVER : SND_OUTPUT_SPEAKER;
    gLCDTestAudioEna = 0;
  }
  SysDebugPrintf(SND_CODE, "OemSndSetDevPath: *** sndInDevType %x , sndOutDevType %x *** \n",
                 G().curInDev, G().curOutDev);
  const SndPathType kind = G().curType;
  if (G().curInDev == SND_INPUT_NONE)
    G().curMute.inDevMute = TRUE;
  else if (kind == SND_TYPE_DTMF)
    DtmfInputMute();
  RefreshVolumeIds();
  SysDebugPrintf(SND_CODE, "OemSndSetDevPath: wave volume type[%d],  gVolumeAppID[%d]\n",
                 gVolumeWaveID, gVolumeAppID);
  const SndMute mute = G().curMute;
  const int left = G().curVol.leftVolume, right = G().curVol.rightVolume;
  if (InRange(kind, SND_TYPE_MIDI, SND_TYPE_SPM) || InRange(kind, SND_TYPE_XMF, SND_TYPE_WMA) ||
      InRange(kind, SND_TYPE_AMR, SND_TYPE_VIDEOCALL_AMR) || kind == SND_TYPE_IMELODY) {
    RequestEx(OEMHaud_SetDevPathReq, mute.inDevMute, mute.outDevMute, left, right);
  } else if (kind == SND_TYPE_DTMF) {
    if (!mute.outDevMute) RequestEx(OEMHaud_SetDevPathReq, mute.inDevMute, FALSE, left, right);
  } else if (kind == SND_TYPE_FMRADIO) {
    if (mute.inDevMute && mute.outDevMute) {
      SysDebugPrintf(SND_CODE, "OemSndSetDevPath: FM radio muted, mute request\n");
      MuteBoth();
    }
  }
  if ((InRange(kind, SND_TYPE_MIDI, SND_TYPE_SPM) ||
       InRange(kind, SND_TYPE_PHRASEL1, SND_TYPE_AMR_WB) || kind == SND_TYPE_IMELODY) &&
      G().curMute.inDevMute && G().curMute.outDevMute) {
    SysDebugPrintf(SND_CODE, "OemSndSetDevPath: both muted, mute request\n");
    MuteBoth();
  }
  return WriteBack("OemSndSetDevPath");
}

BOOL OemSndSetBTPath(HSndChannel h) {
  if (!ValidHandle(h, "OemSndSetBTPath")) return FALSE;
  const HSndChannel active = __SndGetActiveChannel();
  if (active != h) {
    SysDebugPrintf(SND_CODE,
                   "OemSndSetBTPath: Active Channel [%d] is not equal Given Channel [%d] !!! \n",
                   active, h);
    return FALSE;
  }
  const SndPathType kind = G().curType;
  if (IsCall(kind)) PhsSetLoudSpeaker(FALSE);
  G().curInDev = SND_INPUT_BT_HEADSET_MIC;
  G().curOutDev = SND_OUTPUT_BT_HEADSET;
  G().curGpioMode.gpioMode1 = FALSE;
  G().curGpioMode.gpioMode2 = FALSE;
  if (kind == SND_TYPE_DTMF) DtmfInputMute();
  gVolumeWaveID = Non_Wav;
  const SndMute mute = G().curMute;
  const int left = G().curVol.leftVolume, right = G().curVol.rightVolume;
  if (InRange(kind, SND_TYPE_MIDI, SND_TYPE_SPM) || kind == SND_TYPE_PHRASEL1 ||
      kind == SND_TYPE_XMF || kind == SND_TYPE_IMELODY) {
    Request(OEMHaud_SetMuteReq, mute.inDevMute, mute.outDevMute, 0, 0, Non_Wav);
    Request(OEMHaud_SetVolumeCurrentPathReq, mute.inDevMute, mute.outDevMute, left, right,
            gVolumeWaveID);
  } else if (InRange(kind, SND_TYPE_MP3, SND_TYPE_WMA) ||
             InRange(kind, SND_TYPE_AMR, SND_TYPE_VIDEOCALL_AMR)) {
    RequestEx(OEMHaud_SetDevPathReq, mute.inDevMute, mute.outDevMute, left, right);
    Request(OEMHaud_SetVolumeCurrentPathReq, mute.inDevMute, mute.outDevMute, left, right,
            gVolumeWaveID);
  } else if (kind == SND_TYPE_DTMF) {
    RequestEx(OEMHaud_SetDevPathReq, mute.inDevMute, mute.outDevMute, left, right);
  }
  if (InRange(kind, SND_TYPE_MIDI, SND_TYPE_AAC) || InRange(kind, SND_TYPE_WMA, SND_TYPE_AMR_WB) ||
      kind == SND_TYPE_IMELODY) {
    if (G().curMute.inDevMute && G().curMute.outDevMute) MuteBoth();
    if (OemAvIsPaused(G().hAvPlayer)) MuteBoth();
  } else {
    MuteAsGlobal();
  }
  if (!WriteBack("OemSndSetBTPath")) return FALSE;
  SysDebugPrintf(SND_CODE, "OemSndSetBTPath: audioMode[%d] & ampMode[%d]\n",
                 G().curGpioMode.gpioMode1, G().curGpioMode.gpioMode2);
  return TRUE;
}

BOOL OemSndSetMute(HSndChannel h, SndMute mute) {
  if (!ValidHandle(h, "OemSndSetMute")) return FALSE;
  SndChannel c{};
  if (!__SndGetChannelInfo(h, &c)) return FALSE;
  c.muteStatus = mute;
  if (!__SndSetChannelInfo(h, &c)) return FALSE;
  RefreshVolumeIds();
  if (c.type == SND_TYPE_PHRASEL1) {
    const int slot = __SndFindMultiCh(h);
    if (slot >= 0) {
      if (mute.outDevMute) {
        gSndMultiInfo[slot].multivolume.leftVolume = 0;
      } else {
        gSndMultiInfo[slot].multivolume.leftVolume = c.volume.leftVolume;
        if (SomeMultiSlotSounds() && c.outDevType == SND_OUTPUT_SPEAKER)
          Request(OEMHaud_SetVolumeCurrentPathReq, G().curMute.inDevMute, G().curMute.outDevMute, 0,
                  0, gVolumeWaveID);
      }
    }
    SysDebugPrintf(SND_CODE,
                   "OemSndSetMute : sndType(%d), outDevType(%d), volume(%d), mute(%d), "
                   "multich(%d), muteNum(%d)\n",
                   c.type, c.outDevType, c.volume.leftVolume, mute.outDevMute,
                   slot >= 0 ? gSndMultiInfo[slot].multiCh : -1, slot);
    return TRUE;
  }
  if (__SndGetActiveChannel() != h) {
    SysDebugPrintf(SND_CODE, "OemSndSetMute: Acrive Channel is not equal Given Channel !!! \n");
    return TRUE;
  }
  if (std::memcmp(&gCachechannelInfo, &c, sizeof c) == 0)
    SysDebugPrintf(SND_CODE, "OemSndSetMute: channelInfo[%d] is totally equal to Given info!!!  \n",
                   h);
  G().curMute = mute;
  const SndPathType kind = G().curType;
  const int left = G().curVol.leftVolume;
  if (InRange(kind, SND_TYPE_MIDI, SND_TYPE_SPM) || kind == SND_TYPE_XMF || kind == SND_TYPE_MP3 ||
      kind == SND_TYPE_AAC || kind == SND_TYPE_WAVE || kind == SND_TYPE_WMA ||
      kind == SND_TYPE_DTMF || kind == SND_TYPE_AMR || kind == SND_TYPE_AMR_WB ||
      kind == SND_TYPE_IMELODY) {
    if (mute.outDevMute)
      Request(OEMHaud_SetMuteReq, mute.inDevMute, mute.outDevMute, 0, 0, gVolumeWaveID);
    else
      Request(OEMHaud_SetVolumeCurrentPathReq, mute.inDevMute, mute.outDevMute, left, left,
              gVolumeWaveID);
  } else if (IsCall(kind)) {
    Request(OEMHaud_SetMuteReq, mute.inDevMute, mute.outDevMute, left, left, gVolumeWaveID);
  } else if (kind == SND_TYPE_FMRADIO) {
    if (!mute.outDevMute) {
      RequestEx(OEMHaud_SetExtPathReq, mute.inDevMute, mute.outDevMute, left, left);
      Request(OEMHaud_SetVolumeCurrentPathReq, mute.inDevMute, mute.outDevMute, left, left,
              gVolumeWaveID);
    } else {
      Request(OEMHaud_SetMuteReq, mute.inDevMute, mute.outDevMute, 0, 0, gVolumeWaveID);
    }
  }
  SysDebugPrintf(SND_CODE,
                 "OemSndSetMute: Handle [%d] & Type[%d] & IndevMute[%d] & OutDevMute[%d] & "
                 "volume[%d]\n",
                 h, kind, mute.inDevMute, mute.outDevMute, left);
  gCachechannelInfo = c;
  return TRUE;
}

BOOL OemSndSetVolume(HSndChannel h, SndVolume volume) {
  SysDebugPrintf(SND_CODE, " OemSndSetVolume - L:%d R:%d  \n", volume.leftVolume,
                 volume.rightVolume);
  if (!ValidHandle(h, "OemSndSetVolume")) return FALSE;
  const HSndChannel active = __SndGetActiveChannel();
  if (active != h) {
    SysDebugPrintf(SND_CODE,
                   "OemSndSetVolume: Active Channel [%d] is not equal Given Channel [%d] !!! \n",
                   active, h);
    return FALSE;
  }
  SndChannel c{};
  if (!__SndGetChannelInfo(h, &c)) return FALSE;
  c.volume.leftVolume = volume.leftVolume;
  if (!__SndSetChannelInfo(h, &c)) return FALSE;
  if (c.type == SND_TYPE_PHRASEL1) {
    RefreshVolumeIds();
    if (c.muteStatus.outDevMute) return TRUE;
    const int slot = __SndFindMultiCh(h);
    if (slot >= 0) gSndMultiInfo[slot].multivolume.leftVolume = volume.leftVolume;
    if (SomeMultiSlotSounds() &&
        (c.outDevType == SND_OUTPUT_SPEAKER || c.outDevType == SND_OUTPUT_EARPHONE))
      Request(OEMHaud_SetVolumeCurrentPathReq, G().curMute.inDevMute, G().curMute.outDevMute,
              volume.leftVolume, volume.rightVolume, gVolumeWaveID);
    SysDebugPrintf(SND_CODE,
                   "OemSndSetVolume : hSndChannel(%d), sndType(%d), volume(%d), multich(%d), "
                   "muteNum(%d)\n",
                   h, c.type, volume.leftVolume, slot >= 0 ? gSndMultiInfo[slot].multiCh : -1,
                   slot);
    return TRUE;
  }
  __SndGetActiveChannel();
  const SndPathType kind = G().curType;
  if (!G().curMute.outDevMute) {
    const BOOL inMute = G().curMute.inDevMute;
    if (InRange(kind, SND_TYPE_MIDI, SND_TYPE_SPM) || kind == SND_TYPE_XMF ||
        kind == SND_TYPE_IMELODY || InRange(kind, SND_TYPE_MP3, SND_TYPE_WMA) ||
        kind == SND_TYPE_AMR || kind == SND_TYPE_AMR_WB || kind == SND_TYPE_VIDEOCALL_G723 ||
        kind == SND_TYPE_FMRADIO) {
      Request(OEMHaud_SetVolumeCurrentPathReq, inMute, FALSE, volume.leftVolume, volume.rightVolume,
              gVolumeWaveID);
    } else if (kind == SND_TYPE_DTMF || kind == SND_TYPE_RECORD_AMR || IsCall(kind)) {
      Request(OEMHaud_SetVolumeCurrentPathReq, inMute, FALSE, volume.leftVolume, volume.leftVolume,
              gVolumeWaveID);
    }
  }
  G().curVol.leftVolume = volume.leftVolume;
  SysDebugPrintf(SND_CODE,
                 "OemSndSetVolume: Handle [%d], volume[%d], InDevice[%x], OutDevice[%x], "
                 "inMute[%d], outMute[%d]\n",
                 h, volume.leftVolume, G().curInDev, G().curOutDev, G().curMute.inDevMute,
                 G().curMute.outDevMute);
  return TRUE;
}

void OemSndInstallAvPlayerPort(const OemSndAvPlayerPort* port) { gAvPlayerPort = port; }

BOOL OemAvIsPaused(INT32 hPlayer) {
  const OemSndAvPlayerPort* p = gAvPlayerPort;
  return p != nullptr && p->isPaused != nullptr && p->isPaused(hPlayer);
}

BOOL OemAvOutputMute(INT32 hPlayer) {
  const OemSndAvPlayerPort* p = gAvPlayerPort;
  return p != nullptr && p->outputMute != nullptr && p->outputMute(hPlayer);
}

BOOL OemAvOutputUnMute(INT32 hPlayer) {
  const OemSndAvPlayerPort* p = gAvPlayerPort;
  return p != nullptr && p->outputUnMute != nullptr && p->outputUnMute(hPlayer);
}

INT32 OemAvGetMultiCh() {
  const OemSndAvPlayerPort* p = gAvPlayerPort;
  return p != nullptr && p->getMultiCh != nullptr ? p->getMultiCh() : 1;
}

HSndChannel OemSndCreateChannel(SndInputParam input) {
  if (input.type == SND_TYPE_NONE) return SND_INVALID_CHANNEL;
  const HSndChannel h = __SndInsertChannel(input);
  if (h == SND_INVALID_CHANNEL) return SND_INVALID_CHANNEL;
  BOOL routed = TRUE;
  if (IsCall(input.type)) {
    OemSndOpenDevPath(h);
  } else if (input.sndOutDevPath == SND_OUT_DEFAULT) {
    const bool sco = OemBluetoothAgGetSCOState() != 0;
    const bool local =
        input.type == SND_TYPE_ADPCM || input.type == SND_TYPE_MMF || input.type == SND_TYPE_WAVE;
    routed = sco && !local ? OemSndSetBTPath(h) : OemSndSetDevPath(h);
  } else if (input.sndOutDevPath == SND_OUT_BT_HEADSET) {
    routed = OemSndSetBTPath(h);
  } else {
    routed = OemSndSetDevPath(h);
  }
  if (!routed) {
    __SndDeleteChannel(h);
    SysDebugPrintf(SND_CODE, "OemSndCreateChannel: Create Fail..\n");
    return SND_INVALID_CHANNEL;
  }
  SysDebugPrintf(SND_CODE,
                 "OemSndCreateChannel: Create Handle Value is [%d] & type [%d] & hAvPlayer[%d] \n",
                 h, input.type, input.hAvPlayer);
  SysDebugPrintf(SND_CODE, "OemSndCreateChannel: curInDev  [%x] & curOutDev [%x]\n", G().curInDev,
                 G().curOutDev);
  SysDebugPrintf(SND_CODE, "OemSndCreateChannel: inDevMute  [%d] & outDevMute [%d], presetID[%d]\n",
                 G().curMute.inDevMute, G().curMute.outDevMute, G().curVol.presetID);
  return h;
}

BOOL OemSndOpenDevPath(HSndChannel h) {
  if (!ValidHandle(h, "OemSndOpenDevPath")) return FALSE;
  if (__SndGetActiveChannel() != h) gVolumeWaveID = Non_Wav;
  if (IsCall(G().curType))
    RequestEx(OEMHaud_SetOpenPathReq, G().curMute.inDevMute, G().curMute.outDevMute,
              G().curVol.leftVolume, G().curVol.rightVolume);
  SysDebugPrintf(SND_CODE, "OemSndOpenDevPath SUCCESSFUL!!::type? :%d \n", G().curType);
  return TRUE;
}

void OemSndCloseDevPath() {
  SysDebugPrintf(SND_CODE, "OemSndCloseDevPath: ");
  Request(OEMHaud_SetClosePathReq, TRUE, TRUE, G().curVol.leftVolume, G().curVol.rightVolume,
          gVolumeWaveID);
}

BOOL OemSndDeleteChannel(HSndChannel h) {
  if (!ValidHandle(h, "OemSndDeleteChannel")) return FALSE;
  SndChannel c{};
  if (!__SndGetChannelInfo(h, &c)) {
    SysDebugPrintf(SND_CODE, " OemSndDeleteChannel: Fail to delete channel \n");
    return FALSE;
  }
  if (IsCall(c.type)) {
    bSpeakerMode = FALSE;
    bWhisperMode = FALSE;
    SysDebugPrintf(SND_CODE, "OemSndDeleteChannel: disable the bSpeakerMode bWhisperMode\n");
  }
  if (InRange(c.type, SND_TYPE_MP3, SND_TYPE_WMA) ||
      InRange(c.type, SND_TYPE_AMR, SND_TYPE_VIDEOCALL_AMR)) {
    // The channel keeps no right volume: the close carries the left one.
    OemHauOrganMsgToAudio(OEMHaud_SetClosePathReq, c.type, c.inDevType, c.outDevType, TRUE, TRUE,
                          c.volume.leftVolume, c.volume.leftVolume, gVolumeWaveID);
    SysDebugPrintf(SND_CODE, "__SndDeleteChannel: OemSndCloseDevPath CALLed!!! : type= %d\n",
                   c.type);
  }
  if (!__SndDeleteChannel(h)) {
    SysDebugPrintf(SND_CODE, " OemSndDeleteChannel: Fail to delete channel \n");
    return FALSE;
  }
  const HSndChannel active = __SndGetActiveChannel();
  if (active == SND_INVALID_CHANNEL) {
    bSpeakerMode = FALSE;
    bWhisperMode = FALSE;
    SysDebugPrintf(
        SND_CODE, "OemSndDeleteChannel: Set up init path & disable bSpeakerMode bWhisperMode!!!\n");
    __SndInitDevPath();
    gVolumeWaveID = Non_Wav;
  } else {
    SndChannel a{};
    if (!__SndGetChannelInfo(active, &a)) return FALSE;
    SysDebugPrintf(SND_CODE,
                   "OemSndDeleteChannel: hPlayer[%d], channel[%d], Type[%d], OutDevice[%d], "
                   "sndOutDevPath[%d] \n",
                   a.hAvPlayer, active, a.type, a.outDevType, a.sndOutDevPath);
    if (a.outDevType == SND_OUTPUT_BT_HEADSET && a.sndOutDevPath != SND_OUT_SPEAKER)
      OemSndSetBTPath(active);
    else
      OemSndSetDevPath(active);
    SndSetVolume(active, G().curVol);
    MuteAsGlobal();
  }
  SysDebugPrintf(SND_CODE, "SndDeleteChannel: Delete Handle Value is [%d]\n", h);
  return TRUE;
}

BOOL OemSndSetDevPathEx(HSndChannel h, SndOutDevPath path) {
  if (h == SND_INVALID_CHANNEL) return FALSE;
  SndChannel c{};
  if (!__SndGetChannelInfo(h, &c)) return FALSE;
  c.sndOutDevPath = path;
  c.outDevType = path == SND_OUT_BT_HEADSET ? SND_OUTPUT_BT_HEADSET : SND_OUTPUT_NONE;
  if (!__SndSetChannelInfo(h, &c)) return FALSE;
  if (__SndGetActiveChannel() != h) return TRUE;
  if (c.type == SND_TYPE_DTMF || IsCall(c.type)) bSpeakerMode = path == SND_OUT_SPEAKER;
  SysDebugPrintf(SND_CODE, "OemSndSetDevPathEx: sndOutDevpath = %d\n", path);
  if (path == SND_OUT_BT_HEADSET)
    OemSndSetBTPath(h);
  else
    OemSndSetDevPath(h);
  MuteAsGlobal();
  return TRUE;
}

BOOL OemSndSetMicVolume(HSndChannel h, BOOL bOn) {
  if (!ValidHandle(h, "OemSndSetMicVolume")) return FALSE;
  bWhisperMode = bOn ? TRUE : FALSE;
  const HSndChannel active = __SndGetActiveChannel();
  if (active != h) {
    SysDebugPrintf(SND_CODE,
                   "OemSndSetMicVolume: Active Channel [%d] is not equal Given Channel [%d] !!! \n",
                   active, h);
    return FALSE;
  }
  if (IsCall(G().curType)) {
    SysDebugPrintf(SND_CODE,
                   "OemSndSetMicVolume: hSndChannel [%d], OutDevice[%x], mic gain on[%d]\n", h,
                   G().curOutDev, bOn);
    return TRUE;
  }
  SysDebugPrintf(SND_CODE,
                 "OemSndSetMicVolume: Current sndType [%d] is unable to set mic gains!!! \n",
                 G().curType);
  return FALSE;
}

BOOL OemSndSetExtDevPath() { return SndSetDevPath(__SndGetActiveChannel()); }

BOOL OemSndGetExtDevPath() {
  SndExtDevInfo& ext = G().curExtDev;
  if (headset_curr_state != 0 && tty_curr_state == 1) {
    SysDebugPrintf(SND_CODE, "$$OemSndGetExtDevPath :CASE.1 :TTY IN\n");
    bEarphoneDetect = TRUE;
    ext.tty = TRUE;
    ext.earPhone = FALSE;
    ext.soundMate = FALSE;
  } else if (headset_curr_state != 0 && tty_curr_state == 0) {
    SysDebugPrintf(SND_CODE, "$$OemSndGetExtDevPath :CASE.2 :HEADSET IN\n");
    bEarphoneDetect = TRUE;
    ext.tty = FALSE;
    ext.earPhone = TRUE;
    ext.soundMate = FALSE;
  } else if (headset_curr_state == 0 && tty_curr_state == 1) {
    SysDebugPrintf(SND_CODE, "$$OemSndGetExtDevPath :CASE.3:TTY OUT \n");
    bEarphoneDetect = FALSE;
    ext.tty = FALSE;
    ext.earPhone = FALSE;
    ext.soundMate = FALSE;
    tty_curr_state = 0;
  } else if (headset_curr_state == 0 && tty_curr_state == 0) {
    SysDebugPrintf(SND_CODE, "$$OemSndGetExtDevPath :CASE.4 :HEADSET OUT\n");
    bEarphoneDetect = FALSE;
    ext.tty = FALSE;
    ext.earPhone = FALSE;
    ext.soundMate = FALSE;
  }
  return TRUE;
}

void OemSndSendEarPhoneInfo(BOOL bDetected) {
  SndExtDevInfo& ext = G().curExtDev;
  SysDebugPrintf(SND_CODE, "__OemSndSendEarPhoneInfo : EP Detected = %d, bSndInitDevice=%d\n",
                 bDetected, bSndInitDevice);
  if (bDetected) {
    ext.earPhone = TRUE;
    ext.soundMate = FALSE;
    bSpeakerMode = FALSE;
    OemPhsDevInsertInd(PS_DEV_EARMIC);
  } else {
    if (ext.earPhone)
      OemPhsDevRemoveInd(PS_DEV_EARMIC);
    else if (ext.soundMate)
      OemPhsDevRemoveInd(PS_DEV_SOUNDMATE);
    ext.earPhone = FALSE;
    ext.soundMate = FALSE;
  }
  if (!bSndInitDevice) return;
  if (!ext.earPhone && SilentProfile()) {
    const UINT32 call = SoundState(SSM_SNDPRIO_CALL);
    UINT32 alarm = SoundState(SSM_SNDPRIO_ORG_ALARM);
    if (alarm != SSM_SNDSTATE_PLAYING) alarm = SoundState(SSM_SNDPRIO_WAKEUP_ALARM);
    if (call != SSM_SNDSTATE_PLAYING && alarm != SSM_SNDSTATE_PLAYING) {
      SysDebugPrintf(SND_ACCESSORY_CODE, "****************** gSndGlobalInfo.hAvPlayer = [%d] \n",
                     G().hAvPlayer);
      OemAvOutputMute(G().hAvPlayer);
    }
    SndSetExtDevPath();
    if (alarm == SSM_SNDSTATE_PLAYING) OemAvOutputUnMute(G().hAvPlayer);
    return;
  }
  SndSetExtDevPath();
  MuteAsGlobal();
}

void OemSndSend35PIEarPhoneInfo(BOOL bDetected) {
  SndExtDevInfo& ext = G().curExtDev;
  SysDebugPrintf(SND_CODE, "OemSndSend35PIEarPhoneInfo : EP35 Detected = %d, bSndInitDevice=%d\n",
                 bDetected, bSndInitDevice);
  if (bDetected) {
    ext.earPhone_35PI = TRUE;
    bSpeakerMode = FALSE;
    OemPhsDevInsertInd(PS_DEV_EARPHONE);
  } else {
    OemPhsDevRemoveInd(PS_DEV_EARPHONE);
    ext.earPhone_35PI = FALSE;
  }
  if (!bSndInitDevice) return;
  if (!ext.earPhone && !ext.earPhone_35PI && SilentProfile()) {
    if (SoundState(SSM_SNDPRIO_CALL) != SSM_SNDSTATE_PLAYING &&
        SoundState(SSM_SNDPRIO_ORG_ALARM) != SSM_SNDSTATE_PLAYING) {
      SysDebugPrintf(SND_ACCESSORY_CODE, "****************** gSndGlobalInfo.hAvPlayer = [%d] \n",
                     G().hAvPlayer);
      OemAvOutputMute(G().hAvPlayer);
    }
    SndSetExtDevPath();
    return;
  }
  SndSetExtDevPath();
  if (G().curType == SND_TYPE_FMRADIO) {
    G().curMute.outDevMute = TRUE;
    SysDebugPrintf(SND_ACCESSORY_CODE,
                   "OemSndSend35PIEarPhoneInfo : mute gSndGlobalInfo.curHandle = [%d] \n",
                   G().curHandle);
    OemSndSetMute(G().curHandle, SndMute{G().curMute.inDevMute, TRUE});
  } else {
    MuteAsGlobal();
  }
}

void __OemSndSendTTYInfo(BOOL bDetected) {
  SysDebugPrintf(SND_CODE, "$$__OemSndSendTTYInfo: bTTYDetect =%d \n", bDetected);
  if (bDetected) {
    G().curExtDev.tty = TRUE;
    OemPhsDevInsertInd(PS_DEV_TTY);
    bSpeakerMode = FALSE;
  } else {
    G().curExtDev.tty = FALSE;
    OemPhsDevRemoveInd(PS_DEV_TTY);
  }
  if (bSndInitDevice) {
    SndSetExtDevPath();
    SysDebugPrintf(SND_CODE,
                   "$$__OemSndSendTTYInfo: bSndInitDevice=T:: SndSetExtDevPath() called..\n");
  }
}

void OemSndSendLineOutInfo(BOOL bDetected) {
  G().curExtDev.lineOut = bDetected ? TRUE : FALSE;
  if (!bSndInitDevice) return;
  SndSetExtDevPath();
  MuteAsGlobal();
}

BOOL OemDevAudioExtInd(InterTaskMsg_t* msg) {
  if (msg == nullptr || msg->dataBuf == nullptr || msg->dataLength < 1) return FALSE;
  const UINT8 dev = *static_cast<const UINT8*>(msg->dataBuf);
  SysDebugPrintf(SND_ACCESSORY_CODE, "OemDevAudioExtInd: DevID= %d", dev);
  switch (dev) {
    case HNDL_AUDIO_HEADSET_CONNECTED:
    case HNDL_AUDIO_SM_CONNECTED:
      OemSndSendEarPhoneInfo(TRUE);
      break;
    case HNDL_AUDIO_TTY_CONNECTED:
      __OemSndSendTTYInfo(TRUE);
      break;
    case HNDL_AUDIO_HEADSET_DISCONNECTED:
    case HNDL_AUDIO_SM_DISCONNECTED:
      OemSndSendEarPhoneInfo(FALSE);
      break;
    case HNDL_AUDIO_TTY_DISCONNECTED:
      __OemSndSendTTYInfo(FALSE);
      break;
    default:
      break;
  }
  return TRUE;
}

void delayLoop(int n) {
  // A busy wait: the count is kept in memory so the loop is not dropped.
  volatile int counted = 0;
  for (int i = 0; i < n; ++i) counted = i;
  (void)counted;
}
