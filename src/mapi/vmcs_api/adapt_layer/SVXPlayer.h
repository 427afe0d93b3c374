// The player adaptation: one player object at a time turns the media
// API's calls into the building, driving and tearing down of an OpenMAX
// playback graph. Every call of the API side only packs its arguments into
// a message for the player's own task "SVXPlayer" (priority 29, 8192-byte
// stack); the task runs each request to its end, one after the other
// (requests that arrive meanwhile wait in the request queue), and reports
// to the client through one callback with a player message id.
//
// The graph: six component slots (0 clock, 1 demuxer or reader, 2 audio
// decoder, 3 video decoder, 4 audio renderer, 5 video renderer). The graph
// operations the request handlers use (choosing and starting the demuxer,
// the clock's creation, stop and pause, flushes, the slots' event
// handlers) are in SVXPlayerGraph.cpp.
//
// Relies on the adaptation task loop (SVXCommon.h), the OpenMAX core and
// the OS layer.
#pragma once

#include <cstdint>

#include "OMX_AudioZV.h"
#include "OMX_ZV.h"
#include "SVXCommon.h"

// ---- States, requests, reasons and messages ----------------------------------------------------
enum : OMX_U8 {
  SVX_PLAYER_INIT = 0,      // no graph
  SVX_PLAYER_LOADED = 1,    // graph being built, or every component back in Loaded
  SVX_PLAYER_RUNNING = 2,   // playing
  SVX_PLAYER_STOPPING = 3,  // a stop is taking the graph down
  SVX_PLAYER_PAUSE = 4,
};

enum : OMX_U8 {
  SVX_PLAYER_REQ_NONE = 0,
  SVX_PLAYER_REQ_START = 1,
  SVX_PLAYER_REQ_STOP = 2,
  SVX_PLAYER_REQ_PAUSE = 3,
  SVX_PLAYER_REQ_RESUME = 4,
  SVX_PLAYER_REQ_SEEK = 5,
  SVX_PLAYER_REQ_PORT_RECONFIG = 6,
  SVX_PLAYER_REQ_RESTORE_PAUSE = 8,
};

// The transfer flag: no data is passed between components.
constexpr OMX_U8 SVX_PLAYER_REQ_STOP_DATA_TRANS = 4;

enum : OMX_U8 {
  SVX_PLAYER_STOP_REQ_EOS = 1,
  SVX_PLAYER_STOP_REQ_CLIENT = 2,
  SVX_PLAYER_STOP_REQ_DESTROY = 3,  // stop for destroy or suspend
  SVX_PLAYER_STOP_REQ_ERROR = 4,
};

// Start kinds.
enum : OMX_U8 { SVX_PLAYER_START_NONE = 0, SVX_PLAYER_START_NEW = 1, SVX_PLAYER_START_RESTORE = 8 };

// Message ids given to the client.
enum : OMX_U32 {
  SVX_PLAYER_MSG_START = 0,
  SVX_PLAYER_MSG_PAUSE = 1,
  SVX_PLAYER_MSG_RESUME = 2,
  SVX_PLAYER_MSG_FINISH = 3,
  SVX_PLAYER_MSG_STOP = 4,
  SVX_PLAYER_MSG_UPDATE = 5,
  SVX_PLAYER_MSG_ERROR = 6,
  SVX_PLAYER_MSG_DESTROY = 7,
  SVX_PLAYER_MSG_LASTFRAME = 8,
  SVX_PLAYER_MSG_FIRST_VIDEOFRAME = 9,
};

// The task's own message ids (after the three of the component callbacks).
enum : OMX_U8 {
  SVX_PLAYER_INTERNAL_MSG_START = 3,
  SVX_PLAYER_INTERNAL_MSG_BROWSE = 4,
  SVX_PLAYER_INTERNAL_MSG_STOP = 5,
  SVX_PLAYER_INTERNAL_MSG_DESTROY = 6,
  SVX_PLAYER_INTERNAL_MSG_PAUSE = 7,
  SVX_PLAYER_INTERNAL_MSG_RESUME = 8,
  SVX_PLAYER_INTERNAL_MSG_RESTORE = 9,
  SVX_PLAYER_INTERNAL_MSG_SEEK = 10,
  SVX_PLAYER_INTERNAL_MSG_SET_REGION = 11,
  SVX_PLAYER_INTERNAL_MSG_SET_VOL = 12,
  SVX_PLAYER_INTERNAL_MSG_ENABLE_EQU = 13,
  SVX_PLAYER_INTERNAL_MSG_DISABLE_EQU = 14,
  SVX_PLAYER_INTERNAL_MSG_SET_EQU = 15,
  SVX_PLAYER_INTERNAL_MSG_COMP_CLEANUP = 16,
  SVX_PLAYER_INTERNAL_MSG_CLEANUP = 17,
  SVX_PLAYER_INTERNAL_MSG_NO_DISPLAY = 18,
  SVX_PLAYER_INTERNAL_MSG_SET_LAST_PLAYBACK = 19,
  SVX_PLAYER_INTERNAL_MSG_SET_SCREEN_MANAGER = 20,
  SVX_PLAYER_INTERNAL_MSG_SUSPEND = 21,
  SVX_PLAYER_INTERNAL_MSG_NEXT_REQUEST = 22,
};

// ---- Slots and component records
// -----------------------------------------------------------------
enum : OMX_U8 {
  SVX_PLAYER_SLOT_CLOCK = 0,
  SVX_PLAYER_SLOT_DEMUX = 1,
  SVX_PLAYER_SLOT_AUDIO_DECODER = 2,
  SVX_PLAYER_SLOT_VIDEO_DECODER = 3,
  SVX_PLAYER_SLOT_AUDIO_RENDER = 4,
  SVX_PLAYER_SLOT_VIDEO_RENDER = 5,
  SVX_PLAYER_SLOTS = 6,
};

// Pending bytes of a slot.
enum : OMX_U8 {
  SVX_PLAYER_PENDING_NONE = 0,
  SVX_PLAYER_PENDING_COMP = 1,
  SVX_PLAYER_PENDING_FLUSH = 2
};

// Port record states.
enum : OMX_U8 {
  SVX_PLAYER_PORT_DISABLED = 0,
  SVX_PLAYER_PORT_DISABLING = 1,  // disable sent, buffers still being freed
  SVX_PLAYER_PORT_ENABLING = 2,
  SVX_PLAYER_PORT_ENABLED = 3,
  SVX_PLAYER_PORT_FLUSHING = 4,
};

struct SVXPlayerPhyBuf;

// Physical buffer types, states and holders.
enum : OMX_U8 { SVX_PLAYER_BUF_AUDIO = 0, SVX_PLAYER_BUF_VIDEO = 1, SVX_PLAYER_BUF_CLOCK = 2 };
enum : OMX_U8 {
  SVX_PLAYER_BUF_FREE = 0,
  SVX_PLAYER_BUF_RETURNED = 1,
  SVX_PLAYER_BUF_WITH_CONSUMER = 2,
  SVX_PLAYER_BUF_WITH_PRODUCER = 3,
};
enum : OMX_U8 {
  SVX_PLAYER_HOLDER_CLOCK = 0,
  SVX_PLAYER_HOLDER_DEMUX = 1,
  SVX_PLAYER_HOLDER_AUDIO_DECODER = 2,
  SVX_PLAYER_HOLDER_VIDEO_DECODER = 3,
  SVX_PLAYER_HOLDER_AUDIO_RENDER = 4,
  SVX_PLAYER_HOLDER_VIDEO_RENDER = 5,
};

// A buffer header of a component over one of the player's physical buffers.
struct SVXPlayerHdrItem {
  SVXPlayerPhyBuf* physBuf;
  SVXCommonPortInfo* port;
  OMX_BUFFERHEADERTYPE* pHeader;  // its pAppPrivate points back here
  SVXPlayerHdrItem* next;
};

// A physical buffer of the player (ring, decoded frame or clock buffer).
struct SVXPlayerPhyBuf {
  OMX_U8 type;  // 0 audio, 1 video, 2 clock
  OMX_U8* pData;
  OMX_U32 nSize;
  OMX_U8 state;  // 0 free, 1 returned filled, 2 with its consumer, 3 with its producer
  // A decoded frame: 0 not with the clock, 1 parked with it, 2 released by
  // it and due at its renderer. A clock buffer: 1 while the clock holds it.
  OMX_U32 bWithClock;
  OMX_U8 holder;  // 1 demuxer, 2 audio decoder, 3 video decoder, 4 audio renderer, 5 video
                  // renderer, 0 clock
  SVXPlayerHdrItem* fOutBufHdrItem;
  SVXPlayerHdrItem* fInBufHdrItem;
  SVXPlayerPhyBuf* next;
};

struct SVXPlayerCompRecord {
  OMX_HANDLETYPE fHandle;
  OMX_STATETYPE fCompState;
  OMX_STATETYPE fCompDestState;
  OMX_U8 fInTrans;  // a state command was sent and has not completed
  SVXPlayerHdrItem* fHdrList;
  SVXCommonPortInfo* fPortList;
  // Demuxer.
  OMX_U8 fDisablesPending;
  OMX_U8 bMidi;
  OMX_U8 bStreaming;
  OMX_U8 bAsf;
  // Renderers.
  OMX_U32 fFrameCount;
  OMX_TICKS fLastReportTime;
  OMX_U8* fCurFrame;
  OMX_U32 fCurFrameLen;
  // Clock: the set-up word (0xFFFFFFFF made, 2 stopped and to configure, 0 configured).
  OMX_U32 fClockSetup;
};

struct SVXPlayerData_t;

struct SVXPlayerHandlers {
  OMX_ERRORTYPE(*event)
  (OMX_HANDLETYPE h, SVXPlayerData_t* player, OMX_EVENTTYPE e, OMX_U32 d1, OMX_U32 d2,
   OMX_PTR data);
  OMX_ERRORTYPE (*emptied)(OMX_HANDLETYPE h, SVXPlayerData_t* player, OMX_BUFFERHEADERTYPE* hdr);
  OMX_ERRORTYPE (*filled)(OMX_HANDLETYPE h, SVXPlayerData_t* player, OMX_BUFFERHEADERTYPE* hdr);
};

struct SVXPlayerSlot {
  OMX_U8 fSlotNum;
  const SVXPlayerHandlers* fHandlers;
  SVXPlayerCompRecord* fComp;
  OMX_U8 fPending;
};

// ---- The player object
// -----------------------------------------------------------------------------
typedef void (*SVXPlayerCallback)(void* clientData, OMX_U32 msgId, uintptr_t param1,
                                  uintptr_t param2);

constexpr OMX_U32 SVX_PLAYER_QUEUE_ENTRIES = 30;
constexpr OMX_U32 SVX_PLAYER_REGION_SIZE = 52;
constexpr OMX_U32 SVX_PLAYER_EXTRACT_PATH = 256;
constexpr OMX_U32 SVX_PLAYER_WAIT_MS = 5000;  // destroy and suspend wait at most this long

// The display region; its fields are the video output's (opaque here).
struct SVXPlayerRegion {
  OMX_U8 bytes[SVX_PLAYER_REGION_SIZE];
};

// What a suspend keeps and a restore puts back.
struct SVXPlayerStartParams {
  char* fPath;         // heap string owned by the player
  OMX_U32 fStartTime;  // ms
  OMX_U32 loopcount;
  OMX_U8 fEofStop;
  OMX_U8 fBrowse;
  SVXPlayerRegion fRegion;
  OMX_U16 fChannel;
  OMX_U16 fVolume;
  OMX_U8 fEquOn;
  OMX_S16 fEquLevels[OMX_AUDIO_EQUALIZER_BANDS];
};

// The player's share of moving data (reset at every start, restore and
// completed seek).
struct SVXPlayerDataTrans {
  OMX_U8* pVideoBufferStart;
  OMX_U8* pVideoBufferEnd;
  OMX_U8* pVideoWrite;
  OMX_U8* pVideoRead;
  OMX_U8* pAudioBufferStart;
  OMX_U8* pAudioBufferEnd;
  OMX_U8* pAudioWrite;
  OMX_U8* pAudioRead;
  OMX_HANDLETYPE hVideoFrameQueue;
  OMX_HANDLETYPE hAudioFrameQueue;
  OMX_BUFFERHEADERTYPE* pAudioDecoderInput;
  OMX_BUFFERHEADERTYPE* pVideoDecoderInput;
  OMX_U32 fDemuxAudioOutBufHdrCounter;
  OMX_U32 fDemuxVideoOutBufHdrCounter;
  OMX_U32 fAudioDecoderInputBufHdrCounter;
  OMX_U32 fVideoDecoderInputBufHdrCounter;
  OMX_U8 bAudioStarted;
  OMX_U8 bVideoStarted;
  OMX_U8 bAudioEosRead;
  OMX_U8 bVideoEosRead;
  OMX_U8 bAudioStartSeen;
  OMX_U8 bVideoStartSeen;
  OMX_TICKS nFirstVideoTime;
  OMX_TICKS nFirstAudioTime;
  OMX_U8 bHasAudio;
  OMX_U8 bHasVideo;
  OMX_U8 bForceAudioStart;
  OMX_U8 bForceVideoStart;
  // Playback synchronisation.
  OMX_U8 bAudioRenderStarted;
  OMX_U8 bVideoRenderStarted;
  OMX_U8 bAudioEnded;
  OMX_U8 bVideoEnded;
  OMX_U8 bClockDeliveredAudio;
  // The frame handed to the clock with its start time, per clock port: the
  // clock's start announcement releases it whichever buffer carries it.
  SVXPlayerHdrItem* pStartFrame[2];
  // Video frames dropped by a change of frame size while the clock held
  // them: their clock buffers are still to come back.
  OMX_U32 nClockOrphans;
  // A decoder's input given back with bytes left: how many were left and
  // how many times in a row it came back with just as many.
  OMX_U32 nAudioLeft, nVideoLeft;
  OMX_U32 nAudioStalls, nVideoStalls;
};

struct SVXPlayerData_t {
  SVXCommonTaskData_t task;  // fMsgQueue: the command queue
  OMX_HANDLETYPE fReqQueue;  // requests waiting until the player is free
  OMX_U8 fState;
  OMX_U8 fDestState;
  OMX_U8 fReqType;
  OMX_U8 fSavedReq;
  OMX_U8 fTransFlags;
  OMX_U8 fNextReq;
  OMX_U8 fStopReason;
  OMX_ERRORTYPE fStopError;
  OMX_U8 fStartKind;
  SVXPlayerSlot slots[SVX_PLAYER_SLOTS];
  SVXPlayerPhyBuf* fPhyBufList;
  SVXPlayerCallback fCallback;
  void* fClientData;
  SVXPlayerStartParams start;
  OMX_U32 fCurElapseTime;  // ms
  OMX_U32 fSeekTarget;     // ms
  OMX_U8 bSeekWhilePaused;
  SVXPlayerDataTrans trans;
  // Buffer-mode source (both 0 for a file).
  OMX_U8* fBufferAddr;
  OMX_U32 fBufferLen;
  // Sound-effect hook.
  OMX_U32 fEffectEnable;
  void* fEffectSetup;
  void* fEffectFrameLen;
  void* fEffectSampleRate;
  void* fEffectExecute;
  OMX_U8 bPCMBackModeOn;
  OMX_U8 bNoDisplay;
  OMX_U8 bNoAudio;  // the audio streams are not played
  // Last frame.
  OMX_U8* fLastBuffer;
  OMX_U32 fLastBufferSize;
  OMX_U8* fLastFrame;
  OMX_U32 fLastFrameLen;
  void* fScreenManager;
  OMX_U32 fContentFlags;  // OMX_CONTENT_SUPPORT_FLAG of the last error
  // PCM extraction.
  OMX_U32 fExtractEnabled;
  OMX_U32 fExtractStart;  // ms
  OMX_U32 fExtractEnd;    // ms
  OMX_U32 fExtractCount;  // at most 20
  char fExtractPath[SVX_PLAYER_EXTRACT_PATH];
  // Whether the video renderer has been started (and not stopped since).
  OMX_U8 bVideoRenderStarted;
  // A destroy or suspend that came while a stop was running: the stop ends
  // with the full clean-up.
  OMX_U8 bTeardownPending;
  // The video decoder's output is being set up again for a new frame size
  // (its port and the renderer's taken down and rebuilt); bReconfigOwnsReq:
  // the reconfiguration holds fReqType (the request it replaced is in
  // fSavedReq).
  OMX_U8 bPortReconfig;
  OMX_U8 bReconfigOwnsReq;
};

// The suspend record: the start parameters (with its own path copy and the
// elapsed time as start time) and the state at suspension.
struct SVXPlayerSuspendRecord {
  SVXPlayerStartParams start;
  OMX_U32 fState;
};

// ---- The API side
// ------------------------------------------------------------------------------------
OMX_ERRORTYPE SVXPlayerCreate(SVXPlayerCallback callback, void* clientData,
                              SVXPlayerData_t** player);
OMX_ERRORTYPE SVXPlayerStart(SVXPlayerData_t* player, const char* path, OMX_U32 startTime,
                             OMX_U32 loopCount, OMX_U8 eofStopFlag);
OMX_ERRORTYPE SVXPlayerStop(SVXPlayerData_t* player);
OMX_ERRORTYPE SVXPlayerDestroy(SVXPlayerData_t* player);
OMX_ERRORTYPE SVXPlayerSetRegion(SVXPlayerData_t* player, const SVXPlayerRegion* region);
OMX_U8 SVXPlayerGetState(const SVXPlayerData_t* player);
OMX_U8 SVXPlayerGetCurRequest(const SVXPlayerData_t* player);
OMX_U32 SVXPlayerGetElapseTime(const SVXPlayerData_t* player);
OMX_U8 SVXPlayerGetStopReason(const SVXPlayerData_t* player);
OMX_ERRORTYPE SVXPlayerBrowse(SVXPlayerData_t* player, const char* path);
OMX_ERRORTYPE SVXPlayerNoDisplay(SVXPlayerData_t* player);
OMX_ERRORTYPE SVXPlayerPause(SVXPlayerData_t* player);
OMX_ERRORTYPE SVXPlayerResume(SVXPlayerData_t* player);
OMX_ERRORTYPE SVXPlayerSeek(SVXPlayerData_t* player, OMX_U32 timeMs);
OMX_ERRORTYPE SVXPlayerFastforward(SVXPlayerData_t* player);
OMX_ERRORTYPE SVXPlayerRewind(SVXPlayerData_t* player);
OMX_ERRORTYPE SVXPlayerSetVol(SVXPlayerData_t* player, OMX_U16 channel, OMX_U16 volume);
OMX_ERRORTYPE SVXPlayerEnableEqualizer(SVXPlayerData_t* player);
OMX_ERRORTYPE SVXPlayerDisableEqualizer(SVXPlayerData_t* player);
OMX_ERRORTYPE SVXPlayerSetEqualizer(SVXPlayerData_t* player, const char* levels);
OMX_ERRORTYPE SVXPlayerSetLastPlaybackBuffer(SVXPlayerData_t* player, OMX_U8* buffer, OMX_U32 size);
OMX_ERRORTYPE SVXPlayerSetScreenManagerInfo(SVXPlayerData_t* player, void* callback);
OMX_ERRORTYPE SVXPlayerSuspend(SVXPlayerData_t* player, SVXPlayerSuspendRecord** record);
OMX_ERRORTYPE SVXPlayerRestore(SVXPlayerData_t* player, SVXPlayerSuspendRecord* record);

// The global lock created with the player (a counting semaphore of one
// token); each call does nothing while it does not exist.
void SVX_Lock_Create();
void SVX_Lock();
void SVX_Unlock();
void SVX_Lock_Destroy();
bool SVX_Lock_Exists();

// Set by the media API once a channel was set for the current player (the
// audio path then keeps to that channel's back-mode group); cleared when
// a stop has brought every component back to Loaded.
extern OMX_U8 bInChannelSet;

// ---- The task side (SVXPlayerTask.cpp)
// -----------------------------------------------------------------
OMX_ERRORTYPE SVXPlayerHandleMsg(SVXCommonInternalMsg_t* msg);
OMX_ERRORTYPE SVXPlayerHandleAppMsg(SVXPlayerData_t* player, SVXCommonInternalMsg_t* msg);
OMX_ERRORTYPE SVXPlayerHandleGeneralError(SVXPlayerData_t* player, OMX_ERRORTYPE error);
OMX_ERRORTYPE SVXPlayerCompHandleEventError(SVXPlayerData_t* player, SVXPlayerCompRecord* comp,
                                            OMX_ERRORTYPE error);
OMX_ERRORTYPE SVXPlayerCompTransToState(SVXPlayerCompRecord* comp, OMX_STATETYPE target);
OMX_ERRORTYPE SVXPlayerTransToState(SVXPlayerData_t* player, OMX_U8 playerState);
void SVXPlayerCompStateChanged(SVXPlayerData_t* player);
void SVXPlayerCheckCurReq(SVXPlayerData_t* player);
OMX_ERRORTYPE SVXPlayerCompCleanup(SVXPlayerData_t* player);
OMX_ERRORTYPE SVXPlayerCleanup(SVXPlayerData_t* player);
OMX_ERRORTYPE SVXPlayerVideoHandleLastFrameProcess(SVXPlayerData_t* player, bool keep);
// Posts the next-request message when requests wait.
void SVXPlayerNextRequest(SVXPlayerData_t* player);
// Calls the client when it gave a callback.
void SVXPlayerNotify(SVXPlayerData_t* player, OMX_U32 msgId, uintptr_t param1, uintptr_t param2);
// Parses the five band levels of an equaliser string (missing ones are 0).
void SVXPlayerParseEqualizer(const char* levels, OMX_S16 out[OMX_AUDIO_EQUALIZER_BANDS]);

// ---- The graph (SVXPlayerGraph.cpp)
// ---------------------------------------------------------------------- The demuxer or reader for
// a path; null when no row matches.
const char* SVXPlayerChooseDemux(const char* path);
OMX_ERRORTYPE SVXPlayerDemuxStart(SVXPlayerData_t* player, const char* path);
OMX_ERRORTYPE SVXPlayerClockStart(SVXPlayerData_t* player);
OMX_ERRORTYPE SVXPlayerStopClock(SVXPlayerData_t* player);
OMX_ERRORTYPE SVXPlayerClockPause(SVXPlayerData_t* player, bool pause);
OMX_ERRORTYPE SVXPlayerFlushCompDataBuffer(SVXPlayerData_t* player, OMX_U8 slot);
OMX_ERRORTYPE SVXPlayerFlushAllDataBuffer(SVXPlayerData_t* player);
void SVXPlayerCompFlushDone(SVXPlayerData_t* player, OMX_U8 slot, OMX_U32 port);
void SVXPlayerResetDataTrans(SVXPlayerData_t* player);
// Points the audio decoder's input header back at its own ring.
void SVXPlayerRestoreAudioDecoderInput(SVXPlayerData_t* player);
SVXCommonPortInfo* SVXPlayerAppendPortInfoItem(SVXCommonPortInfo** list, OMX_U32 port, OMX_U8 state,
                                               OMX_U8 direction);
void SVXPlayerSetPortState(SVXCommonPortInfo* list, OMX_U32 port, OMX_U8 state);
// Frees a component record with its header and port lists.
void SVXPlayerFreeCompRecord(SVXPlayerCompRecord* comp);
void SVXPlayerPhyBufQueueClean(SVXPlayerPhyBuf** list);
// Creates the component `name` for `slot` with the player's callbacks.
OMX_ERRORTYPE SVXPlayerCreateComp(SVXPlayerData_t* player, OMX_U8 slot, const char* name);
extern const SVXPlayerHandlers sPlayerClockHandlers;
extern const SVXPlayerHandlers sPlayerDemuxHandlers;
extern const SVXPlayerHandlers sPlayerAudioDecoderHandlers;
extern const SVXPlayerHandlers sPlayerVideoDecoderHandlers;
extern const SVXPlayerHandlers sPlayerAudioRenderHandlers;
extern const SVXPlayerHandlers sPlayerVideoRenderHandlers;
// The state-command completion shared by the slots: on to the
// destination, or, once there, `arrived` and the graph's state.
void SVXPlayerStateReached(SVXPlayerData_t* player, SVXPlayerCompRecord* comp, OMX_STATETYPE state,
                           void (*arrived)(SVXPlayerData_t*, SVXPlayerCompRecord*));

// ---- Buffers and the data transfer (SVXPlayerStreams.cpp)
// ---------------------------------------------------------------
constexpr OMX_U32 SVX_PLAYER_VIDEO_RING = 0x30000;
constexpr OMX_U32 SVX_PLAYER_AUDIO_RING = 0x10000;
constexpr OMX_U32 SVX_PLAYER_MIDI_RING = 0x20000;
constexpr OMX_U32 SVX_PLAYER_FRAME_QUEUE = 256;
constexpr OMX_U32 SVX_PLAYER_AUDIO_DECODER_OUT = 16384;

// A new physical buffer with its data block, appended to the list; null
// when out of memory.
SVXPlayerPhyBuf* SVXPlayerAppendPhyBufItem(SVXPlayerPhyBuf** list, OMX_U8 type, OMX_U32 size);
// Unlinks and frees a physical buffer with its data.
void SVXPlayerPhyBufRemoveItem(SVXPlayerPhyBuf** list, SVXPlayerPhyBuf* buf);
// A header item over `buf` for `port`, linked into the buffer by the
// port's direction; null when out of memory.
SVXPlayerHdrItem* SVXPlayerHdrQueueAppend(SVXPlayerHdrItem** list, SVXPlayerPhyBuf* buf,
                                          SVXCommonPortInfo* port);
SVXPlayerHdrItem* SVXPlayerHdrQueueSearch(SVXPlayerHdrItem* first, OMX_U8 direction, OMX_U8 type);
SVXPlayerHdrItem* SVXPlayerHdrQueueSearchByPort(SVXPlayerHdrItem* first, OMX_U32 port);
OMX_U32 SVXPlayerHdrQueueSearchPortIndex(SVXPlayerHdrItem* first, OMX_U8 direction, OMX_U8 type);
OMX_BUFFERHEADERTYPE* SVXPlayerHdrQueueSearchBufHdr(SVXPlayerHdrItem* first, OMX_U8 direction,
                                                    OMX_U8 type);
void SVXPlayerHdrQueueRemoveItem(SVXPlayerHdrItem** list, SVXPlayerHdrItem* item);
// Copies the header into a new heap block queued by its pointer.
OMX_ERRORTYPE SVXPlayerInsertBufHdrQueue(OMX_HANDLETYPE queue, const OMX_BUFFERHEADERTYPE* header);
OMX_U32 SVXPlayerCalculateStride(OMX_U32 colorFormat, OMX_U32 width);

OMX_ERRORTYPE SVXPlayerDemuxHandlePortDetected(SVXPlayerData_t* player);
OMX_ERRORTYPE sPlayerDemuxFillBufferDone(OMX_HANDLETYPE h, SVXPlayerData_t* player,
                                         OMX_BUFFERHEADERTYPE* hdr);
OMX_ERRORTYPE SVXPlayerAudioDecoderStart(SVXPlayerData_t* player, OMX_AUDIO_CODINGTYPE encoding,
                                         OMX_U32 port);
OMX_ERRORTYPE SVXPlayerVideoDecoderStart(SVXPlayerData_t* player, OMX_VIDEO_CODINGTYPE compression,
                                         OMX_U32 port);
OMX_ERRORTYPE SVXPlayerAudioRenderStart(SVXPlayerData_t* player);
// The display after the video decoder: port set-up from the decoder's
// output, the display region, the screen manager.
OMX_ERRORTYPE SVXPlayerVideoRenderStart(SVXPlayerData_t* player);
// The video decoder's decoded-frame buffers (1 when browsing, else 3) for
// frames of width x height, given to the renderer too with `toRender`.
OMX_ERRORTYPE SVXPlayerVideoDecoderMakeOutputs(SVXPlayerData_t* player, OMX_U32 width,
                                               OMX_U32 height, bool toRender);
OMX_ERRORTYPE SVXPlayerVideoRenderConfigPort(SVXPlayerData_t* player);
OMX_ERRORTYPE SVXPlayerVideoRenderRegionConfig(SVXPlayerData_t* player);
OMX_ERRORTYPE SVXPlayerVideoRenderSetScreenManager(SVXPlayerData_t* player);
// Tells the display manager's video-activity record whether video plays
// (under its mutex, waiting at most 5000 ms; nothing before the display
// manager is up).
void SVXPlayerSetVideoActivity(bool playing);
OMX_ERRORTYPE SVXPlayerVideoDecoderInput(SVXPlayerData_t* player, SVXPlayerPhyBuf* buf);
OMX_ERRORTYPE SVXPlayerVideoDecoderOutput(SVXPlayerData_t* player, SVXPlayerPhyBuf* buf);
OMX_ERRORTYPE SVXPlayerDemuxOutput(SVXPlayerData_t* player, SVXPlayerPhyBuf* buf);
OMX_ERRORTYPE SVXPlayerAudioDecoderInput(SVXPlayerData_t* player, SVXPlayerPhyBuf* buf);
OMX_ERRORTYPE SVXPlayerAudioDecoderOutput(SVXPlayerData_t* player, SVXPlayerPhyBuf* buf);
// Starts or feeds the decoders from the frame queues.
OMX_ERRORTYPE SVXPlayerStartDecoders(SVXPlayerData_t* player);
bool SVXPlayerDataTransReady(SVXPlayerData_t* player, SVXPlayerCompRecord* component);
// Empties both frame queues (their copies freed) and the rings, and
// clears the counters and the start, end and clock flags: the state of a
// completed seek. Rings, queues and headers stay.
void SVXPlayerRewindDataTrans(SVXPlayerData_t* player);

// ---- A new frame size mid-stream (SVXPlayerReconfig.cpp)
// ---------------------------------------------------------------
// The decoder announced a new output size: the reconfiguration starts (a
// running start or resume is kept aside until it ends).
OMX_ERRORTYPE SVXPlayerHandlePortSettingsChanged(SVXPlayerData_t* player);
// Disables every enabled port of the direction: the command is sent and
// every header of the port whose buffer the component does not hold is
// freed (the others as they come back).
OMX_ERRORTYPE SVXPlayerDisablePorts(SVXPlayerCompRecord* component, OMX_U8 direction);
// True when the item's port is being disabled: its header is freed instead
// of the buffer being passed on.
bool SVXPlayerCheckPortDisabling(OMX_HANDLETYPE handle, SVXPlayerHdrItem* item);
// Removes the header items of a disabled port and frees the physical
// buffers no item refers to any more.
void SVXPlayerCleanDisabledPorts(SVXPlayerData_t* player, SVXPlayerCompRecord* component,
                                 OMX_U32 port);
// The reconfiguration's steps at the decoder's and renderer's events and
// at the decoder's returned output buffer; each true when it took the
// event or buffer.
bool SVXPlayerReconfigDecoderEvent(SVXPlayerData_t* player, OMX_EVENTTYPE e, OMX_U32 d1, OMX_U32 d2,
                                   OMX_ERRORTYPE* err);
bool SVXPlayerReconfigRenderEvent(SVXPlayerData_t* player, OMX_EVENTTYPE e, OMX_U32 d1, OMX_U32 d2,
                                  OMX_ERRORTYPE* err);
bool SVXPlayerReconfigDecoderOutput(SVXPlayerData_t* player, SVXPlayerHdrItem* item,
                                    OMX_ERRORTYPE* err);
// Whether `item` is still one of the video or audio decoder's output items
// with a header (a frame the clock gives back may have been dropped).
bool SVXPlayerIsLiveFrame(SVXPlayerData_t* player, SVXPlayerHdrItem* item);

// ---- The clock and the renderers (SVXPlayerSync.cpp)
// -------------------------------------------------------------------
OMX_ERRORTYPE SVXPlayerClockPopulatePort(SVXPlayerData_t* player, OMX_U32 port);
OMX_ERRORTYPE SVXPlayerClockConfig(SVXPlayerData_t* player);
OMX_ERRORTYPE SVXPlayerClockAudioOutput(SVXPlayerData_t* player, SVXPlayerHdrItem* frame);
OMX_ERRORTYPE SVXPlayerAudioRenderInput(SVXPlayerData_t* player, SVXPlayerHdrItem* frame);
OMX_ERRORTYPE SVXPlayerClockVideoOutput(SVXPlayerData_t* player, SVXPlayerHdrItem* frame);
OMX_ERRORTYPE SVXPlayerVideoRenderInput(SVXPlayerData_t* player, SVXPlayerHdrItem* frame);
// Renders the frames the clock released while the renderer was on its way
// to Executing, earliest first.
OMX_ERRORTYPE SVXPlayerVideoRenderPending(SVXPlayerData_t* player);
OMX_ERRORTYPE sPlayerVideoRenderEmptyBufferDone(OMX_HANDLETYPE h, SVXPlayerData_t* player,
                                                OMX_BUFFERHEADERTYPE* hdr);
OMX_ERRORTYPE sPlayerClockFillBufferDone(OMX_HANDLETYPE h, SVXPlayerData_t* player,
                                         OMX_BUFFERHEADERTYPE* hdr);
OMX_ERRORTYPE sPlayerAudioRenderEmptyBufferDone(OMX_HANDLETYPE h, SVXPlayerData_t* player,
                                                OMX_BUFFERHEADERTYPE* hdr);
