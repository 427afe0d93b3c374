// The motion codec layer: a frame-at-a-time codec service for callers that
// parse their streams themselves (the streaming player's codec shims and
// paged-in application modules). It builds no graph through the media API:
// each chain creates its OpenMAX components by name, sets their ports,
// hands every frame over with EmptyThisBuffer and FillThisBuffer and blocks
// on media OS layer events until the components have answered.
//
// Four chains, one instance each, each serving one client at a time:
//   video decode and show   "OMX.zoze.video_decoder" + "OMX.zoze.display"
//   video encode + preview  "OMX.zoze.video_encoder" + "OMX.zoze.display"
//   audio decode and play   "OMX.zoze.audio_decoder" + "OMX.zoze.audio_renderer"
//   audio capture           "OMX.zoze.audio_capturer"
// The chains share the OpenMAX core through a reference count.
//
// Results: open, frame and close calls 0 on success and 2 on failure,
// except where a call says otherwise; the config calls TRUE. A failed step
// writes its trace to the multimedia log channel and returns at once; what
// was already made stays for the close, which stops at its first failure.
//
// Every wait for a component is bounded (MOTION_WAIT_TICKS): a component
// that never answers fails the step instead of parking the caller's task.
//
// Concurrency: the calls block their caller's task; the callbacks run on
// the component threads and only set events. Nothing locks the static
// state: each chain has one client, and the chains share only the core's
// reference count, changed in the open and close calls.
//
// Relies on the OpenMAX core and components, the media OS layer and the
// platform's debug print.
#pragma once

#include <cstdint>

#include "OMX_Core.h"
#include "chipkit/ChipKit.h"

typedef bool Boolean;

// ---- Limits -----------------------------------------------------------------------------------
constexpr UInt32 MOTION_VIDEO_IN_BUF_SIZE = 66560;    // one access unit and its stream header
constexpr UInt32 MOTION_VIDEO_OUT_BUF_SIZE = 115200;  // one 320 x 240 picture, 4:2:0
constexpr UInt32 MOTION_VIDEO_HEADER_SIZE = 256;      // a unit this short is a stream header
constexpr UInt32 MOTION_AUDIO_IN_BUF_SIZE = 4096;     // one frame, its header and extra data
constexpr UInt32 MOTION_AUDIO_OUT_BUF_SIZE = 16384;   // the decoded PCM of one frame
constexpr UInt32 MOTION_AUDIO_HEADER_SIZE = 1024;     // the codec header kept at the open
constexpr UInt32 MOTION_WAIT_TICKS = 10 * TICKS_ONE_SECOND;  // longest wait for a component

constexpr UInt32 MOTION_OK = 0;
constexpr UInt32 MOTION_FAIL = 2;

// ---- Configuration records --------------------------------------------------------------------
struct RECT_STRUCT {
  UInt32 sx, sy;  // display origin
  UInt32 dx, dy;  // display width and height
};

struct DATA_SIZE_STRUCT {
  UInt32 width, height;
};

enum MP4_POST_PROCESS_TYPE : UInt32 {
  MP4_POST_PROCESS_NONE = 0,
  MP4_POST_PROCESS_LVL_1 = 1,
  MP4_POST_PROCESS_LVL_2 = 2,
  MP4_POST_PROCESS_LVL_3 = 3,
  MP4_POST_PROCESS_LVL_4 = 4,
  MP4_POST_PROCESS_LVL_MAX = 4,
};

enum PIXEL_TYPE : UInt32 {
  PIXEL_RGB332 = 0,
  PIXEL_RGB444_0 = 16,
  PIXEL_RGB444_1 = 17,
  PIXEL_RGB444_2 = 18,
  PIXEL_RGB444_3 = 19,
  PIXEL_RGB565 = 32,
  PIXEL_RGB666_0 = 48,
  PIXEL_RGB666_1 = 49,
  PIXEL_RGB666_2 = 50,
  PIXEL_RGB666_3 = 51,
  PIXEL_RGB888_0 = 64,
  PIXEL_RGB888_1 = 65,
  PIXEL_RGB888_2 = 66,
  PIXEL_RGB888_3 = 67,
  PIXEL_YUV422 = 128,
  PIXEL_YUV420 = 192,
};

typedef UInt32 (*VIDEODEC_CALLBACK_t)(UInt32, UInt32);
typedef UInt32 (*VIDEOENC_CALLBACK_t)(UInt32, UInt32);

struct MP4_DEC_OPTION_TYPE {
  RECT_STRUCT dispRect;
  MP4_POST_PROCESS_TYPE postProcess;
  VIDEODEC_CALLBACK_t useCallback;
  DATA_SIZE_STRUCT rawSize;
  PIXEL_TYPE rawFormat;
  UInt8* pRawAddr;
  UInt8 rotate90;
};

struct RATE_CONTROL {
  UInt32 RateCtrlEnable;
  UInt32 targetBitRate;
  UInt32 DefaultQuantParameter;
};
struct MP4API_EncParam_ErrorTools {
  UInt32 VideoPacketsEnable;
  UInt32 DataPartitionEnable;
  UInt32 RvlcEnable;
};
struct MP4API_EncParam_CompressionParameters {
  UInt32 AcPredictionEnable;
  UInt32 RoundingCtrl;
};
struct MP4API_Intra_cycle {
  UInt32 IntraCycleEnable;
  UInt32 IntraCount;
};

enum MP4API_PROFILE_AND_LEVEL_TYPE : UInt32 {
  SIMPLE_LEVEL_1 = 1,
  SIMPLE_LEVEL_2 = 2,
  SIMPLE_LEVEL_3 = 3,
  H263_LEVEL_3 = 10,
  MAIN_LEVEL_2 = 50,
  MAIN_LEVEL_3 = 51,
  MAIN_LEVEL_4 = 52,
};

// 100 bytes on the target; the callback is pointer-sized here.
struct MP4_ENC_OPTION_TYPE {
  DATA_SIZE_STRUCT size;
  RECT_STRUCT dispRect;
  RATE_CONTROL rateCtrl;
  MP4API_EncParam_ErrorTools errorTool;
  MP4API_EncParam_CompressionParameters compressPara;
  MP4API_Intra_cycle intraCycle;
  UInt32 videoPacketSize;
  UInt32 zoomLevel;
  VIDEOENC_CALLBACK_t useCallback;
  Boolean foregroundEn;
  Boolean h263En;
  Boolean headerEn;
  MP4API_PROFILE_AND_LEVEL_TYPE profileAndLevel;
  UInt32 hMirror;
  UInt32 vMirror;
};

struct VIDEO_PARAM_T {
  int codec_type;  // 0 H.263, 1 MPEG-4, 2 AVC
  int width;
  int height;
};

typedef UInt8 ROTATE_TYPE_T;
constexpr ROTATE_TYPE_T ROTATETYPE_0 = 0;
constexpr ROTATE_TYPE_T ROTATETYPE_90 = 1;
constexpr ROTATE_TYPE_T ROTATETYPE_180 = 2;
constexpr ROTATE_TYPE_T ROTATETYPE_270 = 3;

struct DISP_PARAM_T {
  int start_x;
  int start_y;
  int width;
  int height;
  ROTATE_TYPE_T rotate_type;
};

typedef UInt8 AUDIO_TYPE_T;
constexpr AUDIO_TYPE_T AUDIOTYPE_MP3 = 1;
constexpr AUDIO_TYPE_T AUDIOTYPE_AAC = 2;

struct AUDIO_DEC_PARAMETER {
  UInt32 FrameSize;
  UInt32 Maxbytes;
  UInt32 SampleRate;
  UInt32 Channels;
  UInt32 Headsize;
};

// ---- The shared core --------------------------------------------------------------------------
// ------------------------------------------------------------------------------- The first call
// initialises the core; a failure is traced and returned without counting.
OMX_ERRORTYPE OpenMAX_Init();
// The last call releases the core; a call with no chain holding it is
// refused (OMX_ErrorIncorrectStateOperation) and changes nothing.
OMX_ERRORTYPE OpenMAX_Deinit();

// ---- Video decode and show --------------------------------------------------------------------
// ------------------------------------------------------------------------- -1 for a codec type
// other than 0, 1, 2 or a rotation above 3; else 0 or 2.
Int32 Motion_VideoDecode_Open(VIDEO_PARAM_T* video, DISP_PARAM_T* disp);
// Decodes and shows one access unit; *consumed gets the bytes of `data`
// the decoder used. A unit of MOTION_VIDEO_HEADER_SIZE bytes or less is kept
// as the stream header for the next unit (0, *consumed untouched). A unit
// that does not fit the input buffer with the kept header is refused (2).
UInt32 Motion_VideoDecode_Frame(const UInt8* data, UInt32 length, Int32* consumed);
// 0, or -1 on the first failure.
Int32 Motion_VideoDecode_Close();
// set false: copies the stored options out; set true: checks the display
// rectangle (240 x 320 at most; else the caller's record is reset to 0, 15,
// 240, 320) and stores the options. TRUE.
Boolean Motion_VideoDecode_Config(MP4_DEC_OPTION_TYPE* opt, Boolean set);

// ---- Video encode with preview ----------------------------------------------------------------
UInt32 Motion_VideoEncode_Open();
// Codes the encoder's input picture at `picture` into `stream` (room for
// *size bytes) and shows the picture. *size receives the coded length; a
// stream that does not fit fails (2).
UInt32 Motion_VideoEncode_Frame(UInt8* picture, UInt8* stream, Boolean forceIntra, UInt32* size);
void Motion_VideoEncode_Close();
// Kept for the callers; the chain does not apply these options. TRUE.
Boolean Motion_VideoEncode_Config(MP4_ENC_OPTION_TYPE* opt, Boolean set);

// ---- Audio decode and play --------------------------------------------------------------------
// ----------------------------------------------------------------------------- An optional codec
// header (at most MOTION_AUDIO_HEADER_SIZE bytes) goes in front of the first frame. 2 for another
// kind or a longer header.
UInt32 Motion_AudioDecode_Open(AUDIO_TYPE_T kind, const UInt8* header, UInt32 headerLength);
// 0; 2 when a step fails (the renderer's set-up on the first frame among
// them) or the frame does not fit the input buffer with the kept header.
UInt32 Motion_AudioDecode_Frame(const UInt8* data, UInt32 length);
UInt32 Motion_AudioDecode_Close();
void Motion_AudioDecode_SetInputFrameSize(UInt32 size);
UInt32 Motion_AudioDecode_FrameSize();

// ---- Audio capture ----------------------------------------------------------------------------
UInt32 Motion_AudioEncode_Open();
// Fills `buffer` with the next captured chunk (at most `size` bytes; the
// rest of a longer chunk is dropped with a trace).
UInt32 Motion_AudioEncode_Frame(UInt8* buffer, UInt32 size);
// The OpenMAX error of the failed step, else the result of OpenMAX_Deinit.
UInt32 Motion_AudioEncode_Close();

// ---- Flags read by the platform's players -----------------------------------------------------
extern UInt32 uFramDropRequestedTime;
extern UInt32 v_isMMSfilePlay;
extern UInt8 delite_update_enc_complete;
UInt32 Motion_ActiveFrameDrop(UInt32 requested);
void Motion_Set_MMS_Play(UInt32 flag);
Boolean OemClearVTDisplay();

// ---- Entry points kept for callers; they do nothing else --------------------------------------
UInt32 Motion_ClrEncodingFrameNum();
void Motion_SetVideoAudioDecodeType(UInt32 kind);
UInt32 Motion_SetQuickStopFlag(UInt32 flag);
UInt32 Motion_VideoStream_Close(UInt32 value);
UInt32 Motion_SetFrameUpdate(UInt32 value);
UInt32 Motion_ClrDecodingFrameNum(UInt32 value);
UInt32 Motion_VideoStream_Open();
UInt32 Motion_VideoStream_Frame();
UInt32 Motion_VideoStream_Ope();
UInt32 Motion_GetFrameUpdate();
UInt32 Motion_DecodedFrame_Update();
UInt32 Motion_EncodedFrame_Update();
void* enc_dispman_done_callback(void* p);
