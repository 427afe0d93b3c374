// The recorder's task side (SVXRecorder.h): the dispatch of its messages,
// the request handlers (stop, pause, resume, pause record, suspend,
// restore, destroy, the settings and their acknowledgements), the
// component events, the completion check that finishes a request once
// every component of its paths has reached its target, and the error
// handling that ends the current work with the automatic stop.
//
// Relies on the recorder's graph, the OpenMAX core and the OS layer.
#include <algorithm>
#include <cstring>

#include "OMX_IVCommon.h"
#include "OMX_Video.h"
#include "SVXRecorderInternal.h"

namespace {

OMX_HANDLETYPE Handle(SVXRecorder_t* r, OMX_U8 slot) { return r->fComps[slot].rec.fHandle; }

bool Sound(const SVXRecorder_t* r) { return r->fEnc.fAudioCoding != 0; }
bool Video(const SVXRecorder_t* r) { return r->fEnc.fVideoCoding != 0; }

OMX_ERRORTYPE InProgress(SVXRecorder_t* r, const char* who) {
  if (r->fRequest == SVX_RECORDER_REQ_NONE) return OMX_ErrorNone;
  OMX_OSAL_Trace(OMX_TRACE_ERROR, "%s() request in progress!\r\n", who);
  return OMX_ErrorNotReady;
}

void StopAllPaths(SVXRecorder_t* r) {
  for (OMX_U8 p = 0; p < SVX_RECORDER_PATHS; ++p) SVXRecorderStopDatapath(r, p);
}

// Traces a failed setting; the acknowledgement goes out all the same.
void Traced(OMX_ERRORTYPE err) {
  if (err != OMX_ErrorNone)
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXRecorderHandleMsg() setting failed %x\r\n", (unsigned)err);
}

// ---- Stop and its completion
// ----------------------------------------------------------------------

OMX_ERRORTYPE HandleStop(SVXRecorder_t* r, OMX_U32 limit, OMX_U32 cancel) {
  if (r->fState == SVX_RECORDER_STATE_VF && r->fLastPreviewBuf != nullptr &&
      r->fLastPreviewData != nullptr) {
    const OMX_U32 n = std::min(r->fLastPreviewBufSize, r->fLastPreviewLen);
    std::memcpy(r->fLastPreviewBuf, r->fLastPreviewData, n);
    r->fLastPreviewLen = n;
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "Copy last preview data, buffer= %x, size= %d\r\n",
                   (unsigned)reinterpret_cast<uintptr_t>(r->fLastPreviewBuf), (int)n);
  }
  if (r->fRequest == SVX_RECORDER_REQ_STOP || r->fRequest == SVX_RECORDER_REQ_STOP_LIMIT)
    return OMX_ErrorNone;
  if (r->fState == SVX_RECORDER_STATE_RECORDING || r->fState == SVX_RECORDER_STATE_RECORD_PAUSED ||
      r->fState == SVX_RECORDER_STATE_MULTI_CAPTURED) {
    SVX_RECORDER_CHECK(SVXRecorderSetCapturing(r, SVX_RECORDER_SLOT_CAMERA, OMX_FALSE));
    OMX_HANDLETYPE muxer = Handle(r, SVX_RECORDER_SLOT_MUXER);
    if (cancel && muxer != nullptr) {
      OMX_CONFIG_CANCELRECORDTYPEBCRM c = {sizeof c, {}, OMX_ALL, OMX_TRUE};
      SVX_RECORDER_CHECK(OMX_SetConfig(muxer, OMX_IndexConfigCancelRecord, &c));
    }
    SVX_RECORDER_CHECK(SVXRecorderSetCapturing(r, SVX_RECORDER_SLOT_AUDIO_CAPTURER, OMX_FALSE));
  }
  r->fRequest = limit ? SVX_RECORDER_REQ_STOP_LIMIT : SVX_RECORDER_REQ_STOP;
  r->fState = SVX_RECORDER_STATE_STOPPING;
  StopAllPaths(r);
  return SVXRecorderCheckStates(r);
}

void StopCompletion(SVXRecorder_t* r) {
  omx_profile_end();
  r->fState = SVX_RECORDER_STATE_IDLE;
  SVXRecorderReleaseGraph(r);
  if (r->fError != OMX_ErrorNone) SVXRecorderNotify(r, SVX_RECORDER_MSG_ERROR, r->fError, 0);
  if (r->fLastRecordTime > r->fLastReportTime) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVXRecorderCheckStates() last record %d last report %d\r\n",
                   (int)(r->fLastRecordTime / 1000), (int)(r->fLastReportTime / 1000));
    SVXRecorderNotify(r, SVX_RECORDER_MSG_TIME_ELAPSED, (OMX_U32)(r->fLastRecordTime / 1000), 0);
  }
  const OMX_U8 request = r->fRequest;
  if (request == SVX_RECORDER_REQ_DESTROY) {
    r->task.fStopTask = 1;
  } else if (request == SVX_RECORDER_REQ_STOP_LIMIT) {
    r->fRequest = SVX_RECORDER_REQ_NONE;
    SVXRecorderNotify(r, SVX_RECORDER_MSG_FINISH, r->fError, 0);
  } else {
    r->fRequest = SVX_RECORDER_REQ_NONE;
    SVXRecorderNotify(r, SVX_RECORDER_MSG_STOP, r->fError, r->fLastPreviewLen);
  }
  r->fLastRecordTime = 0;
  r->fLastReportTime = 0;
  r->fLastPreviewData = nullptr;
  r->fLastPreviewLen = 0;
  r->fError = OMX_ErrorNone;
}

// ---- Pause, resume, suspend, restore, destroy
// ------------------------------------------------------

void PauseRecordingPaths(SVXRecorder_t* r) {
  if (Sound(r)) SVXRecorderPauseDatapath(r, SVX_RECORDER_PATH_AUDIO);
  if (Video(r)) {
    SVXRecorderPauseDatapath(r, SVX_RECORDER_PATH_VIDEO);
    SVXRecorderPauseDatapath(r, SVX_RECORDER_PATH_VF);
  }
}

OMX_ERRORTYPE HandlePause(SVXRecorder_t* r, bool keepPreview) {
  const char* who = keepPreview ? "SVXRecorderHandlePauseRecordMsg" : "SVXRecorderHandlePauseMsg";
  SVX_RECORDER_CHECK(InProgress(r, who));
  r->fRequest = keepPreview ? SVX_RECORDER_REQ_PAUSE_RECORD : SVX_RECORDER_REQ_PAUSE;
  switch (r->fState) {
    case SVX_RECORDER_STATE_VF:
      r->fState = SVX_RECORDER_STATE_VF_PAUSING;
      SVXRecorderPauseDatapath(r, SVX_RECORDER_PATH_VF);
      break;
    case SVX_RECORDER_STATE_MULTI_CAPTURED:
      r->fState = SVX_RECORDER_STATE_VF_PAUSING;
      SVXRecorderPauseDatapath(r, SVX_RECORDER_PATH_MULTI_CAPTURE);
      break;
    case SVX_RECORDER_STATE_RECORDING:
      if (!keepPreview) {
        r->fState = SVX_RECORDER_STATE_RECORD_PAUSING;
        PauseRecordingPaths(r);
        break;
      }
      r->fState = SVX_RECORDER_STATE_RECORD_HOLDING;
      if (Sound(r)) {
        SVXRecorderPauseDatapath(r, SVX_RECORDER_PATH_AUDIO);
        SVX_RECORDER_CHECK(SVXRecorderSetCapturing(r, SVX_RECORDER_SLOT_AUDIO_CAPTURER, OMX_FALSE));
      }
      if (Video(r)) {
        SVXRecorderPauseDatapath(r, SVX_RECORDER_PATH_VIDEO);
        SVXRecorderPauseDatapath(r, SVX_RECORDER_PATH_VF);
        SVX_RECORDER_CHECK(SVXRecorderCheckStates(r));
        SVX_RECORDER_CHECK(SVXRecorderSetCapturing(r, SVX_RECORDER_SLOT_CAMERA, OMX_FALSE));
        SVX_RECORDER_CHECK(SVXRecorderStartDatapath(r, SVX_RECORDER_PATH_VF, nullptr));
      }
      break;
    default:
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "%s() invalid state %d!\r\n", who, (int)r->fState);
      return OMX_ErrorInvalidState;
  }
  return SVXRecorderCheckStates(r);
}

OMX_ERRORTYPE HandleResume(SVXRecorder_t* r) {
  SVX_RECORDER_CHECK(InProgress(r, "SVXRecorderHandleResumeMsg"));
  switch (r->fState) {
    case SVX_RECORDER_STATE_VF_PAUSED:
    case SVX_RECORDER_STATE_MULTI_CAPTURED:
      r->fRequest = SVX_RECORDER_REQ_RESUME;
      r->fState = SVX_RECORDER_STATE_VF_RESUMING;
      SVX_RECORDER_CHECK(SVXRecorderStartDatapath(r, SVX_RECORDER_PATH_VF, nullptr));
      break;
    case SVX_RECORDER_STATE_RECORD_PAUSED:
      r->fRequest = SVX_RECORDER_REQ_RESUME;
      r->fState = SVX_RECORDER_STATE_RECORD_RESUMING;
      if (Sound(r))
        SVX_RECORDER_CHECK(SVXRecorderStartDatapath(r, SVX_RECORDER_PATH_AUDIO, nullptr));
      if (Video(r)) {
        SVX_RECORDER_CHECK(SVXRecorderStartDatapath(r, SVX_RECORDER_PATH_VIDEO, nullptr));
        SVX_RECORDER_CHECK(SVXRecorderStartDatapath(r, SVX_RECORDER_PATH_VF, nullptr));
      }
      break;
    case SVX_RECORDER_STATE_RECORD_HELD:
      r->fRequest = SVX_RECORDER_REQ_RESUME;
      r->fState = SVX_RECORDER_STATE_RECORD_RESUMING;
      if (Sound(r)) {
        SVX_RECORDER_CHECK(SVXRecorderStartDatapath(r, SVX_RECORDER_PATH_AUDIO, nullptr));
        SVX_RECORDER_CHECK(SVXRecorderSetCapturing(r, SVX_RECORDER_SLOT_AUDIO_CAPTURER, OMX_TRUE));
      }
      if (Video(r)) {
        SVX_RECORDER_CHECK(SVXRecorderSetCapturing(r, SVX_RECORDER_SLOT_CAMERA, OMX_TRUE));
        SVX_RECORDER_CHECK(SVXRecorderStartDatapath(r, SVX_RECORDER_PATH_VIDEO, nullptr));
      }
      break;
    default:
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXRecorderHandleResumeMsg() invalid state %d!\r\n",
                     (int)r->fState);
      return OMX_ErrorInvalidState;
  }
  return SVXRecorderCheckStates(r);
}

OMX_ERRORTYPE HandleSuspend(SVXRecorder_t* r) {
  switch (r->fState) {
    case SVX_RECORDER_STATE_IDLE:
      r->fSuspendedState = SVX_RECORDER_STATE_IDLE;
      OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                     "SVXRecorderHandleSuspendMsg() in idle state, no need to suspend\r\n");
      return OMX_ErrorNone;
    case SVX_RECORDER_STATE_VF:
    case SVX_RECORDER_STATE_RECORDING:
    case SVX_RECORDER_STATE_RECORD_PAUSED:
    case SVX_RECORDER_STATE_MULTI_CAPTURED:
    case SVX_RECORDER_STATE_RECORD_HELD:
      SVX_RECORDER_CHECK(SVXRecorderSetCapturing(r, SVX_RECORDER_SLOT_CAMERA, OMX_FALSE));
      r->fRequest = SVX_RECORDER_REQ_SUSPEND;
      r->fSuspendedState = r->fState;
      r->fState = SVX_RECORDER_STATE_STOPPING;
      StopAllPaths(r);
      return SVXRecorderCheckStates(r);
    default:
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXRecorderHandleSuspendMsg() invalid state %d!\r\n",
                     (int)r->fState);
      return OMX_ErrorInvalidState;
  }
}

OMX_ERRORTYPE HandleStartVF(SVXRecorder_t* r, OMX_U8 request) {
  if (r->fState == SVX_RECORDER_STATE_VF) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVXRecorderHandleStartVFMsg() vf started already!\r\n");
    return OMX_ErrorNone;
  }
  SVX_RECORDER_CHECK(InProgress(r, "SVXRecorderHandleStartVFMsg"));
  if (r->fState != SVX_RECORDER_STATE_IDLE && r->fState != SVX_RECORDER_STATE_MULTI_CAPTURED)
    return OMX_ErrorInvalidState;
  return SVXRecorderHandleStartVFMsg(r, request);
}

OMX_ERRORTYPE HandleRestore(SVXRecorder_t* r) {
  if (r->fState != SVX_RECORDER_STATE_IDLE || r->fRequest != SVX_RECORDER_REQ_NONE)
    return OMX_ErrorNotReady;
  switch (r->fSuspendedState) {
    case SVX_RECORDER_STATE_IDLE:
      OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVXRecorderHandleRestoreMsg() restore to idle state\r\n");
      return OMX_ErrorNone;
    case SVX_RECORDER_STATE_VF:
    case SVX_RECORDER_STATE_RECORDING:
    case SVX_RECORDER_STATE_RECORD_PAUSED:
    case SVX_RECORDER_STATE_RECORD_HELD:
      if (Video(r)) return HandleStartVF(r, SVX_RECORDER_REQ_RESTORE);
      SVXRecorderNotify(r, SVX_RECORDER_MSG_STARTED, 0, 0);
      return OMX_ErrorNone;
    default:
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXRecorderHandleRestoreMsg() invalid suspend state %d\r\n",
                     (int)r->fSuspendedState);
      return OMX_ErrorInvalidState;
  }
}

OMX_ERRORTYPE HandleDestroy(SVXRecorder_t* r) {
  if (r->fRequest == SVX_RECORDER_REQ_DESTROY) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVXRecorderHandleDestroyMsg() in progress!\r\n");
    return OMX_ErrorNone;
  }
  if (r->fRequest != SVX_RECORDER_REQ_NONE && r->fRequest != SVX_RECORDER_REQ_STOP)
    return OMX_ErrorNotReady;
  r->fRequest = SVX_RECORDER_REQ_DESTROY;
  if (r->fState == SVX_RECORDER_STATE_IDLE) {
    r->task.fStopTask = 1;
    return OMX_ErrorNone;
  }
  r->fState = SVX_RECORDER_STATE_STOPPING;
  StopAllPaths(r);
  return SVXRecorderCheckStates(r);
}

// ---- Settings
// ------------------------------------------------------------------------------------------

OMX_ERRORTYPE HandleFileProperty(SVXRecorder_t* r, SVXCommonRequestData_t* req) {
  auto* node = static_cast<OMXEXIFFilePropertyListsItem_t*>(
      OMX_OSAL_Malloc(sizeof(OMXEXIFFilePropertyListsItem_t)));
  if (node == nullptr || req->fData == nullptr) {
    OMX_OSAL_Free(node);
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "SVXRecorderHandleMsg() unable to allocate memory for file property!\r\n");
    return OMX_ErrorInsufficientResources;
  }
  node->fFilePropertyCat = (OMX_U8)req->fParam1;
  node->fFilePropertyData = static_cast<char*>(req->fData);  // the payload's copy of the text
  node->fNext = nullptr;
  req->fData = nullptr;
  OMXEXIFFilePropertyListsItem_t** tail = &r->fFileProperties;
  while (*tail != nullptr) tail = &(*tail)->fNext;
  *tail = node;
  SVXRecorderNotify(r, SVX_RECORDER_MSG_FILE_PROPERTY_DONE, 0, 0);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE HandleVolume(SVXRecorder_t* r, OMX_U16 channel, OMX_U16 volume) {
  if (Handle(r, SVX_RECORDER_SLOT_AUDIO_CAPTURER) != nullptr)
    return SVXRecorderApplyVolume(r, channel, volume);
  r->fPendingVolume = 1;
  r->fPendingChannel = channel;
  r->fPendingVolumeValue = volume;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE HandleColorFormat(SVXRecorder_t* r, OMX_U8 path, OMX_U8 format) {
  static const OMX_U32 kFormats[] = {OMX_COLOR_Format16bitRGB565, OMX_COLOR_FormatYCbYCr,
                                     OMX_COLOR_FormatYUV420Planar,
                                     OMX_COLOR_FormatYUV420SemiPlanar};
  OMX_ERRORTYPE err = OMX_ErrorNone;
  if (format >= sizeof kFormats / sizeof kFormats[0]) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "SVXRecorderHandleSetColorFormatMsg() color format type = %d\r\n", (int)format);
    err = OMX_ErrorBadParameter;
  } else if (path > 1) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXRecorderHandleSetColorFormatMsg() unknown path id = %d\r\n",
                   (int)path);
    err = OMX_ErrorBadParameter;
  } else {
    const OMX_U32 color = kFormats[format];
    (path == 0 ? r->fPreviewColorFormat : r->fCaptureColorFormat) = color;
    OMX_HANDLETYPE camera = Handle(r, SVX_RECORDER_SLOT_CAMERA);
    if (camera != nullptr) {
      OMX_VIDEO_PARAM_PORTFORMATTYPE f = {};
      f.nSize = sizeof f;
      f.nPortIndex = path == 0 ? r->fPreviewPort : r->fCapturePort;
      f.nIndex = 0;
      f.eCompressionFormat = OMX_VIDEO_CodingUnused;
      f.eColorFormat = (OMX_COLOR_FORMATTYPE)color;
      err = OMX_SetParameter(camera, OMX_IndexParamVideoPortFormat, &f);
      if (err != OMX_ErrorNone) SVXRecorderFailed(__FILE__, __LINE__, err);
    }
  }
  SVXRecorderNotify(r, SVX_RECORDER_MSG_COLOR_FORMAT_DONE, 0, 0);
  return err;
}

// A picture of 320 x 240 travels in a CIF frame: the camera gives 352 x 288
// and the file records 320 x 240.
void EmbedQvgaInCif(SVXRecorder_t* r) {
  if (r->fCaptureWidth != 320 || r->fCaptureHeight != 240) return;
  r->fCaptureWidth = 352;
  r->fCaptureHeight = 288;
  r->fRecordWidth = 320;
  r->fRecordHeight = 240;
}

OMX_ERRORTYPE HandleRequest(SVXRecorder_t* r, OMX_U8 type, SVXCommonRequestData_t* req) {
  const OMX_U32 p1 = req->fParam1, p2 = req->fParam2;
  switch (type) {
    case SVX_RECORDER_INTERNAL_MSG_START: {
      SVXRecorderStartData_t* start = static_cast<SVXRecorderStartData_t*>(req->fData);
      if (start->qvgaInCif != 0) EmbedQvgaInCif(r);
      return SVXRecorderHandleStartMsg(r, start);
    }
    case SVX_RECORDER_INTERNAL_MSG_STOP:
      return HandleStop(r, p1, p2);
    case SVX_RECORDER_INTERNAL_MSG_PAUSE:
      return HandlePause(r, false);
    case SVX_RECORDER_INTERNAL_MSG_PAUSE_RECORD:
      return HandlePause(r, true);
    case SVX_RECORDER_INTERNAL_MSG_RESUME:
      return HandleResume(r);
    case SVX_RECORDER_INTERNAL_MSG_SUSPEND:
      return HandleSuspend(r);
    case SVX_RECORDER_INTERNAL_MSG_RESTORE:
      return HandleRestore(r);
    case SVX_RECORDER_INTERNAL_MSG_DESTROY:
      return HandleDestroy(r);
    case SVX_RECORDER_INTERNAL_MSG_SET_REGION:
      r->fRegion = *static_cast<SVXRecorderRegion_t*>(req->fData);
      Traced(SVXRecorderSetDisplayRegion(r));
      SVXRecorderNotify(r, SVX_RECORDER_MSG_SET_REGION_DONE, 0, 0);
      return OMX_ErrorNone;
    case SVX_RECORDER_INTERNAL_MSG_SET_RES:
      r->fCamWidth = r->fVfWidth = r->fCaptureWidth = r->fRecordWidth = p1;
      r->fCamHeight = r->fVfHeight = r->fCaptureHeight = r->fRecordHeight = p2;
      Traced(SVXRecorderSetCamera(r));
      SVXRecorderNotify(r, SVX_RECORDER_MSG_SET_RES_DONE, 0, 0);
      return OMX_ErrorNone;
    case SVX_RECORDER_INTERNAL_MSG_SET_CAM_RES:
      r->fCamWidth = p1;
      r->fCamHeight = p2;
      Traced(SVXRecorderSetCamera(r));
      SVXRecorderNotify(r, SVX_RECORDER_MSG_SET_CAM_RES_DONE, 0, 0);
      return OMX_ErrorNone;
    case SVX_RECORDER_INTERNAL_MSG_SET_VF_RES:
      r->fVfWidth = p1;
      r->fVfHeight = p2;
      SVXRecorderNotify(r, SVX_RECORDER_MSG_SET_VF_RES_DONE, 0, 0);
      return OMX_ErrorNone;
    case SVX_RECORDER_INTERNAL_MSG_SET_CAPTURE_RES:
      r->fCaptureWidth = r->fRecordWidth = p1;
      r->fCaptureHeight = r->fRecordHeight = p2;
      SVXRecorderNotify(r, SVX_RECORDER_MSG_SET_CAPTURE_RES_DONE, 0, 0);
      return OMX_ErrorNone;
    case SVX_RECORDER_INTERNAL_MSG_SET_TRANSFORM:
      r->fSrcTransform = p1;
      Traced(SVXRecorderSetCamera(r));
      SVXRecorderNotify(r, SVX_RECORDER_MSG_SET_TRANSFORM_DONE, 0, 0);
      return OMX_ErrorNone;
    case SVX_RECORDER_INTERNAL_MSG_START_VF:
      return HandleStartVF(r, SVX_RECORDER_REQ_START_VF);
    case SVX_RECORDER_INTERNAL_MSG_STOP_VF:
      r->fRequest = SVX_RECORDER_REQ_STOP_VF;
      r->fState = SVX_RECORDER_STATE_VF_STOPPING;
      SVXRecorderStopDatapath(r, SVX_RECORDER_PATH_VF);
      return SVXRecorderCheckStates(r);
    case SVX_RECORDER_INTERNAL_MSG_CAPTURE:
    case SVX_RECORDER_INTERNAL_MSG_MULTI_CAPTURE:
      return SVXRecorderHandleCaptureMsg(r, static_cast<SVXRecorderCaptureParams_t*>(req->fData),
                                         type == SVX_RECORDER_INTERNAL_MSG_MULTI_CAPTURE);
    case SVX_RECORDER_INTERNAL_MSG_FILE_PROPERTY:
      return HandleFileProperty(r, req);
    case SVX_RECORDER_INTERNAL_MSG_LAST_PREVIEW:
      r->fLastPreviewBuf = req->fData;
      r->fLastPreviewBufSize = p1;
      SVXRecorderNotify(r, SVX_RECORDER_MSG_LAST_PREVIEW_DONE, 0, 0);
      return OMX_ErrorNone;
    case SVX_RECORDER_INTERNAL_MSG_SET_VOL:
      return HandleVolume(r, (OMX_U16)p2, (OMX_U16)p1);
    case SVX_RECORDER_INTERNAL_MSG_VP_CALLBACK:
      r->fVP = *static_cast<SVXRecorderVPRecord_t*>(req->fData);
      SVX_RECORDER_CHECK(SVXRecorderSetVideoProcessing(r));
      SVXRecorderNotify(r, SVX_RECORDER_MSG_VP_CALLBACK_DONE, 0, 0);
      return OMX_ErrorNone;
    case SVX_RECORDER_INTERNAL_MSG_COLOR_FORMAT:
      return HandleColorFormat(r, (OMX_U8)p1, (OMX_U8)p2);
    case SVX_RECORDER_INTERNAL_MSG_SCREEN_MANAGER:
      r->fScreenManagerCallback = req->fData;
      Traced(SVXRecorderSetScreenNamagerCallback(r));
      SVXRecorderNotify(r, SVX_RECORDER_MSG_SCREEN_MANAGER_DONE, 0, 0);
      return OMX_ErrorNone;
    case SVX_RECORDER_INTERNAL_MSG_ERROR_HANDLING:
      r->fErrorHandling = (OMX_U8)p1;
      SVXRecorderNotify(r, SVX_RECORDER_MSG_ERROR_HANDLING_DONE, 0, 0);
      return OMX_ErrorNone;
    case SVX_RECORDER_INTERNAL_MSG_SOURCE_TYPE:
      if (p1 == 256 || p1 == 257) r->fAudioSource = p1;
      SVXRecorderNotify(r, SVX_RECORDER_MSG_SOURCE_TYPE_DONE, 0, 0);
      return OMX_ErrorNone;
    default:
      return OMX_ErrorNone;
  }
}

OMX_ERRORTYPE HandleEvent(SVXRecorder_t* r, const SVXCommonEventData_t* e) {
  const int slot = SVXRecorderSlotOf(r, e->hComponent);
  const char* name = slot >= 0 ? r->fComps[slot].name : "?";
  if (e->eEvent == OMX_EventCmdComplete) {
    if (e->nData1 == OMX_CommandStateSet) {
      if (slot >= 0) {
        r->fComps[slot].inTransition = 0;
        OMX_OSAL_Trace(OMX_TRACE_STATE,
                       "SVXRecorderCompStateChange() comp %s state change complete\r\n", name);
      }
    } else if (e->nData1 == OMX_CommandPortDisable) {
      SVX_RECORDER_CHECK(
          SVXRecorderSetPortState(r, e->hComponent, e->nData2, SVX_RECORDER_PORT_DISABLED));
    } else if (e->nData1 == OMX_CommandPortEnable) {
      SVX_RECORDER_CHECK(
          SVXRecorderSetPortState(r, e->hComponent, e->nData2, SVX_RECORDER_PORT_ENABLED));
    } else {
      OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                     "SVXRecorderHandleEventMsg() OMX_EventCmdComplete unhandled!\r\n");
    }
  } else if (e->eEvent == OMX_EventError && (OMX_ERRORTYPE)e->nData1 != OMX_ErrorSameState) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXRecorderHandleEventMsg() OMX_EventError %s, error %x\r\n",
                   name, (unsigned)e->nData1);
    return (OMX_ERRORTYPE)e->nData1;
  }
  return SVXRecorderCheckStates(r);
}

// The paths a state waits on, in the order they are checked.
OMX_U32 PathsOf(const SVXRecorder_t* r, OMX_U8 state, OMX_U8 out[SVX_RECORDER_PATHS]) {
  OMX_U32 n = 0;
  switch (state) {
    case SVX_RECORDER_STATE_VF_STARTING:
    case SVX_RECORDER_STATE_VF_PAUSING:
    case SVX_RECORDER_STATE_VF_RESUMING:
    case SVX_RECORDER_STATE_VF_STOPPING:
      out[n++] = SVX_RECORDER_PATH_VF;
      break;
    case SVX_RECORDER_STATE_RECORD_STARTING:
      if (Sound(r)) out[n++] = SVX_RECORDER_PATH_AUDIO;
      if (Video(r)) out[n++] = SVX_RECORDER_PATH_VIDEO;
      break;
    case SVX_RECORDER_STATE_RECORD_PAUSING:
    case SVX_RECORDER_STATE_RECORD_RESUMING:
    case SVX_RECORDER_STATE_RECORD_HOLDING:
      if (Sound(r)) out[n++] = SVX_RECORDER_PATH_AUDIO;
      if (Video(r)) {
        out[n++] = SVX_RECORDER_PATH_VIDEO;
        out[n++] = SVX_RECORDER_PATH_VF;
      }
      break;
    case SVX_RECORDER_STATE_STOPPING:
      out[n++] = SVX_RECORDER_PATH_AUDIO;
      out[n++] = SVX_RECORDER_PATH_VIDEO;
      out[n++] = SVX_RECORDER_PATH_VF;
      out[n++] = SVX_RECORDER_PATH_CAPTURE;
      out[n++] = SVX_RECORDER_PATH_MULTI_CAPTURE;
      break;
    case SVX_RECORDER_STATE_CAPTURE_STARTING:
      out[n++] = SVX_RECORDER_PATH_CAPTURE;
      out[n++] = SVX_RECORDER_PATH_MULTI_CAPTURE;
      break;
    case SVX_RECORDER_STATE_MULTI_CAPTURE_STARTING:
      out[n++] = SVX_RECORDER_PATH_MULTI_CAPTURE;
      break;
    default:
      break;
  }
  return n;
}

// Ends a request: the next state, no request, the event.
void Finish(SVXRecorder_t* r, OMX_U8 state, OMX_U32 event) {
  r->fState = state;
  r->fRequest = SVX_RECORDER_REQ_NONE;
  SVXRecorderNotify(r, event, 0, 0);
}

OMX_ERRORTYPE Complete(SVXRecorder_t* r) {
  switch (r->fState) {
    case SVX_RECORDER_STATE_VF_STARTING:
      r->fState = SVX_RECORDER_STATE_VF;
      r->fRequest = SVX_RECORDER_REQ_NONE;
      SVX_RECORDER_CHECK(SVXCommonFillDatapathBuffers(r->fPaths[SVX_RECORDER_PATH_VF]));
      SVXRecorderNotify(r, SVX_RECORDER_MSG_VF_STARTED, 0, 0);
      return OMX_ErrorNone;
    case SVX_RECORDER_STATE_VF_PAUSING:
      Finish(r, SVX_RECORDER_STATE_VF_PAUSED, SVX_RECORDER_MSG_PAUSED);
      return OMX_ErrorNone;
    case SVX_RECORDER_STATE_VF_RESUMING:
      Finish(r, SVX_RECORDER_STATE_VF, SVX_RECORDER_MSG_RESUMED);
      return OMX_ErrorNone;
    case SVX_RECORDER_STATE_VF_STOPPING:
      SVXRecorderReleaseGraph(r);
      Finish(r, SVX_RECORDER_STATE_IDLE, SVX_RECORDER_MSG_VF_STOPPED);
      return OMX_ErrorNone;
    case SVX_RECORDER_STATE_RECORD_STARTING:
      r->fState = SVX_RECORDER_STATE_RECORDING;
      r->fRequest = SVX_RECORDER_REQ_NONE;
      SVX_RECORDER_CHECK(SVXCommonFillDatapathBuffers(r->fPaths[SVX_RECORDER_PATH_AUDIO]));
      SVX_RECORDER_CHECK(SVXCommonFillDatapathBuffers(r->fPaths[SVX_RECORDER_PATH_VIDEO]));
      if (Video(r))
        SVX_RECORDER_CHECK(SVXRecorderSetCapturing(r, SVX_RECORDER_SLOT_CAMERA, OMX_TRUE));
      SVXRecorderNotify(r, SVX_RECORDER_MSG_STARTED, 0, 0);
      return OMX_ErrorNone;
    case SVX_RECORDER_STATE_STOPPING:
      StopCompletion(r);
      return OMX_ErrorNone;
    case SVX_RECORDER_STATE_RECORD_PAUSING:
      Finish(r, SVX_RECORDER_STATE_RECORD_PAUSED, SVX_RECORDER_MSG_PAUSED);
      return OMX_ErrorNone;
    case SVX_RECORDER_STATE_RECORD_RESUMING:
      Finish(r, SVX_RECORDER_STATE_RECORDING, SVX_RECORDER_MSG_RESUMED);
      return OMX_ErrorNone;
    case SVX_RECORDER_STATE_RECORD_HOLDING:
      Finish(r, SVX_RECORDER_STATE_RECORD_HELD, SVX_RECORDER_MSG_PAUSE_RECORD);
      return OMX_ErrorNone;
    case SVX_RECORDER_STATE_CAPTURE_STARTING:
      r->fState = SVX_RECORDER_STATE_CAPTURING;
      return SVXCommonFillDatapathBuffers(r->fPaths[SVX_RECORDER_PATH_CAPTURE]);
    case SVX_RECORDER_STATE_MULTI_CAPTURE_STARTING:
      r->fState = SVX_RECORDER_STATE_MULTI_CAPTURING;
      return SVXCommonFillDatapathBuffers(r->fPaths[SVX_RECORDER_PATH_MULTI_CAPTURE]);
    default:
      return OMX_ErrorNone;
  }
}

}  // namespace

OMX_ERRORTYPE SVXRecorderCheckStates(SVXRecorder_t* r) {
  OMX_U8 paths[SVX_RECORDER_PATHS];
  const OMX_U32 n = PathsOf(r, r->fState, paths);
  OMX_ERRORTYPE err = OMX_ErrorNone;
  OMX_U32 all = 1;
  if (n == 0 && r->fState != SVX_RECORDER_STATE_STOPPING) return OMX_ErrorNone;
  for (OMX_U32 i = 0; i < n && err == OMX_ErrorNone; ++i) {
    OMX_U32 done = 0;
    err = SVXRecorderTransCompStates(r, paths[i], &done);
    if (!done) all = 0;
  }
  if (err == OMX_ErrorNone && all) err = Complete(r);
  if (err == OMX_ErrorNone) return OMX_ErrorNone;
  OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXRecorderCheckStates() error %x state(%d), req(%d)\r\n",
                 (unsigned)err, (int)r->fState, (int)r->fRequest);
  if (r->fState == SVX_RECORDER_STATE_STOPPING) {
    if (r->fError == OMX_ErrorNone) r->fError = err;
    StopCompletion(r);
  } else {
    SVXRecorderErrorHandling(r, err);
  }
  return OMX_ErrorNone;
}

void SVXRecorderErrorHandling(SVXRecorder_t* r, OMX_ERRORTYPE error) {
  if (error == OMX_ErrorNone || r->fError != OMX_ErrorNone) return;
  OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXRecorderErrorHandling() error %x\r\n", (unsigned)error);
  if (r->fErrorHandling == 1)
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "SVXRecorderErrorHandling() state %d request %d: stopping after the error\r\n",
                   (int)r->fState, (int)r->fRequest);
  r->fError = error;
  SVXRecorderPostStop(r, 0, 0, error);
}

OMX_ERRORTYPE SVXRecorderHandleMsg(SVXCommonInternalMsg_t* msg) {
  auto* base = static_cast<SVXCommonInternalMsgBaseData_t*>(msg->fMsgData);
  if (base == nullptr || base->fAppData == nullptr) return OMX_ErrorBadParameter;
  SVXRecorder_t* r = static_cast<SVXRecorder_t*>(base->fAppData);
  if (msg->fMsgType > SVX_RECORDER_INTERNAL_MSG_LAST) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXRecorderHandleMsg() unknown message id = %d\r\n",
                   (int)msg->fMsgType);
    return OMX_ErrorNone;
  }
  OMX_ERRORTYPE err = OMX_ErrorNone;
  switch (msg->fMsgType) {
    case SVX_COMMON_MSG_EVENT:
      err = HandleEvent(r, static_cast<SVXCommonEventData_t*>(base));
      break;
    case SVX_COMMON_MSG_EMPTY_BUFFER_DONE: {
      auto* b = static_cast<SVXCommonBufferData_t*>(base);
      err = SVXRecorderHandleEmptyMsg(r, b->hComponent, b->pBuffer);
      break;
    }
    case SVX_COMMON_MSG_FILL_BUFFER_DONE: {
      auto* b = static_cast<SVXCommonBufferData_t*>(base);
      err = SVXRecorderHandleFillMsg(r, b->hComponent, b->pBuffer);
      break;
    }
    default: {
      auto* req = static_cast<SVXCommonRequestData_t*>(base);
      err = HandleRequest(r, msg->fMsgType, req);
      SVXRecorderFreeRequestData(msg->fMsgType, req->fData);
      req->fData = nullptr;
      break;
    }
  }
  if (err != OMX_ErrorNone) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXRecorderHandleMsg() message id = %d, error %x\r\n",
                   (int)msg->fMsgType, (unsigned)err);
    SVXRecorderErrorHandling(r, err);
  }
  return err;
}
