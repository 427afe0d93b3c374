// The frame API's video decoder (SVXFrameApi.h): one decoder component and
// one display component in Executing, sharing one picture memory (the
// decoder's output port and the display's input port use the same bytes),
// fed one coded frame per call and judged per picture; the display region;
// the rebuild of the shared memory when the decoder reports a new picture
// size; and the close that undoes whatever the open got done.
//
// Relies on the OpenMAX core, the OS layer's events and memory, the video
// decoder and display components.
#include <cstring>

#include "OMX_Component.h"
#include "OMX_OSAL.h"
#include "OMX_Video.h"
#include "SVXDisplay.h"
#include "SVXFrameApi.h"
#include "SVXSPCommon.h"

namespace {

// The region fields that every display set-up writes. The source rectangle is a separate bit
// (0x39C - 0x38C = 0x10), added only when a caller supplies one.
constexpr OMX_U16 kRegionSet = OMX_DISPLAY_SET_TRANSFORM | OMX_DISPLAY_SET_DEST_RECT |
                               OMX_DISPLAY_SET_NOASPECT | OMX_DISPLAY_SET_LAYER |
                               OMX_DISPLAY_SET_KEEPBUFFER;  // 0x38C
static_assert(kRegionSet == 0x38C && (kRegionSet | OMX_DISPLAY_SET_SRC_RECT) == 0x39C);

// The state of the one open decoder, shared by the calls and the component callbacks. It starts
// zeroed, and a null handle, header or memory pointer tells SVXSP_VideoDecode_Close that the open
// did not get that far.
struct SpDecoderInfo {
  OMX_HANDLETYPE inputDone;
  OMX_HANDLETYPE outputDone;
  OMX_HANDLETYPE decCmd;
  OMX_HANDLETYPE decoder;
  OMX_BUFFERHEADERTYPE* pInHdr;
  OMX_BUFFERHEADERTYPE* pOutHdr;
  OMX_U8* pInMem;
  OMX_U8* pOutMem;  // shared by the decoder's output and the display's input
  // Written by DecFillDone and returned by SVXSP_VideoDecode_Frame, which resets it before each
  // picture.
  OMX_ERRORTYPE frameError;
  OMX_HANDLETYPE dispInputDone;
  OMX_U32 reserved;
  OMX_HANDLETYPE dispCmd;
  OMX_HANDLETYPE display;
  OMX_BUFFERHEADERTYPE* pDispHdr;
  // Set once a display region has been applied; until then SVXSP_VideoDecode_Display_Latest_Frame
  // shows nothing.
  OMX_BOOL bDisplaySet;
  // Raised by DecEventHandler and taken down by SVXSP_VideoDecode_Frame just before it rebuilds
  // the picture memory.
  OMX_BOOL bPortSettingsChanged;
  OMX_U32 badFrames;
  OMX_U32 badFrameThreshold;
  OMX_U32 decInPort;  // P: the decoder's input port, P + 1 its output
  // The size given at open, replaced by the decoder's own after a successful rebuild.
  OMX_U32 width, height;
};

// The callbacks reach the record through this pointer and ignore the application pointer they are
// passed. Being non-null is also what marks a decoder as open.
SpDecoderInfo* gInfo = nullptr;

// Only signals and flags are set here. The rebuild for a new picture size is left to the frame
// call because it waits on `decCmd`, which this handler sets; run from here, it would wait for
// itself.
OMX_ERRORTYPE DecEventHandler(OMX_HANDLETYPE, OMX_PTR, OMX_EVENTTYPE e, OMX_U32 d1, OMX_U32 d2,
                              OMX_PTR) {
  if (gInfo == nullptr) return OMX_ErrorNone;
  if (SVXSPIsCmdDone(e, d1, d2)) OMX_OSAL_EventSet(gInfo->decCmd);
  // Only the output port matters: with an input port of 10, a change reported for port 11 raises
  // the flag and one for port 10 is ignored.
  if (e == OMX_EventPortSettingsChanged && d1 == gInfo->decInPort + 1) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "video_decoder_EventHandler Port Settings Changed!!!\r\n");
    gInfo->bPortSettingsChanged = OMX_TRUE;
  }
  return OMX_ErrorNone;
}

// The decoder has given the coded input buffer back, so `pInMem` may be written again.
OMX_ERRORTYPE DecEmptyDone(OMX_HANDLETYPE, OMX_PTR, OMX_BUFFERHEADERTYPE*) {
  if (gInfo != nullptr) OMX_OSAL_EventSet(gInfo->inputDone);
  return OMX_ErrorNone;
}

// Judges the picture: an empty one or a corrupt one counts as bad; the
// threshold-th bad one in a row makes an invalid stream and restarts the
// count.
OMX_ERRORTYPE DecFillDone(OMX_HANDLETYPE, OMX_PTR, OMX_BUFFERHEADERTYPE* hdr) {
  SpDecoderInfo* info = gInfo;
  if (info == nullptr) return OMX_ErrorNone;
  if (hdr->nFilledLen == 0) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "video_decoder_FillBufferDone size 0\r\n");
    info->frameError = static_cast<OMX_ERRORTYPE>(OMX_ErrorNoFrameAvailable);
    ++info->badFrames;
  } else if (hdr->nFlags & OMX_BUFFERFLAG_DATACORRUPT) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "video_decoder_FillBufferDone frame corrupt\r\n");
    info->frameError = OMX_ErrorMbErrorsInFrame;
    ++info->badFrames;
  } else {
    // A good picture leaves `frameError` at the OMX_ErrorNone the frame call stored, and breaks
    // any run of bad ones.
    info->badFrames = 0;
  }
  // With a threshold of 3, two bad pictures report their own errors and the third reports
  // OMX_ErrorInvalidVideoBitstream instead. The count then returns to 0, so three more bad ones
  // are needed for the next such report.
  if (info->badFrames >= info->badFrameThreshold) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "video_decoder_FillBufferDone: invalid stream threshold %d reached\r\n",
                   (int)info->badFrameThreshold);
    info->frameError = static_cast<OMX_ERRORTYPE>(OMX_ErrorInvalidVideoBitstream);
    info->badFrames = 0;
  }
  // Signalled last, so that the error and the count are settled before the waiting frame call
  // reads them.
  OMX_OSAL_EventSet(info->outputDone);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE DispEventHandler(OMX_HANDLETYPE, OMX_PTR, OMX_EVENTTYPE e, OMX_U32 d1, OMX_U32 d2,
                               OMX_PTR) {
  if (gInfo != nullptr && SVXSPIsCmdDone(e, d1, d2)) OMX_OSAL_EventSet(gInfo->dispCmd);
  return OMX_ErrorNone;
}

// The display has finished with the shared picture memory for this frame.
OMX_ERRORTYPE DispEmptyDone(OMX_HANDLETYPE, OMX_PTR, OMX_BUFFERHEADERTYPE*) {
  if (gInfo != nullptr) OMX_OSAL_EventSet(gInfo->dispInputDone);
  return OMX_ErrorNone;
}

OMX_CALLBACKTYPE kDecCallbacks = {DecEventHandler, DecEmptyDone, DecFillDone};
OMX_CALLBACKTYPE kDispCallbacks = {DispEventHandler, DispEmptyDone, nullptr};

// Traces the OpenMAX code and replaces it with OMX_ErrorUndefined, so callers see the precise code
// only in the trace. `text` must hold exactly one conversion, for an unsigned value.
OMX_ERRORTYPE Fail(const char* text, OMX_ERRORTYPE err) {
  OMX_OSAL_Trace(OMX_TRACE_ERROR, text, (unsigned)err);
  return OMX_ErrorUndefined;
}

// One buffer of width x height on a port (and for a picture port, the
// semi-planar 4:2:0 layout with stride = width).
OMX_ERRORTYPE SetVideoPort(OMX_HANDLETYPE h, OMX_U32 port, OMX_U32 w, OMX_U32 ht, bool picture) {
  OMX_PARAM_PORTDEFINITIONTYPE def;
  // The port's current definition is read first so that the fields not set below go back
  // unchanged.
  OMX_ERRORTYPE err = SVXSPGetPortDef(h, port, &def);
  if (err != OMX_ErrorNone) return err;
  def.nBufferCountActual = 1;
  def.format.video.nFrameWidth = w;
  def.format.video.nFrameHeight = ht;
  if (picture) {
    def.format.video.nStride = (OMX_S32)w;
    def.format.video.nSliceHeight = ht;
    def.format.video.eColorFormat = OMX_COLOR_FormatYUV420SemiPlanar;
    // 4:2:0 takes one byte of luma a pixel plus half as much chroma: 176 x 144 gives 25344 * 3 / 2
    // = 38016 bytes. An input port keeps the buffer size the component reported.
    def.nBufferSize = w * ht * 3 / 2;
  }
  return OMX_SetParameter(h, OMX_IndexParamPortDefinition, &def);
}

// Takes both components from nothing to Executing and returns at the first failure without undoing
// anything. What was obtained stays in `info` for SVXSP_VideoDecode_Close.
OMX_ERRORTYPE OpenComponents(SpDecoderInfo* info, const SP_VIDEO_PARAM_T* vp,
                             const SP_DISP_PARAM_T* dp) {
  OMX_ERRORTYPE err = OMX_Init();
  if (err != OMX_ErrorNone) return Fail("video_decoder: OMX_Init() failed (0x%x)\n", err);
  // The events must exist before the handles, since the callbacks registered with the handles set
  // them.
  if (!SVXSPCreateEvents({&info->inputDone, &info->outputDone, &info->decCmd, &info->dispInputDone,
                          &info->dispCmd}))
    return OMX_ErrorUndefined;
  err = OMX_GetHandle(&info->decoder, const_cast<char*>("OMX.zoze.video_decoder"), info,
                      &kDecCallbacks);
  if (err != OMX_ErrorNone) return Fail("video_decoder: OMX_GetHandle() failed (0x%x)\n", err);
  err = OMX_GetHandle(&info->display, const_cast<char*>("OMX.zoze.display"), info, &kDispCallbacks);
  if (err != OMX_ErrorNone) return Fail("display: OMX_GetHandle() failed (0x%x)\n", err);

  OMX_PORT_PARAM_TYPE ports;
  SVXSPInitStruct(&ports);
  err = OMX_GetParameter(info->decoder, OMX_IndexParamVideoInit, &ports);
  if (err != OMX_ErrorNone) return Fail("video_decoder: OMX_GetParameter() failed (0x%x)\n", err);
  // The component tells its own first port number; the output port is taken as the next one.
  info->decInPort = ports.nStartPortNumber;
  OMX_VIDEO_CODINGTYPE coding;
  switch (vp->codec_type) {
    case SP_VIDEO_H263:
      coding = OMX_VIDEO_CodingH263;
      break;
    case SP_VIDEO_MPEG4:
      coding = OMX_VIDEO_CodingMPEG4;
      break;
    case SP_VIDEO_H264:
      coding = OMX_VIDEO_CodingAVC;
      break;
    // An unknown codec ends the open before any state change is requested or buffer allocated.
    default:
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "video_decoder: unsupported type\n");
      return OMX_ErrorUndefined;
  }
  OMX_VIDEO_PARAM_PORTFORMATTYPE format;
  SVXSPInitStruct(&format);
  format.nPortIndex = info->decInPort;
  // Reading the format first keeps its other fields; only the compression format is replaced.
  err = OMX_GetParameter(info->decoder, OMX_IndexParamVideoPortFormat, &format);
  if (err == OMX_ErrorNone) {
    format.eCompressionFormat = coding;
    err = OMX_SetParameter(info->decoder, OMX_IndexParamVideoPortFormat, &format);
  }
  if (err != OMX_ErrorNone) return Fail("video_decoder: OMX_SetParameter() failed (0x%x)\n", err);
  err = SetVideoPort(info->decoder, info->decInPort, vp->width, vp->height, false);
  if (err == OMX_ErrorNone)
    err = SetVideoPort(info->decoder, info->decInPort + 1, vp->width, vp->height, true);
  if (err != OMX_ErrorNone) return Fail("video_decoder: OMX_SetParameter() failed (0x%x)\n", err);
  // The display's input port gets the same size and layout as the decoder's output, which is what
  // lets both use one block of memory.
  err = SetVideoPort(info->display, 0, vp->width, vp->height, true);
  if (err != OMX_ErrorNone) return Fail("display: OMX_SetParameter() failed (0x%x)\n", err);

  // The region is optional here. Without it `bDisplaySet` stays false and nothing is shown until
  // SVXSP_VideoDecode_Display_Config succeeds.
  if (dp != nullptr) {
    // The source rectangle covers the whole picture, in the 16-bit units of the display region.
    const OMX_S16 src[4] = {0, 0, (OMX_S16)vp->width, (OMX_S16)vp->height};
    err = SVXSP_SetDisplayConfig(info->display, src, dp);
    if (err != OMX_ErrorNone) return Fail("display: OMX_SetConfig() failed (0x%x)\n", err);
    info->bDisplaySet = OMX_TRUE;
  }

  // Both moves to Idle are only requested here. OpenMAX completes them once the enabled ports have
  // their buffers, so the waits come after the OMX_UseBuffer calls below; waiting here would never
  // end.
  err = SVXSPSetState(info->decoder, OMX_StateIdle);
  if (err != OMX_ErrorNone) return Fail("video_decoder: OMX_SendCommand() failed (0x%x)\n", err);
  err = SVXSPSetState(info->display, OMX_StateIdle);
  if (err != OMX_ErrorNone) return Fail("display: OMX_SendCommand() failed (0x%x)\n", err);
  info->pInMem = static_cast<OMX_U8*>(OMX_OSAL_Malloc(SP_VIDEO_INPUT_BYTES));
  // OMX_UseBuffer makes a header around memory that this code still owns, so header and memory are
  // released separately at close.
  if (info->pInMem == nullptr ||
      OMX_UseBuffer(info->decoder, &info->pInHdr, info->decInPort, nullptr, SP_VIDEO_INPUT_BYTES,
                    info->pInMem) != OMX_ErrorNone) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "video_decoder: cannot allocate input buffer\n");
    return OMX_ErrorUndefined;
  }
  // Must match the buffer size SetVideoPort gave both picture ports.
  const OMX_U32 picture = vp->width * vp->height * 3 / 2;
  info->pOutMem = static_cast<OMX_U8*>(OMX_OSAL_Malloc(picture));
  if (info->pOutMem == nullptr || OMX_UseBuffer(info->decoder, &info->pOutHdr, info->decInPort + 1,
                                                nullptr, picture, info->pOutMem) != OMX_ErrorNone) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "video_decoder: cannot allocate output buffer\n");
    return OMX_ErrorUndefined;
  }
  // The display gets its own header on the decoder's output memory, so a decoded picture is shown
  // without a copy. Two headers point at the block, but it is freed once.
  if (OMX_UseBuffer(info->display, &info->pDispHdr, 0, nullptr, picture, info->pOutMem) !=
      OMX_ErrorNone) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "display: cannot use the decoder's output buffer\n");
    return OMX_ErrorUndefined;
  }
  // With all buffers supplied the moves to Idle can finish. Both must be done before Executing is
  // requested.
  SVXSPWait(info->decCmd);
  SVXSPWait(info->dispCmd);
  err = SVXSPSetState(info->decoder, OMX_StateExecuting);
  if (err != OMX_ErrorNone) return Fail("video_decoder: OMX_SendCommand() failed (0x%x)\n", err);
  err = SVXSPSetState(info->display, OMX_StateExecuting);
  if (err != OMX_ErrorNone) return Fail("display: OMX_SendCommand() failed (0x%x)\n", err);
  // Returning only after both are Executing means the first frame call can hand over buffers at
  // once.
  SVXSPWait(info->decCmd);
  SVXSPWait(info->dispCmd);
  return OMX_ErrorNone;
}

// A new picture size: the shared memory is rebuilt at the decoder's new
// output size and given to both ports again.
OMX_ERRORTYPE DecPortSettingsChanged(SpDecoderInfo* info) {
  const OMX_U32 out = info->decInPort + 1;
  // The display lets go first, because its header points into the memory freed below. A port
  // disable completes only when the port's buffer has been freed, hence the order of command,
  // OMX_FreeBuffer, then wait.
  OMX_ERRORTYPE err = OMX_SendCommand(info->display, OMX_CommandPortDisable, 0, nullptr);
  if (err != OMX_ErrorNone) return err;
  OMX_FreeBuffer(info->display, 0, info->pDispHdr);
  info->pDispHdr = nullptr;
  SVXSPWait(info->dispCmd);
  err = OMX_SendCommand(info->decoder, OMX_CommandPortDisable, out, nullptr);
  if (err != OMX_ErrorNone) return err;
  OMX_FreeBuffer(info->decoder, out, info->pOutHdr);
  info->pOutHdr = nullptr;
  // Neither component has a header on the old memory any more, so it can go. Clearing the pointer
  // keeps the close from freeing it again if a later step fails.
  OMX_OSAL_Free(info->pOutMem);
  info->pOutMem = nullptr;
  SVXSPWait(info->decCmd);

  OMX_PARAM_PORTDEFINITIONTYPE dec;
  // With its output port disabled, the decoder is asked for the definition it now wants.
  err = SVXSPGetPortDef(info->decoder, out, &dec);
  if (err != OMX_ErrorNone) return err;
  // Sized by the decoder's own figure and not by width * height * 3 / 2, as its stride and slice
  // height may be larger than the picture.
  info->pOutMem = static_cast<OMX_U8*>(OMX_OSAL_Malloc(dec.nBufferSize));
  if (info->pOutMem == nullptr) return OMX_ErrorInsufficientResources;
  OMX_PARAM_PORTDEFINITIONTYPE disp;
  err = SVXSPGetPortDef(info->display, 0, &disp);
  if (err != OMX_ErrorNone) return err;
  disp.format.video.nFrameWidth = dec.format.video.nFrameWidth;
  disp.format.video.nFrameHeight = dec.format.video.nFrameHeight;
  // Stride and slice height are copied as well as the size, so that the display finds the rows and
  // the chroma plane where the decoder puts them.
  disp.format.video.nStride = dec.format.video.nStride;
  disp.format.video.nSliceHeight = dec.format.video.nSliceHeight;
  disp.nBufferSize = dec.nBufferSize;
  err = OMX_SetParameter(info->display, OMX_IndexParamPortDefinition, &disp);
  if (err != OMX_ErrorNone) return err;
  // The enable mirrors the disable: it completes once the port has its buffer, so OMX_UseBuffer
  // comes between the command and the wait.
  err = OMX_SendCommand(info->display, OMX_CommandPortEnable, 0, nullptr);
  if (err != OMX_ErrorNone) return err;
  err = OMX_UseBuffer(info->display, &info->pDispHdr, 0, nullptr, dec.nBufferSize, info->pOutMem);
  if (err != OMX_ErrorNone) return err;
  SVXSPWait(info->dispCmd);
  err = OMX_SendCommand(info->decoder, OMX_CommandPortEnable, out, nullptr);
  if (err != OMX_ErrorNone) return err;
  err = OMX_UseBuffer(info->decoder, &info->pOutHdr, out, nullptr, dec.nBufferSize, info->pOutMem);
  if (err != OMX_ErrorNone) return err;
  SVXSPWait(info->decCmd);
  // Recorded only after both ports are running on the new memory.
  info->width = dec.format.video.nFrameWidth;
  info->height = dec.format.video.nFrameHeight;
  return OMX_ErrorNone;
}

// Opens nothing: it fetches the current record for the public calls. `err` is written only when
// there is none, so callers set it beforehand.
SpDecoderInfo* Open(OMX_ERRORTYPE* err) {
  if (gInfo == nullptr) *err = OMX_ErrorInvalidState;
  return gInfo;
}

}  // namespace

// Applies position, size, layer and rotation to a display component. It uses only its arguments,
// so it works with or without an open decoder.
OMX_ERRORTYPE SVXSP_SetDisplayConfig(OMX_HANDLETYPE display, const OMX_S16* srcRect,
                                     const SP_DISP_PARAM_T* dp) {
  if (display == nullptr || dp == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXSP_SetDisplayConfig: disp comp %x, disp param %x\r\n",
                   (unsigned)(uintptr_t)display, (unsigned)(uintptr_t)dp);
    return OMX_ErrorBadParameter;
  }
  // Maps the caller's rotate type to the display's transform value: type 1 selects 6. The entries
  // are one byte each, so the sizeof below is also their number, and type 4 is refused.
  static constexpr OMX_U8 kTransform[] = {0, 6, 3, 5};
  if (dp->rotate_type >= sizeof kTransform) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXSP_SetDisplayConfig: invalid rotate type %d\r\n",
                   (int)dp->rotate_type);
    return OMX_ErrorBadParameter;
  }
  OMX_CONFIG_DISPLAYREGIONTYPE r;
  SVXSPInitStruct(&r);
  // The mask names the fields the write applies. With no source rectangle its bit stays out, so a
  // later change of position does not disturb the source set at open.
  r.set = srcRect != nullptr ? (kRegionSet | OMX_DISPLAY_SET_SRC_RECT) : kRegionSet;
  // The current region is read first, and the fields below are then replaced in it.
  OMX_ERRORTYPE err = OMX_GetConfig(display, OMX_IndexConfigDisplayRegion, &r);
  if (err != OMX_ErrorNone) return err;
  r.transform = kTransform[dp->rotate_type];
  r.dest_rect = {(OMX_S16)dp->start_x, (OMX_S16)dp->start_y, (OMX_S16)dp->width,
                 (OMX_S16)dp->height};
  r.layer = dp->layer;
  r.noaspect = 0;
  r.keepBuffer = 0;
  if (srcRect != nullptr) r.src_rect = {srcRect[0], srcRect[1], srcRect[2], srcRect[3]};
  return OMX_SetConfig(display, OMX_IndexConfigDisplayRegion, &r);
}

// Allows one decoder at a time. After a failure past the allocation the record still exists, so
// SVXSP_VideoDecode_Close must be called before another open can succeed.
OMX_ERRORTYPE SVXSP_VideoDecode_Open(const SP_VIDEO_PARAM_T* vp, const SP_DISP_PARAM_T* dp) {
  if (gInfo != nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "video_decoder: decoder already exists! (0x%x)\n",
                   (unsigned)(uintptr_t)gInfo);
    return OMX_ErrorUndefined;
  }
  if (vp == nullptr) return OMX_ErrorBadParameter;
  gInfo = static_cast<SpDecoderInfo*>(OMX_OSAL_Malloc(sizeof(SpDecoderInfo)));
  if (gInfo == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "video_decoder: Unable to allocate info structure!\n");
    return OMX_ErrorDynamicResourcesUnavailable;
  }
  // The close depends on this zeroing to tell what was never created.
  std::memset(gInfo, 0, sizeof *gInfo);
  gInfo->badFrameThreshold = SP_VIDEO_BAD_FRAME_THRESHOLD;
  gInfo->width = vp->width;
  gInfo->height = vp->height;
  // A failure leaves the record for SVXSP_VideoDecode_Close to release.
  return OpenComponents(gInfo, vp, dp);
}

// Decodes synchronously: one coded buffer goes in, one picture buffer goes out, and the call
// returns after both have come back. The result is DecFillDone's judgement of the picture, unless
// a buffer could not be handed over.
OMX_ERRORTYPE SVXSP_VideoDecode_Frame(const uint8_t* data, uint32_t length, uint32_t* consumed) {
  OMX_ERRORTYPE err = OMX_ErrorNone;
  SpDecoderInfo* info = Open(&err);
  if (info == nullptr) return err;
  // The headers are missing after an open that failed early, or after a rebuild that stopped
  // halfway.
  if (info->pInHdr == nullptr || info->pOutHdr == nullptr) return OMX_ErrorNotReady;
  // Null data is accepted with a length of 0, which submits an empty buffer. The upper limit keeps
  // the copy inside `pInMem`.
  if ((data == nullptr && length > 0) || length > info->pInHdr->nAllocLen)
    return OMX_ErrorBadParameter;
  if (length > 0) std::memcpy(info->pInMem, data, length);
  info->pInHdr->nFilledLen = length;
  info->pInHdr->nOffset = 0;
  info->pOutHdr->nFilledLen = 0;
  info->pOutHdr->nOffset = 0;
  info->pOutHdr->nFlags = 0;
  // Reset before the buffers are handed over, since DecFillDone may run as soon as the decoder has
  // them.
  info->frameError = OMX_ErrorNone;
  err = OMX_EmptyThisBuffer(info->decoder, info->pInHdr);
  if (err != OMX_ErrorNone)
    return Fail("video_decoder: OMX_EmptyThisBuffer() failed (0x%x)\n", err);
  err = OMX_FillThisBuffer(info->decoder, info->pOutHdr);
  if (err != OMX_ErrorNone) {
    // Returning earlier would let the next call write `pInMem` while the decoder still reads it,
    // and would leave this signal to satisfy that call's wait.
    SVXSPWait(info->inputDone);  // the input still comes back
    return Fail("video_decoder: OMX_FillThisBuffer() failed (0x%x)\n", err);
  }
  SVXSPWait(info->inputDone);
  SVXSPWait(info->outputDone);
  // Both buffers are back by now, so the ports can be disabled and the memory replaced. A failed
  // rebuild is only traced; the call still returns the picture's own result.
  if (info->bPortSettingsChanged) {
    info->bPortSettingsChanged = OMX_FALSE;
    err = DecPortSettingsChanged(info);
    if (err != OMX_ErrorNone)
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "video_decoder: DecPortSettingsChanged() failed (0x%x)\n",
                     (unsigned)err);
  }
  // The decoder leaves the count of unread bytes in `nFilledLen`: 1000 bytes given with 200 left
  // over makes 800 consumed.
  if (consumed != nullptr) *consumed = length - info->pInHdr->nFilledLen;
  return info->frameError;
}

OMX_ERRORTYPE SVXSP_VideoDecode_GetLastFrame(uint8_t* dest, uint32_t length) {
  OMX_ERRORTYPE err = OMX_ErrorNone;
  SpDecoderInfo* info = Open(&err);
  if (info == nullptr) return err;
  if (dest == nullptr || length == 0) return OMX_ErrorBadParameter;
  if (info->pOutHdr == nullptr) return OMX_ErrorNotReady;
  // Copies the smaller of the buffer and the destination, going by the allocated size and not the
  // filled length. With a 38016-byte buffer, a 50000-byte destination receives 38016 bytes, and a
  // 10000-byte one the first 10000.
  const OMX_U32 n = info->pOutHdr->nAllocLen < length ? info->pOutHdr->nAllocLen : length;
  std::memcpy(dest, info->pOutMem, n);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXSP_VideoDecode_Display_Config(const SP_DISP_PARAM_T* dp) {
  OMX_ERRORTYPE err = OMX_ErrorNone;
  SpDecoderInfo* info = Open(&err);
  if (info == nullptr) return err;
  if (dp == nullptr) return OMX_ErrorBadParameter;
  if (info->display == nullptr) return OMX_ErrorNotReady;
  // The null source rectangle leaves the source area alone and changes only where and how the
  // picture appears.
  err = SVXSP_SetDisplayConfig(info->display, nullptr, dp);
  if (err == OMX_ErrorNone) info->bDisplaySet = OMX_TRUE;
  return err;
}

// Shows the caller's picture, or with null `data` the one the decoder last left in the shared
// memory. Before a region is set it traces, shows nothing and still returns OMX_ErrorNone.
OMX_ERRORTYPE SVXSP_VideoDecode_Display_Latest_Frame(const uint8_t* data, uint32_t length) {
  OMX_ERRORTYPE err = OMX_ErrorNone;
  SpDecoderInfo* info = Open(&err);
  if (info == nullptr) return err;
  if (!info->bDisplaySet) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                   "SVXSP_VideoDecode_Display_Latest_Frame display not set yet!\n");
    return OMX_ErrorNone;
  }
  if (info->pDispHdr == nullptr || info->pOutHdr == nullptr) return OMX_ErrorNotReady;
  if (data != nullptr) {
    // Both headers were made with the same size, so the decoder header's limit holds for the
    // display too.
    if (length > info->pOutHdr->nAllocLen) {
      OMX_OSAL_Trace(OMX_TRACE_ERROR,
                     "SVXSP_VideoDecode_Display_Latest_Frame input buffer is larger than display "
                     "buffer can handle %d %d!\n",
                     (int)length, (int)info->pOutHdr->nAllocLen);
      return OMX_ErrorBadParameter;
    }
    // This overwrites the decoder's last picture, so SVXSP_VideoDecode_GetLastFrame returns these
    // bytes until the next decode.
    std::memcpy(info->pOutMem, data, length);
    info->pDispHdr->nOffset = 0;
    info->pDispHdr->nFilledLen = length;
  } else {
    info->pDispHdr->nOffset = 0;
    // The picture is already in place; only its length has to be carried from the decoder's header
    // to the display's.
    info->pDispHdr->nFilledLen = info->pOutHdr->nFilledLen;
  }
  info->pDispHdr->nFlags = 0;
  err = OMX_EmptyThisBuffer(info->display, info->pDispHdr);
  if (err != OMX_ErrorNone) return err;
  // Waiting until the display returns the buffer keeps the next decode from writing into a picture
  // still in use.
  SVXSPWait(info->dispInputDone);
  return OMX_ErrorNone;
}

// Works after a complete or a partial open. It goes on past component failures, which are traced,
// and returns OMX_ErrorNone whenever there was a record to close.
OMX_ERRORTYPE SVXSP_VideoDecode_Close() {
  SpDecoderInfo* info = gInfo;
  if (info == nullptr) return OMX_ErrorInvalidState;
  // If the open failed before the port number was read this is 0, which does no harm because the
  // headers are then null and skipped.
  const OMX_U32 p = info->decInPort;
  SVXSPCloseComponent(info->decoder, info->decCmd, "video_decoder",
                      {{p, &info->pInHdr}, {p + 1, &info->pOutHdr}});
  SVXSPCloseComponent(info->display, info->dispCmd, "display", {{0, &info->pDispHdr}});
  // The memory goes only after both components have given up the headers that point into it.
  if (info->pInMem != nullptr) OMX_OSAL_Free(info->pInMem);
  if (info->pOutMem != nullptr) OMX_OSAL_Free(info->pOutMem);
  SVXSPDestroyEvents(
      {&info->inputDone, &info->outputDone, &info->decCmd, &info->dispInputDone, &info->dispCmd});
  if (info->decoder != nullptr && OMX_FreeHandle(info->decoder) != OMX_ErrorNone)
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "video_decoder: OMX_FreeHandle() failed\n");
  if (info->display != nullptr && OMX_FreeHandle(info->display) != OMX_ErrorNone)
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "display: OMX_FreeHandle() failed\n");
  OMX_Deinit();
  // Cleared before the record is freed, so the callbacks' null checks do not lead to released
  // memory. It also lets the next open through.
  gInfo = nullptr;
  OMX_OSAL_Free(info);
  return OMX_ErrorNone;
}
