// The recorder's graph (SVXRecorder.h): component slots, data paths, the
// links between ports with their physical buffers, the state transitions
// of each component towards its target, the start of a recording with the
// audio and video link configurations, the viewfinder with the camera's
// settings and the display's region, and the circulation of buffers with
// the time reports.
//
// Buffers: every link gets its buffers once at set-up; a filled buffer is
// handed to each consumer without copying (the physical buffer counts its
// holders) and goes back to its producer when the last one returns it, or
// at once when none took it. A component is taken down by disabling every
// port the recorder manages on it, then going to Idle and to Loaded; the
// header of a port being disabled is freed as soon as its component does
// not hold it (at once, or when the buffer comes back), so that the
// disable can complete. The caller's memory under a still capture is
// never freed here.
//
// Relies on the adaptation's port negotiation and buffer lists, the
// OpenMAX core and the OS layer.
#include <cstring>
#include <initializer_list>

#include "OMX_IVCommon.h"
#include "OMX_Video.h"
#include "SVXAudioReader.h"
#include "SVXCamera.h"
#include "SVXCameraControl.h"
#include "SVXDisplay.h"
#include "SVXRecorderInternal.h"

namespace {

// This constant lets nine of the extensions below share one container component, the only kind of
// row that accepts video. The other rows name writers that take sound alone.
constexpr const char* kMp4 = "OMX.zoze.container_muxer.mp4";

// A row says which component goes into the muxer slot for a file name and which media that
// component may be given. The start handler refuses a recording that asks for a medium its row
// lacks, so a path with ".amr" and a video coding ends in OMX_ErrorBadParameter. The search loop
// has no bound but the row with a null ext, which must therefore stay last.
struct FileRow {
  const char* ext;
  const char* component;
  bool sound;
  bool video;
};
// Searched in order: the first extension found anywhere in the path wins.
const FileRow sFileExtTranslations[] = {
    {".skm", kMp4, true, true},
    {".k3g", kMp4, true, true},
    {".3gp", kMp4, true, true},
    {".3g2", kMp4, true, true},
    {".mov", kMp4, true, true},
    {".m4a", kMp4, true, true},
    {".kmp", kMp4, true, true},
    {".kcp", kMp4, true, true},
    {".mp4", kMp4, true, true},
    {".amr", "OMX.zoze.audio_writer.amr", true, false},
    {".awb", "OMX.zoze.audio_writer.amr", true, false},
    {".aac", "OMX.zoze.audio_writer.aac", true, false},
    {".wav", "OMX.zoze.audio_writer.wav", true, false},
    {".mp3", "OMX.zoze.audio_writer.mp3", true, false},
    {".pcm", "OMX.zoze.audio_writer.wav", true, false},
    {nullptr, nullptr, false, false},
};

// The slot is used as an index without a range check, so callers pass a slot constant or the fId
// of a component record, which is its slot number.
SVXRecorderComp* Comp(SVXRecorder_t* r, OMX_U8 slot) { return &r->fComps[slot]; }
// Null means that the slot is empty. Many of the setting functions below take that as nothing to
// do and return success, so that they can be called whether or not the component has been created.
OMX_HANDLETYPE Handle(SVXRecorder_t* r, OMX_U8 slot) { return r->fComps[slot].rec.fHandle; }

// The state is asked from the component at each call and not remembered, because a component can
// change it by itself, as the camera does when it pauses after a still capture. A null handle
// gives OMX_StateInvalid, which counts as not running.
OMX_STATETYPE StateOf(OMX_HANDLETYPE h) {
  OMX_STATETYPE s = OMX_StateInvalid;
  if (h != nullptr) OMX_GetState(h, &s);
  return s;
}

// Pause counts as running because a paused component still owns its buffers and may be handed
// more. It must also pass through Idle on its way to Loaded, just like an executing one.
bool Running(OMX_STATETYPE s) { return s == OMX_StateExecuting || s == OMX_StatePause; }

// OpenMAX calls expect the record's size and port to be filled in before the call, for reads as
// well as writes. The rest starts at zero. It suits record types that have both fields; those
// without a port index, such as OMX_PORT_PARAM_TYPE, are filled by hand. OMX_ALL as the port
// addresses a setting that is not tied to one port.
template <typename Record>
Record Sized(OMX_U32 port) {
  Record rec = {};
  rec.nSize = sizeof rec;
  rec.nPortIndex = port;
  return rec;
}

// Null means that the recorder does not manage the port, which is a normal answer: the unused
// muxer inputs and the camera's other ports are switched off without ever getting a record.
SVXCommonPortInfo* PortRecord(SVXCommonCompRecord* c, OMX_U32 index) {
  for (SVXCommonPortInfo* p = c->fPortList; p != nullptr; p = p->next)
    if (p->nPortIndex == index) return p;
  return nullptr;
}

// Header items point at these records through item->port, so the component's header list has to be
// emptied together with them, as SVXRecorderCleanupDatapath does, and not be walked in between.
// The next pointer is read before the record holding it is freed.
void FreePorts(SVXCommonCompRecord* c) {
  while (c->fPortList != nullptr) {
    SVXCommonPortInfo* next = c->fPortList->next;
    OMX_OSAL_Free(c->fPortList);
    c->fPortList = next;
  }
}

// Compares the header's address without reading through it, so a late callback with a header that
// was freed already can be looked up and simply finds nothing. This relies on pHeader being
// cleared whenever a header is freed.
SVXCommonHdrItem* ItemOf(SVXCommonCompRecord* c, OMX_BUFFERHEADERTYPE* header) {
  for (SVXCommonHdrNode* n = c->fHdrList; n != nullptr; n = n->next)
    if (n->item->pHeader == header) return n->item;
  return nullptr;
}

// A port still being enabled does not count, so no picture or sound is passed to it before its
// enable has completed.
bool PortEnabled(const SVXCommonHdrItem* item) {
  return item->port != nullptr && item->port->state == SVX_RECORDER_PORT_ENABLED;
}

bool PortDisabling(const SVXCommonHdrItem* item) {
  return item->port != nullptr && item->port->state == SVX_RECORDER_PORT_DISABLING;
}

// Whether the header's component holds the buffer: a producer while it
// fills it, a consumer while it empties it (one consumer a link).
bool Held(const SVXCommonHdrItem* item) {
  // For example, a picture shown by the display has a buffer in PASSING with one holder: the
  // display's header is held and must wait for the buffer to come back, while the camera's header
  // over the same buffer is not held and can be freed at once. A buffer in IDLE is held by neither
  // side.
  const SVXCommonPhyBufItem* b = item->physBuf;
  return item->direction == SVX_HDR_OUTPUT ? b->state == SVX_PHYBUF_WITH_COMPONENT
                                           : b->state == SVX_PHYBUF_PASSING && b->holders != 0;
}

// Gives a header back to its component; `fn` and `peer` name the caller
// and the side in the trace of a failure.
void FreeHeader(SVXRecorder_t* r, SVXCommonHdrItem* item, const char* fn, bool peer) {
  OMX_ERRORTYPE err =
      OMX_FreeBuffer(item->component->fHandle, item->port->nPortIndex, item->pHeader);
  if (err != OMX_ErrorNone)
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "%s() %s%s cannot free port %d buffer, err %x\r\n", fn,
                   peer ? "peer buffer, " : "", r->fComps[item->component->fId].name,
                   (int)item->port->nPortIndex, (unsigned)err);
  // Cleared even when the component refused the free, so that no later pass frees the header a
  // second time and OfferBuffers can make a new one when the port comes back.
  item->pHeader = nullptr;
}

// Frees every header over `buf`, but `except`, whose port is being
// disabled and whose component does not hold it.
void FreeDisablingPeers(SVXRecorder_t* r, SVXCommonPhyBufItem* buf, const SVXCommonHdrItem* except,
                        const char* fn) {
  // Both directions are walked because either end of a link may be the one going away. The callers
  // set the buffer to IDLE first; otherwise Held would still report a holder, the header would
  // stay, and the port disable waiting for it would not complete.
  for (SVXCommonHdrLink* side : {buf->outLinks, buf->inLinks})
    for (SVXCommonHdrLink* l = side; l != nullptr; l = l->next)
      if (l->item != except && l->item->pHeader != nullptr && PortDisabling(l->item) &&
          !Held(l->item))
        FreeHeader(r, l->item, fn, true);
}

// Gives the component a header over every physical buffer of its enabled
// (or enabling) ports that has none yet.
OMX_ERRORTYPE OfferBuffers(SVXCommonCompRecord* c) {
  // Items that have a header are passed over, so this can be called again on each step of a
  // transition and adds just what is missing. The component allocates the header, while the memory
  // stays that of the physical buffer, which is how a producer and a consumer come to share one
  // buffer without copying.
  for (SVXCommonHdrNode* n = c->fHdrList; n != nullptr; n = n->next) {
    SVXCommonHdrItem* item = n->item;
    if (item->pHeader != nullptr || item->port == nullptr ||
        (item->port->state != SVX_RECORDER_PORT_ENABLED &&
         item->port->state != SVX_RECORDER_PORT_ENABLING))
      continue;
    OMX_BUFFERHEADERTYPE* hdr = nullptr;
    SVX_RECORDER_CHECK(OMX_UseBuffer(c->fHandle, &hdr, item->port->nPortIndex, item,
                                     item->physBuf->nSize, item->physBuf->pData));
    item->pHeader = hdr;
  }
  return OMX_ErrorNone;
}

// Frees every header the recorder gave the component.
void FreeHeaders(SVXCommonCompRecord* c) {
  // Unlike FreeDisablingHeaders, this does not ask who holds the buffer. It is called on the move
  // from Idle to Loaded, and an OpenMAX component has returned its buffers by the time it is Idle.
  // It also catches headers on ports that were marked disabled at once and so never passed through
  // the disabling state. A failure is reported and the walk goes on.
  for (SVXCommonHdrNode* n = c->fHdrList; n != nullptr; n = n->next) {
    SVXCommonHdrItem* item = n->item;
    if (item->pHeader == nullptr) continue;
    OMX_ERRORTYPE err = OMX_FreeBuffer(c->fHandle, item->port->nPortIndex, item->pHeader);
    if (err != OMX_ErrorNone) SVXRecorderFailed(__FILE__, __LINE__, err);
    item->pHeader = nullptr;
  }
}

// Frees the headers of the component's ports being disabled that the
// component does not hold.
void FreeDisablingHeaders(SVXRecorder_t* r, SVXCommonCompRecord* c, const char* fn) {
  for (SVXCommonHdrNode* n = c->fHdrList; n != nullptr; n = n->next)
    if (n->item->pHeader != nullptr && PortDisabling(n->item) && !Held(n->item))
      FreeHeader(r, n->item, fn, false);
}

// Sends a port disable when the component has the port enabled; a port
// the recorder manages goes to disabling (back to disabled when the
// command fails, or at once when the component has it off already) and
// gives up the headers its component does not hold.
OMX_ERRORTYPE DisablePort(SVXRecorder_t* r, OMX_U8 slot, OMX_U32 index) {
  // Works for managed and unmanaged ports alike. The component's own port definition decides
  // whether a command is needed, because a disable sent to a port that is already off would leave
  // the recorder waiting for a change that does not happen.
  SVXCommonCompRecord* c = &Comp(r, slot)->rec;
  SVXCommonPortInfo* port = PortRecord(c, index);
  auto def = Sized<OMX_PARAM_PORTDEFINITIONTYPE>(index);
  OMX_ERRORTYPE err = OMX_GetParameter(c->fHandle, OMX_IndexParamPortDefinition, &def);
  if (err == OMX_ErrorNone && def.bEnabled)
    err = OMX_SendCommand(c->fHandle, OMX_CommandPortDisable, index, nullptr);
  if (port == nullptr) return err;
  // The new state has to be set before the headers are freed, since FreeDisablingHeaders picks
  // them by the disabling state. The command went out earlier still: an enabled port completes its
  // disable once its buffers have been given back, so sending first and freeing second lets it
  // finish.
  port->state = err == OMX_ErrorNone && def.bEnabled ? SVX_RECORDER_PORT_DISABLING
                                                     : SVX_RECORDER_PORT_DISABLED;
  FreeDisablingHeaders(r, c, "SVXRecorderCheckCompPortsDisabled");
  return err;
}

// Whether every port the recorder manages on the component is disabled
// (0), else OMX_ErrorNotReady after the enabled ones were told to disable.
OMX_ERRORTYPE SVXRecorderCheckCompPortsDisabled(SVXRecorder_t* r, OMX_U8 slot) {
  // Meant to be called again and again during a teardown. Each pass starts what can be started and
  // answers whether anything is still under way, without waiting on the recorder's task.
  SVXRecorderComp* c = Comp(r, slot);
  bool disabled = true;
  for (SVXCommonPortInfo* p = c->rec.fPortList; p != nullptr; p = p->next) {
    // A port in the middle of a change gets no new command. One that is still being enabled is
    // first allowed to finish; SVXRecorderSetPortState then records it as enabled and the next
    // pass sends its disable.
    if (p->state == SVX_RECORDER_PORT_ENABLING || p->state == SVX_RECORDER_PORT_DISABLING) {
      OMX_OSAL_Trace(OMX_TRACE_STATE,
                     "SVXRecorderCheckCompPortsDisabled() comp %s, port %d still transitioning "
                     "%d\r\n",
                     c->name, (int)p->nPortIndex, (int)p->state);
    } else if (p->state == SVX_RECORDER_PORT_ENABLED) {
      // A port that cannot be disabled is counted as disabled, so that one failing component does
      // not hold up the teardown for ever.
      if (DisablePort(r, slot, p->nPortIndex) != OMX_ErrorNone)
        p->state = SVX_RECORDER_PORT_DISABLED;
    }
    if (p->state != SVX_RECORDER_PORT_DISABLED) disabled = false;
  }
  if (disabled) return OMX_ErrorNone;
  // Done on each unfinished pass, because a buffer that was held when the disable was sent may
  // have come back since.
  FreeDisablingHeaders(r, &c->rec, "SVXRecorderCheckCompPortsDisabled");
  return OMX_ErrorNotReady;
}

// Success is reported as OMX_ErrorNotReady, not as OMX_ErrorNone: the command was accepted, but
// the component has not arrived. Callers that go on to supply buffers therefore compare with
// OMX_ErrorNotReady. While inTransition is set, SVXRecorderCompTransToState sends this component
// no further state command.
OMX_ERRORTYPE Command(SVXRecorderComp* c, OMX_STATETYPE state) {
  SVX_RECORDER_CHECK(OMX_SendCommand(c->rec.fHandle, OMX_CommandStateSet, state, nullptr));
  c->inTransition = 1;
  return OMX_ErrorNotReady;
}

// One step of a component towards its target: 0 when it is there,
// OMX_ErrorNotReady while work remains.
OMX_ERRORTYPE SVXRecorderCompTransToState(SVXRecorder_t* r, OMX_U8 slot, OMX_STATETYPE current) {
  SVXRecorderComp* c = Comp(r, slot);
  const OMX_STATETYPE target = c->rec.fCompDestState;
  // While a command is under way the step can still help it along. A component leaves Loaded for
  // Idle only when its enabled ports have their buffers, and a link may have been added after the
  // command was sent, so missing headers are offered again here.
  if (c->inTransition) {
    if (target == OMX_StateExecuting && (current == OMX_StateLoaded || current == OMX_StatePause)) {
      OMX_ERRORTYPE err = OfferBuffers(&c->rec);
      if (err != OMX_ErrorNone) return err;
    }
    return OMX_ErrorNotReady;
  }
  // Reaching the target state says nothing about the ports. SVXRecorderTransCompStates checks
  // those separately before it calls the path settled.
  if (current == target) {
    OMX_OSAL_Trace(OMX_TRACE_STATE,
                   "SVXRecorderCompTransToState() %s state transition complete %d\r\n", c->name,
                   (int)current);
    return OMX_ErrorNone;
  }
  switch (target) {
    // Going down takes several passes. For an executing component with one enabled port, the first
    // pass sends the port disable, a pass after its completion sends Idle, and a pass after that
    // sends Loaded. The passes in between return OMX_ErrorNotReady.
    case OMX_StateLoaded: {
      // Every managed port goes down first, from Idle as from Executing
      // or Pause (which pass by Idle).
      if (current != OMX_StateIdle && !Running(current)) return OMX_ErrorInvalidState;
      OMX_ERRORTYPE err = SVXRecorderCheckCompPortsDisabled(r, slot);
      if (err != OMX_ErrorNone) return err;
      if (Running(current)) return Command(c, OMX_StateIdle);
      // The command comes before the headers are freed, because OpenMAX expects buffers to be
      // given back while the component is on its way from Idle to Loaded. The headers are freed
      // even if the command failed.
      err = Command(c, OMX_StateLoaded);
      FreeHeaders(&c->rec);
      return err;
    }
    case OMX_StateIdle:
      if (current == OMX_StateLoaded || Running(current)) {
        OMX_ERRORTYPE err = Command(c, OMX_StateIdle);
        // Buffers follow the command and not the other way round: the component accepts them as
        // part of the move from Loaded to Idle, and completes the move when its enabled ports are
        // filled. Coming from Executing or Pause it has them already.
        if (current == OMX_StateLoaded && err == OMX_ErrorNotReady) {
          OMX_ERRORTYPE offered = OfferBuffers(&c->rec);
          if (offered != OMX_ErrorNone) return offered;
        }
        return err;
      }
      return OMX_ErrorInvalidState;
    case OMX_StateExecuting:
      // Executing cannot be entered from Loaded directly, so this pass sends Idle and a later one,
      // finding the component in Idle, sends Executing.
      if (current == OMX_StateLoaded) {
        // A muxer of sound and video starts with both inputs in place.
        if (slot == SVX_RECORDER_SLOT_MUXER && r->fEnc.fAudioCoding != 0 &&
            r->fEnc.fVideoCoding != 0)
          for (SVXCommonPortInfo* p = c->rec.fPortList; p != nullptr; p = p->next)
            if (p->state != SVX_RECORDER_PORT_ENABLED) return OMX_ErrorNotReady;
        OMX_ERRORTYPE err = Command(c, OMX_StateIdle);
        if (err != OMX_ErrorNotReady) return err;
        // An error from the offer takes the place of OMX_ErrorNotReady, so a component that
        // refuses a buffer ends the work in place of leaving it waiting for Idle.
        OMX_ERRORTYPE offered = OfferBuffers(&c->rec);
        return offered != OMX_ErrorNone ? offered : err;
      }
      if (current == OMX_StateIdle || current == OMX_StatePause)
        return Command(c, OMX_StateExecuting);
      return OMX_ErrorInvalidState;
    case OMX_StatePause:
      if (current == OMX_StateIdle || current == OMX_StateExecuting)
        return Command(c, OMX_StatePause);
      return OMX_ErrorInvalidState;
    default:
      return OMX_ErrorInvalidState;
  }
}

// Sets targets and sends nothing; the components move when SVXRecorderTransCompStates walks the
// path. A component has a single target however many paths it is in, so for the camera, shared by
// the viewfinder, the recording and the captures, the last call decides for all of them.
OMX_ERRORTYPE SetDatapathState(SVXRecorder_t* r, OMX_U8 path, OMX_STATETYPE state) {
  for (SVXCommonDatapathEntry* e = r->fPaths[path]; e != nullptr; e = e->next) {
    SVXRecorderComp* c = Comp(r, (OMX_U8)e->component->fId);
    if (c->rec.fHandle == nullptr) {
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXRecorderSetDatapathState() comp %s, doesn't exist\r\n",
                     c->name != nullptr ? c->name : "?");
      break;
    }
    c->rec.fCompDestState = state;
  }
  return OMX_ErrorNone;
}

// Null tells that the component is not part of the path. The link configurations use this to learn
// whether the recording has an encoder, because an encoder that is not needed is destroyed before
// the path is made.
SVXCommonDatapathEntry* EntryOf(SVXRecorder_t* r, OMX_U8 path, OMX_U8 slot) {
  for (SVXCommonDatapathEntry* e = r->fPaths[path]; e != nullptr; e = e->next)
    if (e->component->fId == slot) return e;
  return nullptr;
}

// The record starts as disabled whatever the component says, and EnablePort moves it on. The
// component record owns it until FreePorts. When memory runs out the list is left as it was.
SVXCommonPortInfo* AddPortRecord(SVXCommonCompRecord* c, OMX_U32 index, OMX_U8 direction) {
  auto* p = static_cast<SVXCommonPortInfo*>(OMX_OSAL_Malloc(sizeof(SVXCommonPortInfo)));
  if (p == nullptr) return nullptr;
  p->nPortIndex = index;
  p->state = SVX_RECORDER_PORT_DISABLED;
  p->direction = direction;
  p->next = c->fPortList;
  c->fPortList = p;
  return p;
}

// Enables a port record: at once when the component has it enabled, else
// by command.
OMX_ERRORTYPE EnablePort(SVXRecorderComp* c, SVXCommonPortInfo* port, OMX_BOOL enabled) {
  // The flag is the component's own view of the port. If the port is on already, no command is
  // sent and no completion will come, so the record must go to enabled right here.
  if (enabled) {
    port->state = SVX_RECORDER_PORT_ENABLED;
    return OMX_ErrorNone;
  }
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVXRecorderAddPort() comp %s, enable port %d\r\n", c->name,
                 (int)port->nPortIndex);
  SVX_RECORDER_CHECK(
      OMX_SendCommand(c->rec.fHandle, OMX_CommandPortEnable, port->nPortIndex, nullptr));
  // Set before the buffers are offered, because OfferBuffers passes over ports that are neither
  // enabled nor enabling. For a component still in Loaded nothing is offered now; it gets the
  // buffers with its move to Idle.
  port->state = SVX_RECORDER_PORT_ENABLING;
  // A component past Loaded takes the buffers of a port being enabled at
  // once (a camera paused after a still capture too).
  const OMX_STATETYPE s = StateOf(c->rec.fHandle);
  if (s == OMX_StateIdle || Running(s)) return OfferBuffers(&c->rec);
  return OMX_ErrorNone;
}

// Configures the link producer -> consumer as `cfg` asks (its handles are
// filled here) and binds its buffers; the chosen ports come back.
OMX_ERRORTYPE LinkWith(SVXRecorder_t* r, OMX_U8 consumer, OMX_U8 producer, SVXPortConfigData_t* cfg,
                       OMX_U32* inPort, OMX_U32* outPort) {
  // Endpoint 0 is the consumer's input and endpoint 1 the producer's output, here and in
  // SVXRecorderAddPort. The negotiation writes the chosen port numbers into the same record, so
  // inPort and outPort have a meaning only after success.
  cfg->endpoint[0].hComponent = Handle(r, consumer);
  cfg->endpoint[1].hComponent = Handle(r, producer);
  OMX_PARAM_PORTDEFINITIONTYPE& req = cfg->requirement;
  req.nSize = sizeof req;
  SVX_RECORDER_CHECK(SVXPortConfig(cfg));
  *inPort = cfg->endpoint[0].nPortIndex;
  *outPort = cfg->endpoint[1].nPortIndex;
  return SVXRecorderAddPort(r, consumer, producer, cfg);
}

// An audio link: `buffers` of `size` at least, the encoding (0: the first
// both ends share).
OMX_ERRORTYPE Link(SVXRecorder_t* r, OMX_U8 consumer, OMX_U8 producer, OMX_U32 buffers,
                   OMX_U32 size, OMX_U32 encoding, OMX_U32* inPort, OMX_U32* outPort) {
  // Neither port is fixed for sound, so the negotiation may pick any pair of audio ports that
  // fits. The callers store the pair in the path entries, where SVXRecorderTransCompStates looks
  // for the ports to check.
  SVXPortConfigData_t cfg = {};
  cfg.endpoint[0] = {nullptr, OMX_FALSE, OMX_TRUE, 0, OMX_FALSE, OMX_IndexParamAudioInit};
  cfg.endpoint[1] = {nullptr, OMX_FALSE, OMX_TRUE, 0, OMX_FALSE, OMX_IndexParamAudioInit};
  OMX_PARAM_PORTDEFINITIONTYPE& req = cfg.requirement;
  req.eDomain = OMX_PortDomainAudio;
  req.nBufferCountActual = buffers;
  req.nBufferSize = size;
  req.format.audio.eEncoding = (OMX_AUDIO_CODINGTYPE)encoding;
  return LinkWith(r, consumer, producer, &cfg, inPort, outPort);
}

// A video link from the producer's port `outPort` (fixed when `fixedOut`)
// to a video port of the consumer: `buffers` of `size` at least, pictures
// of w x h (stride and slice height from the colour when `planes`), the
// recording's bit rate and frame rate, the compression and colour (both 0:
// the first both ends share).
OMX_ERRORTYPE VideoLink(SVXRecorder_t* r, OMX_U8 consumer, OMX_U8 producer, OMX_BOOL fixedOut,
                        OMX_U32 buffers, OMX_U32 size, OMX_U32 w, OMX_U32 h, bool planes,
                        OMX_U32 compression, OMX_U32 color, OMX_U32* inPort, OMX_U32* outPort) {
  // outPort is read as well as written: it goes in as the producer's port and comes back as the
  // port the link uses. A caller has to set it before the call.
  SVXPortConfigData_t cfg = {};
  cfg.endpoint[0] = {nullptr, OMX_FALSE, OMX_TRUE, 0, OMX_FALSE, OMX_IndexParamVideoInit};
  cfg.endpoint[1] = {nullptr, fixedOut, OMX_TRUE, *outPort, OMX_FALSE, OMX_IndexParamVideoInit};
  OMX_PARAM_PORTDEFINITIONTYPE& req = cfg.requirement;
  req.eDomain = OMX_PortDomainVideo;
  req.nBufferCountActual = buffers;
  req.nBufferSize = size;
  OMX_VIDEO_PORTDEFINITIONTYPE& v = req.format.video;
  v.nFrameWidth = w;
  v.nFrameHeight = h;
  v.nStride = planes ? (OMX_S32)SVXCommonGetStride(color, w) : 0;
  v.nSliceHeight = planes ? h : 0;
  v.nBitrate = r->fEnc.fVideoBitRate;
  // OpenMAX takes frame rates as fixed-point numbers with 16 fraction bits, so 15 frames per
  // second become 15 << 16 = 983040.
  v.xFramerate = r->fEnc.fFrameRate << 16;
  v.eCompressionFormat = (OMX_VIDEO_CODINGTYPE)compression;
  v.eColorFormat = (OMX_COLOR_FORMATTYPE)color;
  return LinkWith(r, consumer, producer, &cfg, inPort, outPort);
}

// OpenMAX numbers the ports of a domain in a row, so callers walk from the returned port to first
// + count - 1. A component without ports of the domain gives a count of 0, and those loops do
// nothing.
OMX_U32 FirstPort(OMX_HANDLETYPE h, OMX_INDEXTYPE init, OMX_U32* count = nullptr) {
  OMX_PORT_PARAM_TYPE ports = {};
  ports.nSize = sizeof ports;
  OMX_GetParameter(h, init, &ports);
  if (count != nullptr) *count = ports.nPorts;
  return ports.nStartPortNumber;
}

// A source other than 257 is taken as the microphone.
OMX_ERRORTYPE SetSource(SVXRecorder_t* r, OMX_HANDLETYPE h) {
  OMX_PARAM_INPUTSOURCETYPEZV src = Sized<OMX_PARAM_INPUTSOURCETYPEZV>(OMX_ALL);
  src.type =
      r->fAudioSource == 257 ? OMX_AUDIO_INPUT_SOURCE_TYPE_FM_I2S : OMX_AUDIO_INPUT_SOURCE_TYPE_MIC;
  SVX_RECORDER_CHECK(OMX_SetParameter(h, OMX_IndexParamInputSourceType, &src));
  return OMX_ErrorNone;
}

// The record is read first so that the fields not set here, such as the byte order, keep the
// component's values. Samples are 16 bits wide in each case; the caller chooses channels and rate.
OMX_ERRORTYPE SetPcm(OMX_HANDLETYPE h, OMX_U32 port, OMX_U32 channels, OMX_U32 rate) {
  auto pcm = Sized<OMX_AUDIO_PARAM_PCMMODETYPE>(port);
  SVX_RECORDER_CHECK(OMX_GetParameter(h, OMX_IndexParamAudioPcm, &pcm));
  pcm.nPortIndex = port;
  pcm.nChannels = channels;
  pcm.nSamplingRate = rate;
  pcm.nBitPerSample = 16;
  SVX_RECORDER_CHECK(OMX_SetParameter(h, OMX_IndexParamAudioPcm, &pcm));
  return OMX_ErrorNone;
}

// The encoding is chosen before the PCM details are written, as those describe a port that carries
// PCM. Capturer and writer both go through here, which gives both ends of a PCM recording the same
// mono format at 8000 samples per second.
OMX_ERRORTYPE SetPcmFormat(OMX_HANDLETYPE h) {
  const OMX_U32 port = FirstPort(h, OMX_IndexParamAudioInit);
  auto f = Sized<OMX_AUDIO_PARAM_PORTFORMATTYPE>(port);
  f.eEncoding = OMX_AUDIO_CodingPCM;
  SVX_RECORDER_CHECK(OMX_SetParameter(h, OMX_IndexParamAudioPortFormat, &f));
  return SetPcm(h, port, 1, 8000);
}

// The audio link configuration of a recording.
OMX_ERRORTYPE SVXRecorderAudioPortConfig(SVXRecorder_t* r) {
  // A volume requested while there was no capturer was parked in the recorder. The capturer exists
  // by the time the links are configured, so it is applied now and forgotten, which keeps it from
  // being applied again at the next recording. The outcome does not stop the start.
  if (r->fPendingVolume) {
    SVXRecorderApplyVolume(r, r->fPendingChannel, r->fPendingVolumeValue);
    r->fPendingVolume = 0;
  }
  // Without an encoder the capturer delivers the coded sound itself and is the muxer's producer.
  // The code after the first link then handles both shapes of the path through prod.
  const bool encoder =
      EntryOf(r, SVX_RECORDER_PATH_AUDIO, SVX_RECORDER_SLOT_AUDIO_ENCODER) != nullptr;
  const OMX_U8 producer =
      encoder ? SVX_RECORDER_SLOT_AUDIO_ENCODER : SVX_RECORDER_SLOT_AUDIO_CAPTURER;
  const bool fm = r->fAudioSource == 257;
  OMX_HANDLETYPE capturer = Handle(r, SVX_RECORDER_SLOT_AUDIO_CAPTURER);
  OMX_HANDLETYPE muxer = Handle(r, SVX_RECORDER_SLOT_MUXER);
  OMX_HANDLETYPE prod = Handle(r, producer);
  if (encoder) {
    OMX_U32 in = 0, out = 0;
    // Encoding 0 leaves the choice of the raw format to the two components, because what matters
    // for the file is the coding on the encoder's other side.
    SVX_RECORDER_CHECK(Link(r, SVX_RECORDER_SLOT_AUDIO_ENCODER, SVX_RECORDER_SLOT_AUDIO_CAPTURER, 8,
                            320, 0, &in, &out));
    EntryOf(r, SVX_RECORDER_PATH_AUDIO, SVX_RECORDER_SLOT_AUDIO_CAPTURER)->nOutputPort = out;
    EntryOf(r, SVX_RECORDER_PATH_AUDIO, SVX_RECORDER_SLOT_AUDIO_ENCODER)->nInputPort = in;
    if (r->fEnc.fAudioCoding == OMX_AUDIO_CodingAAC) {
      SVX_RECORDER_CHECK(SetSource(r, capturer));
      SVX_RECORDER_CHECK(SetPcm(capturer, out, 1, fm ? 48000 : 8000));
    }
  }
  OMX_U32 in = 0, out = 0;
  // This link asks for the recording's coding by name, so it fails here if the producer and the
  // writer have no port pair for it. The coding details are set afterwards, as some of them go to
  // the port chosen by this call.
  SVX_RECORDER_CHECK(
      Link(r, SVX_RECORDER_SLOT_MUXER, producer, 8, 32, r->fEnc.fAudioCoding, &in, &out));
  EntryOf(r, SVX_RECORDER_PATH_AUDIO, producer)->nOutputPort = out;
  EntryOf(r, SVX_RECORDER_PATH_AUDIO, SVX_RECORDER_SLOT_MUXER)->nInputPort = in;
  switch (r->fEnc.fAudioCoding) {
    case OMX_AUDIO_CodingAMR: {
      auto amr = Sized<OMX_AUDIO_PARAM_AMRTYPE>(FirstPort(prod, OMX_IndexParamAudioInit));
      amr.nChannels = 1;
      amr.nBitRate = r->fEnc.fAudioBitRate;
      amr.eAMRBandMode = SVXReaderAmrBandMode(r->fEnc.fAudioBitRate);
      SVX_RECORDER_CHECK(OMX_SetParameter(prod, OMX_IndexParamAudioAmr, &amr));
      // The same record goes to the muxer with nothing but the port changed, so the file is
      // written for the bit rate and band mode that the producer was given.
      amr.nPortIndex = FirstPort(muxer, OMX_IndexParamAudioInit);
      SVX_RECORDER_CHECK(OMX_SetParameter(muxer, OMX_IndexParamAudioAmr, &amr));
      return OMX_ErrorNone;
    }
    case OMX_AUDIO_CodingAAC: {
      auto aac = Sized<OMX_AUDIO_PARAM_AACENCODETYPE>(out);
      // FM sound has fixed values here: two channels at 48000 samples and 48000 bits per second,
      // whatever bit rate was requested. The microphone gets one channel at 8000 samples with the
      // requested bit rate.
      aac.nChannels = fm ? 2 : 1;
      aac.nSampleRate = fm ? 48000 : 8000;
      aac.nBitRate = fm ? 48000 : r->fEnc.fAudioBitRate;
      aac.nEncodingType = 1;
      aac.nPcmSource = 0;
      SVX_RECORDER_CHECK(OMX_SetParameter(prod, OMX_IndexParamAudioAacEncode, &aac));
      return OMX_ErrorNone;
    }
    case OMX_AUDIO_CodingPCM:
      SVX_RECORDER_CHECK(SetSource(r, prod));
      SVX_RECORDER_CHECK(SetPcmFormat(prod));
      SVX_RECORDER_CHECK(SetPcmFormat(muxer));
      return OMX_ErrorNone;
    case OMX_AUDIO_CodingMP3: {
      // The rate control has no default: a value of 0, as in a zeroed encoding record, is refused.
      // By now both ends are linked, so the refusal leaves a partly built graph for the automatic
      // stop to take down.
      if (r->fEnc.fAudioRateControl != 1 && r->fEnc.fAudioRateControl != 2)
        return OMX_ErrorBadParameter;
      auto mp3 = Sized<OMX_AUDIO_PARAM_MP3ENCODETYPE>(FirstPort(prod, OMX_IndexParamAudioInit));
      mp3.nChannels = 2;
      mp3.nSampleRate = 0;
      mp3.nBitRate = r->fEnc.fAudioBitRate;
      // The request counts 1 for constant and 2 for variable, while the component's record takes 0
      // and 1.
      mp3.nEncodingType = r->fEnc.fAudioRateControl == 2 ? 1 : 0;
      SVX_RECORDER_CHECK(OMX_SetParameter(prod, OMX_IndexParamAudioMP3Encode, &mp3));
      mp3.nPortIndex = FirstPort(muxer, OMX_IndexParamAudioInit);
      SVX_RECORDER_CHECK(OMX_SetParameter(muxer, OMX_IndexParamAudioMP3Encode, &mp3));
      return OMX_ErrorNone;
    }
    default:
      return OMX_ErrorBadParameter;
  }
}

// The coding record of a video coding on a port, read, changed and
// written back: profile, level (raised to the first supported one), and
// the intra period.
template <typename Record>
OMX_ERRORTYPE SetCoding(SVXRecorder_t* r, OMX_HANDLETYPE h, OMX_U32 port, OMX_INDEXTYPE index) {
  // Serves the three codings because their OpenMAX records use the same field names. Reading first
  // keeps the values that the request does not cover.
  auto rec = Sized<Record>(port);
  SVX_RECORDER_CHECK(OMX_GetParameter(h, index, &rec));
  OMX_U32 profile = r->fEnc.fVideoProfile, level = r->fEnc.fVideoLevel;
  // The period counts the intra picture itself: a period of 15 gives 14 predicted pictures after
  // each intra picture. A period of 0 leaves the component's own values. B pictures are switched
  // off whenever a period is given.
  if (r->fEnc.fIntraPeriod != 0) {
    rec.nPFrames = r->fEnc.fIntraPeriod - 1;
    rec.nBFrames = 0;
  }
  // The raised level goes into a local copy, so fEnc keeps the requested one and a later recording
  // with other components starts from it again. If no entry of the list fits, the query's error is
  // returned and the start fails.
  SVX_RECORDER_CHECK(SVXRecorderGetSupportedProfile(h, port, profile, &level));
  rec.eProfile = static_cast<decltype(rec.eProfile)>(profile);
  rec.eLevel = static_cast<decltype(rec.eLevel)>(level);
  SVX_RECORDER_CHECK(OMX_SetParameter(h, index, &rec));
  return OMX_ErrorNone;
}

// The video link configuration of a recording: camera capture -> encoder
// (when there is one) -> muxer.
OMX_ERRORTYPE SVXRecorderVideoPortConfig(SVXRecorder_t* r) {
  const bool encoder =
      EntryOf(r, SVX_RECORDER_PATH_VIDEO, SVX_RECORDER_SLOT_VIDEO_ENCODER) != nullptr;
  const OMX_U8 producer = encoder ? SVX_RECORDER_SLOT_VIDEO_ENCODER : SVX_RECORDER_SLOT_CAMERA;
  const OMX_U32 coding = r->fEnc.fVideoCoding;
  // An H.263 picture of another size than the recording is embedded in
  // the recorded frame.
  const bool embed = coding == OMX_VIDEO_CodingH263 &&
                     (r->fCaptureWidth != r->fRecordWidth || r->fCaptureHeight != r->fRecordHeight);
  OMX_HANDLETYPE camera = Handle(r, SVX_RECORDER_SLOT_CAMERA);
  OMX_HANDLETYPE muxer = Handle(r, SVX_RECORDER_SLOT_MUXER);
  // Without an encoder this is the camera's capture port, as the start handler set it. With one,
  // fVideoSourcePort is the encoder's input and the coding belongs to the next port, which is why
  // codingPort is changed further down.
  OMX_U32 codingPort = r->fVideoSourcePort;
  if (encoder) {
    OMX_U32 in = 0, out = r->fCapturePort;
    // The size is that of a 4:2:0 picture, with one byte of luma and half a byte of chroma a
    // pixel: 352 x 288 gives 352 * 288 * 3 / 2 = 152064 bytes. The camera's port is fixed, since
    // its other video port serves the viewfinder.
    SVX_RECORDER_CHECK(VideoLink(r, SVX_RECORDER_SLOT_VIDEO_ENCODER, SVX_RECORDER_SLOT_CAMERA,
                                 OMX_TRUE, 3, r->fCaptureWidth * r->fCaptureHeight * 3 / 2,
                                 r->fCaptureWidth, r->fCaptureHeight, true, 0,
                                 r->fCaptureColorFormat, &in, &out));
    EntryOf(r, SVX_RECORDER_PATH_VIDEO, SVX_RECORDER_SLOT_CAMERA)->nOutputPort = out;
    EntryOf(r, SVX_RECORDER_PATH_VIDEO, SVX_RECORDER_SLOT_VIDEO_ENCODER)->nInputPort = in;
    // The encoder lists the levels of the coding its output has: that is
    // the recording's before a level is chosen from the list.
    auto format = Sized<OMX_VIDEO_PARAM_PORTFORMATTYPE>(r->fVideoSourcePort + 1);
    format.eCompressionFormat = static_cast<OMX_VIDEO_CODINGTYPE>(coding);
    format.xFramerate = r->fEnc.fFrameRate << 16;
    SVX_RECORDER_CHECK(OMX_SetParameter(Handle(r, SVX_RECORDER_SLOT_VIDEO_ENCODER),
                                        OMX_IndexParamVideoPortFormat, &format));
    // With a capture size of 352 x 288 and a record size of 320 x 240, the link and its buffers
    // keep 352 x 288 and the camera is told to put out a 320 x 240 picture on that port. For
    // MPEG-4 and AVC the two sizes are not compared.
    if (embed) {
      auto size = Sized<OMX_FRAMESIZETYPE>(r->fCapturePort);
      size.nWidth = r->fRecordWidth;
      size.nHeight = r->fRecordHeight;
      SVX_RECORDER_CHECK(OMX_SetParameter(camera, OMX_IndexParamCommonOutputSize, &size));
    }
    codingPort = r->fVideoSourcePort + 1;  // the encoder's output
  }
  OMX_HANDLETYPE prod = Handle(r, producer);
  switch (coding) {
    case OMX_VIDEO_CodingH263:
      SVX_RECORDER_CHECK(
          SetCoding<OMX_VIDEO_PARAM_H263TYPE>(r, prod, codingPort, OMX_IndexParamVideoH263));
      break;
    case OMX_VIDEO_CodingMPEG4:
      SVX_RECORDER_CHECK(
          SetCoding<OMX_VIDEO_PARAM_MPEG4TYPE>(r, prod, codingPort, OMX_IndexParamVideoMpeg4));
      break;
    case OMX_VIDEO_CodingAVC:
      SVX_RECORDER_CHECK(
          SetCoding<OMX_VIDEO_PARAM_AVCTYPE>(r, prod, codingPort, OMX_IndexParamVideoAvc));
      break;
    default:
      OMX_OSAL_Trace(OMX_TRACE_ERROR,
                     "SVXRecorderVideoPortConfig() - encode type not supported %d\r\n",
                     (int)coding);
      return OMX_ErrorBadParameter;
  }
  OMX_U32 in = 0, out = codingPort;
  // Coded pictures have no stride or slice height, so planes is false and both go in as 0. The
  // size of 8192 bytes is a lower bound for the negotiation. The port is fixed because the coding
  // was just set on it.
  SVX_RECORDER_CHECK(VideoLink(r, SVX_RECORDER_SLOT_MUXER, producer, OMX_TRUE, 3, 8192,
                               r->fCaptureWidth, r->fCaptureHeight, false, coding, 0, &in, &out));
  EntryOf(r, SVX_RECORDER_PATH_VIDEO, producer)->nOutputPort = out;
  EntryOf(r, SVX_RECORDER_PATH_VIDEO, SVX_RECORDER_SLOT_MUXER)->nInputPort = in;
  // This follows the link because the muxer's port is known only from it, and because the
  // negotiation worked with the capture size. The file then carries the record size.
  if (embed) {
    auto def = Sized<OMX_PARAM_PORTDEFINITIONTYPE>(in);
    SVX_RECORDER_CHECK(OMX_GetParameter(muxer, OMX_IndexParamPortDefinition, &def));
    def.format.video.nFrameWidth = r->fRecordWidth;
    def.format.video.nFrameHeight = r->fRecordHeight;
    SVX_RECORDER_CHECK(OMX_SetParameter(muxer, OMX_IndexParamPortDefinition, &def));
  }
  return OMX_ErrorNone;
}

// The viewfinder's link: camera preview -> display, with the display's
// region, its picture kept while paused, the camera's settings and the
// screen manager.
OMX_ERRORTYPE SVXRecorderVFPortConfig(SVXRecorder_t* r) {
  OMX_U32 in = 0, out = r->fPreviewPort;
  // Back from continuous capture the link is still there with its buffers.
  if (PortRecord(&Comp(r, SVX_RECORDER_SLOT_CAMERA)->rec, r->fPreviewPort) == nullptr) {
    SVX_RECORDER_CHECK(VideoLink(r, SVX_RECORDER_SLOT_DISPLAY, SVX_RECORDER_SLOT_CAMERA, OMX_TRUE,
                                 3, r->fVfWidth * r->fVfHeight * 3 / 2, r->fVfWidth, r->fVfHeight,
                                 true, 0, r->fPreviewColorFormat, &in, &out));
    EntryOf(r, SVX_RECORDER_PATH_VF, SVX_RECORDER_SLOT_CAMERA)->nOutputPort = out;
    EntryOf(r, SVX_RECORDER_PATH_VF, SVX_RECORDER_SLOT_DISPLAY)->nInputPort = in;
  }
  in = EntryOf(r, SVX_RECORDER_PATH_VF, SVX_RECORDER_SLOT_DISPLAY)->nInputPort;
  SVX_RECORDER_CHECK(SVXRecorderSetDisplayRegion(r));
  // The port used here comes from the path entry and not from the link call, because a viewfinder
  // that is resumed after a continuous capture skips that call.
  OMX_PARAM_U32TYPE keep = {sizeof keep, {}, in, 1};
  SVX_RECORDER_CHECK(OMX_SetParameter(Handle(r, SVX_RECORDER_SLOT_DISPLAY),
                                      OMX_IndexParamDisplayObjEnableOnPause, &keep));
  SVX_RECORDER_CHECK(SVXRecorderSetCamera(r));
  SVX_RECORDER_CHECK(SVXRecorderSetScreenNamagerCallback(r));
  return OMX_ErrorNone;
}

// Whether any output port of `h` in the domain lists `format` (an audio
// encoding or a video compression).
OMX_ERRORTYPE Lists(OMX_HANDLETYPE h, bool audio, OMX_U32 format, bool* found) {
  *found = false;
  // The start handler asks this to decide whether an encoder is needed: a capturer or camera that
  // lists the recording's coding on an output feeds the muxer directly.
  OMX_U32 count = 0;
  const OMX_U32 first =
      FirstPort(h, audio ? OMX_IndexParamAudioInit : OMX_IndexParamVideoInit, &count);
  for (OMX_U32 port = first; port < first + count && !*found; ++port) {
    auto def = Sized<OMX_PARAM_PORTDEFINITIONTYPE>(port);
    SVX_RECORDER_CHECK(OMX_GetParameter(h, OMX_IndexParamPortDefinition, &def));
    // Inputs are passed over, since a coding that a component merely accepts does not help the
    // muxer.
    if (def.eDir != OMX_DirOutput) continue;
    // The list has no known length. The loop ends with the match, with OMX_ErrorNoMore after the
    // last entry, or with another error, which is passed on.
    for (OMX_U32 i = 0;; ++i) {
      OMX_ERRORTYPE err;
      if (audio) {
        auto f = Sized<OMX_AUDIO_PARAM_PORTFORMATTYPE>(port);
        f.nIndex = i;
        err = OMX_GetParameter(h, OMX_IndexParamAudioPortFormat, &f);
        if (err == OMX_ErrorNone && f.eEncoding == format) *found = true;
      } else {
        auto f = Sized<OMX_VIDEO_PARAM_PORTFORMATTYPE>(port);
        f.nIndex = i;
        err = OMX_GetParameter(h, OMX_IndexParamVideoPortFormat, &f);
        if (err == OMX_ErrorNone && f.eCompressionFormat == format) *found = true;
      }
      if (err == OMX_ErrorNoMore) break;
      if (err != OMX_ErrorNone) return SVXRecorderFailed(__FILE__, __LINE__, err);
      if (*found) break;
    }
  }
  // The camera's ports were counted by the start handler before this call, so the test concerns
  // the capturer alone.
  if (count == 0 && audio) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXRecorderStart() capturer has no audio port\r\n");
    return OMX_ErrorUndefined;
  }
  return OMX_ErrorNone;
}

}  // namespace

// ---- Components and paths
// ------------------------------------------------------------------------

int SVXRecorderSlotOf(SVXRecorder_t* r, OMX_HANDLETYPE h) {
  // The null test keeps a null handle from matching an empty slot, whose stored handle is null
  // too. The buffer handlers take -1 as a callback from a component that is gone and ignore it.
  for (int i = 0; i < SVX_RECORDER_SLOTS; ++i)
    if (h != nullptr && r->fComps[i].rec.fHandle == h) return i;
  return -1;
}

OMX_ERRORTYPE SVXRecorderAddPort(SVXRecorder_t* r, OMX_U8 consumer, OMX_U8 producer,
                                 const SVXPortConfigData_t* cfg) {
  // A side with bSetFormat is new to the recorder and gets a port record. When just one side has
  // it, the other port is in use already and its buffers are shared, which adds a consumer or a
  // producer to an existing link without new memory.
  const bool inSide = cfg->endpoint[0].bSetFormat, outSide = cfg->endpoint[1].bSetFormat;
  if (!inSide && !outSide) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "SVXRecorderAddPort() at least one port must be configurable!!\r\n");
    return OMX_ErrorBadParameter;
  }
  const OMX_U32 inPort = cfg->endpoint[0].nPortIndex, outPort = cfg->endpoint[1].nPortIndex;
  SVXRecorderComp* out = Comp(r, producer);
  SVXRecorderComp* in = Comp(r, consumer);
  SVXCommonPortInfo* outRec = outSide ? AddPortRecord(&out->rec, outPort, SVX_HDR_OUTPUT) : nullptr;
  SVXCommonPortInfo* inRec = inSide ? AddPortRecord(&in->rec, inPort, SVX_HDR_INPUT) : nullptr;
  if ((outSide && outRec == nullptr) || (inSide && inRec == nullptr))
    return OMX_ErrorInsufficientResources;
  if (inSide && outSide) {
    // Each physical buffer gets two header items, one a side, and belongs to the recorder's list,
    // not to a component. If memory runs out midway, what was appended stays in the lists until
    // SVXRecorderReleaseGraph empties them.
    for (OMX_U32 i = 0; i < cfg->requirement.nBufferCountActual; ++i) {
      SVXCommonPhyBufItem* buf =
          SVXCommonAppendPhyBufItem(&r->fPhyBufs, outPort, cfg->requirement.nBufferSize, 0);
      if (buf == nullptr ||
          SVXCommonHdrQueueAppend(&out->rec, buf, outRec, SVX_HDR_OUTPUT) == nullptr ||
          SVXCommonHdrQueueAppend(&in->rec, buf, inRec, SVX_HDR_INPUT) == nullptr)
        return OMX_ErrorInsufficientResources;
    }
  } else {
    // One side only: it shares the buffers the other side's port has.
    SVXRecorderComp* owner = inSide ? out : in;
    SVXRecorderComp* sharer = inSide ? in : out;
    const OMX_U32 ownerPort = inSide ? outPort : inPort;
    const OMX_U8 ownerDir = inSide ? SVX_HDR_OUTPUT : SVX_HDR_INPUT;
    // The owner's items are picked by direction and port, as its list also holds the items of its
    // other links; the camera, for instance, has preview and capture items in one list.
    for (SVXCommonHdrNode* n = owner->rec.fHdrList; n != nullptr; n = n->next) {
      SVXCommonHdrItem* item = n->item;
      if (item->direction != ownerDir || item->port == nullptr ||
          item->port->nPortIndex != ownerPort)
        continue;
      if (SVXCommonHdrQueueAppend(&sharer->rec, item->physBuf, inSide ? inRec : outRec,
                                  inSide ? SVX_HDR_INPUT : SVX_HDR_OUTPUT) == nullptr)
        return OMX_ErrorInsufficientResources;
    }
  }
  // Enabling waits until the buffers are bound: a component past Loaded is offered its headers
  // from within EnablePort, and that walk would find no items if it came earlier.
  if (outSide) SVX_RECORDER_CHECK(EnablePort(out, outRec, cfg->endpoint[1].bPortEnabled));
  if (inSide) SVX_RECORDER_CHECK(EnablePort(in, inRec, cfg->endpoint[0].bPortEnabled));
  return OMX_ErrorNone;
}

// An occupied slot is refused and left untouched, as replacing the handle would lose the running
// component. The name is kept as a pointer and not copied, so it must outlive the component; the
// callers here pass literals or strings of the extension table.
OMX_ERRORTYPE SVXRecorderCreateComponent(SVXRecorder_t* r, OMX_U8 slot, const char* name) {
  SVXRecorderComp* c = Comp(r, slot);
  if (c->rec.fHandle != nullptr) return OMX_ErrorUndefined;
  OMX_HANDLETYPE h = nullptr;
  // The recorder goes along as the application data, so that the shared callbacks can tell whose
  // component is calling.
  OMX_ERRORTYPE err = OMX_GetHandle(&h, const_cast<char*>(name), r, &SVXCommonCallbacks);
  if (err != OMX_ErrorNone) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXRecorderCreateComponent() - unable to get handle %x\r\n",
                   (unsigned)err);
    return err;
  }
  c->rec.fHandle = h;
  c->rec.fCompDestState = OMX_StateLoaded;
  c->rec.fPortList = nullptr;
  c->name = name;
  c->inTransition = 0;
  // The camera controls apply the user's settings to the new camera.
  if (slot == SVX_RECORDER_SLOT_CAMERA) SVXCPRegisterCamComp(h);
  return OMX_ErrorNone;
}

// OpenMAX expects a component to be in Loaded when its handle is freed, so the path has to be
// taken down first. An empty slot is accepted, which lets SVXRecorderReleaseGraph call this for
// all six.
void SVXRecorderDestroyComponent(SVXRecorderComp* slots, OMX_U8 slot) {
  if (slot >= SVX_RECORDER_SLOTS) return;
  SVXRecorderComp* c = &slots[slot];
  // The camera controls let go of the handle before it is freed, so that no setting reaches a
  // component that no longer exists.
  if (slot == SVX_RECORDER_SLOT_CAMERA) SVXCPDeRegisterCamComp();
  FreePorts(&c->rec);
  if (c->rec.fHandle != nullptr && OMX_FreeHandle(c->rec.fHandle) != OMX_ErrorNone)
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXRecorderDestroyComponent() - error free handle %s\r\n",
                   c->name);
  // The slot is emptied even if the component reported an error, so that a new component can be
  // created in it.
  c->rec.fHandle = nullptr;
  c->name = nullptr;
  c->inTransition = 0;
  c->rec.fCompDestState = OMX_StateLoaded;
}

OMX_ERRORTYPE SVXRecorderCreateDatapath(SVXRecorder_t* r, OMX_U8 path, const OMX_U8* slots,
                                        OMX_U32 count) {
  // An existing path is kept and reported as success. A further continuous capture relies on this,
  // since its path still holds the link to the caller's buffer.
  if (r->fPaths[path] != nullptr) return OMX_ErrorNone;
  for (OMX_U32 i = 0; i < count; ++i) {
    SVXRecorderComp* c = Comp(r, slots[i]);
    // Slots without a component are left out, so callers can name the longest possible chain. A
    // recording whose capturer delivers the coding itself gets a path of just the muxer and the
    // capturer.
    if (c->rec.fHandle == nullptr) continue;
    auto* e = static_cast<SVXCommonDatapathEntry*>(OMX_OSAL_Malloc(sizeof(SVXCommonDatapathEntry)));
    if (e == nullptr) {
      SVXCommonClearDatapath(&r->fPaths[path]);
      return OMX_ErrorInsufficientResources;
    }
    e->component = &c->rec;
    // OMX_ALL stands for no port yet. SVXRecorderTransCompStates passes over such ports until the
    // link configuration fills them in.
    e->nOutputPort = OMX_ALL;
    e->nInputPort = OMX_ALL;
    SVXCommonAddToDatapath(&r->fPaths[path], e);
  }
  return OMX_ErrorNone;
}

// The setup runs before the targets change, so the first step towards Executing already sees the
// links and their buffers. If it fails, the targets stay where they were.
OMX_ERRORTYPE SVXRecorderStartDatapath(SVXRecorder_t* r, OMX_U8 path, SVXRecorderSetupFn setup) {
  if (setup != nullptr) {
    OMX_ERRORTYPE err = setup(r);
    if (err != OMX_ErrorNone) return err;
  }
  return SetDatapathState(r, path, OMX_StateExecuting);
}

OMX_ERRORTYPE SVXRecorderPauseDatapath(SVXRecorder_t* r, OMX_U8 path) {
  return SetDatapathState(r, path, OMX_StatePause);
}

// Stopping aims at Loaded and not at Idle, so that the ports are disabled and the headers given
// back on the way.
OMX_ERRORTYPE SVXRecorderStopDatapath(SVXRecorder_t* r, OMX_U8 path) {
  return SetDatapathState(r, path, OMX_StateLoaded);
}

// This cleans whole components and not just the links of this path. Cleaning a path that contains
// the camera also drops the camera's preview records, after which SVXRecorderVFPortConfig finds no
// record and makes the viewfinder link anew. It should run when the components have given their
// headers back, because the records needed to free them are lost here.
void SVXRecorderCleanupDatapath(SVXRecorder_t* r, OMX_U8 path) {
  if (path == SVX_RECORDER_PATH_MULTI_CAPTURE && r->fPaths[path] != nullptr)
    r->fPaths[path]->nOutputPort = OMX_ALL;
  for (SVXCommonDatapathEntry* e = r->fPaths[path]; e != nullptr; e = e->next) {
    FreePorts(e->component);
    SVXCommonHdrQueueClean(e->component);
    e->component->fCompDestState = OMX_StateLoaded;
  }
  SVXCommonClearDatapath(&r->fPaths[path]);
}

// The order follows who points at whom. Paths refer to component records, header items refer to
// port records and physical buffers, so the paths and items go before the buffers and the handles
// go last. The second loop covers components that are in no path.
void SVXRecorderReleaseGraph(SVXRecorder_t* r) {
  for (OMX_U8 p = 0; p < SVX_RECORDER_PATHS; ++p) SVXRecorderCleanupDatapath(r, p);
  for (SVXRecorderComp& c : r->fComps) SVXCommonHdrQueueClean(&c.rec);
  SVXCommonPhyBufQueueClean(&r->fPhyBufs);
  for (OMX_U8 s = 0; s < SVX_RECORDER_SLOTS; ++s) SVXRecorderDestroyComponent(r->fComps, s);
}

// One pass over a path, repeated until done stays 1. The value counts only when the call succeeds,
// as an error ends the walk early.
OMX_ERRORTYPE SVXRecorderTransCompStates(SVXRecorder_t* r, OMX_U8 path, OMX_U32* done) {
  *done = 1;
  for (SVXCommonDatapathEntry* e = r->fPaths[path]; e != nullptr; e = e->next) {
    const OMX_U8 slot = (OMX_U8)e->component->fId;
    SVXRecorderComp* c = Comp(r, slot);
    if (c->rec.fHandle == nullptr) continue;
    const OMX_STATETYPE current = StateOf(c->rec.fHandle);
    OMX_ERRORTYPE err = SVXRecorderCompTransToState(r, slot, current);
    if (err == OMX_ErrorNotReady) {
      *done = 0;
      // The walk goes on past a component that is not ready, so that the components of a path move
      // side by side. Each of them may need buffers, ports or states that do not depend on the
      // others having arrived.
      continue;
    }
    if (err != OMX_ErrorNone) return err;
    // At Loaded a port still being disabled keeps the path unsettled; an
    // enabled port of a component that never left Loaded holds no buffer.
    const bool loaded = c->rec.fCompDestState == OMX_StateLoaded;
    // The output port of a capture path's only entry is checked as well:
    // the capture waits for its port.
    const bool alone = e->next == nullptr && e->prev == nullptr;
    // An entry with a next one feeds it through its output port, and an entry with a previous one
    // is fed through its input port. The first entry's input and the last entry's output therefore
    // drop out, except for the single camera entry of a capture path.
    const OMX_U32 ports[2] = {e->next != nullptr || alone ? e->nOutputPort : OMX_ALL,
                              e->prev != nullptr ? e->nInputPort : OMX_ALL};
    for (OMX_U32 index : ports) {
      SVXCommonPortInfo* port = index != OMX_ALL ? PortRecord(&c->rec, index) : nullptr;
      if (port == nullptr) continue;
      // A component past Loaded completes the enable only when the port has its buffers, so they
      // are offered again here for items that still lack a header.
      if (port->state == SVX_RECORDER_PORT_ENABLING) {
        err = OfferBuffers(&c->rec);
        if (err != OMX_ErrorNone) return err;
        *done = 0;
      } else if (loaded ? port->state == SVX_RECORDER_PORT_DISABLING
                        : port->state != SVX_RECORDER_PORT_ENABLED) {
        OMX_OSAL_Trace(OMX_TRACE_STATE,
                       "SVXRecorderTransCompStates() %s port %d not in correct state yet %d\r\n",
                       c->name, (int)index, (int)port->state);
        *done = 0;
      }
    }
  }
  return OMX_ErrorNone;
}

// Records a completed port change and starts whatever was waiting for it. Ports without a record
// are expected here, since unmanaged ports are disabled by command too, and they are traced
// without an error.
OMX_ERRORTYPE SVXRecorderSetPortState(SVXRecorder_t* r, OMX_HANDLETYPE h, OMX_U32 port,
                                      OMX_U8 state) {
  const int slot = SVXRecorderSlotOf(r, h);
  SVXCommonPortInfo* rec = slot >= 0 ? PortRecord(&r->fComps[slot].rec, port) : nullptr;
  if (rec == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                   "SVXRecorderSetPortState() port not found handle %x port %d\r\n",
                   (unsigned)reinterpret_cast<uintptr_t>(h), (int)port);
    return OMX_ErrorNone;
  }
  // Stored before the cases below, because EnablePort moves the same record on to enabling and
  // would otherwise be overwritten with the old state.
  rec->state = state;
  if (slot != SVX_RECORDER_SLOT_CAMERA) return OMX_ErrorNone;
  SVXRecorderComp* camera = Comp(r, SVX_RECORDER_SLOT_CAMERA);
  // A camera port that a continuous capture took down comes back.
  if (state == SVX_RECORDER_PORT_DISABLED && r->fState == SVX_RECORDER_STATE_MULTI_CAPTURE_STARTING)
    return EnablePort(camera, rec, OMX_FALSE);
  // The viewfinder goes on once its port is back on a running camera.
  if (state == SVX_RECORDER_PORT_ENABLED && port == r->fPreviewPort &&
      Running(StateOf(camera->rec.fHandle)))
    return SVXCommonFillDatapathBuffers(r->fPaths[SVX_RECORDER_PATH_VF]);
  return OMX_ErrorNone;
}

// The current value is read first and an equal one is not written again, so the handlers can call
// this without knowing whether a capture is on. The comparison is made on true and false, as
// OMX_BOOL is an integer type and may hold other nonzero values.
OMX_ERRORTYPE SVXRecorderSetCapturing(SVXRecorder_t* r, OMX_U8 slot, OMX_BOOL on) {
  OMX_HANDLETYPE h = Handle(r, slot);
  if (h == nullptr) return OMX_ErrorNone;
  OMX_CONFIG_BOOLEANTYPE b = {sizeof b, {}, OMX_FALSE};
  SVX_RECORDER_CHECK(OMX_GetConfig(h, OMX_IndexConfigCapturing, &b));
  if ((b.bEnabled != OMX_FALSE) == (on != OMX_FALSE)) return OMX_ErrorNone;
  b.bEnabled = on;
  SVX_RECORDER_CHECK(OMX_SetConfig(h, OMX_IndexConfigCapturing, &b));
  return OMX_ErrorNone;
}

// Reading the record first keeps the fields that the request does not carry. Without a capturer
// this succeeds and does nothing.
OMX_ERRORTYPE SVXRecorderApplyVolume(SVXRecorder_t* r, OMX_U16 channel, OMX_U16 volume) {
  OMX_HANDLETYPE h = Handle(r, SVX_RECORDER_SLOT_AUDIO_CAPTURER);
  if (h == nullptr) return OMX_ErrorNone;
  auto cv = Sized<OMX_AUDIO_CONFIG_CHANNELVOLUMETYPE>(FirstPort(h, OMX_IndexParamAudioInit));
  SVX_RECORDER_CHECK(OMX_GetConfig(h, OMX_IndexConfigAudioChannelVolume, &cv));
  cv.nChannel = channel;
  cv.sVolume.nValue = volume;
  SVX_RECORDER_CHECK(OMX_SetConfig(h, OMX_IndexConfigAudioChannelVolume, &cv));
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXRecorderSetCamera(SVXRecorder_t* r) {
  OMX_HANDLETYPE camera = Handle(r, SVX_RECORDER_SLOT_CAMERA);
  if (camera == nullptr) return OMX_ErrorNone;
  auto mode = Sized<OMX_PARAM_SENSORMODETYPE>(OMX_ALL);
  SVX_RECORDER_CHECK(OMX_GetParameter(camera, OMX_IndexParamCommonSensorMode, &mode));
  mode.nFrameRate = r->fEnc.fFrameRate << 16;
  // A still capture leaves the sensor in one-shot mode at the size of the picture. Starting the
  // viewfinder comes through here and puts back continuous mode at the camera size.
  mode.bOneShot = OMX_FALSE;
  mode.sFrameSize.nWidth = r->fCamWidth;
  mode.sFrameSize.nHeight = r->fCamHeight;
  SVX_RECORDER_CHECK(OMX_SetParameter(camera, OMX_IndexParamCommonSensorMode, &mode));
  // The source transform as a rotation and a mirror of every port.
  struct Turn {
    OMX_S32 degrees;
    OMX_MIRRORTYPE mirror;
  };
  static const Turn kTurns[8] = {
      {0, OMX_MirrorNone},   {0, OMX_MirrorHorizontal},   {0, OMX_MirrorVertical},
      {180, OMX_MirrorNone}, {90, OMX_MirrorHorizontal},  {270, OMX_MirrorNone},
      {90, OMX_MirrorNone},  {270, OMX_MirrorHorizontal},
  };
  // The transform is an index into the table: 3 is half a turn without a mirror, 6 a quarter turn
  // of 90 degrees. A value above 7 is taken as 0, the untouched picture.
  const Turn t = kTurns[r->fSrcTransform < 8 ? r->fSrcTransform : 0];
  auto rotate = Sized<OMX_CONFIG_ROTATIONTYPE>(OMX_ALL);
  rotate.nRotation = t.degrees;
  SVX_RECORDER_CHECK(OMX_SetConfig(camera, OMX_IndexConfigCommonRotate, &rotate));
  auto mirror = Sized<OMX_CONFIG_MIRRORTYPE>(OMX_ALL);
  mirror.eMirror = t.mirror;
  SVX_RECORDER_CHECK(OMX_SetConfig(camera, OMX_IndexConfigCommonMirror, &mirror));
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXRecorderSetDisplayRegion(SVXRecorder_t* r) {
  OMX_HANDLETYPE display = Handle(r, SVX_RECORDER_SLOT_DISPLAY);
  if (display == nullptr) return OMX_ErrorNone;
  OMX_CONFIG_DISPLAYREGIONTYPE d = {};
  d.nSize = sizeof d;
  d.set = 0x3FF;
  SVX_RECORDER_CHECK(OMX_GetConfig(display, OMX_IndexConfigDisplayRegion, &d));
  const SVXRecorderRegion_t& g = r->fRegion;
  // The requested region goes in with both rectangles, the mode and the transform, because the
  // part of the picture to show depends on all of them.
  SVXCommonDisplayRegion_t region = {{g.srcX, g.srcY, g.srcWidth, g.srcHeight},
                                     {g.dstX, g.dstY, g.dstWidth, g.dstHeight},
                                     g.mode,
                                     g.transform};
  SVXCommonDisplayRegion_t crop = {};
  crop.src.width = r->fVfWidth;  // the picture the crop is taken from
  crop.src.height = r->fVfHeight;
  // crop is an input and an output here: it goes in with the size of the preview picture and comes
  // back with the source rectangle that is handed to the display below.
  SVXCommonGetCropRegion(&region, &crop);
  d.set = 0x1BE;
  // Only a destination of 0 x 0 asks for the full screen. With 320 x 0, one size is set and the
  // rectangle is used as it stands.
  d.fullscreen = g.dstWidth == 0 && g.dstHeight == 0 ? 1 : 0;
  d.noaspect = 0;
  // The display's rectangles have 16-bit signed fields, so positions and sizes have to stay within
  // 32767.
  d.dest_rect = {(OMX_S16)g.dstX, (OMX_S16)g.dstY, (OMX_S16)g.dstWidth, (OMX_S16)g.dstHeight};
  d.src_rect = {(OMX_S16)crop.src.x, (OMX_S16)crop.src.y, (OMX_S16)crop.src.width,
                (OMX_S16)crop.src.height};
  d.mode = g.mode;
  d.transform = g.transform;
  d.layer = g.layer;
  SVX_RECORDER_CHECK(OMX_SetConfig(display, OMX_IndexConfigDisplayRegion, &d));
  return OMX_ErrorNone;
}

namespace {

// The camera's video-processing callback, handed on to the registered one
// (on the camera's thread).
void VideoProcessingDone(OMX_PTR data, OMX_U32 status, OMX_U8* buffer, OMX_U32 size, OMX_U32 time) {
  // data is the recorder that SVXRecorderSetVideoProcessing passed as cb_data, so the recorder
  // must outlive the camera component. The registration is read from the recorder at each picture,
  // and with no callback registered the picture is dropped.
  const SVXRecorderVPRecord_t& vp = static_cast<SVXRecorder_t*>(data)->fVP;
  if (vp.callback != nullptr)
    vp.callback(vp.callbackData, static_cast<OMX_ERRORTYPE>(status), buffer, size, time);
}

}  // namespace

// Called at each start of the viewfinder, so a registration made before the camera existed takes
// effect then. A registration that is not enabled is written as well, which switches off an
// earlier one on the chosen port.
OMX_ERRORTYPE SVXRecorderSetVideoProcessing(SVXRecorder_t* r) {
  OMX_HANDLETYPE camera = Handle(r, SVX_RECORDER_SLOT_CAMERA);
  if (camera == nullptr) return OMX_ErrorNone;
  const SVXRecorderVPRecord_t& vp = r->fVP;
  auto c = Sized<OMX_CONFIG_CAMERAVIDEOPROCESSINGTYPEZV>(vp.viewfinder ? r->fPreviewPort
                                                                       : r->fCapturePort);
  SVX_RECORDER_CHECK(OMX_GetConfig(camera, OMX_IndexConfigCameraVideoProcessing, &c));
  c.bEnable = vp.enabled ? OMX_TRUE : OMX_FALSE;
  c.cfg = {vp.nOutWidth,
           vp.nOutHeight,
           vp.nBufferWidth,
           vp.nBufferHeight,
           static_cast<OMX_COLOR_FORMATTYPE>(vp.eColorFormat),
           vp.nBufCnt,
           vp.pBuf};
  // The camera is given the recorder's own function, since the registered callback takes its
  // arguments in a different order and as different types.
  c.cb = VideoProcessingDone;
  c.cb_data = r;
  SVX_RECORDER_CHECK(OMX_SetConfig(camera, OMX_IndexConfigCameraVideoProcessing, &c));
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXRecorderGetSupportedProfile(OMX_HANDLETYPE h, OMX_U32 port, OMX_U32 profile,
                                             OMX_U32* level) {
  // Returns the first entry in the component's order with the same profile and a level at least as
  // high: with levels 1, 4 and 8 listed and 2 requested, the result is 4. The end of the list
  // comes back as the query's own error, and level is then unchanged.
  for (OMX_U32 i = 0;; ++i) {
    auto pl = Sized<OMX_VIDEO_PARAM_PROFILELEVELTYPE>(port);
    pl.nProfileIndex = i;
    OMX_ERRORTYPE err = OMX_GetParameter(h, OMX_IndexParamVideoProfileLevelQuerySupported, &pl);
    if (err != OMX_ErrorNone) return err;
    if (pl.eProfile == profile && pl.eLevel >= *level) {
      *level = pl.eLevel;
      return OMX_ErrorNone;
    }
  }
}

// The display receives the address of the recorder's field, and reads the callback through it. A
// recording of sound alone has no display and passes through here without effect.
OMX_ERRORTYPE SVXRecorderSetScreenNamagerCallback(SVXRecorder_t* r) {
  OMX_HANDLETYPE display = Handle(r, SVX_RECORDER_SLOT_DISPLAY);
  if (display == nullptr) return OMX_ErrorNone;
  SVX_RECORDER_CHECK(
      OMX_SetParameter(display, OMX_IndexConfigScreenManager, &r->fScreenManagerCallback));
  return OMX_ErrorNone;
}

// ---- Starting a recording
// ----------------------------------------------------------------------------

OMX_ERRORTYPE SVXRecorderHandleStartMsg(SVXRecorder_t* r, SVXRecorderStartData_t* start) {
  // The checks come before the first component is created, so a start refused by them leaves no
  // new graph behind. Later failures leave components and paths in place for the automatic stop.
  if (r->fRequest != SVX_RECORDER_REQ_NONE) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXRecorderHandleStartMsg() request in progress!\r\n");
    return OMX_ErrorNotReady;
  }
  omx_profile_begin();  // a profile run (when enabled) spans the recording
  // The encoding is taken over before the state and the file name are checked. A refused start
  // therefore still changes the values that a later start without an encoding uses.
  if (start->hasEncoding) r->fEnc = start->encoding;
  const SVXRecorderEncoding_t& enc = r->fEnc;
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVXRecorderHandleStartMsg() max file size %d\r\n",
                 (int)enc.fMaxFileSize);
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVXRecorderHandleStartMsg() audio encode type %d, br %d\r\n",
                 (int)enc.fAudioCoding, (int)enc.fAudioBitRate);
  OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                 "SVXRecorderHandleStartMsg() video encode type %d, br %d, fr %d, intra %d, "
                 "profile %d, level %d\r\n",
                 (int)enc.fVideoCoding, (int)enc.fVideoBitRate, (int)enc.fFrameRate,
                 (int)enc.fIntraPeriod, (int)enc.fVideoProfile, (int)enc.fVideoLevel);
  const bool sound = enc.fAudioCoding != 0, video = enc.fVideoCoding != 0;
  if (!sound && !video) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "SVXRecorderStart() both audio and video record are disabled!\r\n");
    return OMX_ErrorBadParameter;
  }
  // A recording with video needs a running viewfinder, because the camera created for it is the
  // video source. Sound alone needs the idle state, as it builds its graph from nothing.
  if (video && r->fState != SVX_RECORDER_STATE_VF) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXRecorderStart() invalid state!\r\n");
    return OMX_ErrorInvalidState;
  }
  if (!video && r->fState != SVX_RECORDER_STATE_IDLE) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXRecorderStart() invalid state for audio only record!\r\n");
    return OMX_ErrorInvalidState;
  }
  // The comparison is case sensitive, so a path ending in ".MP4" finds no row and the start is
  // refused.
  const FileRow* row = sFileExtTranslations;
  while (row->ext != nullptr && std::strstr(start->path, row->ext) == nullptr) ++row;
  if (row->ext == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXRecorderStart() no muxer found for file %s\r\n",
                   start->path);
    return OMX_ErrorBadParameter;
  }
  if ((sound && !row->sound) || (video && !row->video)) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "SVXRecorderStart() muxer cannot support requested media encode types, audio "
                   "%d, video %d\r\n",
                   (int)enc.fAudioCoding, (int)enc.fVideoCoding);
    return OMX_ErrorBadParameter;
  }
  // A separate test is needed because the table marks the container rows as able to hold sound,
  // which for AAC recording is not enough.
  if (enc.fAudioCoding == OMX_AUDIO_CodingAAC && std::strcmp(row->ext, ".aac") != 0) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "SVXRecorderStart() Audio AAC encode support *.aac (ADTS) output only\r\n");
    return OMX_ErrorBadParameter;
  }
  OMX_ERRORTYPE err = SVXRecorderCreateComponent(r, SVX_RECORDER_SLOT_MUXER, row->component);
  if (err != OMX_ErrorNone) return err;
  if (sound) {
    // The encoder is created on trial before it is known whether it is needed. If the capturer
    // lists the coding itself the encoder is destroyed again, its slot is empty, and the path made
    // below leaves it out.
    err = SVXRecorderCreateComponent(r, SVX_RECORDER_SLOT_AUDIO_ENCODER, "OMX.zoze.audio_encoder");
    if (err == OMX_ErrorNone)
      err = SVXRecorderCreateComponent(r, SVX_RECORDER_SLOT_AUDIO_CAPTURER,
                                       "OMX.zoze.audio_capturer");
    if (err != OMX_ErrorNone) return err;
    bool direct = false;
    err = Lists(Handle(r, SVX_RECORDER_SLOT_AUDIO_CAPTURER), true, enc.fAudioCoding, &direct);
    if (err != OMX_ErrorNone) return err;
    if (direct) SVXRecorderDestroyComponent(r->fComps, SVX_RECORDER_SLOT_AUDIO_ENCODER);
    // The slots are named from the consumer back to the producer, as in the other paths.
    const OMX_U8 slots[3] = {SVX_RECORDER_SLOT_MUXER, SVX_RECORDER_SLOT_AUDIO_ENCODER,
                             SVX_RECORDER_SLOT_AUDIO_CAPTURER};
    err = SVXRecorderCreateDatapath(r, SVX_RECORDER_PATH_AUDIO, slots, 3);
    if (err != OMX_ErrorNone) return err;
  }
  if (video) {
    err = SVXRecorderCreateComponent(r, SVX_RECORDER_SLOT_VIDEO_ENCODER, "OMX.zoze.video_encoder");
    if (err != OMX_ErrorNone) return err;
    OMX_HANDLETYPE camera = Handle(r, SVX_RECORDER_SLOT_CAMERA);
    auto def = Sized<OMX_PARAM_PORTDEFINITIONTYPE>(r->fCapturePort);
    OMX_U32 count = 0;
    FirstPort(camera, OMX_IndexParamVideoInit, &count);
    // Two video ports are the least a recording needs: one for the viewfinder and the next one for
    // the capture. The capture port must also really be a video output before links are built on
    // it.
    if (count < 2 ||
        OMX_GetParameter(camera, OMX_IndexParamPortDefinition, &def) != OMX_ErrorNone ||
        def.eDir != OMX_DirOutput || def.eDomain != OMX_PortDomainVideo) {
      OMX_OSAL_Trace(
          OMX_TRACE_ERROR,
          "SVXRecorderIsVideoEncoderNeeded() - invalid video source port parameters\r\n");
      return OMX_ErrorUndefined;
    }
    bool direct = false;
    err = Lists(camera, false, enc.fVideoCoding, &direct);
    if (err != OMX_ErrorNone) return err;
    if (direct) {
      SVXRecorderDestroyComponent(r->fComps, SVX_RECORDER_SLOT_VIDEO_ENCODER);
      r->fVideoSourcePort = r->fCapturePort;
    } else {
      OMX_U32 ports = 0;
      const OMX_U32 first =
          FirstPort(Handle(r, SVX_RECORDER_SLOT_VIDEO_ENCODER), OMX_IndexParamVideoInit, &ports);
      // The configuration takes the encoder's first video port as the input and the following one
      // as the output, so fewer than two cannot work.
      if (ports < 2) {
        OMX_OSAL_Trace(OMX_TRACE_ERROR,
                       "SVXRecorderStart() unable to get video encoder port params %x, num ports "
                       "%d!\r\n",
                       0u, (int)ports);
        return OMX_ErrorUndefined;
      }
      r->fVideoSourcePort = first;
    }
    const OMX_U8 slots[3] = {SVX_RECORDER_SLOT_MUXER, SVX_RECORDER_SLOT_VIDEO_ENCODER,
                             SVX_RECORDER_SLOT_CAMERA};
    err = SVXRecorderCreateDatapath(r, SVX_RECORDER_PATH_VIDEO, slots, 3);
    if (err != OMX_ErrorNone) return err;
  }
  r->fRequest = SVX_RECORDER_REQ_START;
  // The recorder keeps its own copy of the path, so the caller's string is needed only until this
  // handler is done with it. The length includes the final null.
  OMX_OSAL_Free(r->fFilePath);
  const size_t n = std::strlen(start->path) + 1;
  r->fFilePath = static_cast<char*>(OMX_OSAL_Malloc((OMX_U32)n));
  if (r->fFilePath == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXRecorderStart() no file set!\r\n");
    return OMX_ErrorInsufficientResources;
  }
  std::memcpy(r->fFilePath, start->path, n);
  OMX_HANDLETYPE muxer = Handle(r, SVX_RECORDER_SLOT_MUXER);
  OMX_PARAM_CONTENTURITYPE uri = {};
  uri.nSize = sizeof uri;
  // The record was zeroed and one byte is left out of the copy, so the name always ends in a null;
  // a path that does not fit is cut.
  std::strncpy(reinterpret_cast<char*>(uri.contentURI), r->fFilePath, sizeof uri.contentURI - 1);
  SVX_RECORDER_CHECK(OMX_SetParameter(muxer, OMX_IndexParamContentURI, &uri));
  SVX_RECORDER_CHECK(SVXRecorderSetScreenNamagerCallback(r));
  // The limit record carries the recorder and a callback. That callback runs on the writer's
  // thread and just posts a message, so the stop itself is handled on the recorder's task like any
  // other.
  OMX_PARAM_RECORDLIMITTYPEBCRM limit = {
      sizeof limit, {}, OMX_ALL, r, enc.fMaxFileSize, SVXRecorderMaxFileSizeCallback};
  SVX_RECORDER_CHECK(OMX_SetParameter(muxer, OMX_IndexParamRecordLimit, &limit));
  // The state changes before the links are configured, because completions of the port commands
  // sent from there are judged by it.
  r->fState = SVX_RECORDER_STATE_RECORD_STARTING;
  if (sound) {
    err = SVXRecorderStartDatapath(r, SVX_RECORDER_PATH_AUDIO, SVXRecorderAudioPortConfig);
    if (err != OMX_ErrorNone) return err;
  }
  if (video) {
    err = SVXRecorderStartDatapath(r, SVX_RECORDER_PATH_VIDEO, SVXRecorderVideoPortConfig);
    if (err != OMX_ErrorNone) return err;
  }
  // With one medium the muxer's inputs of the other are switched off.
  if (!sound || !video) {
    // An OpenMAX component reaches Idle only when each enabled port has its buffers. Nobody feeds
    // the inputs of the missing medium, so the muxer would stay on its way to Idle if they were
    // left on. A writer without such ports has a count of 0.
    OMX_U32 count = 0;
    const OMX_U32 first =
        FirstPort(muxer, sound ? OMX_IndexParamVideoInit : OMX_IndexParamAudioInit, &count);
    for (OMX_U32 port = first; port < first + count; ++port)
      SVX_RECORDER_CHECK(DisablePort(r, SVX_RECORDER_SLOT_MUXER, port));
  }
  return SVXRecorderCheckStates(r);
}

// ---- The viewfinder and still captures
// -------------------------------------------------------------

OMX_ERRORTYPE SVXRecorderHandleStartVFMsg(SVXRecorder_t* r, OMX_U8 request) {
  // The components are built from the idle state alone. In other states, as after a continuous
  // capture, the camera and display are taken to be there and just the settings and targets are
  // renewed.
  if (r->fState == SVX_RECORDER_STATE_IDLE) {
    OMX_ERRORTYPE err =
        SVXRecorderCreateComponent(r, SVX_RECORDER_SLOT_DISPLAY, "OMX.zoze.display");
    if (err == OMX_ErrorNone)
      err = SVXRecorderCreateComponent(r, SVX_RECORDER_SLOT_CAMERA, "OMX.zoze.camera");
    if (err != OMX_ErrorNone) return err;
    const OMX_U8 slots[2] = {SVX_RECORDER_SLOT_DISPLAY, SVX_RECORDER_SLOT_CAMERA};
    err = SVXRecorderCreateDatapath(r, SVX_RECORDER_PATH_VF, slots, 2);
    if (err != OMX_ErrorNone) return err;
    OMX_U32 count = 0;
    const OMX_U32 first =
        FirstPort(Handle(r, SVX_RECORDER_SLOT_CAMERA), OMX_IndexParamVideoInit, &count);
    if (count < 2) {
      OMX_OSAL_Trace(OMX_TRACE_ERROR,
                     "SVXRecorderHandleStartVFMsg() unable to get video source port params %x, "
                     "num ports %d!\r\n",
                     0u, (int)count);
      return OMX_ErrorUndefined;
    }
    // The camera's first video port is taken for the viewfinder and the second for captures and
    // recordings. The rest of the recorder uses these two fields and not fixed numbers.
    r->fPreviewPort = first;
    r->fCapturePort = first + 1;
  }
  OMX_HANDLETYPE camera = Handle(r, SVX_RECORDER_SLOT_CAMERA);
  OMX_CONFIG_BOOLEANTYPE autoPause = {sizeof autoPause, {}, OMX_FALSE};
  SVX_RECORDER_CHECK(OMX_GetConfig(camera, OMX_IndexAutoPauseAfterCapture, &autoPause));
  // A still capture switches this on. Left on, it would let the camera pause itself again when the
  // viewfinder should keep running.
  autoPause.bEnabled = OMX_FALSE;
  SVX_RECORDER_CHECK(OMX_SetConfig(camera, OMX_IndexAutoPauseAfterCapture, &autoPause));
  SVX_RECORDER_CHECK(SVXRecorderSetCapturing(r, SVX_RECORDER_SLOT_CAMERA, OMX_FALSE));
  r->fRequest = request;
  r->fState = SVX_RECORDER_STATE_VF_STARTING;
  // The kept preview picture is an address inside a buffer of the earlier run, so it is forgotten
  // before buffers are made or reused.
  r->fLastPreviewData = nullptr;
  r->fLastPreviewLen = 0;
  SVX_RECORDER_CHECK(SVXRecorderSetVideoProcessing(r));
  SVX_RECORDER_CHECK(SVXRecorderStartDatapath(r, SVX_RECORDER_PATH_VF, SVXRecorderVFPortConfig));
  // The capture port and the camera's other ports stay off until needed.
  SVX_RECORDER_CHECK(DisablePort(r, SVX_RECORDER_SLOT_CAMERA, r->fCapturePort));
  OMX_U32 others = 0;
  // These ports get no buffers from the recorder. If they stayed enabled, the camera would wait
  // for buffers on its way to Idle and the viewfinder would not start.
  const OMX_U32 first = FirstPort(camera, OMX_IndexParamOtherInit, &others);
  for (OMX_U32 port = first; port < first + others; ++port)
    SVX_RECORDER_CHECK(DisablePort(r, SVX_RECORDER_SLOT_CAMERA, port));
  return SVXRecorderCheckStates(r);
}

namespace {

// The thumbnail format of a capture's text; false for an unknown one
// (null gives OMX_ErrorBadParameter, another text OMX_ErrorUnsupportedSetting).
OMX_ERRORTYPE ThumbnailFormat(const char* text, bool multi, OMX_THUMBNAIL_FORMATTYPE* out) {
  // out is written only on success. The two YUV formats are accepted for a continuous capture
  // alone, so "yuv420planar" with a single capture gives OMX_ErrorUnsupportedSetting.
  if (text == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "SVXRecorderHandleCaptureMsg() invalid thumbnail format parameter\r\n");
    return OMX_ErrorBadParameter;
  }
  struct Row {
    const char* text;
    OMX_THUMBNAIL_FORMATTYPE format;
    bool multiOnly;
  };
  static const Row kRows[] = {
      {"none", OMX_THUMBNAIL_FORMAT_NONE, false},
      {"rgb565", OMX_THUMBNAIL_FORMAT_RGB565, false},
      {"jpeg", OMX_THUMBNAIL_FORMAT_JPEG, false},
      {"yuv420planar", OMX_THUMBNAIL_FORMAT_YUV420PLANAR, true},
      {"yuv420semiplanar", OMX_THUMBNAIL_FORMAT_YUV420SEMIPLANAR, true},
  };
  for (const Row& row : kRows)
    if ((multi || !row.multiOnly) && std::strcmp(text, row.text) == 0) {
      *out = row.format;
      return OMX_ErrorNone;
    }
  OMX_OSAL_Trace(OMX_TRACE_ERROR,
                 "SVXRecorderHandleCaptureMsg() unknown thumbnail format parameter\r\n");
  return OMX_ErrorUnsupportedSetting;
}

OMX_ERRORTYPE RawBypass(OMX_HANDLETYPE camera, OMX_U32 port, bool on) {
  auto raw = Sized<OMX_PARAM_RAWCAPTURETYPEZV>(port);
  raw.bEnable = on ? OMX_TRUE : OMX_FALSE;
  SVX_RECORDER_CHECK(OMX_SetParameter(camera, OMX_IndexParamRawCaptureEnable, &raw));
  return OMX_ErrorNone;
}

// The capture port's physical buffer in the path, when it is bound already.
SVXCommonHdrItem* BoundCaptureItem(SVXRecorder_t* r) {
  // The capture port of a capture path has one buffer, so the first item found is the one. The
  // item stays in the list after its header is freed, which is what makes it possible to reuse it
  // for the next picture.
  for (SVXCommonHdrNode* n = Comp(r, SVX_RECORDER_SLOT_CAMERA)->rec.fHdrList; n != nullptr;
       n = n->next)
    if (n->item->port != nullptr && n->item->port->nPortIndex == r->fCapturePort) return n->item;
  return nullptr;
}

}  // namespace

OMX_ERRORTYPE SVXRecorderHandleCaptureMsg(SVXRecorder_t* r,
                                          const SVXRecorderCaptureParams_t* params, bool multi) {
  // The size and buffer are taken before anything is checked, so that even
  // a refused capture sets the size a later video recording captures at.
  r->fCaptureWidth = params->nWidth;
  r->fCaptureHeight = params->nHeight;
  r->fCaptureBuf = params->pBuf;
  // A single capture starts from the running viewfinder only. A continuous capture may also follow
  // directly on the one before, without the viewfinder being started again in between.
  const bool stateOk = r->fState == SVX_RECORDER_STATE_VF ||
                       (multi && r->fState == SVX_RECORDER_STATE_MULTI_CAPTURED);
  if (!stateOk) return OMX_ErrorInvalidState;
  if (r->fRequest != SVX_RECORDER_REQ_NONE) return OMX_ErrorNotReady;
  if (params->pFormat == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXRecorderHandleCaptureMsg() invalid format parameter\r\n");
    return OMX_ErrorBadParameter;
  }
  const OMX_U32 w = params->nWidth, h = params->nHeight;
  const bool jpeg = std::strcmp(params->pFormat, "jpeg") == 0;
  const bool raw = std::strcmp(params->pFormat, "raw") == 0;
  const bool bypass = std::strcmp(params->pFormat, "rawbypass") == 0;
  if (!jpeg && !raw && !bypass) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXRecorderHandleCaptureMsg() unknown format parameter\r\n");
    return OMX_ErrorUnsupportedSetting;
  }
  OMX_THUMBNAIL_FORMATTYPE thumbnail = OMX_THUMBNAIL_FORMAT_NONE;
  if (jpeg) SVX_RECORDER_CHECK(ThumbnailFormat(params->pThumbnailFormat, multi, &thumbnail));
  // The caller's buffer must hold at least this many bytes, since the size is announced to the
  // camera as it is. For 640 x 480 that makes 614400 for "raw", 153600 for "jpeg" and 307200 for
  // "rawbypass".
  const OMX_U32 size = raw ? w * h * 2 : jpeg ? w * h / 2 : w * h;
  // "rawbypass" is announced with the JPEG compression and no colour format, like "jpeg"; the
  // switch set by RawBypass tells the two apart.
  const OMX_U32 compression = raw ? OMX_U32(OMX_IMAGE_CodingUnused) : OMX_U32(OMX_IMAGE_CodingJPEG);
  const OMX_U32 color = raw ? r->fRawColorFormat : OMX_U32(OMX_COLOR_FormatUnused);
  OMX_HANDLETYPE camera = Handle(r, SVX_RECORDER_SLOT_CAMERA);
  const OMX_U8 path = multi ? SVX_RECORDER_PATH_MULTI_CAPTURE : SVX_RECORDER_PATH_CAPTURE;
  // A later continuous capture takes every enabled camera port down first
  // (the capture port gives up the last shot's buffer for the new one);
  // they come back once the path is started.
  const bool again = multi && r->fPaths[path] != nullptr;
  OMX_U32 videoPorts = 0;
  const OMX_U32 firstVideo = FirstPort(camera, OMX_IndexParamVideoInit, &videoPorts);
  if (again)
    for (OMX_U32 port = firstVideo; port < firstVideo + videoPorts; ++port)
      SVX_RECORDER_CHECK(DisablePort(r, SVX_RECORDER_SLOT_CAMERA, port));
  SVXCommonHdrItem* bound = again ? BoundCaptureItem(r) : nullptr;
  if (bound == nullptr && again)
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "SVXRecorderHandleMultiCaptureMsg() the indicated port %d buffer can not be "
                   "identified!\r\n",
                   (int)r->fCapturePort);
  const OMX_U8 slots[1] = {SVX_RECORDER_SLOT_CAMERA};
  SVX_RECORDER_CHECK(SVXRecorderCreateDatapath(r, path, slots, 1));
  r->fRequest = SVX_RECORDER_REQ_CAPTURE;
  r->fState =
      multi ? SVX_RECORDER_STATE_MULTI_CAPTURE_STARTING : SVX_RECORDER_STATE_CAPTURE_STARTING;
  auto def = Sized<OMX_PARAM_PORTDEFINITIONTYPE>(r->fCapturePort);
  // The definition is read first and then changed in the fields of an image, so the port's
  // remaining values survive. One buffer is enough because each shot delivers a single picture
  // into the caller's memory.
  SVX_RECORDER_CHECK(OMX_GetParameter(camera, OMX_IndexParamPortDefinition, &def));
  def.eDomain = OMX_PortDomainImage;
  def.nBufferCountActual = 1;
  def.nBufferSize = size;
  OMX_IMAGE_PORTDEFINITIONTYPE& img = def.format.image;
  img.nFrameWidth = w;
  img.nFrameHeight = h;
  img.nStride = (OMX_S32)SVXCommonGetStride(color, w);
  img.nSliceHeight = h;
  img.eCompressionFormat = (OMX_IMAGE_CODINGTYPE)compression;
  img.eColorFormat = (OMX_COLOR_FORMATTYPE)color;
  SVX_RECORDER_CHECK(OMX_SetParameter(camera, OMX_IndexParamPortDefinition, &def));
  auto fmt = Sized<OMX_VIDEO_PARAM_PORTFORMATTYPE>(r->fCapturePort);
  fmt.eCompressionFormat = (OMX_VIDEO_CODINGTYPE)compression;
  fmt.eColorFormat = (OMX_COLOR_FORMATTYPE)color;
  SVX_RECORDER_CHECK(OMX_SetParameter(camera, OMX_IndexParamVideoPortFormat, &fmt));
  auto mode = Sized<OMX_PARAM_SENSORMODETYPE>(OMX_ALL);
  SVX_RECORDER_CHECK(OMX_GetParameter(camera, OMX_IndexParamCommonSensorMode, &mode));
  if (jpeg) {
    auto q = Sized<OMX_IMAGE_PARAM_QFACTORTYPE>(r->fCapturePort);
    q.nQFactor = params->nQuality;
    SVX_RECORDER_CHECK(OMX_SetParameter(camera, OMX_IndexParamQFactor, &q));
    auto t = Sized<OMX_PARAM_THUMBNAILZV>(r->fCapturePort);
    t.nWidth = params->nThumbnailWidth;
    t.nHeight = params->nThumbnailHeight;
    t.buffer = static_cast<OMX_U8*>(params->pThumbnailBuf);
    t.format = thumbnail;
    t.quality = params->nThumbnailQuality;
    SVX_RECORDER_CHECK(OMX_SetParameter(camera, OMX_IndexParamThumbnail, &t));
    if (multi) SVX_RECORDER_CHECK(RawBypass(camera, r->fCapturePort, false));
  } else {
    // Written for "raw" as well as "rawbypass", so that a raw capture after a bypass one turns the
    // bypass off again.
    SVX_RECORDER_CHECK(RawBypass(camera, r->fCapturePort, bypass));
  }
  mode.bOneShot = OMX_TRUE;
  mode.sFrameSize.nWidth = w;
  mode.sFrameSize.nHeight = h;
  SVX_RECORDER_CHECK(OMX_SetParameter(camera, OMX_IndexParamCommonSensorMode, &mode));
  // With this the camera pauses by itself once the picture is taken. Starting the viewfinder
  // switches it off again.
  OMX_CONFIG_BOOLEANTYPE pause = {sizeof pause, {}, OMX_TRUE};
  SVX_RECORDER_CHECK(OMX_SetConfig(camera, OMX_IndexAutoPauseAfterCapture, &pause));
  SVX_RECORDER_CHECK(SVXRecorderSetCapturing(r, SVX_RECORDER_SLOT_CAMERA, OMX_TRUE));
  // The caller's buffer on the capture port: made once a path, re-pointed
  // for every later continuous capture.
  if (bound != nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                   "SVXRecoderUpdatePortBuffer(Pidx:%d) :eDomain:%d, fCaptureBuf:%x, "
                   "buffersize:%d!!\r\n",
                   (int)r->fCapturePort, (int)def.eDomain,
                   (unsigned)reinterpret_cast<uintptr_t>(r->fCaptureBuf), (int)size);
    // The existing link is pointed at the new memory while the port is off. DisablePort gave back
    // the old header, so the camera gets a new one over this address when the port is enabled
    // again.
    bound->physBuf->pData = static_cast<OMX_U8*>(r->fCaptureBuf);
    bound->physBuf->nSize = size;
    bound->physBuf->state = SVX_PHYBUF_IDLE;
  } else {
    SVXRecorderComp* c = Comp(r, SVX_RECORDER_SLOT_CAMERA);
    SVXCommonPortInfo* port = AddPortRecord(&c->rec, r->fCapturePort, SVX_HDR_OUTPUT);
    // The static variant wraps memory that the recorder does not own. It is the caller's buffer
    // and has to stay valid until the capture is reported.
    SVXCommonPhyBufItem* buf = SVXCommonAppendStaticPhyBufItem(
        &r->fPhyBufs, r->fCapturePort, static_cast<OMX_U8*>(r->fCaptureBuf), size);
    if (port == nullptr || buf == nullptr ||
        SVXCommonHdrQueueAppend(&c->rec, buf, port, SVX_HDR_OUTPUT) == nullptr)
      return OMX_ErrorInsufficientResources;
    // The item has to be in the list by now: the camera is normally running, and EnablePort then
    // offers it the buffer straight away.
    SVX_RECORDER_CHECK(EnablePort(c, port, OMX_FALSE));
  }
  // The path has a single entry, and through this port SVXRecorderTransCompStates can tell when
  // the capture is ready to go.
  r->fPaths[path]->nOutputPort = r->fCapturePort;
  if (r->fFileProperties != nullptr) {
    SVX_RECORDER_CHECK(OMX_SetParameter(camera, OMX_IndexSetEXIFFileProperty, r->fFileProperties));
    r->fFileProperties = nullptr;  // the camera's now
  }
  SVX_RECORDER_CHECK(SVXRecorderStartDatapath(r, path, nullptr));
  // The camera ports taken down come back: those disabled already now,
  // those still being disabled when their disable completes.
  if (multi)
    for (OMX_U32 port = firstVideo; port < firstVideo + videoPorts; ++port) {
      // This has to follow the re-pointing above, because EnablePort may hand the camera the
      // buffer at once, with the address and size it has at that moment.
      SVXCommonPortInfo* rec = PortRecord(&Comp(r, SVX_RECORDER_SLOT_CAMERA)->rec, port);
      if (rec != nullptr && rec->state == SVX_RECORDER_PORT_DISABLED)
        SVX_RECORDER_CHECK(EnablePort(Comp(r, SVX_RECORDER_SLOT_CAMERA), rec, OMX_FALSE));
    }
  return SVXRecorderCheckStates(r);
}

// ---- Buffers
// -------------------------------------------------------------------------------------

OMX_ERRORTYPE SVXRecorderHandleFillMsg(SVXRecorder_t* r, OMX_HANDLETYPE h,
                                       OMX_BUFFERHEADERTYPE* header) {
  const int slot = SVXRecorderSlotOf(r, h);
  SVXCommonHdrItem* item = slot >= 0 ? ItemOf(&r->fComps[slot].rec, header) : nullptr;
  // A header freed meanwhile (a component taken down) is not looked at.
  if (item == nullptr) return OMX_ErrorNone;
  SVXCommonPhyBufItem* buf = item->physBuf;
  // Tested before the contents are looked at, so a last picture that arrives during a disable is
  // not passed on. Going to IDLE first lets the peers be recognized as not held; the freed header
  // then lets the disable complete.
  if (PortDisabling(item)) {
    // The port is going away: the buffer stays with the recorder, and
    // every header over it on a port going away is given back.
    buf->state = SVX_PHYBUF_IDLE;
    FreeHeader(r, item, "SVXRecorderHandleFillMsg", false);
    FreeDisablingPeers(r, buf, item, "SVXRecorderHandleFillMsg");
    return OMX_ErrorNone;
  }
  // A buffer from the capture port with no data does not end the shot. It goes on to the common
  // part, finds no consumer there, and is handed back to the camera to be filled.
  if (slot == SVX_RECORDER_SLOT_CAMERA && header->nFilledLen != 0 &&
      item->port->nPortIndex == r->fCapturePort &&
      (r->fState == SVX_RECORDER_STATE_CAPTURING ||
       r->fState == SVX_RECORDER_STATE_MULTI_CAPTURING)) {
    buf->state = SVX_PHYBUF_IDLE;  // the picture stays in the caller's buffer
    SVX_RECORDER_CHECK(SVXRecorderSetCapturing(r, SVX_RECORDER_SLOT_CAMERA, OMX_FALSE));
    const bool multi = r->fState == SVX_RECORDER_STATE_MULTI_CAPTURING;
    r->fState = multi ? SVX_RECORDER_STATE_MULTI_CAPTURED : SVX_RECORDER_STATE_CAPTURED;
    // The state and the request are settled before the application is told, so a callback that
    // asks for the state sees the capture as finished. The event carries the number of bytes
    // written.
    r->fRequest = SVX_RECORDER_REQ_NONE;
    SVXRecorderNotify(r,
                      multi ? SVX_RECORDER_MSG_MULTI_CAPTURE_DONE : SVX_RECORDER_MSG_CAPTURE_DONE,
                      header->nFilledLen, 0);
    return OMX_ErrorNone;
  }
  // The address and length are noted, not the picture itself, and the next preview picture
  // replaces them. Nothing is noted unless the application has registered a buffer for the last
  // preview.
  if (slot == SVX_RECORDER_SLOT_CAMERA && r->fState == SVX_RECORDER_STATE_VF &&
      r->fLastPreviewBuf != nullptr && header->nFilledLen != 0) {
    r->fLastPreviewData = header->pBuffer + header->nOffset;
    r->fLastPreviewLen = header->nFilledLen;
    OMX_OSAL_Trace(0, "SVXRecorderHandleFillMsg() filled len= %d, buffer= %x\r\n",
                   (int)header->nFilledLen, (unsigned)reinterpret_cast<uintptr_t>(header->pBuffer));
  }
  buf->state = SVX_PHYBUF_PASSING;
  // The holders are counted from zero for each filled buffer. The returns reach this same task as
  // later messages, so the count cannot drop while the loop is still adding to it.
  buf->holders = 0;
  for (SVXCommonHdrLink* l = buf->inLinks; l != nullptr; l = l->next) {
    SVXCommonHdrItem* in = l->item;
    // A consumer that is starting, stopping or without a header is left out, which lets the
    // producer run on while, for example, the muxer is not there yet.
    if (in->pHeader == nullptr || !PortEnabled(in) || !Running(StateOf(in->component->fHandle)))
      continue;
    SVXCommonCopyInfo(header, in->pHeader);
    if (OMX_EmptyThisBuffer(in->component->fHandle, in->pHeader) == OMX_ErrorNone) ++buf->holders;
  }
  if (buf->holders != 0) return OMX_ErrorNone;
  // Without a taker no empty callback will come to send the buffer back, so it is returned to its
  // producer here. If the producer is stopping or its port is not enabled, the buffer stays IDLE
  // with the recorder.
  OMX_OSAL_Trace(0, "SVXRecorderHandleFillMsg() buffer not emptied!\r\n");
  buf->state = SVX_PHYBUF_IDLE;
  FreeDisablingPeers(r, buf, item, "SVXRecorderHandleFillMsg");
  if (PortEnabled(item) && Running(StateOf(h))) {
    buf->state = SVX_PHYBUF_WITH_COMPONENT;
    SVX_RECORDER_CHECK(OMX_FillThisBuffer(h, header));
  }
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXRecorderHandleEmptyMsg(SVXRecorder_t* r, OMX_HANDLETYPE h,
                                        OMX_BUFFERHEADERTYPE* header) {
  const int slot = SVXRecorderSlotOf(r, h);
  SVXCommonHdrItem* item = slot >= 0 ? ItemOf(&r->fComps[slot].rec, header) : nullptr;
  if (item == nullptr) return OMX_ErrorNone;
  SVXCommonPhyBufItem* buf = item->physBuf;
  // Counted down before the header may be freed below, because Held and the check for the last
  // holder both look at this number.
  if (buf->holders > 0) --buf->holders;
  // The muxer returns sound and video buffers in turn and their times need not be in order, so
  // only a later time moves the clock. A buffer that comes back with data still in it does not
  // count as recorded.
  if (slot == SVX_RECORDER_SLOT_MUXER && header->nFilledLen == 0 &&
      header->nTimeStamp > r->fLastRecordTime) {
    r->fLastRecordTime = header->nTimeStamp;
    // Times are in microseconds and the event gives milliseconds. With the last report at 0, a
    // buffer at 480000 reports nothing, one at 520000 reports 520, and the next report is due from
    // 1020000 on.
    if (r->fLastRecordTime >= r->fLastReportTime + (OMX_TICKS)SVX_RECORDER_TIME_REPORT_US) {
      r->fLastReportTime = r->fLastRecordTime;
      SVXRecorderNotify(r, SVX_RECORDER_MSG_TIME_ELAPSED, (OMX_U32)(r->fLastRecordTime / 1000), 0);
    }
  }
  // A port going away gives its header back, and so does the producer's
  // once no consumer holds the buffer.
  if (PortDisabling(item)) FreeHeader(r, item, "SVXRecorderHandleEmptyMsg", false);
  if (buf->holders != 0) return OMX_ErrorNone;
  // From here on nobody holds the buffer, and the peers can be freed. This is where the header of
  // a producer whose port is going away is given back when the consumer was the last to let go.
  buf->state = SVX_PHYBUF_IDLE;
  FreeDisablingPeers(r, buf, item, "SVXRecorderHandleEmptyMsg");
  SVXCommonHdrItem* out = buf->outLinks != nullptr ? buf->outLinks->item : nullptr;
  // A buffer whose producer is stopping or disabled stays IDLE. For the viewfinder,
  // SVXRecorderSetPortState starts the circulation again once the preview port is enabled.
  if (out == nullptr || out->pHeader == nullptr || !PortEnabled(out) ||
      !Running(StateOf(out->component->fHandle)))
    return OMX_ErrorNone;
  // The buffer is marked as the producer's before the call, so that the state is right by the time
  // the filled buffer comes back.
  buf->state = SVX_PHYBUF_WITH_COMPONENT;
  OMX_ERRORTYPE err = OMX_FillThisBuffer(out->component->fHandle, out->pHeader);
  if (err != OMX_ErrorNone)
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXRecorderHandleEmptyMsg() fill buffer failed %x\r\n",
                   (unsigned)err);
  return err;
}
