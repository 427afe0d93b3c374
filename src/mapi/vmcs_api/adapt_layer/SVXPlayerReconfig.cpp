// A change of frame size in the middle of a stream (SVXPlayer.h): the
// video decoder announces new settings on its output port; at its next
// returned output buffer the player disables that port, frees the
// decoder's headers as the buffers come back, then disables the
// renderer's input port likewise, makes new decoded-frame buffers of the
// new size, sets the renderer's port up again and enables both ports.
// Meanwhile sound plays on and requests wait in the request queue; the
// start or resume that was running is taken up again at the end.
//
// The decoder keeps the frame it could not place and is given it again
// once its new buffers are there, so no picture is lost but the ones
// decoded before the change and not yet shown.
//
// Everything runs on the "SVXPlayer" task.
//
// Relies on the player's data transfer, the OpenMAX core and the OS layer.
#include <initializer_list>

#include "SVXPlayerInternal.h"

namespace {

SVXPlayerCompRecord* Comp(SVXPlayerData_t* p, OMX_U8 slot) { return SVXPlayerComp(p, slot); }

constexpr OMX_U32 kDecoderOut = 1;
constexpr OMX_U32 kRenderIn = 0;

// Whether the component itself holds the buffer of one of its items: an
// output buffer it is filling, or an input buffer it is emptying.
bool HeldByComponent(const SVXPlayerHdrItem* item) {
  const OMX_U8 with =
      item->port->direction == 1 ? SVX_PLAYER_BUF_WITH_PRODUCER : SVX_PLAYER_BUF_WITH_CONSUMER;
  return item->physBuf->state == with;
}

SVXCommonPortInfo* PortOf(SVXPlayerCompRecord* comp, OMX_U32 port) {
  for (SVXCommonPortInfo* rec = comp->fPortList; rec != nullptr; rec = rec->next)
    if (rec->nPortIndex == port) return rec;
  return nullptr;
}

bool Referenced(SVXPlayerData_t* p, const SVXPlayerPhyBuf* buf) {
  for (const SVXPlayerSlot& slot : p->slots) {
    if (slot.fComp == nullptr) continue;
    for (SVXPlayerHdrItem* item = slot.fComp->fHdrList; item != nullptr; item = item->next)
      if (item->physBuf == buf) return true;
  }
  return false;
}

bool Within(const OMX_U8* at, const SVXPlayerPhyBuf* buf) {
  return at != nullptr && at >= buf->pData && at < buf->pData + buf->nSize;
}

// The renderer's input and the decoder's output made again for the new
// frame size, then both ports enabled.
OMX_ERRORTYPE Rebuild(SVXPlayerData_t* p) {
  SVXPlayerCompRecord* dec = Comp(p, SVX_PLAYER_SLOT_VIDEO_DECODER);
  SVXPlayerCompRecord* render = Comp(p, SVX_PLAYER_SLOT_VIDEO_RENDER);
  if (dec == nullptr || render == nullptr) return OMX_ErrorDynamicResourcesUnavailable;
  // Both ports take their settings while disabled: an enabled port's
  // definition would come back with the port's old state.
  SVX_PLAYER_TRY(SVXPlayerVideoRenderConfigPort(p));
  SVXCommonPortInfo* decPort = PortOf(dec, kDecoderOut);
  SVXCommonPortInfo* renderPort = PortOf(render, kRenderIn);
  if (decPort == nullptr || renderPort == nullptr) return OMX_ErrorDynamicResourcesUnavailable;
  decPort->state = SVX_PLAYER_PORT_ENABLING;
  SVX_PLAYER_TRY(OMX_SendCommand(dec->fHandle, OMX_CommandPortEnable, kDecoderOut, nullptr));
  renderPort->state = SVX_PLAYER_PORT_ENABLING;
  SVX_PLAYER_TRY(OMX_SendCommand(render->fHandle, OMX_CommandPortEnable, kRenderIn, nullptr));
  OMX_PARAM_PORTDEFINITIONTYPE out{};
  out.nSize = sizeof out;
  out.nPortIndex = kDecoderOut;
  SVX_PLAYER_TRY(OMX_GetParameter(dec->fHandle, OMX_IndexParamPortDefinition, &out));
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n [VideoDecoder]: new frame size %dx%d\r\n",
                 static_cast<int>(out.format.video.nFrameWidth),
                 static_cast<int>(out.format.video.nFrameHeight));
  return SVXPlayerVideoDecoderMakeOutputs(p, out.format.video.nFrameWidth,
                                          out.format.video.nFrameHeight, true);
}

// The reconfiguration is over: the request it held back runs on.
void Finish(SVXPlayerData_t* p) {
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n [VideoDecoder]: OMX_CommandPortEnable at %d\r\n",
                 static_cast<int>(OMX_OSAL_GetTime()));
  p->bPortReconfig = 0;
  if (!p->bReconfigOwnsReq) return;
  p->bReconfigOwnsReq = 0;
  p->fReqType = p->fSavedReq;
  p->fSavedReq = SVX_PLAYER_REQ_NONE;
  if (p->fReqType != SVX_PLAYER_REQ_NONE) {
    SVXPlayerCheckCurReq(p);
  } else {
    SVXPlayerNextRequest(p);
  }
}

}  // namespace

OMX_ERRORTYPE SVXPlayerHandlePortSettingsChanged(SVXPlayerData_t* p) {
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n SVXPlayerHandlePortSettingsChangedMsg() \r\n");
  // A graph on its way down is not set up again; a second change while one
  // runs is taken by the same rebuild (it reads the sizes at its end).
  if (p->fReqType == SVX_PLAYER_REQ_STOP || p->fState == SVX_PLAYER_STOPPING || p->bPortReconfig ||
      Comp(p, SVX_PLAYER_SLOT_VIDEO_RENDER) == nullptr)
    return OMX_ErrorNone;
  p->bPortReconfig = 1;
  // A start or resume waits for the end; a pause or seek under way keeps
  // the request word and completes as it would (requests wait meanwhile
  // in both cases).
  if (p->fReqType == SVX_PLAYER_REQ_NONE || p->fReqType == SVX_PLAYER_REQ_START ||
      p->fReqType == SVX_PLAYER_REQ_RESUME) {
    p->fSavedReq = p->fReqType;
    p->fReqType = SVX_PLAYER_REQ_PORT_RECONFIG;
    p->bReconfigOwnsReq = 1;
  }
  return OMX_ErrorNone;
}

bool SVXPlayerCheckPortDisabling(OMX_HANDLETYPE h, SVXPlayerHdrItem* item) {
  if (item == nullptr || item->port == nullptr || item->port->state != SVX_PLAYER_PORT_DISABLING)
    return false;
  OMX_OSAL_Trace(0, "\r\n Port disabling, delete item()\r\n");
  if (item->pHeader != nullptr) {
    SVXPlayerFailed(OMX_FreeBuffer(h, item->port->nPortIndex, item->pHeader), __FILE__, __LINE__);
    item->pHeader = nullptr;
  }
  item->physBuf->state = SVX_PLAYER_BUF_FREE;
  item->physBuf->bWithClock = 0;
  return true;
}

OMX_ERRORTYPE SVXPlayerDisablePorts(SVXPlayerCompRecord* comp, OMX_U8 direction) {
  if (comp == nullptr) return OMX_ErrorNone;
  for (SVXCommonPortInfo* port = comp->fPortList; port != nullptr; port = port->next) {
    if (port->direction != direction || port->state != SVX_PLAYER_PORT_ENABLED) continue;
    port->state = SVX_PLAYER_PORT_DISABLING;
    SVX_PLAYER_TRY(
        OMX_SendCommand(comp->fHandle, OMX_CommandPortDisable, port->nPortIndex, nullptr));
    // What the component holds comes back (and is freed) with the disable.
    for (SVXPlayerHdrItem* item = comp->fHdrList; item != nullptr; item = item->next)
      if (item->port == port && !HeldByComponent(item))
        SVXPlayerCheckPortDisabling(comp->fHandle, item);
  }
  return OMX_ErrorNone;
}

void SVXPlayerCleanDisabledPorts(SVXPlayerData_t* p, SVXPlayerCompRecord* comp, OMX_U32 port) {
  SVXPlayerHdrItem* item = comp->fHdrList;
  while (item != nullptr) {
    SVXPlayerHdrItem* next = item->next;
    if (item->port != nullptr && item->port->nPortIndex == port) {
      if (item->pHeader != nullptr) {
        SVXPlayerFailed(OMX_FreeBuffer(comp->fHandle, port, item->pHeader), __FILE__, __LINE__);
        item->pHeader = nullptr;
      }
      for (SVXPlayerHdrItem*& start : p->trans.pStartFrame)
        if (start == item) start = nullptr;
      SVXPlayerPhyBuf* buf = item->physBuf;
      SVXPlayerHdrQueueRemoveItem(&comp->fHdrList, item);
      if (!Referenced(p, buf)) {
        // Nothing may point into a buffer that goes.
        if (Within(p->fLastFrame, buf)) {
          p->fLastFrame = nullptr;
          p->fLastFrameLen = 0;
        }
        SVXPlayerCompRecord* render = Comp(p, SVX_PLAYER_SLOT_VIDEO_RENDER);
        if (render != nullptr && Within(render->fCurFrame, buf)) {
          render->fCurFrame = nullptr;
          render->fCurFrameLen = 0;
        }
        SVXPlayerPhyBufRemoveItem(&p->fPhyBufList, buf);
      }
    }
    item = next;
  }
}

bool SVXPlayerIsLiveFrame(SVXPlayerData_t* p, SVXPlayerHdrItem* frame) {
  for (OMX_U8 slot : {SVX_PLAYER_SLOT_AUDIO_DECODER, SVX_PLAYER_SLOT_VIDEO_DECODER}) {
    SVXPlayerCompRecord* dec = Comp(p, slot);
    for (SVXPlayerHdrItem* item = dec != nullptr ? dec->fHdrList : nullptr; item != nullptr;
         item = item->next)
      if (item == frame)
        return item->pHeader != nullptr && item->port != nullptr &&
               item->port->state != SVX_PLAYER_PORT_DISABLING &&
               item->port->state != SVX_PLAYER_PORT_DISABLED;
  }
  return false;
}

bool SVXPlayerReconfigDecoderOutput(SVXPlayerData_t* p, SVXPlayerHdrItem* item,
                                    OMX_ERRORTYPE* err) {
  *err = OMX_ErrorNone;
  SVXPlayerCompRecord* dec = Comp(p, SVX_PLAYER_SLOT_VIDEO_DECODER);
  if (dec == nullptr) return false;
  if (SVXPlayerCheckPortDisabling(dec->fHandle, item)) return true;
  if (!p->bPortReconfig || item->port == nullptr || item->port->state != SVX_PLAYER_PORT_ENABLED)
    return false;
  OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                 "\r\n sPlayerVideoDecoderFillBufferDone() - PortSettingsChanged Start!\r\n");
  for (SVXPlayerHdrItem* i = dec->fHdrList; i != nullptr; i = i->next)
    if (i->port == item->port && i->physBuf->bWithClock == 1) ++p->trans.nClockOrphans;
  *err = SVXPlayerDisablePorts(dec, 1);
  return true;
}

bool SVXPlayerReconfigDecoderEvent(SVXPlayerData_t* p, OMX_EVENTTYPE e, OMX_U32 d1, OMX_U32 d2,
                                   OMX_ERRORTYPE* err) {
  *err = OMX_ErrorNone;
  if (e == OMX_EventPortSettingsChanged) {
    // Only the output's size matters here: the input follows the stream.
    if (d1 == kDecoderOut) *err = SVXPlayerHandlePortSettingsChanged(p);
    return true;
  }
  if (!p->bPortReconfig || e != OMX_EventCmdComplete || d2 != kDecoderOut) return false;
  SVXPlayerCompRecord* dec = Comp(p, SVX_PLAYER_SLOT_VIDEO_DECODER);
  if (d1 == OMX_CommandPortDisable) {
    SVXPlayerSetPortState(dec->fPortList, kDecoderOut, SVX_PLAYER_PORT_DISABLED);
    SVXPlayerCleanDisabledPorts(p, dec, kDecoderOut);
    SVXPlayerCompRecord* render = Comp(p, SVX_PLAYER_SLOT_VIDEO_RENDER);
    *err = SVXPlayerDisablePorts(render, 0);
    return true;
  }
  if (d1 == OMX_CommandPortEnable) {
    SVXPlayerSetPortState(dec->fPortList, kDecoderOut, SVX_PLAYER_PORT_ENABLED);
    Finish(p);
    return false;  // the decoder's handler goes on: new buffers to fill, frames to decode
  }
  return false;
}

bool SVXPlayerReconfigRenderEvent(SVXPlayerData_t* p, OMX_EVENTTYPE e, OMX_U32 d1, OMX_U32 d2,
                                  OMX_ERRORTYPE* err) {
  *err = OMX_ErrorNone;
  if (!p->bPortReconfig || e != OMX_EventCmdComplete || d1 != OMX_CommandPortDisable ||
      d2 != kRenderIn)
    return false;
  SVXPlayerCompRecord* render = Comp(p, SVX_PLAYER_SLOT_VIDEO_RENDER);
  SVXPlayerSetPortState(render->fPortList, kRenderIn, SVX_PLAYER_PORT_DISABLED);
  SVXPlayerCleanDisabledPorts(p, render, kRenderIn);
  *err = Rebuild(p);
  return true;
}
