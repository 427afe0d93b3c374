// The player's graph operations that its requests use (SVXPlayer.h): the
// component and port records, the choice of the demuxer or reader by the
// file name and its start, the clock's creation, stop and pause of time,
// flushes with the completion of a seek, and the event handlers of the
// clock and demuxer slots. The stream set-up and the data transfer are in
// SVXPlayerStreams.cpp, the clock's use in SVXPlayerSync.cpp.
//
// Relies on the adaptation task loop, the OpenMAX core and the OS layer.
#include <cctype>
#include <cstring>
#include <initializer_list>

#include "SVXPlayerInternal.h"
#include "file_stubs.h"

namespace {

constexpr const char kClockName[] = "OMX.zoze.clock.binary";
// The clock's first two ports are the ones that get buffers and a port record in
// SVXPlayerClockStart, and SVXPlayerClockPause walks the same range using the loop counter as the
// port index.
constexpr OMX_U32 kClockPorts = 2;  // the clock ports the player uses: 0 audio, 1 video
constexpr OMX_U32 kClockBuffers = 4;

// One row pairs the start of a path or of an extension with the OpenMAX component that reads such
// content. Both strings are literals, so a pointer to the component name stays valid after the
// lookup returns it.
struct DemuxRow {
  const char* key;
  const char* component;
};

// Searched in this order; the first matching row wins.
constexpr DemuxRow kDemuxTable[] = {
    {".mpeg4", "OMX.zoze.container_demuxer.mp4"}, {".mp4", "OMX.zoze.container_demuxer.mp4"},
    {".3gp", "OMX.zoze.container_demuxer.mp4"},   {".3GP", "OMX.zoze.container_demuxer.mp4"},
    {".3ga", "OMX.zoze.container_demuxer.mp4"},   {".3GA", "OMX.zoze.container_demuxer.mp4"},
    {".m4a", "OMX.zoze.container_demuxer.mp4"},   {".mov", "OMX.zoze.container_demuxer.mp4"},
    {".wma", "OMX.zoze.container_demuxer.asf"},   {".wmv", "OMX.zoze.container_demuxer.asf"},
    {".asf", "OMX.zoze.container_demuxer.asf"},   {".mp3", "OMX.zoze.audio_reader.mp3"},
    {".aac", "OMX.zoze.audio_reader.aac"},        {".adif", "OMX.zoze.audio_reader.aac"},
    {".adts", "OMX.zoze.audio_reader.aac"},       {".wav", "OMX.zoze.audio_reader.wav"},
    {".mid", "OMX.zoze.audio_reader.polyringer"}, {".mmf", "OMX.zoze.audio_reader.polyringer"},
    {".imy", "OMX.zoze.audio_reader.polyringer"}, {".rm", "OMX.zoze.container_demuxer.real"},
    {".ra", "OMX.zoze.container_demuxer.real"},   {".ram", "OMX.zoze.container_demuxer.real"},
    {".amr", "OMX.zoze.audio_reader.amr"},        {".awb", "OMX.zoze.audio_reader.amr"},
    {"rtsp", "OMX.zoze.container_demuxer.rtsp"},
};
// Adding or removing a row means changing this count as well, or the build stops here.
static_assert(sizeof kDemuxTable / sizeof kDemuxTable[0] == 25);

// Agree, ignoring case, over `n` characters or up to the end of whichever
// string ends first.
bool MatchesOver(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    // Running out of either string counts as agreement, so a shorter extension can take a longer
    // key: ".mpeg" against ".mpeg4" agrees on five characters, then meets its own end and matches.
    if (a[i] == '\0' || b[i] == '\0') return true;
    // The casts keep bytes above 127 from reaching tolower as negative values, which would be
    // undefined behaviour where char is signed.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// Null while the slot is empty, which the start functions use to refuse a second component. The
// slot number is not checked here, so it must be below SVX_PLAYER_SLOTS.
SVXPlayerCompRecord* Comp(SVXPlayerData_t* p, OMX_U8 slot) { return p->slots[slot].fComp; }

// Reads the demuxer's content-support information and keeps its flags.
OMX_U32 ReadContentSupport(SVXPlayerData_t* p, SVXPlayerCompRecord* demux) {
  OMX_CONFIG_CONTENTSUPPORTINFOZV info{};
  info.nSize = sizeof info;
  // The question concerns the content as a whole, not one port.
  info.nPortIndex = OMX_ALL;
  // A component that cannot answer is treated as having no objection: the flags become 0, and the
  // format-detected event then goes on with the set-up.
  if (OMX_GetConfig(demux->fHandle, OMX_IndexConfigContentSupportInfo, &info) != OMX_ErrorNone)
    info.nFlag = 0;
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\n\rfile content support info nFlag=0x%x \n\r", info.nFlag);
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\n\r audio codec=0x%x rate=%d bitrate=%d channel=%d \n\r",
                 info.audio.nCodec, info.audio.nSamplingrate, info.audio.nBitrate,
                 info.audio.nChannel);
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\n\r video codec=0x%x width=%d height=%d rate=%d \n\r",
                 info.video.nCodec, info.video.nWidth, info.video.nHeight, info.video.nFramerate);
  // Kept in the player as well as returned, because the error event of the demuxer ignores the
  // return value and needs only the stored flags to be current before the error is handled.
  p->fContentFlags = info.nFlag;
  return info.nFlag;
}

// ---- Clock slot ------------------------------------------------------------------------------

void ClockArrived(SVXPlayerData_t* p, SVXPlayerCompRecord* clock) {
  if (clock->fCompState != OMX_StateExecuting) return;
  clock->fClockSetup = 2;
  SVXPlayerStopClock(p);
}

// Keeps the clock's record in step with what the component reports. An error returned from here
// comes from the clock's configuration or from the error handling; unknown events and commands are
// accepted silently.
OMX_ERRORTYPE ClockEvent(OMX_HANDLETYPE h, SVXPlayerData_t* p, OMX_EVENTTYPE e, OMX_U32 d1,
                         OMX_U32 d2, OMX_PTR) {
  SVXPlayerCompRecord* clock = Comp(p, SVX_PLAYER_SLOT_CLOCK);
  switch (e) {
    case OMX_EventCmdComplete:
      switch (d1) {
        case OMX_CommandStateSet:
          SVXPlayerStateReached(p, clock, static_cast<OMX_STATETYPE>(d2), ClockArrived);
          break;
        case OMX_CommandFlush:
          SVXPlayerCompFlushDone(p, SVX_PLAYER_SLOT_CLOCK, d2);
          break;
        case OMX_CommandPortDisable:
          SVXPlayerSetPortState(clock->fPortList, d2, SVX_PLAYER_PORT_DISABLED);
          break;
        case OMX_CommandPortEnable:
          SVXPlayerSetPortState(clock->fPortList, d2, SVX_PLAYER_PORT_ENABLED);
          // An enabled port without headers still has to be populated, and SVXPlayerClockConfig is
          // called for that case. A port that already has headers is left alone, so a repeated
          // enable does not configure the clock again.
          if (SVXPlayerHdrQueueSearchByPort(clock->fHdrList, d2) == nullptr)
            return SVXPlayerClockConfig(p);
          OMX_OSAL_Trace(0, "\r\n already populated port r\n");
          break;
        default:
          break;
      }
      return OMX_ErrorNone;
    case OMX_EventError:
      return SVXPlayerCompHandleEventError(p, clock, static_cast<OMX_ERRORTYPE>(d1));
    default:
      (void)h;
      return OMX_ErrorNone;
  }
}

// ---- Demuxer slot ----------------------------------------------------------------------------

void DemuxArrived(SVXPlayerData_t* p, SVXPlayerCompRecord* demux) {
  if (demux->fCompState != OMX_StatePause || p->start.fBrowse) return;
  OMX_ERRORTYPE err = SVXPlayerClockConfig(p);
  if (err != OMX_ErrorNone) SVXPlayerHandleGeneralError(p, err);
}

// Handles one demuxer event and returns its error; DemuxEvent then decides whether output can
// start.
OMX_ERRORTYPE DemuxEventOf(SVXPlayerData_t* p, OMX_EVENTTYPE e, OMX_U32 d1, OMX_U32 d2) {
  SVXPlayerCompRecord* demux = Comp(p, SVX_PLAYER_SLOT_DEMUX);
  switch (e) {
    case OMX_EventCmdComplete:
      switch (d1) {
        case OMX_CommandStateSet:
          SVXPlayerStateReached(p, demux, static_cast<OMX_STATETYPE>(d2), DemuxArrived);
          break;
        case OMX_CommandFlush:
          SVXPlayerCompFlushDone(p, SVX_PLAYER_SLOT_DEMUX, d2);
          break;
        case OMX_CommandPortDisable:
          SVXPlayerSetPortState(demux->fPortList, d2, SVX_PLAYER_PORT_DISABLED);
          // Counts down the port disables that SVXPlayerDemuxStart sent. With an audio and a video
          // port enabled at the start the count is 2: the first completion leaves 1 and does
          // nothing more, the second reaches 0 and moves the demuxer towards Executing. The test
          // for a positive count keeps later disables from taking it below zero, and the
          // destination test keeps a player that is no longer heading for running from being
          // started.
          if (demux->fDisablesPending > 0 && --demux->fDisablesPending == 0 &&
              p->fDestState == SVX_PLAYER_RUNNING)
            return SVXPlayerCompTransToState(demux, OMX_StateExecuting);
          break;
        case OMX_CommandPortEnable:
          SVXPlayerSetPortState(demux->fPortList, d2, SVX_PLAYER_PORT_ENABLED);
          break;
        default:
          break;
      }
      return OMX_ErrorNone;
    case OMX_EventError:
      // Read before the error is passed on, so that the stored content flags describe this file by
      // the time the error is handled.
      ReadContentSupport(p, demux);
      return SVXPlayerCompHandleEventError(p, demux, static_cast<OMX_ERRORTYPE>(d1));
    case OMX_EventBufferFlag:
      OMX_OSAL_Trace(OMX_TRACE_STATE, "\r\n [Demux]: buffer flag port %d flags 0x%x\r\n", d1, d2);
      return OMX_ErrorNone;
    case OMX_EventPortFormatDetected:
      // Any flag set means that the content cannot be played, and the event is turned into an
      // unsupported-setting error instead of setting up the streams.
      if (ReadContentSupport(p, demux) != 0) {
        OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\n [Demux]: DO NOT SUPPORT\r\n");
        return SVXPlayerCompHandleEventError(p, demux, OMX_ErrorUnsupportedSetting);
      }
      return SVXPlayerDemuxHandlePortDetected(p);
    default:
      return OMX_ErrorNone;
  }
}

// Every event of the demuxer ends by starting its output when it is ready.
OMX_ERRORTYPE DemuxEvent(OMX_HANDLETYPE, SVXPlayerData_t* p, OMX_EVENTTYPE e, OMX_U32 d1,
                         OMX_U32 d2, OMX_PTR) {
  OMX_ERRORTYPE err = DemuxEventOf(p, e, d1, d2);
  // The slot is read again after the event, since handling it may have changed what the slot
  // holds; an empty slot or an error ends the call without starting output.
  SVXPlayerCompRecord* demux = Comp(p, SVX_PLAYER_SLOT_DEMUX);
  if (err != OMX_ErrorNone || demux == nullptr || !SVXPlayerDataTransReady(p, demux)) return err;
  return SVXPlayerDemuxOutput(p, nullptr);
}

}  // namespace

// The clock and the demuxer act as sources for the player, so each has an event handler and a
// fill-done handler, and the middle entry stays null.
const SVXPlayerHandlers sPlayerClockHandlers = {ClockEvent, nullptr, sPlayerClockFillBufferDone};
const SVXPlayerHandlers sPlayerDemuxHandlers = {DemuxEvent, nullptr, sPlayerDemuxFillBufferDone};

// Common end of a state change for the components. It records the state reached and either asks
// for the next step or, at the destination, runs the slot's own `arrived` action and then lets the
// player as a whole take stock. `arrived` may be null.
void SVXPlayerStateReached(SVXPlayerData_t* p, SVXPlayerCompRecord* comp, OMX_STATETYPE state,
                           void (*arrived)(SVXPlayerData_t*, SVXPlayerCompRecord*)) {
  comp->fCompState = state;
  comp->fInTrans = 0;
  // OpenMAX reaches Executing from Loaded by way of Idle. Arriving in Idle with Executing as
  // destination therefore requests the next step and returns, without running `arrived` or
  // reporting the component as settled.
  if (state != comp->fCompDestState) {
    OMX_ERRORTYPE err = SVXPlayerCompTransToState(comp, comp->fCompDestState);
    if (err != OMX_ErrorNone) SVXPlayerHandleGeneralError(p, err);
    return;
  }
  // The slot's action comes first, so what it sets up is in place when SVXPlayerCompStateChanged
  // looks at the player.
  if (arrived != nullptr) arrived(p, comp);
  SVXPlayerCompStateChanged(p);
}

// ---- Records
// -------------------------------------------------------------------------------------

SVXCommonPortInfo* SVXPlayerAppendPortInfoItem(SVXCommonPortInfo** list, OMX_U32 port, OMX_U8 state,
                                               OMX_U8 direction) {
  // `at` points to the link rather than to the record, so an empty list and the end of a filled
  // one are extended in the same way. A port already listed is updated in place, which keeps one
  // record for each port index.
  SVXCommonPortInfo** at = list;
  for (; *at != nullptr; at = &(*at)->next) {
    if ((*at)->nPortIndex != port) continue;
    (*at)->state = state;
    (*at)->direction = direction;
    return *at;
  }
  auto* item = static_cast<SVXCommonPortInfo*>(OMX_OSAL_Malloc(sizeof(SVXCommonPortInfo)));
  // Without memory the list is unchanged and the caller gets null.
  if (item == nullptr) return nullptr;
  item->nPortIndex = port;
  item->state = state;
  item->direction = direction;
  *at = item;
  return item;
}

// Changes the record only and sends no command to the component. A port that is not in the list is
// ignored.
void SVXPlayerSetPortState(SVXCommonPortInfo* list, OMX_U32 port, OMX_U8 state) {
  for (SVXCommonPortInfo* p = list; p != nullptr; p = p->next)
    if (p->nPortIndex == port) p->state = state;
}

// Frees the record with its header items and port records. The OpenMAX handle, the buffer headers
// and the physical buffers the items refer to are not released here, so they have to be dealt with
// separately. Null is accepted.
void SVXPlayerFreeCompRecord(SVXPlayerCompRecord* comp) {
  if (comp == nullptr) return;
  for (SVXPlayerHdrItem* item = comp->fHdrList; item != nullptr;) {
    // The link is read before its item is freed; the port loop below does the same.
    SVXPlayerHdrItem* next = item->next;
    OMX_OSAL_Free(item);
    item = next;
  }
  for (SVXCommonPortInfo* port = comp->fPortList; port != nullptr;) {
    SVXCommonPortInfo* next = port->next;
    OMX_OSAL_Free(port);
    port = next;
  }
  OMX_OSAL_Free(comp);
}

// Frees the data and the record of each buffer and leaves the list null. Header items refer to
// these records through physBuf, so no item may be used with them afterwards.
void SVXPlayerPhyBufQueueClean(SVXPlayerPhyBuf** list) {
  while (*list != nullptr) {
    SVXPlayerPhyBuf* next = (*list)->next;
    OMX_OSAL_Free((*list)->pData);
    OMX_OSAL_Free(*list);
    *list = next;
  }
}

// Drops the whole state of the data transfer. The frame queues hold pointers to header copies that
// belong to them, so each copy is freed before its queue is destroyed. The final assignment clears
// the queue handles too, which makes a second call harmless.
void SVXPlayerResetDataTrans(SVXPlayerData_t* p) {
  for (OMX_HANDLETYPE* queue : {&p->trans.hVideoFrameQueue, &p->trans.hAudioFrameQueue}) {
    while (*queue != nullptr && SVX_OSAL_QueueSize(*queue) > 0) {
      OMX_BUFFERHEADERTYPE* copy = nullptr;
      SVX_OSAL_QueueRemove(*queue, &copy);
      OMX_OSAL_Free(copy);
    }
    if (*queue != nullptr) SVX_OSAL_QueueDestroy(*queue);
  }
  p->trans = SVXPlayerDataTrans{};
}

// Gives the audio decoder's input header the whole ring again, from its start and with its full
// length: a ring from 0x1000 to 0x5000 yields an allocation length of 0x4000. Nothing happens
// before both the header and the ring exist.
void SVXPlayerRestoreAudioDecoderInput(SVXPlayerData_t* p) {
  OMX_BUFFERHEADERTYPE* in = p->trans.pAudioDecoderInput;
  if (in == nullptr || p->trans.pAudioBufferStart == nullptr) return;
  in->pBuffer = p->trans.pAudioBufferStart;
  in->nAllocLen = static_cast<OMX_U32>(p->trans.pAudioBufferEnd - p->trans.pAudioBufferStart);
}

// Creates the named component and puts its record into the slot with the handlers that belong
// there. The caller must have checked that the slot is empty, because an existing record would be
// overwritten. On failure the slot is untouched and the new record is freed.
OMX_ERRORTYPE SVXPlayerCreateComp(SVXPlayerData_t* p, OMX_U8 slot, const char* name) {
  auto* comp = static_cast<SVXPlayerCompRecord*>(OMX_OSAL_Malloc(sizeof(SVXPlayerCompRecord)));
  if (comp == nullptr) return OMX_ErrorInsufficientResources;
  // The player is passed as the application data, which OpenMAX hands back with each callback. The
  // cast is needed because OMX_GetHandle takes a non-const name.
  OMX_ERRORTYPE err =
      OMX_GetHandle(&comp->fHandle, const_cast<char*>(name), p, &SVXCommonCallbacks);
  if (err != OMX_ErrorNone) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "%s line %d failed %x\r\n", __FILE__, __LINE__,
                   static_cast<unsigned>(err));
    OMX_OSAL_Free(comp);
    return err;
  }
  comp->fCompState = OMX_StateLoaded;
  comp->fCompDestState = OMX_StateLoaded;
  p->slots[slot].fComp = comp;
  // Indexed by slot number, so the order of these entries must follow the order of the slot
  // constants.
  static const SVXPlayerHandlers* const kHandlers[SVX_PLAYER_SLOTS] = {
      &sPlayerClockHandlers,        &sPlayerDemuxHandlers,       &sPlayerAudioDecoderHandlers,
      &sPlayerVideoDecoderHandlers, &sPlayerAudioRenderHandlers, &sPlayerVideoRenderHandlers};
  p->slots[slot].fHandlers = kHandlers[slot];
  return OMX_ErrorNone;
}

// ---- The demuxer
// ---------------------------------------------------------------------------------

namespace {

// The reader of a protected file's content; null when the file is not a
// protected one or its content type is unknown.
const char* ProtectedReader(const char* path) {
  static const char* const kProtected[] = {".dm", ".dcf", ".odf", ".o4a", ".o4v"};
  const char* ext = std::strrchr(path, '.');
  bool prot = false;
  // The lengths must be equal too, so that the whole extension has to match, in either case:
  // ".DCF" is accepted, while ".dcfx" is not, although the table search would let such a longer
  // one through.
  for (const char* k : kProtected)
    prot = prot || (ext != nullptr && std::strlen(ext) == std::strlen(k) &&
                    MatchesOver(ext, k, std::strlen(k)));
  if (!prot) return nullptr;
  // For a protected file the extension says nothing about the content, so the type code from the
  // file layer picks the reader.
  switch (FS_VmcsGetExtFromDrmFile(path)) {
    case 2:
      return "OMX.zoze.audio_reader.mp3";
    case 3:
      return "OMX.zoze.audio_reader.aac";
    case 6:
      return "OMX.zoze.audio_reader.amr";
    case 10:
      return "OMX.zoze.container_demuxer.asf";
    case 11:
      return "OMX.zoze.audio_reader.wav";
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
      return "OMX.zoze.container_demuxer.mp4";
    default:
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "\n\rError!!! Un supported DRM format \n\r");
      return nullptr;
  }
}

}  // namespace

// Returns a component name, or null when nothing fits. A protected file of unknown type also goes
// on to the table, where its extension matches no row.
const char* SVXPlayerChooseDemux(const char* path) {
  if (path == nullptr) return nullptr;
  if (const char* reader = ProtectedReader(path)) return reader;
  // The beginning of the path against every key (this finds the "rtsp"
  // scheme), then the extension.
  constexpr size_t kScheme = 4;
  for (const DemuxRow& row : kDemuxTable)
    if (MatchesOver(path, row.key, kScheme)) return row.component;
  const char* ext = std::strrchr(path, '.');
  if (ext == nullptr) return nullptr;
  // The key's length limits the comparison. ".ram" therefore stops at the earlier ".ra" row after
  // three characters, which names the same component. For ".mp3" the rows ".mpeg4" and ".mp4" both
  // fail on the fourth character, and the search goes on to its own row.
  for (const DemuxRow& row : kDemuxTable)
    if (MatchesOver(ext, row.key, std::strlen(row.key))) return row.component;
  return nullptr;
}

// Creates the demuxer for a path, gives it the path and prepares its ports, then leaves the move
// to Executing to the last port-disable event. The slot must be empty and the path must contain a
// dot, streaming addresses included. An error after the creation leaves the component in its slot.
OMX_ERRORTYPE SVXPlayerDemuxStart(SVXPlayerData_t* p, const char* path) {
  if (Comp(p, SVX_PLAYER_SLOT_DEMUX) != nullptr || path == nullptr ||
      std::strchr(path, '.') == nullptr)
    return OMX_ErrorBadParameter;
  const char* name = SVXPlayerChooseDemux(path);
  if (name == nullptr) return OMX_ErrorBadParameter;
  // Set before any command is sent, since the handler of the port-disable events starts the
  // demuxer only while this is the destination.
  p->fDestState = SVX_PLAYER_RUNNING;
  OMX_ERRORTYPE err = SVXPlayerCreateComp(p, SVX_PLAYER_SLOT_DEMUX, name);
  if (err != OMX_ErrorNone) return err;
  SVXPlayerCompRecord* demux = Comp(p, SVX_PLAYER_SLOT_DEMUX);
  OMX_PARAM_CONTENTURITYPE uri{};
  uri.nSize = sizeof uri;
  // One byte is held back so that the zeroed structure always ends the string; a longer path is
  // cut.
  std::strncpy(reinterpret_cast<char*>(uri.contentURI), path, sizeof uri.contentURI - 1);
  err = OMX_SetParameter(demux->fHandle, OMX_IndexParamContentURI, &uri);
  if (err != OMX_ErrorNone) return err;
  // The three marks follow the chosen component and not the path, so a ".dcf" file whose content
  // type is 10 is marked as ASF just like a ".wma" file.
  demux->bMidi = std::strcmp(name, "OMX.zoze.audio_reader.polyringer") == 0;
  demux->bStreaming = std::strcmp(name, "OMX.zoze.container_demuxer.rtsp") == 0;
  demux->bAsf = std::strcmp(name, "OMX.zoze.container_demuxer.asf") == 0;
  // This reader cannot be used when bNoAudio is set. The current request is cleared and an
  // internal stop message carries the error, in addition to the error returned here.
  if (demux->bMidi && p->bNoAudio) {
    p->fReqType = SVX_PLAYER_REQ_NONE;
    SVXCommonSendCommandMsg(p, SVX_PLAYER_INTERNAL_MSG_STOP, SVX_PLAYER_STOP_REQ_ERROR,
                            OMX_ErrorUnsupportedSetting, nullptr);
    return OMX_ErrorUnsupportedSetting;
  }
  // Takes the first port of each domain. A domain the component does not know, or in which it has
  // no ports, is skipped and is no error.
  for (OMX_INDEXTYPE init :
       {OMX_IndexParamAudioInit, OMX_IndexParamVideoInit, OMX_IndexParamOtherInit}) {
    OMX_PORT_PARAM_TYPE ports = {sizeof ports, {}, 0, 0};
    if (OMX_GetParameter(demux->fHandle, init, &ports) != OMX_ErrorNone || ports.nPorts == 0)
      continue;
    OMX_PARAM_PORTDEFINITIONTYPE def{};
    def.nSize = sizeof def;
    def.nPortIndex = ports.nStartPortNumber;
    err = OMX_GetParameter(demux->fHandle, OMX_IndexParamPortDefinition, &def);
    if (err != OMX_ErrorNone) return err;
    // With auto-detect coding the component finds out the format itself and announces it with
    // OMX_EventPortFormatDetected, where the set-up of the streams continues. The "other" port has
    // no such format, and the polyringer reader keeps its own definitions.
    if (!demux->bMidi && init != OMX_IndexParamOtherInit) {
      def.nBufferCountActual = 1;
      if (init == OMX_IndexParamAudioInit) {
        def.format.audio.eEncoding = OMX_AUDIO_CodingAutoDetect;
      } else {
        def.format.video.eCompressionFormat = OMX_VIDEO_CodingAutoDetect;
      }
      err = OMX_SetParameter(demux->fHandle, OMX_IndexParamPortDefinition, &def);
      if (err != OMX_ErrorNone) return err;
    }
    // Records the state as it was read, before the disable below; the completion event changes it
    // to disabled.
    SVXPlayerAppendPortInfoItem(&demux->fPortList, def.nPortIndex,
                                def.bEnabled ? SVX_PLAYER_PORT_ENABLED : SVX_PLAYER_PORT_DISABLED,
                                def.eDir == OMX_DirOutput ? 1 : 0);
    // A component leaves Loaded for Idle only when its enabled ports have their buffers, and none
    // exist yet. Only commands that were accepted are counted, so the count equals the number of
    // completions to expect.
    if (def.bEnabled) {
      err = OMX_SendCommand(demux->fHandle, OMX_CommandPortDisable, def.nPortIndex, nullptr);
      if (err != OMX_ErrorNone) return err;
      ++demux->fDisablesPending;
    }
  }
  // With nothing to disable, no completion will arrive to start the demuxer, so it is started
  // here.
  if (demux->fDisablesPending == 0) return SVXPlayerCompTransToState(demux, OMX_StateExecuting);
  return OMX_ErrorNone;
}

// ---- The clock
// -----------------------------------------------------------------------------------

OMX_ERRORTYPE SVXPlayerClockStart(SVXPlayerData_t* p) {
  if (Comp(p, SVX_PLAYER_SLOT_CLOCK) != nullptr) return OMX_ErrorBadParameter;
  OMX_ERRORTYPE err = SVXPlayerCreateComp(p, SVX_PLAYER_SLOT_CLOCK, kClockName);
  if (err != OMX_ErrorNone) return err;
  SVXPlayerCompRecord* clock = Comp(p, SVX_PLAYER_SLOT_CLOCK);
  clock->fClockSetup = 0xFFFFFFFFu;
  OMX_PORT_PARAM_TYPE ports = {sizeof ports, {}, 0, 0};
  err = OMX_GetParameter(clock->fHandle, OMX_IndexParamOtherInit, &ports);
  if (err != OMX_ErrorNone) return err;
  for (OMX_U32 i = 0; i < ports.nPorts; ++i) {
    OMX_PARAM_PORTDEFINITIONTYPE def{};
    def.nSize = sizeof def;
    def.nPortIndex = ports.nStartPortNumber + i;
    err = OMX_GetParameter(clock->fHandle, OMX_IndexParamPortDefinition, &def);
    if (err != OMX_ErrorNone) return err;
    // Ports beyond the first two get neither buffers nor a record.
    if (i < kClockPorts) {
      def.nBufferCountActual = kClockBuffers;
      err = OMX_SetParameter(clock->fHandle, OMX_IndexParamPortDefinition, &def);
      if (err != OMX_ErrorNone) return err;
      SVXPlayerAppendPortInfoItem(&clock->fPortList, def.nPortIndex,
                                  def.bEnabled ? SVX_PLAYER_PORT_ENABLED : SVX_PLAYER_PORT_ENABLING,
                                  1);
    }
    // Applies to all the clock's ports, the unused ones as well: an enabled port without buffers
    // would hold up the step from Loaded to Idle.
    if (def.bEnabled) {
      err = OMX_SendCommand(clock->fHandle, OMX_CommandPortDisable, def.nPortIndex, nullptr);
      if (err != OMX_ErrorNone) return err;
    }
  }
  return SVXPlayerCompTransToState(clock, OMX_StateExecuting);
}

// Having no clock is a success, so callers need not check for one. The zeros set the start time,
// the offset and the wait mask.
OMX_ERRORTYPE SVXPlayerStopClock(SVXPlayerData_t* p) {
  SVXPlayerCompRecord* clock = Comp(p, SVX_PLAYER_SLOT_CLOCK);
  if (clock == nullptr) return OMX_ErrorNone;
  clock->fClockSetup = 2;
  OMX_TIME_CONFIG_CLOCKSTATETYPE state = {sizeof state, {}, OMX_TIME_ClockStateStopped, 0, 0, 0};
  return OMX_SetConfig(clock->fHandle, OMX_IndexConfigTimeClockState, &state);
}

// Pauses or resumes by changing the scale of media time, not by an OpenMAX state command. The
// clock component goes on executing and can still announce the change to its clients.
OMX_ERRORTYPE SVXPlayerClockPause(SVXPlayerData_t* p, bool pause) {
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVXPlayerClockPause() pause %d\r\n", pause ? 1 : 0);
  SVXPlayerCompRecord* clock = Comp(p, SVX_PLAYER_SLOT_CLOCK);
  if (clock == nullptr) return OMX_ErrorNone;
  // Without header items there is no buffer in which the clock could announce the change.
  if (clock->fHdrList == nullptr) return OMX_ErrorDynamicResourcesUnavailable;
  OMX_TIME_CONFIG_CLOCKSTATETYPE state{};
  state.nSize = sizeof state;
  OMX_ERRORTYPE err = OMX_GetConfig(clock->fHandle, OMX_IndexConfigTimeClockState, &state);
  if (err != OMX_ErrorNone) return err;
  // A clock that is stopped or waiting for its start time has no running time to halt, so the call
  // succeeds and changes nothing. A pause by scale leaves the clock state at running, so the later
  // resume gets past this test.
  if (state.eState != OMX_TIME_ClockStateRunning) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\t[ClockPause] is not in running state but in state %d\r\n",
                   state.eState);
    return OMX_ErrorNone;
  }
  // Only the player's record changes here, so that the clock counts as paused or executing along
  // with the other components.
  clock->fCompState = clock->fCompDestState = pause ? OMX_StatePause : OMX_StateExecuting;
  // The clock keeps one buffer a port for the announcement of a scale
  // change (more would block it): each stream's port gets one unless it
  // holds one already.
  for (OMX_U32 port = 0; port < kClockPorts; ++port) {
    if (port == 0 ? !p->trans.bHasAudio : !p->trans.bHasVideo) continue;
    SVXPlayerHdrItem* give = nullptr;
    bool held = false;
    for (SVXPlayerHdrItem* item = clock->fHdrList; item != nullptr; item = item->next) {
      // Items whose header has already been freed, and those of the other port, are passed over.
      if (item->pHeader == nullptr || item->port == nullptr || item->port->nPortIndex != port)
        continue;
      auto* mt = reinterpret_cast<OMX_TIME_MEDIATIMETYPE*>(item->pHeader->pBuffer);
      // A buffer that is with the clock and marked for a scale change already serves the purpose;
      // otherwise the first one not with the clock is taken.
      if (item->physBuf->bWithClock && mt->eUpdateType == OMX_TIME_UpdateScaleChanged) held = true;
      if (!item->physBuf->bWithClock && give == nullptr) give = item;
    }
    if (held) continue;
    if (give == nullptr) {
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "[Clock] No buffer available\r\n");
      return OMX_ErrorDynamicResourcesUnavailable;
    }
    // The mark is written before the buffer goes to the clock, because it is how the next pause or
    // resume recognises that this port already has one waiting.
    reinterpret_cast<OMX_TIME_MEDIATIMETYPE*>(give->pHeader->pBuffer)->eUpdateType =
        OMX_TIME_UpdateScaleChanged;
    give->physBuf->bWithClock = 1;
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "[ClockPause] request nPortIndex %d\r\n", port);
    err = OMX_FillThisBuffer(clock->fHandle, give->pHeader);
    if (err != OMX_ErrorNone) return err;
  }
  // The scale is changed last, when each stream's port has a buffer for the announcement. It is a
  // 16.16 fixed-point number: 0 halts media time and 0x10000 is normal speed, 1.0.
  OMX_TIME_CONFIG_SCALETYPE scale{};
  scale.nSize = sizeof scale;
  err = OMX_GetConfig(clock->fHandle, OMX_IndexConfigTimeScale, &scale);
  if (err != OMX_ErrorNone) return err;
  scale.xScale = pause ? 0 : 0x10000;
  return OMX_SetConfig(clock->fHandle, OMX_IndexConfigTimeScale, &scale);
}

// ---- Flushes
// ---------------------------------------------------------------------------------------

OMX_ERRORTYPE SVXPlayerFlushCompDataBuffer(SVXPlayerData_t* p, OMX_U8 slot) {
  OMX_OSAL_Trace(0, "\r\n SVXPlayerFlushCompDataBuffer\r\n");
  SVXPlayerCompRecord* comp = Comp(p, slot);
  if (comp == nullptr) return OMX_ErrorNone;
  bool sent = false;
  for (SVXCommonPortInfo* port = comp->fPortList; port != nullptr; port = port->next) {
    if (port->state != SVX_PLAYER_PORT_ENABLED) continue;
    OMX_ERRORTYPE err = OMX_SendCommand(comp->fHandle, OMX_CommandFlush, port->nPortIndex, nullptr);
    if (err != OMX_ErrorNone) return err;
    port->state = SVX_PLAYER_PORT_FLUSHING;
    sent = true;
  }
  // A component without an enabled port has nothing to flush and no
  // completion to wait for.
  if (sent) p->slots[slot].fPending = SVX_PLAYER_PENDING_FLUSH;
  return OMX_ErrorNone;
}

// Stops at the first error, so the slots before it may already be waiting for their flushes.
OMX_ERRORTYPE SVXPlayerFlushAllDataBuffer(SVXPlayerData_t* p) {
  for (OMX_U8 s = 0; s < SVX_PLAYER_SLOTS; ++s) {
    OMX_ERRORTYPE err = SVXPlayerFlushCompDataBuffer(p, s);
    if (err != OMX_ErrorNone) return err;
  }
  return OMX_ErrorNone;
}

// Handles the completion of one port's flush and, when it was the last one of a seek, restarts
// playback. It works in stages: first the port, then the component, then all slots.
void SVXPlayerCompFlushDone(SVXPlayerData_t* p, OMX_U8 slot, OMX_U32 port) {
  OMX_OSAL_Trace(0, "\r\n SVXPlayerCompFlushDone - %d\r\n", slot);
  SVXPlayerCompRecord* comp = Comp(p, slot);
  if (comp == nullptr) return;
  SVXPlayerSetPortState(comp->fPortList, port, SVX_PLAYER_PORT_ENABLED);
  // With two ports flushing, the first completion finds the other still marked and returns; the
  // second goes on to release the slot.
  for (SVXCommonPortInfo* item = comp->fPortList; item != nullptr; item = item->next)
    if (item->state == SVX_PLAYER_PORT_FLUSHING) return;
  if (p->slots[slot].fPending == SVX_PLAYER_PENDING_FLUSH)
    p->slots[slot].fPending = SVX_PLAYER_PENDING_NONE;
  // A flush outside a seek ends here, as does one whose data transfer was not stopped.
  if (p->fReqType != SVX_PLAYER_REQ_SEEK || !(p->fTransFlags & SVX_PLAYER_REQ_STOP_DATA_TRANS))
    return;
  // The restart must happen once, after the slowest component. Releasing buffers earlier would
  // mark some free that a component still holds.
  for (const SVXPlayerSlot& s : p->slots)
    if (s.fPending == SVX_PLAYER_PENDING_FLUSH) return;
  // Every flush of the seek is done: the buffers are all back (the clock's
  // own keep their mark until it returns them), the rings start again.
  for (SVXPlayerPhyBuf* buf = p->fPhyBufList; buf != nullptr; buf = buf->next) {
    if (buf->type == SVX_PLAYER_BUF_CLOCK) continue;
    buf->state = SVX_PLAYER_BUF_FREE;
    buf->bWithClock = 0;
    buf->holder = 0;
  }
  // The ring positions are rewound before the decoder's input header is pointed at the whole ring
  // again, so both describe an empty ring from its start.
  SVXPlayerRewindDataTrans(p);
  SVXPlayerRestoreAudioDecoderInput(p);
  // Cleared before the clock and the player are set going, since SVXPlayerStopping reads this bit
  // and would still report the transfer as stopped.
  p->fTransFlags &= static_cast<OMX_U8>(~SVX_PLAYER_REQ_STOP_DATA_TRANS);
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n SVXPlayerCompFlushDone - resume all\r\n");
  OMX_ERRORTYPE err = SVXPlayerClockConfig(p);
  if (err == OMX_ErrorNone) err = SVXPlayerTransToState(p, SVX_PLAYER_RUNNING);
  // No caller receives an error from here, so it goes to the player's general error handling.
  if (err != OMX_ErrorNone) SVXPlayerHandleGeneralError(p, err);
}
