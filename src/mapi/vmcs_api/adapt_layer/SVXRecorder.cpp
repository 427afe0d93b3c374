// The recorder's API side (SVXRecorder.h): the object with its queue,
// event and task, and the operations that pack their arguments into
// request messages for the task.
//
// Relies on the adaptation task loop, the OpenMAX core and the OS layer.
#include <cstdio>
#include <cstring>

#include "SVXRecorderInternal.h"

namespace {

SVXRecorderAudioPathHook gAudioPathHook = nullptr;

OMX_ERRORTYPE Post(SVXRecorder_t* r, OMX_U8 type, OMX_U32 p1 = 0, OMX_U32 p2 = 0,
                   void* data = nullptr) {
  return SVXCommonSendCommandMsg(r, type, p1, p2, data);
}

// Posts a copy of `record`; the copy is freed when the post fails.
OMX_ERRORTYPE PostCopy(SVXRecorder_t* r, OMX_U8 type, const void* record, OMX_U32 size,
                       OMX_U32 p1 = 0, OMX_U32 p2 = 0) {
  void* copy = OMX_OSAL_Malloc(size);
  if (copy == nullptr) return OMX_ErrorInsufficientResources;
  std::memcpy(copy, record, size);
  OMX_ERRORTYPE err = Post(r, type, p1, p2, copy);
  if (err != OMX_ErrorNone) OMX_OSAL_Free(copy);
  return err;
}

OMX_ERRORTYPE Invalid(const char* who) {
  OMX_OSAL_Trace(OMX_TRACE_ERROR, "%s() invalid parameter!\r\n", who);
  return OMX_ErrorBadParameter;
}

OMX_ERRORTYPE PostSize(SVXRecorder_t* r, OMX_U8 type, OMX_U32 w, OMX_U32 h, const char* who) {
  if (r == nullptr || w == 0 || h == 0) return Invalid(who);
  return Post(r, type, w, h);
}

void DrainQueue(OMX_HANDLETYPE queue) {
  while (queue != nullptr && SVX_OSAL_QueueSize(queue) > 0) {
    SVXCommonInternalMsg_t msg;
    if (SVX_OSAL_QueueRemove(queue, &msg) != OMX_ErrorNone) break;
    if (msg.fMsgType > SVX_COMMON_MSG_FILL_BUFFER_DONE && msg.fMsgData != nullptr)
      SVXRecorderFreeRequestData(msg.fMsgType,
                                 static_cast<SVXCommonRequestData_t*>(msg.fMsgData)->fData);
    OMX_OSAL_Free(msg.fMsgData);
  }
}

void SetDefaults(SVXRecorder_t* r) {
  r->fAudioSource = 256;
  r->fRawColorFormat = OMX_COLOR_FormatYCbYCr;
  r->fRegion = {};
  r->fRegion.srcWidth = 320;
  r->fRegion.srcHeight = 240;
  r->fRegion.dstWidth = 320;
  r->fRegion.dstHeight = 240;
  r->fCamWidth = 640;
  r->fCamHeight = 480;
  r->fVfWidth = r->fCaptureWidth = r->fRecordWidth = 320;
  r->fVfHeight = r->fCaptureHeight = r->fRecordHeight = 240;
  r->fEnc = {128000, OMX_AUDIO_CodingAMR, 12200, 0, 3, 1, 128, 128000, 15, 0};
  for (OMX_U8 i = 0; i < SVX_RECORDER_SLOTS; ++i) {
    r->fComps[i].rec.fId = i;
    r->fComps[i].rec.fCompDestState = OMX_StateLoaded;
  }
}

}  // namespace

void SVXRecorderSetAudioPathHook(SVXRecorderAudioPathHook hook) { gAudioPathHook = hook; }

void SVXRecorderFreeRequestData(OMX_U8 type, void* data) {
  switch (type) {
    case SVX_RECORDER_INTERNAL_MSG_START:
    case SVX_RECORDER_INTERNAL_MSG_SET_REGION:
    case SVX_RECORDER_INTERNAL_MSG_CAPTURE:
    case SVX_RECORDER_INTERNAL_MSG_MULTI_CAPTURE:
    case SVX_RECORDER_INTERNAL_MSG_FILE_PROPERTY:
    case SVX_RECORDER_INTERNAL_MSG_VP_CALLBACK:
      OMX_OSAL_Free(data);  // the copies made when posting
      break;
    default:
      break;  // an error number, or the caller's buffer or callback
  }
}

OMX_ERRORTYPE SVXRecorderPostStop(SVXRecorder_t* r, OMX_U32 limit, OMX_U32 cancel,
                                  OMX_ERRORTYPE error) {
  return Post(r, SVX_RECORDER_INTERNAL_MSG_STOP, limit, cancel,
              reinterpret_cast<void*>(static_cast<uintptr_t>(error)));
}

void SVXRecorderNotify(SVXRecorder_t* r, OMX_U32 event, OMX_U32 p1, OMX_U32 p2) {
  if (r->fCallback != nullptr) r->fCallback(r->fCallbackData, event, p1, p2);
}

OMX_ERRORTYPE SVXRecorderFailed(const char* file, int line, OMX_ERRORTYPE err) {
  OMX_OSAL_Trace(OMX_TRACE_ERROR, "%s line %d failed %x\r\n", file, line, (unsigned)err);
  return err;
}

OMX_ERRORTYPE SVXRecorderCreate(SVXRecorderCallback callback, void* callbackData,
                                SVXRecorder_t** outRecorder) {
  if (outRecorder == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXRecorderCreate() invalid params recorder %x\r\n", 0u);
    return OMX_ErrorBadParameter;
  }
  OMX_ERRORTYPE err = OMX_Init();
  if (err != OMX_ErrorNone) return err;
  auto* r = static_cast<SVXRecorder_t*>(OMX_OSAL_Malloc(sizeof(SVXRecorder_t)));
  if (r == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXRecorderCreate() unable to allocate recorder!\r\n");
    OMX_Deinit();
    return OMX_ErrorInsufficientResources;
  }
  r->task.fMsgHandler = SVXRecorderHandleMsg;
  r->fCallback = callback;
  r->fCallbackData = callbackData;
  if (OMX_OSAL_EventCreate(&r->task.fExitEvent) != OMX_ErrorNone ||
      SVX_OSAL_QueueCreate(sizeof(SVXCommonInternalMsg_t), SVX_RECORDER_QUEUE_ENTRIES,
                           &r->task.fMsgQueue) != OMX_ErrorNone) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXRecorderCreate() unable to create queue!\r\n");
    OMX_OSAL_EventDestroy(r->task.fExitEvent);
    OMX_OSAL_Free(r);
    OMX_Deinit();
    return OMX_ErrorInsufficientResources;
  }
  SetDefaults(r);
  err = OMX_OSAL_ThreadCreateWithName(SVXCommonTaskProc, r, SVX_COMMON_TASK_PRIORITY,
                                      &r->task.fThread, "MRecorder");
  *outRecorder = r;
  if (gAudioPathHook != nullptr) gAudioPathHook(1, r);
  return err;
}

OMX_ERRORTYPE SVXRecorderDestroy(SVXRecorder_t* r) {
  if (r == nullptr) return Invalid("SVXRecorderDestroy");
  if (gAudioPathHook != nullptr) gAudioPathHook(0, r);
  OMX_OSAL_EventReset(r->task.fExitEvent);
  OMX_ERRORTYPE err = Post(r, SVX_RECORDER_INTERNAL_MSG_DESTROY);
  if (err != OMX_ErrorNone) return err;
  OMX_BOOL timedOut = OMX_FALSE;
  err =
      OMX_OSAL_EventWait(r->task.fExitEvent, SVX_RECORDER_DESTROY_WAIT_MS * 1024 / 1000, &timedOut);
  OMX_OSAL_ThreadDestroy(r->task.fThread);
  if (timedOut) {
    // A task that did not end leaves its graph: it goes with the object.
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXRecorderDestroy() the recorder task did not end\r\n");
    SVXRecorderReleaseGraph(r);
  }
  OMX_OSAL_Free(r->fFilePath);
  for (OMXEXIFFilePropertyListsItem_t* n = r->fFileProperties; n != nullptr;) {
    OMXEXIFFilePropertyListsItem_t* next = n->fNext;
    OMX_OSAL_Free(n->fFilePropertyData);
    OMX_OSAL_Free(n);
    n = next;
  }
  DrainQueue(r->task.fMsgQueue);
  SVX_OSAL_QueueDestroy(r->task.fMsgQueue);
  OMX_OSAL_EventDestroy(r->task.fExitEvent);
  OMX_OSAL_Free(r);
  OMX_Deinit();
  return err;
}

OMX_ERRORTYPE SVXRecorderStart(SVXRecorder_t* r, const char* path,
                               const SVXRecorderEncoding_t* encoding, OMX_BOOL qvgaInCif) {
  if (r == nullptr || path == nullptr) return Invalid("SVXRecorderStart");
  SVXRecorderStartData_t start = {path, encoding != nullptr, {}, qvgaInCif != OMX_FALSE};
  if (encoding != nullptr) start.encoding = *encoding;
  return PostCopy(r, SVX_RECORDER_INTERNAL_MSG_START, &start, sizeof start);
}

OMX_ERRORTYPE SVXRecorderStop(SVXRecorder_t* r) {
  if (r == nullptr) return Invalid("SVXRecorderStop");
  return SVXRecorderPostStop(r, 0, 0, OMX_ErrorNone);
}

OMX_ERRORTYPE SVXRecorderCancel(SVXRecorder_t* r) {
  if (r == nullptr) return Invalid("SVXRecorderCancel");
  return SVXRecorderPostStop(r, 0, 1, OMX_ErrorNone);
}

#define SVX_RECORDER_PLAIN_REQUEST(Name, type) \
  OMX_ERRORTYPE Name(SVXRecorder_t* r) { return r == nullptr ? Invalid(#Name) : Post(r, type); }
SVX_RECORDER_PLAIN_REQUEST(SVXRecorderPause, SVX_RECORDER_INTERNAL_MSG_PAUSE)
SVX_RECORDER_PLAIN_REQUEST(SVXRecorderResume, SVX_RECORDER_INTERNAL_MSG_RESUME)
SVX_RECORDER_PLAIN_REQUEST(SVXRecorderPauseRecord, SVX_RECORDER_INTERNAL_MSG_PAUSE_RECORD)
SVX_RECORDER_PLAIN_REQUEST(SVXRecorderSuspend, SVX_RECORDER_INTERNAL_MSG_SUSPEND)
SVX_RECORDER_PLAIN_REQUEST(SVXRecorderRestore, SVX_RECORDER_INTERNAL_MSG_RESTORE)
SVX_RECORDER_PLAIN_REQUEST(SVXRecorderStartViewFinder, SVX_RECORDER_INTERNAL_MSG_START_VF)
SVX_RECORDER_PLAIN_REQUEST(SVXRecorderStopViewFinder, SVX_RECORDER_INTERNAL_MSG_STOP_VF)
#undef SVX_RECORDER_PLAIN_REQUEST

OMX_ERRORTYPE SVXRecorderCapture(SVXRecorder_t* r, const SVXRecorderCaptureParams_t* params) {
  if (r == nullptr || params == nullptr || params->nWidth == 0 || params->nHeight == 0 ||
      params->pBuf == nullptr)
    return Invalid("SVXRecorderCapture");
  return PostCopy(r, SVX_RECORDER_INTERNAL_MSG_CAPTURE, params, sizeof *params);
}

OMX_ERRORTYPE SVXRecorderMultiCapture(SVXRecorder_t* r, const SVXRecorderCaptureParams_t* params) {
  if (r == nullptr || params == nullptr || params->nWidth == 0 || params->nHeight == 0 ||
      params->pBuf == nullptr)
    return Invalid("SVXRecorderMultiCapture");
  return PostCopy(r, SVX_RECORDER_INTERNAL_MSG_MULTI_CAPTURE, params, sizeof *params);
}

OMX_ERRORTYPE SVXRecorderSetRegion(SVXRecorder_t* r, const SVXRecorderRegion_t* region) {
  if (r == nullptr || region == nullptr) return Invalid("SVXRecorderSetRegion");
  return PostCopy(r, SVX_RECORDER_INTERNAL_MSG_SET_REGION, region, sizeof *region);
}

OMX_ERRORTYPE SVXRecorderSetRes(SVXRecorder_t* r, OMX_U32 w, OMX_U32 h) {
  return PostSize(r, SVX_RECORDER_INTERNAL_MSG_SET_RES, w, h, "SVXRecorderSetRes");
}
OMX_ERRORTYPE SVXRecorderSetCamRes(SVXRecorder_t* r, OMX_U32 w, OMX_U32 h) {
  return PostSize(r, SVX_RECORDER_INTERNAL_MSG_SET_CAM_RES, w, h, "SVXRecorderSetCamRes");
}
OMX_ERRORTYPE SVXRecorderSetViewFinderRes(SVXRecorder_t* r, OMX_U32 w, OMX_U32 h) {
  return PostSize(r, SVX_RECORDER_INTERNAL_MSG_SET_VF_RES, w, h, "SVXRecorderSetViewFinderRes");
}
OMX_ERRORTYPE SVXRecorderSetCaptureRes(SVXRecorder_t* r, OMX_U32 w, OMX_U32 h) {
  return PostSize(r, SVX_RECORDER_INTERNAL_MSG_SET_CAPTURE_RES, w, h, "SVXRecorderSetCaptureRes");
}

OMX_ERRORTYPE SVXRecorderSetSrcTransform(SVXRecorder_t* r, OMX_U32 transform) {
  if (r == nullptr) return Invalid("SVXRecorderSetSrcTransform");
  return Post(r, SVX_RECORDER_INTERNAL_MSG_SET_TRANSFORM, transform);
}

OMX_ERRORTYPE SVXRecordSetFileProperty(SVXRecorder_t* r, OMX_U8 category, const char* text) {
  if (r == nullptr || text == nullptr) return Invalid("SVXRecordSetFileProperty");
  const OMX_U32 n = (OMX_U32)std::strlen(text) + 1;
  return PostCopy(r, SVX_RECORDER_INTERNAL_MSG_FILE_PROPERTY, text, n, category);
}

OMX_ERRORTYPE SVXRecorderSetLastPreviewBuffer(SVXRecorder_t* r, void* buffer, OMX_U32 size) {
  if (r == nullptr) return Invalid("SVXRecorderSetLastPreviewBuffer");
  return Post(r, SVX_RECORDER_INTERNAL_MSG_LAST_PREVIEW, size, 0, buffer);
}

OMX_ERRORTYPE SVXRecorderSetScreenManagerCallback(SVXRecorder_t* r, void* callback) {
  if (r == nullptr) return Invalid("SVXRecorderSetScreenManagerCallback");
  return Post(r, SVX_RECORDER_INTERNAL_MSG_SCREEN_MANAGER, 0, 0, callback);
}

OMX_ERRORTYPE SVXRecorderRegisterVPCallback(SVXRecorder_t* r, const SVXRecorderVPParams_t* params,
                                            SVXRecorderVPCallback callback, void* callbackData) {
  if (r == nullptr) return Invalid("SVXRecorderRegisterVPCallback");
  SVXRecorderVPRecord_t rec = {};
  rec.callback = callback;
  rec.callbackData = callbackData;
  if (params != nullptr) {
    bool ok = params->fmt != nullptr && params->nBufCnt != 0 && params->pBuf != nullptr;
    for (OMX_U32 i = 0; ok && i < params->nBufCnt; ++i) ok = params->pBuf[i] != nullptr;
    OMX_U32 color = 0;
    if (ok && std::strcmp(params->fmt, "420planar") == 0) {
      color = OMX_COLOR_FormatYUV420Planar;
    } else if (ok && std::strcmp(params->fmt, "420semiplanar") == 0) {
      color = OMX_COLOR_FormatYUV420SemiPlanar;
    } else if (ok && std::strcmp(params->fmt, "ycbcr") == 0) {
      color = OMX_COLOR_FormatYCbYCr;
    } else {
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXRecorderRegisterVPCallback invalid parameter!\r\n");
      return OMX_ErrorBadParameter;
    }
    rec = {1,
           params->viewfinder ? 1u : 0u,
           params->nOutWidth,
           params->nOutHeight,
           params->nBufferWidth,
           params->nBufferHeight,
           color,
           params->nBufCnt,
           params->pBuf,
           callback,
           callbackData};
  }
  return PostCopy(r, SVX_RECORDER_INTERNAL_MSG_VP_CALLBACK, &rec, sizeof rec);
}

OMX_ERRORTYPE SVXRecorderSetColorFormat(SVXRecorder_t* r, OMX_U8 path, OMX_U8 format) {
  if (r == nullptr) return Invalid("SVXRecorderSetColorFormat");
  return Post(r, SVX_RECORDER_INTERNAL_MSG_COLOR_FORMAT, path, format);
}

OMX_ERRORTYPE SVXRecorderSetErrorHandlingType(SVXRecorder_t* r, OMX_U8 type) {
  if (r == nullptr) return Invalid("SVXRecorderSetErrorHandlingType");
  return Post(r, SVX_RECORDER_INTERNAL_MSG_ERROR_HANDLING, type);
}

OMX_ERRORTYPE SVXRecorderSetSourceType(SVXRecorder_t* r, OMX_U16 type) {
  if (r == nullptr) return Invalid("SVXRecorderSetSourceType");
  return Post(r, SVX_RECORDER_INTERNAL_MSG_SOURCE_TYPE, type);
}

OMX_ERRORTYPE SVXRecorderSetVol(SVXRecorder_t* r, OMX_U16 channel, OMX_U16 volume) {
  if (r == nullptr) return Invalid("SVXRecorderSetVol");
  return Post(r, SVX_RECORDER_INTERNAL_MSG_SET_VOL, volume, channel);
}

OMX_U8 SVXRecorderGetState(SVXRecorder_t* r) { return r != nullptr ? r->fState : 0; }
OMX_U8 SVXRecorderGetCurRequest(SVXRecorder_t* r) { return r != nullptr ? r->fRequest : 0; }

OMX_U32 SVXRecorderGetRecordSize(SVXRecorder_t* r) {
  if (r == nullptr) return 0;
  OMX_HANDLETYPE muxer = r->fComps[SVX_RECORDER_SLOT_MUXER].rec.fHandle;
  if (muxer == nullptr) return 0;
  OMX_CONFIG_RECORDSIZETYPEBCRM size = {sizeof size, {}, OMX_ALL, 0};
  return OMX_GetConfig(muxer, OMX_IndexConfigRecordSize, &size) == OMX_ErrorNone ? size.nRecordSize
                                                                                 : 0;
}

OMX_ERRORTYPE SVXRecorderMaxFileSizeCallback(OMX_HANDLETYPE hComponent, OMX_PTR recorder) {
  SVXRecorder_t* r = static_cast<SVXRecorder_t*>(recorder);
  if (r == nullptr || hComponent != r->fComps[SVX_RECORDER_SLOT_MUXER].rec.fHandle) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXRecorderMaxFileSizeCallback() invalid parameters\r\n");
    return OMX_ErrorBadParameter;
  }
  return SVXRecorderPostStop(r, 1, 0, OMX_ErrorNone);
}
