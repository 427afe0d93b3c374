// The "MEDIAAUDIO" and "HMEDIA" tasks (haud_msg.h): their queues, loops and
// message tables, the organ and melody request handlers, the tones, and the
// request builders the other tasks post with.
//
// Relies on the chip kit (tasks, queues, messages, log), the audio path and
// volume operations, the melodies, the sound-effect front end, the
// loop-back test, the AMR player, the multimedia adaptation's entries and
// the recorders' stand-ins.

#include "SysBase.h"
#include "audio_amr.h"
#include "haud_access_stubs.h"
#include "haud_gain.h"
#include "haud_loopback.h"
#include "haud_msg.h"
#include "haud_soundeffect.h"

MMHANDLE AudiohandleList[OEMAUDIO_FORMAT_COUNT];
Int32 hPlayerList[OEMAUDIO_FORMAT_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1, -1,
                                            -1, -1, -1, -1, -1, -1, -1, -1};
UInt8 Gv_CurentOemAudioFormat = OEMAUDIO_FORMAT_UNKNOWN;
UInt8 Gv_CurrentAudioActionMode = HAUDIO_ActionMode_None;
UInt32 G_GetDuration = 0;
UInt32 G_GetPosition = 0;
Int32 Gv_CurrentPlayer = -1;
UInt32 hWav_Channel_info = 1;
// The platform's logging switch: when on, the task's log lines also print.
UInt8 gHaudLoggingSwitch = 0;

UInt32 CalledPlayAPI = 0;

namespace {

const MediaAudioAdaptation* gAdaptation = nullptr;
const MediaAudioMotionOutput* gMotionOutput = nullptr;

Queue_t gMediaAudioQueue = nullptr;
Task_t gMediaAudioTask = nullptr;
Queue_t gMediaHandlerQueue = nullptr;
Task_t gMediaHandlerTask = nullptr;

UInt32 Word(const InterTaskMsg_t* m, int i) {
  if (m->dataBuf == nullptr || m->dataLength < (i + 1) * sizeof(UInt32)) return 0;
  return static_cast<const UInt32*>(m->dataBuf)[i];
}

uintptr_t Ptr(const InterTaskMsg_t* m, int i) {
  if (m->dataBuf == nullptr || m->dataLength < (i + 1) * sizeof(uintptr_t)) return 0;
  return static_cast<const uintptr_t*>(m->dataBuf)[i];
}

template <typename T>
const T* Payload(const InterTaskMsg_t* m) {
  if (m->dataBuf == nullptr || m->dataLength < sizeof(T)) return nullptr;
  return static_cast<const T*>(m->dataBuf);
}

UInt32 Post(Queue_t queue, InterTaskMsg_t* message, const char* file, int line) {
  OSStatus_t status = OSQUEUE_PostDebug(queue, &message, TICKS_FOREVER, file, line);
  if (!ASSERT_TEXT(status == OSSTATUS_SUCCESS, "status == OSSTATUS_SUCCESS")) {
    // The message reached no one: it is released here.
    FreeInterTaskMsg(message);
    return FALSE;
  }
  return TRUE;
}

void MediaAudioEntry() {
  if (gHaudLoggingSwitch) HAUD_EnableLog(true);
  for (;;) {
    InterTaskMsg_t* message = nullptr;
    if (OSQUEUE_PendDebug(gMediaAudioQueue, &message, TICKS_FOREVER, __FILE__, __LINE__) !=
        OSSTATUS_SUCCESS)
      continue;
    if (message == nullptr) continue;
    HAUD_Log("[AUDIO] MediaAudio_ProcessMsg (%x)", unsigned(message->msgType));
    MediaAudio_ProcessMsg(message);
    FreeInterTaskMsg(message);
  }
}

void MediaHandlerEntry() {
  for (;;) {
    InterTaskMsg_t* message = nullptr;
    if (OSQUEUE_PendDebug(gMediaHandlerQueue, &message, TICKS_FOREVER, __FILE__, __LINE__) !=
        OSSTATUS_SUCCESS)
      continue;
    if (message == nullptr) continue;
    MediaHandler_ProcessMsg(message);
    FreeInterTaskMsg(message);
  }
}

void Path(const AudioOrganReq_t* r) {
  HAUD_SetPath(r->AudioPathType, r->AudioDevIn, r->AudioDevOut, r->AudioCurDevInMute);
}

void Volume(const AudioOrganReq_t* r) {
  HAUD_SetVolume(r->AudioPathType, r->AudioDevIn, r->AudioDevOut, r->Vol_R, r->Vol_L,
                 r->VolConvertClass);
}

bool In(UInt32 type, std::initializer_list<UInt32> set) {
  for (UInt32 t : set)
    if (t == type) return true;
  return false;
}

bool InRange(UInt32 type, UInt32 first, UInt32 last) { return type >= first && type <= last; }

void MelodyRequest(const AudioPlayMelodyReq_t* r) {
  const UInt32 format = r->Audio_PlayFormat;
  if (format >= OEMAUDIO_FORMAT_COUNT) {
    HAUD_Log("[AUDIO] MSG_AUDIO_MELODY_REQ : unknown format %u", format);
    return;
  }
  const MMHANDLE h = AudiohandleList[format];
  switch (r->IDReq) {
    case AUDIO_PlaybackStart:
      Gv_CurrentPlayer = r->hPlayer;
      hPlayerList[format] = r->hPlayer;
      if (format == OEMAUDIO_FORMAT_WAVE) hWav_Channel_info = r->wav_ch_info;
      HAUD_PlaybackMelody(r);
      break;
    case AUDIO_PlaybackStop:
      HAUD_StopMelody(format, HAUDIO_ActionMode_None);
      break;
    case AUDIO_PlaybackPause:
      if (h != 0) Audio_PauseSession(h);
      Gv_CurrentAudioActionMode = HAUDIO_ActionMode_PlaybackPause;
      break;
    case AUDIO_PlaybackResume:
      if (h != 0) Audio_ResumeSession(h);
      Gv_CurrentAudioActionMode = HAUDIO_ActionMode_Playback;
      break;
    case AUDIO_GetPos:
      G_GetPosition = h != 0 ? Audio_GetPosition(h) : 0;
      break;
    case AUDIO_GetDuration:
      G_GetDuration = h != 0 ? Audio_GetDuration(h) : 0;
      break;
    default:  // the record requests
      break;
  }
}

InterTaskMsg_t* Alloc(MsgType_t type, UInt16 length) {
  return MsgFromHeapDbg(type, length, __FILE__, __LINE__);
}

void PostWords(MsgType_t type, std::initializer_list<UInt32> words) {
  InterTaskMsg_t* m = Alloc(type, UInt16(words.size() * sizeof(UInt32)));
  if (m == nullptr) return;
  UInt32* p = static_cast<UInt32*>(m->dataBuf);
  for (UInt32 w : words) *p++ = w;
  MediaAudio_PostMsg(m);
}

void PostPointers(MsgType_t type, std::initializer_list<uintptr_t> words) {
  InterTaskMsg_t* m = Alloc(type, UInt16(words.size() * sizeof(uintptr_t)));
  if (m == nullptr) return;
  uintptr_t* p = static_cast<uintptr_t*>(m->dataBuf);
  for (uintptr_t w : words) *p++ = w;
  MediaAudio_PostMsg(m);
}

}  // namespace

InterTaskMsg_t* MsgFromHeapDbg(MsgType_t type, UInt16 length, const char* file, int line) {
  return AllocInterTaskMsgFromHeapDbg(type, length, file, line);
}

void HAUD_StartMediaAudioTask() {
  if (gMediaAudioTask != nullptr) return;
  // The calibration block stays where the kit keeps it; the manager reads
  // it through HAUD_GetParmAccessPtr.
  (void)SYSPARM_GetAudioParmAccessPtr();
  init_polyr_parm();
  program_poly_coeff(0);
  AUDIO_DRV_SetPolyLRChannel(1, 1);
  AUDIO_DRV_SetAudioMixerGain(1024, 1024);
  gMediaAudioQueue = OSQUEUE_CreateDebug(MEDIAAUDIO_QUEUE_ENTRIES, sizeof(InterTaskMsg_t*),
                                         OSSUSPEND_FIFO, __FILE__, __LINE__);
  OSQUEUE_ChangeName(gMediaAudioQueue, "MedAudio");
  gMediaAudioTask =
      OSTASK_Create(MediaAudioEntry, "MEDIAAUDIO", MEDIAAUDIO_TASK_PRIORITY, MEDIAAUDIO_TASK_STACK);
  post_msg(82, 0xE540, 0x20, 0);
}

Task_t StartMediaHandlerTask() {
  if (gMediaHandlerTask != nullptr) return gMediaHandlerTask;
  gMediaHandlerQueue = OSQUEUE_CreateDebug(HMEDIA_QUEUE_ENTRIES, sizeof(InterTaskMsg_t*),
                                           OSSUSPEND_FIFO, __FILE__, __LINE__);
  OSQUEUE_ChangeName(gMediaHandlerQueue, "HMedia");
  gMediaHandlerTask =
      OSTASK_Create(MediaHandlerEntry, "HMEDIA", HMEDIA_TASK_PRIORITY, HMEDIA_TASK_STACK);
  return gMediaHandlerTask;
}

UInt32 MediaAudio_PostMsg(InterTaskMsg_t* message) {
  if (message == nullptr) return FALSE;
  if (gMediaAudioQueue == nullptr) HAUD_StartMediaAudioTask();
  return Post(gMediaAudioQueue, message, __FILE__, __LINE__);
}

UInt32 MediaHandler_PostMsg(InterTaskMsg_t* message) {
  if (message == nullptr) return FALSE;
  if (gMediaHandlerQueue == nullptr) StartMediaHandlerTask();
  return Post(gMediaHandlerQueue, message, __FILE__, __LINE__);
}

void MediaAudio_ProcessMsg(InterTaskMsg_t* m) {
  const UInt16 id = m->msgType;
  // The loop-back test owns the audio while its headset check runs.
  if (Headset_Timer_status && id >= MSG_AUDIO_ORGAN_REQ && id <= MSG_AUDIO_DOUBLE_DTMF_PLAY_REQ)
    return;
  switch (id) {
    case MSG_AMRPLAY_INIT_REQ:
      AmrPlayerInit(Ptr(m, 0), Ptr(m, 1), Ptr(m, 2), Ptr(m, 3));
      break;
    case MSG_AMRPLAY_PLAY_REQ:
      AmrPlayerPlay(Ptr(m, 0), Ptr(m, 1), Ptr(m, 2), Ptr(m, 3));
      break;
    case MSG_AMRPLAY_STOP_REQ:
      AmrPlayerStop();
      break;
    case MSG_AMRPLAY_END_REQ:
      AmrPlayerEnd();
      break;
    case MSG_AMRPLAY_SEEK_REQ:
      AmrPlayerSeek(Int32(Word(m, 0)));
      break;
    case MSG_AMRPLAY_PAUSE_REQ:
      AmrPlayerPause();
      break;
    case MSG_AMRPLAY_RESUME_REQ:
      AmrPlayerResume();
      break;
    case MSG_MV_POWERONMELODY_REQ:
      HAUD_Log("[AUDIO]MSG_MV_POWERONMELODY_REQ::HAUD_PlayPowerOnMelody();");
      HAUD_PlayPowerOnMelody();
      break;
    case MSG_MV_POWEROFFMELODY_REQ:
      HAUD_Log("[AUDIO]MSG_MV_POWEROFFMELODY_REQ:: HAUD_PlayPowerOffMelody ()");
      HAUD_PlayPowerOffMelody();
      break;
    case MSG_AUDIO_ORGAN_REQ:
      if (const AudioOrganReq_t* r = Payload<AudioOrganReq_t>(m)) Audio_Message_Handler(r);
      break;
    case MSG_AUDIO_MELODY_REQ:
      if (const AudioPlayMelodyReq_t* r = Payload<AudioPlayMelodyReq_t>(m)) MelodyRequest(r);
      break;
    case MSG_AUDIO_DTMF_STOP_REQ:
      AUDIO_StopPlaytone();
      Haud_Access_CloseDTMFPath();
      STK_GenericDtmfTimerStopReq();
      break;
    case MSG_AUDIO_MELODY_RES:
      if (gAdaptation != nullptr && gAdaptation->melodyEnd != nullptr) gAdaptation->melodyEnd(m);
      break;
    case MSG_AUDIO_DTMF_PLAY_END:
      AUDIO_StopPlaytone();
      Haud_Access_CloseDTMFPath();
      if (gAdaptation != nullptr && gAdaptation->dtmfEnd != nullptr) gAdaptation->dtmfEnd(m);
      break;
    case MSG_AUDIO_SEL_R2VS_EFFECT:
      if (const AudioR2vsEffectReq_t* r = Payload<AudioR2vsEffectReq_t>(m))
        SoundEffect_Set_Mode(UInt32(r->hR2vsEffect));
      break;
    case MSG_AUDIO_GENERIC_DTMF_PLAY_REQ:
      if (const AudioPlayGenericDtmfReq_t* r = Payload<AudioPlayGenericDtmfReq_t>(m))
        AUDIO_PlayGenericTone_Plus(UInt32(r->handler), r->superimpose, r->duration, r->freq1,
                                   r->freq2, 0);
      break;
    case MSG_AUDIO_STD_DTMF_PLAY_REQ:
      if (const AudioPlayStdDtmfReq_t* r = Payload<AudioPlayStdDtmfReq_t>(m))
        AUDIO_PlayTone_Plus(r->Hplayer, r->tone_id, r->duration);
      break;
    case MSG_AUDIO_DOUBLE_DTMF_PLAY_REQ:
      if (const AudioPlayGenericDtmfReq_t* r = Payload<AudioPlayGenericDtmfReq_t>(m)) {
        AUDIO_PlayGenericTone_Plus(1000, r->superimpose, 100, r->freq1, 0, 0);
        OSTASK_Sleep(r->duration);
        AUDIO_PlayGenericTone_Plus(UInt32(r->handler), r->superimpose, 120, r->freq2, 0, 0);
      }
      break;
    case MSG_CHECK_HEADSET_STATUS_REQ:
      Update_HAUD_LoopBackTestMode();
      break;
    default:
      if (id >= MSG_AMRPLAY_INIT_RES && id <= MSG_AMRPLAY_CB_SEC_TICK && gAdaptation != nullptr &&
          gAdaptation->amrAnswer != nullptr)
        gAdaptation->amrAnswer(id, Int32(Word(m, 0)));
      // Everything else (the time requests, the MP3 requests and results,
      // the DTMF request and result, device and AT key messages) is freed
      // without effect.
      break;
  }
}

void Audio_Message_Handler(const AudioOrganReq_t* r) {
  const UInt32 type = r->AudioPathType;
  HAUD_Log("[AUDIO] Audio_Message_Handler (%x, %x, %d)", r->IDReq, type, r->AudioDevOut);
  switch (r->IDReq) {
    case AUDIO_Open_Req:
      if (In(type, {16, 17})) HAUD_OpenAudio();
      break;
    case AUDIO_Close_Req:
      if (In(type, {5, 8, 9, 11, 14}))
        HAUD_ShutDownStereoPath();
      else if (In(type, {13, 23}))
        HAUD_ShutDownAMRPath();
      else if (type == 15)
        HAUD_ShutDownAMRRecoringPath();
      else if (In(type, {16, 17}))
        HAUD_CloseAudio();
      break;
    case AUDIO_SetDefaultPath_Req:
      HAUD_SetExtPath(r->AudioDevOut);
      break;
    case AUDIO_ChangeCurrentPath_Req:
      if (In(type, {1, 3, 4, 6, 8, 9, 11, 13, 14, 27})) {
        Path(r);
      } else if (In(type, {2, 5, 12, 15, 16, 17, 18, 23, 25})) {
        Path(r);
        Volume(r);
      } else if (type == 10) {
        Path(r);
        if (gVolumeWaveID == 1) Volume(r);
      }
      break;
    case AUDIO_SetMuteCurrentPath_Req:
      if (InRange(type, 1, 6) || InRange(type, 8, 11) || In(type, {13, 14, 23, 25, 27}) ||
          InRange(type, 16, 18))
        HAUD_SetMute(type, r->AudioDevIn, r->AudioDevOut, r->AudioCurDevInMute,
                     r->AudioCurDevOutMute, 0, 0);
      else if (type == 12)
        HAUD_SetMute(type, r->AudioDevIn, r->AudioDevOut, r->AudioCurDevInMute, 1, 0, 0);
      break;
    case AUDIO_SetVolumeCurrentPath_Req:
      if (InRange(type, 1, 6) || InRange(type, 8, 14) || InRange(type, 16, 18) ||
          In(type, {23, 25, 27})) {
        OSTASK_Sleep(1);
        Volume(r);
      }
      break;
    case AUDIO_ChangeVolumeCurrentPathReq:
      Volume(r);
      break;
    case AUDIO_SetWhisperCurrentPath_Req:
      Whisper = 1;
      Path(r);
      HAUD_Log("[AUDIO] Whisper: AUDIO_SetWhisperCurrentPath_Req %d", r->IDReq);
      break;
    case AUDIO_UnSetWhisperCurrentPath_Req:
      Whisper = 0;
      Path(r);
      HAUD_Log("[AUDIO] Whisper: AUDIO_USetWhisperCurrentPath_Req %d", r->IDReq);
      HAUD_Log("[AUDIO] Whisper: type %u, in %u, out %u, R %u, L %u", type, r->AudioDevIn,
               r->AudioDevOut, r->Vol_R, r->Vol_L);
      break;
    default:
      break;
  }
}

namespace {

// One request of the GL player layer: the operation of its slot, its
// result handed back to the caller that waits on the slot.
void PlayerRequest(UInt32 id, InterTaskMsg_t* m) {
  const MediaAudioAdaptation* a = gAdaptation;
  if (a == nullptr) return;
  UInt32 (*op)(UInt32) = nullptr;
  UInt32 slot = 0;
  UInt32 result = 0;
  switch (id) {
    case MSG_HMEDIA_PLAYER_CREATE:
      if (a->playOpen == nullptr) return;
      result = a->playOpen(m->dataBuf);
      break;
    case MSG_HMEDIA_PLAYER_START:
      if (a->playStart == nullptr) return;
      slot = 1;
      result = a->playStart(m->dataBuf);
      break;
    case MSG_HMEDIA_PLAYER_PAUSE:
      op = a->playPause, slot = 2;
      break;
    case MSG_HMEDIA_PLAYER_RESUME:
      op = a->playResume, slot = 3;
      break;
    case MSG_HMEDIA_PLAYER_STOP:
      op = a->playStop, slot = 4;
      break;
    default:
      op = a->playClose, slot = 5;
      break;
  }
  if (slot >= 2) {
    if (op == nullptr) return;
    result = op(Word(m, 0));
  }
  if (a->setResponse != nullptr) a->setResponse(slot, result);
}

// A recorder message for the GL recorder layer or one of the recorder
// ports; nothing happens while the adaptation is not installed.
void RecorderRequest(UInt16 id, InterTaskMsg_t* m) {
  const MediaAudioAdaptation* a = gAdaptation;
  if (a == nullptr) return;
  UInt32 (*op)() = nullptr;
  switch (id) {
    case MSG_AUDIO_RECORD_END_REQ:
      op = a->audioRecordStop;
      break;
    case MSG_AUDIO_RECORD_PAUSE_REQ:
    case MSG_MV_CAMCORDER_PAUSE_REQ:
      op = a->recordPause;
      break;
    case MSG_AUDIO_RECORD_RESUME_REQ:
    case MSG_MV_CAMCORDER_RESUME_REQ:
      op = a->recordResume;
      break;
    case MSG_MV_CAMCORDER_CANCEL_REQ:
      op = a->recordCancel;
      break;
    case MSG_MV_CAMCORDER_END_REQ:
      op = a->videoRecordStop;
      break;
    case MSG_RECORD_TEST_START:
      op = a->recordTestStart;
      break;
    case MSG_RECORD_TEST_STOP_RECORDING:
      op = a->recordTestStop;
      break;
    case MSG_AUDIO_RECORD_START_RES:
    case MSG_AUDIO_RECORD_STOP_RES:
    case MSG_AUDIO_RECORD_END_RES:
    case MSG_AUDIO_RECORD_PAUSE_RES:
    case MSG_AUDIO_RECORD_RESUME_RES:
    case MSG_AUDIO_RECORD_CB_NO_SPACE:
    case MSG_AUDIO_RECORD_CB_SEC_TICK:
      if (a->audioRecorderAnswer != nullptr) a->audioRecorderAnswer(id, m->dataBuf);
      return;
    case MSG_MV_CAMCORDER_TICK:
      // The tick message reaches the recorder as its tick notice.
      if (a->videoRecorderAnswer != nullptr)
        a->videoRecorderAnswer(MSG_MV_CAMCORDER_CB_SEC_TICK, m->dataBuf);
      return;
    default:
      if (a->videoRecorderAnswer != nullptr) a->videoRecorderAnswer(id, m->dataBuf);
      return;
  }
  if (op != nullptr) op();
}

}  // namespace

void MediaAudio_SetAdaptation(const MediaAudioAdaptation* adaptation) { gAdaptation = adaptation; }
const MediaAudioAdaptation* MediaAudio_GetAdaptation() { return gAdaptation; }
void MediaAudio_SetMotionOutput(const MediaAudioMotionOutput* output) { gMotionOutput = output; }
const MediaAudioMotionOutput* MediaAudio_GetMotionOutput() { return gMotionOutput; }

void MediaHandler_ProcessMsg(InterTaskMsg_t* m) {
  const UInt16 id = m->msgType;
  switch (id) {
    case MSG_MV_MP4_VIDEO_IND:
      if (const MediaAudioMotionOutput* v = gMotionOutput; v != nullptr && v->videoDisplayResp)
        v->videoDisplayResp(m->dataBuf, m->dataLength);
      return;
    case MSG_MV_DELETE_IND:
      if (const MediaAudioMotionOutput* v = gMotionOutput; v != nullptr && v->videoCloseResp)
        v->videoCloseResp();
      return;
    case MSG_AUDIO_RECORD_END_REQ:
    case MSG_AUDIO_RECORD_PAUSE_REQ:
    case MSG_MV_CAMCORDER_PAUSE_REQ:
    case MSG_AUDIO_RECORD_RESUME_REQ:
    case MSG_MV_CAMCORDER_RESUME_REQ:
    case MSG_MV_CAMCORDER_CANCEL_REQ:
    case MSG_MV_CAMCORDER_END_REQ:
    case MSG_AUDIO_RECORD_START_RES:
    case MSG_AUDIO_RECORD_STOP_RES:
    case MSG_AUDIO_RECORD_END_RES:
    case MSG_AUDIO_RECORD_PAUSE_RES:
    case MSG_AUDIO_RECORD_RESUME_RES:
    case MSG_AUDIO_RECORD_CB_NO_SPACE:
    case MSG_AUDIO_RECORD_CB_SEC_TICK:
    case MSG_MV_CAMCORDER_START_RES:
    case MSG_MV_CAMCORDER_STOP_RES:
    case MSG_MV_CAMCORDER_END_RES:
    case MSG_MV_CAMCORDER_PAUSE_RES:
    case MSG_MV_CAMCORDER_RESUME_RES:
    case MSG_MV_CAMCORDER_CANCEL_RES:
    case MSG_MV_CAMCORDER_CB_MEM_END:
    case MSG_MV_CAMCORDER_TICK:
    case MSG_RECORD_TEST_START:
    case MSG_RECORD_TEST_STOP_RECORDING:
      RecorderRequest(id, m);
      return;
    case MSG_HMEDIA_PLAYER_CREATE:
    case MSG_HMEDIA_PLAYER_START:
    case MSG_HMEDIA_PLAYER_PAUSE:
    case MSG_HMEDIA_PLAYER_RESUME:
    case MSG_HMEDIA_PLAYER_STOP:
    case MSG_HMEDIA_PLAYER_DELETE:
      PlayerRequest(id, m);
      return;
    default:
      return;  // MSG_AUD_BUF_RESUME_REQ and the rest
  }
}

// ---- Request builders ------------------------------------------------------------------------

void HxAmrPlayInitReq(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d) {
  PostPointers(MSG_AMRPLAY_INIT_REQ, {a, b, c, d});
}
void HxAmrPlayPlayReq(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d) {
  PostPointers(MSG_AMRPLAY_PLAY_REQ, {a, b, c, d});
}
void HxAmrPlayStopReq() { PostWords(MSG_AMRPLAY_STOP_REQ, {}); }
void HxAmrPlayEndReq() { PostWords(MSG_AMRPLAY_END_REQ, {}); }
void HxAmrPlayGetTimeReq() { PostWords(MSG_AMRPLAY_GETTIME_REQ, {}); }
void HxAmrPlayGetTotalTimeReq() { PostWords(MSG_AMRPLAY_GETTOTALTIME_REQ, {}); }
void HxAmrPlayPauseReq() { PostWords(MSG_AMRPLAY_PAUSE_REQ, {}); }
void HxAmrPlayResumeReq() { PostWords(MSG_AMRPLAY_RESUME_REQ, {}); }
void HxAmrPlaySeekReq(Int32 ms) { PostWords(MSG_AMRPLAY_SEEK_REQ, {UInt32(ms)}); }
void HxAmrPlayInitRes(Int32 v) { PostWords(MSG_AMRPLAY_INIT_RES, {UInt32(v)}); }
void HxAmrPlayPlayRes(Int32 v) { PostWords(MSG_AMRPLAY_PLAY_RES, {UInt32(v)}); }
void HxAmrPlayStopRes(Int32 v) { PostWords(MSG_AMRPLAY_STOP_RES, {UInt32(v)}); }
void HxAmrPlayEndRes(Int32 v) { PostWords(MSG_AMRPLAY_END_RES, {UInt32(v)}); }
void HxAmrPlaySeekRes(Int32 v) { PostWords(MSG_AMRPLAY_SEEK_RES, {UInt32(v)}); }
void HxAmrPlayGetTimeRes(Int32 v) { PostWords(MSG_AMRPLAY_GETTIME_RES, {UInt32(v)}); }
void HxAmrPlayGetTotalTimeRes(Int32 v) { PostWords(MSG_AMRPLAY_GETTOTALTIME_RES, {UInt32(v)}); }
void HxAmrPlayPauseRes(Int32 v) { PostWords(MSG_AMRPLAY_PAUSE_RES, {UInt32(v)}); }
void HxAmrPlayResumeRes(Int32 v) { PostWords(MSG_AMRPLAY_RESUME_RES, {UInt32(v)}); }
void HxAmrPlayCBPlayEnd(Int32 v) { PostWords(MSG_AMRPLAY_CB_PLAY_END, {UInt32(v)}); }
void HxAmrPlayCBSecTick(Int32 v) { PostWords(MSG_AMRPLAY_CB_SEC_TICK, {UInt32(v)}); }
void HxMp3PlayReq(UInt32 p, UInt32 v) { PostWords(MSG_MV_MP3_PLAY_REQ, {p, v}); }
void HxMp3SeekReq(UInt32 p, UInt32 v) { PostWords(MSG_MV_MP3_SEEK_REQ, {p, v}); }
void HxMp3PlayRes(UInt32 p, UInt32 v) { PostWords(MSG_MV_MP3_PLAY_RES, {p, v}); }
void HxMp3SeekRes(UInt32 p, UInt32 v) { PostWords(MSG_MV_MP3_SEEK_RES, {p, v}); }
void HxMp3StopReq(UInt32 p) { PostWords(MSG_MV_MP3_STOP_REQ, {p}); }
void HxMp3PauseReq(UInt32 p) { PostWords(MSG_MV_MP3_PAUSE_REQ, {p}); }
void HxMp3ResumeReq(UInt32 p) { PostWords(MSG_MV_MP3_RESUME_REQ, {p}); }
void HxMp3StopRes(UInt32 p) { PostWords(MSG_MV_MP3_STOP_RES, {p}); }
void HxMp3PauseRes(UInt32 p) { PostWords(MSG_MV_MP3_PAUSE_RES, {p}); }
void HxMp3ResumeRes(UInt32 p) { PostWords(MSG_MV_MP3_RESUME_RES, {p}); }
void HxMp3CBPlayEnd(UInt32 p) { PostWords(MSG_MV_MP3_CB_PLAY_END, {p}); }
void MvPowerOnMelodyReq() { PostWords(MSG_MV_POWERONMELODY_REQ, {}); }
void MvPowerOffMelodyReq() { PostWords(MSG_MV_POWEROFFMELODY_REQ, {}); }

void HAUD_SendMidiPlayerStopNoti(Int32 playerId, UInt32 code) {
  PostWords(MSG_AUDIO_MELODY_RES, {UInt32(playerId), code});
}

void HAUD_SendDtmfPlayerStopNoti(Int32 playerId) {
  PostWords(MSG_AUDIO_DTMF_PLAY_END, {UInt32(playerId)});
}

void Check_Headset_Req() {
  PostWords(MSG_CHECK_HEADSET_STATUS_REQ, {});
  CurHeadsetStates = UInt8(headset_curr_state);
}
