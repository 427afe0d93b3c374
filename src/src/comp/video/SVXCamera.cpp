// The camera component (SVXCamera.h): creation and the sensor, parameters
// and configurations, buffer allocation, the Executing and Paused
// procedures and the processing pass with its frame callbacks.
//
// Relies on the root component, the OS layer and the camera function
// table; the register dump on a frame time-out is the driver's own call.
#include "SVXCamera.h"

#include <cstring>
#include <initializer_list>
#include <iterator>

#include "SVXBaseComp.h"
#include "camkit/CamKit.h"

namespace {

// The camera in use, for the frame callbacks, which carry no context.
OMX_HANDLETYPE gSVXCameraComp = nullptr;
// Holds the registers of the latest frame time-out: AwaitFrame overwrites it on each one and
// SVXCameraRegisterDump hands it out. Being static it reads as zeros until the first time-out.
OMX_U32 gRegisterDump[SVX_CAMERA_REGISTER_DUMP];

// The cast holds only after SVXCameraCreate has stored its own record; before that
// pComponentPrivate points to a SVXCompSlot, and after SVXCameraDestroy it is null.
SVXCameraPrivate* Priv(OMX_HANDLETYPE h) {
  return static_cast<SVXCameraPrivate*>(static_cast<OMX_COMPONENTTYPE*>(h)->pComponentPrivate);
}

// Returns a reference into the port record, so writing through it changes the live definition that
// the root's state procedures read as well. The port number is not checked here; callers keep it
// below SVX_CAMERA_PORTS.
OMX_PARAM_PORTDEFINITIONTYPE& Def(SVXCameraPrivate* p, OMX_U32 port) {
  return p->pPorts[port]->sPortDef;
}

// One row pairs a driver format code with its OMX description. Either compression is 0 and color
// tells the format, or compression is set and color is OMX_COLOR_FormatUnused.
struct CodePair {
  OMX_U8 code;
  OMX_U32 compression;
  OMX_COLOR_FORMATTYPE color;
};

// Searched in both directions, by SVXCameraGetCamFormat and SVXCameraGetOmxFormat, and the first
// matching row wins. SVX_CAM_FMT_YCRYCB has no row, which is why SVXCameraGetCamFormat tests for
// that colour before it searches.
constexpr CodePair kCodes[] = {
    {SVX_CAM_FMT_BAYER8, 0, OMX_COLOR_FormatRawBayer8bit},
    {SVX_CAM_FMT_BAYER8_COMPRESSED, 0, OMX_COLOR_FormatRawBayer8bitcompressed},
    {SVX_CAM_FMT_BAYER10, 0, OMX_COLOR_FormatRawBayer10bit},
    {SVX_CAM_FMT_RGB444, 0, OMX_COLOR_Format12bitRGB444},
    {SVX_CAM_FMT_RGB565, 0, OMX_COLOR_Format16bitRGB565},
    {SVX_CAM_FMT_RGB888, 0, OMX_COLOR_Format24bitRGB888},
    {SVX_CAM_FMT_ARGB8888, 0, OMX_COLOR_Format32bitARGB8888},
    {SVX_CAM_FMT_YUV420P, 0, OMX_COLOR_FormatYUV420Planar},
    {SVX_CAM_FMT_YUV420PP, 0, OMX_COLOR_FormatYUV420PackedPlanar},
    {SVX_CAM_FMT_YUV420SP, 0, OMX_COLOR_FormatYUV420SemiPlanar},
    {SVX_CAM_FMT_YUV420PSP, 0, OMX_COLOR_FormatYUV420PackedSemiPlanar},
    {SVX_CAM_FMT_CBYCRY, 0, OMX_COLOR_FormatCbYCrY},
    {SVX_CAM_FMT_CRYCBY, 0, OMX_COLOR_FormatCrYCbY},
    {SVX_CAM_FMT_YCBYCR, 0, OMX_COLOR_FormatYCbYCr},
    {SVX_CAM_FMT_JPEG, OMX_IMAGE_CodingJPEG, OMX_COLOR_FormatUnused},
    {SVX_CAM_FMT_EXIF, OMX_IMAGE_CodingEXIF, OMX_COLOR_FormatUnused},
};

// The position in this table is the effect number that SVXCameraGetHalImgEffMode looks up, so an
// entry put in the middle would renumber the ones behind it. Effect 2, for example, yields 4.
constexpr OMX_U8 kEffectCodes[] = {0, 1,  4,  3,  2,  10, 11, 12, 13, 14, 6,  7, 8,
                                   9, 15, 16, 17, 18, 19, 25, 26, 24, 23, 27, 22};

// ---- Camera operations --------------------------------------------------------------------------

// Runs one operation of the function table: OMX_ErrorUndefined when the
// table lacks it, OMX_ErrorHardware when it fails.
template <typename Op, typename... Args>
OMX_ERRORTYPE Cam(const char* what, Op* op, Args... args) {
  // An entry missing from a sensor's table becomes an error code instead of a call through null.
  // The table pointer itself must be tested earlier, because the caller reads the entry from pHal
  // before this function runs.
  if (op == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVX_CAMERA_ERROR: %s -- no camera operation\r\n", what);
    return OMX_ErrorUndefined;
  }
  // Any status but SVX_HAL_CAM_OK is reduced to OMX_ErrorHardware; the driver's own number is kept
  // only in the trace.
  const OMX_U32 r = op(args...);
  if (r != SVX_HAL_CAM_OK) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVX_CAMERA_ERROR: %s failed (%u)\r\n", what,
                   static_cast<unsigned>(r));
    return OMX_ErrorHardware;
  }
  return OMX_ErrorNone;
}

// A signal left over from an earlier frame would let the next AwaitFrame return at once, with
// sizes that belong to the old frame. Hence both events are cleared whenever the camera stops or
// changes mode for preview.
void ResetEvents(SVXCameraPrivate* p) {
  OMX_OSAL_EventReset(p->hVfEvent);
  OMX_OSAL_EventReset(p->hCapEvent);
}

// Stops a running camera and leaves it stopped with no frame pending.
OMX_ERRORTYPE StopCamera(SVXCameraPrivate* p, const char* trace) {
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "%s", trace);
  OMX_ERRORTYPE err = Cam("SVXCameraStop", p->pHal->Stop);
  // Done even when the stop operation failed: the error goes back to the caller, but the mode
  // reads stopped, so the next pass configures and starts the camera from the beginning.
  ResetEvents(p);
  p->cameraMode = SVX_CAMERA_MODE_STOPPED;
  return err;
}

// The sizes go to the driver before the start, and a refused size means no start at all.
// cameraMode is left alone; each caller sets the new mode itself once its start or frame request
// has succeeded.
OMX_ERRORTYPE StartCamera(SVXCameraPrivate* p, const SVX_HAL_CAM_INOUT_SIZE& io) {
  OMX_ERRORTYPE err = Cam("SVXCameraSetInOutSize", p->pHal->SetInOutSize, &io);
  if (err == OMX_ErrorNone) err = Cam("SVXCameraStart", p->pHal->Start);
  return err;
}

// Puts the sensor's frame size first, then the output sizes of the main and the second picture,
// then the sizes of the buffers they are written into. All parameters share one type, so a swapped
// pair compiles without complaint. Viewfinder passes 0 for the second picture, which it does not
// use.
SVX_HAL_CAM_INOUT_SIZE InOut(SVXCameraPrivate* p, OMX_U32 mw, OMX_U32 mh, OMX_U32 cw, OMX_U32 ch,
                             OMX_U32 mbw, OMX_U32 mbh, OMX_U32 cbw, OMX_U32 cbh) {
  return {p->sSensorMode.sFrameSize.nWidth,
          p->sSensorMode.sFrameSize.nHeight,
          mw,
          mh,
          cw,
          ch,
          mbw,
          mbh,
          cbw,
          cbh};
}

// Translated afresh for each frame request, so a format changed through SVXCameraSetParameter
// takes effect without further bookkeeping. A combination without a driver code gives
// SVX_CAM_FMT_NONE.
OMX_U8 PortFormat(SVXCameraPrivate* p, OMX_U32 port) {
  const OMX_VIDEO_PORTDEFINITIONTYPE& v = Def(p, port).format.video;
  return SVXCameraGetCamFormat(static_cast<OMX_U32>(v.eCompressionFormat), v.eColorFormat);
}

OMX_U8* Data(OMX_BUFFERHEADERTYPE* b) { return b->pBuffer + b->nOffset; }
// Bytes left behind the offset. An offset at or past the end gives 0 instead of wrapping round:
// with nAllocLen 100 and nOffset 120 the plain difference would be a huge unsigned number, and the
// driver would take it for room.
OMX_U32 Room(OMX_BUFFERHEADERTYPE* b) {
  return b->nAllocLen > b->nOffset ? b->nAllocLen - b->nOffset : 0;
}

// Converts milliseconds to ticks of 1/1024 second, so 500 ms become 512 ticks. A timeout of 0
// means the default, not an endless or empty wait. The product must fit 32 bits, which holds for
// values below 4194304 ms.
OMX_U32 TimeoutTicks(SVXCameraPrivate* p) {
  const OMX_U32 ms = p->nFrameTimeout != 0 ? p->nFrameTimeout : SVX_CAMERA_FRAME_TIMEOUT;
  return ms * 1024 / 1000;
}

// Waits for a frame event; on a time-out the camera is marked failed and
// its registers are kept for diagnosis.
OMX_ERRORTYPE AwaitFrame(SVXCameraPrivate* p, OMX_HANDLETYPE event) {
  OMX_BOOL timedOut = OMX_FALSE;
  OMX_OSAL_EventWait(event, TimeoutTicks(p), &timedOut);
  if (timedOut == OMX_FALSE) return OMX_ErrorNone;
  OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVX_CAMERA_ERROR: SVXCameraProcessBuffers -- frame timeout\r\n");
  // Drops a signal that came between the end of the wait and this point, so that it is not taken
  // for the next frame.
  OMX_OSAL_EventReset(event);
  // In this mode SVXCameraExecutingProc only queues arriving buffers and starts no pass. A command
  // to Idle or Pause leads out of it, by way of StopCamera.
  p->cameraMode = SVX_CAMERA_MODE_FAILED;
  HAL_CAM_DumpRegisters(gRegisterDump, SVX_CAMERA_REGISTER_DUMP);
  return OMX_ErrorTimeout;
}

OMX_U32 Now() { return OMX_OSAL_GetTime(); }

// Time stamps count microseconds from the base, while the clock counts milliseconds: base 5000 and
// now 5040 give 40000. The subtraction is unsigned and so survives a wrap of the clock, and the
// cast comes first so that the product is formed in OMX_TICKS. The time kept in last lets a later
// resume work out how long the gap was.
void Stamp(OMX_BUFFERHEADERTYPE* b, OMX_U32 length, OMX_U32 base, OMX_U32* last) {
  const OMX_U32 now = Now();
  b->nFilledLen = length;
  b->nTimeStamp = static_cast<OMX_TICKS>(now - base) * 1000;
  *last = now;
}

// SetVideoProcessing stores a record only for port 1, so after a successful enable both conditions
// hold and the next preview pass goes to Processing instead of Viewfinder.
bool ProcessingOn(SVXCameraPrivate* p) {
  return p->sVideoProc.bEnable == OMX_TRUE && p->sVideoProc.nPortIndex == 1;
}

// ---- Frame callbacks (the driver's context) -----------------------------------------------------

void FrameReady(OMX_U32 status, OMX_U32 mainSize, OMX_U32 secondSize, bool capture,
                const char* who) {
  // Null before SVXCameraCreate has set it and after SVXCameraDestroy has cleared it; a frame
  // reported then is dropped.
  if (gSVXCameraComp == nullptr) return;
  SVXCameraPrivate* p = Priv(gSVXCameraComp);
  if (status != SVX_HAL_CAM_OK) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVX_CAMERA_ERROR: %s -- status %u\r\n", who,
                   static_cast<unsigned>(status));
    // No event is set for a bad frame, so the waiting pass learns of it only when AwaitFrame runs
    // into its time-out.
    return;
  }
  // Both sizes are written before the event is set, because the component's thread reads them for
  // its time stamps as soon as it wakes.
  p->nMainSize = mainSize;
  p->nSecondSize = secondSize;
  OMX_OSAL_EventSet(capture ? p->hCapEvent : p->hVfEvent);
}

// Serves plain preview and recording alike; in recording the second size is that of the capture
// picture.
void SVXVideoFrameReadyCallback(OMX_U32 status, OMX_U32 mainSize, OMX_U32 secondSize) {
  FrameReady(status, mainSize, secondSize, false, "SVXVideoFrameReadyCallback");
}
// Signals the same event as the plain video callback, which works because a pass has just one
// frame request outstanding at a time. Only the name in the trace differs.
void SVXVideoProcessingFrameReadyCallback(OMX_U32 status, OMX_U32 mainSize, OMX_U32 secondSize) {
  FrameReady(status, mainSize, secondSize, false, "SVXVideoProcessingFrameReadyCallback");
}
// The thumbnail size comes first here and lands in nMainSize; the picture's size lands in
// nSecondSize, which is the one Still puts on the capture buffer. Stills have their own event, so
// a late preview frame cannot end the wait for a picture.
void SVXImageFrameReadyCallback(OMX_U32 status, OMX_U32 thumbSize, OMX_U32 pictureSize) {
  FrameReady(status, thumbSize, pictureSize, true, "SVXImageFrameReadyCallback");
}

// ---- The processing pass
// ---------------------------------------------------------------------------

bool Take(SVXCameraPrivate* p, OMX_U32 port, OMX_BUFFERHEADERTYPE** out) {
  // Hands out the oldest step of work only if there is one: a missing or empty queue returns false
  // before SVX_OSAL_QueueRemove is called and leaves the out pointer untouched.
  // SVXCameraProcessBuffers therefore sets its pointers to null first.
  SVXRootPort* rec = p->pPorts[port];
  if (rec->hBufferQueue == nullptr || SVX_OSAL_QueueSize(rec->hBufferQueue) == 0) return false;
  if (SVX_OSAL_QueueRemove(rec->hBufferQueue, out) != OMX_ErrorNone) return false;
  (*out)->nFilledLen = 0;
  (*out)->nOffset = 0;
  // The zeroed length matters later: RunPass takes nFilledLen 0 as the sign that the pass put no
  // picture into this buffer.
  return true;
}

bool Queued(SVXCameraPrivate* p, OMX_U32 port) {
  return SVX_OSAL_QueueSize(p->pPorts[port]->hBufferQueue) > 0;
}

// Brings the camera into preview mode if it is in another one, then fetches one frame into the
// buffer. While the mode stays the same, further calls skip the stop and start and go straight to
// the frame request.
OMX_ERRORTYPE Viewfinder(SVXCameraPrivate* p, OMX_BUFFERHEADERTYPE* vf) {
  OMX_ERRORTYPE err = OMX_ErrorNone;
  if (p->cameraMode != SVX_CAMERA_MODE_VIEWFINDER) {
    if (p->cameraMode != SVX_CAMERA_MODE_STOPPED)
      err = StopCamera(p, "SVXCameraProcessBuffers --  stop camera for preview\r\n");
    ResetEvents(p);
    // Set before the error check, so that a camera that could not be stopped or restarted is never
    // taken for one that is still previewing.
    p->cameraMode = SVX_CAMERA_MODE_STOPPED;
    if (err != OMX_ErrorNone) return err;
    const OMX_VIDEO_PORTDEFINITIONTYPE& v = Def(p, 0).format.video;
    err = StartCamera(p, InOut(p, p->sPortCfg[0].nOutWidth, p->sPortCfg[0].nOutHeight, 0, 0,
                               v.nFrameWidth, v.nFrameHeight, 0, 0));
    if (err != OMX_ErrorNone) return err;
    OMX_OSAL_Trace(
        OMX_TRACE_GENERAL,
        "SVX_CAMERA_INFO: SVXCameraProcessBuffers -- start camera for viewfindering\r\n");
    p->cameraMode = SVX_CAMERA_MODE_VIEWFINDER;
    // Preview time stamps start again at 0 with each start made here.
    p->nVfTimeBase = Now();
  }
  // The null buffer, zero length and zero format tell the driver that there is no second picture
  // in this request.
  err = Cam("SVXCameraVideoGetFrame", p->pHal->VideoGetFrame, Data(vf), Room(vf), PortFormat(p, 0),
            static_cast<OMX_U8*>(nullptr), static_cast<OMX_U32>(0), static_cast<OMX_U8>(0),
            SVXVideoFrameReadyCallback);
  if (err == OMX_ErrorNone) err = AwaitFrame(p, p->hVfEvent);
  if (err == OMX_ErrorNone) Stamp(vf, p->nMainSize, p->nVfTimeBase, &p->nVfLastTime);
  return err;
}

// Works as Viewfinder does, but has the driver write a second picture into the next buffer of the
// client's ring in cfg.pBuf, and passes that buffer on once the frame is complete.
OMX_ERRORTYPE Processing(SVXCameraPrivate* p, OMX_BUFFERHEADERTYPE* vf) {
  OMX_ERRORTYPE err = OMX_ErrorNone;
  const OMX_CAMERA_VIDEOPROCESSING_CFG& cfg = p->sVideoProc.cfg;
  if (p->cameraMode != SVX_CAMERA_MODE_PROCESSING) {
    if (p->cameraMode != SVX_CAMERA_MODE_STOPPED)
      err = StopCamera(p,
                       "SVXCameraProcessBuffers --  Stop camera for viewfinder plus video "
                       "processing\r\n");
    ResetEvents(p);
    p->cameraMode = SVX_CAMERA_MODE_STOPPED;
    if (err != OMX_ErrorNone) return err;
    const OMX_VIDEO_PORTDEFINITIONTYPE& v = Def(p, 0).format.video;
    err = StartCamera(p, InOut(p, p->sPortCfg[0].nOutWidth, p->sPortCfg[0].nOutHeight,
                               cfg.nOutWidth, cfg.nOutHeight, v.nFrameWidth, v.nFrameHeight,
                               cfg.nBufferWidth, cfg.nBufferHeight));
    if (err != OMX_ErrorNone) return err;
    p->cameraMode = SVX_CAMERA_MODE_PROCESSING;
    // The ring starts over with each camera start, so the first frame after a mode change goes to
    // buffer 0.
    p->nProcIndex = 0;
    p->nVfTimeBase = Now();
  }
  OMX_U8* buffer = cfg.pBuf[p->nProcIndex];
  // The length of the ring buffer is computed from the configured size and format and not taken
  // from the client. The last argument 0 would be the answer for an unknown format, but
  // SetVideoProcessing admits only three formats, all of which have a formula.
  err = Cam("SVXCameraVideoGetFrame", p->pHal->VideoGetFrame, Data(vf), Room(vf), PortFormat(p, 0),
            buffer, SVXCameraGetBufferSize(cfg.nBufferWidth, cfg.nBufferHeight, cfg.fmt, 0),
            SVXCameraGetCamFormat(0, cfg.fmt), SVXVideoProcessingFrameReadyCallback);
  if (err == OMX_ErrorNone) err = AwaitFrame(p, p->hVfEvent);
  if (err != OMX_ErrorNone) return err;
  Stamp(vf, p->nMainSize, p->nVfTimeBase, &p->nVfLastTime);
  // Runs on the component's thread within the pass, so a slow callee delays the next frame. The
  // buffer it receives is written again once the ring comes round: with nBufCnt 3 the order is 0,
  // 1, 2, 0.
  if (p->sVideoProc.cb != nullptr)
    p->sVideoProc.cb(p->sVideoProc.cb_data, 0, buffer, p->nSecondSize, Now());
  // SetVideoProcessing refuses nBufCnt 0, on which this remainder relies. A failed frame returns
  // earlier and leaves the index alone, so the same buffer is used for the next try.
  p->nProcIndex = (p->nProcIndex + 1) % cfg.nBufCnt;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE Recording(SVXCameraPrivate* p, OMX_BUFFERHEADERTYPE* vf, OMX_BUFFERHEADERTYPE* cap) {
  // Still clears bOneShot and leaves the mode at still, so a later pass with capturing on can
  // arrive here without a new one-shot request. NotReady makes RunPass put both buffers back in
  // their queues.
  if (p->cameraMode == SVX_CAMERA_MODE_STILL) return OMX_ErrorNotReady;
  if (p->recordingPaused != 0) {
    p->recordingPaused = 0;
    const OMX_U32 now = Now();
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVXCameraProcessBuffers: Resume Capture -- Time:%d r\n",
                   static_cast<int>(now));
    const OMX_U32 delta = now - p->nCapLastTime;
    p->nCapTimeBase += delta;
    OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                   "SVXCameraProcessBuffers -- (OMX_StateExecuting): nCapDeltaTimestamp:%d \r\n",
                   static_cast<int>(delta));
  }
  OMX_ERRORTYPE err = OMX_ErrorNone;
  // Preview runs with other sizes for the second picture, so it has to stop before the camera can
  // be set up for two outputs. A camera that is already recording skips both this and the start
  // below.
  if (p->cameraMode == SVX_CAMERA_MODE_VIEWFINDER || p->cameraMode == SVX_CAMERA_MODE_PROCESSING)
    err = StopCamera(
        p, "SVX_CAMERA_INFO: SVXCameraProcessBuffers -- Stop the camera for video recording \r\n");
  if (err != OMX_ErrorNone) return err;
  if (p->cameraMode == SVX_CAMERA_MODE_STOPPED) {
    const OMX_VIDEO_PORTDEFINITIONTYPE& v0 = Def(p, 0).format.video;
    const OMX_VIDEO_PORTDEFINITIONTYPE& v1 = Def(p, 1).format.video;
    // The second picture uses the output and frame sizes of port 1; port 0 goes on supplying the
    // preview picture during the recording.
    err = StartCamera(p, InOut(p, p->sPortCfg[0].nOutWidth, p->sPortCfg[0].nOutHeight,
                               p->sPortCfg[1].nOutWidth, p->sPortCfg[1].nOutHeight, v0.nFrameWidth,
                               v0.nFrameHeight, v1.nFrameWidth, v1.nFrameHeight));
    if (err != OMX_ErrorNone) return err;
    OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                   "SVX_CAMERA_INFO: SVXCameraProcessBuffers -- start camera for video "
                   "capturing\r\n");
  }
  OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                 "SVX_CAMERA_INFO: SVXCameraProcessBuffers -- get video recording frames\r\n");
  err = Cam("SVXCameraVideoGetFrame", p->pHal->VideoGetFrame, Data(vf), Room(vf), PortFormat(p, 0),
            Data(cap), Room(cap), PortFormat(p, 1), SVXVideoFrameReadyCallback);
  if (err != OMX_ErrorNone) return err;
  // Set once the driver has accepted the request but before the wait, since AwaitFrame may change
  // the mode to failed; setting it afterwards would hide the failure.
  p->cameraMode = SVX_CAMERA_MODE_RECORDING;
  err = AwaitFrame(p, p->hVfEvent);
  if (err != OMX_ErrorNone) return err;
  // Each picture is stamped against its own base. The preview base is not touched here, so preview
  // stamps run on when a recording begins.
  Stamp(vf, p->nMainSize, p->nVfTimeBase, &p->nVfLastTime);
  Stamp(cap, p->nSecondSize, p->nCapTimeBase, &p->nCapLastTime);
  return OMX_ErrorNone;
}

// The two YUV 4:2:0 formats take one and a half bytes a pixel, anything else counts as two: 160 by
// 120 gives 28800 or 38400 bytes. Still calls this only if a thumbnail is wanted.
OMX_U32 ThumbnailBytes(const OMX_PARAM_THUMBNAILZV& t) {
  const bool yuv = t.format == OMX_THUMBNAIL_FORMAT_YUV420PLANAR ||
                   t.format == OMX_THUMBNAIL_FORMAT_YUV420SEMIPLANAR;
  return yuv ? t.nWidth * t.nHeight * 3 / 2 : t.nWidth * t.nHeight * 2;
}

// Goes through SVXCameraGetCamFormat, so that the pairing of driver codes and OMX formats stays in
// one place. A format not listed gives SVX_CAM_FMT_NONE.
OMX_U8 ThumbnailCode(OMX_THUMBNAIL_FORMATTYPE format) {
  switch (format) {
    case OMX_THUMBNAIL_FORMAT_RGB565:
      return SVXCameraGetCamFormat(0, OMX_COLOR_Format16bitRGB565);
    case OMX_THUMBNAIL_FORMAT_JPEG:
      return SVXCameraGetCamFormat(OMX_IMAGE_CodingJPEG, OMX_COLOR_FormatUnused);
    case OMX_THUMBNAIL_FORMAT_YUV420PLANAR:
      return SVXCameraGetCamFormat(0, OMX_COLOR_FormatYUV420Planar);
    case OMX_THUMBNAIL_FORMAT_YUV420SEMIPLANAR:
      return SVXCameraGetCamFormat(0, OMX_COLOR_FormatYUV420SemiPlanar);
    default:
      return SVX_CAM_FMT_NONE;
  }
}

OMX_ERRORTYPE Still(OMX_HANDLETYPE h, SVXCameraPrivate* p, OMX_BUFFERHEADERTYPE* cap) {
  OMX_ERRORTYPE err = OMX_ErrorNone;
  // The still mode counts as ready, because a further shot reuses the setup of the one before; a
  // running preview, processing or recording has to stop first.
  if (p->cameraMode != SVX_CAMERA_MODE_STOPPED && p->cameraMode != SVX_CAMERA_MODE_STILL) {
    err = StopCamera(p,
                     "SVX_CAMERA_INFO: SVXCameraProcessBuffers -- Stop the camera for still "
                     "capturing\r\n");
    if (err != OMX_ErrorNone) return err;
  }
  const OMX_PARAM_THUMBNAILZV& t = p->sThumbnail;
  // Both a format and a buffer are needed. SVXCameraSetParameter accepts a YUV thumbnail without a
  // buffer, and such a setting simply produces a picture with no thumbnail.
  const bool thumb = t.format != OMX_THUMBNAIL_FORMAT_NONE && t.buffer != nullptr;
  OMX_U8* thumbBuffer = thumb ? t.buffer : nullptr;
  const OMX_U32 thumbBytes = thumb ? ThumbnailBytes(t) : 0;
  // A shot that follows another needs only a start and the next frame. The sizes are not sent
  // again, and the request carries no format, quality or callback; those were given with the first
  // shot.
  if (p->cameraMode == SVX_CAMERA_MODE_STILL) {
    err = Cam("SVXCameraStart", p->pHal->Start);
    if (err != OMX_ErrorNone) return err;
    OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                   "SVXCameraProcessBuffers -- start camera for image capturing\r\n");
    OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                   "SVXCameraProcessBuffers -- get multishot image and thumbnails frames\r\n");
    err = Cam("SVXCameraImageGetNextFrame", p->pHal->ImageGetNextFrame, thumbBuffer, thumbBytes,
              Data(cap), Room(cap));
  } else {
    const OMX_VIDEO_PORTDEFINITIONTYPE& v1 = Def(p, 1).format.video;
    // The thumbnail takes the place of the main picture in the size record, with 0 by 0 when there
    // is none; the still itself is the second picture.
    const OMX_U32 tw = thumb ? t.nWidth : 0, th = thumb ? t.nHeight : 0;
    err = StartCamera(p, InOut(p, tw, th, p->sPortCfg[1].nOutWidth, p->sPortCfg[1].nOutHeight, tw,
                               th, v1.nFrameWidth, v1.nFrameHeight));
    if (err != OMX_ErrorNone) return err;
    OMX_OSAL_Trace(
        OMX_TRACE_GENERAL, "%s",
        thumb ? "SVXCameraProcessBuffers -- get both still capture and thumbnails frames\r\n"
              : "SVXCameraProcessBuffers -- get still capture frame\r\n");
    err = Cam("SVXCameraImageGetFrame", p->pHal->ImageGetFrame, thumbBuffer, thumbBytes,
              thumb ? ThumbnailCode(t.format) : static_cast<OMX_U8>(SVX_CAM_FMT_NONE), Data(cap),
              Room(cap), PortFormat(p, 1), p->nQuality, p->bRawCapture, SVXImageFrameReadyCallback);
  }
  // Both branches end in the same wait, since the frame callback sets the capture event for a
  // first shot and for a following one.
  if (err == OMX_ErrorNone) err = AwaitFrame(p, p->hCapEvent);
  if (err != OMX_ErrorNone) return err;
  Stamp(cap, p->nSecondSize, p->nCapTimeBase, &p->nCapLastTime);
  if (p->bAutoPause == OMX_TRUE) {
    err = OMX_SendCommand(h, OMX_CommandStateSet, OMX_StatePause, nullptr);
    if (err != OMX_ErrorNone) return err;
  }
  // The next still needs the sensor mode set to one-shot again.
  p->sSensorMode.bOneShot = OMX_FALSE;
  // Makes the next one-shot pass take the short branch above. Neither Idle nor Pause resets this
  // mode, as SVXCameraExecutingProc does not stop a camera in still mode.
  p->cameraMode = SVX_CAMERA_MODE_STILL;
  return OMX_ErrorNone;
}

// Null is allowed because a pass may have taken a buffer from only one of the two ports. The
// buffer stays with the component and the client is told nothing.
void Requeue(SVXCameraPrivate* p, OMX_BUFFERHEADERTYPE* b, OMX_U32 port) {
  if (b != nullptr) SVX_OSAL_QueueInsert(p->pPorts[port]->hBufferQueue, &b);
}

// A pass and what becomes of its buffers.
OMX_ERRORTYPE RunPass(OMX_HANDLETYPE h) {
  SVXCameraPrivate* p = Priv(h);
  OMX_BUFFERHEADERTYPE* vf = nullptr;
  OMX_BUFFERHEADERTYPE* cap = nullptr;
  const OMX_ERRORTYPE err = SVXCameraProcessBuffers(h, &vf, &cap);
  // These three errors mean that the camera itself did not deliver. The client gets the event, the
  // mode blocks further passes, and the buffers stay queued so that they are not lost while the
  // camera is down.
  if (err == OMX_ErrorHardware || err == OMX_ErrorUndefined || err == OMX_ErrorTimeout) {
    SVXRootSendEvent(h, OMX_EventError, err, 0, nullptr);
    p->cameraMode = SVX_CAMERA_MODE_FAILED;
    Requeue(p, vf, 0);
    Requeue(p, cap, 1);
    return err;
  }
  if (err == OMX_ErrorNotReady) {
    // Nothing was asked of the sensor: the buffers wait in their queues
    // for the next pass, rather than coming straight back to this one.
    Requeue(p, vf, 0);
    Requeue(p, cap, 1);
    return err;
  }
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  for (OMX_BUFFERHEADERTYPE* b : {vf, cap}) {
    if (b == nullptr) continue;
    // A filled buffer goes to the client. An unfilled one is submitted again like a newly arrived
    // buffer, and only if that is refused does it go back to the client empty, so that each buffer
    // taken ends up with somebody.
    if (b->nFilledLen != 0 || comp->FillThisBuffer(h, b) != OMX_ErrorNone)
      SVXRootFillBufferDone(h, b);
  }
  return err;
}

// Stamps and queues an arriving buffer; false when its queue is full.
bool Arrive(OMX_HANDLETYPE h, SVXCameraPrivate* p, SVXCompMsg* msg) {
  OMX_BUFFERHEADERTYPE* b = msg->pBuffer;
  b->nTickCount = Now();
  SVXRootPort* rec = p->pPorts[msg->param];
  // The queue never holds more buffers than nBufferCountActual. With the default of 1, a second
  // buffer that arrives while the first still waits is reported as an overflow and returned
  // unfilled.
  if (rec->hBufferQueue == nullptr ||
      SVX_OSAL_QueueSize(rec->hBufferQueue) >= rec->sPortDef.nBufferCountActual) {
    SVXRootSendEvent(h, OMX_EventError, OMX_ErrorOverflow, msg->param, nullptr);
    SVXRootFillBufferDone(h, b);
    return false;
  }
  SVX_OSAL_QueueInsert(rec->hBufferQueue, &b);
  return true;
}

// Input buffers take no data.
void RefuseInput(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  // The client gets the buffer back as well as the error, so it keeps ownership of its memory
  // although nothing was read from it.
  SVXRootSendEvent(h, OMX_EventError, OMX_ErrorNotImplemented, msg->param, nullptr);
  SVXRootEmptyBufferDone(h, msg->pBuffer);
}

// Compares the low byte of the type only, as the root's procedures do, and then the target state
// carried in param. Used to spot a transition before or after the root has handled it.
bool StateCommand(SVXCompMsg* msg, OMX_STATETYPE target) {
  return (msg->type & 0xFFu) == SVX_MSG_SetState && msg->param == static_cast<OMX_U32>(target);
}

}  // namespace

// ---- Conversions --------------------------------------------------------------------------------

OMX_U32 SVXCameraGetBufferSize(OMX_U32 width, OMX_U32 height, OMX_COLOR_FORMATTYPE color,
                               OMX_U32 given) {
  // Gives the bytes one picture needs in a colour format. It sizes the buffers of the ports as
  // well as the ring buffers in Processing.
  switch (color) {
    case OMX_COLOR_Format12bitRGB444:
    case OMX_COLOR_FormatYCbYCr:
    case OMX_COLOR_FormatYCrYCb:
    case OMX_COLOR_FormatCbYCrY:
    case OMX_COLOR_FormatCrYCbY:
      // The 12-bit RGB format is counted with two whole bytes a pixel, the same as the interleaved
      // YUV 4:2:2 formats.
      return width * height * 2;
    case OMX_COLOR_Format16bitRGB565:
      // The width is rounded up to a multiple of 8 before the two bytes a pixel are counted: 322
      // by 240 is taken as 328 by 240 and gives 157440 bytes.
      return ((width + 7) & ~7u) * height * 2;
    case OMX_COLOR_Format24bitRGB888:
      return width * height * 3;
    case OMX_COLOR_Format32bitARGB8888:
      return width * height * 4;
    case OMX_COLOR_FormatYUV420Planar:
    case OMX_COLOR_FormatYUV420PackedPlanar:
    case OMX_COLOR_FormatYUV420SemiPlanar:
    case OMX_COLOR_FormatYUV420PackedSemiPlanar:
      // One byte of luma for each pixel and half as much chroma; 640 by 480 gives 460800.
      // Multiplying before dividing avoids losing a fraction of the ratio.
      return width * height * 3 / 2;
    case OMX_COLOR_FormatRawBayer8bit:
    case OMX_COLOR_FormatRawBayer8bitcompressed:
      return width * height;
    case OMX_COLOR_FormatRawBayer10bit:
      // Four pixels are packed into five bytes, so 640 by 480 gives 384000.
      return width * height * 5 / 4;
    default:
      // Formats without a formula, such as OMX_COLOR_FormatUnused on a compressed port, keep the
      // size the caller passed in, as the length of a compressed picture does not follow from its
      // dimensions.
      return given;
  }
}

// Compression decides first, and the colour is then ignored. Only for other compression values is
// the colour looked up.
OMX_U8 SVXCameraGetCamFormat(OMX_U32 compression, OMX_COLOR_FORMATTYPE color) {
  if (compression == OMX_IMAGE_CodingJPEG) return SVX_CAM_FMT_JPEG;
  if (compression == OMX_IMAGE_CodingEXIF) return SVX_CAM_FMT_EXIF;
  if (color == OMX_COLOR_FormatYCrYCb) return SVX_CAM_FMT_YCRYCB;
  // Rows with a compression are passed over, so OMX_COLOR_FormatUnused without JPEG or EXIF ends
  // as SVX_CAM_FMT_NONE and does not match the JPEG row.
  for (const CodePair& c : kCodes)
    if (c.compression == 0 && c.color == color) return c.code;
  return SVX_CAM_FMT_NONE;
}

// For an unknown code the pair is left as it was. SetPortDefaults relies on that to keep its
// preset fallback, and FillPairs uses the false result to skip the code.
bool SVXCameraGetOmxFormat(OMX_U8 code, SVXCameraFormatPair* pair) {
  for (const CodePair& c : kCodes) {
    if (c.code == code) {
      *pair = {c.compression, c.color};
      return true;
    }
  }
  return false;
}

// Only the low byte selects the effect, so 0x102 is treated as 2. Numbers beyond the end of the
// table give 0.
OMX_U32 SVXCameraGetHalImgEffMode(OMX_U32 effect) {
  const OMX_U32 e = effect & 0xFFu;
  return e < std::size(kEffectCodes) ? kEffectCodes[e] : 0;
}

// Points to the static array itself, with SVX_CAMERA_REGISTER_DUMP entries. The caller must not
// free it, and a later time-out changes what it reads there.
const OMX_U32* SVXCameraRegisterDump() { return gRegisterDump; }

// ---- The pass
// ---------------------------------------------------------------------------------------

OMX_ERRORTYPE SVXCameraProcessBuffers(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE** vf,
                                      OMX_BUFFERHEADERTYPE** cap) {
  // Chooses the kind of pass from bCapturing and the one-shot flag, takes the buffers that kind
  // needs and runs it. Whatever was taken is returned through vf and cap even on an error, since
  // RunPass has to return or requeue those buffers.
  SVXCameraPrivate* p = Priv(h);
  *vf = nullptr;
  *cap = nullptr;
  if (p->pHal == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "ERROR: cannot obtain the hal camera function table \r\n");
    return OMX_ErrorUndefined;
  }
  const bool oneShot = p->sSensorMode.bOneShot == OMX_TRUE;
  if (p->bCapturing != OMX_TRUE) {
    // Capturing has been switched off while the camera is still set up for recording. No preview
    // frame is fetched in that case; the buffers stay queued until a command to Idle or Pause
    // stops the camera or capturing is switched on again.
    if (p->cameraMode == SVX_CAMERA_MODE_RECORDING) {
      OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                     "INFO: SVXCameraProcessBuffers -- Ingore the FILLBUF Msg when video "
                     "recording stops.\r\n");
      return OMX_ErrorNotReady;
    }
    Take(p, 0, vf);
  } else if (oneShot) {
    // A still needs a capture buffer only, so waiting preview buffers stay in their queue.
    Take(p, 1, cap);
  } else if (p->cameraMode == SVX_CAMERA_MODE_STILL || (Queued(p, 0) && Queued(p, 1))) {
    // A recording frame fills one buffer from each port, so nothing is taken until both queues
    // hold one. In still mode this branch takes what there is, and the pass then ends in NotReady.
    Take(p, 0, vf);
    Take(p, 1, cap);
  }
  // Without a buffer there is nothing to do, and NotReady also tells the loop in
  // SVXCameraPausedProc to end.
  if (*vf == nullptr && *cap == nullptr) return OMX_ErrorNotReady;
  if (p->bCapturing != OMX_TRUE) return ProcessingOn(p) ? Processing(p, *vf) : Viewfinder(p, *vf);
  if (oneShot) return Still(h, p, *cap);
  // Reached in still mode when only one queue held a buffer. That buffer is already set in vf or
  // cap, so RunPass can put it back.
  if (*vf == nullptr || *cap == nullptr) return OMX_ErrorNotReady;
  return Recording(p, *vf, *cap);
}

// ---- State procedures
// ---------------------------------------------------------------------------------

OMX_ERRORTYPE SVXCameraExecutingProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  // Does the camera's share of a message first and leaves disables, state changes and the rest to
  // the root procedure at the end. Buffer messages are dealt with completely here and do not reach
  // the root.
  SVXCameraPrivate* p = Priv(h);
  switch (msg->type & 0xFFu) {
    case SVX_MSG_FillBuf:
      if (!Arrive(h, p, msg)) return OMX_ErrorOverflow;
      // The buffer has been accepted and stays queued; after a failed frame no new one is
      // requested until the camera has been stopped.
      if (p->cameraMode == SVX_CAMERA_MODE_FAILED) return OMX_ErrorTimeout;
      // One arriving buffer starts one pass. The component's thread waits for the frame inside it,
      // so commands sent meanwhile are not handled before the frame or its time-out.
      return RunPass(h);
    case SVX_MSG_EmptyBuf:
      RefuseInput(h, msg);
      return OMX_ErrorNotImplemented;
    case SVX_MSG_PortDisable:
      // Queued buffers of the ports going away come back empty.
      for (OMX_U32 port = 0; port < 2; ++port) {
        // Just the two output ports are emptied here. The root afterwards completes the disable,
        // for any addressed port that has no buffers left.
        if (msg->param != OMX_ALL && msg->param != port) continue;
        OMX_BUFFERHEADERTYPE* b = nullptr;
        while (Take(p, port, &b)) SVXRootFillBufferDone(h, b);
      }
      break;
    case SVX_MSG_SetState:
      if (StateCommand(msg, OMX_StateIdle) || StateCommand(msg, OMX_StatePause)) {
        // Must be noted before StopCamera, which overwrites the mode that tells a recording was
        // running.
        if (p->cameraMode == SVX_CAMERA_MODE_RECORDING) p->recordingPaused = 1;
        const OMX_U8 mode = p->cameraMode;
        // A camera in still or stopped mode is left as it is. The failed mode is included, which
        // makes Idle and Pause the way to recover after a time-out.
        if (mode == SVX_CAMERA_MODE_VIEWFINDER || mode == SVX_CAMERA_MODE_RECORDING ||
            mode == SVX_CAMERA_MODE_PROCESSING || mode == SVX_CAMERA_MODE_FAILED) {
          OMX_ERRORTYPE err =
              StopCamera(p, "SVX_CAMERA_INFO: SVXCameraExecutingProc -- stop capture\r\n");
          // The client learns of a failed stop, but the transition still goes on in the root.
          if (err != OMX_ErrorNone) SVXRootSendEvent(h, OMX_EventError, err, 0, nullptr);
        }
        if (StateCommand(msg, OMX_StatePause))
          OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                         "SVXCameraExecutingProc -- (OMX_StatePause) Time %d\r\n",
                         static_cast<int>(Now()));
      }
      break;
    default:
      break;
  }
  // Called last, so the camera no longer writes into buffers when the root flushes the ports on
  // the way to Idle.
  return p->pRootExecutingProc(h, msg);
}

OMX_ERRORTYPE SVXCameraPausedProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  SVXCameraPrivate* p = Priv(h);
  switch (msg->type & 0xFFu) {
    case SVX_MSG_FillBuf:
      // The result can be ignored, because on an overflow Arrive has already sent the event and
      // returned the buffer. Accepted buffers wait for the return to Executing.
      Arrive(h, p, msg);
      return OMX_ErrorNone;
    case SVX_MSG_EmptyBuf:
      RefuseInput(h, msg);
      return OMX_ErrorNotImplemented;
    default:
      break;
  }
  // The root goes first here, unlike in Executing: only after it has made the transition can
  // state_ show whether the component really resumed.
  OMX_ERRORTYPE err = p->pRootPausedProc(h, msg);
  if (!StateCommand(msg, OMX_StateExecuting) || p->state_ != OMX_StateExecuting) return err;
  const OMX_U32 now = Now();
  if (p->bCapturing == OMX_TRUE) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVXCameraPausedProc -- (OMX_StateExecuting): Time:%d \r\n",
                   static_cast<int>(now));
    const OMX_U32 delta = now - p->nCapLastTime;
    p->nCapTimeBase += delta;
    OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                   "SVXCameraPausedProc -- (OMX_StateExecuting): nCapDeltaTimestamp:%d \r\n",
                   static_cast<int>(delta));
  } else if (p->recordingPaused != 0) {
    const OMX_U32 delta = now - p->nVfLastTime;
    p->nVfTimeBase += delta;
    OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                   "SVXCameraPausedProc -- (OMX_StateExecuting): nPrevDeltaTimestamp:%d r\n",
                   static_cast<int>(delta));
    p->cameraMode = SVX_CAMERA_MODE_VIEWFINDER;
  }
  // Buffers that were queued during the pause will not be announced by another message, so they
  // are worked off now. The loop has to end on any error, NotReady included: that pass puts its
  // buffers back, and the queues would never become empty.
  while (p->state_ == OMX_StateExecuting && p->cameraMode != SVX_CAMERA_MODE_FAILED &&
         (Queued(p, 0) || Queued(p, 1))) {
    if (RunPass(h) != OMX_ErrorNone) break;
  }
  return err;
}

// ---- Parameters
// ------------------------------------------------------------------------------------

namespace {

// Writes the definition a port has before the client changes anything. Ports outside the video
// domain get only the common fields.
void SetPortDefaults(SVXCameraPrivate* p, OMX_U32 port, OMX_DIRTYPE dir, OMX_PORTDOMAINTYPE domain,
                     OMX_U8 code, SVXHalCamSize size) {
  OMX_PARAM_PORTDEFINITIONTYPE& d = Def(p, port);
  d.nSize = sizeof d;
  d.nPortIndex = port;
  d.eDir = dir;
  d.eDomain = domain;
  // An enabled port counts in SVXRootLoaded2Idle, so the component reaches Idle only when this
  // port has its buffers or the client has disabled it.
  d.bEnabled = OMX_TRUE;
  d.nBufferCountActual = 1;
  d.nBufferCountMin = 1;
  // Stays 0 until the client sets a port definition or a port format, which compute it.
  d.nBufferSize = 0;
  if (domain != OMX_PortDomainVideo) return;
  // The fallback for a code that has no table row: no compression and an unused colour.
  SVXCameraFormatPair pair{0, OMX_COLOR_FormatUnused};
  SVXCameraGetOmxFormat(code, &pair);
  d.format.video.eCompressionFormat = static_cast<OMX_VIDEO_CODINGTYPE>(pair.compression);
  d.format.video.eColorFormat = pair.color;
  d.format.video.nFrameWidth = size.width;
  d.format.video.nFrameHeight = size.height;
  d.format.video.nStride = static_cast<OMX_S32>(size.width);
  d.format.video.nSliceHeight = size.height;
  // Output and frame size start out equal, so the picture fills the buffer and PaintIfSmaller has
  // nothing to paint.
  p->sPortCfg[port].nOutWidth = size.width;
  p->sPortCfg[port].nOutHeight = size.height;
}

// Codes without an OMX equivalent leave no gap, because the count moves on only after a successful
// lookup: known, unknown, known gives two pairs. At most SVX_CAMERA_PAIRS are kept. The result is
// both what clients can list and what they may select.
void FillPairs(SVXCameraPortCfg* cfg, const OMX_U8* codes, OMX_U32 count) {
  cfg->nPairs = 0;
  for (OMX_U32 i = 0; i < count && cfg->nPairs < SVX_CAMERA_PAIRS; ++i)
    if (SVXCameraGetOmxFormat(codes[i], &cfg->sPairs[cfg->nPairs])) ++cfg->nPairs;
}

bool HasPair(const SVXCameraPortCfg& cfg, OMX_U32 compression, OMX_COLOR_FORMATTYPE color) {
  for (OMX_U32 i = 0; i < cfg.nPairs; ++i)
    if (cfg.sPairs[i].compression == compression && cfg.sPairs[i].color == color) return true;
  return false;
}

bool Loaded(SVXCameraPrivate* p) { return p->state_ == OMX_StateLoaded; }
// Settings that shape buffers may change only while no buffers are in use for them, that is in
// Loaded or on a disabled port.
bool LoadedOrDisabled(SVXCameraPrivate* p, OMX_U32 port) {
  return Loaded(p) || Def(p, port).bEnabled == OMX_FALSE;
}

// Paints a buffer black in the port's colour format.
void SVXCameraInitMemory(SVXCameraPrivate* p, OMX_U32 port, OMX_U8* data, OMX_U32 size) {
  const OMX_VIDEO_PORTDEFINITIONTYPE& v = Def(p, port).format.video;
  switch (v.eColorFormat) {
    case OMX_COLOR_FormatYUV420Planar:
    case OMX_COLOR_FormatYUV420PackedPlanar:
    case OMX_COLOR_FormatYUV420SemiPlanar:
    case OMX_COLOR_FormatYUV420PackedSemiPlanar: {
      OMX_U32 luma = v.nFrameWidth * v.nFrameHeight;
      // Without this limit a buffer smaller than one luma plane would make size - luma wrap round
      // in the second memset.
      if (luma > size) luma = size;
      // Black is luma 16 with chroma 128, not all zeros, which would show as green. For 320 by 240
      // that is 76800 bytes of 16 followed by chroma up to the end of the buffer.
      std::memset(data, 16, luma);
      std::memset(data + luma, 128, size - luma);
      break;
    }
    case OMX_COLOR_FormatYCbYCr:
    case OMX_COLOR_FormatCbYCrY: {
      const bool lumaFirst = v.eColorFormat == OMX_COLOR_FormatYCbYCr;
      // Luma and chroma bytes alternate: with YCbYCr the even positions get 16 and the odd ones
      // 128, with CbYCrY it is the other way round.
      for (OMX_U32 i = 0; i < size; ++i) data[i] = (i % 2 == 0) == lumaFirst ? 16 : 128;
      break;
    }
    default:
      break;
  }
}

// When the picture does not match the frame, part of the buffer may never be written by the
// camera, and this gives it a defined black. Any difference in size triggers it, not just a
// smaller picture. It happens once, when the buffer is registered.
void PaintIfSmaller(SVXCameraPrivate* p, OMX_U32 port, OMX_BUFFERHEADERTYPE* hdr) {
  if (port > 1 || hdr == nullptr) return;
  const OMX_VIDEO_PORTDEFINITIONTYPE& v = Def(p, port).format.video;
  if (v.nFrameWidth != p->sPortCfg[port].nOutWidth ||
      v.nFrameHeight != p->sPortCfg[port].nOutHeight)
    SVXCameraInitMemory(p, port, hdr->pBuffer, hdr->nAllocLen);
}

// The root has to succeed first, as it provides the header whose memory is painted. For buffers
// supplied by the client this overwrites their contents.
OMX_ERRORTYPE SVXCameraUseBuffer(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE** pp, OMX_U32 port,
                                 OMX_PTR app, OMX_U32 size, OMX_U8* buffer) {
  SVXCameraPrivate* p = Priv(h);
  OMX_ERRORTYPE err = p->pRootUseBuffer(h, pp, port, app, size, buffer);
  if (err == OMX_ErrorNone) PaintIfSmaller(p, port, *pp);
  return err;
}

OMX_ERRORTYPE SVXCameraAllocateBuffer(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE** pp, OMX_U32 port,
                                      OMX_PTR app, OMX_U32 size) {
  SVXCameraPrivate* p = Priv(h);
  OMX_ERRORTYPE err = p->pRootAllocateBuffer(h, pp, port, app, size);
  if (err == OMX_ErrorNone) PaintIfSmaller(p, port, *pp);
  return err;
}

OMX_ERRORTYPE SVXCameraSetEXIFInfoProperty(SVXCameraPrivate* p,
                                           OMXEXIFFilePropertyListsItem_t* list) {
  OMX_U32 count = 0;
  char* text = SVXExifBuildText(list, SVX_CAMERA_EXIF_EXTRA, &count);
  // A list that yields no text counts as a shortage of memory, and the driver keeps the header it
  // had.
  if (list != nullptr && text == nullptr) return OMX_ErrorInsufficientResources;
  OMX_ERRORTYPE err = Cam("SVXCameraSetEXIFInfoProperty", p->pHal->SetExifHeader, count,
                          static_cast<const char*>(text));
  // Released as soon as the call returns, so the driver must not hold on to the pointer.
  OMX_OSAL_Free(text);
  return err == OMX_ErrorNone ? OMX_ErrorNone : OMX_ErrorBadParameter;
}

OMX_ERRORTYPE SVXCameraSetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR data) {
  SVXCameraPrivate* p = Priv(h);
  if (data == nullptr) return OMX_ErrorBadParameter;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamPortDefinition: {
      auto* in = static_cast<OMX_PARAM_PORTDEFINITIONTYPE*>(data);
      if (in->nPortIndex >= SVX_CAMERA_PORTS) return OMX_ErrorNoMore;
      if (!LoadedOrDisabled(p, in->nPortIndex)) return OMX_ErrorIncorrectStateOperation;
      OMX_PARAM_PORTDEFINITIONTYPE& d = Def(p, in->nPortIndex);
      // What the root keeps of the port is not the client's to change.
      const OMX_PARAM_PORTDEFINITIONTYPE kept = d;
      // The whole record is taken over and the protected fields are then put back one by one.
      // Another field that clients must not change has to be added to that list.
      d = *in;
      d.nPortIndex = kept.nPortIndex;
      d.eDir = kept.eDir;
      d.eDomain = kept.eDomain;
      d.bEnabled = kept.bEnabled;
      d.bPopulated = kept.bPopulated;
      if (in->nPortIndex < 2) {
        // The size follows from dimensions and colour; the client's own figure counts only for
        // formats without a formula.
        d.nBufferSize =
            SVXCameraGetBufferSize(d.format.video.nFrameWidth, d.format.video.nFrameHeight,
                                   d.format.video.eColorFormat, in->nBufferSize);
        // Setting a port definition also resets the output size to the frame size. A client that
        // wants a smaller picture must therefore set OMX_IndexParamCommonOutputSize afterwards.
        p->sPortCfg[in->nPortIndex].nOutWidth = d.format.video.nFrameWidth;
        p->sPortCfg[in->nPortIndex].nOutHeight = d.format.video.nFrameHeight;
      }
      return OMX_ErrorNone;
    }
    case OMX_IndexParamQFactor: {
      auto* q = static_cast<OMX_IMAGE_PARAM_QFACTORTYPE*>(data);
      if (q->nPortIndex != 1) return OMX_ErrorBadPortIndex;
      if (Cam("SVXCameraSetImageQuality", p->pHal->SetImageQuality, q->nQFactor & 0xFFu) !=
          OMX_ErrorNone)
        return OMX_ErrorBadParameter;
      // Stored only after the driver has accepted it; Still passes this value along with the first
      // shot.
      p->nQuality = q->nQFactor;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamVideoPortFormat: {
      auto* f = static_cast<OMX_VIDEO_PARAM_PORTFORMATTYPE*>(data);
      if (f->nPortIndex > 1) return OMX_ErrorBadParameter;
      if (!LoadedOrDisabled(p, f->nPortIndex)) return OMX_ErrorIncorrectStateOperation;
      const OMX_U32 compression = static_cast<OMX_U32>(f->eCompressionFormat);
      // Only pairs the current sensor listed in its capabilities are accepted; SVXCameraLoadSensor
      // fills that list.
      if (!HasPair(p->sPortCfg[f->nPortIndex], compression, f->eColorFormat))
        return OMX_ErrorUnsupportedSetting;
      OMX_PARAM_PORTDEFINITIONTYPE& d = Def(p, f->nPortIndex);
      d.format.video.eCompressionFormat = f->eCompressionFormat;
      d.format.video.eColorFormat = f->eColorFormat;
      // The bytes per pixel change with the colour: 640 by 480 goes from 460800 in YUV 4:2:0 to
      // 614400 in YCbYCr.
      d.nBufferSize = SVXCameraGetBufferSize(
          d.format.video.nFrameWidth, d.format.video.nFrameHeight, f->eColorFormat, d.nBufferSize);
      return OMX_ErrorNone;
    }
    case OMX_IndexParamCommonSensorMode: {
      auto* m = static_cast<OMX_PARAM_SENSORMODETYPE*>(data);
      if (m->nPortIndex != OMX_ALL) return OMX_ErrorNoMore;
      // Carries the one-shot flag that sends the next capture to Still, and the frame size that
      // InOut passes on as the sensor's.
      p->sSensorMode = *m;
      return OMX_ErrorNone;
    }
    case OMX_IndexSetEXIFFileProperty:
      return SVXCameraSetEXIFInfoProperty(p, static_cast<OMXEXIFFilePropertyListsItem_t*>(data));
    case OMX_IndexParamThumbnail: {
      auto* t = static_cast<OMX_PARAM_THUMBNAILZV*>(data);
      if (t->nPortIndex != 1) {
        OMX_OSAL_Trace(OMX_TRACE_ERROR,
                       "SVX_CAMERA_ERR: SVXCameraSetParameter -- thumbnail on port %u\r\n",
                       static_cast<unsigned>(t->nPortIndex));
        return OMX_ErrorBadPortIndex;
      }
      // JPEG thumbnails are refused, and RGB565 needs a buffer from the client. A YUV format
      // without a buffer passes, and Still then leaves the thumbnail out.
      if ((t->format == OMX_THUMBNAIL_FORMAT_RGB565 && t->buffer == nullptr) ||
          t->format == OMX_THUMBNAIL_FORMAT_JPEG) {
        OMX_OSAL_Trace(OMX_TRACE_ERROR,
                       "SVX_CAMERA_ERR: SVXCameraSetParameter -- unsupported thumbnail format\r\n");
        return OMX_ErrorBadParameter;
      }
      // The buffer inside the record still belongs to the client and must stay valid for as long
      // as stills may be taken with this setting.
      p->sThumbnail = *t;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamSensorSelect: {
      auto* s = static_cast<OMX_PARAM_SENSORSELECTTYPEZV*>(data);
      // A change of sensor powers the old one off and resets the port definitions, so it is
      // allowed only in Loaded and with the camera stopped.
      if (!Loaded(p) || p->cameraMode != SVX_CAMERA_MODE_STOPPED)
        return OMX_ErrorIncorrectStateOperation;
      if (s->nID != OMX_SENSOR_PRIMARY && s->nID != OMX_SENSOR_SECONDARY)
        return OMX_ErrorBadParameter;
      // Choosing the current sensor again must not reset the ports, so it returns before the load.
      if (s->nID == p->nSensor) return OMX_ErrorNone;
      return SVXCameraLoadSensor(h, s->nID);
    }
    case OMX_IndexParamCommonOutputSize: {
      auto* s = static_cast<OMX_FRAMESIZETYPE*>(data);
      if (s->nPortIndex > 1) return OMX_ErrorBadPortIndex;
      // Changes the picture's size but not the frame's. The camera takes it over at its next
      // start, and buffers registered from now on are painted black if the two differ.
      p->sPortCfg[s->nPortIndex].nOutWidth = s->nWidth;
      p->sPortCfg[s->nPortIndex].nOutHeight = s->nHeight;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamRawCaptureEnable: {
      auto* r = static_cast<OMX_PARAM_RAWCAPTURETYPEZV*>(data);
      if (r->nPortIndex > 1) return OMX_ErrorBadPortIndex;
      p->bRawCapture = r->bEnable;
      return OMX_ErrorNone;
    }
    default:
      return p->pRootSetParameter(h, nIndex, data);
  }
}

OMX_ERRORTYPE SVXCameraGetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR data) {
  SVXCameraPrivate* p = Priv(h);
  if (data == nullptr) return OMX_ErrorBadParameter;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamVideoInit:
    case OMX_IndexParamOtherInit: {
      auto* ports = static_cast<OMX_PORT_PARAM_TYPE*>(data);
      const bool video = nIndex == OMX_IndexParamVideoInit;
      ports->nPorts = video ? SVX_CAMERA_PORTS : 1;
      ports->nStartPortNumber = video ? 0 : 2;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamPortDefinition: {
      auto* d = static_cast<OMX_PARAM_PORTDEFINITIONTYPE*>(data);
      if (d->nPortIndex >= SVX_CAMERA_PORTS) return OMX_ErrorNoMore;
      *d = Def(p, d->nPortIndex);
      return OMX_ErrorNone;
    }
    case OMX_IndexParamQFactor: {
      auto* q = static_cast<OMX_IMAGE_PARAM_QFACTORTYPE*>(data);
      if (q->nPortIndex != 1) return OMX_ErrorBadPortIndex;
      q->nQFactor = p->nQuality;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamVideoPortFormat: {
      auto* f = static_cast<OMX_VIDEO_PARAM_PORTFORMATTYPE*>(data);
      if (f->nPortIndex > 1) return OMX_ErrorBadParameter;
      const SVXCameraPortCfg& cfg = p->sPortCfg[f->nPortIndex];
      // A client lists the formats by counting nIndex up from 0 until it gets OMX_ErrorNoMore.
      if (f->nIndex >= cfg.nPairs) return OMX_ErrorNoMore;
      f->eCompressionFormat = static_cast<OMX_VIDEO_CODINGTYPE>(cfg.sPairs[f->nIndex].compression);
      f->eColorFormat = cfg.sPairs[f->nIndex].color;
      // Comes from the port's definition, so it is the same for each pair listed.
      f->xFramerate = Def(p, f->nPortIndex).format.video.xFramerate;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamCommonSensorMode:
      *static_cast<OMX_PARAM_SENSORMODETYPE*>(data) = p->sSensorMode;
      return OMX_ErrorNone;
    case OMX_IndexParamThumbnail: {
      auto* t = static_cast<OMX_PARAM_THUMBNAILZV*>(data);
      if (t->nPortIndex != 1) return OMX_ErrorBadPortIndex;
      *t = p->sThumbnail;
      t->nPortIndex = 1;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamSensorSelect:
      static_cast<OMX_PARAM_SENSORSELECTTYPEZV*>(data)->nID = p->nSensor;
      return OMX_ErrorNone;
    case OMX_IndexParamCommonOutputSize: {
      auto* s = static_cast<OMX_FRAMESIZETYPE*>(data);
      if (s->nPortIndex > 1) return OMX_ErrorBadPortIndex;
      s->nWidth = p->sPortCfg[s->nPortIndex].nOutWidth;
      s->nHeight = p->sPortCfg[s->nPortIndex].nOutHeight;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamRawCaptureEnable: {
      auto* r = static_cast<OMX_PARAM_RAWCAPTURETYPEZV*>(data);
      if (r->nPortIndex > 1) return OMX_ErrorBadPortIndex;
      r->bEnable = p->bRawCapture;
      return OMX_ErrorNone;
    }
    default:
      return p->pRootGetParameter(h, nIndex, data);
  }
}

// ---- Configurations
// ------------------------------------------------------------------------------

OMX_U32 WhiteBalanceCode(OMX_WHITEBALCONTROLTYPE wb) {
  // Translates to the driver's own numbering, which does not follow the order of the OMX values.
  // Automatic balance has no case and goes with the other unlisted values to 1.
  switch (wb) {
    case OMX_WhiteBalControlOff:
      return 0;
    case OMX_WhiteBalControlSunLight:
      return 6;
    case OMX_WhiteBalControlCloudy:
      return 7;
    case OMX_WhiteBalControlShade:
      return 8;
    case OMX_WhiteBalControlTungsten:
      return 2;
    case OMX_WhiteBalControlFluorescent:
      return 4;
    case OMX_WhiteBalControlIncandescent:
      return 3;
    case OMX_WhiteBalControlFlash:
      return 5;
    case OMX_WhiteBalControlHorizon:
      return 9;
    default:
      return 1;
  }
}

// Builds the driver's record from the OMX one. Metering and sensitivity are translated into codes;
// the remaining fields are passed on unchanged.
SVX_HAL_CAM_EXPOSURE ExposureSetting(const OMX_CONFIG_EXPOSUREVALUETYPE& e) {
  SVX_HAL_CAM_EXPOSURE s{};
  switch (e.eMetering) {
    case OMX_MeteringModeAverage:
      s.metering = 3;
      break;
    case OMX_MeteringModeSpot:
      s.metering = 1;
      break;
    case OMX_MeteringModeMatrix:
      s.metering = 2;
      break;
    default:
      s.metering = 0;
      break;
  }
  // Automatic sensitivity gives 0 whatever nSensitivity says. Otherwise the value is rounded up to
  // the next step: 100 gives 1, 150 gives 2, 400 gives 3 and 800 gives 4.
  if (e.bAutoSensitivity == OMX_TRUE)
    s.sensitivity = 0;
  else
    s.sensitivity = e.nSensitivity <= 100   ? 1
                    : e.nSensitivity <= 200 ? 2
                    : e.nSensitivity <= 400 ? 3
                                            : 4;
  s.evCompensation = e.xEVCompensation;
  s.aperture = e.nApertureFNumber;
  s.autoAperture = e.bAutoAperture;
  s.shutter = e.nShutterSpeedMsec;
  s.autoShutter = e.bAutoShutterSpeed;
  s.autoSensitivity = e.bAutoSensitivity;
  return s;
}

OMX_ERRORTYPE SetVideoProcessing(SVXCameraPrivate* p, OMX_CONFIG_CAMERAVIDEOPROCESSINGTYPEZV* v) {
  if (v->nPortIndex == 0) return OMX_ErrorNotImplemented;
  if (v->nPortIndex != 1) return OMX_ErrorBadPortIndex;
  // Disabling only clears the flag; the next preview pass then sees another mode and restarts the
  // camera without the second picture.
  if (v->bEnable != OMX_TRUE) {
    p->sVideoProc.bEnable = OMX_FALSE;
    return OMX_ErrorNone;
  }
  // Processing reads the configuration in each pass, so it cannot be swapped while enabled; the
  // client has to disable first.
  if (p->sVideoProc.bEnable == OMX_TRUE) return OMX_ErrorInvalidState;
  const OMX_COLOR_FORMATTYPE f = v->cfg.fmt;
  if ((f != OMX_COLOR_FormatYUV420Planar && f != OMX_COLOR_FormatYUV420SemiPlanar &&
       f != OMX_COLOR_FormatYCbYCr) ||
      v->cfg.nBufCnt == 0 || v->cfg.pBuf == nullptr)
    return OMX_ErrorBadParameter;
  // Copies the record, but the array behind pBuf and the buffers in it remain the client's and
  // must last while processing is enabled.
  p->sVideoProc = *v;
  p->nProcIndex = 0;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXCameraSetConfig(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR data) {
  SVXCameraPrivate* p = Priv(h);
  if (data == nullptr) return OMX_ErrorBadParameter;
  const OMX_U32 index = static_cast<OMX_U32>(nIndex);
  switch (index) {
    case OMX_IndexConfigCapturing: {
      const OMX_BOOL on = static_cast<OMX_CONFIG_BOOLEANTYPE*>(data)->bEnabled;
      // A new recording or still starts its capture time stamps at 0; one
      // resumed after a pause goes on from where it stopped.
      if (on == OMX_TRUE && p->bCapturing != OMX_TRUE && p->recordingPaused == 0)
        p->nCapTimeBase = p->nCapLastTime = Now();
      p->bCapturing = on;
      return OMX_ErrorNone;
    }
    case OMX_IndexAutoPauseAfterCapture:
      // Read by Still after each picture, to send the component to Pause by itself.
      p->bAutoPause = static_cast<OMX_CONFIG_BOOLEANTYPE*>(data)->bEnabled;
      return OMX_ErrorNone;
    case OMX_IndexConfigCameraVideoProcessing:
      return SetVideoProcessing(p, static_cast<OMX_CONFIG_CAMERAVIDEOPROCESSINGTYPEZV*>(data));
    default:
      break;
  }
  // Every other record begins with nSize, nVersion and nPortIndex.
  struct Head {
    OMX_U32 nSize;
    OMX_VERSIONTYPE nVersion;
    OMX_U32 nPortIndex;
  };
  // Has to name the same indexes as the cases of the switch below: an index missing here goes to
  // the root and never reaches its case.
  const bool known =
      index == OMX_IndexConfigCommonBrightness || index == OMX_IndexConfigCommonContrast ||
      index == OMX_IndexConfigCommonSaturation || index == OMX_IndexConfigCommonGamma ||
      index == OMX_IndexConfigCommonSharpness || index == OMX_IndexConfigCommonRotate ||
      index == OMX_IndexConfigCommonMirror || index == OMX_IndexConfigSceneMode ||
      index == OMX_IndexConfigCommonWhiteBalance || index == OMX_IndexConfigCommonExposure ||
      index == OMX_IndexConfigCommonExposureValue || index == OMX_IndexConfigDigitalEffect ||
      index == OMX_IndexConfigCommonDigitalZoom || index == OMX_IndexConfigDigitalZoomStepNumber ||
      index == OMX_IndexConfigDigitalZoomStep || index == OMX_IndexConfigFlashControl ||
      index == OMX_IndexConfigFocusControl || index == OMX_IndexConfigCommonFocusRegion;
  if (!known) return p->pRootSetConfig(h, nIndex, data);
  // These settings belong to the whole camera and not to a port, hence OMX_ALL is required.
  if (static_cast<Head*>(data)->nPortIndex != OMX_ALL) return OMX_ErrorNoMore;
  if (p->pHal == nullptr) return OMX_ErrorUndefined;
  const SVX_HAL_CAMERA_FUNC_TABLE& t = *p->pHal;
  OMX_ERRORTYPE err = OMX_ErrorNone;
  switch (index) {
    case OMX_IndexConfigCommonBrightness: {
      auto* c = static_cast<OMX_CONFIG_BRIGHTNESSTYPE*>(data);
      // The cases below follow one pattern: the driver is asked first and the value is stored only
      // if it agreed, so that SVXCameraGetConfig reports the last accepted setting.
      err = Cam("SVXCameraSetBrightness", t.SetBrightness, static_cast<OMX_S32>(c->nBrightness));
      if (err == OMX_ErrorNone) p->nBrightness = c->nBrightness;
      break;
    }
    case OMX_IndexConfigCommonContrast: {
      auto* c = static_cast<OMX_CONFIG_CONTRASTTYPE*>(data);
      err = Cam("SVXCameraSetContrast", t.SetConstrast, c->nContrast);
      if (err == OMX_ErrorNone) p->nContrast = c->nContrast;
      break;
    }
    case OMX_IndexConfigCommonSaturation: {
      auto* c = static_cast<OMX_CONFIG_SATURATIONTYPE*>(data);
      err = Cam("SVXCameraSetSaturation", t.SetSaturation, c->nSaturation);
      if (err == OMX_ErrorNone) p->nSaturation = c->nSaturation;
      break;
    }
    case OMX_IndexConfigCommonGamma: {
      auto* c = static_cast<OMX_CONFIG_GAMMATYPE*>(data);
      err = Cam("SVXCameraSetGamma", t.SetGamma, c->nGamma);
      if (err == OMX_ErrorNone) p->nGamma = c->nGamma;
      break;
    }
    case OMX_IndexConfigCommonSharpness: {
      auto* c = static_cast<OMX_CONFIG_SHARPNESSTYPEZV*>(data);
      err = Cam("SVXCameraSetSharpness", t.SetSharpness, c->nSharpness);
      if (err == OMX_ErrorNone) p->nSharpness = c->nSharpness;
      break;
    }
    case OMX_IndexConfigCommonRotate: {
      auto* c = static_cast<OMX_CONFIG_ROTATIONTYPE*>(data);
      // 90, 180 and 270 degrees become 1, 2 and 3; any other angle, 0 included, is sent as 0.
      const OMX_U32 mode = c->nRotation == 90    ? 1
                           : c->nRotation == 180 ? 2
                           : c->nRotation == 270 ? 3
                                                 : 0;
      err = Cam("SVXCameraSetRotation", t.SetRotationMode, mode);
      if (err == OMX_ErrorNone) p->nRotation = c->nRotation;
      break;
    }
    case OMX_IndexConfigCommonMirror: {
      auto* c = static_cast<OMX_CONFIG_MIRRORTYPE*>(data);
      const OMX_U32 mode = c->eMirror >= 1 && c->eMirror <= 3 ? c->eMirror : 0;
      err = Cam("SVXCameraSetMirror", t.SetMirrorMode, mode);
      if (err == OMX_ErrorNone) p->eMirror = c->eMirror;
      break;
    }
    case OMX_IndexConfigSceneMode: {
      // The table has no scene operation; the mirror operation records it.
      auto* c = static_cast<OMX_CONFIG_SCENEMODETYPEZV*>(data);
      const OMX_U32 scene = c->nSceneMode >= 1 && c->nSceneMode <= 5 ? c->nSceneMode : 0;
      err = Cam("SVXCameraSetSceneMode", t.SetMirrorMode, scene);
      if (err == OMX_ErrorNone) p->nScene = c->nSceneMode;
      break;
    }
    case OMX_IndexConfigCommonWhiteBalance: {
      auto* c = static_cast<OMX_CONFIG_WHITEBALCONTROLTYPE*>(data);
      err = Cam("SVXCameraSetWhiteBalance", t.SetWhiteBalanceMode,
                WhiteBalanceCode(c->eWhiteBalControl));
      if (err == OMX_ErrorNone) p->eWhiteBalance = c->eWhiteBalControl;
      break;
    }
    case OMX_IndexConfigCommonExposure: {
      auto* c = static_cast<OMX_CONFIG_EXPOSURECONTROLTYPE*>(data);
      const OMX_U32 e = c->eExposureControl;
      // The values 0 and 2 to 9 pass unchanged; anything else is sent as 1.
      err = Cam("SVXCameraSetExposure", t.SetExposureMode, e == 0 || (e >= 2 && e <= 9) ? e : 1u);
      if (err == OMX_ErrorNone) p->eExposure = c->eExposureControl;
      break;
    }
    case OMX_IndexConfigCommonExposureValue: {
      auto* c = static_cast<OMX_CONFIG_EXPOSUREVALUETYPE*>(data);
      const SVX_HAL_CAM_EXPOSURE s = ExposureSetting(*c);
      err = Cam("SVXCameraSetExposureValue", t.SetExposureSetting, &s);
      if (err == OMX_ErrorNone) p->sExposureValue = *c;
      break;
    }
    case OMX_IndexConfigDigitalEffect: {
      auto* c = static_cast<OMX_CONFIG_DIGITALEFFECTTYPEZV*>(data);
      err = Cam("SVXCameraSetEffect", t.SetImageEffect, SVXCameraGetHalImgEffMode(c->nEffect));
      if (err == OMX_ErrorNone) p->nEffect = c->nEffect;
      break;
    }
    case OMX_IndexConfigCommonDigitalZoom: {
      auto* c = static_cast<OMX_CONFIG_SCALEFACTORTYPE*>(data);
      err = Cam("SVXCameraSetZoom", t.SetDigitalZoomFactor, static_cast<OMX_U32>(c->xWidth),
                static_cast<OMX_U32>(c->xHeight));
      if (err == OMX_ErrorNone) p->sZoom = *c;
      break;
    }
    case OMX_IndexConfigDigitalZoomStepNumber: {
      auto* c = static_cast<OMX_CONFIG_CAMERADIGITALZOOMTOTALSTEPNUMZV*>(data);
      err = Cam("SVXCameraSetZoomStepNumber", t.SetDigitalZoomStepNumber, c->nTotalZoomSteps);
      if (err == OMX_ErrorNone) {
        p->nZoomSteps = c->nTotalZoomSteps;
        // The old step has no meaning on a scale with another number of steps, so the record
        // starts again at 0.
        p->nZoomStep = 0;
      }
      break;
    }
    case OMX_IndexConfigDigitalZoomStep: {
      auto* c = static_cast<OMX_CONFIG_CAMERADIGITALZOOMCURRENTSTEPNUMZV*>(data);
      // The limit is inclusive: with 10 steps set, 0 to 10 are accepted. The step number must
      // therefore be set before a step is chosen.
      if (c->nCurrentStep > p->nZoomSteps) return OMX_ErrorBadParameter;
      err = Cam("SVXCameraSetZoomStep", t.SetDigitalZoomStep, c->nCurrentStep);
      if (err == OMX_ErrorNone) p->nZoomStep = c->nCurrentStep;
      break;
    }
    case OMX_IndexConfigFlashControl: {
      auto* c = static_cast<OMX_IMAGE_PARAM_FLASHCONTROLTYPE*>(data);
      err = Cam("SVXCameraSetFlash", t.SetFlashMode, static_cast<OMX_U32>(c->eFlashControl));
      if (err == OMX_ErrorNone) p->eFlash = c->eFlashControl;
      break;
    }
    case OMX_IndexConfigFocusControl: {
      auto* c = static_cast<OMX_IMAGE_CONFIG_FOCUSCONTROLTYPE*>(data);
      err = Cam("SVXCameraSetFocusControl", t.SetFocusControl,
                static_cast<OMX_U32>(c->eFocusControl), c->nFocusSteps, c->nFocusStepIndex);
      if (err == OMX_ErrorNone) p->sFocusControl = *c;
      break;
    }
    case OMX_IndexConfigCommonFocusRegion: {
      auto* c = static_cast<OMX_CONFIG_FOCUSREGIONTYPE*>(data);
      // The order of this list is the order of the driver's region array, and SVXCameraGetConfig
      // lists its status flags in the same order. The nine entries must cover
      // SVX_HAL_CAM_FOCUS_REGIONS.
      const OMX_BOOL flags[] = {c->bCenter,   c->bLeft,       c->bRight,
                                c->bTop,      c->bBottom,     c->bTopLeft,
                                c->bTopRight, c->bBottomLeft, c->bBottomRight};
      OMX_U8 region[SVX_HAL_CAM_FOCUS_REGIONS];
      for (OMX_U32 i = 0; i < SVX_HAL_CAM_FOCUS_REGIONS; ++i)
        region[i] = flags[i] == OMX_TRUE ? 1 : 0;
      err = Cam("SVXCameraSetFocusRegion", t.SetFocusRegion, static_cast<const OMX_U8*>(region));
      if (err == OMX_ErrorNone) p->sFocusRegion = *c;
      break;
    }
    default:
      break;
  }
  return err;
}

OMX_ERRORTYPE SVXCameraGetConfig(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR data) {
  SVXCameraPrivate* p = Priv(h);
  if (data == nullptr) return OMX_ErrorBadParameter;
  const OMX_U32 index = static_cast<OMX_U32>(nIndex);
  switch (index) {
    case OMX_IndexConfigCapturing:
      static_cast<OMX_CONFIG_BOOLEANTYPE*>(data)->bEnabled = p->bCapturing;
      return OMX_ErrorNone;
    case OMX_IndexAutoPauseAfterCapture:
      static_cast<OMX_CONFIG_BOOLEANTYPE*>(data)->bEnabled = p->bAutoPause;
      return OMX_ErrorNone;
    case OMX_IndexConfigCameraVideoProcessing: {
      auto* v = static_cast<OMX_CONFIG_CAMERAVIDEOPROCESSINGTYPEZV*>(data);
      if (v->nPortIndex == 0) return OMX_ErrorNotImplemented;
      if (v->nPortIndex != 1) return OMX_ErrorBadPortIndex;
      *v = p->sVideoProc;
      v->nPortIndex = 1;
      return OMX_ErrorNone;
    }
    case OMX_IndexConfigCommonFocusStatus: {
      auto* s = static_cast<OMX_PARAM_FOCUSSTATUSTYPE*>(data);
      // A table that cannot tell the focus status makes the index unsupported, which differs from
      // the OMX_ErrorHardware given when the query itself fails.
      if (p->pHal == nullptr || p->pHal->GetFocusStatus == nullptr)
        return OMX_ErrorUnsupportedIndex;
      OMX_U32 status = 0;
      OMX_U8 region[SVX_HAL_CAM_FOCUS_REGIONS] = {};
      if (Cam("SVXCameraGetFocusStatus", p->pHal->GetFocusStatus, &status, region) != OMX_ErrorNone)
        return OMX_ErrorHardware;
      s->eFocusStatus = static_cast<OMX_FOCUSSTATUSTYPE>(status);
      // Pointers to the separate status fields let one loop fill them; they stand in the order of
      // the regions in SVXCameraSetConfig.
      OMX_BOOL* flags[] = {&s->bCenterStatus,   &s->bLeftStatus,       &s->bRightStatus,
                           &s->bTopStatus,      &s->bBottomStatus,     &s->bTopLeftStatus,
                           &s->bTopRightStatus, &s->bBottomLeftStatus, &s->bBottomRightStatus};
      for (OMX_U32 i = 0; i < SVX_HAL_CAM_FOCUS_REGIONS; ++i)
        *flags[i] = region[i] != 0 ? OMX_TRUE : OMX_FALSE;
      return OMX_ErrorNone;
    }
    case OMX_IndexConfigFocusControl: {
      auto* c = static_cast<OMX_IMAGE_CONFIG_FOCUSCONTROLTYPE*>(data);
      if (c->nPortIndex != OMX_ALL) return OMX_ErrorNoMore;
      if (p->pHal == nullptr || p->pHal->GetFocusControl == nullptr)
        return OMX_ErrorUnsupportedIndex;
      // Asked from the driver each time and not taken from the stored sFocusControl, so the answer
      // shows what the camera has now.
      OMX_U32 mode = 0, steps = 0, stepIndex = 0;
      if (Cam("SVXCameraGetFocusControl", p->pHal->GetFocusControl, &mode, &steps, &stepIndex) !=
          OMX_ErrorNone)
        return OMX_ErrorHardware;
      c->eFocusControl = static_cast<OMX_IMAGE_FOCUSCONTROLTYPE>(mode);
      c->nFocusSteps = steps;
      c->nFocusStepIndex = stepIndex;
      return OMX_ErrorNone;
    }
    default:
      break;
  }
  struct Head {
    OMX_U32 nSize;
    OMX_VERSIONTYPE nVersion;
    OMX_U32 nPortIndex;
  };
  // Evaluated only within a case that knows the index, so data of an index meant for the root is
  // never read as a Head.
  auto port = [&] { return static_cast<Head*>(data)->nPortIndex; };
  switch (index) {
    case OMX_IndexConfigCommonBrightness:
      if (port() != OMX_ALL) return OMX_ErrorNoMore;
      // This and the settings below are answered from the stored values, without a call to the
      // driver.
      static_cast<OMX_CONFIG_BRIGHTNESSTYPE*>(data)->nBrightness = p->nBrightness;
      return OMX_ErrorNone;
    case OMX_IndexConfigCommonContrast:
      if (port() != OMX_ALL) return OMX_ErrorNoMore;
      static_cast<OMX_CONFIG_CONTRASTTYPE*>(data)->nContrast = p->nContrast;
      return OMX_ErrorNone;
    case OMX_IndexConfigCommonSaturation:
      if (port() != OMX_ALL) return OMX_ErrorNoMore;
      static_cast<OMX_CONFIG_SATURATIONTYPE*>(data)->nSaturation = p->nSaturation;
      return OMX_ErrorNone;
    case OMX_IndexConfigCommonGamma:
      if (port() != OMX_ALL) return OMX_ErrorNoMore;
      static_cast<OMX_CONFIG_GAMMATYPE*>(data)->nGamma = p->nGamma;
      return OMX_ErrorNone;
    case OMX_IndexConfigCommonSharpness:
      if (port() != OMX_ALL) return OMX_ErrorNoMore;
      static_cast<OMX_CONFIG_SHARPNESSTYPEZV*>(data)->nSharpness = p->nSharpness;
      return OMX_ErrorNone;
    case OMX_IndexConfigCommonRotate:
      if (port() != OMX_ALL) return OMX_ErrorNoMore;
      static_cast<OMX_CONFIG_ROTATIONTYPE*>(data)->nRotation = p->nRotation;
      return OMX_ErrorNone;
    case OMX_IndexConfigCommonMirror:
      if (port() != OMX_ALL) return OMX_ErrorNoMore;
      static_cast<OMX_CONFIG_MIRRORTYPE*>(data)->eMirror = p->eMirror;
      return OMX_ErrorNone;
    case OMX_IndexConfigSceneMode:
      if (port() != OMX_ALL) return OMX_ErrorNoMore;
      static_cast<OMX_CONFIG_SCENEMODETYPEZV*>(data)->nSceneMode = p->nScene;
      return OMX_ErrorNone;
    case OMX_IndexConfigCommonWhiteBalance:
      if (port() != OMX_ALL) return OMX_ErrorNoMore;
      static_cast<OMX_CONFIG_WHITEBALCONTROLTYPE*>(data)->eWhiteBalControl = p->eWhiteBalance;
      return OMX_ErrorNone;
    case OMX_IndexConfigCommonExposure:
      if (port() != OMX_ALL) return OMX_ErrorNoMore;
      static_cast<OMX_CONFIG_EXPOSURECONTROLTYPE*>(data)->eExposureControl = p->eExposure;
      return OMX_ErrorNone;
    case OMX_IndexConfigCommonExposureValue:
      if (port() != OMX_ALL) return OMX_ErrorNoMore;
      *static_cast<OMX_CONFIG_EXPOSUREVALUETYPE*>(data) = p->sExposureValue;
      return OMX_ErrorNone;
    case OMX_IndexConfigDigitalEffect:
      if (port() != OMX_ALL) return OMX_ErrorNoMore;
      static_cast<OMX_CONFIG_DIGITALEFFECTTYPEZV*>(data)->nEffect = p->nEffect;
      return OMX_ErrorNone;
    case OMX_IndexConfigCommonDigitalZoom:
      if (port() != OMX_ALL) return OMX_ErrorNoMore;
      *static_cast<OMX_CONFIG_SCALEFACTORTYPE*>(data) = p->sZoom;
      return OMX_ErrorNone;
    case OMX_IndexConfigDigitalZoomStepNumber:
      if (port() != OMX_ALL) return OMX_ErrorNoMore;
      static_cast<OMX_CONFIG_CAMERADIGITALZOOMTOTALSTEPNUMZV*>(data)->nTotalZoomSteps =
          p->nZoomSteps;
      return OMX_ErrorNone;
    case OMX_IndexConfigDigitalZoomStep:
      if (port() != OMX_ALL) return OMX_ErrorNoMore;
      static_cast<OMX_CONFIG_CAMERADIGITALZOOMCURRENTSTEPNUMZV*>(data)->nCurrentStep = p->nZoomStep;
      return OMX_ErrorNone;
    case OMX_IndexConfigFlashControl:
      if (port() != OMX_ALL) return OMX_ErrorNoMore;
      static_cast<OMX_IMAGE_PARAM_FLASHCONTROLTYPE*>(data)->eFlashControl = p->eFlash;
      return OMX_ErrorNone;
    case OMX_IndexConfigCommonFocusRegion:
      if (port() != OMX_ALL) return OMX_ErrorNoMore;
      *static_cast<OMX_CONFIG_FOCUSREGIONTYPE*>(data) = p->sFocusRegion;
      return OMX_ErrorNone;
    default:
      return p->pRootGetConfig(h, nIndex, data);
  }
}

}  // namespace

// ---- Creation and teardown
// -----------------------------------------------------------------------

OMX_ERRORTYPE SVXCameraLoadSensor(OMX_HANDLETYPE h, OMX_U32 sensor) {
  SVXCameraPrivate* p = Priv(h);
  // When sensors are switched, the old one is shut down in the reverse order of its start-up.
  // Failures are ignored here, as the old table is given up in any case.
  if (p->pHal != nullptr) {
    if (p->bPoweredOn == OMX_TRUE && p->pHal->PowerOff != nullptr) p->pHal->PowerOff();
    if (p->bInitialised == OMX_TRUE && p->pHal->DeInit != nullptr) p->pHal->DeInit();
    // Cleared at once, so that a failure further down does not lead SVXCameraPrivateDeinit to
    // power off a sensor that was never started.
    p->bPoweredOn = p->bInitialised = OMX_FALSE;
  }
  p->pHal = svx_hal_camera_get_func_table(sensor);
  p->nSensor = sensor;
  if (p->pHal == nullptr) return OMX_ErrorUndefined;
  if (Cam("SVXCameraGetCapability", p->pHal->GetCapability, &p->sCapability) != OMX_ErrorNone)
    return OMX_ErrorHardware;
  const SVX_HAL_CAM_CAPABILITY& cap = p->sCapability;
  p->sSensorMode.nSize = sizeof p->sSensorMode;
  p->sSensorMode.nPortIndex = OMX_ALL;
  p->sSensorMode.sFrameSize.nSize = sizeof p->sSensorMode.sFrameSize;
  p->sSensorMode.sFrameSize.nPortIndex = OMX_ALL;
  // The default viewfinder size also becomes the sensor's frame size, until the client sets a
  // sensor mode of its own.
  p->sSensorMode.sFrameSize.nWidth = cap.defaultVfSize.width;
  p->sSensorMode.sFrameSize.nHeight = cap.defaultVfSize.height;
  // Loading a sensor overwrites the definitions of all ports, so settings a client made for the
  // previous sensor are gone.
  SetPortDefaults(p, 0, OMX_DirOutput, OMX_PortDomainVideo, cap.defaultFormats[0],
                  cap.defaultVfSize);
  SetPortDefaults(p, 1, OMX_DirOutput, OMX_PortDomainVideo, cap.defaultFormats[1],
                  cap.defaultCapSize);
  SetPortDefaults(p, 2, OMX_DirInput, OMX_PortDomainOther, SVX_CAM_FMT_NONE, {0, 0});
  FillPairs(&p->sPortCfg[0], cap.vfFormats, cap.vfFormatCount);
  FillPairs(&p->sPortCfg[1], cap.capFormats, cap.capFormatCount);
  OMX_ERRORTYPE err = Cam("SVXCameraInit", p->pHal->Init);
  if (err != OMX_ErrorNone) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVX_CAMERA_ERROR: camera initialization failed. \r\n");
    return err;
  }
  // The two flags record how far the start-up came. If the power-on fails, SVXCameraPrivateDeinit
  // still undoes the initialisation and skips the power-off.
  p->bInitialised = OMX_TRUE;
  err = Cam("SVXCameraPowerOn", p->pHal->PowerOn);
  if (err != OMX_ErrorNone) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVX_CAMERA_ERROR: camera power on failed. \r\n");
    return err;
  }
  p->bPoweredOn = OMX_TRUE;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXCameraPrivateInit(OMX_HANDLETYPE h) {
  SVXCameraPrivate* p = Priv(h);
  p->sPortParam.nPorts = SVX_CAMERA_PORTS;
  p->sPortParam.nStartPortNumber = 0;
  // Both events exist before the sensor is loaded, as the frame callbacks signal them. An early
  // return here frees nothing; SVXCameraDestroy cleans up later.
  OMX_ERRORTYPE err = OMX_OSAL_EventCreate(&p->hVfEvent);
  if (err == OMX_ErrorNone) err = OMX_OSAL_EventCreate(&p->hCapEvent);
  if (err != OMX_ErrorNone) return err;
  err = SVXCameraLoadSensor(h, OMX_SENSOR_PRIMARY);
  if (err != OMX_ErrorNone) return err;
  p->eWhiteBalance = OMX_WhiteBalControlAuto;
  p->eExposure = OMX_ExposureControlAuto;
  // Zoom factors are 16.16 fixed-point numbers, so 0x10000 stands for 1.0, no zoom.
  p->sZoom = {sizeof p->sZoom, {}, OMX_ALL, 0x10000, 0x10000};
  p->sExposureValue.nSize = sizeof p->sExposureValue;
  p->sExposureValue.nPortIndex = OMX_ALL;
  p->sExposureValue.bAutoSensitivity = OMX_TRUE;
  p->sThumbnail.nSize = sizeof p->sThumbnail;
  p->sThumbnail.nPortIndex = 1;
  p->sThumbnail.format = OMX_THUMBNAIL_FORMAT_NONE;
  p->cameraMode = SVX_CAMERA_MODE_STOPPED;
  p->nFrameTimeout = SVX_CAMERA_FRAME_TIMEOUT;
  p->nVfTimeBase = p->nCapTimeBase = p->nVfLastTime = p->nCapLastTime = Now();
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXCameraPrivateDeinit(OMX_HANDLETYPE h) {
  SVXCameraPrivate* p = Priv(h);
  OMX_ERRORTYPE result = OMX_ErrorNone;
  if (p->pHal != nullptr) {
    const SVX_HAL_CAMERA_FUNC_TABLE& t = *p->pHal;
    if (p->cameraMode != SVX_CAMERA_MODE_STOPPED) {
      OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVXCameraPrivateDeinit -- stop camera\r\n");
      // An error is remembered but does not end the teardown, since the later steps must still
      // run. If several fail, the last error is the one returned.
      if (OMX_ERRORTYPE err = Cam("SVXCameraStop", t.Stop); err != OMX_ErrorNone) result = err;
      p->cameraMode = SVX_CAMERA_MODE_STOPPED;
    }
    if (p->bPoweredOn == OMX_TRUE) {
      OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVXCameraPrivateDeinit -- power off camera\r\n");
      if (OMX_ERRORTYPE err = Cam("SVXCameraPowerOff", t.PowerOff); err != OMX_ErrorNone)
        result = err;
      p->bPoweredOn = OMX_FALSE;
    }
    if (p->bInitialised == OMX_TRUE) {
      OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVXCameraPrivateDeinit -- de-initialise camera\r\n");
      if (OMX_ERRORTYPE err = Cam("SVXCameraDeInit", t.DeInit); err != OMX_ErrorNone) result = err;
      p->bInitialised = OMX_FALSE;
    }
    // Forget any EXIF header left for a capture that never came.
    if (t.SetExifHeader != nullptr) t.SetExifHeader(0, nullptr);
  }
  // Either event can be missing if SVXCameraPrivateInit failed part of the way.
  if (p->hVfEvent != nullptr) OMX_OSAL_EventDestroy(p->hVfEvent);
  if (p->hCapEvent != nullptr) OMX_OSAL_EventDestroy(p->hCapEvent);
  p->hVfEvent = p->hCapEvent = nullptr;
  SVXBaseFreePortsAndRoles(p);
  return result;
}

OMX_ERRORTYPE SVXCameraDestroy(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  // A second call, or one before a record was set, finds null and does nothing.
  if (comp->pComponentPrivate == nullptr) return OMX_ErrorNone;
  // The thread goes first, so that no pass runs while the sensor stops.
  SVXRootCompDestroy(h);
  const OMX_ERRORTYPE err = SVXCameraPrivateDeinit(h);
  // Cleared only if it still refers to this component, as another camera created later may have
  // taken it over.
  if (gSVXCameraComp == h) gSVXCameraComp = nullptr;
  OMX_OSAL_Free(comp->pComponentPrivate);
  comp->pComponentPrivate = nullptr;
  return err;
}

OMX_ERRORTYPE SVXCameraCreate(OMX_HANDLETYPE h) {
  if (h == nullptr) return OMX_ErrorBadParameter;
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  // Read before pComponentPrivate is replaced further down; SVXRootSetInfo still needs the slot.
  SVXCompSlot* slot = static_cast<SVXCompSlot*>(comp->pComponentPrivate);
  SVXCameraPrivate* p = static_cast<SVXCameraPrivate*>(OMX_OSAL_Malloc(sizeof(SVXCameraPrivate)));
  if (p == nullptr) return OMX_ErrorInsufficientResources;
  comp->pComponentPrivate = p;
  p->nPortRecordSize = sizeof(SVXRootPort);
  OMX_ERRORTYPE err = SVXRootSetInfo(slot, p);
  if (err == OMX_ErrorNone) err = SVXRootCompCreate(h);
  // Set before the error is looked at. From here on a failure returns without freeing anything,
  // and the caller releases the partly built component through this entry.
  comp->ComponentDeInit = SVXCameraDestroy;
  if (err != OMX_ErrorNone) return err;
  err = SVXBaseMakePorts(p, SVX_CAMERA_PORTS, static_cast<OMX_U32>(sizeof(SVXRootPort)));
  if (err != OMX_ErrorNone) return err;
  // The root's procedures are saved before they are replaced, because the camera's own end by
  // calling them. The Loaded, Idle and WaitForResources procedures stay the root's.
  p->pRootExecutingProc = p->pExecutingProc;
  p->pRootPausedProc = p->pPausedProc;
  p->pExecutingProc = SVXCameraExecutingProc;
  p->pPausedProc = SVXCameraPausedProc;
  // Set before the sensor is brought up, so that frame callbacks can find the component. With
  // several cameras the one created last receives the frames.
  gSVXCameraComp = h;
  err = SVXCameraPrivateInit(h);
  if (err != OMX_ErrorNone) return err;
  // The entry points are exchanged only after the sensor has come up. The originals must be saved
  // first: the new functions pass on to them what they do not handle, and saving afterwards would
  // make them call themselves.
  p->pRootGetParameter = comp->GetParameter;
  p->pRootSetParameter = comp->SetParameter;
  p->pRootGetConfig = comp->GetConfig;
  p->pRootSetConfig = comp->SetConfig;
  p->pRootUseBuffer = comp->UseBuffer;
  p->pRootAllocateBuffer = comp->AllocateBuffer;
  comp->GetParameter = SVXCameraGetParameter;
  comp->SetParameter = SVXCameraSetParameter;
  comp->GetConfig = SVXCameraGetConfig;
  comp->SetConfig = SVXCameraSetConfig;
  comp->UseBuffer = SVXCameraUseBuffer;
  comp->AllocateBuffer = SVXCameraAllocateBuffer;
  return OMX_ErrorNone;
}
