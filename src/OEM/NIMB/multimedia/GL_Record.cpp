// The GL recorder layer (GL_Record.h).
//
// Relies on the media API for recording, the OS layer's events and trace,
// the chip kit's timers, mutexes and messages, "HMEDIA", the file manager,
// the board's watchdog and the GL player layer (the factory clip's replay).
#include "GL_Record.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "FileMgr.h"
#include "GL_Camera.h"
#include "GL_Player.h"
#include "MemMgr.h"
#include "OMX_OSAL.h"
#include "SysBase.h"
#include "audio/AudioKit.h"
#include "board/BoardPower.h"
#include "chipkit/KitMsg.h"
#include "haud_msg.h"

RecordHandle hVideoRecord = nullptr;
RecordHandle ghRadioRecord = nullptr;
uint8_t bStopVideoRecord = 1;
char mr_default_output_file[RECORD_FILENAME_MAX] = "/flash/media/sstest.3gp";
uint8_t Record_Test_running = 0;
char test_gVRFileNameWithoutExtfs[50];

namespace {

constexpr UINT32 REC_CODE = MID_AVMEDIA;
constexpr Ticks_t kOneSecond = 1024;
constexpr uint32_t kTickLimit = 3600;  // seconds of one recording

// MP3 is recorded from the FM receiver, which is set up for it at 32 kHz.
constexpr UInt32 kFmMp3SampleRate = 32000;

MRClientData_t* pMRClientData = nullptr;
MRHANDLE gNextToken = 0x4D520000u;  // the media API's handle of the next instance
RecoderTimer_CB_t gTimerCallback = nullptr;

#define REC_TRACE(...) SysDebugPrintf(REC_CODE, __VA_ARGS__)

bool IsInstance(RecordHandle h) { return h != nullptr && h == pMRClientData; }

// The kernel timer's entry: the recording kind's callback with the id.
void TimerEntry(UInt32 id) {
  RecoderTimer_CB_t cb = gTimerCallback;
  if (cb != nullptr) cb(id);
}

void StopTimer() {
  if (pMRClientData != nullptr && pMRClientData->timer != nullptr)
    OSTIMER_Stop(pMRClientData->timer);
}

void DestroyTimer() {
  if (pMRClientData == nullptr || pMRClientData->timer == nullptr) return;
  OSTIMER_Stop(pMRClientData->timer);
  OSTIMER_DestroyDebug(pMRClientData->timer, __FILE__, __LINE__);
  pMRClientData->timer = nullptr;
}

// A message without data block to "HMEDIA"; the payload pointer field
// carries `word` (the tick count of the tick messages).
void Post(MsgType_t id, uint32_t word = 0) {
  InterTaskMsg_t* m = AllocInterTaskMsgFromHeap(id, 0);
  if (m == nullptr) return;
  m->dataBuf = reinterpret_cast<void*>(uintptr_t(word));
  MediaHandler_PostMsg(m);
}

// The blocking pattern: the request under the mutex, then the callback
// that answers it. A request refused at once gets no callback and is not
// waited for.
template <class Request>
RECORD_RCODE_t Blocking(Request request, void (*before)() = nullptr) {
  MRClientData_t* c = pMRClientData;
  OSMUTEX_ObtainDebug(c->mutex, TICKS_FOREVER, __FILE__, __LINE__);
  if (before != nullptr) before();
  const VC_ERR_T err = request();
  bool refused = false;
  if (err == VC_ERR_NONE) {
    OMX_BOOL timedOut = OMX_FALSE;
    OMX_OSAL_EventWait(c->hEventState, OMX_OSAL_WAIT_FOREVER, &timedOut);
    // The recorder may take the request and then answer it with an error.
    refused = c->state == MM_REC_STATE_UNKNOWN;
  }
  OMX_OSAL_EventReset(c->hEventState);
  OSMUTEX_ReleaseDebug(c->mutex, __FILE__, __LINE__);
  return refused ? RECORD_RC_FAIL : ConvertErrorCode(err);
}

bool Exists(const char* function) {
  if (pMRClientData != nullptr) return true;
  REC_TRACE("%s() media recorder does not exist!\r\n", function);
  return false;
}

RECORD_RCODE_t CheckHandle(RecordHandle h, const char* function) {
  if (!Exists(function)) return RECORD_RC_INVALID_STATE;
  if (IsInstance(h)) return RECORD_RC_SUCCESS;
  REC_TRACE("%s() bad handle\r\n", function);
  return RECORD_RC_INVALID_HANDLE;
}

bool ValidName(const char* name) {
  return name != nullptr && std::strlen(name) < size_t(RECORD_FILENAME_MAX);
}

void SetName(char* target, const char* name) {
  std::snprintf(target, RECORD_FILENAME_MAX, "%s", name);
}

bool VideoOn() { return pMRClientData->config.Video.videoSupport != 0; }

// The API's names of a configuration; RECORD_RC_SUCCESS when it records.
struct Coding {
  const char* container = "3gp";
  const char* video = "none";
  const char* audio = "none";
};

RECORD_RCODE_t ChooseCoding(const RECORD_CONFIG_TYPE& cfg, Coding* out) {
  const bool video = cfg.Video.videoSupport != 0;
  if (video) {
    switch (cfg.Video.type) {
      case RECORD_H263:
        out->video = "h263";
        break;
      case RECORD_MPEG4:
        out->video = "mpeg4";
        break;
      case RECORD_AVC:
        out->video = "h264";
        break;
      default:
        REC_TRACE("Record_RecordStart() only support MPEG4 & H.263 format\r\n");
        return RECORD_RC_NOT_SUPPORTED;
    }
  }
  if (cfg.Audio.audioSupport != 0) {
    switch (cfg.Audio.type) {
      case RECORD_AMR:
        if (cfg.Audio.audioBitrate != 12200 || cfg.Audio.samplingRate != 8000) {
          REC_TRACE("Record_RecordStart() only support amr 12000 bps 8000 sampling rate\r\n");
          return RECORD_RC_NOT_SUPPORTED;
        }
        out->audio = "amr-nb";
        if (!video) out->container = "amr";
        break;
      case RECORD_PCM:
        if (cfg.Audio.audioBitrate != 16300 || cfg.Audio.samplingRate != 8000) {
          REC_TRACE("Record_RecordStart() only support pcm 16300 bps 8000 sampling rate\r\n");
          return RECORD_RC_NOT_SUPPORTED;
        }
        out->audio = "pcm-16b-mono-8k";
        if (!video) out->container = "wav";
        break;
      case RECORD_AAC:
        out->audio = "aac-lc";
        if (!video) out->container = "aac";
        break;
      case RECORD_MP3:
        out->audio = "mp3";
        if (!video) out->container = "mp3";
        break;
      default:
        REC_TRACE("Record_RecordStart() audio type is not amr\r\n");
        return RECORD_RC_NOT_SUPPORTED;
    }
  }
  if (cfg.Output.fileType != RECORD_3PG_FILE && cfg.Output.fileType != RECORD_AAC_FILE) {
    REC_TRACE("Record_RecordStart() only supports 3gp and AAC format\r\n");
    return RECORD_RC_NOT_SUPPORTED;
  }
  return RECORD_RC_SUCCESS;
}

void SetRecording(bool on) {
  if (pMRClientData != nullptr) pMRClientData->recording = on ? 1 : 0;
}

// One more second of a recording, up to the hour; the tick message, and
// the end request at the hour, when `tick` is given.
void CountSecond(unsigned long id, MsgType_t tick, MsgType_t endReq, bool unlimited) {
  MRClientData_t* c = pMRClientData;
  if (id != 0 || c == nullptr || !c->recording) return;
  if (c->nTicks >= kTickLimit && !unlimited) return;
  const uint32_t n = ++c->nTicks;
  if (tick == 0) return;
  Post(tick, n);
  if (n == kTickLimit && !unlimited) Post(endReq);
}

// The stop and cancel of the current voice or camcorder recording.
RECORD_RCODE_t StopCurrent() {
  if (pMRClientData == nullptr) {
    REC_TRACE("Record_VideoRecordStop: pMRClientData is already NULL\r\n");
    return RECORD_RC_SUCCESS;
  }
  SetRecording(false);
  if (!bStopVideoRecord) {
    bStopVideoRecord = 1;
    BoardWatchdogKick();
    const RECORD_RCODE_t rc = Record_RecordStop(hVideoRecord);
    if (rc != RECORD_RC_SUCCESS) {
      REC_TRACE("MM_RecordStop failed return value=: %ld\r\n", long(rc));
      bStopVideoRecord = 0;
      return rc;
    }
    Record_RecordClose(hVideoRecord);
  }
  return RECORD_RC_SUCCESS;
}

RECORD_RCODE_t CancelCurrent() {
  if (bStopVideoRecord) return RECORD_RC_FAIL;
  bStopVideoRecord = 1;
  BoardWatchdogKick();
  REC_TRACE("Record cancel: stop %d\r\n", int(Record_RecordStop(hVideoRecord)));
  REC_TRACE("Record cancel: close %d\r\n", int(Record_RecordClose(hVideoRecord)));
  DestroyTimer();
  if (pMRClientData != nullptr) pMRClientData->nTicks = 0;
  return Record_RecordCancel(hVideoRecord);
}

void VideoRecordStopCB(RecordHandle, MR_CBMSG_t msg) {
  if (msg == MR_CBMSG_ERROR)
    Record_VideoRecordEndRes();
  else
    Record_VideoRecordEndCB();
}

void AudioRecordStopCB() { Record_AudioRecordEndCB(); }

void RadioRecordStopCB(RecordHandle, MR_CBMSG_t) {}

}  // namespace

RECORD_RCODE_t ConvertErrorCode(VC_ERR_T error) {
  RECORD_RCODE_t rc = RECORD_RC_FAIL;
  switch (error) {
    case VC_ERR_NONE:
      rc = RECORD_RC_SUCCESS;
      break;
    case VC_ERR_NO_CMD:
    case VC_ERR_BAD_CMD:
    case VC_ERR_NO_VLL:
    case VC_ERR_BAD_VLL:
      rc = RECORD_RC_UNKNOWN_COMMAND;
      break;
    case VC_ERR_BAD_PARAMS:
    case VC_ERR_NO_SOURCE:
    case VC_ERR_BAD_SOURCE:
      rc = RECORD_RC_INVALID_PARAMETER;
      break;
    case VC_ERR_NO_MEMORY:
    case VC_ERR_NO_SPACE:
      rc = RECORD_RC_MEMORY_OVERFLOW;
      break;
    case VC_ERR_UNIMPL_SOURCE:
    case VC_ERR_NOT_SUPPORTED:
      rc = RECORD_RC_NOT_SUPPORTED;
      break;
    default:
      break;
  }
  REC_TRACE("ConvertErrorCode() %d -> %d\r\n", int(error), int(rc));
  return rc;
}

// ---- Instance and configuration -----------------------------------------------------------------

RECORD_RCODE_t Record_Init(uint32_t maxWidth, uint32_t maxHeight) {
  if (pMRClientData != nullptr) {
    REC_TRACE("Record_Init() client data already exists!\r\n");
    return RECORD_RC_INVALID_STATE;
  }
  OMX_OSAL_Set_TraceLevel(0xFFFFFFFFu);
  MRClientData_t* c = static_cast<MRClientData_t*>(MemAlloc(sizeof(MRClientData_t)));
  if (c == nullptr) {
    REC_TRACE("Record_Init() unable to allocate client data!\r\n");
    return RECORD_RC_MEMORY_OVERFLOW;
  }
  std::memset(c, 0, sizeof *c);
  if (OMX_OSAL_EventCreate(&c->hEventState) != OMX_ErrorNone) {
    REC_TRACE("Record_Init() unable to create state event!\r\n");
    MemFree(c);
    return RECORD_RC_MEMORY_OVERFLOW;
  }
  OMX_OSAL_EventReset(c->hEventState);
  c->token = ++gNextToken;
  const VC_ERR_T err = SVX_MR_Create(c->token);
  if (err != VC_ERR_NONE) {
    REC_TRACE("Record_Init() unable to create recorder!\r\n");
    OMX_OSAL_EventDestroy(c->hEventState);
    MemFree(c);
    return ConvertErrorCode(err);
  }
  pMRClientData = c;
  c->maxWidth = maxWidth;
  c->maxHeight = maxHeight;
  c->mainLcd = 1;
  c->regionMode = 1;
  Record_RecordInit(&c->config);
  c->state = MM_REC_STATE_IDLE;
  c->bPreview = 0;
  c->mutex = OSMUTEX_CreateDebug(OSSUSPEND_PRIORITY, __FILE__, __LINE__);
  if (c->mutex == nullptr) {
    REC_TRACE("\r\n__Record_Init(): creating mutex failed \r\n");
    return RECORD_RC_FAIL;
  }
  return RECORD_RC_SUCCESS;
}

RECORD_RCODE_t Record_Deinit() {
  MRClientData_t* c = pMRClientData;
  if (c == nullptr) return RECORD_RC_SUCCESS;
  const VC_ERR_T err = SVX_MR_Destroy();
  DestroyTimer();
  pMRClientData = nullptr;
  OMX_OSAL_EventDestroy(c->hEventState);
  if (c->mutex != nullptr) OSMUTEX_DestroyDebug(c->mutex, __FILE__, __LINE__);
  MemFree(c);
  hVideoRecord = nullptr;
  ghRadioRecord = nullptr;
  return ConvertErrorCode(err);
}

RECORD_RCODE_t Record_RecordInit(RECORD_CONFIG_TYPE* cfg) {
  if (cfg == nullptr) return RECORD_RC_INVALID_PARAMETER;
  const uint32_t maxW = pMRClientData != nullptr ? pMRClientData->maxWidth : 0;
  const uint32_t maxH = pMRClientData != nullptr ? pMRClientData->maxHeight : 0;
  RECORD_CONFIG_TYPE* targets[2] = {cfg,
                                    pMRClientData != nullptr ? &pMRClientData->config : nullptr};
  for (RECORD_CONFIG_TYPE* t : targets) {
    if (t == nullptr) continue;
    t->Video.videoSupport = 1;
    t->Video.type = RECORD_H263;
    t->Video.frameRate = 15;
    t->Video.videoBitRate = 128000;
    if (t->Video.encodeWidth == 0 || t->Video.encodeWidth > maxW) {
      t->Video.encodeWidth = uint16_t(maxW);
      REC_TRACE("Record_RecordInit - %d\n", int(maxW));
    }
    if (t->Video.encodeHeight == 0 || t->Video.encodeHeight > maxH) {
      t->Video.encodeHeight = uint16_t(maxH);
      REC_TRACE("Record_RecordInit - %d\n", int(maxH));
    }
    t->Audio.audioSupport = 1;
    t->Audio.type = RECORD_AMR;
    t->Audio.audioBitrate = 12200;
    t->Audio.samplingRate = 8000;
    t->Output.fileType = RECORD_3PG_FILE;
    SetName(t->Output.fileName, mr_default_output_file);
  }
  return RECORD_RC_SUCCESS;
}

RECORD_RCODE_t Record_Configuration(const RECORD_CONFIG_TYPE* cfg) {
  if (!Exists("Record_Configuration")) return RECORD_RC_INVALID_STATE;
  if (cfg == nullptr) return RECORD_RC_INVALID_PARAMETER;
  RECORD_CONFIG_TYPE& c = pMRClientData->config;
  c.Video.videoSupport = cfg->Video.videoSupport;
  c.Video.frameRate = cfg->Video.frameRate;
  c.Video.videoBitRate = cfg->Video.videoBitRate;
  c.Video.encodeWidth = cfg->Video.encodeWidth;
  c.Video.encodeHeight = cfg->Video.encodeHeight;
  c.Video.intraPeriod = cfg->Video.intraPeriod;
  c.Video.type = RECORD_MPEG4;  // the encoder records MPEG-4 whatever was asked
  c.Audio.audioSupport = cfg->Audio.audioSupport;
  c.Audio.type = cfg->Audio.type;
  c.Audio.audioBitrate = cfg->Audio.audioBitrate;
  c.Output.maxFileSize = cfg->Output.maxFileSize;
  c.Output.fileType = cfg->Output.fileType;
  SetName(c.Output.fileName, cfg->Output.fileName);
  return RECORD_RC_SUCCESS;
}

RECORD_RCODE_t Record_RecordAudioConfiguration(const RECORD_CONFIG_TYPE* cfg) {
  if (!Exists("Record_RecordAudioConfiguration")) return RECORD_RC_INVALID_STATE;
  if (cfg == nullptr) return RECORD_RC_INVALID_PARAMETER;
  RECORD_CONFIG_TYPE& c = pMRClientData->config;
  c.Video.videoSupport = 0;
  c.Audio.audioSupport = cfg->Audio.audioSupport;
  c.Audio.type = cfg->Audio.type;
  c.Audio.audioBitrate = cfg->Audio.audioBitrate;
  c.Output.fileType = cfg->Output.fileType;
  SetName(c.Output.fileName, cfg->Output.fileName);
  return RECORD_RC_SUCCESS;
}

RECORD_RCODE_t Record_GetConfiguration(RECORD_CONFIG_TYPE* cfg) {
  if (!Exists("Record_GetConfiguration")) return RECORD_RC_INVALID_STATE;
  if (cfg == nullptr) return RECORD_RC_INVALID_PARAMETER;
  const uint16_t gain = cfg->Audio.gainLevel;
  const uint32_t intra = cfg->Video.intraPeriod;
  *cfg = pMRClientData->config;
  cfg->Audio.gainLevel = gain;
  cfg->Video.intraPeriod = intra;
  return RECORD_RC_SUCCESS;
}

// ---- Recordings ---------------------------------------------------------------------------------

RecordHandle Record_RecordOpen(RecoderTimer_CB_t timerCallback) {
  if (!Exists("Record_RecordOpen")) return nullptr;
  MRClientData_t* c = pMRClientData;
  if (c->timer != nullptr) {
    REC_TRACE("Record_RecordOpen() already opened!\r\n");
    return nullptr;
  }
  gTimerCallback = timerCallback;
  c->timer =
      OSTIMER_CreateDebug("RecordTimer", TimerEntry, 0, kOneSecond, kOneSecond, __FILE__, __LINE__);
  return c->timer != nullptr ? c : nullptr;
}

RECORD_RCODE_t Record_RecordClose(RecordHandle handle) {
  const RECORD_RCODE_t rc = CheckHandle(handle, "Record_RecordClose");
  if (rc != RECORD_RC_SUCCESS) return rc;
  if (pMRClientData->timer == nullptr) {
    REC_TRACE("Record_RecordClose() media recorder not opened!\r\n");
    return RECORD_RC_INVALID_STATE;
  }
  DestroyTimer();
  return RECORD_RC_SUCCESS;
}

RECORD_RCODE_t Record_RecordStart(RecordHandle handle) {
  RECORD_RCODE_t rc = CheckHandle(handle, "Record_RecordStart");
  if (rc != RECORD_RC_SUCCESS) return rc;
  MRClientData_t* c = pMRClientData;
  if (c->timer == nullptr) {
    REC_TRACE("Record_RecordStart() call record open first!\r\n");
    return RECORD_RC_INVALID_STATE;
  }
  const RECORD_CONFIG_TYPE& cfg = c->config;
  if (cfg.Video.videoSupport) {
    if (!c->bPreview || c->state != MM_REC_STATE_IDLE) {
      REC_TRACE("Record_RecordStart() video: not in preview idle state!\r\n");
      return RECORD_RC_INVALID_STATE;
    }
  } else {
    if (!cfg.Audio.audioSupport) {
      REC_TRACE("Record_RecordStart() both audio and video are disabled\r\n");
      return RECORD_RC_INVALID_PARAMETER;
    }
    if (c->state != MM_REC_STATE_IDLE && c->state != MM_REC_STATE_STOP) {
      REC_TRACE("Record_RecordStart() audio: not in idle/stop state!\r\n");
      return RECORD_RC_INVALID_STATE;
    }
  }
  Coding coding;
  rc = ChooseCoding(cfg, &coding);
  if (rc != RECORD_RC_SUCCESS) return rc;
  if (cfg.Audio.audioSupport && cfg.Audio.type == RECORD_MP3) {
    const HAL_FM_Mp3RecordingConfig_t fm = {cfg.Audio.audioBitrate, kFmMp3SampleRate};
    HAL_FM_Ctrl(ACTION_FM_Mp3RecordingSetConfig, &fm, nullptr);
    const VC_ERR_T err =
        SVX_MR_SetEncParam(MR_ENCODE_PARAM_TYPE_RATECONTROL, MR_ENCODE_RATECONTROL_TYPE_MP3_CBR);
    if (err != VC_ERR_NONE) return ConvertErrorCode(err);
  }
  if (cfg.Video.videoSupport) {
    const VC_ERR_T err = SVX_MR_SetCaptureRes(cfg.Video.encodeWidth, cfg.Video.encodeHeight);
    if (err != VC_ERR_NONE) return ConvertErrorCode(err);
  }
  const bool video = cfg.Video.videoSupport != 0;
  rc = Blocking(
      [&] {
        return SVX_MR_StartEx(cfg.Output.fileName, coding.container, cfg.Output.maxFileSize,
                              coding.video, cfg.Video.videoBitRate, coding.audio,
                              cfg.Audio.audioBitrate, cfg.Video.frameRate, MRCallback);
      },
      [] {
        pMRClientData->recording = 1;
        OSTIMER_Start(pMRClientData->timer);
      });
  if (rc != RECORD_RC_SUCCESS) {
    SetRecording(false);
    StopTimer();
    return rc;
  }
  if (video)
    Record_VideoRecordStartRes();
  else
    Record_AudioRecordStartRes();
  return RECORD_RC_SUCCESS;
}

RECORD_RCODE_t Record_RecordStop(RecordHandle handle) {
  const RECORD_RCODE_t check = CheckHandle(handle, "Record_RecordStop");
  if (check != RECORD_RC_SUCCESS) return check;
  MRClientData_t* c = pMRClientData;
  if (!(c->state == MM_REC_STATE_RECORD || (c->state == MM_REC_STATE_PAUSED && !c->bPreview))) {
    REC_TRACE("Record_RecordStop() media recorder not in record/record paused state!\r\n");
    DestroyTimer();
    c->nTicks = 0;
    return RECORD_RC_INVALID_STATE;
  }
  const bool video = VideoOn();
  const RECORD_RCODE_t rc = Blocking([] { return SVX_MR_Stop(); }, [] { SetRecording(false); });
  if (rc != RECORD_RC_SUCCESS) return rc;
  StopTimer();
  c->nTicks = 0;
  if (video)
    Record_VideoRecordStopRes();
  else
    Record_AudioRecordStopRes();
  return RECORD_RC_SUCCESS;
}

RECORD_RCODE_t Record_RecordPause(RecordHandle handle) {
  RECORD_RCODE_t rc = CheckHandle(handle, "Record_RecordPause");
  if (rc != RECORD_RC_SUCCESS) return rc;
  if (pMRClientData->state != MM_REC_STATE_RECORD) {
    REC_TRACE("Record_RecordPause() media recorder not in record state!\r\n");
    return RECORD_RC_INVALID_STATE;
  }
  rc = Blocking([] { return SVX_MR_PauseRecord(); }, [] { SetRecording(false); });
  if (rc != RECORD_RC_SUCCESS) return rc;
  StopTimer();
  if (VideoOn())
    Record_VideoRecordPauseRes();
  else
    Record_AudioRecordPauseRes();
  return RECORD_RC_SUCCESS;
}

RECORD_RCODE_t Record_RecordResume(RecordHandle handle) {
  RECORD_RCODE_t rc = CheckHandle(handle, "Record_RecordResume");
  if (rc != RECORD_RC_SUCCESS) return rc;
  if (pMRClientData->bPreview || pMRClientData->state != MM_REC_STATE_PAUSED) {
    REC_TRACE("Record_RecordResume() media recorder not in record paused state!\r\n");
    return RECORD_RC_INVALID_STATE;
  }
  rc = Blocking([] { return SVX_MR_Resume(); }, [] { SetRecording(true); });
  if (rc != RECORD_RC_SUCCESS) return rc;
  if (pMRClientData->timer != nullptr) OSTIMER_Start(pMRClientData->timer);
  if (VideoOn())
    Record_VideoRecordResumeRes();
  else
    Record_AudioRecordResumeRes();
  return RECORD_RC_SUCCESS;
}

RECORD_RCODE_t Record_RecordCancel(RecordHandle handle) {
  const RECORD_RCODE_t rc = CheckHandle(handle, "Record_RecordCancel");
  if (rc != RECORD_RC_SUCCESS) return rc;
  MRClientData_t* c = pMRClientData;
  if (c->state == MM_REC_STATE_RECORD || (c->state == MM_REC_STATE_PAUSED && !c->bPreview)) {
    REC_TRACE("Record_RecordCancel() media recorder in record/record paused state!\r\n");
    return RECORD_RC_INVALID_STATE;
  }
  c->recording = 0;
  char* name = c->config.Output.fileName;
  for (char* p = name; *p != '\0'; ++p)
    if (*p == '?') *p = ' ';
  if (!FmRemoveFile(name)) REC_TRACE("Warning! file %s could not be removed.\n\r", name);
  return RECORD_RC_SUCCESS;
}

RECORD_RCODE_t Record_RecordSetAudioSourceType(MR_SOURCE_TYPE_T type) {
  if (!Exists("Record_RecordSetAudioSourceType")) return RECORD_RC_INVALID_STATE;
  return ConvertErrorCode(SVX_MR_SetSourceType(type));
}

RECORD_RCODE_t Record_RecordVideoStopCallback(RecordClientCallback callback) {
  if (!Exists("Record_RecordVideoStopCallback")) return RECORD_RC_INVALID_STATE;
  pMRClientData->clientCallback = callback;
  return RECORD_RC_SUCCESS;
}

RECORD_RCODE_t Record_RecordAudioStopCallback(AudioStopCB callback) {
  if (!Exists("Record_RecordAudioStopCallback")) return RECORD_RC_INVALID_STATE;
  pMRClientData->audioStopCallback = callback;
  return RECORD_RC_SUCCESS;
}

RECORD_STATE_t Record_RecordStatus() {
  return pMRClientData != nullptr ? pMRClientData->state : RECORD_STATE_t(MM_REC_STATE_UNKNOWN);
}

RECORD_RCODE_t Record_RecordUpdateStatus(MR_CBMSG_t status) {
  if (!Exists("Record_RecordUpdateStatus")) return RECORD_RC_INVALID_STATE;
  if (pMRClientData->clientCallback != nullptr)
    pMRClientData->clientCallback(pMRClientData, status);
  return RECORD_RC_SUCCESS;
}

uint32_t Record_SendTickCount() { return pMRClientData != nullptr ? pMRClientData->nTicks : 0; }

uint32_t Record_RecordGetSize() { return pMRClientData != nullptr ? SVX_MR_GetRecordSize() : 0; }

RecordHandle Record_GetHandler() { return pMRClientData; }

// ---- Convenience operations of the ports --------------------------------------------------------

RECORD_RCODE_t Record_VideoRecordStart(uint8_t withAudio, const char* fileName, uint32_t) {
  if (!ValidName(fileName)) return RECORD_RC_INVALID_PARAMETER;
  if (pMRClientData == nullptr) {
    const RECORD_RCODE_t rc = Record_Init(176, 144);
    if (pMRClientData == nullptr) return rc;
  }
  MRClientData_t* c = pMRClientData;
  c->fmRadio = 0;
  if (!c->bPreview && c->state == MM_REC_STATE_IDLE)
    Record_PreviewStart(CAMERA_IMAGESIZE_QCIF, 1, 0, 0, 176, 144, 0);
  bStopVideoRecord = 0;
  SetName(mr_default_output_file, fileName);
  RECORD_CONFIG_TYPE cfg{};
  Record_GetConfiguration(&cfg);
  cfg.Audio.audioSupport = withAudio;
  SetName(cfg.Output.fileName, fileName);
  Record_Configuration(&cfg);
  hVideoRecord = Record_RecordOpen(VideoRecordTimerCB);
  c->clientCallback = VideoRecordStopCB;
  return Record_RecordStart(hVideoRecord);
}

RECORD_RCODE_t Record_AudioRecordStart() {
  if (pMRClientData == nullptr) {
    const RECORD_RCODE_t rc = Record_Init(0, 0);
    if (pMRClientData == nullptr) return rc;
  }
  bStopVideoRecord = 0;
  hVideoRecord = Record_RecordOpen(AudioRecordTimerCB);
  pMRClientData->audioStopCallback = AudioRecordStopCB;
  return Record_RecordStart(hVideoRecord);
}

RECORD_RCODE_t Record_VideoRecordStop() { return StopCurrent(); }
RECORD_RCODE_t Record_AudioRecordStop() { return StopCurrent(); }
RECORD_RCODE_t Record_VideoRecordCancel() { return CancelCurrent(); }
RECORD_RCODE_t Record_AudioRecordCancel() { return CancelCurrent(); }

RECORD_RCODE_t Record_FMRadioRecordStart(const char* fileName) {
  OMX_OSAL_Set_TraceLevel(0xFFFFFFFFu);
  if (!ValidName(fileName)) return RECORD_RC_INVALID_PARAMETER;
  if (pMRClientData == nullptr) {
    const RECORD_RCODE_t rc = Record_Init(176, 144);
    if (pMRClientData == nullptr) return rc;
  }
  pMRClientData->fmRadio = 1;
  SetName(mr_default_output_file, fileName);
  RECORD_CONFIG_TYPE cfg{};
  Record_RecordInit(&cfg);
  cfg.Video.videoSupport = 0;
  cfg.Audio.audioSupport = 1;
  cfg.Audio.type = RECORD_AAC;
  cfg.Audio.audioBitrate = 48000;
  cfg.Video.encodeWidth = 176;
  cfg.Video.encodeHeight = 144;
  SetName(cfg.Output.fileName, fileName);
  Record_Configuration(&cfg);
  ghRadioRecord = Record_RecordOpen(RadioRecordTimerCB);
  pMRClientData->clientCallback = RadioRecordStopCB;
  return Record_RecordStart(ghRadioRecord);
}

RECORD_RCODE_t Record_FMRadioRecordPause() { return Record_RecordPause(ghRadioRecord); }
RECORD_RCODE_t Record_FMRadioRecordResume() { return Record_RecordResume(ghRadioRecord); }
RECORD_RCODE_t Record_FMRadioRecordStop() { return Record_RecordStop(ghRadioRecord); }

RECORD_RCODE_t Record_FMRadioRecordClose() {
  const RECORD_RCODE_t rc = Record_RecordClose(ghRadioRecord);
  if (pMRClientData != nullptr) pMRClientData->fmRadio = 0;
  ghRadioRecord = nullptr;
  return rc;
}

// ---- Messages to "HMEDIA" -----------------------------------------------------------------------

void Record_VideoRecordStartRes() { Post(MSG_MV_CAMCORDER_START_RES); }
void Record_VideoRecordStopRes() { Post(MSG_MV_CAMCORDER_STOP_RES); }
void Record_VideoRecordPauseRes() { Post(MSG_MV_CAMCORDER_PAUSE_RES); }
void Record_VideoRecordResumeRes() { Post(MSG_MV_CAMCORDER_RESUME_RES); }
void Record_VideoRecordEndRes() { Post(MSG_MV_CAMCORDER_END_RES); }
void Record_VideoRecordEndCB() { Post(MSG_MV_CAMCORDER_CB_MEM_END); }
void Record_VideoRecordSecTickCB(uint32_t seconds) { Post(MSG_MV_CAMCORDER_TICK, seconds); }
void Record_VideoRecordEndReq() { Post(MSG_MV_CAMCORDER_END_REQ); }
void Record_VideoRecordPauseReq() { Post(MSG_MV_CAMCORDER_PAUSE_REQ); }
void Record_VideoRecordResumeReq() { Post(MSG_MV_CAMCORDER_RESUME_REQ); }
void Record_AudioRecordStartRes() { Post(MSG_AUDIO_RECORD_START_RES); }
void Record_AudioRecordStopRes() { Post(MSG_AUDIO_RECORD_STOP_RES); }
void Record_AudioRecordPauseRes() { Post(MSG_AUDIO_RECORD_PAUSE_RES); }
void Record_AudioRecordResumeRes() { Post(MSG_AUDIO_RECORD_RESUME_RES); }
void Record_AudioRecordEndRes() { Post(MSG_AUDIO_RECORD_END_RES); }
void Record_AudioRecordEndCB() { Post(MSG_AUDIO_RECORD_CB_NO_SPACE); }
void Record_AudioRecordSecTickCB(uint32_t seconds) { Post(MSG_AUDIO_RECORD_CB_SEC_TICK, seconds); }
void Record_AudioRecordEndReq() { Post(MSG_AUDIO_RECORD_END_REQ); }
void Record_AudioRecordPauseReq() { Post(MSG_AUDIO_RECORD_PAUSE_REQ); }
void Record_AudioRecordResumeReq() { Post(MSG_AUDIO_RECORD_RESUME_REQ); }

void VideoRecordTimerCB(unsigned long id) {
  CountSecond(id, MSG_MV_CAMCORDER_TICK, MSG_MV_CAMCORDER_END_REQ, false);
  REC_TRACE("VideoRecordTimerCB: nTicks %d\n\r", int(Record_SendTickCount()));
}

void AudioRecordTimerCB(unsigned long id) {
  const bool aac = pMRClientData != nullptr && pMRClientData->config.Audio.type == RECORD_AAC;
  CountSecond(id, MSG_AUDIO_RECORD_CB_SEC_TICK, MSG_AUDIO_RECORD_END_REQ, aac);
  REC_TRACE("AudioRecordTimerCB: nTicks %d, time=%d\n\r", int(Record_SendTickCount()),
            int(TIMER_GetMilliSeconds()));
}

void RadioRecordTimerCB(unsigned long id) { CountSecond(id, MsgType_t(0), MsgType_t(0), false); }

// ---- The recorder callback ----------------------------------------------------------------------

void MRCallback(MRHANDLE handle, MR_CBMSG_t msg, uint32_t param1, uint32_t param2) {
  MRClientData_t* c = pMRClientData;
  if (c == nullptr || handle != c->token) {
    REC_TRACE("MRCallback() bad handle\r\n");
    return;
  }
  if (msg >= MR_CBMSG_TOTAL || msg == MR_CBMSG_LOOP || msg == MR_CBMSG_UPDATE) {
    REC_TRACE("MRCallback() unknown callback %d\r\n", int(msg));
    return;
  }
  switch (msg) {
    case MR_CBMSG_START:
      c->state = MM_REC_STATE_RECORD;
      c->bPreview = 0;
      OMX_OSAL_EventSet(c->hEventState);
      break;
    case MR_CBMSG_PAUSE:
    case MR_CBMSG_PAUSE_RECORD:
      c->state = MM_REC_STATE_PAUSED;
      OMX_OSAL_EventSet(c->hEventState);
      break;
    case MR_CBMSG_RESUME:
      c->state = c->bPreview ? MM_REC_STATE_IDLE : MM_REC_STATE_RECORD;
      OMX_OSAL_EventSet(c->hEventState);
      break;
    case MR_CBMSG_READY:
      c->state = MM_REC_STATE_IDLE;
      c->bPreview = 1;
      OMX_OSAL_EventSet(c->hEventState);
      break;
    case MR_CBMSG_STOP: {
      if (c->state == MM_REC_STATE_UNKNOWN) {
        // The stop that follows an error answer: the error was the answer
        // and the client heard it; the state stays until the instance is
        // made again, and only the sound side hears the end.
        c->bPreview = 0;
        if (c->audioStopCallback != nullptr) c->audioStopCallback();
        break;
      }
      const bool wasPreview = c->bPreview != 0;
      if (wasPreview && param2 != 0 && c->last.callback != nullptr && c->width != 0 &&
          c->height != 0)
        c->last.callback(c->last.bufPtr, PP_RGB_565, c->width, c->height);
      c->state = MM_REC_STATE_IDLE;
      c->bPreview = 0;
      OMX_OSAL_EventSet(c->hEventState);
      if (!wasPreview) {
        if (c->audioStopCallback != nullptr) c->audioStopCallback();
        if (c->clientCallback != nullptr) c->clientCallback(c, MR_CBMSG_STOP);
      }
      break;
    }
    case MR_CBMSG_FINISH: {
      const bool wasPreview = c->bPreview != 0;
      c->state = MM_REC_STATE_IDLE;
      c->bPreview = 0;
      if (!wasPreview) {
        if (c->clientCallback != nullptr) {
          REC_TRACE("max file size is reached; calling application callback fn\r\n");
          c->clientCallback(c, MR_CBMSG_FINISH);
        }
        if (c->audioStopCallback != nullptr) c->audioStopCallback();
      }
      c->recording = 0;
      c->nTicks = 0;
      break;
    }
    case MR_CBMSG_ERROR:
      c->state = MM_REC_STATE_UNKNOWN;
      c->bPreview = 0;
      OMX_OSAL_EventSet(c->hEventState);
      if (c->clientCallback != nullptr) {
        REC_TRACE("!Error occurred in recording\r\n");
        c->clientCallback(c, MR_CBMSG_ERROR);
      }
      break;
    case MR_CBMSG_CAPTURE_DONE:
    case MR_CBMSG_MULTI_CAPTURE_DONE:
      c->capturedSize = param1;
      REC_TRACE(" Captured data size = %d\r\n", int(param1));
      c->state = MM_REC_STATE_PAUSED;
      if (c->captureCallback != nullptr)
        c->captureCallback(1);
      else
        OMX_OSAL_EventSet(c->hEventState);
      break;
    case MR_CBMSG_TIME_ELAPSED:
      REC_TRACE("VmcsMRCallback() MR_CBMSG_TIME_ELAPSED %d ms\r\n", int(param1));
      break;
    default:
      break;
  }
}

// ---- Viewfinder, capture, camera ----------------------------------------------------------------

RECORD_RCODE_t Record_PreviewStart(CAMERA_IMAGESIZE_t size, uint32_t mainLcd, uint32_t posX,
                                   uint32_t posY, uint32_t width, uint32_t height,
                                   uint32_t transform) {
  if (!Exists("Record_PreviewStart")) return RECORD_RC_INVALID_STATE;
  MRClientData_t* c = pMRClientData;
  if (c->bPreview || (c->state != MM_REC_STATE_IDLE && c->state != MM_REC_STATE_STOP)) {
    REC_TRACE("Record_PreviewStart() media recorder not in idle/stop state!\r\n");
    return RECORD_RC_INVALID_STATE;
  }
  c->previewSize = size;
  uint32_t camW = 640, camH = 480;
  if (size == CAMERA_IMAGESIZE_SVGA) camW = 800, camH = 600;
  if (size == CAMERA_IMAGESIZE_XGA) camW = 1024, camH = 768;
  VC_ERR_T err = SVX_MR_SetCamRes(camW, camH);
  if (err != VC_ERR_NONE) return ConvertErrorCode(err);
  c->mainLcd = mainLcd;
  c->posX = posX, c->posY = posY, c->width = width, c->height = height;
  SVX_MR_SetViewFinderRes(width, height);
  err = SVX_MR_SetRegion(mainLcd != 0 ? 0 : 1, 0, 0, width, height, posX, posY, width, height, 1, 1,
                         c->regionMode, c->rotation & 0xFF, 10);
  SVX_MR_CamTransform(transform);
  if (err != VC_ERR_NONE) return ConvertErrorCode(err);
  return Blocking([] { return SVX_MR_ViewFinder(MRCallback); });
}

RECORD_RCODE_t Record_PreviewStop() {
  MRClientData_t* c = pMRClientData;
  if (c == nullptr) return RECORD_RC_SUCCESS;
  if (!c->bPreview) {
    MRCallback(c->token, MR_CBMSG_STOP, 0, 0);
    OMX_OSAL_EventReset(c->hEventState);
    return RECORD_RC_SUCCESS;
  }
  if (c->state != MM_REC_STATE_IDLE && c->state != MM_REC_STATE_PAUSED) {
    REC_TRACE("Record_PreviewStop() media recorder not in preview idle/paused state!\r\n");
    return RECORD_RC_INVALID_STATE;
  }
  return Blocking([] { return SVX_MR_Stop(); });
}

RECORD_RCODE_t Record_PreviewPause() {
  if (!Exists("Record_PreviewPause")) return RECORD_RC_INVALID_STATE;
  MRClientData_t* c = pMRClientData;
  if (!c->bPreview || c->state != MM_REC_STATE_IDLE) {
    REC_TRACE("Record_PreviewPause() media recorder not in preview idle state!\r\n");
    return RECORD_RC_INVALID_STATE;
  }
  return Blocking([] { return SVX_MR_PauseRecord(); });
}

RECORD_RCODE_t Record_PreviewResume() {
  if (!Exists("Record_PreviewResume")) return RECORD_RC_INVALID_STATE;
  MRClientData_t* c = pMRClientData;
  if (!c->bPreview || c->state != MM_REC_STATE_PAUSED) {
    REC_TRACE("Record_PreviewResume() media recorder not in preview pause state!\r\n");
    return RECORD_RC_INVALID_STATE;
  }
  return Blocking([] { return SVX_MR_Resume(); });
}

namespace {

// A capture: at once with a callback, else after the capture's answer.
RECORD_RCODE_t Capture(const MR_CAPTURE_PARAMETERS_t* params, bool multi, CameraCaptureCB cb,
                       uint32_t* size) {
  MRClientData_t* c = pMRClientData;
  c->captureCallback = cb;
  c->capturedSize = 0;
  OMX_OSAL_EventReset(c->hEventState);
  const VC_ERR_T err =
      multi ? SVX_MR_Multi_Capture(params, MRCallback) : SVX_MR_Capture(params, MRCallback);
  if (err != VC_ERR_NONE) return ConvertErrorCode(err);
  if (cb != nullptr) return RECORD_RC_SUCCESS;
  OMX_BOOL timedOut = OMX_FALSE;
  OMX_OSAL_EventWait(c->hEventState, OMX_OSAL_WAIT_FOREVER, &timedOut);
  OMX_OSAL_EventReset(c->hEventState);
  if (size != nullptr) *size = c->capturedSize;
  return RECORD_RC_SUCCESS;
}

RECORD_RCODE_t ApplyTransform(uint8_t vMirror, uint8_t hMirror, uint32_t angle) {
  const uint32_t index = MirrorRotation(&vMirror, &hMirror, &angle);
  const VC_ERR_T err = SVX_MR_CamTransform(index);
  if (err == VC_ERR_NONE) {
    pMRClientData->vMirror = vMirror;
    pMRClientData->hMirror = hMirror;
    pMRClientData->rotation = angle;
  }
  return ConvertErrorCode(err);
}

}  // namespace

RECORD_RCODE_t Record_CaptureImage(uint32_t width, uint32_t height, uint8_t* buf,
                                   CameraCaptureCB cb, uint32_t* size) {
  if (!Exists("Record_CaptureImage")) return RECORD_RC_INVALID_STATE;
  MRClientData_t* c = pMRClientData;
  if (!c->bPreview || c->state != MM_REC_STATE_IDLE) {
    REC_TRACE("Record_CaptureImage() media recorder not in preview idle state!\r\n");
    return RECORD_RC_INVALID_STATE;
  }
  MR_CAPTURE_PARAMETERS_t p{};
  p.nWidth = width;
  p.nHeight = height;
  p.pBuf = buf;
  p.pFormat = "jpeg";
  p.nQuality = 75;
  p.pThumbnailFormat = "none";
  return Capture(&p, false, cb, size);
}

RECORD_RCODE_t Record_CaptureImageWithThumbnail(MR_CAPTURE_PARAMETERS_t* params, CameraCaptureCB cb,
                                                uint32_t* size) {
  if (!Exists("Record_CaptureImageWithThumbnail")) return RECORD_RC_INVALID_STATE;
  if (params == nullptr) return RECORD_RC_INVALID_PARAMETER;
  return Capture(params, true, cb, size);
}

uint32_t MirrorRotation(uint8_t* vMirror, uint8_t* hMirror, uint32_t* angle) {
  // Rows: (vMirror, hMirror) 00, 01, 10, 11; columns: 0, 90, 180, 270 degrees.
  static const uint32_t kIndex[4][4] = {{0, 6, 3, 5}, {1, 4, 2, 7}, {2, 7, 1, 4}, {3, 5, 0, 6}};
  const int row = (*vMirror ? 2 : 0) + (*hMirror ? 1 : 0);
  const bool flip = *vMirror != 0;
  // A vertical mirror is a horizontal one turned by 180 degrees.
  *hMirror = uint8_t((*vMirror != 0) != (*hMirror != 0));
  *vMirror = 0;
  const uint32_t a = *angle;
  if (a != 0 && a != 90 && a != 180 && a != 270) return 0;
  if (flip) *angle = (a + 180) % 360;
  return kIndex[row][a / 90];
}

RECORD_RCODE_t Record_Set_CAM_Mirror(uint8_t vertical) {
  if (!Exists("Record_Set_CAM_Mirror")) return RECORD_RC_INVALID_STATE;
  MRClientData_t* c = pMRClientData;
  uint8_t v = c->vMirror > 1 ? 0 : c->vMirror;
  uint8_t h = c->hMirror > 1 ? 0 : c->hMirror;
  if (vertical)
    v ^= 1;
  else
    h ^= 1;
  return ApplyTransform(v, h, c->rotation);
}

RECORD_RCODE_t Record_Set_CAM_Rotate(CAMERA_ROTATE_TYPE_t rotate) {
  if (!Exists("Record_Set_CAM_Rotate")) return RECORD_RC_INVALID_STATE;
  if (rotate > ROTATE_270) return RECORD_RC_SUCCESS;
  MRClientData_t* c = pMRClientData;
  return ApplyTransform(c->vMirror, c->hMirror, (uint32_t(rotate) * 90) % 360);
}

// The step goes to the camera controls, which keep it for the next camera:
// it is taken with or without a recorder instance.
RECORD_RCODE_t Record_Set_CAM_Zoom(uint32_t step, uint32_t steps) {
  if (step >= 128 || steps == 0 || step > steps) {
    REC_TRACE("Record_Set_CAM_Zoom() invalid parameter!\r\n");
    return RECORD_RC_INVALID_PARAMETER;
  }
  return ConvertErrorCode(SVX_CP_ZoomSetStep(step));
}

RECORD_RCODE_t Record_Set_CAM_Effect(uint32_t) { return RECORD_RC_NOT_SUPPORTED; }
RECORD_RCODE_t Record_Set_CAM_WhiteBalance(uint32_t) { return RECORD_RC_NOT_SUPPORTED; }
RECORD_RCODE_t Record_Set_CAM_Exposure(uint32_t) { return RECORD_RC_NOT_SUPPORTED; }
RECORD_RCODE_t Record_Set_CAM_Scene(uint32_t) { return RECORD_RC_NOT_SUPPORTED; }
RECORD_RCODE_t Record_Set_CAM_Brightness(uint32_t) { return RECORD_RC_NOT_SUPPORTED; }

RECORD_RCODE_t Record_Set_Last_Preview_Data(uint32_t size, uint8_t* bufPtr,
                                            LastPreviewCallback callback) {
  if (!Exists("Record_Set_Last_Preview_Data")) return RECORD_RC_INVALID_STATE;
  pMRClientData->last = LastPreviewParams_t{size, bufPtr, callback};
  return ConvertErrorCode(SVX_MR_SetLastPreviewBuffer(bufPtr, size));
}

RECORD_RCODE_t Record_Set_Screen_Manager_Callback(RecordScreenMgrCallback callback) {
  if (!Exists("Record_Set_Screen_Manager_Callback")) return RECORD_RC_INVALID_STATE;
  pMRClientData->screenMgrCallback = callback;
  return ConvertErrorCode(SVX_MR_SetScreenManagerCallback(reinterpret_cast<void*>(callback)));
}

// ---- The factory recording test ----------------------------------------------------------------

namespace {
Timer_t timer_Record_Test = nullptr;
constexpr Ticks_t kTestLength = 5 * kOneSecond;
void TestTimerEntry(UInt32) { Record_Test_Timer_Event(); }
}  // namespace

void Record_Test_StartTimer() {
  if (timer_Record_Test == nullptr)
    timer_Record_Test =
        OSTIMER_CreateDebug("RecordTest", TestTimerEntry, 0, kTestLength, 0, __FILE__, __LINE__);
  if (timer_Record_Test != nullptr && !Record_Test_running) {
    Record_Test_running = 1;
    OSTIMER_Start(timer_Record_Test);
  }
}

void Record_Test_ResetTimer() {
  if (timer_Record_Test != nullptr) OSTIMER_Stop(timer_Record_Test);
}

void Record_Test_Timer_Event() {
  Record_Test_ResetTimer();
  Record_Test_running = 0;
}

RECORD_RCODE_t Record_Test_StartRecord() {
  std::snprintf(test_gVRFileNameWithoutExtfs, sizeof test_gVRFileNameWithoutExtfs, "%s",
                "/Media/Video/Videos/Video test.3gp");
  CAMERA_TestModeCameraPreview(0, 20, 128, 96);
  const RECORD_RCODE_t rc = Record_VideoRecordStart(1, test_gVRFileNameWithoutExtfs, 0);
  Record_Test_StartTimer();
  return rc;
}

RECORD_RCODE_t Record_Test_StopRecord() {
  const RECORD_RCODE_t rc = Record_VideoRecordStop();
  CAMERA_PreviewStop();
  return rc;
}

void Record_Test_Release() {
  if (timer_Record_Test == nullptr) return;
  OSTIMER_Stop(timer_Record_Test);
  OSTIMER_DestroyDebug(timer_Record_Test, __FILE__, __LINE__);
  timer_Record_Test = nullptr;
  Record_Test_running = 0;
}

// ---- Replay of the factory test's clip ----------------------------------------------------------

uint32_t Record_PlayOpen() {
  uint32_t handle = 0;
  if (Play_Open(&handle) == PLAY_RC_SUCCESS) return 0;
  REC_TRACE("Record_PlayOpen() Play_Open failed\r\n");
  return 1;
}

uint32_t Record_PlayStart(uint8_t audioEnable) {
  PLAY_CONFIG_TYPE cfg{};
  cfg.width = 128;
  cfg.height = 96;
  cfg.loopNum = 1;
  cfg.audioEnable = audioEnable;
  cfg.volumn = 15;
  if (Play_Init(&cfg) == PLAY_RC_SUCCESS) return 0;
  REC_TRACE("Record_PlayStart() Play_Init failed\r\n");
  return 1;
}

#undef REC_TRACE
