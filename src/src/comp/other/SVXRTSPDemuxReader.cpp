// The RTSP demux reader's own entries (SVXDemuxReaders.h): the session's
// parameter requests (OMX_IndexConfigRTSPParameter: get sends
// GET_PARAMETER, set SET_PARAMETER) ahead of the demuxer base's
// configuration calls, and the session paused before the component pauses
// and resumed before it executes again, after which the format-detected
// event goes out again.
#include "OMX_Component.h"
#include "OMX_OSAL.h"
#include "SVXDemuxReaders.h"
#include "svx_rtsphandler.h"

namespace {

SVXDemuxReaderPrivate* Priv(OMX_HANDLETYPE h) {
  return static_cast<SVXDemuxReaderPrivate*>(SVXRootPriv(h));
}

bool SetsState(const SVXCompMsg* msg, OMX_STATETYPE state) {
  return (msg->type & 0xFFu) == SVX_MSG_SetState && msg->param == (OMX_U32)state;
}

}  // namespace

OMX_ERRORTYPE SVXRTSPDemuxReaderInstall(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXDemuxReaderPrivate* p = Priv(h);
  p->pBaseGetConfig = comp->GetConfig;
  p->pBaseSetConfig = comp->SetConfig;
  comp->GetConfig = SVXRTSPDemuxReaderGetConfig;
  comp->SetConfig = SVXRTSPDemuxReaderSetConfig;
  p->pBaseExecutingProc = p->pExecutingProc;
  p->pBasePausedProc = p->pPausedProc;
  p->pExecutingProc = SVXRTSPDemuxReaderExecutingProc;
  p->pPausedProc = SVXRTSPDemuxReaderPausedProc;
  return OMX_ErrorNone;
}

// The session's request, then the base; a failed request is the result.
static OMX_ERRORTYPE Config(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v, bool set) {
  SVXDemuxReaderPrivate* p = Priv(h);
  OMX_S32 r = 0;
  bool rtsp = (OMX_U32)nIndex == OMX_IndexConfigRTSPParameter;
  if (rtsp) r = set ? svx_rtsphandler_set_parameter() : svx_rtsphandler_get_parameter();
  OMX_ERRORTYPE base = set ? p->pBaseSetConfig(h, nIndex, v) : p->pBaseGetConfig(h, nIndex, v);
  if (!rtsp) return base;
  return r == 0 ? OMX_ErrorNone : OMX_ErrorUndefined;
}

OMX_ERRORTYPE SVXRTSPDemuxReaderGetConfig(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  return Config(h, nIndex, v, false);
}

OMX_ERRORTYPE SVXRTSPDemuxReaderSetConfig(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  return Config(h, nIndex, v, true);
}

OMX_ERRORTYPE SVXRTSPDemuxReaderExecutingProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  SVXDemuxReaderPrivate* p = Priv(h);
  if (SetsState(msg, OMX_StatePause) && svx_rtsphandler_pause() != 0)
    OMX_OSAL_Trace(16, "[RTSP demux] the session did not pause\r\n");
  return p->pBaseExecutingProc(h, msg);
}

OMX_ERRORTYPE SVXRTSPDemuxReaderPausedProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  SVXDemuxReaderPrivate* p = Priv(h);
  bool resume = SetsState(msg, OMX_StateExecuting);
  if (resume && svx_rtsphandler_resume() != 0)
    OMX_OSAL_Trace(16, "[RTSP demux] the session did not resume\r\n");
  OMX_ERRORTYPE err = p->pBasePausedProc(h, msg);
  if (resume) SVXRootSendEvent(h, OMX_EventPortFormatDetected, 0, 0, nullptr);
  return err;
}
