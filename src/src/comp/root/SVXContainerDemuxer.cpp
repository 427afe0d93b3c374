// The container demuxer base (SVXContainerDemuxer.h): its ports and
// parameters, positions and seek modes, extra data, the stop, and the
// scheduling loop that fills the output buffers from the reader's frames,
// with end of stream on both outputs.
//
// Relies on the root component, the bases' buffer queueing and the OS layer.
#include "SVXContainerDemuxer.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>

namespace {

constexpr OMX_U32 kNoPort = 0xFFFFFFFFu;

// A port format request names `port` and its only entry, 0.
template <typename Format>
OMX_ERRORTYPE CheckEntry(const Format* f, OMX_U32 port) {
  if (f->nPortIndex != port) return OMX_ErrorBadPortIndex;
  return f->nIndex > 0 ? OMX_ErrorNoMore : OMX_ErrorNone;
}

SVXContainerDemuxerPrivate* Priv(OMX_HANDLETYPE h) {
  return static_cast<SVXContainerDemuxerPrivate*>(SVXRootPriv(h));
}

SVXDemuxPort* Port(SVXContainerDemuxerPrivate* p, OMX_U32 i) {
  return static_cast<SVXDemuxPort*>(SVXBasePortAt(p, i));
}

void SetPort(SVXDemuxPort* port, OMX_U32 index, OMX_DIRTYPE dir, OMX_PORTDOMAINTYPE domain,
             OMX_U32 kind) {
  SVXBaseSetPortDefinition(port, index, dir, domain);
  if (domain == OMX_PortDomainOther) port->sPortDef.format.other.eFormat = OMX_OTHER_FormatTime;
  port->nStreamKind = kind;
  port->bStart = 1;
}

bool PortArg(OMX_U32 index) { return index == OMX_ALL || index < SVX_DEMUX_PORTS; }

// The output port that is not `port`.
OMX_U32 OtherOutput(OMX_U32 port) {
  return port == SVX_DEMUX_AUDIO_PORT ? SVX_DEMUX_VIDEO_PORT : SVX_DEMUX_AUDIO_PORT;
}

// Returns a buffer in hand unchanged and reports the error.
OMX_ERRORTYPE ErrorExit(OMX_HANDLETYPE h, SVXContainerDemuxerPrivate* p, OMX_ERRORTYPE err) {
  if (p->pCurrentBuffer != nullptr) {
    OMX_BUFFERHEADERTYPE* hdr = p->pCurrentBuffer;
    p->pCurrentBuffer = nullptr;
    SVXRootFillBufferDone(h, hdr);
  }
  SVXRootSendEvent(h, OMX_EventError, err, 0, nullptr);
  return err;
}

void ResetFrameState(SVXContainerDemuxerPrivate* p) {
  p->bNeedFrame = 1;
  p->nFramePortIndex = kNoPort;
  p->eFrameDomain = OMX_PortDomainAudio;
  p->pFrame = nullptr;
  p->bEndOfStream = 0;
  p->pCurrentBuffer = nullptr;
  p->nSeekTarget = 0;
  p->eSeekMode = OMX_TIME_SeekModeFast;
}

// The state procedures of Executing and Pause; `executing` runs the
// scheduling as buffers arrive.
OMX_ERRORTYPE BufferProc(OMX_HANDLETYPE h, SVXCompMsg* msg, bool executing) {
  SVXContainerDemuxerPrivate* p = Priv(h);
  OMX_U32 type = msg->type & 0xFFu;
  if (type == SVX_MSG_SetState && msg->param == OMX_StateIdle) {
    SVXContainerDemuxerStop(h);
    return executing ? p->sRoot.pExecutingProc(h, msg) : p->sRoot.pPausedProc(h, msg);
  }
  if ((type == SVX_MSG_EmptyBuf || type == SVX_MSG_FillBuf) && msg->param < SVX_DEMUX_PORTS) {
    SVXRootPort* port = p->pPorts[msg->param];
    SVXBaseQueueBuffer(h, port, msg->param, msg->pBuffer, type == SVX_MSG_FillBuf);
    if (!executing) return OMX_ErrorNone;
    return type == SVX_MSG_EmptyBuf ? SVXContainerDemuxerInputBufferAvailable(h, msg->param)
                                    : SVXContainerDemuxerOutputBufferAvailable(h, msg->param);
  }
  if (executing) return p->sRoot.pExecutingProc(h, msg);
  OMX_ERRORTYPE err = p->sRoot.pPausedProc(h, msg);
  if (type == SVX_MSG_SetState && msg->param == OMX_StateExecuting &&
      p->state_ == OMX_StateExecuting) {
    for (OMX_U32 i : {SVX_DEMUX_AUDIO_PORT, SVX_DEMUX_VIDEO_PORT}) {
      SVXRootPort* port = p->pPorts[i];
      if (port->hBufferQueue != nullptr && SVX_OSAL_QueueSize(port->hBufferQueue) > 0)
        SVXContainerDemuxerOutputBufferAvailable(h, i);
    }
    SVXContainerDemuxerInputBufferAvailable(h, SVX_DEMUX_CLOCK_PORT);
  }
  return err;
}

}  // namespace

// ---- Hooks of the base -----------------------------------------------------------------------

OMX_ERRORTYPE SVXContainerDemuxerSeekTimePos(OMX_HANDLETYPE, OMX_TIME_CONFIG_TIMESTAMPTYPE*) {
  return OMX_ErrorNotImplemented;
}
OMX_ERRORTYPE SVXContainerDemuxerContentSupportInfo(OMX_HANDLETYPE, OMX_U32*,
                                                    OMX_AUDIO_CONTENT_SUPPORT_INFO*,
                                                    OMX_VIDEO_CONTENT_SUPPORT_INFO*) {
  return OMX_ErrorNotImplemented;
}
OMX_ERRORTYPE SVXContainerDemuxerDetectFormat(OMX_HANDLETYPE) { return OMX_ErrorNotImplemented; }
OMX_ERRORTYPE SVXContainerDemuxerClose(OMX_HANDLETYPE) { return OMX_ErrorNotImplemented; }
OMX_ERRORTYPE SVXContainerDemuxerGetNextFrame(OMX_HANDLETYPE) { return OMX_ErrorNotImplemented; }
OMX_ERRORTYPE SVXContainerDemuxerFillThisBuffer(OMX_HANDLETYPE, OMX_BUFFERHEADERTYPE*) {
  return OMX_ErrorNotImplemented;
}

// ---- Creation -----------------------------------------------------------------------------------

OMX_ERRORTYPE SVXContainerDemuxerPrivateInit(OMX_HANDLETYPE h) {
  SVXContainerDemuxerPrivate* p = Priv(h);
  SetPort(Port(p, 0), 0, OMX_DirOutput, OMX_PortDomainAudio, SVX_DEMUX_STREAM_AUDIO);
  SetPort(Port(p, 1), 1, OMX_DirOutput, OMX_PortDomainVideo, SVX_DEMUX_STREAM_VIDEO);
  SetPort(Port(p, 2), 2, OMX_DirInput, OMX_PortDomainOther, SVX_DEMUX_STREAM_CLOCK);
  p->pAudioPort = Port(p, 0);
  p->pVideoPort = Port(p, 1);
  p->pClockPort = Port(p, 2);
  p->sContentURI.nSize = sizeof(OMX_PARAM_CONTENTURITYPE);
  std::memset(p->sContentURI.contentURI, 0, sizeof p->sContentURI.contentURI);
  ResetFrameState(p);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXContainerDemuxerCreate(OMX_HANDLETYPE h) {
  OMX_ERRORTYPE err = SVXBaseCompCreate(h, sizeof(SVXContainerDemuxerPrivate), SVX_DEMUX_PORTS,
                                        static_cast<OMX_U32>(sizeof(SVXDemuxPort)));
  if (err != OMX_ErrorNone) return err;
  SVXContainerDemuxerPrivate* p = Priv(h);
  SVXContainerDemuxerPrivateInit(h);
  SVXBaseTakeOverRoot(
      h,
      {SVXContainerDemuxerGetParameter, SVXContainerDemuxerSetParameter,
       SVXContainerDemuxerGetConfig, SVXContainerDemuxerSetConfig, SVXContainerDemuxerIdleProc,
       SVXContainerDemuxerExecutingProc, SVXContainerDemuxerPausedProc},
      &p->sRoot);
  p->pSeekTimePos = SVXContainerDemuxerSeekTimePos;
  p->pContentSupportInfo = SVXContainerDemuxerContentSupportInfo;
  p->pDetectFormat = SVXContainerDemuxerDetectFormat;
  p->pClose = SVXContainerDemuxerClose;
  p->pGetNextFrame = SVXContainerDemuxerGetNextFrame;
  p->pFillThisBuffer = SVXContainerDemuxerFillThisBuffer;
  p->pFillExtraData = SVXContainerDemuxerFillExtraData;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXContainerDemuxerPrivateDeinit(OMX_HANDLETYPE h) {
  SVXBaseFreePortsAndRoles(SVXRootPriv(h));
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXContainerDemuxerDestroy(OMX_HANDLETYPE h) { return SVXBaseCompDestroy(h); }

// ---- Parameters
// ----------------------------------------------------------------------------------

OMX_ERRORTYPE SVXContainerDemuxerGetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXContainerDemuxerPrivate* p = Priv(h);
  if (const OMX_ERRORTYPE e = SVXParameterCheck(p, v, false); e != OMX_ErrorNone) return e;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamAudioInit:
    case OMX_IndexParamVideoInit:
    case OMX_IndexParamOtherInit:
      return SVXBaseDomainInit(nIndex, v, SVX_DEMUX_AUDIO_PORT, SVX_DEMUX_VIDEO_PORT,
                               SVX_DEMUX_CLOCK_PORT);
    case OMX_IndexParamNumAvailableStreams:
    case OMX_IndexParamActiveStream: {
      OMX_PARAM_U32TYPE* u = static_cast<OMX_PARAM_U32TYPE*>(v);
      if (u->nPortIndex > SVX_DEMUX_VIDEO_PORT) return OMX_ErrorBadPortIndex;
      SVXDemuxPort* port = Port(p, u->nPortIndex);
      u->nU32 = nIndex == OMX_IndexParamNumAvailableStreams ? port->nNumAvailableStreams
                                                            : port->nActiveStream;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamContentURI:
      return SVXBaseContentURIParameter(p, &p->sContentURI, nIndex, v, false);
    case OMX_IndexParamPortDefinition:
    case OMX_IndexParamCompBufferSupplier:
      return SVXBasePortParameter(p, nIndex, v, false, SVX_DEMUX_PORTS);
    case OMX_IndexParamAudioPortFormat: {
      OMX_AUDIO_PARAM_PORTFORMATTYPE* f = static_cast<OMX_AUDIO_PARAM_PORTFORMATTYPE*>(v);
      if (OMX_ERRORTYPE err = CheckEntry(f, SVX_DEMUX_AUDIO_PORT); err != OMX_ErrorNone) return err;
      f->eEncoding = p->pAudioPort->eEncoding;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamVideoPortFormat: {
      OMX_VIDEO_PARAM_PORTFORMATTYPE* f = static_cast<OMX_VIDEO_PARAM_PORTFORMATTYPE*>(v);
      if (OMX_ERRORTYPE err = CheckEntry(f, SVX_DEMUX_VIDEO_PORT); err != OMX_ErrorNone) return err;
      f->eCompressionFormat = p->pVideoPort->eCompressionFormat;
      f->eColorFormat = p->pVideoPort->eColorFormat;
      f->xFramerate = p->pVideoPort->xFramerate;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamOtherPortFormat: {
      OMX_OTHER_PARAM_PORTFORMATTYPE* f = static_cast<OMX_OTHER_PARAM_PORTFORMATTYPE*>(v);
      if (OMX_ERRORTYPE err = CheckEntry(f, SVX_DEMUX_CLOCK_PORT); err != OMX_ErrorNone) return err;
      f->eFormat = OMX_OTHER_FormatTime;
      return OMX_ErrorNone;
    }
    default:
      return p->sRoot.pGetParameter(h, nIndex, v);
  }
}

OMX_ERRORTYPE SVXContainerDemuxerSetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXContainerDemuxerPrivate* p = Priv(h);
  if (const OMX_ERRORTYPE e = SVXParameterCheck(p, v, true); e != OMX_ErrorNone) return e;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamContentURI:
      return SVXBaseContentURIParameter(p, &p->sContentURI, nIndex, v, true);
    case OMX_IndexParamPortDefinition:
    case OMX_IndexParamCompBufferSupplier:
      return SVXBasePortParameter(p, nIndex, v, true, SVX_DEMUX_PORTS);
    case OMX_IndexParamAudioPortFormat: {
      OMX_AUDIO_PARAM_PORTFORMATTYPE* f = static_cast<OMX_AUDIO_PARAM_PORTFORMATTYPE*>(v);
      if (OMX_ERRORTYPE err = CheckEntry(f, SVX_DEMUX_AUDIO_PORT); err != OMX_ErrorNone) return err;
      return f->eEncoding == p->pAudioPort->eEncoding ? OMX_ErrorNone : OMX_ErrorBadParameter;
    }
    case OMX_IndexParamVideoPortFormat: {
      OMX_VIDEO_PARAM_PORTFORMATTYPE* f = static_cast<OMX_VIDEO_PARAM_PORTFORMATTYPE*>(v);
      if (OMX_ERRORTYPE err = CheckEntry(f, SVX_DEMUX_VIDEO_PORT); err != OMX_ErrorNone) return err;
      SVXDemuxPort* port = p->pVideoPort;
      return f->eCompressionFormat == port->eCompressionFormat &&
                     f->eColorFormat == port->eColorFormat && f->xFramerate == port->xFramerate
                 ? OMX_ErrorNone
                 : OMX_ErrorBadParameter;
    }
    case OMX_IndexParamOtherPortFormat: {
      OMX_OTHER_PARAM_PORTFORMATTYPE* f = static_cast<OMX_OTHER_PARAM_PORTFORMATTYPE*>(v);
      if (OMX_ERRORTYPE err = CheckEntry(f, SVX_DEMUX_CLOCK_PORT); err != OMX_ErrorNone) return err;
      return f->eFormat == OMX_OTHER_FormatTime ? OMX_ErrorNone : OMX_ErrorBadParameter;
    }
    default:
      return p->sRoot.pSetParameter(h, nIndex, v);
  }
}

OMX_ERRORTYPE SVXContainerDemuxerGetConfig(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXContainerDemuxerPrivate* p = Priv(h);
  if (v == nullptr) return OMX_ErrorBadParameter;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexConfigTimePosition: {
      OMX_TIME_CONFIG_TIMESTAMPTYPE* t = static_cast<OMX_TIME_CONFIG_TIMESTAMPTYPE*>(v);
      if (!PortArg(t->nPortIndex)) return OMX_ErrorBadPortIndex;
      t->nTimestamp = p->pClockPort->nLastTimeStamp;
      return OMX_ErrorNone;
    }
    case OMX_IndexConfigTimeSeekMode:
      static_cast<OMX_TIME_CONFIG_SEEKMODETYPE*>(v)->eType = p->eSeekMode;
      return OMX_ErrorNone;
    case OMX_IndexConfigContentSupportInfo: {
      OMX_CONFIG_CONTENTSUPPORTINFOZV* c = static_cast<OMX_CONFIG_CONTENTSUPPORTINFOZV*>(v);
      if (c->nPortIndex != OMX_ALL && c->nPortIndex > SVX_DEMUX_VIDEO_PORT)
        return OMX_ErrorBadPortIndex;
      return p->pContentSupportInfo(h, &c->nFlag, &c->audio, &c->video);
    }
    default:
      return p->sRoot.pGetConfig(h, nIndex, v);
  }
}

OMX_ERRORTYPE SVXContainerDemuxerSetConfig(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXContainerDemuxerPrivate* p = Priv(h);
  if (v == nullptr) return OMX_ErrorBadParameter;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexConfigTimePosition: {
      OMX_TIME_CONFIG_TIMESTAMPTYPE* t = static_cast<OMX_TIME_CONFIG_TIMESTAMPTYPE*>(v);
      if (!PortArg(t->nPortIndex)) return OMX_ErrorBadPortIndex;
      if (p->state_ != OMX_StateExecuting && p->state_ != OMX_StatePause) return OMX_ErrorNone;
      OMX_ERRORTYPE err = p->pSeekTimePos(h, t);
      if (err != OMX_ErrorNone) return err;
      p->nSeekTarget = t->nTimestamp;
      p->bNeedFrame = 1;
      p->bEndOfStream = 0;
      p->pAudioPort->bEosDelivered = 0;
      p->pVideoPort->bEosDelivered = 0;
      return OMX_ErrorNone;
    }
    case OMX_IndexConfigTimeSeekMode: {
      OMX_TIME_SEEKMODETYPE mode = static_cast<OMX_TIME_CONFIG_SEEKMODETYPE*>(v)->eType;
      p->eSeekMode = mode;
      OMX_U32 start = mode == OMX_TIME_SeekModeFast || mode == OMX_TIME_SeekModeAccurate ? 1 : 0;
      p->pAudioPort->bStart = start;
      p->pVideoPort->bStart = start;
      return OMX_ErrorNone;
    }
    default:
      return p->sRoot.pSetConfig(h, nIndex, v);
  }
}

// ---- Buffers
// ----------------------------------------------------------------------------------------

OMX_ERRORTYPE SVXContainerDemuxerFillExtraData(OMX_BUFFERHEADERTYPE* pBuffer, OMX_U32 eType,
                                               OMX_U32 nDataSize, const OMX_U8* pData) {
  if (pBuffer == nullptr || pBuffer->pBuffer == nullptr) return OMX_ErrorBadParameter;
  uintptr_t base = reinterpret_cast<uintptr_t>(pBuffer->pBuffer);
  uintptr_t end = base + pBuffer->nOffset + pBuffer->nFilledLen;
  uintptr_t at = (end + 3u) & ~static_cast<uintptr_t>(3u);
  uint64_t need = static_cast<uint64_t>(at - base) + sizeof(OMX_OTHER_EXTRADATATYPE) + nDataSize;
  if (need > pBuffer->nAllocLen) return OMX_ErrorUnderflow;
  OMX_U8* record = reinterpret_cast<OMX_U8*>(at);
  OMX_U32 words[3] = {pBuffer->nOutputPortIndex, eType, nDataSize};
  std::memcpy(record + offsetof(OMX_OTHER_EXTRADATATYPE, nPortIndex), &words[0], 4);
  std::memcpy(record + offsetof(OMX_OTHER_EXTRADATATYPE, eType), &words[1], 4);
  std::memcpy(record + offsetof(OMX_OTHER_EXTRADATATYPE, nDataSize), &words[2], 4);
  if (pData != nullptr && nDataSize > 0)
    std::memcpy(record + offsetof(OMX_OTHER_EXTRADATATYPE, data), pData, nDataSize);
  pBuffer->nFlags |= OMX_BUFFERFLAG_EXTRADATA;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXContainerDemuxerStop(OMX_HANDLETYPE h) {
  SVXContainerDemuxerPrivate* p = Priv(h);
  if (p->pClose(h) != OMX_ErrorNone)
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXContainerDemuxerIdleProc: close failed\r\n");
  for (OMX_U32 i = 0; i < SVX_DEMUX_PORTS; ++i) {
    SVXDemuxPort* port = Port(p, i);
    port->nLastTimeStamp = 0;
    port->bStart = 0;
    port->nNumAvailableStreams = 0;
    port->nActiveStream = 0;
    port->bEosDelivered = 0;
  }
  ResetFrameState(p);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXContainerDemuxerInputBufferAvailable(OMX_HANDLETYPE h, OMX_U32 port) {
  SVXContainerDemuxerPrivate* p = Priv(h);
  if (port != SVX_DEMUX_CLOCK_PORT) return OMX_ErrorNone;
  OMX_BUFFERHEADERTYPE* hdr = SVXBaseTakeOldest(p->pClockPort);
  if (hdr == nullptr) return OMX_ErrorNone;
  SVXRootEmptyBufferDone(h, hdr);
  SVXRootSendEvent(h, OMX_EventError, OMX_ErrorUndefined, 0, nullptr);
  return OMX_ErrorUndefined;
}

OMX_ERRORTYPE SVXContainerDemuxerOutputBufferAvailable(OMX_HANDLETYPE h, OMX_U32 requested) {
  SVXContainerDemuxerPrivate* p = Priv(h);
  for (;;) {
    // 1. A new frame when the last one went out.
    if (p->bNeedFrame) {
      OMX_ERRORTYPE err = p->pGetNextFrame(h);
      if (err != OMX_ErrorNone) return ErrorExit(h, p, err);
      if (p->nFramePortIndex <= SVX_DEMUX_VIDEO_PORT)
        p->eFrameDomain = p->pPorts[p->nFramePortIndex]->sPortDef.eDomain;
    }
    OMX_U32 at = p->nFramePortIndex;
    if (at > SVX_DEMUX_VIDEO_PORT) return ErrorExit(h, p, OMX_ErrorUndefined);
    // 2. Where it goes; after the end, only markers.
    bool marker = false;
    if (!p->bEndOfStream) {
      if (!Port(p, at)->sPortDef.bEnabled) {
        if (at == requested) return ErrorExit(h, p, OMX_ErrorNotReady);
        p->bNeedFrame = 1;  // dropped: nobody takes this stream
        continue;
      }
    } else if (Port(p, at)->bEosDelivered) {
      at = OtherOutput(at);
      marker = true;
      if (!Port(p, at)->sPortDef.bEnabled) {
        Port(p, at)->bEosDelivered = 1;
        return OMX_ErrorNone;
      }
    }
    SVXDemuxPort* port = Port(p, at);
    // 3. A buffer to fill; without one the frame waits for the next.
    if (p->pCurrentBuffer == nullptr) {
      OMX_BUFFERHEADERTYPE* hdr = SVXBaseTakeOldest(port);
      if (hdr == nullptr) {
        p->bNeedFrame = 0;
        return OMX_ErrorNone;
      }
      hdr->nFlags = 0;
      hdr->nOffset = 0;
      hdr->nFilledLen = 0;
      p->pCurrentBuffer = hdr;
    }
    OMX_BUFFERHEADERTYPE* hdr = p->pCurrentBuffer;
    // 4.
    p->bNeedFrame = 1;
    // 5. The frame, or the end-of-stream marker.
    if (marker) {
      hdr->nFlags = OMX_BUFFERFLAG_EOS;
      if (port->bStart) {
        hdr->nFlags |= OMX_BUFFERFLAG_STARTTIME;
        port->bStart = 0;
      }
    } else {
      OMX_ERRORTYPE err = p->pFillThisBuffer(h, hdr);
      if (err != OMX_ErrorNone) return ErrorExit(h, p, err);
      port->nLastTimeStamp = hdr->nTimeStamp;
      if (hdr->nTimeStamp > p->pClockPort->nLastTimeStamp)
        p->pClockPort->nLastTimeStamp = hdr->nTimeStamp;
      if (port->bStart) {
        if (p->eSeekMode == OMX_TIME_SeekModeFast || hdr->nTimeStamp >= p->nSeekTarget) {
          hdr->nFlags |= OMX_BUFFERFLAG_STARTTIME;
          port->bStart = 0;
        } else {
          hdr->nFlags |= OMX_BUFFERFLAG_DECODEONLY;
        }
      }
      if (!(hdr->nFlags & OMX_BUFFERFLAG_ENDOFFRAME)) continue;  // the next piece, same buffer
    }
    // 6. End of stream.
    if (hdr->nFlags & OMX_BUFFERFLAG_EOS) {
      OMX_OSAL_Trace(OMX_TRACE_STATE, "SVXContainerDemuxerOutputBufferAvailable: port %d eos\r\n",
                     at);
      if (hdr->nFilledLen == 0 && (hdr->nFlags & OMX_BUFFERFLAG_STARTTIME) &&
          hdr->nTimeStamp == 0) {
        hdr->nTimeStamp = p->nSeekTarget;
        OMX_OSAL_Trace(OMX_TRACE_ERROR,
                       "SVXContainerDemuxerOutputBufferAvailable: reset port %d pts to %d ms\r\n",
                       at, static_cast<int>(p->nSeekTarget / 1000));
      }
      SVXRootSendEvent(h, OMX_EventBufferFlag, hdr->nOutputPortIndex, hdr->nFlags, nullptr);
    }
    // 7. A mark for this component ends here.
    if (hdr->hMarkTargetComponent == h) {
      SVXRootSendEvent(h, OMX_EventMark, 0, 0, hdr->pMarkData);
      hdr->hMarkTargetComponent = nullptr;
      hdr->pMarkData = nullptr;
    }
    // 8. Out it goes.
    p->pCurrentBuffer = nullptr;
    SVXRootFillBufferDone(h, hdr);
    port->bEosDelivered = p->bEndOfStream;
    if (p->bEndOfStream) {
      SVXDemuxPort* other = Port(p, OtherOutput(at));
      if (!other->sPortDef.bEnabled || other->bEosDelivered) {
        p->bNeedFrame = 0;
        return OMX_ErrorNone;
      }
    }
  }
}

// ---- State procedures
// ---------------------------------------------------------------------------------

OMX_ERRORTYPE SVXContainerDemuxerIdleProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  SVXContainerDemuxerPrivate* p = Priv(h);
  OMX_ERRORTYPE err = p->sRoot.pIdleProc(h, msg);
  if ((msg->type & 0xFFu) == SVX_MSG_SetState && msg->param == OMX_StateExecuting &&
      p->pDetectFormat(h) != OMX_ErrorNone)
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXContainerDemuxerIdleProc: detectFormat failed\r\n");
  return err;
}

OMX_ERRORTYPE SVXContainerDemuxerExecutingProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  return BufferProc(h, msg, true);
}

OMX_ERRORTYPE SVXContainerDemuxerPausedProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  return BufferProc(h, msg, false);
}
