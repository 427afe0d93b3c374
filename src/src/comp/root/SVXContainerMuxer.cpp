// The container muxer base (SVXContainerMuxer.h): its ports and
// parameters, the start of the content, the rebasing and dropping of
// samples, the video padding at the stop and the finish.
//
// Relies on the root component, the bases' buffer queueing and the OS layer.
#include "SVXContainerMuxer.h"

#include <cstring>

#include "SVXAudioReader.h"

namespace {

constexpr OMX_U32 kBaseRecordSize = 760;

SVXContainerMuxerPrivate* Priv(OMX_HANDLETYPE h) {
  return static_cast<SVXContainerMuxerPrivate*>(SVXRootPriv(h));
}

SVXMuxPort* Port(SVXContainerMuxerPrivate* p, OMX_U32 i) {
  return static_cast<SVXMuxPort*>(SVXBasePortAt(p, i));
}

int Ms(OMX_TICKS t) { return (int)(t / 1000); }

void SetPort(SVXMuxPort* port, OMX_U32 index, OMX_PORTDOMAINTYPE domain) {
  SVXBaseSetPortDefinition(port, index, OMX_DirInput, domain);
  port->nSelectedFormat = 0;
  port->nSamples = 0;
  port->nLargestStamp = 0;
}

void Drain(OMX_HANDLETYPE h, SVXRootPort* port) {
  while (OMX_BUFFERHEADERTYPE* hdr = SVXBaseTakeOldest(port))
    SVXContainerMuxerInputBufferAvailable(h, hdr);
}

// Executing and Pause: samples are queued on their port, and written at
// once while executing.
OMX_ERRORTYPE BufferProc(OMX_HANDLETYPE h, SVXCompMsg* msg, bool executing) {
  SVXContainerMuxerPrivate* p = Priv(h);
  const OMX_U32 type = msg->type & 0xFFu;
  if (type == SVX_MSG_FillBuf) {
    SVXRootSendEvent(h, OMX_EventError, OMX_ErrorNotImplemented, 0, nullptr);
    return OMX_ErrorNotImplemented;
  }
  if (type == SVX_MSG_EmptyBuf && msg->param < SVX_MUX_PORTS) {
    SVXRootPort* port = p->pPorts[msg->param];
    SVXBaseQueueBuffer(h, port, msg->param, msg->pBuffer, true);
    if (!executing) return OMX_ErrorNone;
    OMX_BUFFERHEADERTYPE* hdr = SVXBaseTakeOldest(port);
    return hdr != nullptr ? SVXContainerMuxerInputBufferAvailable(h, hdr) : OMX_ErrorNone;
  }
  const OMX_STATETYPE before = p->state_;
  OMX_ERRORTYPE err = executing ? p->sRoot.pExecutingProc(h, msg) : p->sRoot.pPausedProc(h, msg);
  if (err != OMX_ErrorNone) SVXRootSendEvent(h, OMX_EventError, err, 0, nullptr);
  if (type == SVX_MSG_SetState && msg->param == OMX_StateIdle && p->state_ == OMX_StateIdle &&
      before != OMX_StateIdle)
    SVXContainerMuxerStop(h);
  if (!executing && type == SVX_MSG_SetState && msg->param == OMX_StateExecuting &&
      p->state_ == OMX_StateExecuting) {
    Drain(h, p->pPorts[SVX_MUX_AUDIO_PORT]);
    Drain(h, p->pPorts[SVX_MUX_VIDEO_PORT]);
  }
  return err;
}

}  // namespace

// ---- Hooks of the base -----------------------------------------------------------------------

OMX_ERRORTYPE SVXContainerMuxerCreateContent(OMX_HANDLETYPE) { return OMX_ErrorNotImplemented; }
OMX_ERRORTYPE SVXContainerMuxerFinish(OMX_HANDLETYPE) { return OMX_ErrorNotImplemented; }
OMX_U32 SVXContainerMuxerGetRecordSize(OMX_HANDLETYPE) { return 0; }
OMX_ERRORTYPE SVXContainerMuxerEmptyThisBuffer(OMX_HANDLETYPE, OMX_BUFFERHEADERTYPE*) {
  return OMX_ErrorNotImplemented;
}

const char* SVXContainerMuxerPath(OMX_HANDLETYPE h) {
  const char* path =
      SVXReaderPathFromUri(reinterpret_cast<const char*>(Priv(h)->sContentURI.contentURI));
  return path[0] == '/' && path[1] == 0 ? "" : path;
}

// ---- Creation -----------------------------------------------------------------------------------

OMX_ERRORTYPE SVXContainerMuxerPrivateInit(OMX_HANDLETYPE h) {
  SVXContainerMuxerPrivate* p = Priv(h);
  SetPort(Port(p, 0), 0, OMX_PortDomainAudio);
  SetPort(Port(p, 1), 1, OMX_PortDomainVideo);
  p->pAudioPort = Port(p, 0);
  p->pVideoPort = Port(p, 1);
  p->sContentURI.nSize = sizeof(OMX_PARAM_CONTENTURITYPE);
  std::memset(p->sContentURI.contentURI, 0, sizeof p->sContentURI.contentURI);
  p->bContentCreated = 0;
  p->nTimeStampBase = 0;
  p->pLimitAppData = nullptr;
  p->nMaxFileSize = 0;
  p->pLimitHandler = nullptr;
  p->bLimitReached = 0;
  p->bAudioVideo = 0;
  p->bCancel = 0;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXContainerMuxerCreate(OMX_HANDLETYPE h) {
  static_assert(sizeof(SVXContainerMuxerPrivate) <= kBaseRecordSize + 1024);
  OMX_ERRORTYPE err = SVXBaseCompCreate(h, sizeof(SVXContainerMuxerPrivate), SVX_MUX_PORTS,
                                        static_cast<OMX_U32>(sizeof(SVXMuxPort)));
  if (err != OMX_ErrorNone) return err;
  SVXContainerMuxerPrivate* p = Priv(h);
  SVXContainerMuxerPrivateInit(h);
  SVXBaseTakeOverRoot(
      h,
      {SVXContainerMuxerGetParameter, SVXContainerMuxerSetParameter, SVXContainerMuxerGetConfig,
       SVXContainerMuxerSetConfig, SVXContainerMuxerIdleProc, SVXContainerMuxerExecutingProc,
       SVXContainerMuxerPauseProc},
      &p->sRoot);
  p->pCreateContent = SVXContainerMuxerCreateContent;
  p->pFinish = SVXContainerMuxerFinish;
  p->pGetRecordSize = SVXContainerMuxerGetRecordSize;
  p->pEmptyThisBuffer = SVXContainerMuxerEmptyThisBuffer;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXContainerMuxerPrivateDeinit(OMX_HANDLETYPE h) {
  SVXBaseFreePortsAndRoles(SVXRootPriv(h));
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXContainerMuxerDestroy(OMX_HANDLETYPE h) { return SVXBaseCompDestroy(h); }

// ---- Parameters and configurations
// ------------------------------------------------------------

OMX_ERRORTYPE SVXContainerMuxerGetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXContainerMuxerPrivate* p = Priv(h);
  if (const OMX_ERRORTYPE e = SVXParameterCheck(p, v, false); e != OMX_ErrorNone) return e;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamAudioInit:
    case OMX_IndexParamVideoInit:
      return SVXBaseDomainInit(nIndex, v, SVX_MUX_AUDIO_PORT, SVX_MUX_VIDEO_PORT, SVX_BASE_NO_PORT);
    case OMX_IndexParamContentURI:
      return SVXBaseContentURIParameter(p, &p->sContentURI, nIndex, v, false);
    case OMX_IndexParamPortDefinition:
    case OMX_IndexParamCompBufferSupplier:
      return SVXBasePortParameter(p, nIndex, v, false, SVX_MUX_PORTS);
    case OMX_IndexParamAudioPortFormat: {
      auto* f = static_cast<OMX_AUDIO_PARAM_PORTFORMATTYPE*>(v);
      SVXMuxPort* port = p->pAudioPort;
      if (f->nPortIndex != SVX_MUX_AUDIO_PORT) return OMX_ErrorBadPortIndex;
      if (f->nIndex >= port->nFormats) return OMX_ErrorNoMore;
      if (port->sPortDef.eDomain != OMX_PortDomainAudio || port->pFormats == nullptr)
        return OMX_ErrorNotReady;
      f->eEncoding =
          static_cast<const OMX_AUDIO_PARAM_PORTFORMATTYPE*>(port->pFormats)[f->nIndex].eEncoding;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamVideoPortFormat: {
      auto* f = static_cast<OMX_VIDEO_PARAM_PORTFORMATTYPE*>(v);
      SVXMuxPort* port = p->pVideoPort;
      if (f->nPortIndex != SVX_MUX_VIDEO_PORT) return OMX_ErrorBadPortIndex;
      if (f->nIndex >= port->nFormats) return OMX_ErrorNoMore;
      if (port->sPortDef.eDomain != OMX_PortDomainVideo || port->pFormats == nullptr)
        return OMX_ErrorNotReady;
      const auto& e = static_cast<const OMX_VIDEO_PARAM_PORTFORMATTYPE*>(port->pFormats)[f->nIndex];
      f->eCompressionFormat = e.eCompressionFormat;
      f->eColorFormat = e.eColorFormat;
      f->xFramerate = e.xFramerate;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamRecordLimit: {
      auto* r = static_cast<OMX_PARAM_RECORDLIMITTYPEBCRM*>(v);
      if (r->nPortIndex != OMX_ALL) return OMX_ErrorBadPortIndex;
      r->pAppData = p->pLimitAppData;
      r->nMaxFileSize = p->nMaxFileSize;
      r->handler = p->pLimitHandler;
      return OMX_ErrorNone;
    }
    default:
      return p->sRoot.pGetParameter(h, nIndex, v);
  }
}

OMX_ERRORTYPE SVXContainerMuxerSetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXContainerMuxerPrivate* p = Priv(h);
  if (const OMX_ERRORTYPE e = SVXParameterCheck(p, v, true); e != OMX_ErrorNone) return e;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamContentURI:
      return SVXBaseContentURIParameter(p, &p->sContentURI, nIndex, v, true);
    case OMX_IndexParamPortDefinition:
    case OMX_IndexParamCompBufferSupplier:
      return SVXBasePortParameter(p, nIndex, v, true, SVX_MUX_PORTS);
    case OMX_IndexParamAudioPortFormat: {
      auto* f = static_cast<OMX_AUDIO_PARAM_PORTFORMATTYPE*>(v);
      SVXMuxPort* port = p->pAudioPort;
      if (f->nPortIndex != SVX_MUX_AUDIO_PORT || port->sPortDef.eDomain != OMX_PortDomainAudio)
        return OMX_ErrorBadPortIndex;
      if (port->pFormats == nullptr) return OMX_ErrorNotReady;
      const auto* table = static_cast<const OMX_AUDIO_PARAM_PORTFORMATTYPE*>(port->pFormats);
      for (OMX_U32 i = 0; i < port->nFormats; ++i) {
        if (table[i].eEncoding != f->eEncoding) continue;
        port->nSelectedFormat = i;
        port->sPortDef.format.audio.eEncoding = f->eEncoding;
        return OMX_ErrorNone;
      }
      return OMX_ErrorUnsupportedSetting;
    }
    case OMX_IndexParamVideoPortFormat: {
      auto* f = static_cast<OMX_VIDEO_PARAM_PORTFORMATTYPE*>(v);
      SVXMuxPort* port = p->pVideoPort;
      if (f->nPortIndex != SVX_MUX_VIDEO_PORT || port->sPortDef.eDomain != OMX_PortDomainVideo)
        return OMX_ErrorBadPortIndex;
      if (port->pFormats == nullptr) return OMX_ErrorNotReady;
      const auto* table = static_cast<const OMX_VIDEO_PARAM_PORTFORMATTYPE*>(port->pFormats);
      for (OMX_U32 i = 0; i < port->nFormats; ++i) {
        if (table[i].eCompressionFormat != f->eCompressionFormat) continue;
        port->nSelectedFormat = i;
        port->sPortDef.format.video.eCompressionFormat = f->eCompressionFormat;
        return OMX_ErrorNone;
      }
      return OMX_ErrorUnsupportedSetting;
    }
    case OMX_IndexParamRecordLimit: {
      auto* r = static_cast<OMX_PARAM_RECORDLIMITTYPEBCRM*>(v);
      if (r->nPortIndex != OMX_ALL) return OMX_ErrorBadPortIndex;
      p->pLimitAppData = r->pAppData;
      p->nMaxFileSize = r->nMaxFileSize;
      p->pLimitHandler = r->handler;
      return OMX_ErrorNone;
    }
    default:
      return p->sRoot.pSetParameter(h, nIndex, v);
  }
}

OMX_ERRORTYPE SVXContainerMuxerGetConfig(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXContainerMuxerPrivate* p = Priv(h);
  if (v == nullptr) return OMX_ErrorBadParameter;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexConfigRecordSize: {
      auto* r = static_cast<OMX_CONFIG_RECORDSIZETYPEBCRM*>(v);
      if (r->nPortIndex != OMX_ALL) return OMX_ErrorBadPortIndex;
      r->nRecordSize = p->pGetRecordSize(h);
      return OMX_ErrorNone;
    }
    case OMX_IndexConfigCancelRecord: {
      auto* c = static_cast<OMX_CONFIG_CANCELRECORDTYPEBCRM*>(v);
      if (c->nPortIndex != OMX_ALL) return OMX_ErrorBadPortIndex;
      c->bCancel = p->bCancel ? OMX_TRUE : OMX_FALSE;
      return OMX_ErrorNone;
    }
    default:
      return p->sRoot.pGetConfig(h, nIndex, v);
  }
}

OMX_ERRORTYPE SVXContainerMuxerSetConfig(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXContainerMuxerPrivate* p = Priv(h);
  if (v == nullptr) return OMX_ErrorBadParameter;
  if (static_cast<OMX_U32>(nIndex) == OMX_IndexConfigCancelRecord) {
    auto* c = static_cast<OMX_CONFIG_CANCELRECORDTYPEBCRM*>(v);
    if (c->nPortIndex != OMX_ALL) return OMX_ErrorBadPortIndex;
    p->bCancel = c->bCancel ? 1 : 0;
    return OMX_ErrorNone;
  }
  return p->sRoot.pSetConfig(h, nIndex, v);
}

// ---- Samples ----------------------------------------------------------------------------------

OMX_ERRORTYPE SVXContainerMuxerInputBufferAvailable(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE* hdr) {
  SVXContainerMuxerPrivate* p = Priv(h);
  const OMX_U32 index = hdr->nInputPortIndex < SVX_MUX_PORTS ? hdr->nInputPortIndex : 0;
  SVXMuxPort* port = Port(p, index);
  OMX_ERRORTYPE err = OMX_ErrorNone;
  if (p->bContentCreated && !p->bCancel && !p->bLimitReached) {
    bool drop = false;
    if (!p->bAudioVideo || index == SVX_MUX_VIDEO_PORT) {
      if (port->nSamples == 0) {
        OMX_OSAL_Trace(
            OMX_TRACE_STATE,
            "\r\n SVXContainerMuxerInputBufferAvailable: AV muxing %d, set PTS base from "
            "%d to %d ms\r\n",
            (int)p->bAudioVideo, Ms(p->nTimeStampBase), Ms(hdr->nTimeStamp));
        p->nTimeStampBase = hdr->nTimeStamp;
      }
    } else if (p->pVideoPort->nSamples == 0) {
      OMX_OSAL_Trace(OMX_TRACE_WARNING,
                     "\r\n SVXContainerMuxerInputBufferAvailable: AV muxing, video sample 0, drop "
                     "audio sample, time stamp %d ms\r\n",
                     Ms(hdr->nTimeStamp));
      drop = true;
    }
    if (!drop && hdr->nTimeStamp < p->nTimeStampBase) {
      OMX_OSAL_Trace(
          OMX_TRACE_WARNING,
          "\r\n SVXContainerMuxerInputBufferAvailable: port %d time stamp %d ms, smaller "
          "than PTS base %d ms\r\n",
          (int)index, Ms(hdr->nTimeStamp), Ms(p->nTimeStampBase));
      drop = true;
    }
    if (!drop) {
      hdr->nTimeStamp -= p->nTimeStampBase;
      if (hdr->nTimeStamp > port->nLargestStamp) port->nLargestStamp = hdr->nTimeStamp;
      OMX_OSAL_Trace(OMX_TRACE_STATE,
                     "\r\n SVXContainerMuxerInputBufferAvailable: port %d PTS %d ms\r\n",
                     (int)index, Ms(hdr->nTimeStamp));
      err = p->pEmptyThisBuffer(h, hdr);
      if (err != OMX_ErrorNone) {
        OMX_OSAL_Trace(
            OMX_TRACE_ERROR,
            "\r\n SVXContainerMuxerInputBufferAvailable: empty this buffer failed %x\r\n",
            (unsigned)err);
        SVXRootSendEvent(h, OMX_EventError, err, 0, nullptr);
      }
    }
  }
  if (hdr->nFlags & OMX_BUFFERFLAG_EOS)
    SVXRootSendEvent(h, OMX_EventBufferFlag, hdr->nInputPortIndex, hdr->nFlags, nullptr);
  if (hdr->hMarkTargetComponent == h) SVXRootSendEvent(h, OMX_EventMark, 0, 0, hdr->pMarkData);
  hdr->hMarkTargetComponent = nullptr;
  hdr->pMarkData = nullptr;
  SVXRootEmptyBufferDone(h, hdr);
  ++port->nSamples;
  return err;
}

OMX_ERRORTYPE SVXContainerMuxerStop(OMX_HANDLETYPE h) {
  SVXContainerMuxerPrivate* p = Priv(h);
  if (p->bAudioVideo && p->pAudioPort != nullptr && p->pVideoPort != nullptr &&
      p->pVideoPort->nLargestStamp < p->pAudioPort->nLargestStamp && p->bContentCreated &&
      !p->bCancel) {
    OMX_BUFFERHEADERTYPE pad;
    std::memset(&pad, 0, sizeof pad);
    pad.nSize = sizeof pad;
    pad.nInputPortIndex = SVX_MUX_VIDEO_PORT;
    pad.nTimeStamp = p->pAudioPort->nLargestStamp;
    OMX_OSAL_Trace(OMX_TRACE_STATE,
                   "\r\n SVXContainerMuxerStop: AV muxing, add 0 length video sample w/ PTS %d "
                   "ms\r\n",
                   Ms(pad.nTimeStamp));
    if (p->pEmptyThisBuffer(h, &pad) != OMX_ErrorNone)
      OMX_OSAL_Trace(OMX_TRACE_ERROR,
                     "\r\n SVXContainerMuxerStop: AV muxing, fail to add 0 length video sample w/ "
                     "PTS %d ms\r\n",
                     Ms(pad.nTimeStamp));
  }
  OMX_ERRORTYPE err = OMX_ErrorNone;
  if (p->bContentCreated) {
    err = p->pFinish(h);
    if (err != OMX_ErrorNone) {
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXContainerMuxerStop: finish failed\r\n");
      SVXRootSendEvent(h, OMX_EventError, err, 0, nullptr);
    }
  }
  p->bContentCreated = 0;
  p->bAudioVideo = 0;
  p->bCancel = 0;
  return err;
}

// ---- State procedures ---------------------------------------------------------------------------

OMX_ERRORTYPE SVXContainerMuxerIdleProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  SVXContainerMuxerPrivate* p = Priv(h);
  OMX_ERRORTYPE err = p->sRoot.pIdleProc(h, msg);
  if ((msg->type & 0xFFu) != SVX_MSG_SetState || msg->param != OMX_StateExecuting ||
      p->state_ != OMX_StateExecuting)
    return err;
  const OMX_ERRORTYPE created = p->pCreateContent(h);
  if (created != OMX_ErrorNone) {
    // Executing without a file: the samples come back unwritten, and the
    // client hears why rather than believing it records.
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXContainerMuxerIdleProc: create content failed\r\n");
    SVXRootSendEvent(h, OMX_EventError, created, 0, nullptr);
    return err;
  }
  p->bContentCreated = 1;
  p->nTimeStampBase = (OMX_TICKS)OMX_OSAL_GetTime() * 1000;
  for (OMX_U32 i = 0; i < SVX_MUX_PORTS; ++i) {
    Port(p, i)->nSamples = 0;
    Port(p, i)->nLargestStamp = 0;
  }
  p->bAudioVideo = p->pAudioPort->sPortDef.bEnabled && p->pVideoPort->sPortDef.bEnabled;
  p->bCancel = 0;
  p->bLimitReached = 0;
  return err;
}

OMX_ERRORTYPE SVXContainerMuxerExecutingProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  return BufferProc(h, msg, true);
}

OMX_ERRORTYPE SVXContainerMuxerPauseProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  return BufferProc(h, msg, false);
}
