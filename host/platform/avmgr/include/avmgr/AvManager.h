// Host layer of the platform's demand-paged AV player and radio managers as
// the multimedia ports see them: the manager's player records (the table
// avPlayerInfo of 64 pointers indexed by player number) and radio records
// (avRadioInfo), the indications it takes from the ports (application
// events and callbacks), and its file queries (content information and run
// time of a media file, the sound path of an MP4 file's audio, the
// encoding of a WAVE clip).
//
// On the handset the manager owns the records, calls the ports' OemAv
// entries and hands the indications to the applications. Here a test (or
// the host program) makes the records with AvMgrNewPlayer / AvMgrNewRadio,
// calls the entries as the manager would, and reads the indications the
// ports sent, in order, with the player's state at the moment each came.
//
// The record layouts hold only the fields the ports use; numbers are plain
// integer types so that this layer needs no header of the sound device
// (sndOutDevPath is the device's SndOutDevPath, sndPathType its
// SndPathType, hSndChannel its HSndChannel).
//
// Relies on the system base, the file manager (file reads), the media API's
// file properties and the audio sessions' ringtone recogniser.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FileMgr.h"
#include "OsAL.h"
#include "SysBase.h"

// ---- Players ------------------------------------------------------------------------------------
typedef INT32 HAvPlayer;
constexpr int AV_PLAYER_MAX = 64;

enum AvPlayerType : UINT32 {
  AV_PLAYER_NONE = 0,
  AV_PLAYER_FILE = 1,
  AV_PLAYER_BUF = 2,
  AV_PLAYER_URL = 4,
  AV_PLAYER_STREAM = 8,
};

// Codec bits of an input (one bit, or the sum of a video and an audio bit).
typedef UINT32 AvCodecType;
constexpr AvCodecType AV_CODEC_NONE = 0;
constexpr AvCodecType AV_CODEC_AUDIO_AMR = 2;
constexpr AvCodecType AV_CODEC_AUDIO_MP3 = 8;
constexpr AvCodecType AV_CODEC_AUDIO_AAC = 16;
constexpr AvCodecType AV_CODEC_AUDIO_MIDI = 32;
constexpr AvCodecType AV_CODEC_AUDIO_MMF = 64;  // SMAF
constexpr AvCodecType AV_CODEC_AUDIO_MMF_PHRASE_L1 = 128;
constexpr AvCodecType AV_CODEC_AUDIO_ADPCM = 256;
constexpr AvCodecType AV_CODEC_AUDIO_WAVE = 512;
constexpr AvCodecType AV_CODEC_AUDIO_IMELODY = 1024;
constexpr AvCodecType AV_CODEC_AUDIO_DTMF_TONE = 2048;
constexpr AvCodecType AV_CODEC_AUDIO_DTMF_TONE_ID = 4096;
constexpr AvCodecType AV_CODEC_AUDIO_DTMF_TONE_FREQ = 8192;
constexpr AvCodecType AV_CODEC_AUDIO_DTMF_SOUND_ID = 16384;
constexpr AvCodecType AV_CODEC_AUDIO_DTMF_TONE_FLEX = 32768;
constexpr AvCodecType AV_CODEC_AUDIO_MPEG4 = 65536;
constexpr AvCodecType AV_CODEC_AUDIO_SPM = 131072;
constexpr AvCodecType AV_CODEC_AUDIO_AMR_WB = 262144;
constexpr AvCodecType AV_CODEC_AUDIO_PCM = 524288;
constexpr AvCodecType AV_CODEC_AUDIO_WMA = 1048576;
constexpr AvCodecType AV_CODEC_AUDIO_G7231 = 2097152;
constexpr AvCodecType AV_CODEC_AUDIO_XMF = 4194304;
constexpr AvCodecType AV_CODEC_VIDEO_WMV = 8388608;
constexpr AvCodecType AV_CODEC_VIDEO_H263 = 16777216;
constexpr AvCodecType AV_CODEC_VIDEO_MPEG4 = 33554432;
constexpr AvCodecType AV_CODEC_VIDEO_H264 = 67108864;

enum AvPlayerStatus : UINT16 {
  AV_PLAYER_STATE_CREATED = 61441,
  AV_PLAYER_STATE_PLAYING,
  AV_PLAYER_STATE_STOPPING,
  AV_PLAYER_STATE_STOPPED,
  AV_PLAYER_STATE_PAUSING,
  AV_PLAYER_STATE_PAUSED,
  AV_PLAYER_STATE_RESUMING,
  AV_PLYAER_STATE_RESUMED,
  AV_PLAYER_STATE_FASTFORWARDING,
  AV_PLAYER_STATE_FASTREWINDING,
  AV_PLAYER_STATE_ENDOFCLIP,
  AV_PLAYER_STATE_CLOSED,
  AV_PLAYER_STATE_CONNECTED,
  AV_PLAYER_STATE_BUFFERING,
  AV_PLAYER_STATE_CREATE_FAIL,
  AV_PLAYER_STATE_PLAY_FAIL,
  AV_PLAYER_STATE_STOP_FAIL,
  AV_PLAYER_STATE_PAUSE_FAIL,
  AV_PLAYER_STATE_RESUME_FAIL,
  AV_PLAYER_STATE_FASTFORWARD_FAIL,
  AV_PLAYER_STATE_REWIND_FAIL,
  AV_PLAYER_STATE_CLOSE_FAIL,
  AV_PLAYER_STATE_CONNECT_FAIL,
  AV_PLAYER_STATE_STREAMING_TIMEOUT,
  AV_PLAYER_STATE_CREATE_IN_PROGRESS,
  AV_PLAYER_STATE_DOWNLOADING,
  AV_PLAYER_STATE_DATA_READY,
  AV_PLAYER_STATE_DOWNLOADCOMPLETE,
  AV_PLAYER_STATE_DOWNLOAD_REBUFFERING,
  AV_PLAYER_STATE_DOWNLOAD_FAIL,
  AV_PLAYER_STATE_STREAM_TRANSITION_NOTIFICATION,
  AV_PLAYER_STATE_UPDATE_SPECTRUM_DATA,
  AV_PLAYER_STATE_SHORT_OF_DATA,
  AV_PLAYER_STATE_DATA_EXHAUSETED,
  AV_PLAYER_STATE_UPDATE_NOTIFICATION,
  AV_PLAYER_STATE_UPDATE_MEDIA_INFO,
  AV_PLAYER_STATE_POSITION_CHANGED,
  AV_PLAYER_STATE_PLAYBACK_REPEAT,
  AV_PLAYER_STATE_UNKNOWN_ERROR,
  AV_PLAYER_STATE_NONE,  // 61480
};
constexpr int AV_PLAYER_STATE_COUNT = 40;
// The 40 state names in value order, for trace lines.
extern const char* const szPlayerState[AV_PLAYER_STATE_COUNT];
// The name of a state ("?" outside the range).
const char* AvPlayerStateName(UINT32 state);

// Parameters of the failure indications.
enum AvPlayerErrorReason : UINT32 {
  AV_PLAYER_ERROR_NONE = 0,
  AV_PLAYER_ERROR_UNSUPPORTED_AUDIO = 1,
  AV_PLAYER_ERROR_UNSUPPORTED_DISPLAY_SIZE = 2,
  AV_PLAYER_ERROR_SERVER_TIMEOUT = 3,
  AV_PLAYER_ERROR_CONNECTION_FAIL = 4,
  AV_PLAYER_ERROR_AGGREGATE_OP_NOT_ALLOWED = 8,
  AV_PLAYER_ERROR_CONTENT_NOT_FOUND = 14,
  AV_PLAYER_ERROR_NOT_AUTHORIZED = 15,
  AV_PLAYER_ERROR_BAD_TRANSPORT = 17,
  AV_PLAYER_ERROR_FORBIDDEN = 19,
  AV_PLAYER_ERROR_NO_SESSION_ID = 20,
  AV_PLAYER_PROTO_ERROR_INVALID_APN = 23,
  AV_PLAYER_PROTO_ERROR_NO_SERVICE = 24,
  AV_PLAYER_PROTO_ERROR_INVALID_SERVICE_DOMAIN = 25,
  AV_PLAYER_PROTO_ERROR_TIMEOUT = 26,
  AV_PLAYER_PROTO_ERROR_INVALID_PARAM = 27,
  AV_PLAYER_PROTO_ERROR_INVALID_OP_MODE = 28,
  AV_PLAYER_PROTO_ERROR_INVALID_PROTO_TYPE = 29,
  AV_PLAYER_PROTO_ERROR_AUTHENTICATION_FAILED = 30,
  AV_PLAYER_PROTO_ERROR_NO_RESOURCE = 31,
  AV_PLAYER_PROTO_ERROR_INVALID_CONTEXT_ID = 32,
  AV_PLAYER_ERROR_UNSUPPORTED_VIDEO = 34,
  AV_PLAYER_ERROR_BAD_CONTENT = 35,
  AV_PLAYER_PROTO_ERROR_MAX_CONNECTIONS = 37,
  AV_PLAYER_PROTO_ERROR_ACTIVE_CONNECTIONS = 38,
  AV_PLAYER_ERROR_BAD_REQUEST = 40,
  AV_PLAYER_ERROR_CONNECTION_LOST = 42,
  AV_PLAYER_ERROR_UNSUPPORTED_CODEC = 43,
  AV_PLAYER_ERROR_FRAME_RESOLUTION_CHANGED = 45,
};

struct AvAudioVolume {
  UINT32 channelCount;
  INT32 left;
  INT32 right;
  INT32 presetID;
};

struct AvMutePlayerInfo {
  BOOL inDevMute;
  BOOL outDevMute;
};

constexpr int AV_FILENAME_MAX = 257;
constexpr int AV_URL_MAX = 1025;

struct AvInputMediaData {
  char szFileName[AV_FILENAME_MAX];
  char szURL[AV_URL_MAX];
  UINT8* pBuf;
};

struct AvInputMedia {
  AvPlayerType type;
  AvCodecType codecType;
  UINT32 size;  // bytes of a buffer input (or of the file, once known)
  UINT32 time;  // total duration, ms
  UINT32 startTime;
  ULONG userParam;
  AvAudioVolume volLevel;
  UINT16 sndOutDevPath;  // SndOutDevPath
  UINT32 playCount;
  INT32 hProtoAccount;  // the data account a stream uses (HProtoAccount)
  INT32 hVideoCanvas;   // the graphics context video is shown in (HGC), -1 none
  AvInputMediaData data;
};

enum AvPlayerListenerType : UINT32 {
  AV_PLAYER_LISTENER_TYPE_EVENT_HANDLER = 0,
  AV_PLAYER_LISTENER_TYPE_CALLBACK = 1,
};

struct AvPlayerEventListener {
  AvPlayerListenerType type;
  ULONG listener;  // an event handler, or a callback's address; 0 when none
};

struct AvPlayerInfo {
  AvInputMedia inputMedia;
  BOOL bUsed;
  BOOL bRepeat;
  BOOL bPaused;
  HFile hMediaFile;  // an open DRM file, or -1
  UINT32 elapsedTime;
  UINT32 offset;
  UINT32 playpos;
  INT32 hSndChannel;   // HSndChannel, -1 when none
  UINT8 sndPathType;   // SndPathType
  UINT16 playerState;  // AvPlayerStatus
  AvAudioVolume volumeLevel;
  AvMutePlayerInfo mute;
  UINT32 curRate;
  AvPlayerEventListener eventListener;
  void* pPrivData;
};

// The manager's player table: 64 pointers indexed by player number (NULL:
// no record).
extern AvPlayerInfo* avPlayerInfo[AV_PLAYER_MAX];

// The file's content information as the manager's queries and the ports
// fill it. Text pointers point into the store of whoever filled them.
struct AvFileContentInfo {
  ULONG pTransactionID;
  BOOL bMusic, bRingtone, bVideo, bVideotone;
  const char* pTitle;
  UINT32 titleLen;
  const char* pArtist;
  UINT32 artistLen;
  const char* pAuthor;
  UINT32 authorLen;
  const char* pCopyright;
  UINT32 copyrightLen;
  const char* pDescription;
  UINT32 descriptionLen;
  const char* pRating;
  UINT32 ratingLen;
  const char* pAlbum;
  UINT32 albumLen;
  const char* pEncodedBy;
  UINT32 encodedByLen;
  const char* pURL;
  UINT32 urlLen;
  const char* pOrigArtist;
  UINT32 origArtistLen;
  const char* pComposer;
  UINT32 composerLen;
  const char* pYear;
  UINT32 yearLen;
  const char* pGenre;
  UINT32 genreLen;
  const char* pTrackNum;
  UINT32 trackNumLen;
  const char* pRecordingDate;
  UINT32 recordingDateLen;
  const char* pComment;
  UINT32 commentLen;
  const char* pContentGroup;
  UINT32 contentGroupLen;
  BOOL bV1Tag;
  UINT32 genre;
  UINT32 bitRate;
  UINT32 sampleRate;
  UINT32 channels;
  UINT32 duration;  // ms
  UINT8* pToc;
  UINT32 mpegVersion;
  UINT32 layer;
  UINT32 channelIndex;
  UINT32 fileLen;
  UINT32 headerPos;
  UINT32 datafileLen;
  UINT32 frameSize;
  UINT32 frameNum;
  BOOL bVbr;
  BOOL bPadding;
  UINT32 width;
  UINT32 height;
  UINT32 videoBitRate;
};

// ---- Indications the ports send ----------------------------------------------------------------
// An event to the application's event handler (the state the player
// reports, its parameter and the application's value).
void AvSendPlayerAppEvent(HAvPlayer hPlayer, HEventHandler listener, UINT16 state, UINT32 param,
                          ULONG userParam);
// A call of the application's callback for the player (it reads the
// player's state itself).
void AvSendPlayerEvent(HAvPlayer hPlayer, UINT32 event, HAvPlayer hSource, ULONG userParam);

// ---- Protected files ----------------------------------------------------------------------------
// TRUE for a protected (DRM) file.
BOOL AvIsDRMFile(const char* path);
// The extension of a protected file's content (at most maxLen characters);
// FALSE when it cannot be read.
BOOL AvGetFileExtFromDRMFile(const char* path, char* ext, int maxLen);

// ---- File queries -------------------------------------------------------------------------------
// Fills duration, rates, channels, sizes and tags of a media file; FALSE
// when the file cannot be read or is of no known kind.
BOOL AvGetFileContentInfoEx(const char* path, AvFileContentInfo* info);
// The duration of a media file in ms (0 when unknown); `scratch` receives
// the content information.
UINT32 __AvGetFileRuntime(const char* path, AvFileContentInfo* scratch);
// The codecs and picture size of a video file (MP4, 3GP, ASF); the codecs are
// AV_CLIP_CODEC_NONE when the file has no such track or one of no known kind.
enum AvClipCodec : UINT8 {
  AV_CLIP_CODEC_NONE = 0,
  AV_CLIP_AUDIO_MP3,
  AV_CLIP_AUDIO_AMR,
  AV_CLIP_AUDIO_AMR_WB,
  AV_CLIP_AUDIO_AAC,
  AV_CLIP_AUDIO_WMA,
  AV_CLIP_AUDIO_OTHER,
  AV_CLIP_VIDEO_MPEG4,
  AV_CLIP_VIDEO_H263,
  AV_CLIP_VIDEO_H264,
  AV_CLIP_VIDEO_WMV,
  AV_CLIP_VIDEO_OTHER,
};
struct AvVideoInfo {
  AvClipCodec audioCodec;
  AvClipCodec videoCodec;
  UINT32 width;
  UINT32 height;
  UINT32 duration;  // ms
};
// FALSE when the file cannot be read or is not a video container.
BOOL AvGetVideoInfo(const char* path, AvVideoInfo* info);
// The sound path type (SndPathType) of an MP4 file's audio: MP3 8, AMR 13,
// AAC 9, PCM 5, 0 for anything else or a file that cannot be read.
UINT8 AvMP4FFGetSndPathType(const char* path);

enum AvWaveFormat : UINT32 {
  AV_WAVE_FORMAT_INVALID = 0,
  AV_WAVE_FORMAT_PCM = 1,
  AV_WAVE_FORMAT_IMA_ADPCM = 2,
  AV_WAVE_FORMAT_ALAW = 3,
  AV_WAVE_FORMAT_MULAW = 4,
};
// The encoding of a RIFF WAVE clip in memory and its channel count.
AvWaveFormat AvGetWaveInfo(const UINT8* data, UINT32 size, UINT16* channels);

// ---- Radios -------------------------------------------------------------------------------------
typedef INT32 HAvRadio;
constexpr int AV_RADIO_MAX = 4;

enum AvRadioStatus : UINT16 {
  AV_RADIO_STATE_CREATED = 61481,
  AV_RADIO_STATE_STARTING,
  AV_RADIO_STATE_STARTED,
  AV_RADIO_STATE_STOPPING,
  AV_RADIO_STATE_STOPPED,
  AV_RADIO_STATE_SEARCHED,
  AV_RADIO_STATE_TUNED,
  AV_RADIO_STATE_AUTOSEEK_CANCEL,
  AV_RADIO_STATE_SEEK_COMPLETED,
  AV_RADIO_STATE_DELETED,
  AV_RADIO_STATE_GET_RDS_DATA,
  AV_RADIO_STATE_GET_AUTOFREQUENCY_INFO,
  AV_RADIO_STATE_UNKNOWN_ERROR,
  AV_RADIO_STATE_NONE,  // 61494
};

struct AvInputRadio {
  AvAudioVolume volLevel;
  UINT16 sndOutDevPath;  // SndOutDevPath
  HEventHandler hEH;
};

struct AvRadioInfo {
  BOOL bUsed;
  AvInputRadio inputRadio;
  INT32 hSndChannel;  // -1 when none
  UINT8 sndPathType;  // SndPathType
  AvAudioVolume volumeLevel;
  AvMutePlayerInfo mute;
  HEventHandler hEH;
  UINT32 rec_playpos;
};

extern AvRadioInfo* avRadioInfo[AV_RADIO_MAX];

// The radio port's indication: status and its parameter (a value, or a
// record the manager takes over and frees with MemFree).
void AvSendRadioAppEvent(HAvRadio hRadio, HEventHandler hEH, UINT16 status, ULONG param);

// ---- Test and host-program side -----------------------------------------------------------------
struct AvMgrIndication {
  enum Kind { kPlayerEvent, kPlayerCallback, kRadioEvent, kRecorderEvent } kind;
  INT32 handle;  // player or radio
  UINT16 state;  // the event's state; for a callback the player's state at the call
  ULONG param;   // the event's parameter (for a radio record: 0, see rds)
  ULONG userParam;
  std::vector<uint8_t> record;  // a radio event's record, copied before it was freed
};
const std::vector<AvMgrIndication>& AvMgrIndications();
// Appends an indication (the recorder manager's entries use it).
void AvMgrRecordIndication(AvMgrIndication indication);
// The indications as text: "PLAYING event 1", "ENDOFCLIP callback",
// "TUNED radio 0", "PROGRESS recorder 0 5000 1600" (player states, radio
// states and recorder indications by name; a recorder's two parameters).
std::vector<std::string> AvMgrIndicationTexts(size_t from = 0);
void AvMgrClearIndications();

// A fresh record for player `h` (used, no channel, no open file, both mute
// flags clear, the event-handler listener `listener`), entered in the table.
AvPlayerInfo* AvMgrNewPlayer(HAvPlayer h, AvPlayerType type, AvCodecType codec,
                             const char* fileName = nullptr, HEventHandler listener = 1);
AvRadioInfo* AvMgrNewRadio(HAvRadio h, UINT8 sndPathType, HEventHandler hEH = 1);
const char* AvRadioStateName(UINT32 state);
// Forgets every record and indication.
void AvMgrReset();
