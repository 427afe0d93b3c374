// The framework video player: the engine of WMV and MPEG-4 video files
// through the GL player layer. It gives the GL layer a screen-manager
// callback that shows every decoded frame in the player's video canvas,
// follows the framework's engine callbacks with the player's state and the
// application's events, and can park itself: before another player is
// created or resumed it records its position, stops and deletes its
// framework player, and rebuilds it there on resume or jump.
//
// One video player is served at a time (omxVideoPlayerInfo). The frame
// callback and the engine callback run on the media framework's threads;
// the flags bstoped, bstopping and bnfirstframe are the hand-over to the
// caller's task, which polls bstoped while stopping.
//
// Relies on the player port, the GL player layer, the sound device, the
// LCD's refresh-rate control, the DRM agent and the AV manager's file
// queries.
#pragma once

#include <vector>

#include "GL_Player.h"
#include "OemAvPlayer.h"

enum AvPlayerClipType : UINT8 {
  AV_PLAYER_CLIPTYPE_INVALID = 0,
  AV_PLAYER_CLIPTYPE_AUDIO_ONLY = 1,
  AV_PLAYER_CLIPTYPE_VIDEO_ONLY = 2,
  AV_PLAYER_CLIPTYPE_AUDIO_VIDEO = 3,
};

enum MediaRotateType : UINT8 {
  MEDIA_ROTATE_0 = 0,
  MEDIA_ROTATE_90 = 1,
  MEDIA_ROTATE_180 = 2,
  MEDIA_ROTATE_270 = 3,
};

struct AvPlayerDisplayInfo {
  UINT32 posX, posY;
  UINT32 outImgWidth, outImgHeight;
  MediaRotateType rotateType;
};

constexpr UINT32 GRP_COLOR_FORMAT_YCBCR_420_PLANAR = 6;
constexpr UINT32 OMX_VIDEO_MAX_WIDTH = 320;
constexpr UINT32 OMX_VIDEO_MAX_HEIGHT = 240;

// The player's video canvas, a graphics context of the window system: the
// frame given to it as its input buffer (not copied), the input rectangle
// and colour format, and the rectangle last shown.
struct OemAvVideoCanvas {
  const UINT8* inputBuffer;
  UINT32 inX, inY, inWidth, inHeight;
  UINT32 colorFormat;
  UINT32 shownX, shownY, shownWidth, shownHeight;
  UINT32 shows;                // rectangles shown
  std::vector<UINT8> surface;  // the last frame, copied in when the player is parked
};
// The canvas of each player (NULL: INVALID_HOBJECT), set by the application
// side before playback.
extern OemAvVideoCanvas* hVideoCanvas[AV_PLAYER_MAX];

struct OmxAvVideoPlayerInfo {
  UINT32 totaltime;  // ms
  UINT32 width, height;
  BOOL bstoped;
  BOOL bstopping;
  BOOL bnfirstframe;
  BOOL bInit;
  AvPlayerClipType cliptype;
  ULONG omx_cbHandler;
  HAvPlayer hCurVideoPlayer;  // -1 none
  PLAY_CONFIG_TYPE AvPlayConfig;
  const UINT8* pPauseFrameBuff;
};
extern OmxAvVideoPlayerInfo omxVideoPlayerInfo;

struct OemxAvSaveVideoPlayer {
  HAvPlayer hSavePlayer;  // -1 none
  UINT32 currentTS;       // ms
  BOOL bSaveDone;
  UINT16 state;  // AvPlayerStatus at saving
};
extern OemxAvSaveVideoPlayer saveOmxVideoPlayerInfo;
extern BOOL bOmxVideoStarting;

BOOL _AvCreateOmxVideoPlayer(HAvPlayer hPlayer, AvReadDataCallback read);
BOOL _AvStartOmxVideoPlayer(HAvPlayer hPlayer);
BOOL _AvStopOmxVideoPlayer(HAvPlayer hPlayer);
BOOL _AvPauseOmxVideoPlayer(HAvPlayer hPlayer);
BOOL _AvResumeOmxVideoPlayer(HAvPlayer hPlayer);
BOOL _AvDeleteOmxVideoPlayer(HAvPlayer hPlayer);
BOOL _AvJumpToTimeOmxVideoPlayer(HAvPlayer hPlayer, UINT32 ms);
BOOL _AvRepeatPlayOmxVideoPlayer(HAvPlayer hPlayer);
BOOL _AvEofOmxVideoPlayer(ULONG cbHandle, HAvPlayer hPlayer);
UINT32 _AvGetCurrentLaptimeOmxVideoPlayer(HAvPlayer hPlayer);  // seconds
BOOL _OemAvOmxVideoPlayerGetVideoSize(HAvPlayer hPlayer, UINT32* width, UINT32* height);
BOOL OemAvSetOmxPlayerVideoDisp(HAvPlayer hPlayer, UINT32 x, UINT32 y, UINT32 width, UINT32 height,
                                MediaRotateType rotate);
BOOL OemAvSetOmxPlayerVideoDispEx(HAvPlayer hPlayer, const AvPlayerDisplayInfo* info);
void OemAvDisplayVideoFrame(uint8_t* frame, uint32_t imageType, uint32_t width, uint32_t height,
                            uint32_t srcWidth, uint32_t srcHeight);
BOOL _AvIsActiveOmxVideoPlayer();
HAvPlayer _AvGetActiveOmxVideoPlayer();
BOOL _AvSaveOmxVideoPlayer(HAvPlayer hPlayer);
BOOL _AvRestoreOmxVideoPlayer();
BOOL _AvExistSaveOmxVideoPlayer();
BOOL _AvCheckSaveOmxVideoPlayer(HAvPlayer hPlayer);
BOOL _OemAvGetOmxVideoPlayerStarting();
void __OemAvSetVideoPlayerInfo(HAvPlayer hPlayer, UINT32 x, UINT32 y, UINT32 width, UINT32 height);
BOOL __OemAvOmxPlayerSupportResolution(UINT32 width, UINT32 height);
BOOL OemAvOmxVIdeoPlayerSendIndication(UINT16 event, HAvPlayer hPlayer, UINT32 parameter);
void OmxVideoPlayerEngineCallback(uint32_t hPlayer, MP_CBMSG_t msg, uintptr_t param1,
                                  uintptr_t param2);

extern const OemAvEngineOps gOmxVideoEngine;
// Enters the engine in the player port (OemAvRegisterEngine).
void OemAvRegisterOmxVideoPlayer();
