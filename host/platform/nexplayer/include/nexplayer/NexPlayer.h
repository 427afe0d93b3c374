// The streaming player library (demand-paged platform code) as the
// streaming-player bridge uses it: a player per AV player number, the
// library's player state, open, start, pause, resume, seek and stop as
// commands that complete later with NEXPLAYER_EVENT_ASYNC_CMD_COMPLETE
// (command, result) through the player's event callback, the clip
// description, the play position, properties, RTSP request headers and the
// protocol client the library streams over. Every call returns 0 on
// success, another value on failure.
//
// On the handset the library plays the clip itself. Here it is a model:
// commands complete from the library's task "NexPlayer" one tick after the
// call (or never, or with a scripted result), the clip description and
// position are scripted, and events can be sent as the engine would. Every
// call is recorded ("Create 3", "Seek 3 57500", "SetProperties 3 9 5000").
//
// Relies on the chip kit (the library's task, its queue) and the kernel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- Events, commands, errors, properties, states -----------------------------------------------
constexpr uint32_t NEXPLAYER_EVENT_ENDOFCONTENT = 0x10001;
constexpr uint32_t NEXPLAYER_EVENT_ERROR = 0x10005;
constexpr uint32_t NEXPLAYER_EVENT_DEBUGINFO = 0x10009;
constexpr uint32_t NEXPLAYER_EVENT_ASYNC_CMD_COMPLETE = 0x1000A;
constexpr uint32_t NEXPLAYER_EVENT_RTSP_COMMAND_TIMEOUT = 0x1000B;
constexpr uint32_t NEXPLAYER_EVENT_PAUSE_SUPERVISION_TIMEOUT = 0x1000C;
constexpr uint32_t NEXPLAYER_EVENT_DATA_INACTIVITY_TIMEOUT = 0x1000D;
constexpr uint32_t NEXPLAYER_EVENT_BUFFERINGBEGIN = 0x30001;
constexpr uint32_t NEXPLAYER_EVENT_BUFFERINGEND = 0x30002;
constexpr uint32_t NEXPLAYER_EVENT_BUFFERING = 0x30003;
constexpr uint32_t NEXPLAYER_EVENT_CONNECTTOSERVER = 0x30004;
constexpr uint32_t NEXPLAYER_EVENT_DESCRIBE = 0x30005;
constexpr uint32_t NEXPLAYER_EVENT_SETUP = 0x30006;

enum NEXPLAYERAsyncCmdID : uint32_t {
  NEXPLAYER_ASYNC_CMD_NONE = 0,
  NEXPLAYER_ASYNC_CMD_OPEN_LOCAL = 1,
  NEXPLAYER_ASYNC_CMD_OPEN_STREAMING = 2,
  NEXPLAYER_ASYNC_CMD_OPEN_DVBH = 3,
  NEXPLAYER_ASYNC_CMD_START_LOCAL = 4,
  NEXPLAYER_ASYNC_CMD_START_STREAMING = 5,
  NEXPLAYER_ASYNC_CMD_START_DVBH = 6,
  NEXPLAYER_ASYNC_CMD_STOP = 7,
  NEXPLAYER_ASYNC_CMD_PAUSE = 8,
  NEXPLAYER_ASYNC_CMD_RESUME = 9,
  NEXPLAYER_ASYNC_CMD_SEEK = 10,
  NEXPLAYER_ASYNC_CMD_FORWARD = 11,
  NEXPLAYER_ASYNC_CMD_BACKWARD = 12,
};

enum NEXPLAYERReturn : uint32_t {
  NEXPLAYER_ERROR_NONE = 0,
  NEXPLAYER_ERROR_NOT_SUPPORT_AUDIO_CODEC = 8,
  NEXPLAYER_ERROR_NOT_SUPPORT_VIDEO_CODEC = 9,
  NEXPLAYER_ERROR_INVALID_CODEC = 10,
  NEXPLAYER_ERROR_CODEC = 11,
  NEXPLAYER_ERROR_PROTOCOL_BASE = 65536,
  NEXPLAYER_ERROR_PROTOCOL_SOCKET_CONNECT = 65554,
  NEXPLAYER_ERROR_PROTOCOL_RTSP_SEND_FAIL = 69634,
  NEXPLAYER_ERROR_PROTOCOL_RTSP_INVALID_RESPONSE = 69636,
};

constexpr uint32_t NEXPLAYER_PROPERTY_INITIAL_BUFFERING_DURATION = 9;
constexpr uint32_t NEXPLAYER_PROPERTY_RE_BUFFERING_DURATION = 10;
constexpr uint32_t NEXPLAYER_PROPERTY_KEEP_ALIVE_INTERVAL = 11;
constexpr uint32_t NEXPLAYER_PROPERTY_KEEP_ALIVE_SEND_MODE = 12;
constexpr uint32_t NEXPLAYER_PROPERTY_RTSP_COMMAND_TIMEOUT = 17;
constexpr uint32_t NEXPLAYER_PROPERTY_PAUSE_SUPERVISION_TIMEOUT = 18;
constexpr uint32_t NEXPLAYER_PROPERTY_DATA_INACTIVITY_TIMEOUT = 19;
constexpr uint32_t NEXPLAYER_PROPERTY_SOCKET_CONNECTION_TIMEOUT = 20;
constexpr uint32_t NEXPLAYER_PROPERTY_RTSP_OPTIONS_SEND_MODE = 25;
constexpr uint32_t NEXPLAYER_PROPERTY_RTP_PROBE_PACKET_SEND_MODE = 29;
constexpr uint32_t NEXPLAYER_PROPERTY_SUPPORT_RATE_ADAPTATION = 38;
constexpr uint32_t NEXPLAYER_RTSP_OPTIONS_FIRST_PLAY = 0x8;
constexpr uint32_t RTSP_EXTRA_OPTIONS_NOT_WAIT_RESPONSE = 0x20000;
constexpr uint32_t NEXPLAYER_KEEP_ALIVE_SEND_MODE_ALL_STATE = 2;
constexpr uint32_t NEXPLAYER_RTP_PROBE_SEND_MODE_BEFORE_FIRST_PLAY = 0x1;
constexpr uint32_t NEXPLAYER_RTP_PROBE_SEND_MODE_TIMEOUT_EVERY_PLAY = 0x20;
constexpr uint32_t NEXPLAYER_RTSP_METHOD_DESCRIBE = 0x01;
constexpr uint32_t NEXPLAYER_RTSP_METHOD_ALL = 0x7F;

enum NEXPLAYERState : uint32_t {
  NEXPLAYER_STATE_NONE = 0,
  NEXPLAYER_STATE_CLOSED = 1,
  NEXPLAYER_STATE_STOP = 2,
  NEXPLAYER_STATE_PLAY = 3,
  NEXPLAYER_STATE_PAUSE = 4,
};

// The clip description.
struct NEXPLAYERContentInfo {
  uint16_t VideoAudioContentType;  // 1 audio only, 2 video only, other values both
  uint16_t NumOfChannel;
  uint16_t Width;
  uint16_t Height;
  uint16_t Pitch;
  uint16_t AudioCodecType;
  uint16_t VideoCodecType;
  uint16_t VideoFrameRate;
  uint16_t SamplingRateFrequency;
  uint16_t filler;
  uint32_t AboutNumOfSamplesPerFrame;
  uint32_t AudioBitrate;
  uint32_t VideoBitrate;
  uint32_t TotalPlayTime;  // ms
  const char* szTitle;     // the library's text
  const char* szSessionInfo;
};

// The engine's callback: event, then five parameters.
typedef void (*NexPlayerCallback)(uint32_t uEventID, uint32_t uParam1, uint32_t uParam2,
                                  uint32_t uParam3, uint32_t uParam4, uint32_t uParam5);

// ---- Calls
// ----------------------------------------------------------------------------------------
uint32_t NimbNexPlayer_Create(int32_t hPlayer, NexPlayerCallback callback, int32_t hVideoCanvas);
uint32_t NimbNexPlayer_RegisterDebugInfoCallBackFunc(int32_t hPlayer, NexPlayerCallback callback);
uint32_t NimbNexPlayer_SetProperties(int32_t hPlayer, uint32_t property, uint32_t value);
uint32_t NimbNexPlayer_AddRTSPHeaderFields(int32_t hPlayer, uint32_t methods, const char* line);
uint32_t NimbNexPlayer_RegisterProtoClient(int32_t hProtoClient);
uint32_t NimbNexPlayer_UnregisterProtoClient(int32_t hProtoClient);
uint32_t NimbNexPlayer_LocalPlayOpen(int32_t hPlayer, const char* path, uint32_t flags);
uint32_t NimbNexPlayer_StreamingPlayOpen(int32_t hPlayer, const char* url);
uint32_t NimbNexPlayer_GetInfo(int32_t hPlayer, NEXPLAYERContentInfo* info);
uint32_t NimbNexPlayer_GetState(int32_t hPlayer, NEXPLAYERState* state);
uint32_t NimbNexPlayer_GetTimeStamp(int32_t hPlayer, uint32_t* ms);
uint32_t NimbNexPlayer_LocalPlayStart(int32_t hPlayer, int32_t hVideoCanvas);
uint32_t NimbNexPlayer_StreamingPlayStart(int32_t hPlayer, int32_t hVideoCanvas);
uint32_t NimbNexPlayer_Pause(int32_t hPlayer);
uint32_t NimbNexPlayer_Resume(int32_t hPlayer);
uint32_t NimbNexPlayer_Seek(int32_t hPlayer, uint32_t ms, uint32_t* position);
uint32_t NimbNexPlayer_Stop(int32_t hPlayer);
uint32_t NimbNexPlayer_Destroy(int32_t hPlayer);

// ---- Scripting and records (tests)
// ---------------------------------------------------------------
namespace nexhost {

// Forgets players, scripts and records.
void Reset();
// The result the call `name` ("Create", "Seek", "Open", ...) returns from now on (0 by default).
void SetCallResult(const std::string& name, uint32_t result);
// The result a command completes with; kNever: it never completes.
constexpr uint32_t kNever = 0xFFFFFFFFu;
void SetCompletion(NEXPLAYERAsyncCmdID command, uint32_t result);
// The clip description an open finds (and GetInfo gives); a clip whose
// description cannot be read makes GetInfo fail.
void SetClip(const NEXPLAYERContentInfo& info, bool readable = true);
// The description GetInfo gives once a start has completed (a stream that
// changes its picture size).
void SetClipAfterStart(const NEXPLAYERContentInfo& info);
void SetTimeStamp(uint32_t ms, bool readable = true);
// Sends an event of the engine to the player's callback from the library's task.
void SendEvent(int32_t hPlayer, uint32_t event, uint32_t p1 = 0, uint32_t p2 = 0, uint32_t p3 = 0);
// The calls made, in order ("Create 3 -1", "Stop 3", ...).
std::vector<std::string> Calls();
void ClearCalls();
NEXPLAYERState State(int32_t hPlayer);

}  // namespace nexhost
