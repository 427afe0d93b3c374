// The streaming-player bridge: the playback engine the player port chooses
// for URLs and SDP files (a file handed to it whose content is not SDP is
// played as a local file). It drives the streaming player library, opens
// the packet-data bearer through the protocol manager for streamed
// content, sets the RTSP properties and request headers, maps every engine
// event, command completion, RTSP status and bearer event onto one
// indication for the application, and gives the clip its sound channel
// while it really plays. One streaming player at a time: creating one
// terminates the one that is active.
//
// Every entry returns TRUE or FALSE; outcomes reach the application as
// indications, at most one failure per playback and none once the
// application stopped it.
//
// Concurrency: the entries run in the AV manager's task, the engine
// callback on the library's task and the bearer callback on the protocol
// manager's delivery; they share the one record without a lock, and stop
// waits for the library's stop completion by polling.
//
// Relies on the player port (records, sound paths, muting), the streaming
// player library, the protocol manager, the telephony service's network
// information, the NV strings, the DRM queries of the AV manager and the
// clock.
#pragma once

#include "NvItemIds.h"
#include "OemAvPlayer.h"
#include "ProtoMgr.h"
#include "nexplayer/NexPlayer.h"

enum OemAvNexPlayerMediaType : UINT8 {
  OEM_NEX_PLAYER_MEDIA_NONE = 0,
  OEM_NEX_PLAYER_MEDIA_FILE = 1,
  OEM_NEX_PLAYER_MEDIA_FT = 2,
  OEM_NEX_PLAYER_MEDIA_PD = 3,
  OEM_NEX_PLAYER_MEDIA_RTSP = 4,
  OEM_NEX_PLAYER_MEDIA_BUF = 5,
};

// Tick times in ms (uTimeTerminate and uTimeStop: first the start, then
// the duration); uRebufferingCount a count.
struct OemNexPlayerStats {
  UINT32 uTimeCreate, uTimeOpenDone, uTimePlayCMDStart, uTimePlayCMDDone, uTimeBufferingStart,
      uTimeBufferingEnd, uTimeDecodeStartAudio, uTimeDecodeStartVideo, uTimeTerminate, uTimeStop,
      uRebufferingCount;
};

struct OemNexPlayerData {
  HAvPlayer hCurPlayer;  // -1 when none
  OemAvNexPlayerMediaType mediaType;
  HProtocol hProtoClient;  // -1 when not registered
  NEXPLAYERContentInfo nexClipInfo;
  UINT16 iStatus;        // the last indication sent
  const char* pUrlPath;  // into the player's record: the file name or the URL
  OemNexPlayerStats nexStreamingStats;
  UINT32 startTime;
  BOOL bInitialized, bStarted, bStopped, bGetClipInfo, bPlaying, bIsStreaming, bIsDrmFile,
      bErrorSentToApp;
  INT32 hVideoCanvas;  // HGC
};
extern OemNexPlayerData gNexPlayer;
extern BOOL bNexDisconnectOthernet;
extern HProtoAccount hNexProtoOtherAccount;

constexpr UINT32 OEM_NEX_MAX_WIDTH = 320;
constexpr UINT32 OEM_NEX_MAX_HEIGHT = 240;
constexpr UINT32 OEM_NEX_SEEK_END_MARGIN_MS = 1500;  // a seek this near the end goes back by it
constexpr int OEM_NEX_STOP_POLL_MS = 300;
constexpr int OEM_NEX_STOP_WAIT_MS = 5000;
constexpr UINT32 OEM_NEX_TAPI_CLIENT = 800;
constexpr int OEM_NEX_NV_UA_PROFILE_UMTS = NV_SI_UAPROF_3DINDICATION_URL;
constexpr int OEM_NEX_NV_UA_PROFILE_GSM = NV_SI_UAPROF_DEFAULT_URL;
constexpr int OEM_NEX_HEADER_LINE = 1024;

BOOL _OemAvNexPlayerCreate(HAvPlayer hPlayer, AvReadDataCallback read);
BOOL _OemAvNexPlayerStart(HAvPlayer hPlayer);
BOOL _OemAvNexPlayerStop(HAvPlayer hPlayer);
BOOL _OemAvNexPlayerPause(HAvPlayer hPlayer);
BOOL _OemAvNexPlayerResume(HAvPlayer hPlayer);
BOOL _OemAvNexPlayerTerminate(HAvPlayer hPlayer);
BOOL _OemAvNexPlayerJumpToTime(HAvPlayer hPlayer, UINT32 startTime);
UINT32 _OemAvNexPlayerGetCurrentLaptime(HAvPlayer hPlayer);
BOOL _OemAvNexPlayerGetVideoSize(HAvPlayer hPlayer, UINT32* width, UINT32* height);
BOOL _OemAvNexPlayerGetMetadata(HAvPlayer hPlayer, AvFileContentInfo* info);
BOOL _OemAvNexPlayerFastForward(HAvPlayer hPlayer, INT32 speed);
BOOL _OemAvNexPlayerFastReverse(HAvPlayer hPlayer, INT32 speed);
BOOL _OemAvNexPlayerIsActive();
HAvPlayer _OemAvNexPlayerGetHandle();
BOOL _OemAvNexPlayerSetVideoDisp(HAvPlayer hPlayer);
BOOL _OemAvNexPlayerSetVideoDispEx(HAvPlayer hPlayer);
BOOL _OemAvNexPlayerGetVideoDisp(HAvPlayer hPlayer);
BOOL _OemAvNexPlayerRecover(HAvPlayer hPlayer);
BOOL _OemAvNexPlayerUnRegisterDamHandle(INT32 handle);

// The callbacks the bridge registers.
void NexPlayerEngineCallback(uint32_t uEventID, uint32_t uParam1, uint32_t uParam2,
                             uint32_t uParam3, uint32_t uParam4, uint32_t uParam5);
void __OemAvNexPlayerProtocolCallback(ProtoEvent* pEvent);

// Inner steps, named as the bridge's own.
BOOL __OemAvNexPlayerSendEvent(UINT16 status, UINT32 errorType, const char* text = "  ");
OemAvNexPlayerMediaType __OemAvNexPlayerGetMediaType(HAvPlayer hPlayer);
BOOL __OemAvNexPlayerSupportResolution(UINT32 width, UINT32 height);
BOOL __OemAvNexPlayerCreateSoundPath(HAvPlayer hPlayer);
BOOL __OemAvNexPlayerDeleteSoundPath(HAvPlayer hPlayer);

extern const OemAvEngineOps gNexPlayerEngine;
// Enters the bridge in the player port (OemAvRegisterEngine).
void OemAvRegisterNexPlayer();
