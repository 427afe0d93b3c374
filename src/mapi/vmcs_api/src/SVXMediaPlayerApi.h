// The media API for playing: the C functions through which the platform's
// media layer plays files and memory blocks (SVX_MP_), asks for file
// properties (SVX_FM_) and sets the audio path (SVX_AP_). One player and
// one client record exist at a time; the player adaptation's OpenMAX
// errors and player messages reach the caller as VC_ERR_T codes and
// MP_CBMSG_t messages. One file-property record is cached (the last path
// that probed successfully).
//
// The functions run on the caller's thread and only post to the player's
// task; the client's callback runs on that task, and the client record may
// be freed there after SVX_MP_Destroy returned.
//
// Relies on the player adaptation and, for file properties, on the readers
// through the OpenMAX core.
#pragma once

#include <cstdint>

#include "OMX_FileProperty.h"
#include "SVXPlayer.h"

// ---- Results and messages ----------------------------------------------------------------------
typedef uint16_t VC_ERR_T;
constexpr VC_ERR_T VC_ERR_NONE = 0;
constexpr VC_ERR_T VC_ERR_NO_CMD = 1;
constexpr VC_ERR_T VC_ERR_BAD_PARAMS = 2;
constexpr VC_ERR_T VC_ERR_BAD_CMD = 3;
constexpr VC_ERR_T VC_ERR_NO_MEMORY = 4;
constexpr VC_ERR_T VC_ERR_NO_VLL = 5;
constexpr VC_ERR_T VC_ERR_BAD_VLL = 6;
constexpr VC_ERR_T VC_ERR_NO_SOURCE = 7;
constexpr VC_ERR_T VC_ERR_UNIMPL_SOURCE = 8;
constexpr VC_ERR_T VC_ERR_BAD_SOURCE = 9;
constexpr VC_ERR_T VC_ERR_AUDIO_BUSY = 10;
constexpr VC_ERR_T VC_ERR_INTERRUPTED = 11;
constexpr VC_ERR_T VC_ERR_NO_SPACE = 12;
constexpr VC_ERR_T VC_ERR_NO_SIGNAL = 13;
constexpr VC_ERR_T VC_ERR_NOT_SUPPORTED = 14;
constexpr VC_ERR_T VC_ERR_UNKNOWN = 9999;

typedef uint8_t MP_CBMSG_t;
constexpr MP_CBMSG_t MP_CBMSG_START = 0;
constexpr MP_CBMSG_t MP_CBMSG_PAUSE = 1;
constexpr MP_CBMSG_t MP_CBMSG_RESUME = 2;
constexpr MP_CBMSG_t MP_CBMSG_STOP = 3;
constexpr MP_CBMSG_t MP_CBMSG_FINISH = 4;
constexpr MP_CBMSG_t MP_CBMSG_LOOP = 5;
constexpr MP_CBMSG_t MP_CBMSG_UPDATE = 6;
constexpr MP_CBMSG_t MP_CBMSG_ERROR = 7;
constexpr MP_CBMSG_t MP_CBMSG_DESTROY = 8;
constexpr MP_CBMSG_t MP_CBMSG_LASTFRAME = 9;
constexpr MP_CBMSG_t MP_CBMSG_FIRST_VIDEOFRAME = 10;
constexpr MP_CBMSG_t MP_CBMSG_TOTAL = 11;

typedef uint8_t MP_STATUS_ID;
enum : MP_STATUS_ID {
  MP_STATUS_STATE = 0,
  MP_STATUS_SUBSTATE = 1,
  MP_STATUS_SUSPENDED = 2,
  MP_STATUS_ELAPSED = 3,
  MP_STATUS_DURATION = 4,
  MP_STATUS_PAUSED = 5,
  MP_STATUS_MODE = 6,
};
typedef uint8_t MP_STATE_ID;
enum : MP_STATE_ID {
  MP_STATE_IDLE = 0,
  MP_STATE_PLAY = 1,
  MP_STATE_RECORD = 2,
  MP_STATE_VIEWFINDER = 3,
  MP_STATE_ERROR = 4,
};
typedef uint8_t MP_PAUSED_ID;
enum : MP_PAUSED_ID { MP_PAUSED_NO = 0, MP_PAUSED_YES = 1, MP_PAUSED_EOF = 2, MP_PAUSED_ERROR = 3 };

// What an error message says of the refused content (the bits of
// OMX_CONTENT_SUPPORT_FLAG).
typedef uint32_t SVX_MP_CONTENT_SUPPORT_FLAG;
enum : SVX_MP_CONTENT_SUPPORT_FLAG {
  SVX_MP_CONTENT_OK = 0,
  SVX_MP_CONTENT_FILE_IO_ERROR = 0x2,
  SVX_MP_CONTENT_FILE_PARSING_ERROR = 0x4,
  SVX_MP_CONTENT_OUT_OF_RESOURCE_ERROR = 0x8,
  SVX_MP_CONTENT_UNSUPPORTED_AUDIO_CODEC = 0x10,
  SVX_MP_CONTENT_UNSUPPORTED_AUDIO_SAMPLINGRATE = 0x20,
  SVX_MP_CONTENT_UNSUPPORTED_AUDIO_BITRATE = 0x40,
  SVX_MP_CONTENT_UNSUPPORTED_AUDIO_CHANNEL = 0x80,
  SVX_MP_CONTENT_UNSUPPORTED_AUDIO_PROFILE = 0x100,
  SVX_MP_CONTENT_UNSUPPORTED_AUDIO_FORMAT = 0x200,
  SVX_MP_CONTENT_UNSUPPORTED_AUDIO_STREAMS = 0x400,
  SVX_MP_CONTENT_UNSUPPORTED_AUDIO_EXTENSION = 0x800,
  SVX_MP_CONTENT_UNSUPPORTED_VIDEO_CODEC = 0x1000,
  SVX_MP_CONTENT_UNSUPPORTED_VIDEO_WIDTH = 0x2000,
  SVX_MP_CONTENT_UNSUPPORTED_VIDEO_HEIGHT = 0x4000,
  SVX_MP_CONTENT_UNSUPPORTED_VIDEO_FRAMERATE = 0x8000,
  SVX_MP_CONTENT_UNSUPPORTED_VIDEO_BITRATE = 0x10000,
  SVX_MP_CONTENT_UNSUPPORTED_VIDEO_PROFILE = 0x20000,
  SVX_MP_CONTENT_UNSUPPORTED_VIDEO_LEVEL = 0x40000,
  SVX_MP_CONTENT_UNSUPPORTED_VIDEO_FORMAT = 0x80000,
  SVX_MP_CONTENT_UNSUPPORTED_VIDEO_STREAMS = 0x100000,
  SVX_MP_CONTENT_UNSUPPORTED_VIDEO_EXTENSION = 0x200000,
  SVX_MP_CONTENT_MAX = 0xFFFFFFFF,
};

typedef uint32_t MPHANDLE;
typedef void (*MediaPlayerCallback)(MPHANDLE handle, MP_CBMSG_t msg, uint32_t param1,
                                    uint32_t param2);

typedef uint8_t SVXAPPCLIENT_t;
enum : SVXAPPCLIENT_t { SVX_PLAYER = 0, SVX_RECORDER = 1, SVX_CAMERA = 2 };

struct VmcsClientDataStruct_t {
  MPHANDLE fClientHandle;
  SVXPlayerData_t* fApp;
  SVXAPPCLIENT_t fAppType;
};

struct MPClientDataStruct_t {
  VmcsClientDataStruct_t fClientDataStruct;
  MediaPlayerCallback fClientCB;
  uint8_t fIsDestroy;  // free the record when the final message arrives
};

struct SVX_MP_SuspendInfo_t {
  MPHANDLE fClientHandle;
  MediaPlayerCallback fClientCB;
  SVXPlayerSuspendRecord* fPlayerSuspendInfo;
};

typedef uint8_t COLOR_FMT_T;
enum : COLOR_FMT_T {
  PP_RGB_444 = 0,
  PP_RGB_565 = 1,
  PP_RGB_888 = 2,
  PP_ARGB_32 = 3,
  PP_RGB_555 = 4,
  PP_RGB_666 = 5,
  PP_YUV420_PLANAR = 6,
  PP_YUV420_SEMIPLANAR = 7,
  PP_YUV422_INTERLEAVED = 8,
};

struct SVX_MP_VideoFrameInfo {
  COLOR_FMT_T ColorFormat;
  uint32_t FrameWidth;
  uint32_t FrameHeight;
  uint32_t Stride;
};

struct MP_PPCAP_t {
  uint8_t fRotationSupported;
  uint8_t fScalingSupported;
};

constexpr uint32_t SVX_MP_EXTRACT_PATH = 256;
constexpr uint32_t SVX_MP_EXTRACT_COUNT = 20;

// The PCM-extraction configuration of SVX_MP_Config (index 0).
struct SVX_MP_PcmExtractConfig {
  uint32_t fStartTime;  // ms
  uint32_t fEndTime;    // ms
  uint32_t fCount;      // at most 20
  char fPath[SVX_MP_EXTRACT_PATH];
};

// ---- Conversions
// ---------------------------------------------------------------------------------
VC_ERR_T MPConvertErrorCode(OMX_ERRORTYPE omxError);
MP_CBMSG_t MPConvertSVXMsg(OMX_U32 playerMessage);
uint32_t MPConvertContentSupportFlag(uint32_t flags);
uint32_t ConvertVmcsDisplayID(uint32_t id);
uint32_t ConvertVmcsDisplayMode(uint32_t mode);
uint32_t ConvertVmcsTransformType(uint32_t transform);

// ---- The player
// ------------------------------------------------------------------------------------
VC_ERR_T SVX_MP_Create(MPHANDLE handle);
VC_ERR_T SVX_MP_SetRegion(uint32_t displayId, uint32_t srcX, uint32_t srcY, uint32_t srcW,
                          uint32_t srcH, uint32_t dstX, uint32_t dstY, uint32_t dstW, uint32_t dstH,
                          uint32_t pixelX, uint32_t pixelY, uint32_t mode, uint32_t transform,
                          uint32_t layer);
VC_ERR_T SVX_MP_StartEx(const char* path, uint32_t startTimeMs, uint32_t loopCount, uint8_t noAudio,
                        MediaPlayerCallback callback);
VC_ERR_T SVX_MP_Start(const char* path, MediaPlayerCallback callback);
VC_ERR_T SVX_MP_StartBufferModePlayback(const char* name, uint8_t* address, uint32_t length,
                                        uint32_t startTimeMs, uint32_t loopCount, uint8_t noAudio,
                                        MediaPlayerCallback callback);
VC_ERR_T SVX_MP_Browse(const char* path, MediaPlayerCallback callback);
VC_ERR_T SVX_MP_NoDisplay();
VC_ERR_T SVX_MP_Pause();
VC_ERR_T SVX_MP_Resume();
VC_ERR_T SVX_MP_Stop();
VC_ERR_T SVX_MP_Seek(uint32_t timeMs);
VC_ERR_T SVX_MP_FastForward();
VC_ERR_T SVX_MP_Rewind();
VC_ERR_T SVX_MP_Destroy();
uint32_t SVX_MP_GetStatus(MP_STATUS_ID id);
VC_ERR_T SVX_MP_Suspend(SVX_MP_SuspendInfo_t** info);
VC_ERR_T SVX_MP_Restore(SVX_MP_SuspendInfo_t** info);
VC_ERR_T SVX_MP_Paint();
VC_ERR_T SVX_MP_GetVisTypes();
VC_ERR_T SVX_MP_SetVisType();
VC_ERR_T SVX_MP_R2VSConfig(void* configIO, void* configFrameLength, void* configSamplingRate,
                           void* exe);
VC_ERR_T SVX_MP_Config(uint32_t index, const SVX_MP_PcmExtractConfig* config);
VC_ERR_T SVX_MP_GetPPCaps(MP_PPCAP_t* caps);
VC_ERR_T SVX_MP_GetLastFrameData(uint32_t size, uint8_t* destination);
VC_ERR_T SVX_MP_GetLastFrameInfo(SVX_MP_VideoFrameInfo* info);
VC_ERR_T SVX_MP_GetFileProps();
VC_ERR_T SVX_MR_SetLastPlaybackBuffer(uint8_t* buffer, uint32_t size);
VC_ERR_T SVX_MR_SetScreenManagerInfo(void* callback);

// The player's messages turned into the client's (the player task calls it).
void MPPlayerCallback(void* clientRecord, OMX_U32 playerMessage, uintptr_t param1,
                      uintptr_t param2);
// The current client record (null when none).
MPClientDataStruct_t* SVX_MP_CurrentClient();

// ---- File properties
// --------------------------------------------------------------------------------- Results: 4
// properties available, 2 not supported or bad argument, 1 failure.
constexpr uint8_t SVX_FM_OK = 4;
constexpr uint8_t SVX_FM_NOT_SUPPORTED = 2;
constexpr uint8_t SVX_FM_FAILURE = 1;

uint8_t SVX_FM_GetFilePropsValue(const char* path);
uint8_t SVX_FM_GetFileProps(const char* path, OMX_FILE_PROPERTYTYPE** record);
uint8_t SVX_FM_GetFileProps_BufferMode(const char* name, uint8_t* address, uint32_t length,
                                       OMX_FILE_PROPERTYTYPE** record);
uint8_t SVX_FM_GetVideoFrameSize(const char* path, uint32_t* width, uint32_t* height);
uint8_t SVX_FM_GetVideoFrameNum(const char* path, uint32_t* count);
uint8_t SVX_FM_GetH263Info(const char* path, uint32_t* profile, uint32_t* level);
uint8_t SVX_FM_GetDuration(const char* path, uint32_t* ms);
void SVX_FM_Cleanup();

// The probe behind them: readers chosen by the extension, asked one at a
// time through the OpenMAX core until one answers.
uint8_t svx_getFileProperty(const char* path, OMX_FILE_PROPERTYTYPE* record);
uint8_t svx_getFileProperty_bufferMode(const char* name, uint8_t* address, uint32_t length,
                                       OMX_FILE_PROPERTYTYPE* record);
const char* svx_fm_find_reader(const char* path);
void svx_fm_readerTestTable_init();

// ---- The audio path
// ------------------------------------------------------------------------------------
VC_ERR_T SVX_AP_SetVol(uint16_t channel, uint16_t volume);
VC_ERR_T SVX_AP_EnableEqualizer();
VC_ERR_T SVX_AP_DisableEqualizer();
VC_ERR_T SVX_AP_SetEqualizer(uint32_t preset, const char* levels);
VC_ERR_T SVX_AP_EnableAnalyzer();
VC_ERR_T SVX_AP_DisableAnalyzer();
VC_ERR_T SVX_AP_GetEquBandNum();
VC_ERR_T SVX_AP_GetAnalyzer();
