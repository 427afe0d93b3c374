// The source, sink and filter bases (SVXBaseComp.h). The three share one
// implementation, parameterised by the kind: their ports, the checks of
// their parameters, how a buffer message is queued and how one buffer (or
// pair) is scheduled. And the helpers of the components above them.
//
// Relies on the root component, the OS layer and the system base's checks.
#include "SVXBaseComp.h"

#include <cstring>

#include "SysBase.h"

namespace {

enum class Kind { Source, Sink, Filter };

struct BaseView {
  SVXRootPort** input;   // where the base keeps its input port (null for a source)
  SVXRootPort** output;  // where it keeps its output port (null for a sink)
  SVXBufferProc* proc;
  OMX_COMPONENTTYPE* rootTable;
};

BaseView ViewOf(OMX_HANDLETYPE h, Kind kind) {
  SVXRootPrivate* root = SVXRootPriv(h);
  switch (kind) {
    case Kind::Source: {
      SVXSourcePrivate* p = static_cast<SVXSourcePrivate*>(root);
      return {nullptr, &p->pOutputPort, &p->pBufferProc, &p->sRootTable};
    }
    case Kind::Sink: {
      SVXSinkPrivate* p = static_cast<SVXSinkPrivate*>(root);
      return {&p->pInputPort, nullptr, &p->pBufferProc, &p->sRootTable};
    }
    case Kind::Filter:
    default: {
      SVXFilterPrivate* p = static_cast<SVXFilterPrivate*>(root);
      return {&p->pInputPort, &p->pOutputPort, &p->pBufferProc, &p->sRootTable};
    }
  }
}

OMX_U32 PortCount(Kind kind) { return kind == Kind::Filter ? 2 : 1; }

size_t PrivateSize(Kind kind) {
  switch (kind) {
    case Kind::Source:
      return sizeof(SVXSourcePrivate);
    case Kind::Sink:
      return sizeof(SVXSinkPrivate);
    default:
      return sizeof(SVXFilterPrivate);
  }
}

void SetPort(SVXRootPort* port, OMX_U32 index, OMX_DIRTYPE dir, OMX_U32 size) {
  OMX_PARAM_PORTDEFINITIONTYPE& def = port->sPortDef;
  def.nSize = sizeof(OMX_PARAM_PORTDEFINITIONTYPE);
  def.nPortIndex = index;
  def.eDir = dir;
  def.eDomain = OMX_PortDomainAudio;
  def.bEnabled = OMX_TRUE;
  def.nBufferCountMin = 1;
  def.nBufferSize = size;
}

// The ports of the kind as the base makes them.
OMX_ERRORTYPE PrivateInit(OMX_HANDLETYPE h, Kind kind) {
  SVXRootPrivate* p = SVXRootPriv(h);
  BaseView v = ViewOf(h, kind);
  switch (kind) {
    case Kind::Source:
      SetPort(p->pPorts[0], 0, OMX_DirOutput, SVX_SOURCE_BUFFER_SIZE);
      *v.output = p->pPorts[0];
      break;
    case Kind::Sink:
      SetPort(p->pPorts[0], 0, OMX_DirInput, SVX_SINK_BUFFER_SIZE);
      *v.input = p->pPorts[0];
      break;
    case Kind::Filter:
      SetPort(p->pPorts[0], 0, OMX_DirInput, SVX_FILTER_BUFFER_SIZE);
      SetPort(p->pPorts[1], 1, OMX_DirOutput, SVX_FILTER_BUFFER_SIZE);
      *v.input = p->pPorts[0];
      *v.output = p->pPorts[1];
      *v.proc = SVXFilterProcessBuffer;
      break;
  }
  return OMX_ErrorNone;
}

}  // namespace

OMX_ERRORTYPE SVXBaseMakePorts(SVXRootPrivate* p, OMX_U32 count, OMX_U32 minRecordSize) {
  OMX_U32 recordSize = p->nPortRecordSize > minRecordSize ? p->nPortRecordSize : minRecordSize;
  p->pPorts = static_cast<SVXRootPort**>(
      OMX_OSAL_Malloc(static_cast<OMX_U32>(count * sizeof(SVXRootPort*))));
  p->pSuppliers = static_cast<OMX_PARAM_BUFFERSUPPLIERTYPE**>(
      OMX_OSAL_Malloc(static_cast<OMX_U32>(count * sizeof(OMX_PARAM_BUFFERSUPPLIERTYPE*))));
  if (p->pPorts == nullptr || p->pSuppliers == nullptr) return OMX_ErrorInsufficientResources;
  p->sPortParam.nPorts = count;
  p->nSuppliers = count;
  for (OMX_U32 i = 0; i < count; ++i) {
    p->pPorts[i] = static_cast<SVXRootPort*>(OMX_OSAL_Malloc(recordSize));
    p->pSuppliers[i] = static_cast<OMX_PARAM_BUFFERSUPPLIERTYPE*>(
        OMX_OSAL_Malloc(sizeof(OMX_PARAM_BUFFERSUPPLIERTYPE)));
    if (p->pPorts[i] == nullptr || p->pSuppliers[i] == nullptr)
      return OMX_ErrorInsufficientResources;
  }
  return OMX_ErrorNone;
}

namespace {

OMX_ERRORTYPE Create(OMX_HANDLETYPE h, Kind kind) {
  OMX_ERRORTYPE err = SVXBaseCompCreate(h, PrivateSize(kind), PortCount(kind),
                                        static_cast<OMX_U32>(sizeof(SVXRootPort)));
  if (err != OMX_ErrorNone) return err;
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXRootPrivate* p = SVXRootPriv(h);
  *ViewOf(h, kind).rootTable = *comp;
  switch (kind) {
    case Kind::Source:
      p->pExecutingProc = SVXSourceExecutingProc;
      p->pPausedProc = SVXSourcePausedProc;
      comp->GetParameter = SVXSourceGetParameter;
      comp->SetParameter = SVXSourceSetParameter;
      break;
    case Kind::Sink:
      p->pExecutingProc = SVXSinkExecutingProc;
      p->pPausedProc = SVXSinkPausedProc;
      comp->GetParameter = SVXSinkGetParameter;
      comp->SetParameter = SVXSinkSetParameter;
      break;
    case Kind::Filter:
      p->pExecutingProc = SVXFilterExecutingProc;
      p->pPausedProc = SVXFilterPausedProc;
      comp->GetParameter = SVXFilterGetParameter;
      comp->SetParameter = SVXFilterSetParameter;
      break;
  }
  return PrivateInit(h, kind);
}

// Which ports a kind's parameter calls accept.
struct PortRule {
  OMX_ERRORTYPE beyond;  // an index past the last port
  bool checkGetIndex;    // the port definition read checks its index
  bool checkGetState;    // ... and refuses an enabled port outside Loaded
};

PortRule RuleOf(Kind kind) {
  switch (kind) {
    case Kind::Source:
      return {OMX_ErrorNoMore, true, true};
    case Kind::Sink:
      return {OMX_ErrorNoMore, false, false};
    default:
      return {OMX_ErrorBadPortIndex, true, false};
  }
}

// Checks a port index of a parameter call; 0 when the port exists.
OMX_ERRORTYPE CheckPortIndex(SVXRootPrivate* p, OMX_U32 index, OMX_ERRORTYPE beyond) {
  OMX_U32 first = p->sPortParam.nStartPortNumber;
  if (index < first) return OMX_ErrorBadPortIndex;
  if (index >= first + p->sPortParam.nPorts) return beyond;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE GetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR param, Kind kind) {
  if (h == nullptr || param == nullptr) return OMX_ErrorBadParameter;
  SVXRootPrivate* p = SVXRootPriv(h);
  if (p->state_ == OMX_StateInvalid) return OMX_ErrorIncorrectStateOperation;
  PortRule rule = RuleOf(kind);
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamPortDefinition: {
      OMX_PARAM_PORTDEFINITIONTYPE* def = static_cast<OMX_PARAM_PORTDEFINITIONTYPE*>(param);
      OMX_U32 index = 0;
      if (rule.checkGetIndex) {
        OMX_ERRORTYPE err = CheckPortIndex(p, def->nPortIndex, rule.beyond);
        if (err != OMX_ErrorNone) return err;
        index = def->nPortIndex - p->sPortParam.nStartPortNumber;
      }
      SVXRootPort* port = p->pPorts[index];
      if (rule.checkGetState && port->sPortDef.bEnabled && p->state_ != OMX_StateLoaded)
        return OMX_ErrorIncorrectStateOperation;
      std::memcpy(def, &port->sPortDef, sizeof(OMX_PARAM_PORTDEFINITIONTYPE));
      return OMX_ErrorNone;
    }
    case OMX_IndexParamCompBufferSupplier:
      return SVXBasePortParameter(p, nIndex, param, false, PortCount(kind));
    default:
      return ViewOf(h, kind).rootTable->GetParameter(h, nIndex, param);
  }
}

OMX_ERRORTYPE SetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR param, Kind kind) {
  if (h == nullptr || param == nullptr) return OMX_ErrorBadParameter;
  SVXRootPrivate* p = SVXRootPriv(h);
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamPortDefinition: {
      OMX_PARAM_PORTDEFINITIONTYPE* def = static_cast<OMX_PARAM_PORTDEFINITIONTYPE*>(param);
      OMX_ERRORTYPE err = CheckPortIndex(p, def->nPortIndex, RuleOf(kind).beyond);
      if (err != OMX_ErrorNone) return err;
      SVXRootPort* port = p->pPorts[def->nPortIndex - p->sPortParam.nStartPortNumber];
      if (port->sPortDef.bEnabled && p->state_ != OMX_StateLoaded)
        return OMX_ErrorIncorrectStateOperation;
      std::memcpy(&port->sPortDef, def, sizeof(OMX_PARAM_PORTDEFINITIONTYPE));
      return OMX_ErrorNone;
    }
    case OMX_IndexParamCompBufferSupplier:
      return SVXBasePortParameter(p, nIndex, param, true, PortCount(kind));
    default:
      return ViewOf(h, kind).rootTable->SetParameter(h, nIndex, param);
  }
}

// A source or sink buffer after its hook: end of stream, then its mark,
// then back to the client.
void Finish(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE* hdr, Kind kind) {
  bool output = kind == Kind::Source;
  if (hdr->nFlags & OMX_BUFFERFLAG_EOS)
    SVXRootSendEvent(h, OMX_EventBufferFlag, output ? hdr->nOutputPortIndex : hdr->nInputPortIndex,
                     hdr->nFlags, nullptr);
  if (hdr->hMarkTargetComponent == h) SVXRootSendEvent(h, OMX_EventMark, 0, 0, hdr->pMarkData);
  // A source clears only its own mark (another component's travels on);
  // a sink is the end of the line and clears any.
  if (hdr->hMarkTargetComponent == h || (!output && hdr->hMarkTargetComponent != nullptr)) {
    hdr->hMarkTargetComponent = nullptr;
    hdr->pMarkData = nullptr;
  }
  if (output) {
    SVXRootFillBufferDone(h, hdr);
  } else {
    SVXRootEmptyBufferDone(h, hdr);
  }
}

OMX_ERRORTYPE ScheduleOne(OMX_HANDLETYPE h, Kind kind) {
  BaseView v = ViewOf(h, kind);
  if (kind == Kind::Source || kind == Kind::Sink) {
    OMX_BUFFERHEADERTYPE* hdr = SVXBaseTakeOldest(kind == Kind::Source ? *v.output : *v.input);
    if (hdr == nullptr) return OMX_ErrorNone;
    if (*v.proc != nullptr) {
      if (kind == Kind::Source) {
        (*v.proc)(h, nullptr, hdr);
      } else {
        (*v.proc)(h, hdr, nullptr);
      }
    }
    Finish(h, hdr, kind);
    return OMX_ErrorNone;
  }
  SVXRootPort* in = *v.input;
  SVXRootPort* out = *v.output;
  if (in->hBufferQueue == nullptr || out->hBufferQueue == nullptr ||
      SVX_OSAL_QueueSize(in->hBufferQueue) == 0 || SVX_OSAL_QueueSize(out->hBufferQueue) == 0)
    return OMX_ErrorNone;
  OMX_BUFFERHEADERTYPE* inHdr = nullptr;
  OMX_BUFFERHEADERTYPE* outHdr = nullptr;
  SVX_OSAL_QueueRemove(in->hBufferQueue, &inHdr);
  OMX_ERRORTYPE err = SVX_OSAL_QueueRemove(out->hBufferQueue, &outHdr);
  outHdr->nTimeStamp = inHdr->nTimeStamp;
  outHdr->nFlags = inHdr->nFlags;
  bool ownMark = false;
  OMX_PTR ownMarkData = nullptr;
  if (inHdr->hMarkTargetComponent == h) {
    ownMark = true;
    ownMarkData = inHdr->pMarkData;
  } else if (inHdr->hMarkTargetComponent != nullptr) {
    outHdr->hMarkTargetComponent = inHdr->hMarkTargetComponent;
    outHdr->pMarkData = inHdr->pMarkData;
  }
  inHdr->hMarkTargetComponent = nullptr;
  inHdr->pMarkData = nullptr;
  if (outHdr->nFlags & OMX_BUFFERFLAG_EOS)
    SVXRootSendEvent(h, OMX_EventBufferFlag, outHdr->nOutputPortIndex, outHdr->nFlags, nullptr);
  (*v.proc)(h, inHdr, outHdr);  // the hook returns both buffers itself
  if (ownMark) SVXRootSendEvent(h, OMX_EventMark, 0, 0, ownMarkData);
  return err;
}

// Queues a buffer message of the kind; false when the message is not one
// of its buffers.
bool QueueMessage(OMX_HANDLETYPE h, SVXCompMsg* msg, Kind kind) {
  BaseView v = ViewOf(h, kind);
  switch (msg->type & 0xFFu) {
    case SVX_MSG_EmptyBuf:
      if (kind == Kind::Source) return false;
      SVXBaseQueueBuffer(h, *v.input, msg->param, msg->pBuffer, true);
      return true;
    case SVX_MSG_FillBuf:
      if (kind == Kind::Sink) return false;
      // The filter attaches pending marks on its input only.
      SVXBaseQueueBuffer(h, *v.output, msg->param, msg->pBuffer, kind == Kind::Source);
      return true;
    default:
      return false;
  }
}

OMX_ERRORTYPE StateProc(OMX_HANDLETYPE h, SVXCompMsg* msg, Kind kind, bool executing) {
  if (kind == Kind::Source && (msg->type & 0xFFu) == SVX_MSG_EmptyBuf) {
    SVXRootSendEvent(h, OMX_EventError, OMX_ErrorNotImplemented, 0, nullptr);
    return OMX_ErrorNotImplemented;
  }
  if (QueueMessage(h, msg, kind)) return executing ? ScheduleOne(h, kind) : OMX_ErrorNone;
  if (executing) return SVXRootExecutingProc(h, msg);
  OMX_ERRORTYPE err = SVXRootPausedProc(h, msg);
  // Resumed: one buffer (or pair) queued during the pause goes at once.
  if ((msg->type & 0xFFu) == SVX_MSG_SetState && msg->param == OMX_StateExecuting &&
      SVXRootPriv(h)->state_ == OMX_StateExecuting)
    ScheduleOne(h, kind);
  return err;
}

}  // namespace

OMX_ERRORTYPE SVXBasePortParameter(SVXRootPrivate* p, OMX_INDEXTYPE nIndex, OMX_PTR v, bool set,
                                   OMX_U32 count) {
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamPortDefinition: {
      auto* def = static_cast<OMX_PARAM_PORTDEFINITIONTYPE*>(v);
      if (def->nPortIndex >= count) return OMX_ErrorBadPortIndex;
      OMX_PARAM_PORTDEFINITIONTYPE& own = p->pPorts[def->nPortIndex]->sPortDef;
      if (set) {
        own = *def;
      } else {
        *def = own;
      }
      return OMX_ErrorNone;
    }
    case OMX_IndexParamCompBufferSupplier: {
      auto* s = static_cast<OMX_PARAM_BUFFERSUPPLIERTYPE*>(v);
      if (s->nPortIndex >= count) return OMX_ErrorBadPortIndex;
      if (set) {
        p->pSuppliers[s->nPortIndex]->eBufferSupplier = s->eBufferSupplier;
      } else {
        s->eBufferSupplier = p->pSuppliers[s->nPortIndex]->eBufferSupplier;
      }
      return OMX_ErrorNone;
    }
    default:
      return OMX_ErrorUnsupportedIndex;
  }
}

void SVXBaseFreePortsAndRoles(SVXRootPrivate* p) {
  if (p->pPorts != nullptr) {
    for (OMX_U32 i = 0; i < p->sPortParam.nPorts; ++i) {
      if (p->pPorts[i] != nullptr && p->pPorts[i]->hBufferQueue != nullptr)
        SVX_OSAL_QueueDestroy(p->pPorts[i]->hBufferQueue);
      OMX_OSAL_Free(p->pPorts[i]);
      p->pPorts[i] = nullptr;
    }
    OMX_OSAL_Free(p->pPorts);
    p->pPorts = nullptr;
  }
  if (p->pSuppliers != nullptr) {
    for (OMX_U32 i = 0; i < p->nSuppliers; ++i) {
      OMX_OSAL_Free(p->pSuppliers[i]);
      p->pSuppliers[i] = nullptr;
    }
    OMX_OSAL_Free(p->pSuppliers);
    p->pSuppliers = nullptr;
  }
  SVXRootFreeRoles(p);
}

void SVXBaseQueueBuffer(OMX_HANDLETYPE h, SVXRootPort* port, OMX_U32 portIndex,
                        OMX_BUFFERHEADERTYPE* pBuffer, bool takeMark) {
  pBuffer->nTickCount = OMX_OSAL_GetTime();
  bool pending = port->hMarkTargetComponent != nullptr || port->pMarkData != nullptr;
  if (takeMark && pending && pBuffer->hMarkTargetComponent == nullptr) {
    pBuffer->hMarkTargetComponent = port->hMarkTargetComponent;
    pBuffer->pMarkData = port->pMarkData;
    SVXRootSendEvent(h, OMX_EventCmdComplete, OMX_CommandMarkBuffer, portIndex, nullptr);
    port->hMarkTargetComponent = nullptr;
    port->pMarkData = nullptr;
  }
  if (port->hBufferQueue == nullptr) {
    // A port without buffers of its own cannot hold this one: give it back.
    if (port->sPortDef.eDir == OMX_DirInput) {
      SVXRootEmptyBufferDone(h, pBuffer);
    } else {
      SVXRootFillBufferDone(h, pBuffer);
    }
    return;
  }
  SVX_OSAL_QueueInsert(port->hBufferQueue, &pBuffer);
}

// ---- Source ---------------------------------------------------------------------------------
OMX_ERRORTYPE SVXSourceCompCreate(OMX_HANDLETYPE h) { return Create(h, Kind::Source); }
OMX_ERRORTYPE SVXSourceCompPrivateInit(OMX_HANDLETYPE h) { return PrivateInit(h, Kind::Source); }
OMX_ERRORTYPE SVXSourceCompDestroy(OMX_HANDLETYPE h) { return SVXBaseCompDestroy(h); }
OMX_ERRORTYPE SVXSourceGetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE i, OMX_PTR p) {
  return GetParameter(h, i, p, Kind::Source);
}
OMX_ERRORTYPE SVXSourceSetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE i, OMX_PTR p) {
  return SetParameter(h, i, p, Kind::Source);
}
OMX_ERRORTYPE SVXSourceCompOutputBufferAvailable(OMX_HANDLETYPE h) {
  return ScheduleOne(h, Kind::Source);
}
OMX_ERRORTYPE SVXSourceExecutingProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  return StateProc(h, msg, Kind::Source, true);
}
OMX_ERRORTYPE SVXSourcePausedProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  return StateProc(h, msg, Kind::Source, false);
}

// ---- Sink -----------------------------------------------------------------------------------
OMX_ERRORTYPE SVXSinkCompCreate(OMX_HANDLETYPE h) { return Create(h, Kind::Sink); }
OMX_ERRORTYPE SVXSinkCompPrivateInit(OMX_HANDLETYPE h) { return PrivateInit(h, Kind::Sink); }
OMX_ERRORTYPE SVXSinkCompDestroy(OMX_HANDLETYPE h) { return SVXBaseCompDestroy(h); }
OMX_ERRORTYPE SVXSinkGetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE i, OMX_PTR p) {
  return GetParameter(h, i, p, Kind::Sink);
}
OMX_ERRORTYPE SVXSinkSetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE i, OMX_PTR p) {
  return SetParameter(h, i, p, Kind::Sink);
}
OMX_ERRORTYPE SVXSinkCompInputBufferAvailable(OMX_HANDLETYPE h) {
  return ScheduleOne(h, Kind::Sink);
}
OMX_ERRORTYPE SVXSinkExecutingProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  return StateProc(h, msg, Kind::Sink, true);
}
OMX_ERRORTYPE SVXSinkPausedProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  return StateProc(h, msg, Kind::Sink, false);
}

// ---- Filter ---------------------------------------------------------------------------------
OMX_ERRORTYPE SVXFilterCompCreate(OMX_HANDLETYPE h) { return Create(h, Kind::Filter); }
OMX_ERRORTYPE SVXFilterCompPrivateInit(OMX_HANDLETYPE h) { return PrivateInit(h, Kind::Filter); }
OMX_ERRORTYPE SVXFilterCompDestroy(OMX_HANDLETYPE h) { return SVXBaseCompDestroy(h); }

OMX_OTHER_EXTRADATATYPE* SVXFilterExtraData(OMX_BUFFERHEADERTYPE* b) {
  if (!(b->nFlags & OMX_BUFFERFLAG_EXTRADATA) || b->pBuffer == nullptr) return nullptr;
  uintptr_t base = reinterpret_cast<uintptr_t>(b->pBuffer);
  uintptr_t at = (base + b->nOffset + b->nFilledLen + 3u) & ~static_cast<uintptr_t>(3u);
  if (at + sizeof(OMX_OTHER_EXTRADATATYPE) > base + b->nAllocLen) return nullptr;
  return reinterpret_cast<OMX_OTHER_EXTRADATATYPE*>(at);
}

void SVXFilterConsume(OMX_BUFFERHEADERTYPE* b, OMX_U32 n) {
  if (n > b->nFilledLen) n = b->nFilledLen;
  b->nOffset += n;
  b->nFilledLen -= n;
}
OMX_ERRORTYPE SVXFilterGetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE i, OMX_PTR p) {
  return GetParameter(h, i, p, Kind::Filter);
}
OMX_ERRORTYPE SVXFilterSetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE i, OMX_PTR p) {
  return SetParameter(h, i, p, Kind::Filter);
}
OMX_ERRORTYPE SVXFilterProcessBuffer(OMX_HANDLETYPE, OMX_BUFFERHEADERTYPE*, OMX_BUFFERHEADERTYPE*) {
  OMX_OSAL_Trace(
      OMX_TRACE_ERROR,
      "\r\n [ FilterComp] Component has to provide a valid buffer processing function !!!! \r\n");
  return OMX_ErrorNone;
}
OMX_ERRORTYPE SVXFilterCompBufferAvailable(OMX_HANDLETYPE h) {
  return ScheduleOne(h, Kind::Filter);
}
OMX_ERRORTYPE SVXFilterExecutingProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  return StateProc(h, msg, Kind::Filter, true);
}
OMX_ERRORTYPE SVXFilterPausedProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  return StateProc(h, msg, Kind::Filter, false);
}

void SVXBasePcmDefaults(OMX_AUDIO_PARAM_PCMMODETYPE* pcm) {
  *pcm = {};
  pcm->nSize = sizeof *pcm;
  pcm->nChannels = 1;
  pcm->eNumData = OMX_NumericalDataSigned;
  pcm->eEndian = OMX_EndianLittle;
  pcm->bInterleaved = OMX_TRUE;
  pcm->nBitPerSample = 16;
  pcm->nSamplingRate = 8000;
  pcm->ePCMMode = OMX_AUDIO_PCMModeLinear;
}

// ---- Helpers of the components above the bases --------------------------------------------

OMX_ERRORTYPE SVXBaseCompCreate(OMX_HANDLETYPE h, size_t privateSize, OMX_U32 ports,
                                OMX_U32 minPortRecordSize) {
  if (h == nullptr) return OMX_ErrorBadParameter;
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  if (comp->pComponentPrivate == nullptr) {
    comp->pComponentPrivate = OMX_OSAL_Malloc(static_cast<OMX_U32>(privateSize));
    if (comp->pComponentPrivate == nullptr) return OMX_ErrorInsufficientResources;
  }
  OMX_ERRORTYPE err = SVXRootCompCreate(h);
  if (err != OMX_ErrorNone) return err;
  return SVXBaseMakePorts(SVXRootPriv(h), ports, minPortRecordSize);
}

OMX_ERRORTYPE SVXBaseCompDestroy(OMX_HANDLETYPE h) {
  SVXBaseFreePortsAndRoles(SVXRootPriv(h));
  SVXRootCompDestroy(h);
  return OMX_ErrorNone;
}

SVXRootPort* SVXBasePortAt(SVXRootPrivate* p, OMX_U32 index) {
  if (!ASSERT(p->pPorts != nullptr && index < p->sPortParam.nPorts)) return nullptr;
  return p->pPorts[index];
}

void SVXBaseTakeOverRoot(OMX_HANDLETYPE h, const SVXRootEntries& own, SVXRootEntries* root) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXRootPrivate* p = SVXRootPriv(h);
  *root = {comp->GetParameter, comp->SetParameter, comp->GetConfig, comp->SetConfig,
           p->pIdleProc,       p->pExecutingProc,  p->pPausedProc};
  comp->GetParameter = own.pGetParameter;
  comp->SetParameter = own.pSetParameter;
  comp->GetConfig = own.pGetConfig;
  comp->SetConfig = own.pSetConfig;
  p->pIdleProc = own.pIdleProc;
  p->pExecutingProc = own.pExecutingProc;
  p->pPausedProc = own.pPausedProc;
}

OMX_ERRORTYPE SVXBaseContentURIParameter(SVXRootPrivate* priv, OMX_PARAM_CONTENTURITYPE* uri,
                                         OMX_INDEXTYPE nIndex, OMX_PTR v, bool set) {
  if (static_cast<OMX_U32>(nIndex) != OMX_IndexParamContentURI) return OMX_ErrorUnsupportedIndex;
  if (!set) {
    std::memcpy(v, uri, sizeof(OMX_PARAM_CONTENTURITYPE));
    return OMX_ErrorNone;
  }
  if (priv->nextState_ != OMX_StateLoaded) return OMX_ErrorIncorrectStateOperation;
  std::memcpy(uri, v, sizeof(OMX_PARAM_CONTENTURITYPE));
  // The URI stays a string whatever the caller put in its last byte.
  uri->contentURI[OMX_CONTENTURI_SIZE - 1] = '\0';
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXBaseDomainInit(OMX_INDEXTYPE nIndex, OMX_PTR v, OMX_U32 audioPort,
                                OMX_U32 videoPort, OMX_U32 otherPort) {
  OMX_U32 port = SVX_BASE_NO_PORT;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamAudioInit:
      port = audioPort;
      break;
    case OMX_IndexParamVideoInit:
      port = videoPort;
      break;
    case OMX_IndexParamOtherInit:
      port = otherPort;
      break;
    default:
      break;
  }
  if (port == SVX_BASE_NO_PORT) return OMX_ErrorUnsupportedIndex;
  OMX_PORT_PARAM_TYPE* ports = static_cast<OMX_PORT_PARAM_TYPE*>(v);
  ports->nPorts = 1;
  ports->nStartPortNumber = port;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXFilterCompCreateOwn(OMX_HANDLETYPE h, size_t privateSize, OMX_U32 portRecordSize,
                                     OMX_ERRORTYPE (*destroy)(OMX_HANDLETYPE),
                                     SVXFilterPrivate** priv) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXCompSlot* slot = static_cast<SVXCompSlot*>(comp->pComponentPrivate);
  auto* p = static_cast<SVXFilterPrivate*>(OMX_OSAL_Malloc(static_cast<OMX_U32>(privateSize)));
  *priv = p;
  if (p == nullptr) return OMX_ErrorInsufficientResources;
  comp->pComponentPrivate = p;
  SVXRootSetInfo(slot, p);
  p->nPortRecordSize = portRecordSize;
  OMX_ERRORTYPE err = SVXFilterCompCreate(h);
  comp->ComponentDeInit = destroy;
  return err;
}

OMX_ERRORTYPE SVXFilterCompDestroyOwn(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXRootPrivate* p = SVXRootPriv(h);
  if (p == nullptr) return OMX_ErrorNone;
  if (p->pPorts != nullptr) SVXFilterCompDestroy(h);
  OMX_OSAL_Free(p);
  comp->pComponentPrivate = nullptr;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXImageFilterParameter(SVXFilterPrivate* p, OMX_PORT_PARAM_TYPE* init,
                                      OMX_INDEXTYPE nIndex, OMX_PTR v, bool set) {
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamImageInit: {
      auto* ports = static_cast<OMX_PORT_PARAM_TYPE*>(v);
      if (set)
        *init = *ports;
      else
        *ports = *init;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamPortDefinition: {
      auto* def = static_cast<OMX_PARAM_PORTDEFINITIONTYPE*>(v);
      if (def->nPortIndex > 1) return OMX_ErrorBadPortIndex;
      SVXRootPort* port = SVXBasePortAt(p, def->nPortIndex);
      if (port == nullptr) return OMX_ErrorBadPortIndex;
      if (set)
        port->sPortDef = *def;
      else
        *def = port->sPortDef;
      return OMX_ErrorNone;
    }
    default:
      return OMX_ErrorUnsupportedIndex;
  }
}

OMX_ERRORTYPE SVXImageFilterCreate(OMX_HANDLETYPE h, size_t privateSize,
                                   OMX_ERRORTYPE (*destroy)(OMX_HANDLETYPE),
                                   OMX_ERRORTYPE (*init)(OMX_HANDLETYPE),
                                   OMX_ERRORTYPE (*get)(OMX_HANDLETYPE, OMX_INDEXTYPE, OMX_PTR),
                                   OMX_ERRORTYPE (*set)(OMX_HANDLETYPE, OMX_INDEXTYPE, OMX_PTR)) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXFilterPrivate* filter = nullptr;
  const OMX_ERRORTYPE err =
      SVXFilterCompCreateOwn(h, privateSize, sizeof(SVXImagePort), destroy, &filter);
  if (err != OMX_ErrorNone) return err;
  static_cast<SVXImageFilterPrivate*>(filter)->sBaseTable = *comp;
  init(h);
  comp->SetParameter = set;
  comp->GetParameter = get;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXImageFilterDestroy(OMX_HANDLETYPE h, void (*forget)(SVXImageFilterPrivate*)) {
  auto* p = static_cast<SVXImageFilterPrivate*>(SVXRootPriv(h));
  if (p == nullptr) return OMX_ErrorNone;
  forget(p);
  return SVXFilterCompDestroyOwn(h);
}

void SVXImagePortDefaults(OMX_PARAM_PORTDEFINITIONTYPE* def, const char* mime, OMX_U32 stride,
                          OMX_IMAGE_CODINGTYPE coding, OMX_COLOR_FORMATTYPE colour,
                          OMX_U32 bufferSize) {
  def->eDomain = OMX_PortDomainImage;
  def->format.image = {};
  def->format.image.cMIMEType = const_cast<char*>(mime);
  def->format.image.nFrameWidth = 640;
  def->format.image.nFrameHeight = 480;
  def->format.image.nStride = OMX_S32(stride);
  def->format.image.eCompressionFormat = coding;
  def->format.image.eColorFormat = colour;
  def->nBufferCountActual = 1;
  def->nBufferSize = bufferSize;
}

OMX_ERRORTYPE SVXParameterCheck(const SVXRootPrivate* p, OMX_PTR v, bool set) {
  if (set ? p->state_ != OMX_StateLoaded : p->state_ == OMX_StateInvalid)
    return OMX_ErrorIncorrectStateOperation;
  return v == nullptr ? OMX_ErrorBadParameter : OMX_ErrorNone;
}

OMX_BUFFERHEADERTYPE* SVXBaseTakeOldest(SVXRootPort* port) {
  if (port == nullptr || port->hBufferQueue == nullptr ||
      SVX_OSAL_QueueSize(port->hBufferQueue) == 0)
    return nullptr;
  OMX_BUFFERHEADERTYPE* hdr = nullptr;
  if (SVX_OSAL_QueueRemove(port->hBufferQueue, &hdr) != OMX_ErrorNone) return nullptr;
  return hdr;
}

void SVXBaseSetPortDefinition(SVXRootPort* port, OMX_U32 index, OMX_DIRTYPE dir,
                              OMX_PORTDOMAINTYPE domain) {
  OMX_PARAM_PORTDEFINITIONTYPE& def = port->sPortDef;
  def.nSize = sizeof(OMX_PARAM_PORTDEFINITIONTYPE);
  def.nPortIndex = index;
  def.eDir = dir;
  def.eDomain = domain;
  def.bEnabled = OMX_TRUE;
  def.nBufferCountActual = 1;
  def.nBufferCountMin = 1;
  def.nBufferSize = 0;
}

bool SVXImageTakeRole(OMX_PARAM_COMPONENTROLETYPE* current, OMX_PTR v, const char* role) {
  *current = *static_cast<OMX_PARAM_COMPONENTROLETYPE*>(v);
  current->cRole[OMX_MAX_STRINGNAME_SIZE - 1] = 0;
  return std::strcmp(reinterpret_cast<const char*>(current->cRole), role) == 0;
}

OMX_ERRORTYPE SVXImagePortFormat(const OMX_IMAGE_PARAM_PORTFORMATTYPE* inputs, OMX_U32 nInputs,
                                 const OMX_IMAGE_PARAM_PORTFORMATTYPE* outputs, OMX_U32 nOutputs,
                                 OMX_IMAGE_PARAM_PORTFORMATTYPE* f) {
  const OMX_IMAGE_PARAM_PORTFORMATTYPE* table = f->nPortIndex == 0   ? inputs
                                                : f->nPortIndex == 1 ? outputs
                                                                     : nullptr;
  if (table == nullptr) return OMX_ErrorBadPortIndex;
  if (f->nIndex >= (f->nPortIndex == 0 ? nInputs : nOutputs)) return OMX_ErrorNoMore;
  *f = table[f->nIndex];
  return OMX_ErrorNone;
}
