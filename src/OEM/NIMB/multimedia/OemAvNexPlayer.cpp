// The streaming-player bridge (OemAvNexPlayer.h).
#include "OemAvNexPlayer.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "DevClk.h"
#include "DevSound.h"
#include "MemMgr.h"
#include "NvMgr.h"
#include "OemDevSound.h"
#include "OsAL.h"
#include "SysConfig.h"
#include "telsvc/TapiService.h"

OemNexPlayerData gNexPlayer = {-1,
                               OEM_NEX_PLAYER_MEDIA_NONE,
                               -1,
                               {},
                               AV_PLAYER_STATE_NONE,
                               nullptr,
                               {},
                               0,
                               FALSE,
                               FALSE,
                               FALSE,
                               FALSE,
                               FALSE,
                               FALSE,
                               FALSE,
                               FALSE,
                               -1};
BOOL bNexDisconnectOthernet = FALSE;
HProtoAccount hNexProtoOtherAccount = -1;

const OemAvEngineOps gNexPlayerEngine = {
    _OemAvNexPlayerCreate,
    _OemAvNexPlayerStart,
    _OemAvNexPlayerStop,
    _OemAvNexPlayerPause,
    _OemAvNexPlayerResume,
    _OemAvNexPlayerTerminate,
    _OemAvNexPlayerFastForward,
    _OemAvNexPlayerFastReverse,
    _OemAvNexPlayerJumpToTime,
    _OemAvNexPlayerGetCurrentLaptime,
    _OemAvNexPlayerGetMetadata,
    _OemAvNexPlayerGetVideoSize,
    nullptr,
};

void OemAvRegisterNexPlayer() { OemAvRegisterEngine(OEM_AV_NEX_PLAYER, &gNexPlayerEngine); }

namespace {

OemNexPlayerData& G = gNexPlayer;

UINT32 Tick() { return UINT32(ClkGetElapsedTime()); }

AvPlayerInfo* Info(HAvPlayer h) { return h >= 0 && h < AV_PLAYER_MAX ? avPlayerInfo[h] : nullptr; }

NEXPLAYERState LibState(HAvPlayer h) {
  NEXPLAYERState s = NEXPLAYER_STATE_NONE;
  NimbNexPlayer_GetState(h, &s);
  return s;
}

bool NotValid(HAvPlayer h) {
  NEXPLAYERState s = LibState(h);
  return s == NEXPLAYER_STATE_NONE || s == NEXPLAYER_STATE_CLOSED;
}

bool AudioOnly() { return G.nexClipInfo.VideoAudioContentType == 1; }
bool VideoOnly() { return G.nexClipInfo.VideoAudioContentType == 2; }

bool IsFailure(UINT16 s) {
  return (s >= AV_PLAYER_STATE_CREATE_FAIL && s <= AV_PLAYER_STATE_STREAMING_TIMEOUT) ||
         s == AV_PLAYER_STATE_DOWNLOAD_FAIL || s == AV_PLAYER_STATE_UNKNOWN_ERROR;
}

void PrintStats() {
  const OemNexPlayerStats& t = G.nexStreamingStats;
  auto after = [&](UINT32 v) { return v >= t.uTimeCreate ? v - t.uTimeCreate : 0; };
  SysDebugPrintf(AV_CODE, "==================== NexPlayer ====================\n");
  SysDebugPrintf(AV_CODE, " Create           : %u\n", 0u);
  SysDebugPrintf(AV_CODE, " OpenDone         : %u\n", after(t.uTimeOpenDone));
  SysDebugPrintf(AV_CODE, " PlayCMDStart     : %u\n", after(t.uTimePlayCMDStart));
  SysDebugPrintf(AV_CODE, " PlayCMDDone      : %u\n", after(t.uTimePlayCMDDone));
  if (G.mediaType == OEM_NEX_PLAYER_MEDIA_RTSP) {
    SysDebugPrintf(AV_CODE, " BufferingStart   : %u\n", after(t.uTimeBufferingStart));
    SysDebugPrintf(AV_CODE, " BufferingEnd     : %u\n", after(t.uTimeBufferingEnd));
    SysDebugPrintf(AV_CODE, " Total Bufefring  : %u\n",
                   t.uTimeBufferingEnd >= t.uTimeBufferingStart
                       ? t.uTimeBufferingEnd - t.uTimeBufferingStart
                       : 0);
    SysDebugPrintf(AV_CODE, " Total Streaming  : %u\n", after(t.uTimeDecodeStartVideo));
  }
  SysDebugPrintf(AV_CODE, " Total Stop Time  : %u\n", t.uTimeStop);
  SysDebugPrintf(AV_CODE, " Total Terminate  : %u\n", t.uTimeTerminate);
  SysDebugPrintf(AV_CODE, "===================================================\n");
}

// ---- The bearer ------------------------------------------------------------------------------

BOOL DestructProtocol() {
  if (G.hProtoClient == -1) {
    SysDebugPrintf(AV_CODE, "__OemAvNexPlayerDestructProtocol: Already stopped\n");
    return FALSE;
  }
  NimbNexPlayer_UnregisterProtoClient(G.hProtoClient);
  if (!ProtoStopNetwork(G.hProtoClient))
    SysDebugPrintf(AV_CODE, "__OemAvNexPlayerDestructProtocol: ProtoStopNetwork failed\n");
  if (!ProtoUnregisterClient(G.hProtoClient))
    SysDebugPrintf(AV_CODE, "__OemAvNexPlayerDestructProtocol: ProtoUnregisterClient failed (%u)\n",
                   SysGetLastError());
  G.hProtoClient = -1;
  hNexProtoOtherAccount = -1;
  return TRUE;
}

BOOL StopOtherNetwork(HProtoAccount account) {
  bNexDisconnectOthernet = FALSE;
  if (!ProtoBindAccount(G.hProtoClient, account)) {
    if (SysGetLastError() == PROTO_ERROR_INVALID_PARAM) {
      __OemAvNexPlayerSendEvent(AV_PLAYER_STATE_CREATE_FAIL, 0);
      return FALSE;
    }
    SysDebugPrintf(AV_CODE, "__OemAvNexPlayerStopOtherNetwork: ProtoBindAccount failed (%u)\n",
                   SysGetLastError());
  }
  bNexDisconnectOthernet = TRUE;
  if (!ProtoStopNetworkByAccount(account)) {
    __OemAvNexPlayerSendEvent(AV_PLAYER_STATE_CREATE_FAIL, 0);
    return FALSE;
  }
  return TRUE;
}

BOOL ConstructProtocol() {
  if (G.hProtoClient != -1) DestructProtocol();
  G.hProtoClient =
      ProtoRegisterClient(PROTO_EVENT_CLASS_BEARER, __OemAvNexPlayerProtocolCallback, "NexPlayer");
  if (G.hProtoClient == -1) {
    __OemAvNexPlayerSendEvent(AV_PLAYER_STATE_CONNECT_FAIL, AV_PLAYER_PROTO_ERROR_NO_SERVICE);
    return FALSE;
  }
  AvPlayerInfo* p = Info(G.hCurPlayer);
  UINT32 reason = AV_PLAYER_PROTO_ERROR_NO_SERVICE;
  if (p != nullptr && ProtoSetNetworkInfo(G.hProtoClient, p->inputMedia.hProtoAccount)) {
    if (ProtoStartNetwork(G.hProtoClient)) return TRUE;
    UINT32 err = SysGetLastError();
    if (err == PROTO_ERROR_ACTIVE_CONNECTIONS) {
      HProtoAccount active[3] = {-1, -1, -1};
      int count = 0;
      if (ProtoEnumerateActiveAccountHandles(active, 3, &count) && count > 0) {
        hNexProtoOtherAccount = active[0];
        StopOtherNetwork(active[0]);
        return TRUE;
      }
      reason = AV_PLAYER_PROTO_ERROR_ACTIVE_CONNECTIONS;
    } else if (err == PROTO_ERROR_MAX_CONNECTIONS) {
      reason = AV_PLAYER_PROTO_ERROR_MAX_CONNECTIONS;
    }
  }
  SysDebugPrintf(AV_CODE,
                 "__OemAvNexPlayerConstructProtocol: Failed to start Network, do the ProtoManager "
                 "I/F cleanup \n");
  DestructProtocol();
  __OemAvNexPlayerSendEvent(AV_PLAYER_STATE_CONNECT_FAIL, reason);
  return FALSE;
}

// ---- Open --------------------------------------------------------------------------------------

struct Property {
  UINT32 id, value;
};
constexpr Property kStreamingProperties[] = {
    {NEXPLAYER_PROPERTY_INITIAL_BUFFERING_DURATION, 5000},
    {NEXPLAYER_PROPERTY_RE_BUFFERING_DURATION, 5000},
    {NEXPLAYER_PROPERTY_KEEP_ALIVE_INTERVAL, 50000},
    {NEXPLAYER_PROPERTY_DATA_INACTIVITY_TIMEOUT, 60000},
    {NEXPLAYER_PROPERTY_RTSP_COMMAND_TIMEOUT, 30000},
    {NEXPLAYER_PROPERTY_PAUSE_SUPERVISION_TIMEOUT, 1800000},
    {NEXPLAYER_PROPERTY_SOCKET_CONNECTION_TIMEOUT, 10000},
    {NEXPLAYER_PROPERTY_RTSP_OPTIONS_SEND_MODE,
     NEXPLAYER_RTSP_OPTIONS_FIRST_PLAY | RTSP_EXTRA_OPTIONS_NOT_WAIT_RESPONSE},
    {NEXPLAYER_PROPERTY_KEEP_ALIVE_SEND_MODE, NEXPLAYER_KEEP_ALIVE_SEND_MODE_ALL_STATE},
    {NEXPLAYER_PROPERTY_RTP_PROBE_PACKET_SEND_MODE,
     NEXPLAYER_RTP_PROBE_SEND_MODE_BEFORE_FIRST_PLAY |
         NEXPLAYER_RTP_PROBE_SEND_MODE_TIMEOUT_EVERY_PLAY},
    {NEXPLAYER_PROPERTY_SUPPORT_RATE_ADAPTATION, 0},
};

void AddHeader(const char* name, const char* value, UINT32 methods) {
  char line[OEM_NEX_HEADER_LINE];
  std::snprintf(line, sizeof line, "%s: %s", name, value);
  if (NimbNexPlayer_AddRTSPHeaderFields(G.hCurPlayer, methods, line) != 0)
    SysDebugPrintf(AV_CODE, "__OemAvNexPlayerAddRTSPHeaderField: failed %s  = (%s)\n", name, value);
}

void SetRtspHeaders() {
  if (!TapiRegisterClient(OEM_NEX_TAPI_CLIENT, nullptr, TRUE)) {
    SysDebugPrintf(AV_CODE, "__OemAvNexPlayerSetRTSPHeaders: Tapi Register is Failed! \n");
    return;
  }
  TapiNetworkInfo net;
  std::memset(&net, 0, sizeof net);
  BOOL got = TapiGetNetworkInfo(&net);
  if (!TapiUnregisterClient(OEM_NEX_TAPI_CLIENT, nullptr, TRUE) || !got) return;
  // The user-agent profile of the network's kind; none on another network.
  char profile[256] = "";
  if (net.systemId.systemType == TAPI_SYSTEM_UMTS)
    NvGetString(OEM_NEX_NV_UA_PROFILE_UMTS, profile);
  else if (net.systemId.systemType == TAPI_SYSTEM_GSM)
    NvGetString(OEM_NEX_NV_UA_PROFILE_GSM, profile);
  char agent[256] = "";
  SysGetUAString(agent);
  // Without a profile (a network neither UMTS nor GSM) the header is left out
  // rather than sent empty.
  if (profile[0] != 0) AddHeader("x-wap-profile", profile, NEXPLAYER_RTSP_METHOD_DESCRIBE);
  AddHeader("User-Agent", agent, NEXPLAYER_RTSP_METHOD_ALL);
  AddHeader("Accept-Encoding", "compress, gzip", NEXPLAYER_RTSP_METHOD_DESCRIBE);
}

BOOL Open() {
  UINT32 r;
  if (G.mediaType == OEM_NEX_PLAYER_MEDIA_FILE) {
    r = NimbNexPlayer_LocalPlayOpen(G.hCurPlayer, G.pUrlPath, 0);
  } else if (G.mediaType == OEM_NEX_PLAYER_MEDIA_RTSP) {
    for (const Property& prop : kStreamingProperties)
      NimbNexPlayer_SetProperties(G.hCurPlayer, prop.id, prop.value);
    SetRtspHeaders();
    r = NimbNexPlayer_StreamingPlayOpen(G.hCurPlayer, G.pUrlPath);
  } else {
    return FALSE;
  }
  if (r != 0)
    SysDebugPrintf(AV_CODE, "__OemAvNexPlayerOpen: NexPlayer_Open(%d) Fail (0x%x)!\n", G.hCurPlayer,
                   r);
  return TRUE;
}

// ---- Engine callbacks ---------------------------------------------------------------------------

UINT16 FailureStatus() {
  return G.bStarted       ? AV_PLAYER_STATE_PLAY_FAIL
         : G.bInitialized ? AV_PLAYER_STATE_CREATE_FAIL
                          : AV_PLAYER_STATE_UNKNOWN_ERROR;
}

struct RtspReason {
  UINT32 status, reason;
};
constexpr RtspReason kRtspReasons[] = {
    {400, AV_PLAYER_ERROR_BAD_REQUEST},    {401, AV_PLAYER_ERROR_NOT_AUTHORIZED},
    {403, AV_PLAYER_ERROR_FORBIDDEN},      {404, AV_PLAYER_ERROR_CONTENT_NOT_FOUND},
    {408, AV_PLAYER_ERROR_SERVER_TIMEOUT}, {453, AV_PLAYER_ERROR_UNSUPPORTED_VIDEO},
    {454, AV_PLAYER_ERROR_NO_SESSION_ID},  {459, AV_PLAYER_ERROR_AGGREGATE_OP_NOT_ALLOWED},
    {461, AV_PLAYER_ERROR_BAD_TRANSPORT},
};

void ErrorPath(uint32_t code, uint32_t rtspStatus) {
  UINT16 status = FailureStatus();
  switch (code) {
    case NEXPLAYER_ERROR_NOT_SUPPORT_AUDIO_CODEC:
      __OemAvNexPlayerSendEvent(status, AV_PLAYER_ERROR_UNSUPPORTED_AUDIO);
      return;
    case NEXPLAYER_ERROR_NOT_SUPPORT_VIDEO_CODEC:
      __OemAvNexPlayerSendEvent(status, AV_PLAYER_ERROR_UNSUPPORTED_VIDEO);
      return;
    case NEXPLAYER_ERROR_INVALID_CODEC:
    case NEXPLAYER_ERROR_CODEC:
      __OemAvNexPlayerSendEvent(status, AV_PLAYER_ERROR_BAD_CONTENT);
      return;
    case NEXPLAYER_ERROR_PROTOCOL_RTSP_SEND_FAIL:
      return;
    case NEXPLAYER_ERROR_PROTOCOL_RTSP_INVALID_RESPONSE:
      for (const RtspReason& r : kRtspReasons)
        if (r.status == rtspStatus) {
          __OemAvNexPlayerSendEvent(status, r.reason);
          return;
        }
      __OemAvNexPlayerSendEvent(AV_PLAYER_STATE_UNKNOWN_ERROR, 0);
      return;
    default:
      if (code > NEXPLAYER_ERROR_PROTOCOL_BASE)
        __OemAvNexPlayerSendEvent(status, AV_PLAYER_ERROR_CONNECTION_LOST,
                                  "protocol related errors");
      return;
  }
}

void CommandSuccess(uint32_t command) {
  AvPlayerInfo* p = Info(G.hCurPlayer);
  OemNexPlayerStats& t = G.nexStreamingStats;
  switch (command) {
    case NEXPLAYER_ASYNC_CMD_OPEN_LOCAL:
    case NEXPLAYER_ASYNC_CMD_OPEN_STREAMING:
    case NEXPLAYER_ASYNC_CMD_OPEN_DVBH:
      t.uTimeOpenDone = Tick();
      if (NimbNexPlayer_GetInfo(G.hCurPlayer, &G.nexClipInfo) == 0 && p != nullptr) {
        p->inputMedia.time = G.nexClipInfo.TotalPlayTime;
        if (AudioOnly()) p->inputMedia.hVideoCanvas = -1;
        if (G.nexClipInfo.Width != 0 && G.nexClipInfo.Height != 0) {
          G.bGetClipInfo = TRUE;
          if (!__OemAvNexPlayerSupportResolution(G.nexClipInfo.Width, G.nexClipInfo.Height)) return;
        }
      }
      __OemAvNexPlayerSendEvent(AV_PLAYER_STATE_CREATED, G.nexClipInfo.VideoAudioContentType);
      return;
    case NEXPLAYER_ASYNC_CMD_START_LOCAL:
    case NEXPLAYER_ASYNC_CMD_START_STREAMING:
    case NEXPLAYER_ASYNC_CMD_START_DVBH: {
      t.uTimeDecodeStartAudio = t.uTimePlayCMDDone = t.uTimeDecodeStartVideo = Tick();
      PrintStats();
      if (!VideoOnly()) __OemAvNexPlayerCreateSoundPath(G.hCurPlayer);
      if (!AudioOnly()) {
        NEXPLAYERContentInfo before = G.nexClipInfo;
        if (NimbNexPlayer_GetInfo(G.hCurPlayer, &G.nexClipInfo) == 0 &&
            (before.Width != G.nexClipInfo.Width || before.Height != G.nexClipInfo.Height)) {
          if (!__OemAvNexPlayerSupportResolution(G.nexClipInfo.Width, G.nexClipInfo.Height)) return;
          __OemAvNexPlayerSendEvent(AV_PLAYER_STATE_UPDATE_MEDIA_INFO,
                                    AV_PLAYER_ERROR_FRAME_RESOLUTION_CHANGED);
        }
      }
      G.bPlaying = TRUE;
      __OemAvNexPlayerSendEvent(AV_PLAYER_STATE_PLAYING, 0);
      return;
    }
    case NEXPLAYER_ASYNC_CMD_STOP:
      G.bPlaying = FALSE;
      t.uTimeStop = Tick() - t.uTimeStop;
      __OemAvNexPlayerSendEvent(AV_PLAYER_STATE_STOPPED, 0);
      return;
    case NEXPLAYER_ASYNC_CMD_PAUSE:
      if (p != nullptr && p->hSndChannel != -1 && OemSndDeleteChannel(p->hSndChannel))
        p->hSndChannel = -1;
      __OemAvNexPlayerSendEvent(AV_PLAYER_STATE_PAUSED, 0);
      return;
    case NEXPLAYER_ASYNC_CMD_RESUME:
      __OemAvNexPlayerCreateSoundPath(G.hCurPlayer);
      __OemAvNexPlayerSendEvent(AV_PLAYER_STATE_PLAYING, 0);
      return;
    case NEXPLAYER_ASYNC_CMD_SEEK:
    case NEXPLAYER_ASYNC_CMD_FORWARD:
    case NEXPLAYER_ASYNC_CMD_BACKWARD:
      if (command == NEXPLAYER_ASYNC_CMD_SEEK) __OemAvNexPlayerCreateSoundPath(G.hCurPlayer);
      if (G.mediaType == OEM_NEX_PLAYER_MEDIA_RTSP)
        SysDebugPrintf(AV_CODE, "We don't need to send PLAYING evt !\n");
      else
        __OemAvNexPlayerSendEvent(AV_PLAYER_STATE_PLAYING, 0);
      return;
    default:
      return;
  }
}

void CommandFailure(uint32_t command, uint32_t result) {
  switch (command) {
    case NEXPLAYER_ASYNC_CMD_OPEN_LOCAL:
    case NEXPLAYER_ASYNC_CMD_OPEN_STREAMING:
    case NEXPLAYER_ASYNC_CMD_OPEN_DVBH:
      G.nexStreamingStats.uTimeOpenDone = Tick();
      __OemAvNexPlayerSendEvent(AV_PLAYER_STATE_CREATE_FAIL,
                                result == NEXPLAYER_ERROR_PROTOCOL_SOCKET_CONNECT
                                    ? UINT32(AV_PLAYER_ERROR_CONNECTION_FAIL)
                                    : 0u);
      return;
    case NEXPLAYER_ASYNC_CMD_START_LOCAL:
    case NEXPLAYER_ASYNC_CMD_START_STREAMING:
    case NEXPLAYER_ASYNC_CMD_START_DVBH:
      __OemAvNexPlayerSendEvent(AV_PLAYER_STATE_PLAY_FAIL, 0);
      return;
    case NEXPLAYER_ASYNC_CMD_STOP:
      __OemAvNexPlayerSendEvent(AV_PLAYER_STATE_STOP_FAIL, 0);
      return;
    case NEXPLAYER_ASYNC_CMD_PAUSE:
      __OemAvNexPlayerSendEvent(AV_PLAYER_STATE_PAUSE_FAIL, 0);
      return;
    case NEXPLAYER_ASYNC_CMD_RESUME:
      __OemAvNexPlayerSendEvent(AV_PLAYER_STATE_RESUME_FAIL, 0);
      return;
    case NEXPLAYER_ASYNC_CMD_SEEK:
    case NEXPLAYER_ASYNC_CMD_FORWARD:
    case NEXPLAYER_ASYNC_CMD_BACKWARD:
      __OemAvNexPlayerSendEvent(AV_PLAYER_STATE_PAUSED, 0, "AV_PLAYER_STATE_SEEK_FAIL");
      return;
    default:
      __OemAvNexPlayerSendEvent(AV_PLAYER_STATE_UNKNOWN_ERROR, 0);
      return;
  }
}

void MuteIfChannel(HAvPlayer h) {
  AvPlayerInfo* p = Info(h);
  if (p != nullptr && p->hSndChannel != -1) __OemAvOutputMute(h);
}

// The protocol manager's errors a bearer event can carry, with the reason
// the application hears and the name the trace gives.
struct ProtoFailure {
  INT32 error;
  UINT32 reason;
  const char* name;
};
constexpr ProtoFailure kProtoFailures[] = {
    {PROTO_ERROR_NO_SERVICE, AV_PLAYER_PROTO_ERROR_NO_SERVICE, "PROTO_ERROR_NO_SERVICE"},
    {PROTO_ERROR_INVALID_PARAM, AV_PLAYER_PROTO_ERROR_INVALID_PARAM, "PROTO_ERROR_INVALID_PARAM"},
    {PROTO_ERROR_INVALID_APN, AV_PLAYER_PROTO_ERROR_INVALID_APN, "PROTO_ERROR_INVALID_APN"},
    {PROTO_ERROR_INVALID_OP_MODE, AV_PLAYER_PROTO_ERROR_INVALID_OP_MODE,
     "PROTO_ERROR_INVALID_OP_MODE"},
    {PROTO_ERROR_INVALID_PROTO_TYPE, AV_PLAYER_PROTO_ERROR_INVALID_PROTO_TYPE,
     "PROTO_ERROR_INVALID_PROTO_TYPE"},
    {PROTO_ERROR_INVALID_SERVICE_DOMAIN, AV_PLAYER_PROTO_ERROR_INVALID_SERVICE_DOMAIN,
     "PROTO_ERROR_INVALID_SERVICE_DOMAIN"},
    {PROTO_ERROR_AUTHENTICATION_FAILED, AV_PLAYER_PROTO_ERROR_AUTHENTICATION_FAILED,
     "PROTO_ERROR_AUTHENTICATION_FAILED"},
    {PROTO_ERROR_TIMEOUT, AV_PLAYER_PROTO_ERROR_TIMEOUT, "PROTO_ERROR_TIMEOUT"},
    {PROTO_ERROR_NO_RESOURCE, AV_PLAYER_PROTO_ERROR_NO_RESOURCE, "PROTO_ERROR_NO_RESOURCE"},
    {PROTO_ERROR_INVALID_CONTEXT_ID, AV_PLAYER_PROTO_ERROR_INVALID_CONTEXT_ID,
     "PROTO_ERROR_INVALID_CONTEXT_ID"},
};

// Any other error is sent with reason 0.
const ProtoFailure& ProtoFailureOf(INT32 error) {
  static constexpr ProtoFailure kOther = {0, 0, "PROTO_ERROR_OTHER"};
  for (const ProtoFailure& f : kProtoFailures)
    if (f.error == error) return f;
  return kOther;
}

}  // namespace

// ---- Indications
// ---------------------------------------------------------------------------------

BOOL __OemAvNexPlayerSendEvent(UINT16 status, UINT32 errorType, const char* text) {
  AvPlayerInfo* p = Info(G.hCurPlayer);
  if (p == nullptr || !p->bUsed) {
    SysDebugPrintf(AV_CODE,
                   "__OemAvNexPlayerSendEvent : gNexPlayer.hCurPlayer(%d), don't need to send "
                   "message.\n",
                   G.hCurPlayer);
    return FALSE;
  }
  if (status == G.iStatus && status != AV_PLAYER_STATE_BUFFERING &&
      status != AV_PLAYER_STATE_DOWNLOADING) {
    SysDebugPrintf(AV_CODE, "__OemAvNexPlayerSendEvent : %s again, not sent (%s)\n",
                   AvPlayerStateName(status), text);
    return FALSE;
  }
  G.iStatus = status;
  p->playerState = status;
  SysDebugPrintf(AV_CODE, "__OemAvNexPlayerSendEvent : %s (%u) %s\n", AvPlayerStateName(status),
                 errorType, text);
  const bool handler = p->eventListener.type == AV_PLAYER_LISTENER_TYPE_EVENT_HANDLER;
  if (IsFailure(status)) {
    if (G.bErrorSentToApp || G.bStopped) return FALSE;
    if (handler)
      AvSendPlayerAppEvent(G.hCurPlayer, HEventHandler(p->eventListener.listener), p->playerState,
                           errorType, p->inputMedia.userParam);
    G.bErrorSentToApp = TRUE;
    return TRUE;
  }
  if (status == AV_PLAYER_STATE_ENDOFCLIP && !handler) {
    AvSendPlayerEvent(G.hCurPlayer, 0, G.hCurPlayer, p->inputMedia.userParam);
    return TRUE;
  }
  AvSendPlayerAppEvent(G.hCurPlayer, HEventHandler(p->eventListener.listener), p->playerState,
                       errorType, p->inputMedia.userParam);
  return TRUE;
}

// ---- Media type, resolution, sound -----------------------------------------------------------

OemAvNexPlayerMediaType __OemAvNexPlayerGetMediaType(HAvPlayer h) {
  AvPlayerInfo* p = Info(h);
  if (p == nullptr) return OEM_NEX_PLAYER_MEDIA_NONE;
  if (p->inputMedia.type == AV_PLAYER_FILE) {
    const char* name = p->inputMedia.data.szFileName;
    if (name[0] == 0) {
      SysDebugPrintf(AV_CODE, "__OemAvNexPlayerGetMediaType: Invalid file path\n");
      return OEM_NEX_PLAYER_MEDIA_NONE;
    }
    char ext[10] = "";
    if (AvIsDRMFile(name)) {
      if (!AvGetFileExtFromDRMFile(name, ext, sizeof ext - 1)) return OEM_NEX_PLAYER_MEDIA_NONE;
      G.bIsDrmFile = TRUE;
    } else {
      const char* dot = std::strrchr(name, '.');
      const char* slash = std::strrchr(name, '/');
      if (dot == nullptr || (slash != nullptr && dot < slash)) return OEM_NEX_PLAYER_MEDIA_NONE;
      std::snprintf(ext, sizeof ext, "%s", dot + 1);
      G.bIsDrmFile = FALSE;
    }
    if (ext[0] == 0) return OEM_NEX_PLAYER_MEDIA_NONE;
    G.pUrlPath = name;
    bool sdp = std::strlen(ext) == 3 && std::toupper((unsigned char)ext[0]) == 'S' &&
               std::toupper((unsigned char)ext[1]) == 'D' &&
               std::toupper((unsigned char)ext[2]) == 'P';
    return sdp ? OEM_NEX_PLAYER_MEDIA_RTSP : OEM_NEX_PLAYER_MEDIA_FILE;
  }
  if (p->inputMedia.type == AV_PLAYER_URL) {
    const char* url = p->inputMedia.data.szURL;
    if (url[0] == 0) return OEM_NEX_PLAYER_MEDIA_NONE;
    if (strncasecmp(url, "http", 4) == 0) {
      SysDebugPrintf(AV_CODE, "http link is not supported\n");
      return OEM_NEX_PLAYER_MEDIA_NONE;
    }
    G.pUrlPath = url;
    return OEM_NEX_PLAYER_MEDIA_RTSP;
  }
  return OEM_NEX_PLAYER_MEDIA_NONE;
}

BOOL __OemAvNexPlayerSupportResolution(UINT32 width, UINT32 height) {
  if (width <= OEM_NEX_MAX_WIDTH && height <= OEM_NEX_MAX_HEIGHT) return TRUE;
  SysDebugPrintf(AV_CODE, "__OemAvNexPlayerSupportResolution:: Returning FALSE !!!\n");
  __OemAvNexPlayerSendEvent(AV_PLAYER_STATE_PLAY_FAIL, AV_PLAYER_ERROR_UNSUPPORTED_DISPLAY_SIZE);
  return FALSE;
}

BOOL __OemAvNexPlayerCreateSoundPath(HAvPlayer h) {
  AvPlayerInfo* p = Info(h);
  if (p == nullptr) return FALSE;
  SndPathType type;
  switch (G.nexClipInfo.AudioCodecType) {
    case 22:
    case 64:
    case 65:
    case 103:
    case 218:
      type = SND_TYPE_AAC;
      break;
    case 107:
    case 363:
      type = SND_TYPE_MP3;
      break;
    case 187:
      type = SND_TYPE_WMA;
      break;
    case 208:
    case 209:
    case 210:
    case 225:
      type = SND_TYPE_AMR;
      break;
    case 212:
      type = SND_TYPE_AMR_WB;
      break;
    default:
      type = SND_TYPE_NONE;
      break;
  }
  p->sndPathType = type;
  HSndChannel ch = -1;
  if (type != SND_TYPE_NONE) {
    SndInputParam in = {};
    in.type = type;
    in.volume = {p->volumeLevel.left, p->volumeLevel.right, 0};
    in.sndOutDevPath = SndOutDevPath(p->inputMedia.sndOutDevPath);
    in.hAvPlayer = h;
    in.sndMute = {p->mute.inDevMute, p->mute.outDevMute};
    in.bExDevDisabled = FALSE;
    ch = OemSndCreateChannel(in);
  }
  p->hSndChannel = ch;
  if (ch == -1) {
    SysDebugPrintf(AV_CODE,
                   "__OemAvNexPlayerCreateSoundPath: No sound channel created. Video only clip\n");
    return FALSE;
  }
  __OemAvOutputUnMute(h);
  return TRUE;
}

BOOL __OemAvNexPlayerDeleteSoundPath(HAvPlayer h) {
  AvPlayerInfo* p = Info(h);
  if (p == nullptr || p->hSndChannel == -1) return FALSE;
  __OemAvOutputMute(h);
  if (OemSndDeleteChannel(p->hSndChannel)) p->hSndChannel = -1;
  return TRUE;
}

// ---- Callbacks ---------------------------------------------------------------------------------

void NexPlayerEngineCallback(uint32_t event, uint32_t p1, uint32_t p2, uint32_t p3, uint32_t,
                             uint32_t) {
  OemNexPlayerStats& t = G.nexStreamingStats;
  switch (event) {
    case NEXPLAYER_EVENT_ENDOFCONTENT:
      __OemAvNexPlayerDeleteSoundPath(G.hCurPlayer);
      __OemAvNexPlayerSendEvent(AV_PLAYER_STATE_ENDOFCLIP, 0);
      return;
    case NEXPLAYER_EVENT_ERROR:
    case NEXPLAYER_EVENT_DESCRIBE:
    case NEXPLAYER_EVENT_SETUP:
      ErrorPath(p1, p3);
      return;
    case NEXPLAYER_EVENT_DEBUGINFO:
      if (p1 == 0) SysDebugPrintf(AV_CODE, "NexPlayer debug (%u): %s\n", p3, "(text)");
      (void)p2;
      return;
    case NEXPLAYER_EVENT_ASYNC_CMD_COMPLETE:
      if (p2 <= 1)
        CommandSuccess(p1);
      else
        CommandFailure(p1, p2);
      return;
    case NEXPLAYER_EVENT_RTSP_COMMAND_TIMEOUT:
    case NEXPLAYER_EVENT_PAUSE_SUPERVISION_TIMEOUT:
    case NEXPLAYER_EVENT_DATA_INACTIVITY_TIMEOUT:
      __OemAvNexPlayerSendEvent(AV_PLAYER_STATE_STREAMING_TIMEOUT, AV_PLAYER_ERROR_CONNECTION_LOST);
      return;
    case NEXPLAYER_EVENT_BUFFERINGBEGIN:
      t.uTimeBufferingStart = Tick();
      __OemAvNexPlayerDeleteSoundPath(G.hCurPlayer);
      return;
    case NEXPLAYER_EVENT_BUFFERINGEND:
      t.uTimeBufferingEnd = Tick();
      if (G.bPlaying) {
        __OemAvNexPlayerCreateSoundPath(G.hCurPlayer);
        __OemAvNexPlayerSendEvent(AV_PLAYER_STATE_PLAYING, 0);
        ++t.uRebufferingCount;
      }
      return;
    case NEXPLAYER_EVENT_BUFFERING:
      __OemAvNexPlayerSendEvent(AV_PLAYER_STATE_BUFFERING, p2);
      return;
    case NEXPLAYER_EVENT_CONNECTTOSERVER:
      SysDebugPrintf(AV_CODE, "NexPlayerEngineCallback : connecting to the server\n");
      return;
    default:
      SysDebugPrintf(AV_CODE, "NexPlayerEngineCallback : unknown event from Nex player \n");
      return;
  }
}

void __OemAvNexPlayerProtocolCallback(ProtoEvent* e) {
  if (e == nullptr) return;
  if (e->errorCode != 0) {
    const ProtoFailure& f = ProtoFailureOf(e->errorCode);
    SysDebugPrintf(AV_CODE, "__OemAvNexPlayerNetworkCallback: %s (%d)\n", f.name, e->errorCode);
    __OemAvNexPlayerSendEvent(AV_PLAYER_STATE_CONNECT_FAIL, f.reason);
    return;
  }
  switch (e->type) {
    case PROTO_BEARER_STARTED:
      NimbNexPlayer_RegisterProtoClient(G.hProtoClient);
      bNexDisconnectOthernet = FALSE;
      Open();
      __OemAvNexPlayerSendEvent(AV_PLAYER_STATE_CONNECTED, 0);
      return;
    case PROTO_BEARER_STOPPING:
      if (bNexDisconnectOthernet) return;
      // Another application has taken the packet-data network.
      NimbNexPlayer_UnregisterProtoClient(G.hProtoClient);
      __OemAvNexPlayerSendEvent(AV_PLAYER_STATE_PLAY_FAIL, AV_PLAYER_ERROR_CONNECTION_LOST);
      return;
    case PROTO_BEARER_STOPPED:
      if (hNexProtoOtherAccount != -1 && e->param == UINT32(hNexProtoOtherAccount)) {
        ProtoUnbindAccount(G.hProtoClient, hNexProtoOtherAccount);
        hNexProtoOtherAccount = -1;
        if (!ProtoStartNetwork(G.hProtoClient)) {
          SysDebugPrintf(AV_CODE,
                         "__OemAvNexPlayerNetworkCallback: Protocol can't start by "
                         "HProtoClient(%d).\n",
                         G.hProtoClient);
          __OemAvNexPlayerSendEvent(AV_PLAYER_STATE_CREATE_FAIL, 0);
        }
        return;
      }
      if (G.hProtoClient != -1) {
        if (!ProtoUnregisterClient(G.hProtoClient))
          SysDebugPrintf(AV_CODE, "__AvProtocolInd: ProtoUnregister failed = %u\n",
                         SysGetLastError());
        NimbNexPlayer_UnregisterProtoClient(G.hProtoClient);
        G.hProtoClient = -1;
      }
      return;
    default:
      SysDebugPrintf(AV_CODE,
                     "__OemAvNexPlayerNetworkCallback: Unexpected event in OEM of Player\n");
      return;
  }
}

// ---- Entries
// -------------------------------------------------------------------------------------

BOOL _OemAvNexPlayerCreate(HAvPlayer h, AvReadDataCallback) {
  if (G.bInitialized) {
    SysDebugPrintf(AV_CODE, "_OemAvNexPlayerCreate:: Terminate active Player %d (Current::%d)\n",
                   G.hCurPlayer, h);
    _OemAvNexPlayerTerminate(G.hCurPlayer);
  }
  G = OemNexPlayerData{};
  G.hCurPlayer = -1;
  G.hProtoClient = -1;
  G.hVideoCanvas = -1;
  G.iStatus = AV_PLAYER_STATE_NONE;
  hNexProtoOtherAccount = -1;
  G.nexStreamingStats.uTimeCreate = Tick();
  G.hCurPlayer = h;
  G.mediaType = __OemAvNexPlayerGetMediaType(h);
  if (G.mediaType == OEM_NEX_PLAYER_MEDIA_RTSP) {
    G.bIsStreaming = TRUE;
  } else if (G.mediaType == OEM_NEX_PLAYER_MEDIA_NONE) {
    __OemAvNexPlayerSendEvent(AV_PLAYER_STATE_CREATE_FAIL, AV_PLAYER_ERROR_UNSUPPORTED_VIDEO);
    return FALSE;
  }
  AvPlayerInfo* p = Info(h);
  G.bInitialized = TRUE;
  G.hVideoCanvas = p->inputMedia.hVideoCanvas;
  UINT32 r = NimbNexPlayer_Create(h, NexPlayerEngineCallback, G.hVideoCanvas);
  if (r != 0) {
    SysDebugPrintf(AV_CODE, "_OemAvNexPlayerCreate: NexPlayer_Create(%d) Fail (0x%x)!\n", h, r);
    return FALSE;
  }
  NimbNexPlayer_RegisterDebugInfoCallBackFunc(h, NexPlayerEngineCallback);
  if (G.bIsStreaming)
    ConstructProtocol();
  else
    Open();
  return TRUE;
}

BOOL _OemAvNexPlayerStart(HAvPlayer h) {
  if (NotValid(h)) {
    SysDebugPrintf(AV_CODE, "OemAvNexPlayerStart : nex player state is not valid.\n");
    return FALSE;
  }
  if (LibState(h) == NEXPLAYER_STATE_PLAY) SysDebugPrintf(AV_CODE, "already playing\n");
  AvPlayerInfo* p = Info(h);
  G.bStarted = TRUE;
  G.bStopped = FALSE;
  UINT32 r;
  if (G.mediaType == OEM_NEX_PLAYER_MEDIA_FILE)
    r = NimbNexPlayer_LocalPlayStart(h, p->inputMedia.hVideoCanvas);
  else if (G.mediaType == OEM_NEX_PLAYER_MEDIA_RTSP)
    r = NimbNexPlayer_StreamingPlayStart(h, p->inputMedia.hVideoCanvas);
  else
    return FALSE;
  if (r != 0) SysDebugPrintf(AV_CODE, "OemAvNexPlayerStart: start failed (0x%x)\n", r);
  G.nexStreamingStats.uTimePlayCMDStart = Tick();
  return TRUE;
}

BOOL _OemAvNexPlayerStop(HAvPlayer h) {
  G.nexStreamingStats.uTimeStop = Tick();
  if (NotValid(h)) {
    SysDebugPrintf(AV_CODE, "OemAvNexPlayerStop : nex player state is not valid.\n");
    return FALSE;
  }
  if (LibState(h) == NEXPLAYER_STATE_STOP) SysDebugPrintf(AV_CODE, "already stopped\n");
  if (G.mediaType != OEM_NEX_PLAYER_MEDIA_FILE && G.mediaType != OEM_NEX_PLAYER_MEDIA_FT &&
      G.mediaType != OEM_NEX_PLAYER_MEDIA_RTSP) {
    SysDebugPrintf(AV_CODE, "Invalid Media Type(%d)\n", G.mediaType);
    return FALSE;
  }
  AvPlayerInfo* cur = Info(G.hCurPlayer);
  if (cur != nullptr) cur->inputMedia.hVideoCanvas = -1;
  MuteIfChannel(h);
  G.bStarted = FALSE;
  G.bStopped = TRUE;
  if (NimbNexPlayer_Stop(h) != 0) return FALSE;
  // OsSleep takes kernel ticks.
  for (int slept = 0; G.bPlaying && slept < OEM_NEX_STOP_WAIT_MS; slept += OEM_NEX_STOP_POLL_MS)
    OsSleep(OEM_NEX_STOP_POLL_MS * 1024 / 1000);
  SysDebugPrintf(AV_CODE, "_OemAvNexPlayerStop: Stop Success!\n");
  return TRUE;
}

BOOL _OemAvNexPlayerPause(HAvPlayer h) {
  if (NotValid(h)) return FALSE;
  if (LibState(h) == NEXPLAYER_STATE_PAUSE) SysDebugPrintf(AV_CODE, "warning:: already paused\n");
  if (!VideoOnly()) __OemAvOutputMute(h);
  return NimbNexPlayer_Pause(h) == 0;
}

BOOL _OemAvNexPlayerResume(HAvPlayer h) {
  if (NotValid(h)) return FALSE;
  if (LibState(h) == NEXPLAYER_STATE_PLAY) SysDebugPrintf(AV_CODE, "already playing\n");
  if (!VideoOnly()) __OemAvOutputUnMute(h);
  return NimbNexPlayer_Resume(h) == 0;
}

BOOL _OemAvNexPlayerTerminate(HAvPlayer h) {
  OemNexPlayerStats& t = G.nexStreamingStats;
  t.uTimeTerminate = Tick();
  if (G.mediaType == OEM_NEX_PLAYER_MEDIA_FT)
    SysDebugPrintf(AV_CODE, "STOP Download fasttrack (URL:%s)\n",
                   G.pUrlPath != nullptr ? G.pUrlPath : "");
  if (!G.bStopped) {
    SysDebugPrintf(AV_CODE, "_OemAvNexPlayerTerminate: Stop should be called for hPlayer(%d) \n",
                   h);
    G.bStopped = TRUE;
    G.bStarted = FALSE;
    if (!_OemAvNexPlayerStop(h)) SysDebugPrintf(AV_CODE, "_OemAvNexPlayerTerminate: stop failed\n");
  }
  if (NimbNexPlayer_Destroy(h) != 0) return FALSE;
  if (G.hProtoClient != -1) DestructProtocol();
  __OemAvNexPlayerSendEvent(AV_PLAYER_STATE_CLOSED, 0);
  G.bGetClipInfo = FALSE;
  G.iStatus = AV_PLAYER_STATE_NONE;
  G.bPlaying = FALSE;
  G.bStopped = TRUE;
  G.bStarted = FALSE;
  G.bInitialized = FALSE;
  G.hCurPlayer = -1;
  G.hProtoClient = -1;
  t.uTimeTerminate = Tick() - t.uTimeTerminate;
  PrintStats();
  return TRUE;
}

BOOL _OemAvNexPlayerJumpToTime(HAvPlayer h, UINT32 startTime) {
  if (NotValid(h)) return FALSE;
  // The port passes ms unsigned; a negative request arrives wrapped.
  INT32 asked = INT32(startTime);
  UINT32 ms = asked < 0 ? 0 : UINT32(asked);
  UINT32 total = G.nexClipInfo.TotalPlayTime;
  if (total >= OEM_NEX_SEEK_END_MARGIN_MS && ms > total - OEM_NEX_SEEK_END_MARGIN_MS)
    ms -= OEM_NEX_SEEK_END_MARGIN_MS;
  uint32_t position = 0;
  UINT32 r = NimbNexPlayer_Seek(h, ms, &position);
  if (r != 0) {
    SysDebugPrintf(AV_CODE, "_OemAvNexPlayerJumpToTime: NexPlayer_Seek Fail (0x%x)!\n", r);
    return FALSE;
  }
  return TRUE;
}

UINT32 _OemAvNexPlayerGetCurrentLaptime(HAvPlayer h) {
  if (NotValid(h)) return 0;
  uint32_t ms = 0;
  if (NimbNexPlayer_GetTimeStamp(h, &ms) != 0) return 0;  // no time stamp: the start
  return ms / 1000;
}

BOOL _OemAvNexPlayerGetVideoSize(HAvPlayer, UINT32* width, UINT32* height) {
  if (width != nullptr) *width = G.nexClipInfo.Width;
  if (height != nullptr) *height = G.nexClipInfo.Height;
  return TRUE;
}

BOOL _OemAvNexPlayerGetMetadata(HAvPlayer h, AvFileContentInfo* info) {
  if (NotValid(h) || info == nullptr) {
    SysDebugPrintf(AV_CODE, "OemAvNexPlayerGetMetadata:  state not valid \n");
    return FALSE;
  }
  NimbNexPlayer_GetInfo(h, &G.nexClipInfo);
  info->duration = G.nexClipInfo.TotalPlayTime;
  info->width = G.nexClipInfo.Width;
  info->height = G.nexClipInfo.Height;
  if (G.nexClipInfo.szTitle != nullptr) {
    info->titleLen = UINT32(std::strlen(G.nexClipInfo.szTitle));
    if (info->titleLen > 0) {
      char* copy = static_cast<char*>(MemAlloc(info->titleLen + 1));
      if (copy != nullptr) {
        std::memcpy(copy, G.nexClipInfo.szTitle, info->titleLen);
        copy[info->titleLen] = 0;
        info->pTitle = copy;
      }
    }
  }
  return TRUE;
}

BOOL _OemAvNexPlayerFastForward(HAvPlayer, INT32) { return TRUE; }
BOOL _OemAvNexPlayerFastReverse(HAvPlayer, INT32) { return TRUE; }
BOOL _OemAvNexPlayerIsActive() { return G.bInitialized; }
HAvPlayer _OemAvNexPlayerGetHandle() { return G.bInitialized ? G.hCurPlayer : -1; }

#define OEM_NEX_REFUSED(name, ...)                        \
  BOOL name(__VA_ARGS__) {                                \
    SysDebugPrintf(AV_CODE, "%s: return FALSE\n", #name); \
    return FALSE;                                         \
  }
OEM_NEX_REFUSED(_OemAvNexPlayerSetVideoDisp, HAvPlayer)
OEM_NEX_REFUSED(_OemAvNexPlayerSetVideoDispEx, HAvPlayer)
OEM_NEX_REFUSED(_OemAvNexPlayerGetVideoDisp, HAvPlayer)
OEM_NEX_REFUSED(_OemAvNexPlayerRecover, HAvPlayer)
OEM_NEX_REFUSED(_OemAvNexPlayerUnRegisterDamHandle, INT32)
