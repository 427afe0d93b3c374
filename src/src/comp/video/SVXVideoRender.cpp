// The LCD renderer (SVXVideoRender.h): creation from the LCD's size and
// mode, the port parameters, the output position and input crop, and the
// per-frame blend and panel update.
#include "SVXVideoRender.h"

#include <image_pp.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "SVXPostProcessor.h"
#include "lcdkit/LcdKit.h"

namespace {

constexpr OMX_U32 kLcdWaitMs = 5000;

// The renderer whose panel update is running (one LCD, one update at a time).
OMX_HANDLETYPE gUpdating = nullptr;

SVXVideoRenderPrivate* Priv(OMX_HANDLETYPE h) {
  return static_cast<SVXVideoRenderPrivate*>(SVXRootPriv(h));
}
char* Mime(const char* text) { return const_cast<char*>(text); }

}  // namespace

void LCD_DRV_CB(void) {
  if (gUpdating != nullptr) OMX_OSAL_EventSet(gUpdating);
}

OMX_ERRORTYPE SVXVideoRenderCreate(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXCompSlot* slot = static_cast<SVXCompSlot*>(comp->pComponentPrivate);
  auto* p = static_cast<SVXVideoRenderPrivate*>(OMX_OSAL_Malloc(sizeof(SVXVideoRenderPrivate)));
  if (p == nullptr) return OMX_ErrorInsufficientResources;
  std::memset(static_cast<void*>(p), 0, sizeof *p);
  comp->pComponentPrivate = p;
  SVXRootSetInfo(slot, p);
  p->nPortRecordSize = sizeof(SVXRootPort);
  OMX_ERRORTYPE err = SVXSinkCompCreate(h);
  comp->ComponentDeInit = SVXVideoRenderDestroy;
  if (err != OMX_ErrorNone) return err;
  comp->SetParameter = SVXVideoRenderSetParameter;
  comp->GetParameter = SVXVideoRenderGetParameter;
  comp->SetConfig = SVXVideoRenderSetConfig;
  comp->GetConfig = SVXVideoRenderGetConfig;
  p->pBufferProc = SVXVideoRenderEmptyBuffer;

  p->pLcdInfo = LCD_DRV_GetDriverInfo();
  if (OMX_OSAL_EventCreate(&p->hLcdReady) != OMX_ErrorNone) return OMX_ErrorInsufficientResources;
  OMX_OSAL_EventSet(p->hLcdReady);
  uint32_t width = 0, height = 0, mode = 0;
  HAL_LCD_Ctrl(LCD_ACTION_GET_WIDTH, &width, nullptr);
  HAL_LCD_Ctrl(LCD_ACTION_GET_HEIGHT, &height, nullptr);
  HAL_LCD_Ctrl(LCD_ACTION_GET_COLOR_MODE, &mode, nullptr);
  const bool lcd16 = mode == 1;
  p->eLcdColor = lcd16 ? OMX_COLOR_Format16bitRGB565 : OMX_COLOR_Format32bitARGB8888;
  p->nLcdWidth = width;
  p->nLcdHeight = height;
  p->nLcdStride = width * (lcd16 ? 2 : 4);
  p->sInputCrop = {sizeof p->sInputCrop, {}, 0, 0, 0, width, height};

  OMX_PARAM_PORTDEFINITIONTYPE& def = p->pInputPort->sPortDef;
  def.eDomain = OMX_PortDomainVideo;
  def.format.video = {};
  def.format.video.cMIMEType = Mime(lcd16 ? "RGB565" : "ARGB888");
  def.format.video.nFrameWidth = width;
  def.format.video.nFrameHeight = height;
  def.format.video.nStride = OMX_S32(p->nLcdStride);
  def.format.video.nSliceHeight = 16;
  def.format.video.eCompressionFormat = OMX_VIDEO_CodingUnused;
  def.format.video.eColorFormat = p->eLcdColor;
  def.nBufferSize = height * p->nLcdStride;
  def.nBufferCountActual = 1;
  def.nBufferCountMin = 1;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXVideoRenderDestroy(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXVideoRenderPrivate* p = Priv(h);
  if (p == nullptr) return OMX_ErrorNone;
  if (p->hLcdReady != nullptr) {
    OMX_BOOL timedOut = OMX_FALSE;
    OMX_OSAL_EventWait(p->hLcdReady, kLcdWaitMs, &timedOut);  // no update may outlive it
    if (gUpdating == p->hLcdReady) gUpdating = nullptr;
    OMX_OSAL_EventDestroy(p->hLcdReady);
  }
  if (p->pPorts != nullptr) SVXSinkCompDestroy(h);
  OMX_OSAL_Free(p);
  comp->pComponentPrivate = nullptr;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXVideoRenderSetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR data) {
  if (h == nullptr || data == nullptr) return OMX_ErrorBadParameter;
  SVXVideoRenderPrivate* p = Priv(h);
  OMX_PARAM_PORTDEFINITIONTYPE& def = p->pInputPort->sPortDef;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamPortDefinition: {
      const auto* in = static_cast<OMX_PARAM_PORTDEFINITIONTYPE*>(data);
      if (in->nPortIndex != def.nPortIndex) return OMX_ErrorBadPortIndex;
      OMX_ERRORTYPE err = SVXSinkSetParameter(h, nIndex, data);
      if (err != OMX_ErrorNone) return err;
      def.nBufferSize = OMX_U32(def.format.video.nStride) * def.format.video.nFrameHeight;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamVideoPortFormat: {
      const auto* f = static_cast<OMX_VIDEO_PARAM_PORTFORMATTYPE*>(data);
      if (f->nPortIndex != def.nPortIndex) return OMX_ErrorBadPortIndex;
      def.format.video.eCompressionFormat = f->eCompressionFormat;
      def.format.video.eColorFormat = f->eColorFormat;
      return OMX_ErrorNone;
    }
    default:
      return SVXSinkSetParameter(h, nIndex, data);
  }
}

OMX_ERRORTYPE SVXVideoRenderGetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR data) {
  if (h == nullptr || data == nullptr) return OMX_ErrorBadParameter;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamVideoInit: {
      auto* ports = static_cast<OMX_PORT_PARAM_TYPE*>(data);
      ports->nPorts = 1;
      ports->nStartPortNumber = 0;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamVideoPortFormat: {
      auto* f = static_cast<OMX_VIDEO_PARAM_PORTFORMATTYPE*>(data);
      if (f->nPortIndex != 0) return OMX_ErrorBadPortIndex;
      if (f->nIndex > 1) return OMX_ErrorNoMore;
      f->eCompressionFormat = OMX_VIDEO_CodingUnused;
      f->eColorFormat =
          f->nIndex == 0 ? OMX_COLOR_Format16bitRGB565 : OMX_COLOR_Format16bitARGB1555;
      return OMX_ErrorNone;
    }
    default:
      return SVXSinkGetParameter(h, nIndex, data);
  }
}

OMX_ERRORTYPE SVXVideoRenderSetConfig(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR data) {
  if (h == nullptr || data == nullptr) return OMX_ErrorBadParameter;
  SVXVideoRenderPrivate* p = Priv(h);
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexConfigCommonOutputPosition: {
      const auto* pt = static_cast<OMX_CONFIG_POINTTYPE*>(data);
      if (OMX_U32(std::labs(pt->nX)) > p->nLcdWidth || OMX_U32(std::labs(pt->nY)) > p->nLcdHeight)
        return OMX_ErrorBadParameter;
      p->nOutX = pt->nX;
      p->nOutY = pt->nY;
      return OMX_ErrorNone;
    }
    case OMX_IndexConfigCommonInputCrop:
      p->sInputCrop = *static_cast<OMX_CONFIG_RECTTYPE*>(data);
      return OMX_ErrorNone;
    default:
      return p->sRootTable.SetConfig(h, nIndex, data);
  }
}

OMX_ERRORTYPE SVXVideoRenderGetConfig(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR data) {
  if (h == nullptr || data == nullptr) return OMX_ErrorBadParameter;
  SVXVideoRenderPrivate* p = Priv(h);
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexConfigCommonOutputPosition: {
      auto* pt = static_cast<OMX_CONFIG_POINTTYPE*>(data);
      pt->nX = p->nOutX;
      pt->nY = p->nOutY;
      return OMX_ErrorNone;
    }
    case OMX_IndexConfigCommonInputCrop:
      *static_cast<OMX_CONFIG_RECTTYPE*>(data) = p->sInputCrop;
      return OMX_ErrorNone;
    default:
      return p->sRootTable.GetConfig(h, nIndex, data);
  }
}

OMX_ERRORTYPE SVXVideoRenderEmptyBuffer(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE* in,
                                        OMX_BUFFERHEADERTYPE*) {
  SVXVideoRenderPrivate* p = Priv(h);
  const OMX_VIDEO_PORTDEFINITIONTYPE& v = p->pInputPort->sPortDef.format.video;
  OMX_BOOL timedOut = OMX_FALSE;
  OMX_OSAL_EventWait(p->hLcdReady, kLcdWaitMs, &timedOut);  // the previous update is done
  IMAGE_PP_T src = {};
  src.type = SVXVideoImageType(v.eColorFormat);
  src.width = OMX_S32(v.nFrameWidth);
  src.height = OMX_S32(v.nFrameHeight);
  src.stride = v.nStride;
  src.size = OMX_S32(v.nFrameHeight * OMX_U32(v.nStride));
  src.image_data = in->pBuffer;
  const bool lcd16 = p->eLcdColor == OMX_COLOR_Format16bitRGB565;
  IMAGE_PP_T dst = {};
  dst.type = lcd16 ? IMAGE_PP_RGB_565 : IMAGE_PP_ARGB_32;
  dst.width = OMX_S32(p->nLcdWidth);
  dst.height = OMX_S32(p->nLcdHeight);
  dst.stride = OMX_S32(p->nLcdStride);
  dst.size = OMX_S32(p->nLcdStride * p->nLcdHeight);
  dst.image_data = p->pLcdInfo->frame_buffer;
  // The crop as far as it lies inside the picture: the default crop is
  // the LCD's size, which a smaller picture does not fill.
  const OMX_S64 left = std::clamp<OMX_S64>(p->sInputCrop.nLeft, 0, src.width);
  const OMX_S64 top = std::clamp<OMX_S64>(p->sInputCrop.nTop, 0, src.height);
  const OMX_S64 width = std::min<OMX_S64>(p->sInputCrop.nWidth, src.width - left);
  const OMX_S64 height = std::min<OMX_S64>(p->sInputCrop.nHeight, src.height - top);
  // A buffer that cannot hold the port's picture (a stride shorter than its
  // lines) is not read: the blend would run past it.
  const bool fits = in->nAllocLen >= SVXVideoPictureBytes(v);
  if (!fits)
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "[VideoRender] picture of %d bytes larger than its buffer %d\r\n",
                   int(SVXVideoPictureBytes(v)), int(in->nAllocLen));
  if (fits && width > 0 && height > 0)
    image_pp_transparent_alpha_blt(&dst, p->nOutX, p->nOutY, &src, int(left), int(top), int(width),
                                   int(height), IMAGE_PP_NO_COLOUR_KEY, 255);
  OMX_OSAL_EventReset(p->hLcdReady);
  gUpdating = p->hLcdReady;
  LCD_UPDATE_T update = {0, OMX_U8(lcd16 ? 1 : 5)};
  if (HAL_LCD_Ctrl(LCD_ACTION_UPDATE, &update, LCD_DRV_CB) != HAL_LCD_SUCCESS) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "\n\r--LCD_DRV_UpdateLCD()  Error!!!--\n\r");
    OMX_OSAL_EventSet(p->hLcdReady);  // no completion will come
  }
  in->nFilledLen = 0;
  return OMX_ErrorNone;
}
