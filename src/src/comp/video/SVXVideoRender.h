// The LCD renderer "OMX.zoze.iv_renderer" (role "iv_renderer.rgb.overlay"):
// the sink that blends each RGB frame of its input port straight into the
// main LCD's frame buffer at the output position, taking the input crop,
// and asks the LCD driver to bring the frame buffer to the panel.
//
// Each frame waits until the previous panel update has completed: the
// update's completion (LCD_DRV_CB, in the driver's interrupt context)
// signals the "LCD ready" event that the next frame waits on. An event is
// used rather than a mutex because the completion runs in another context
// than the frame that started the update.
//
// Relies on the sink base, the LCD driver and the image post-processing
// library.
#pragma once

#include "OMX_IVCommon.h"
#include "OMX_Video.h"
#include "SVXBaseComp.h"

struct LCD_DRV_INFO_T;

struct SVXVideoRenderPrivate : SVXSinkPrivate {
  OMX_COLOR_FORMATTYPE eLcdColor;  // RGB565 for a 16-bit LCD, else ARGB8888
  OMX_U32 nLcdWidth, nLcdHeight, nLcdStride;
  OMX_S32 nOutX, nOutY;
  const LCD_DRV_INFO_T* pLcdInfo;
  OMX_CONFIG_RECTTYPE sInputCrop;
  OMX_HANDLETYPE hLcdReady;  // set while no panel update is running
};

OMX_ERRORTYPE SVXVideoRenderCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXVideoRenderDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXVideoRenderSetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                         OMX_PTR p);
OMX_ERRORTYPE SVXVideoRenderGetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                         OMX_PTR p);
OMX_ERRORTYPE SVXVideoRenderSetConfig(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXVideoRenderGetConfig(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXVideoRenderEmptyBuffer(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* pIn,
                                        OMX_BUFFERHEADERTYPE* pOut);
// The LCD update's completion: the next frame may start its update.
void LCD_DRV_CB(void);
