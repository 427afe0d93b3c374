// Voice recording over the GL recorder layer (OemAvRecorder.h): the
// manager's audio profile becomes the layer's audio configuration; the
// layer's messages become the manager's indications, and the second ticks
// drive the estimated size, the progress, the time and size limits and the
// free-space check of "/Media/Sounds".
//
// Relies on the GL recorder layer, the sound device, the file manager's
// quotas and the platform heap.
#include <cstdio>
#include <cstring>

#include "FileMgr.h"
#include "MemMgr.h"
#include "OemAvPlayer.h"
#include "OemAvRecorder.h"
#include "SysBase.h"
#include "haud_msg.h"

const char* const szStatusText[5] = {"OEMAVREC_STS_STOP", "OEMAVREC_STS_START",
                                     "OEMAVREC_STS_PAUSE", "OEMAVREC_STS_RESUME",
                                     "OEMAVREC_STS_ERROR"};
OemAvRecorderStatus gOemAvRecState = OEMAVREC_STS_STOP;
HAvRecorder ghCurAvRecorder = -1;
HSndChannel ghRecorderChannel = SND_INVALID_CHANNEL;
UINT32 gTotalRecTime = 0;
UINT32 gTotalRecSize = 0;
BOOL gbMuteRecorder = FALSE;
AvCallbackForIndications gpAvIndicationCallback = nullptr;
BOOL gMemoryfull = FALSE;
BOOL bCheckRecordStop = FALSE;
BOOL bStopBySecTick = FALSE;
UINT32 ResType = 0;

namespace {

constexpr UINT64 kLowSpace = 0x6C000;  // bytes left on "/Media/Sounds" that end a recording
constexpr UINT32 kMaxFileSize = 614400;
constexpr ULONG kDefaultTimeLimit = 3600000;  // ms

// Set when the tick step stopped the recording for want of space: the stop's
// answer then sends no STOP_SUCCESS.
BOOL gbMemoryFullBySecTick = FALSE;

void SendAudio(AvRecStatus status, UINT32 p1 = 0, UINT32 p2 = 0) {
  if (gpAvIndicationCallback != nullptr) gpAvIndicationCallback(ghCurAvRecorder, status, p1, p2);
}

const char* StateText() { return szStatusText[gOemAvRecState <= 4 ? gOemAvRecState : 4]; }

AvRecorderInfo* Info() {
  return ghCurAvRecorder >= 0 && ghCurAvRecorder < AV_RECORDER_MAX
             ? &avRecorderInfo[ghCurAvRecorder]
             : nullptr;
}

bool Recordable(AvCodecType type) {
  return type == AV_CODEC_AUDIO_AMR || type == AV_CODEC_AUDIO_MP3 || type == AV_CODEC_AUDIO_AAC ||
         type == AV_CODEC_AUDIO_WAVE;
}

// The estimated bytes of one second of AAC by quality (other codecs 1600).
UINT32 AacBytesPerSecond(AvRecordingQuality quality) {
  switch (quality) {
    case AV_REC_QUALITY_BEST:
      return 2880;
    case AV_REC_QUALITY_GOOD:
      return 2830;
    case AV_REC_QUALITY_POOR:
      return 900;
    default:
      return 1930;
  }
}

bool LowOnSpace() {
  FmQuotaStat q{};
  if (!FmGetQuotaStat("/Media/Sounds", FM_DIR_TYPE, &q)) return false;
  return q.availableSize < kLowSpace;
}

void ResetState() {
  gOemAvRecState = OEMAVREC_STS_STOP;
  ghRecorderChannel = SND_INVALID_CHANNEL;
  ghCurAvRecorder = -1;
  gTotalRecTime = 0;
  gTotalRecSize = 0;
  gbMuteRecorder = FALSE;
  gMemoryfull = FALSE;
  gbMemoryFullBySecTick = FALSE;
  bCheckRecordStop = FALSE;
  bStopBySecTick = FALSE;
  gpAvIndicationCallback = nullptr;
}

bool IsCurrent(HAvRecorder h) {
  return REQUIRE_TEXT(h == ghCurAvRecorder, "hRecorder == ghCurAvRecorder");
}

// One second more of the recording (the tick step).
void SecondTick(UINT32 seconds) {
  AvRecorderInfo* info = Info();
  if (info == nullptr) return;
  const AvAudioProfile& prof = info->audioProfile;
  const bool aac = prof.type == AV_CODEC_AUDIO_AAC;
  gTotalRecTime = seconds;
  const UINT32 perSecond = aac ? AacBytesPerSecond(prof.quality) : 1600;
  gTotalRecSize += perSecond;
  const HAvRecorder h = ghCurAvRecorder;
  if (seconds % 5 == 0 && LowOnSpace()) {
    SendAudio(AV_REC_IND_NO_SPACE_ON_DEVICE);
    gbMemoryFullBySecTick = TRUE;
    bStopBySecTick = TRUE;
    OemAvStopAudioRecorder(h);
    return;
  }
  SendAudio(AV_REC_IND_PROGRESS, seconds * 1000, gTotalRecSize);
  if (prof.recordingTimeLimit != 0) {
    if (seconds >= prof.recordingTimeLimit / 1000) {
      bStopBySecTick = TRUE;
      SysDebugPrintf(AV_CODE,
                     "_OemAvRecorderBCOMCB :OemAvStopAudioRecorder CALL by Time limit \n ");
      OemAvStopAudioRecorder(h);
    }
    return;
  }
  if (prof.recordingSizeLimit != 0) {
    const UINT32 margin = aac ? perSecond + 300 : 2240;
    const UINT32 limit = prof.recordingSizeLimit > margin ? prof.recordingSizeLimit - margin : 0;
    if (gTotalRecSize >= limit) {
      bStopBySecTick = TRUE;
      if (aac)
        SysDebugPrintf(AV_CODE,
                       "_OemAvRecorderBCOMCB :OemAvStopAudioRecorder CALL by Size limit "
                       "recording_margin=%d\n",
                       int(margin));
      else
        SysDebugPrintf(AV_CODE,
                       "_OemAvRecorderBCOMCB :OemAvStopAudioRecorder CALL by Size limit \n ");
      OemAvStopAudioRecorder(h);
    }
    return;
  }
  OemAvStopAudioRecorder(h);
}

}  // namespace

OemAvRecorderStatus _OemAvRecorderGetState() { return gOemAvRecState; }

BOOL _OemAvZazuRecorderInit() {
  ResetState();
  return TRUE;
}

BOOL OemAvZazuCreateRecorder(HAvRecorder h, AvRecorderAppInterfaceInfo info, const char* szFileName,
                             AvCallbackForIndications callback) {
  ResetState();
  if (szFileName == nullptr) {
    SysDebugPrintf(AV_CODE, "STUB code f:%s l:%d", __FILE__, __LINE__);
  } else {
    if (info.pAudioProfile == nullptr) return FALSE;
    AvAudioProfile& prof = *info.pAudioProfile;
    RECORD_CONFIG_TYPE* cfg =
        static_cast<RECORD_CONFIG_TYPE*>(MemAlloc(sizeof(RECORD_CONFIG_TYPE)));
    if (cfg == nullptr) {
      SysDebugPrintf(AV_CODE, "OemAvZazuCreateRecorder: MEM FAILURE!!!!!\n");
      return FALSE;
    }
    std::memset(cfg, 0, sizeof *cfg);
    std::snprintf(cfg->Output.fileName, RECORD_FILENAME_MAX, "%s", szFileName);
    if (prof.recordingSizeLimit == 0 && prof.recordingTimeLimit == 0)
      prof.recordingTimeLimit = kDefaultTimeLimit;
    static const UINT32 kMp3[4] = {192, 160, 128, 92};
    static const UINT32 kAac[4] = {48000, 32000, 16000, 8000};
    const bool known = prof.quality <= AV_REC_QUALITY_POOR;
    switch (prof.type) {
      case AV_CODEC_AUDIO_AMR:
        cfg->Audio.type = RECORD_AMR, cfg->Audio.audioBitrate = 12200;
        break;
      case AV_CODEC_AUDIO_WAVE:
        cfg->Audio.type = RECORD_PCM, cfg->Audio.audioBitrate = 16300;
        break;
      case AV_CODEC_AUDIO_MP3:
        cfg->Audio.type = RECORD_MP3, cfg->Audio.audioBitrate = known ? kMp3[prof.quality] : 192;
        break;
      case AV_CODEC_AUDIO_AAC:
        cfg->Audio.type = RECORD_AAC, cfg->Audio.audioBitrate = known ? kAac[prof.quality] : 16000;
        if (!known)
          SysDebugPrintf(AV_CODE,
                         "OemAvZazuCreateRecorder: Create Audio Recorder - AAC : qualury = %d \n",
                         int(prof.quality));
        break;
      default:
        break;
    }
    cfg->Output.fileType = prof.type == AV_CODEC_AUDIO_AAC ? RECORD_AAC_FILE : RECORD_3PG_FILE;
    cfg->Audio.samplingRate = 8000;
    cfg->Audio.audioSupport = 1;
    cfg->Output.maxFileSize = kMaxFileSize;
    if (callback == nullptr) {
      SysDebugPrintf(AV_CODE, "OemAvZazuCreateRecorder: pAvIndicationCallback is NULL \n");
      MemFree(cfg);
      return FALSE;
    }
    gpAvIndicationCallback = callback;
    Record_Init(0, 0);
    const RECORD_RCODE_t rc = Record_RecordAudioConfiguration(cfg);
    MemFree(cfg);
    if (rc != RECORD_RC_SUCCESS) {
      SysDebugPrintf(AV_CODE, "OemAvZazuCreateRecorder: MM_RecordAudioConfiguration FAILURE!\n");
      return FALSE;
    }
  }
  ghCurAvRecorder = h;
  SendAudio(AV_REC_IND_CREATE_SUCCESS);
  return TRUE;
}

BOOL OemAvZazuStartAudioRecorder(HAvRecorder h) {
  if (!REQUIRE_TEXT(OEMAVREC_STS_STOP == _OemAvRecorderGetState(),
                    "OEMAVREC_STS_STOP == _OemAvRecorderGetState( )"))
    return FALSE;
  if (h < 0 || h >= AV_RECORDER_MAX) return FALSE;
  const AvAudioProfile& prof = avRecorderInfo[h].audioProfile;
  if (prof.inputType != AV_REC_AUDIO_FM_RADIO) {
    ghRecorderChannel = OemAvNewRecorderChannel();
    if (ghRecorderChannel == SND_INVALID_CHANNEL) {
      SysDebugPrintf(AV_CODE, "OemAvZazuStartAudioRecorder: Failed to create Sound Channel\n");
      return FALSE;
    }
  }
  ghCurAvRecorder = h;
  gOemAvRecState = OEMAVREC_STS_START;
  if (Recordable(prof.type)) {
    if (Record_AudioRecordStart() != RECORD_RC_SUCCESS) {
      SysDebugPrintf(AV_CODE, "OemAvZazuStartAudioRecorder : Start Failed\n ");
      SendAudio(AV_REC_IND_START_FAIL);
    }
  } else {
    // Nothing records this codec: the manager hears the start fail.
    gOemAvRecState = OEMAVREC_STS_ERROR;
    SendAudio(AV_REC_IND_START_FAIL);
  }
  return TRUE;
}

BOOL OemAvZazuStopAudioRecorder(HAvRecorder h) {
  if (!IsCurrent(h)) return FALSE;
  const OemAvRecorderStatus was = gOemAvRecState;
  gOemAvRecState = OEMAVREC_STS_STOP;
  AvRecorderInfo* info = Info();
  if (was != OEMAVREC_STS_STOP && info != nullptr && Recordable(info->audioProfile.type)) {
    bCheckRecordStop = FALSE;
    if (Record_AudioRecordStop() != RECORD_RC_SUCCESS) {
      SysDebugPrintf(AV_CODE, "OemAvZazuStopAudioRecorder: Record_AudioRecordStop FAILURE!\n");
      return FALSE;
    }
    bStopBySecTick = FALSE;
  } else if (was == OEMAVREC_STS_STOP) {
    SysDebugPrintf(AV_CODE, "OemAvZazuStopAudioRecorder: current status [%s], not Stopping again\n",
                   szStatusText[was]);
  }
  if (ghRecorderChannel != SND_INVALID_CHANNEL) {
    SndDeleteChannel(ghRecorderChannel);
    ghRecorderChannel = SND_INVALID_CHANNEL;
  }
  return TRUE;
}

BOOL OemAvZazuDeleteRecorder(HAvRecorder h) {
  if (!IsCurrent(h)) return FALSE;
  if (ghRecorderChannel != SND_INVALID_CHANNEL) SndDeleteChannel(ghRecorderChannel);
  ResetState();
  Record_Deinit();
  return TRUE;
}

BOOL OemAvZazuPauseAudioRecorder(HAvRecorder h) {
  if (!IsCurrent(h)) return FALSE;
  if (gOemAvRecState == OEMAVREC_STS_START || gOemAvRecState == OEMAVREC_STS_RESUME) {
    gOemAvRecState = OEMAVREC_STS_PAUSE;
    Record_AudioRecordPauseReq();
  } else {
    SysDebugPrintf(AV_CODE, "OemAvZazuPauseAudioRecorder: current status [%s], not Pausing again\n",
                   StateText());
  }
  return TRUE;
}

BOOL OemAvZazuResumeAudioRecorder(HAvRecorder h) {
  if (!IsCurrent(h)) return FALSE;
  if (gOemAvRecState == OEMAVREC_STS_PAUSE) {
    gOemAvRecState = OEMAVREC_STS_RESUME;
    Record_AudioRecordResumeReq();
  } else {
    SysDebugPrintf(AV_CODE,
                   "OemAvZazuResumeAudioRecorder: current status [%s], not Resuming again\n",
                   StateText());
  }
  return TRUE;
}

namespace {

BOOL SetMute(HAvRecorder h, bool mute) {
  if (!REQUIRE_TEXT(h == ghCurAvRecorder && ghRecorderChannel != SND_INVALID_CHANNEL,
                    "(hRecorder == ghCurAvRecorder && ghRecorderChannel != INVALID_HOBJ)"))
    return FALSE;
  const bool active = gOemAvRecState != OEMAVREC_STS_STOP && gOemAvRecState != OEMAVREC_STS_ERROR;
  if (active && (gbMuteRecorder != 0) != mute) {
    SndMute m{};
    m.inDevMute = mute ? TRUE : FALSE;
    m.outDevMute = FALSE;
    if (SndSetMute(ghRecorderChannel, m)) gbMuteRecorder = mute ? TRUE : FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL OemAvZazuMuteRecorder(HAvRecorder h) { return SetMute(h, true); }
BOOL OemAvZazuUnMuteRecorder(HAvRecorder h) { return SetMute(h, false); }

BOOL OemAvZazuSetRecordingLevel(int level) {
  if (ghRecorderChannel == SND_INVALID_CHANNEL) return FALSE;
  SndVolume v{};
  v.leftVolume = level;
  v.rightVolume = level;
  return SndSetVolume(ghRecorderChannel, v);
}

BOOL OemAvZazuGetTotalRecTime(HAvRecorder h, ULONG* pDur) {
  if (!IsCurrent(h) || pDur == nullptr) return FALSE;
  *pDur = gTotalRecTime;
  return TRUE;
}

UINT32 OemAvZazuGetCurrentRecTime(HAvRecorder h) {
  return h == ghCurAvRecorder ? gTotalRecTime : 0;
}

void _OemAvRecorderBCOMCB(UInt32 Res, void* data) {
  ResType = Res;
  const UINT32 word = UINT32(reinterpret_cast<uintptr_t>(data));
  switch (Res) {
    case MSG_AUDIO_RECORD_START_RES:
      SendAudio(AV_REC_IND_START_SUCCESS);
      gOemAvRecState = OEMAVREC_STS_START;
      break;
    case MSG_AUDIO_RECORD_STOP_RES:
      bCheckRecordStop = TRUE;
      if (gbMemoryFullBySecTick)
        gbMemoryFullBySecTick = FALSE;
      else
        SendAudio(AV_REC_IND_STOP_SUCCESS);
      break;
    case MSG_AUDIO_RECORD_PAUSE_RES:
      SendAudio(AV_REC_IND_PAUSE_SUCCESS);
      break;
    case MSG_AUDIO_RECORD_RESUME_RES:
      SendAudio(AV_REC_IND_RESUME_SUCCESS);
      break;
    case MSG_AUDIO_RECORD_CB_NO_SPACE:
      if (OemAvRecorderAcquireSema()) {
        Record_AudioRecordStop();
        OemAvRecorderReleaseSema();
      }
      break;
    case MSG_AUDIO_RECORD_CB_SEC_TICK:
      SecondTick(word);
      break;
    default:
      SysDebugPrintf(AV_CODE, "_OemAvRecorderBCOMCB: message 0x%X\n", unsigned(Res));
      break;
  }
}

void OemAvZazuAudioRecorder_TimerCB(UINT32 data) {
  AvRecorderInfo* info = Info();
  if (info == nullptr) return;
  const AvAudioProfile& prof = info->audioProfile;
  gTotalRecTime = data;
  gTotalRecSize += 1600;
  const HAvRecorder h = ghCurAvRecorder;
  if ((data / 1000) % 5 == 0 && LowOnSpace()) {
    SendAudio(AV_REC_IND_NO_SPACE_ON_DEVICE);
    gMemoryfull = TRUE;
    bStopBySecTick = TRUE;
    OemAvStopAudioRecorder(h);
    return;
  }
  SendAudio(AV_REC_IND_PROGRESS, 0, gTotalRecSize);
  bool stop = false;
  if (prof.recordingTimeLimit != 0)
    stop = data >= prof.recordingTimeLimit;
  else if (prof.recordingSizeLimit != 0)
    stop = gTotalRecSize + 1600 >= prof.recordingSizeLimit;
  else
    stop = true;
  if (stop) {
    bStopBySecTick = TRUE;
    OemAvStopAudioRecorder(h);
  }
}

void OemAvZazuRecorder_StopCB() {
  bCheckRecordStop = TRUE;
  if (gMemoryfull)
    gMemoryfull = FALSE;
  else
    SendAudio(AV_REC_IND_STOP_SUCCESS);
}
