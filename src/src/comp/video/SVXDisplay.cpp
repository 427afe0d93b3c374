// The display sink (SVXDisplay.h): creation over display 0, the display
// region, the port parameters, the buffer scheduling of Executing and
// Paused with the held buffer, showing a frame through the display object
// or the screen manager, and hiding it.
#include "SVXDisplay.h"

#include <cstring>

#include "SVXPostProcessor.h"
#include "camkit/CamKit.h"
#include "chipkit/KitSync.h"
#include "display.h"
#include "display_obj.h"
#include "dispman.h"

namespace {

constexpr uint32_t kActivityWaitTicks = 5000;
constexpr DOBJ_OBJ_TYPE_T kObjectTypeMode1 = 18;  // the object type of display mode 1

SVXDisplayPrivate* Priv(OMX_HANDLETYPE h) {
  return static_cast<SVXDisplayPrivate*>(SVXRootPriv(h));
}
char* Mime(const char* text) { return const_cast<char*>(text); }

bool Display32(const DISPLAY_T* d) { return d != nullptr && d->type == VC_IMAGE_RGBA32; }

// The display object's image type of a colour format; 0 for none. The
// display objects know no ARGB1555 (their type 4 is semi-planar 4:2:0), so
// such frames are refused rather than shown as YUV.
DOBJ_IMAGE_TYPE_T ObjectType(OMX_COLOR_FORMATTYPE c) {
  switch (c) {
    case OMX_COLOR_Format16bitRGB565:
      return DOBJ_IMAGE_RGB565;
    case OMX_COLOR_Format32bitARGB8888:
      return DOBJ_IMAGE_RGBA32;
    case OMX_COLOR_FormatYUV420Planar:
    case OMX_COLOR_FormatYUV420PackedPlanar:
      return DOBJ_IMAGE_YUV420;
    case OMX_COLOR_FormatYUV420SemiPlanar:
    case OMX_COLOR_FormatYUV420PackedSemiPlanar:
      return DOBJ_IMAGE_YUV420_SEMIPLANAR;
    case OMX_COLOR_FormatYCbYCr:
      return DOBJ_IMAGE_YUV422_INTERLEAVED;
    default:
      return 0;
  }
}

OMX_DISPLAYRECTTYPE WholeDisplay(const DISPLAY_T* d) {
  if (d == nullptr) return {0, 0, 0, 0};
  return {0, 0, OMX_S16(d->width), OMX_S16(d->height)};
}

void MarkFrameShown() {
  Mutex_t m = static_cast<Mutex_t>(dispman_video_activity.mutex);
  if (m == nullptr ||
      OSMUTEX_ObtainDebug(m, kActivityWaitTicks, __FILE__, __LINE__) != OSSTATUS_SUCCESS)
    return;
  dispman_video_activity.frame_shown = 1;
  OSMUTEX_ReleaseDebug(m, __FILE__, __LINE__);
}

void ReturnHeld(OMX_HANDLETYPE h, SVXDisplayPrivate* p) {
  if (p->pHeld == nullptr) return;
  OMX_BUFFERHEADERTYPE* held = p->pHeld;
  p->pHeld = nullptr;
  SVXRootEmptyBufferDone(h, held);
}

// Whether a command message hides the object before the root carries it out.
bool Hides(const SVXDisplayPrivate* p, const SVXCompMsg* msg, bool executing) {
  const OMX_U32 type = msg->type & 0xFFu;
  if (type == SVX_MSG_SetState)
    return msg->param == OMX_StateIdle ||
           (executing && msg->param == OMX_StatePause && !p->enableOnPause);
  if (type == SVX_MSG_PortDisable || type == SVX_MSG_FlushPort)
    return msg->param == 0 || msg->param == OMX_ALL;
  return false;
}

}  // namespace

OMX_ERRORTYPE SVXDisplayCreate(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXCompSlot* slot = static_cast<SVXCompSlot*>(comp->pComponentPrivate);
  auto* p = static_cast<SVXDisplayPrivate*>(OMX_OSAL_Malloc(sizeof(SVXDisplayPrivate)));
  if (p == nullptr) return OMX_ErrorInsufficientResources;
  std::memset(static_cast<void*>(p), 0, sizeof *p);
  comp->pComponentPrivate = p;
  SVXRootSetInfo(slot, p);
  p->nPortRecordSize = sizeof(SVXRootPort);
  OMX_ERRORTYPE err = SVXSinkCompCreate(h);
  comp->ComponentDeInit = SVXDisplayDestroy;
  if (err != OMX_ErrorNone) return err;
  comp->SetParameter = SVXDisplaySetParameter;
  comp->GetParameter = SVXDisplayGetParameter;
  comp->SetConfig = SVXDisplaySetConfig;
  comp->GetConfig = SVXDisplayGetConfig;
  p->pExecutingProc = SVXDisplayExecutingProc;
  p->pPausedProc = SVXDisplayPausedProc;
  p->pBufferProc = nullptr;

  p->pDisplay = dispman_display(0);
  if (p->pDisplay == nullptr) return OMX_ErrorNone;  // nothing else can be set up
  OMX_CONFIG_DISPLAYREGIONTYPE& r = p->sRegion;
  r.nSize = sizeof r;
  r.dest_rect = WholeDisplay(p->pDisplay);
  r.src_rect = r.dest_rect;
  r.pixel_x = 1;
  r.pixel_y = 1;
  r.keepBuffer = 1;
  const bool d32 = Display32(p->pDisplay);
  OMX_PARAM_PORTDEFINITIONTYPE& def = p->pInputPort->sPortDef;
  def.eDomain = OMX_PortDomainVideo;
  def.format.video = {};
  def.format.video.cMIMEType = Mime(d32 ? "ARGB888" : "RGB565");
  def.format.video.nFrameWidth = OMX_U32(p->pDisplay->width);
  def.format.video.nFrameHeight = OMX_U32(p->pDisplay->height);
  def.format.video.nStride = p->pDisplay->width * (d32 ? 4 : 2);
  def.format.video.nSliceHeight = 16;
  def.format.video.eCompressionFormat = OMX_VIDEO_CodingUnused;
  def.format.video.eColorFormat = d32 ? OMX_COLOR_Format32bitARGB8888 : OMX_COLOR_Format16bitRGB565;
  def.nBufferSize = OMX_U32(def.format.video.nStride) * def.format.video.nFrameHeight;
  def.nBufferCountActual = 1;
  def.nBufferCountMin = 1;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXDisplayDestroy(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXDisplayPrivate* p = Priv(h);
  if (p == nullptr) return OMX_ErrorNone;
  ReturnHeld(h, p);
  if (p->hObject != nullptr) DISPLAY_Obj_Delete(p->hObject);
  p->hObject = nullptr;
  if (p->pPorts != nullptr) SVXSinkCompDestroy(h);
  OMX_OSAL_Free(p);
  comp->pComponentPrivate = nullptr;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXDisplaySetConfig(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR data) {
  if (h == nullptr || data == nullptr) return OMX_ErrorBadParameter;
  SVXDisplayPrivate* p = Priv(h);
  if (static_cast<OMX_U32>(nIndex) != OMX_IndexConfigDisplayRegion)
    return p->sRootTable.SetConfig(h, nIndex, data);
  const auto* in = static_cast<OMX_CONFIG_DISPLAYREGIONTYPE*>(data);
  OMX_CONFIG_DISPLAYREGIONTYPE& r = p->sRegion;
  if (in->set & OMX_DISPLAY_SET_NUM) r.num = in->num;
  if (in->set & OMX_DISPLAY_SET_FULLSCREEN) r.fullscreen = in->fullscreen;
  if (in->set & OMX_DISPLAY_SET_TRANSFORM) r.transform = in->transform;
  if (in->set & OMX_DISPLAY_SET_DEST_RECT) r.dest_rect = in->dest_rect;
  if (in->set & OMX_DISPLAY_SET_SRC_RECT) r.src_rect = in->src_rect;
  if (in->set & OMX_DISPLAY_SET_MODE) r.mode = in->mode;
  if (in->set & OMX_DISPLAY_SET_PIXEL) {
    r.pixel_x = in->pixel_x;
    r.pixel_y = in->pixel_y;
  }
  if (in->set & OMX_DISPLAY_SET_NOASPECT) r.noaspect = in->noaspect;
  if (in->set & OMX_DISPLAY_SET_LAYER) r.layer = in->layer;
  if (in->set & OMX_DISPLAY_SET_KEEPBUFFER) r.keepBuffer = in->keepBuffer;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXDisplayGetConfig(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR data) {
  if (h == nullptr || data == nullptr) return OMX_ErrorBadParameter;
  SVXDisplayPrivate* p = Priv(h);
  if (static_cast<OMX_U32>(nIndex) != OMX_IndexConfigDisplayRegion)
    return p->sRootTable.GetConfig(h, nIndex, data);
  auto* out = static_cast<OMX_CONFIG_DISPLAYREGIONTYPE*>(data);
  const OMX_CONFIG_DISPLAYREGIONTYPE& r = p->sRegion;
  if (out->set & OMX_DISPLAY_SET_NUM) out->num = r.num;
  if (out->set & OMX_DISPLAY_SET_FULLSCREEN) out->fullscreen = r.fullscreen;
  if (out->set & OMX_DISPLAY_SET_TRANSFORM) out->transform = r.transform;
  if (out->set & OMX_DISPLAY_SET_DEST_RECT) out->dest_rect = r.dest_rect;
  if (out->set & OMX_DISPLAY_SET_SRC_RECT) out->src_rect = r.src_rect;
  if (out->set & OMX_DISPLAY_SET_MODE) out->mode = r.mode;
  if (out->set & OMX_DISPLAY_SET_PIXEL) {
    out->pixel_x = r.pixel_x;
    out->pixel_y = r.pixel_y;
  }
  if (out->set & OMX_DISPLAY_SET_NOASPECT) out->noaspect = r.noaspect;
  if (out->set & OMX_DISPLAY_SET_LAYER) out->layer = r.layer;
  if (out->set & OMX_DISPLAY_SET_KEEPBUFFER) out->keepBuffer = r.keepBuffer;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXDisplaySetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR data) {
  if (h == nullptr || data == nullptr) return OMX_ErrorBadParameter;
  SVXDisplayPrivate* p = Priv(h);
  OMX_PARAM_PORTDEFINITIONTYPE& def = p->pInputPort->sPortDef;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamPortDefinition: {
      const auto* in = static_cast<OMX_PARAM_PORTDEFINITIONTYPE*>(data);
      if (in->nPortIndex != def.nPortIndex) return OMX_ErrorBadPortIndex;
      def = *in;
      break;
    }
    case OMX_IndexParamCompBufferSupplier:
      break;
    case OMX_IndexParamVideoPortFormat: {
      const auto* f = static_cast<OMX_VIDEO_PARAM_PORTFORMATTYPE*>(data);
      def.format.video.eColorFormat = f->eColorFormat;
      def.format.video.eCompressionFormat = f->eCompressionFormat;
      break;
    }
    case OMX_IndexConfigScreenManager:
      p->pScreenMgr = *static_cast<SVXScreenMgrCallback*>(data);
      break;
    case OMX_IndexParamDisplayObjEnableOnPause:
      p->enableOnPause = static_cast<OMX_PARAM_U32TYPE*>(data)->nU32 != 0 ? OMX_TRUE : OMX_FALSE;
      break;
    default:
      return SVXSinkSetParameter(h, nIndex, data);
  }
  def.nBufferSize = SVXVideoBufferSize(def.format.video);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXDisplayGetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR data) {
  if (h == nullptr || data == nullptr) return OMX_ErrorBadParameter;
  SVXDisplayPrivate* p = Priv(h);
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamVideoInit: {
      auto* ports = static_cast<OMX_PORT_PARAM_TYPE*>(data);
      ports->nPorts = 1;
      ports->nStartPortNumber = 0;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamCompBufferSupplier:
      return OMX_ErrorNone;
    case OMX_IndexParamVideoPortFormat: {
      auto* f = static_cast<OMX_VIDEO_PARAM_PORTFORMATTYPE*>(data);
      if (f->nPortIndex != 0) return OMX_ErrorBadPortIndex;
      const OMX_COLOR_FORMATTYPE list[] = {
          OMX_COLOR_FormatYUV420PackedSemiPlanar,
          OMX_COLOR_FormatYUV420PackedPlanar,
          OMX_COLOR_FormatYCbYCr,
          Display32(p->pDisplay) ? OMX_COLOR_Format32bitARGB8888 : OMX_COLOR_Format16bitRGB565,
          OMX_COLOR_FormatYUV420SemiPlanar,
          OMX_COLOR_FormatYUV420Planar};
      if (f->nIndex >= sizeof list / sizeof list[0]) return OMX_ErrorNoMore;
      f->eColorFormat = list[f->nIndex];
      f->eCompressionFormat = OMX_VIDEO_CodingUnused;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamDisplayObjEnableOnPause:
      static_cast<OMX_PARAM_U32TYPE*>(data)->nU32 = p->enableOnPause ? 1 : 0;
      return OMX_ErrorNone;
    default:
      return SVXSinkGetParameter(h, nIndex, data);
  }
}

// ---- Scheduling ------------------------------------------------------------------------------

OMX_ERRORTYPE SVXDisplayExecutingProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  SVXDisplayPrivate* p = Priv(h);
  if ((msg->type & 0xFFu) == SVX_MSG_EmptyBuf) {
    SVXBaseQueueBuffer(h, p->pInputPort, 0, msg->pBuffer, true);
    return SVXDisplayInputBufferAvailable(h);
  }
  if (Hides(p, msg, true)) SVXDisplayDisableObject(h);
  return SVXRootExecutingProc(h, msg);
}

OMX_ERRORTYPE SVXDisplayPausedProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  SVXDisplayPrivate* p = Priv(h);
  if ((msg->type & 0xFFu) == SVX_MSG_EmptyBuf) {
    SVXBaseQueueBuffer(h, p->pInputPort, 0, msg->pBuffer, true);
    return OMX_ErrorNone;
  }
  if (Hides(p, msg, false)) SVXDisplayDisableObject(h);
  OMX_ERRORTYPE err = SVXRootPausedProc(h, msg);
  if ((msg->type & 0xFFu) == SVX_MSG_SetState && msg->param == OMX_StateExecuting &&
      p->state_ == OMX_StateExecuting)
    SVXDisplayInputBufferAvailable(h);
  return err;
}

OMX_ERRORTYPE SVXDisplayInputBufferAvailable(OMX_HANDLETYPE h) {
  SVXDisplayPrivate* p = Priv(h);
  SVXRootPort* port = p->pInputPort;
  if (port->hBufferQueue == nullptr || SVX_OSAL_QueueSize(port->hBufferQueue) == 0)
    return OMX_ErrorNone;
  OMX_BUFFERHEADERTYPE* b = nullptr;
  if (SVX_OSAL_QueueRemove(port->hBufferQueue, &b) != OMX_ErrorNone || b == nullptr)
    return OMX_ErrorNone;
  OMX_ERRORTYPE err = OMX_ErrorNone;
  if (b->nFilledLen != 0) {
    b->nFilledLen = 0;
    MarkFrameShown();
    err = SVXDisplayUpdateDisplay(h, b);
  }
  if (b->nFlags & OMX_BUFFERFLAG_EOS)
    SVXRootSendEvent(h, OMX_EventBufferFlag, b->nInputPortIndex, b->nFlags, nullptr);
  if (b->hMarkTargetComponent == h) SVXRootSendEvent(h, OMX_EventMark, 0, 0, b->pMarkData);
  b->hMarkTargetComponent = nullptr;
  b->pMarkData = nullptr;
  // Without keepBuffer, at the end of the stream and after a failed frame
  // nothing keeps showing the buffer: it goes back at once.
  if (!p->sRegion.keepBuffer || err != OMX_ErrorNone) {
    SVXRootEmptyBufferDone(h, b);
    return err;
  }
  ReturnHeld(h, p);
  if (b->nFlags & OMX_BUFFERFLAG_EOS) {
    SVXRootEmptyBufferDone(h, b);
  } else {
    p->pHeld = b;
  }
  return err;
}

OMX_ERRORTYPE SVXDisplayUpdateDisplay(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE* b) {
  SVXDisplayPrivate* p = Priv(h);
  const OMX_CONFIG_DISPLAYREGIONTYPE& r = p->sRegion;
  OMX_OSAL_Trace(OMX_TRACE_DISPLAY, "\r\n [VideoRender] SVXDisplayUpdateDisplay() \r\n");
  const OMX_VIDEO_PORTDEFINITIONTYPE& v = p->pInputPort->sPortDef.format.video;
  const DOBJ_IMAGE_TYPE_T type = ObjectType(v.eColorFormat);
  if (type == 0) return OMX_ErrorBadParameter;
  // A buffer that cannot hold the port's picture (a stride shorter than its
  // lines) is not shown: the composition would read past it.
  if (b->nAllocLen < SVXVideoPictureBytes(v)) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "\r\n [VideoRender] picture of %d bytes larger than its buffer %d\r\n",
                   int(SVXVideoPictureBytes(v)), int(b->nAllocLen));
    return OMX_ErrorBadParameter;
  }
  DISPLAY_T* display = nullptr;
  if (p->pScreenMgr == nullptr) {
    display = dispman_display(int(r.num));
    if (display == nullptr) return OMX_ErrorUndefined;
    if (p->hObject == nullptr) {
      p->hObject = DISPLAY_Obj_Create(OMX_S32(r.layer));
      if (p->hObject == nullptr) return OMX_ErrorInsufficientResources;
      DISPLAY_Obj_Set_Buffer_Copy(p->hObject, r.keepBuffer ? 0 : 1);
      DISPLAY_Obj_Set_Type(p->hObject, r.mode == 1 ? kObjectTypeMode1 : DOBJ_OBJ_VIDEO);
    }
  }
  DOBJ_IMAGE_T image = {};
  image.type = type;
  image.width = OMX_S32(v.nFrameWidth);
  image.height = OMX_S32(v.nFrameHeight);
  image.stride = v.nStride;
  image.size = OMX_S32(p->pInputPort->sPortDef.nBufferSize);
  image.image_data = b->pBuffer;
  image.b_transparent = 0;
  image.alpha = 255;
  // A monochrome camera effect: the 4:2:0 picture is shown without chroma.
  if (gSensorEffect != 0 && (type == DOBJ_IMAGE_YUV420 || type == DOBJ_IMAGE_YUV420_SEMIPLANAR)) {
    const size_t luma = size_t(v.nFrameWidth) * v.nFrameHeight;
    const size_t room = b->nAllocLen > luma ? b->nAllocLen - luma : 0;
    std::memset(b->pBuffer + luma, 128, luma / 2 < room ? luma / 2 : room);
  }
  if (p->pScreenMgr != nullptr) {
    p->pScreenMgr(b->pBuffer, type, OMX_U32(r.src_rect.width), OMX_U32(r.src_rect.height),
                  v.nFrameWidth, v.nFrameHeight);
    return OMX_ErrorNone;
  }
  VC_IMAGE_T vc = {
      image.type, image.width, image.height, image.stride, image.size, image.image_data, 0, 0, 255};
  MP_RECT_T src = {r.src_rect.x_offset, r.src_rect.y_offset, r.src_rect.width, r.src_rect.height};
  MP_RECT_T dst = {r.dest_rect.x_offset, r.dest_rect.y_offset, r.dest_rect.width,
                   r.dest_rect.height};
  const int flags = (r.fullscreen ? MP_DISP_SIZE_DISPLAY : 0) | (r.mode == 0 ? MP_DISP_CROP : 0) |
                    (r.noaspect ? 0 : MP_DISP_KEEP_ASPECT);
  mp_disp_compute_rects(display, &vc, &src, &dst, flags, int(r.pixel_x), int(r.pixel_y),
                        r.transform);
  if (!DISPLAY_Obj_Change_Layer(p->hObject, OMX_S32(r.layer))) return OMX_ErrorUndefined;
  if (r.transform == 0) {
    if (src.width < dst.width && src.height > dst.height) {
      OMX_OSAL_Trace(OMX_TRACE_DISPLAY, "source %d x %d\r\n", int(src.width), int(src.height));
      src.height = dst.height - 16;
      OMX_OSAL_Trace(OMX_TRACE_DISPLAY, "source now %d x %d\r\n", int(src.width), int(src.height));
    } else if (src.width > dst.width && src.height < dst.height) {
      OMX_OSAL_Trace(OMX_TRACE_DISPLAY, "source %d x %d\r\n", int(src.width), int(src.height));
      src.width = dst.width - 16;
      OMX_OSAL_Trace(OMX_TRACE_DISPLAY, "source now %d x %d\r\n", int(src.width), int(src.height));
    }
  }
  p->nLastWidth = src.width;
  p->nLastHeight = src.height;
  const DOBJ_RECT_T s = {int16_t(src.x), int16_t(src.y), int16_t(src.width), int16_t(src.height)};
  const DOBJ_RECT_T d = {int16_t(dst.x), int16_t(dst.y), int16_t(dst.width), int16_t(dst.height)};
  if (!DISPLAY_Obj_Update(p->hObject, 1, DISP_ID_T(r.num), &image, &s, &d, r.transform))
    return OMX_ErrorUndefined;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXDisplayDisableObject(OMX_HANDLETYPE h) {
  SVXDisplayPrivate* p = Priv(h);
  ReturnHeld(h, p);
  if (p->hObject == nullptr) return OMX_ErrorNone;
  return DISPLAY_Obj_Update(p->hObject, 0, DISP_ID_T(p->sRegion.num), nullptr, nullptr, nullptr, 0)
             ? OMX_ErrorNone
             : OMX_ErrorUndefined;
}
