// The GL still layer: JPEG encoding of a raw picture by driving the image
// encoder component "OMX.zoze.image_encoder" directly, or through the
// image library; the camera driver's last JPEG copied out; decoding a
// picture for the camera port; and the conversions they need.
//
// One encode at a time: the encoder's events and the conversion buffer are
// single globals, all released before the call returns.
//
// Relies on the OpenMAX core and OS layer, the image library and the GL
// camera layer.
#pragma once

#include <cstdint>

#include "GL_Camera.h"
#include "OMX_Core.h"
#include "OMX_IVCommon.h"

extern const char* ImageEncCompName;

// An OpenMAX error (OMX_ErrorNone on success); *jpegSize gets the size,
// 0 when the colour format is refused.
OMX_ERRORTYPE Still_Jpeg_Encode(uint8_t* input, uint32_t qFactor, uint32_t width, uint32_t height,
                                uint8_t* output, OMX_COLOR_FORMATTYPE format, uint32_t* jpegSize,
                                CameraExifInfo_t* exif);
// The JPEG size, 0 on failure.
uint32_t Still_Jpeg_Encode_Direct(uint8_t* input, uint32_t qualityPercent, uint32_t width,
                                  uint32_t height, uint8_t* output, OMX_COLOR_FORMATTYPE format);
// 0, or -3 (bad arguments), -4 (no size), -127 (not a picture, or the
// decoder failed). colourFormat is an image-library pixel type below 11.
int Still_Jpeg_Decode(const uint8_t* src, uint32_t length, uint8_t* dst, uint32_t colourFormat,
                      uint32_t dstWidth, uint32_t dstHeight);
uint32_t Still_Jpeg_Encode_Ex(uint8_t* dst, const uint8_t* src);
uint32_t Still_Jpeg_Encode1(uint8_t* dst, const uint8_t* src);
uint32_t Still_Jpeg_Encode2(const uint8_t* src);
uint32_t Still_Jpeg_CameraEncode(uint8_t* buf, uint32_t spare, uint32_t width, uint32_t height);
uint32_t Still_Jpeg_DecodeResize();
uint32_t Still_Jpeg_Resize();

// Pairs of little-endian RGB565 pixels to Y0 U Y1 V.
void rgb565_to_yuyv(const uint8_t* src, uint8_t* dst, uint32_t width, uint32_t height);
// Interleaved U V rows to a U plane and, rows x width bytes further, a V plane.
void uvsemi_to_planar(const uint8_t* src, uint8_t* dst, uint32_t width, uint32_t rows);

// The encoder's callbacks.
OMX_ERRORTYPE image_encoder_EventHandler(OMX_HANDLETYPE h, OMX_PTR appData, OMX_EVENTTYPE event,
                                         OMX_U32 data1, OMX_U32 data2, OMX_PTR eventData);
OMX_ERRORTYPE image_encoder_EmptyBufferDone(OMX_HANDLETYPE h, OMX_PTR appData,
                                            OMX_BUFFERHEADERTYPE* buffer);
OMX_ERRORTYPE image_encoder_FillBufferDone(OMX_HANDLETYPE h, OMX_PTR appData,
                                           OMX_BUFFERHEADERTYPE* buffer);
