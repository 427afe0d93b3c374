// The GL player layer: the single-instance playback front end over the
// media API for playing (SVX_MP_, SVX_FM_, SVX_AP_). It keeps one playback
// configuration, one media-API player at a time, one slot for a parked
// (suspended) playback, and the handles that turn the platform's player
// number (0 to 63) into its own.
//
// Two faces:
// - the Play_ functions: synchronous calls with a layer handle, whose media
//   API results are converted into PLAY_RCODE_t;
// - the GL_MediaPlayer_ functions: calls with the player number; create,
//   start, stop and delete are carried out on "HMEDIA" by a posted request
//   (the caller polls a response slot or learns the outcome through the
//   engine callback), pause, resume and seek run at once in the caller's
//   task.
// Besides: PCM extraction from a media file, the metadata, run-time and
// sound-type queries of the players, and the notices of a buffered MP3
// path.
//
// Concurrency: the layer has no lock of its own; its callers serialise the
// player calls (the player port's media semaphore). PlayMPCallback runs on
// the media framework's player task. Play_Pause and Play_Stop block their
// caller until that callback has seen the answer, so they must never be
// called from the callback.
//
// Relies on the media API for playing, the media framework's OS layer
// (events, sleep, clock, trace), the audio manager's "HMEDIA" task and the
// sound-effect hooks (GL_R2VS.h).
#pragma once

#include <cstdint>

#include "SVXMediaPlayerApi.h"
#include "avmgr/AvManager.h"

// ---- Results ------------------------------------------------------------------------------------
typedef uint8_t PLAY_RCODE_t;
constexpr PLAY_RCODE_t PLAY_RC_SUCCESS = 0;
constexpr PLAY_RCODE_t PLAY_RC_FAIL = 1;
constexpr PLAY_RCODE_t PLAY_RC_INVALID_PARAMETER = 2;
constexpr PLAY_RCODE_t PLAY_RC_INVALID_HANDLE = 3;
constexpr PLAY_RCODE_t PLAY_RC_NOT_SUPPORTED = 4;
constexpr PLAY_RCODE_t PLAY_RC_INVALID_STATE = 5;
constexpr PLAY_RCODE_t PLAY_RC_MEMORY_OVERFLOW = 6;
constexpr PLAY_RCODE_t PLAY_RC_SENSOR_FAILURE = 7;
constexpr PLAY_RCODE_t PLAY_RC_UNKNOWN_COMMAND = 8;
constexpr PLAY_RCODE_t PLAY_RC_EXCEED_MAX = 9;

PLAY_RCODE_t ConvertReturnCode(VC_ERR_T error);

// The response slots of the posted requests.
typedef uint8_t GL_MODE_STATUS_t;
enum : GL_MODE_STATUS_t {
  GL_CREATE = 0,
  GL_START = 1,
  GL_PAUSE = 2,
  GL_RESUME = 3,
  GL_STOP = 4,
  GL_DELETE = 5,
  GL_INVALIDE = 6,
};
extern uint32_t v_GL_ModeStatus[6];

// The handle of a playback after a rejected start.
constexpr uint32_t PLAY_REJECTED_HANDLE = 0xFFFF0001u;

// ---- Callbacks ----------------------------------------------------------------------------------
// The engine's callback: every player message but the elapsed-time updates,
// with the platform player number. For MP_CBMSG_LASTFRAME the two
// parameters carry port-definition records.
typedef void (*PlayEngineCallback)(uint32_t hPlayer, MP_CBMSG_t msg, uintptr_t param1,
                                   uintptr_t param2);
typedef void (*LastPlaybackCallback)(uint8_t* frame, COLOR_FMT_T format, uint32_t width,
                                     uint32_t height, uint32_t srcWidth, uint32_t srcHeight);
typedef void (*ScreenMgrCallback)(uint8_t* frame, uint32_t imageType, uint32_t width,
                                  uint32_t height, uint32_t srcWidth, uint32_t srcHeight);
// The client of a playback: its layer handle and the message.
typedef void (*playClientCallback)(uint32_t handle, MP_CBMSG_t msg);

struct LastPlaybackParams_t {
  uint32_t size;  // the caller's buffer for the last video frame
  uint8_t* bufPtr;
  LastPlaybackCallback callback;
  uint32_t width;  // filled when the last frame is announced
  uint32_t height;
  uint32_t SrcRectWidth;
  uint32_t SrcRectHeight;
};

constexpr int PLAY_FILENAME_MAX = 257;

struct PLAY_CONFIG_TYPE {
  uint32_t start_x, start_y, width, height;  // the video window
  char playFileName[PLAY_FILENAME_MAX];
  uint32_t loopNum;
  uint8_t audioEnable;
  uint16_t volumn;
  uint32_t CurrentTime;        // last elapsed time reported, ms
  uint32_t CurrentOemhPlayer;  // the player number handed back in every engine callback
  LastPlaybackParams_t last;
  ScreenMgrCallback screenMgrcallback;
  char* pBuf;  // set: the media is this memory block (buffer mode)
  uint32_t bufSize;
  PlayEngineCallback enginecallback;
};

// The one parked playback.
struct PAUSE_FILE_ENV {
  uint8_t in_use;
  uint8_t FileName[300];
  uint32_t FileHandle;
  uint32_t Position;  // ms
  uint32_t LoopNumber;
  uint8_t AudioEnable;
  uint16_t Volumn;
};

// The start request's payload (one static record, GL_Play_Msg, serves
// every start).
struct GL_PLAY_MSG_t {
  uint32_t* hHandler;  // receives the layer handle
  const char* FilePath;
  playClientCallback play_End_CB;
  uint32_t start_time;  // ms
  uint32_t hAvPlayer;
  uint16_t SndOutPath;  // SndOutDevPath
};

enum SwitchPCMPath_t : uint8_t {
  AUDIO_DIGITAL_CHNL_BT_TO_SPK = 0,
  AUDIO_DIGITAL_CHNL_SPK_TO_BT = 1,
};

// ---- Layer state (module-wide, one instance) ----------------------------------------------------
extern PLAY_CONFIG_TYPE PlayConfig;
extern PAUSE_FILE_ENV PauseFileEnv;
extern char InuseFileName[300];   // the file being played
extern uint32_t playvll_handle;   // the opened media-API player, 0 when none
extern uint32_t internal_handle;  // the current playback, 0 when none
extern uint32_t hander_playerIndex;
extern MP_CBMSG_t v_GL_Status;  // the last engine message
extern uint32_t currentPlayElapsedTime;
extern uint32_t totalDuration;
extern uint8_t bIsCreatedNotDestructed;  // 0 none, 1 a GL media player, 2 a PCM extraction
extern uint32_t OEM_handle;
extern uint32_t gl_internal_handle[AV_PLAYER_MAX];
extern uint32_t gl_vll_handle[AV_PLAYER_MAX];
extern GL_PLAY_MSG_t GL_Play_Msg;

// ---- Handle-based calls -------------------------------------------------------------------------
PLAY_RCODE_t Play_Init(PLAY_CONFIG_TYPE* config);
PLAY_RCODE_t Play_Configuration(const PLAY_CONFIG_TYPE* config);
PLAY_RCODE_t Play_GetConfiguration(PLAY_CONFIG_TYPE* config);
PLAY_RCODE_t Play_Open(uint32_t* handle);
PLAY_RCODE_t Play_Start(const char* fileName, playClientCallback callback, uint32_t* handle,
                        uint32_t startTime);
PLAY_RCODE_t Play_BufferStart(const char* fileTypeName, playClientCallback callback,
                              uint32_t* handle, uint32_t startTime);
uint32_t Play_Status(uint32_t handle, MP_STATUS_ID id);
PLAY_RCODE_t Play_Pause(uint32_t handle);
PLAY_RCODE_t Play_Resume(uint32_t handle);
PLAY_RCODE_t Play_Stop(uint32_t handle);
PLAY_RCODE_t Play_Seek(uint32_t handle, uint32_t timeMs);
PLAY_RCODE_t Play_FastForward(uint32_t handle, uint32_t stepMs);
PLAY_RCODE_t Play_Rewind(uint32_t handle, uint32_t stepMs);
PLAY_RCODE_t Play_Suspend(uint32_t handle);
PLAY_RCODE_t Play_Restore(uint32_t handle);
PLAY_RCODE_t Play_Close(uint32_t vllHandle);
PLAY_RCODE_t Play_SetVolume(uint32_t handle, uint16_t channel, uint16_t volume);
PLAY_RCODE_t Play_SwitchDigitalPath(uint32_t handle, uint8_t pause, SwitchPCMPath_t direction);
PLAY_RCODE_t Play_GetCurrentLapTime(uint32_t* ms);
PLAY_RCODE_t Play_GetTotalPlayTime(const char* fileName, uint32_t* ms);
PLAY_RCODE_t Play_GetSoundType(const char* fileName, uint8_t* sndPathType);
PLAY_RCODE_t Play_GetMetaData(const char* fileName, AvFileContentInfo* info);
// The last engine message (MP_CBMSG_START to MP_CBMSG_DESTROY), else -1.
int32_t Play_GetStatus();
VC_ERR_T Play_SetVideoDisp(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint32_t a5,
                           uint32_t a6, uint32_t a7, uint32_t a8, uint32_t a9, uint32_t a10,
                           uint8_t rotate);
PLAY_RCODE_t Play_SetVideoRotate();
PLAY_RCODE_t Play_GetPlayingFileProps();
PLAY_RCODE_t Play_GetGenenalFileProps();
void* dataservice_installCallBack(void* pointer);
// The media API's callback of a playback. The API hands its parameters on
// as 32-bit values, so the last-frame records cannot reach the layer
// through it: a MP_CBMSG_LASTFRAME arrives with no records.
void PlayMPCallback(MPHANDLE handle, MP_CBMSG_t msg, uint32_t param1, uint32_t param2);
// The engine routing itself, with parameters wide enough for the
// last-frame records (param1 the source's, param2 the frame's port
// definition, OMX_PARAM_PORTDEFINITIONTYPE).
void PlayMPCallbackWide(MPHANDLE handle, MP_CBMSG_t msg, uintptr_t param1, uintptr_t param2);

// ---- Player-number calls ------------------------------------------------------------------------
PLAY_RCODE_t GL_Play_Init(uint32_t hPlayer, PLAY_CONFIG_TYPE* config);
PLAY_RCODE_t GL_Play_SetConfiguration(uint32_t hPlayer, const PLAY_CONFIG_TYPE* config);
PLAY_RCODE_t GL_Play_GetConfiguration(uint32_t hPlayer, PLAY_CONFIG_TYPE* config);
int32_t GL_MediaPlayer_Create(uint32_t hPlayer);
int32_t GL_MediaPlayer_Start(uint32_t hPlayer, uint32_t startTime, uint16_t sndOutPath);
int32_t GL_MediaPlayer_Stop(uint32_t hPlayer);
int32_t GL_MediaPlayer_Delete(uint32_t hPlayer);
BOOL GL_MediaPlayer_Pause(uint32_t hPlayer);
BOOL GL_MediaPlayer_Resume(uint32_t hPlayer);
BOOL GL_MediaPlayer_Seek(uint32_t hPlayer, uint32_t positionMs);
uint8_t GL_MediaPlayer_GetResponse(uint32_t ignored, GL_MODE_STATUS_t slot, uint32_t count);
void GL_MediaPlayer_SetResponse(uint32_t slot, uint32_t value);
uint32_t GL_MediaPlayer_GetCurrentLaptime();
uint32_t GL_MediaPlayer_GetFileRuntime();
uint32_t GL_MediaPlayer_GetMetadata(uint32_t ignored, AvFileContentInfo* info);
uint32_t GL_MediaPlayer_GetSoundType();

// ---- Notices of the buffered MP3 path (HMEDIA takes no action on them) --------------------------
void GL_Mp3BufPlayReq(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
void GL_Mp3BufStopReq(uint32_t a);
void GL_Mp3BufPushDataReq(uint32_t a, uint32_t b, uint32_t c);
void GL_MediaPlayer_Start_Res(uint32_t result);
void GL_MediaPlayer_Pause_Res();
void GL_MediaPlayer_Resume_Res();
void GL_MediaPlayer_Stop_Res();
void GL_MediaPlayer_Seek_Res(uint32_t value);
void GL_MediaPlayer_CBPlayEnd();

// ---- PCM extraction -----------------------------------------------------------------------------
PLAY_RCODE_t GL_PCMExtract_Start(const char* input, const char* output, playClientCallback callback,
                                 uint32_t startTime, uint32_t duration);
PLAY_RCODE_t GL_PCMExtract_Stop();
PLAY_RCODE_t GL_PCMExtract_Destroy();
