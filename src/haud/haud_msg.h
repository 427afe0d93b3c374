// The audio manager's tasks and their requests: "MEDIAAUDIO", which
// performs every path, mute, volume, tone, melody, effect and AMR-player
// request one at a time, and "HMEDIA", which hands the media adaptation's
// player and recorder requests to the functions that run them.
//
// Requests are the baseband's inter-task messages (chipkit/KitMsg.h): a
// heap message whose msgType is one of the ids below and whose dataBuf
// holds the payload; the receiving task frees each message after handling
// it. Senders on other tasks only allocate and post; a failed post is an
// assertion "status == OSSTATUS_SUCCESS".
//
// The queues and tasks are made by HAUD_StartMediaAudioTask and
// StartMediaHandlerTask, which the board glue calls at start-up; a post
// to a task not started yet starts it first.
//
// Relies on the chip kit (tasks, queues, messages, log), the audio path and
// volume operations, the audio sessions, and the multimedia adaptation's
// entries it installs (MediaAudio_SetAdaptation, MediaAudio_SetMotionOutput).
#pragma once

#include "audio_api.h"
#include "chipkit/KitMsg.h"
#include "haud_api.h"

// ---- Message ids -------------------------------------------------------------------------------
// Every request, result and notice of the two tasks as X-macro rows
// X(name, id): the id constants below are made from them, and so is the
// check that no two of them, nor one of them and a message of the chip kit
// that the tasks take, share a number (a second use of a number is the
// compiler's error "duplicate case value" naming both).
// clang-format off
#define HAUD_MSG_LIST(X) \
  /* "MEDIAAUDIO": the AMR player's requests and results. */                                       \
  X(MSG_AMRPLAY_INIT_REQ, 0xE080)                                                                  \
  X(MSG_AMRPLAY_PLAY_REQ, 0xE081)                                                                  \
  X(MSG_AMRPLAY_STOP_REQ, 0xE082)                                                                  \
  X(MSG_AMRPLAY_END_REQ, 0xE083)                                                                   \
  X(MSG_AMRPLAY_SEEK_REQ, 0xE084)                                                                  \
  X(MSG_AMRPLAY_GETTIME_REQ, 0xE085)                                                               \
  X(MSG_AMRPLAY_GETTOTALTIME_REQ, 0xE086)                                                          \
  X(MSG_AMRPLAY_PAUSE_REQ, 0xE087)                                                                 \
  X(MSG_AMRPLAY_RESUME_REQ, 0xE088)                                                                \
  X(MSG_AMRPLAY_INIT_RES, 0xE090)                                                                  \
  X(MSG_AMRPLAY_PLAY_RES, 0xE091)                                                                  \
  X(MSG_AMRPLAY_STOP_RES, 0xE092)                                                                  \
  X(MSG_AMRPLAY_END_RES, 0xE093)                                                                   \
  X(MSG_AMRPLAY_SEEK_RES, 0xE094)                                                                  \
  X(MSG_AMRPLAY_GETTIME_RES, 0xE095)                                                               \
  X(MSG_AMRPLAY_GETTOTALTIME_RES, 0xE096)                                                          \
  X(MSG_AMRPLAY_PAUSE_RES, 0xE097)                                                                 \
  X(MSG_AMRPLAY_RESUME_RES, 0xE098)                                                                \
  X(MSG_AMRPLAY_CB_PLAY_END, 0xE099)                                                               \
  X(MSG_AMRPLAY_CB_SEC_TICK, 0xE09A)                                                               \
  /* The MP3 requests and results (accepted and ignored). */                                       \
  X(MSG_MV_MP3_PLAY_REQ, 0xE061)                                                                   \
  X(MSG_MV_MP3_STOP_REQ, 0xE062)                                                                   \
  X(MSG_MV_MP3_SEEK_REQ, 0xE064)                                                                   \
  X(MSG_MV_MP3_PAUSE_REQ, 0xE067)                                                                  \
  X(MSG_MV_MP3_RESUME_REQ, 0xE068)                                                                 \
  X(MSG_MV_MP3_PLAY_RES, 0xE071)                                                                   \
  X(MSG_MV_MP3_STOP_RES, 0xE072)                                                                   \
  X(MSG_MV_MP3_SEEK_RES, 0xE074)                                                                   \
  X(MSG_MV_MP3_PAUSE_RES, 0xE077)                                                                  \
  X(MSG_MV_MP3_RESUME_RES, 0xE078)                                                                 \
  X(MSG_MV_MP3_CB_PLAY_END, 0xE079)                                                                \
  /* Power-on and power-off melodies. */                                                           \
  X(MSG_MV_POWERONMELODY_REQ, 0xE19F)                                                              \
  X(MSG_MV_POWEROFFMELODY_REQ, 0xE1A0)                                                             \
  /* Path, mute, volume, melodies, tones, effects. */                                              \
  X(MSG_AUDIO_MELODY_REQ, 0xE301)                                                                  \
  X(MSG_AUDIO_DTMF_REQ, 0xE302)                                                                    \
  X(MSG_AUDIO_DTMF_STOP_REQ, 0xE303)                                                               \
  X(MSG_AUDIO_MELODY_RES, 0xE304)                                                                  \
  X(MSG_AUDIO_DTMF_PLAY_END, 0xE305)                                                               \
  X(MSG_AUDIO_DTMF_RES, 0xE306)                                                                    \
  X(MSG_AUDIO_SEL_R2VS_EFFECT, 0xE307)                                                             \
  X(MSG_DEV_REQ_IND, 0xE308)                                                                       \
  X(MSG_AT_KEY_ACTION, 0xE309)                                                                     \
  X(MSG_AUDIO_GENERIC_DTMF_PLAY_REQ, 0xE30A)                                                       \
  X(MSG_AUDIO_STD_DTMF_PLAY_REQ, 0xE30B)                                                           \
  X(MSG_AUDIO_DOUBLE_DTMF_PLAY_REQ, 0xE30C)                                                        \
  X(MSG_CHECK_HEADSET_STATUS_REQ, 0xF805)                                                          \
  /* "HMEDIA": recorder, camcorder, player and video output requests and results. */               \
  X(MSG_AUDIO_RECORD_END_REQ, 0xE0A3)                                                              \
  X(MSG_AUDIO_RECORD_PAUSE_REQ, 0xE0A7)                                                            \
  X(MSG_AUDIO_RECORD_RESUME_REQ, 0xE0A8)                                                           \
  X(MSG_AUDIO_RECORD_START_RES, 0xE0B1)                                                            \
  X(MSG_AUDIO_RECORD_STOP_RES, 0xE0B2)                                                             \
  X(MSG_AUDIO_RECORD_END_RES, 0xE0B3)                                                              \
  X(MSG_AUDIO_RECORD_PAUSE_RES, 0xE0B7)                                                            \
  X(MSG_AUDIO_RECORD_RESUME_RES, 0xE0B8)                                                           \
  X(MSG_AUDIO_RECORD_CB_NO_SPACE, 0xE0B9)                                                          \
  X(MSG_AUDIO_RECORD_CB_SEC_TICK, 0xE0BA)                                                          \
  X(MSG_MV_CAMCORDER_END_REQ, 0xE182)                                                              \
  X(MSG_MV_CAMCORDER_PAUSE_REQ, 0xE186)                                                            \
  X(MSG_MV_CAMCORDER_RESUME_REQ, 0xE187)                                                           \
  X(MSG_MV_CAMCORDER_CANCEL_REQ, 0xE188)                                                           \
  X(MSG_MV_CAMCORDER_START_RES, 0xE189)                                                            \
  X(MSG_MV_CAMCORDER_STOP_RES, 0xE192)                                                             \
  X(MSG_MV_CAMCORDER_END_RES, 0xE193)                                                              \
  X(MSG_MV_CAMCORDER_PAUSE_RES, 0xE197)                                                            \
  X(MSG_MV_CAMCORDER_RESUME_RES, 0xE198)                                                           \
  X(MSG_MV_CAMCORDER_CB_SEC_TICK, 0xE19A) /* the recorder's tick notice */                         \
  X(MSG_MV_CAMCORDER_CANCEL_RES, 0xE19B)                                                           \
  X(MSG_MV_CAMCORDER_TICK, 0xE19C) /* the tick message of HMEDIA */                                \
  X(MSG_MV_CAMCORDER_CB_MEM_END, 0xE19E)                                                           \
  X(MSG_RECORD_TEST_START, 0xE501)                                                                 \
  X(MSG_RECORD_TEST_STOP_RECORDING, 0xE502)                                                        \
  X(MSG_AUD_BUF_RESUME_REQ, 0xE603)                                                                \
  X(MSG_HMEDIA_PLAYER_CREATE, 0xE700)                                                              \
  X(MSG_HMEDIA_PLAYER_START, 0xE701)                                                               \
  X(MSG_HMEDIA_PLAYER_PAUSE, 0xE702)                                                               \
  X(MSG_HMEDIA_PLAYER_RESUME, 0xE703)                                                              \
  X(MSG_HMEDIA_PLAYER_STOP, 0xE704)                                                                \
  X(MSG_HMEDIA_PLAYER_DELETE, 0xE705)
// clang-format on

constexpr MsgType_t HaudMsg(UInt16 id) { return static_cast<MsgType_t>(id); }

#define HAUD_MSG_DEFINE_(name, id) constexpr MsgType_t name = HaudMsg(id);
HAUD_MSG_LIST(HAUD_MSG_DEFINE_)
#undef HAUD_MSG_DEFINE_

// Whether one of the two tasks takes the id: one of the list's or one of
// the chip kit's messages they handle. The ids are the labels of one
// switch, so the compiler refuses a number given twice.
constexpr bool HaudIsTaskMsg(UInt16 id) {
  switch (id) {
#define HAUD_MSG_CASE_(name, id) case name:
    HAUD_MSG_LIST(HAUD_MSG_CASE_)
#undef HAUD_MSG_CASE_
    case MSG_AUDIO_ORGAN_REQ:
    case MSG_MV_MP4_VIDEO_IND:
    case MSG_MV_DELETE_IND:
      return true;
    default:
      return false;
  }
}
static_assert(HaudIsTaskMsg(MSG_HMEDIA_PLAYER_DELETE) && !HaudIsTaskMsg(0));

// ---- Payloads
// ------------------------------------------------------------------------------------
enum AudioHandlerReq_ID_t : UInt8 {
  AUDIO_Open_Req = 0,
  AUDIO_Close_Req = 1,
  AUDIO_SetDefaultPath_Req = 2,
  AUDIO_ChangeCurrentPath_Req = 3,
  AUDIO_SetMuteCurrentPath_Req = 4,
  AUDIO_SetVolumeCurrentPath_Req = 5,
  AUDIO_ChangeVolumeCurrentPathReq = 6,
  AUDIO_SetWhisperCurrentPath_Req = 7,
  AUDIO_UnSetWhisperCurrentPath_Req = 8,
};

// Payload of MSG_AUDIO_ORGAN_REQ.
struct AudioOrganReq_t {
  UInt8 IDReq;          // AudioHandlerReq_ID_t
  UInt8 AudioPathType;  // HAUD_Path_Type
  UInt16 AudioDevIn;    // HAUD_Path_In
  UInt8 AudioDevOut;    // HAUD_Path_Out
  UInt8 AudioCurDevInMute;
  UInt8 AudioCurDevOutMute;
  UInt32 Vol_R;
  UInt32 Vol_L;
  Int32 hSndChannel;
  UInt8 VolConvertClass;
};
static_assert(sizeof(AudioOrganReq_t) == 24, "the organ request is 24 bytes");

enum AudioPlayMelodyReq_ID_t : UInt8 {
  AUDIO_PlaybackStart = 0,
  AUDIO_PlaybackStop = 1,
  AUDIO_PlaybackPause = 2,
  AUDIO_PlaybackResume = 3,
  AUDIO_RecordStart = 4,
  AUDIO_RecordStop = 5,
  AUDIO_RecordPause = 6,
  AUDIO_RecordResume = 7,
  AUDIO_GetPos = 8,
  AUDIO_GetDuration = 9,
};

enum OemAUDIO_FORMAT_t : UInt8 {
  OEMAUDIO_FORMAT_AMR = 0,
  OEMAUDIO_FORMAT_MIDI = 1,
  OEMAUDIO_FORMAT_SMAF = 2,
  OEMAUDIO_FORMAT_WAVE = 3,
  OEMAUDIO_FORMAT_PCM_16B_MONO_8K = 4,
  OEMAUDIO_FORMAT_PCM_16B_MONO_48K = 5,
  OEMAUDIO_FORMAT_PCM_16B_MONO_441K = 6,
  OEMAUDIO_FORMAT_PCM_16B_MONO_32K = 7,
  OEMAUDIO_FORMAT_PCM_16B_STEROE_48K = 8,
  OEMAUDIO_FORMAT_PCM_16B_STEROE_441K = 9,
  OEMAUDIO_FORMAT_PCM_16B_STEROE_32K = 10,
  OEMAUDIO_FORMAT_IMELODY = 11,
  OEMAUDIO_FORMAT_EMELODY = 12,
  OEMAUDIO_FORMAT_NOKIA = 13,
  OEMAUDIO_FORMAT_MFI = 14,
  OEMAUDIO_FORMAT_JAVA = 15,
  OEMAUDIO_FORMAT_UNKNOWN = 16,
};
constexpr int OEMAUDIO_FORMAT_COUNT = 17;

// Payload of MSG_AUDIO_MELODY_REQ (24 bytes on the target; the data pointer
// is 8 bytes here).
struct AudioPlayMelodyReq_t {
  UInt8 IDReq;             // AudioPlayMelodyReq_ID_t
  UInt8 Audio_PlayFormat;  // OemAUDIO_FORMAT_t
  UInt8* MelodyDataPtr;    // the sender's data, which it keeps
  UInt32 MelodyLength;
  UInt8 PlaybackLoop;
  Int32 hPlayer;
  UInt16 wav_ch_info;  // 1 mono, 2 stereo
};

enum HAUD_Action_Mode : UInt8 {
  HAUDIO_ActionMode_Playback = 0,
  HAUDIO_ActionMode_PlaybackPause = 1,
  HAUDIO_ActionMode_record = 2,
  HAUDIO_ActionMode_recordpause = 3,
  HAUDIO_ActionMode_None = 4,
};

struct AudioPlayGenericDtmfReq_t {
  Int32 handler;
  UInt8 superimpose;
  UInt16 duration;
  UInt16 freq1;
  UInt16 freq2;
};
struct AudioPlayStdDtmfReq_t {
  Int32 Hplayer;
  UInt8 tone_id;  // the kit's SpeakerTone_t
  UInt32 duration;
};
struct AudioPlayDtmfEnd_t {
  Int32 hPlayer;
};
struct AudioR2vsEffectReq_t {
  Int32 hR2vsEffect;
};

// ---- Melody state
// -------------------------------------------------------------------------------- One open session
// handle and one sender's player id per OEM format.
extern MMHANDLE AudiohandleList[OEMAUDIO_FORMAT_COUNT];
extern Int32 hPlayerList[OEMAUDIO_FORMAT_COUNT];
extern UInt8 Gv_CurentOemAudioFormat;
extern UInt8 Gv_CurrentAudioActionMode;  // HAUD_Action_Mode
extern UInt32 G_GetDuration;             // result of the last duration request
extern UInt32 G_GetPosition;             // result of the last position request
extern Int32 Gv_CurrentPlayer;           // -1 when stopped
extern UInt32 hWav_Channel_info;         // the current WAVE's channels (1 mono, 2 stereo)
extern UInt8 power_off_mel_on;           // 1 while the power-off melody plays

// ---- Tasks
// ----------------------------------------------------------------------------------------
constexpr TPriority_t MEDIAAUDIO_TASK_PRIORITY = 20;
constexpr UInt32 MEDIAAUDIO_TASK_STACK = 10240;
constexpr UInt32 MEDIAAUDIO_QUEUE_ENTRIES = 200;
constexpr TPriority_t HMEDIA_TASK_PRIORITY = 20;
constexpr UInt32 HMEDIA_TASK_STACK = 0x3000;
constexpr UInt32 HMEDIA_QUEUE_ENTRIES = 200;

void HAUD_StartMediaAudioTask();
Task_t StartMediaHandlerTask();
// Post the message pointer, waiting while the queue is full; TRUE.
UInt32 MediaAudio_PostMsg(InterTaskMsg_t* message);
UInt32 MediaHandler_PostMsg(InterTaskMsg_t* message);
// The MEDIAAUDIO task's message handler (one message; frees nothing).
void MediaAudio_ProcessMsg(InterTaskMsg_t* message);
void MediaHandler_ProcessMsg(InterTaskMsg_t* message);
// The organ request handler.
void Audio_Message_Handler(const AudioOrganReq_t* req);

// Allocates a message with its payload length (file and line recorded).
InterTaskMsg_t* MsgFromHeapDbg(MsgType_t type, UInt16 length, const char* file, int line);
#define MsgFromHeap(type, length) MsgFromHeapDbg((type), (length), __FILE__, __LINE__)

// ---- Request builders (each posts to "MEDIAAUDIO")
// ------------------------------------------------
void HxAmrPlayInitReq(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d);
void HxAmrPlayPlayReq(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d);
void HxAmrPlayStopReq();
void HxAmrPlayEndReq();
void HxAmrPlayGetTimeReq();
void HxAmrPlayGetTotalTimeReq();
void HxAmrPlayPauseReq();
void HxAmrPlayResumeReq();
void HxAmrPlaySeekReq(Int32 ms);
void HxAmrPlayInitRes(Int32 value);
void HxAmrPlayPlayRes(Int32 value);
void HxAmrPlayStopRes(Int32 value);
void HxAmrPlayEndRes(Int32 value);
void HxAmrPlaySeekRes(Int32 value);
void HxAmrPlayGetTimeRes(Int32 value);
void HxAmrPlayGetTotalTimeRes(Int32 value);
void HxAmrPlayPauseRes(Int32 value);
void HxAmrPlayResumeRes(Int32 value);
void HxAmrPlayCBPlayEnd(Int32 value);
void HxAmrPlayCBSecTick(Int32 value);
void HxMp3PlayReq(UInt32 p, UInt32 v);
void HxMp3SeekReq(UInt32 p, UInt32 v);
void HxMp3PlayRes(UInt32 p, UInt32 v);
void HxMp3SeekRes(UInt32 p, UInt32 v);
void HxMp3StopReq(UInt32 p);
void HxMp3PauseReq(UInt32 p);
void HxMp3ResumeReq(UInt32 p);
void HxMp3StopRes(UInt32 p);
void HxMp3PauseRes(UInt32 p);
void HxMp3ResumeRes(UInt32 p);
void HxMp3CBPlayEnd(UInt32 p);
void MvPowerOnMelodyReq();
void MvPowerOffMelodyReq();
void HAUD_SendMidiPlayerStopNoti(Int32 playerId, UInt32 code);
void HAUD_SendDtmfPlayerStopNoti(Int32 playerId);
void Check_Headset_Req();

// ---- Melodies
// ---------------------------------------------------------------------------------------
Media_t HAUD_ConvertAudioFormatFromOEM(UInt32 oemFormat);
HAUD_Path_Type HAUD_ConvertAudioFormat(UInt32 sessionFormat);
void HAUD_PlaybackMelody(const AudioPlayMelodyReq_t* req);
void HAUD_StopMelody(UInt32 oemFormat, UInt8 actionMode);
void HAUD_PlayPowerOnMelody();
void HAUD_PlayPowerOffMelody();
void HAUD_CallbackPowerOnOffMelody(MMHANDLE handle, UInt32 message, uintptr_t p1, uintptr_t p2);

// Where the power-on and power-off melodies take their volume (0 to 100)
// and whom they tell that they have ended: set by the start-up animation.
struct MediaAudioMelodySource {
  int (*volume)();
  void (*completed)();
};
void MediaAudio_SetMelodySource(const MediaAudioMelodySource* source);

// The multimedia adaptation's entries the two tasks call: the melody,
// DTMF and AMR players' notices on "MEDIAAUDIO", the GL player layer's
// operations on "HMEDIA" with the response hand-back, and the melody
// owner's play position. The adaptation sits above this library and
// installs them when its player port starts; until then a notice or a
// player or recorder request is freed without effect and a melody starts from its
// beginning. The table must outlive its installation (NULL removes it).
struct MediaAudioAdaptation {
  void (*melodyEnd)(InterTaskMsg_t* message);    // MSG_AUDIO_MELODY_RES {player, code}
  void (*dtmfEnd)(InterTaskMsg_t* message);      // MSG_AUDIO_DTMF_PLAY_END {player}
  void (*amrAnswer)(UInt32 event, Int32 value);  // MSG_AMRPLAY_INIT_RES to _CB_SEC_TICK
  UInt32 (*melodyLaptime)(Int32 player);         // ms played by the melody's owner
  // "HMEDIA": the payload of each request as posted; the result goes back
  // through setResponse(slot 0 create ... 5 delete, result).
  UInt32 (*playOpen)(void* payload);
  UInt32 (*playStart)(const void* payload);
  UInt32 (*playPause)(UInt32 handle);
  UInt32 (*playResume)(UInt32 handle);
  UInt32 (*playStop)(UInt32 handle);
  UInt32 (*playClose)(UInt32 handle);
  void (*setResponse)(UInt32 slot, UInt32 result);
  // "HMEDIA": the recorders' answers and notices (message id and the
  // message's payload word) and the recorder requests looped back to the
  // GL recorder layer (pause, resume and cancel act on its one recorder).
  void (*audioRecorderAnswer)(UInt32 id, void* data);
  void (*videoRecorderAnswer)(UInt32 id, void* data);
  UInt32 (*recordPause)();
  UInt32 (*recordResume)();
  UInt32 (*recordCancel)();
  UInt32 (*audioRecordStop)();
  UInt32 (*videoRecordStop)();
  UInt32 (*recordTestStart)();
  UInt32 (*recordTestStop)();
};
void MediaAudio_SetAdaptation(const MediaAudioAdaptation* adaptation);
const MediaAudioAdaptation* MediaAudio_GetAdaptation();

// The motion codec layer's audio decoder, through which the power-on and
// power-off melodies play their MP3 frames (kind 1), and the streaming
// player's video responses that "HMEDIA" runs for MSG_MV_MP4_VIDEO_IND (the
// message's payload) and MSG_MV_DELETE_IND. Both sit above this library;
// the multimedia adaptation installs them when the board starts its media
// tasks. Until then a melody keeps its path, pace and end but its frames
// reach no decoder, and the two video messages are freed without effect.
// The table must outlive its installation (NULL removes it).
struct MediaAudioMotionOutput {
  UInt32 (*audioDecodeOpen)(UInt8 kind, const UInt8* header, UInt32 headerLength);
  UInt32 (*audioDecodeFrame)(const UInt8* frame, UInt32 length);
  UInt32 (*audioDecodeClose)();
  void (*videoDisplayResp)(void* data, UInt32 length);
  void (*videoCloseResp)();
};
void MediaAudio_SetMotionOutput(const MediaAudioMotionOutput* output);
const MediaAudioMotionOutput* MediaAudio_GetMotionOutput();

// The player that owns the current melody, -1 for none (written by the
// melody player of the adaptation); a melody starts at its play position.
extern Int32 hYamahaOwnerPlayer;
// Set to 1 by the media player's start operations, which never clear it;
// the audio sessions read it at close.
extern UInt32 CalledPlayAPI;

// The stored MP3 images of the two melodies.
struct HaudMelodyImage {
  const UInt8* image;
  const UInt16* lengths;
  UInt32 frames;
  UInt32 size;
};
HaudMelodyImage HAUD_PowerOnMelodyImage();
HaudMelodyImage HAUD_PowerOffMelodyImage();
