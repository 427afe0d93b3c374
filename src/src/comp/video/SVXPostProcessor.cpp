// The post-processor (SVXPostProcessor.h): creation with its two ports and
// context, the rotation, mirror and crop configs, the port parameters with
// the context reopened on a size change, and the per-buffer composite.
#include "SVXPostProcessor.h"

#include <image_pp.h>

#include <cstring>

#include "lcdkit/LcdKit.h"

namespace {

SVXPostProcessorPrivate* Priv(OMX_HANDLETYPE h) {
  return static_cast<SVXPostProcessorPrivate*>(SVXRootPriv(h));
}
char* Mime(const char* text) { return const_cast<char*>(text); }

bool Lcd16() {
  uint32_t mode = 0;
  return HAL_LCD_Ctrl(LCD_ACTION_GET_COLOR_MODE, &mode, nullptr) != HAL_LCD_SUCCESS || mode == 1;
}

constexpr OMX_COLOR_FORMATTYPE kOutputFormats[] = {
    OMX_COLOR_Format16bitARGB1555, OMX_COLOR_Format16bitRGB565, OMX_COLOR_Format32bitARGB8888};
constexpr OMX_COLOR_FORMATTYPE kInputFormats[] = {
    OMX_COLOR_FormatYUV420PackedSemiPlanar, OMX_COLOR_FormatYUV420PackedPlanar,
    OMX_COLOR_Format16bitARGB1555,          OMX_COLOR_Format16bitRGB565,
    OMX_COLOR_Format32bitARGB8888,          OMX_COLOR_FormatYCbYCr,
    OMX_COLOR_FormatYUV420SemiPlanar,       OMX_COLOR_FormatYUV420Planar};

template <size_t N>
bool Listed(const OMX_COLOR_FORMATTYPE (&list)[N], OMX_COLOR_FORMATTYPE c) {
  for (OMX_COLOR_FORMATTYPE x : list)
    if (x == c) return true;
  return false;
}

// The context for the larger of the two ports' buffers; false when it
// cannot be opened (the old one is closed either way).
bool Reopen(SVXPostProcessorPrivate* p) {
  if (p->hPostProc != nullptr) image_pp_close(p->hPostProc);
  p->hPostProc = nullptr;
  const OMX_U32 in = p->pInputPort->sPortDef.nBufferSize;
  const OMX_U32 out = p->pOutputPort->sPortDef.nBufferSize;
  p->nOpenSize = in > out ? in : out;
  p->hPostProc = image_pp_open(int(p->nOpenSize));
  return p->hPostProc != nullptr;
}

void SetPort(SVXRootPort* port, const char* mime, OMX_COLOR_FORMATTYPE colour, OMX_S32 stride) {
  OMX_PARAM_PORTDEFINITIONTYPE& def = port->sPortDef;
  def.eDomain = OMX_PortDomainVideo;
  def.format.video = {};
  def.format.video.cMIMEType = Mime(mime);
  def.format.video.nFrameWidth = SVX_PP_WIDTH;
  def.format.video.nFrameHeight = SVX_PP_HEIGHT;
  def.format.video.nStride = stride;
  def.format.video.nSliceHeight = SVX_PP_HEIGHT;
  def.format.video.eCompressionFormat = OMX_VIDEO_CodingUnused;
  def.format.video.eColorFormat = colour;
  def.nBufferCountActual = 1;
  def.nBufferCountMin = 1;
  def.nBufferSize = SVXVideoBufferSize(def.format.video);
}

void WholeCrop(SVXPostProcessorPrivate* p) {
  const OMX_VIDEO_PORTDEFINITIONTYPE& v = p->pInputPort->sPortDef.format.video;
  p->sCrop.nLeft = 0;
  p->sCrop.nTop = 0;
  p->sCrop.nWidth = v.nFrameWidth;
  p->sCrop.nHeight = v.nFrameHeight;
}

IMAGE_PP_T ImageOf(const OMX_PARAM_PORTDEFINITIONTYPE& def, OMX_U8* data) {
  const OMX_VIDEO_PORTDEFINITIONTYPE& v = def.format.video;
  IMAGE_PP_T image = {};
  image.type = SVXVideoImageType(v.eColorFormat);
  image.width = int32_t(v.nFrameWidth);
  image.height = int32_t(v.nFrameHeight);
  image.stride = v.nStride;
  image.size = int32_t(SVXVideoBufferSize(v));
  image.image_data = data;
  return image;
}

}  // namespace

OMX_U8 SVXVideoImageType(OMX_COLOR_FORMATTYPE c) {
  switch (c) {
    case OMX_COLOR_Format16bitARGB1555:
      return IMAGE_PP_RGB_555;
    case OMX_COLOR_Format16bitRGB565:
      return IMAGE_PP_RGB_565;
    case OMX_COLOR_Format32bitARGB8888:
      return IMAGE_PP_ARGB_32;
    case OMX_COLOR_FormatYUV420Planar:
    case OMX_COLOR_FormatYUV420PackedPlanar:
      return IMAGE_PP_YUV420_PLANAR;
    case OMX_COLOR_FormatYUV420SemiPlanar:
    case OMX_COLOR_FormatYUV420PackedSemiPlanar:
      return IMAGE_PP_YUV420_SEMIPLANAR;
    case OMX_COLOR_FormatYCbYCr:
      return IMAGE_PP_YUV422_INTERLEAVED;
    default:
      OMX_ASSERT(0);
      return 0;
  }
}

OMX_U32 SVXVideoBufferSize(const OMX_VIDEO_PORTDEFINITIONTYPE& v) {
  const OMX_U32 size = v.nFrameHeight * OMX_U32(v.nStride);
  const bool yuv420 = v.eColorFormat == OMX_COLOR_FormatYUV420Planar ||
                      v.eColorFormat == OMX_COLOR_FormatYUV420SemiPlanar;
  return yuv420 ? size * 3 / 2 : size;
}

OMX_U64 SVXVideoPictureBytes(const OMX_VIDEO_PORTDEFINITIONTYPE& v) {
  const OMX_U64 w = v.nFrameWidth, h = v.nFrameHeight;
  const OMX_U64 stride = v.nStride > 0 ? OMX_U64(v.nStride) : 0;
  auto Rows = [&](OMX_U64 row) { return (stride > row ? stride : row) * h; };
  switch (v.eColorFormat) {
    case OMX_COLOR_FormatYUV420Planar:
    case OMX_COLOR_FormatYUV420SemiPlanar:
      return Rows(w) * 3 / 2;
    case OMX_COLOR_FormatYUV420PackedPlanar:
    case OMX_COLOR_FormatYUV420PackedSemiPlanar:
      return Rows(w * 3 / 2);
    case OMX_COLOR_Format16bitARGB1555:
    case OMX_COLOR_Format16bitRGB565:
    case OMX_COLOR_FormatYCbYCr:
      return Rows(2 * w);
    case OMX_COLOR_Format32bitARGB8888:
      return Rows(4 * w);
    default:
      return 0;  // no image type: the conversion's assertion stops it
  }
}

OMX_U8 get_transform(OMX_S32 rotation, OMX_MIRRORTYPE mirror) {
  static constexpr OMX_U8 kTable[4][4] = {
      {0, 6, 3, 5},  // none
      {2, 7, 1, 6},  // vertical
      {1, 4, 2, 7},  // horizontal
      {3, 5, 0, 6},  // both
  };
  int column = 0;
  if (rotation == 90) column = 1;
  if (rotation == 180) column = 2;
  if (rotation == 270) column = 3;
  const OMX_U32 row = OMX_U32(mirror) <= 3 ? OMX_U32(mirror) : 0;
  return kTable[row][column];
}

OMX_ERRORTYPE SVXPostProcessorCreate(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXCompSlot* slot = static_cast<SVXCompSlot*>(comp->pComponentPrivate);
  auto* p = static_cast<SVXPostProcessorPrivate*>(OMX_OSAL_Malloc(sizeof(SVXPostProcessorPrivate)));
  if (p == nullptr) return OMX_ErrorInsufficientResources;
  std::memset(static_cast<void*>(p), 0, sizeof *p);
  comp->pComponentPrivate = p;
  SVXRootSetInfo(slot, p);
  p->nPortRecordSize = sizeof(SVXRootPort);
  OMX_ERRORTYPE err = SVXFilterCompCreate(h);
  comp->ComponentDeInit = SVXPostProcessorDestroy;
  if (err != OMX_ErrorNone) return err;
  comp->SetConfig = SVXPostProcessorSetConfig;
  comp->GetConfig = SVXPostProcessorGetConfig;
  comp->SetParameter = SVXPostProcessorSetParameter;
  comp->GetParameter = SVXPostProcessorGetParameter;
  p->pBufferProc = SVXPostProcessorProcessBuffer;

  p->sCrop = {sizeof p->sCrop, {}, 1, 0, 0, SVX_PP_WIDTH, SVX_PP_HEIGHT};
  p->sRotation = {sizeof p->sRotation, {}, 1, 0};
  p->sMirror = {sizeof p->sMirror, {}, 1, OMX_MirrorNone};
  p->nTransform = 0;
  SetPort(p->pInputPort, "YUV420", OMX_COLOR_FormatYUV420SemiPlanar, SVX_PP_WIDTH);
  if (Lcd16()) {
    SetPort(p->pOutputPort, "RGB565", OMX_COLOR_Format16bitRGB565, SVX_PP_WIDTH * 2);
  } else {
    SetPort(p->pOutputPort, "ARGB888", OMX_COLOR_Format32bitARGB8888, SVX_PP_WIDTH * 4);
  }
  return Reopen(p) ? OMX_ErrorNone : OMX_ErrorInsufficientResources;
}

OMX_ERRORTYPE SVXPostProcessorDestroy(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXPostProcessorPrivate* p = Priv(h);
  if (p == nullptr) return OMX_ErrorNone;
  if (p->pPorts != nullptr) SVXFilterCompDestroy(h);
  if (p->hPostProc != nullptr) image_pp_close(p->hPostProc);
  OMX_OSAL_Free(p);
  comp->pComponentPrivate = nullptr;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXPostProcessorSetConfig(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR data) {
  if (h == nullptr || data == nullptr) return OMX_ErrorBadParameter;
  SVXPostProcessorPrivate* p = Priv(h);
  const OMX_U32 port = static_cast<OMX_CONFIG_ROTATIONTYPE*>(data)->nPortIndex;
  if (port != 1) return OMX_ErrorUnsupportedIndex;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexConfigCommonRotate:
      p->sRotation = *static_cast<OMX_CONFIG_ROTATIONTYPE*>(data);
      break;
    case OMX_IndexConfigCommonMirror:
      p->sMirror = *static_cast<OMX_CONFIG_MIRRORTYPE*>(data);
      break;
    case OMX_IndexConfigCommonInputCrop: {
      const auto* r = static_cast<OMX_CONFIG_RECTTYPE*>(data);
      // The composite may only read inside the input picture.
      const OMX_VIDEO_PORTDEFINITIONTYPE& v = p->pInputPort->sPortDef.format.video;
      if (r->nLeft < 0 || r->nTop < 0 || r->nWidth == 0 || r->nHeight == 0 ||
          OMX_U64(r->nLeft) + r->nWidth > v.nFrameWidth ||
          OMX_U64(r->nTop) + r->nHeight > v.nFrameHeight)
        return OMX_ErrorBadParameter;
      p->sCrop.nLeft = r->nLeft;
      p->sCrop.nTop = r->nTop;
      p->sCrop.nWidth = r->nWidth;
      p->sCrop.nHeight = r->nHeight;
      return OMX_ErrorNone;
    }
    default:
      return OMX_ErrorUnsupportedIndex;
  }
  p->nTransform = get_transform(p->sRotation.nRotation, p->sMirror.eMirror);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXPostProcessorGetConfig(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR data) {
  if (h == nullptr || data == nullptr) return OMX_ErrorBadParameter;
  SVXPostProcessorPrivate* p = Priv(h);
  if (static_cast<OMX_CONFIG_ROTATIONTYPE*>(data)->nPortIndex != 1 ||
      static_cast<OMX_U32>(nIndex) != OMX_IndexConfigCommonRotate)
    return OMX_ErrorUnsupportedIndex;
  *static_cast<OMX_CONFIG_ROTATIONTYPE*>(data) = p->sRotation;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXPostProcessorSetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR data) {
  if (h == nullptr || data == nullptr) return OMX_ErrorBadParameter;
  SVXPostProcessorPrivate* p = Priv(h);
  const OMX_U32 index = static_cast<OMX_U32>(nIndex);
  if (index != OMX_IndexParamPortDefinition && index != OMX_IndexParamVideoPortFormat)
    return SVXFilterSetParameter(h, nIndex, data);
  // Both records carry the port index after their size and version.
  const OMX_U32 portIndex = static_cast<OMX_PARAM_PORTDEFINITIONTYPE*>(data)->nPortIndex;
  if (portIndex > 1) return OMX_ErrorBadPortIndex;
  SVXRootPort* port = p->pPorts[portIndex];
  if (p->state_ != OMX_StateLoaded && port->sPortDef.bEnabled)
    return OMX_ErrorIncorrectStateOperation;
  OMX_PARAM_PORTDEFINITIONTYPE& def = port->sPortDef;
  if (index == OMX_IndexParamPortDefinition) {
    const auto* in = static_cast<OMX_PARAM_PORTDEFINITIONTYPE*>(data);
    const OMX_VIDEO_PORTDEFINITIONTYPE& v = in->format.video;
    def.nBufferCountActual = in->nBufferCountActual;
    def.format.video.cMIMEType = v.cMIMEType;
    def.format.video.nFrameWidth = v.nFrameWidth;
    def.format.video.nFrameHeight = v.nFrameHeight;
    def.format.video.nStride = v.nStride;
    def.format.video.nSliceHeight = v.nSliceHeight;
    def.format.video.nBitrate = v.nBitrate;
    def.format.video.xFramerate = v.xFramerate;
    def.format.video.bFlagErrorConcealment = v.bFlagErrorConcealment;
    def.format.video.eCompressionFormat = v.eCompressionFormat;
    def.format.video.eColorFormat = v.eColorFormat;
    def.format.video.pNativeWindow = v.pNativeWindow;
    if (portIndex == 0) WholeCrop(p);
  } else {
    const auto* f = static_cast<OMX_VIDEO_PARAM_PORTFORMATTYPE*>(data);
    const bool ok = portIndex == 1 ? Listed(kOutputFormats, f->eColorFormat)
                                   : Listed(kInputFormats, f->eColorFormat);
    if (!ok) return OMX_ErrorBadParameter;
    def.format.video.eColorFormat = f->eColorFormat;
    def.format.video.eCompressionFormat = f->eCompressionFormat;
  }
  const OMX_U32 size = SVXVideoBufferSize(def.format.video);
  if (size != def.nBufferSize) {
    def.nBufferSize = size;
    if (!Reopen(p)) return OMX_ErrorInsufficientResources;
  }
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXPostProcessorGetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR data) {
  if (h == nullptr || data == nullptr) return OMX_ErrorBadParameter;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamVideoInit: {
      auto* ports = static_cast<OMX_PORT_PARAM_TYPE*>(data);
      ports->nPorts = 2;
      ports->nStartPortNumber = 0;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamVideoPortFormat: {
      auto* f = static_cast<OMX_VIDEO_PARAM_PORTFORMATTYPE*>(data);
      if (f->nPortIndex > 1) return OMX_ErrorBadPortIndex;
      const OMX_COLOR_FORMATTYPE* list = f->nPortIndex == 1 ? kOutputFormats : kInputFormats;
      const OMX_U32 count = f->nPortIndex == 1 ? 3 : 8;
      if (f->nIndex >= count) return OMX_ErrorNoMore;
      f->eColorFormat = list[f->nIndex];
      f->eCompressionFormat = OMX_VIDEO_CodingUnused;
      return OMX_ErrorNone;
    }
    default:
      return SVXFilterGetParameter(h, nIndex, data);
  }
}

OMX_ERRORTYPE SVXPostProcessorProcessBuffer(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE* in,
                                            OMX_BUFFERHEADERTYPE* out) {
  SVXPostProcessorPrivate* p = Priv(h);
  const OMX_PARAM_PORTDEFINITIONTYPE& inDef = p->pInputPort->sPortDef;
  const OMX_PARAM_PORTDEFINITIONTYPE& outDef = p->pOutputPort->sPortDef;
  // The conversion reads the whole input picture and writes the whole
  // output picture; a buffer that cannot hold its port's picture (a stride
  // shorter than the picture's lines) is not handed to it.
  if (in->nOffset > in->nAllocLen ||
      in->nAllocLen - in->nOffset < SVXVideoPictureBytes(inDef.format.video) ||
      out->nAllocLen < SVXVideoPictureBytes(outDef.format.video)) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "[PostProcessor] picture larger than its buffer: input %d of %d, output %d of "
                   "%d\r\n",
                   int(SVXVideoPictureBytes(inDef.format.video)), int(in->nAllocLen),
                   int(SVXVideoPictureBytes(outDef.format.video)), int(out->nAllocLen));
    in->nFilledLen = 0;
    SVXRootEmptyBufferDone(h, in);
    out->nOffset = 0;
    out->nFilledLen = 0;
    SVXRootFillBufferDone(h, out);
    return OMX_ErrorInsufficientResources;
  }
  IMAGE_PP_T src = ImageOf(inDef, in->pBuffer + in->nOffset);
  src.size = int32_t(inDef.format.video.nFrameHeight * OMX_U32(inDef.format.video.nStride));
  IMAGE_PP_T dst = ImageOf(outDef, out->pBuffer);
  const RECT_PP_T srcRect = {p->sCrop.nLeft, p->sCrop.nTop, int32_t(p->sCrop.nWidth),
                             int32_t(p->sCrop.nHeight)};
  const RECT_PP_T dstRect = {0, 0, dst.width, dst.height};
  image_pp_composite(p->hPostProc, &src, &srcRect, &dst, &dstRect, IMAGE_PP_NO_COLOUR_KEY,
                     p->nTransform);
  in->nFilledLen = 0;
  SVXRootEmptyBufferDone(h, in);
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "[PostProcessor] post-processing is done \r\n");
  out->nOffset = 0;
  out->nFilledLen = outDef.format.video.nFrameHeight * OMX_U32(outDef.format.video.nStride);
  SVXRootFillBufferDone(h, out);
  return OMX_ErrorNone;
}
