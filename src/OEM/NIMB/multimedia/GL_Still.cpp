// The GL still layer (GL_Still.h): the image encoder component driven
// through one picture, the image library's encoder and decoder, and the
// input conversions.
#include "GL_Still.h"

#include <cstring>

#include "Image_API.h"
#include "Image_JPEG.h"
#include "MemMgr.h"
#include "OMX_Component.h"
#include "OMX_ExifZV.h"
#include "OMX_Image.h"
#include "OMX_Index.h"
#include "OMX_OSAL.h"
#include "SysBase.h"
#include "chipkit/ChipKit.h"

const char* ImageEncCompName = "OMX.zoze.image_encoder";

namespace {

constexpr UINT32 STILL_CODE = MID_AVMEDIA;
#define STILL_TRACE(...) SysDebugPrintf(STILL_CODE, __VA_ARGS__)

enum { kInputDone = 0, kOutputDone = 1, kStateReached = 2 };
// The encoder's events: input buffer done, output buffer done, state reached.
OMX_HANDLETYPE iencAppData[3] = {};
uint8_t* gConversion = nullptr;  // the conversion buffer of the current encode
// The error the encoder reported while a picture was being coded.
OMX_ERRORTYPE gEncodeError = OMX_ErrorNone;

OMX_CALLBACKTYPE gCallbacks = {image_encoder_EventHandler, image_encoder_EmptyBufferDone,
                               image_encoder_FillBufferDone};

template <typename T>
T Rec(OMX_U32 port) {
  T r{};
  r.nSize = sizeof r;
  if constexpr (requires { r.nPortIndex; }) r.nPortIndex = port;
  return r;
}

void Wait(int which) {
  OMX_BOOL timedOut = OMX_FALSE;
  OMX_OSAL_EventWait(iencAppData[which], OMX_OSAL_WAIT_FOREVER, &timedOut);
  OMX_OSAL_EventReset(iencAppData[which]);
}

void DestroyEvents() {
  for (OMX_HANDLETYPE& e : iencAppData) {
    if (e != nullptr) OMX_OSAL_EventDestroy(e);
    e = nullptr;
  }
}

// One encode's resources, released in reverse on every way out.
struct Encode {
  OMX_HANDLETYPE h = nullptr;
  OMX_BUFFERHEADERTYPE* in = nullptr;
  OMX_BUFFERHEADERTYPE* out = nullptr;
  OMX_U32 inPort = 0;
  bool inited = false;

  ~Encode() {
    if (h != nullptr) {
      OMX_STATETYPE s = OMX_StateInvalid;
      OMX_GetState(h, &s);
      if (s == OMX_StateExecuting || s == OMX_StatePause) {
        OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
        Wait(kStateReached);
        s = OMX_StateIdle;
      }
      if (s == OMX_StateIdle) OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
      if (in != nullptr) OMX_FreeBuffer(h, inPort, in);
      if (out != nullptr) OMX_FreeBuffer(h, inPort + 1, out);
      if (s == OMX_StateIdle) Wait(kStateReached);
      OMX_FreeHandle(h);
    }
    DestroyEvents();
    if (inited) OMX_Deinit();
    if (gConversion != nullptr) {
      MemFree(gConversion);
      gConversion = nullptr;
    }
  }
};

OMX_ERRORTYPE SetState(OMX_HANDLETYPE h, OMX_STATETYPE state) {
  OMX_ERRORTYPE err = OMX_SendCommand(h, OMX_CommandStateSet, state, nullptr);
  if (err == OMX_ErrorNone) Wait(kStateReached);
  return err;
}

// The first port format entry of `port` that matches, set on the port.
OMX_ERRORTYPE PickFormat(OMX_HANDLETYPE h, OMX_U32 port, OMX_IMAGE_CODINGTYPE coding,
                         OMX_COLOR_FORMATTYPE color, bool byColor) {
  for (OMX_U32 i = 0;; ++i) {
    auto f = Rec<OMX_IMAGE_PARAM_PORTFORMATTYPE>(port);
    f.nIndex = i;
    OMX_ERRORTYPE err = OMX_GetParameter(h, OMX_IndexParamImagePortFormat, &f);
    if (err != OMX_ErrorNone) return err;
    const bool match =
        byColor ? (f.eCompressionFormat == OMX_IMAGE_CodingUnused && f.eColorFormat == color)
                : f.eCompressionFormat == coding;
    if (match) return OMX_SetParameter(h, OMX_IndexParamImagePortFormat, &f);
  }
}

// The component takes the EXIF fields as its own heap list, which it frees:
// the caller's list of fixed texts is copied node by node.
OMXEXIFFilePropertyListsItem_t* ExifList(const CameraExifInfo_t* exif) {
  OMXEXIFFilePropertyListsItem_t* head = nullptr;
  OMXEXIFFilePropertyListsItem_t** tail = &head;
  for (; exif != nullptr; exif = exif->next) {
    auto* n = static_cast<OMXEXIFFilePropertyListsItem_t*>(
        OMX_OSAL_Malloc(sizeof(OMXEXIFFilePropertyListsItem_t)));
    const size_t len = strnlen(exif->filePropertydata, sizeof exif->filePropertydata);
    char* text = static_cast<char*>(OMX_OSAL_Malloc(static_cast<OMX_U32>(len + 1)));
    if (n == nullptr || text == nullptr) {
      OMX_OSAL_Free(n);
      OMX_OSAL_Free(text);
      OMX_U32 count = 0;
      OMX_OSAL_Free(SVXExifBuildText(head, 0, &count));
      return nullptr;
    }
    std::memcpy(text, exif->filePropertydata, len);
    text[len] = 0;
    *n = {exif->filePropertyCatagory, text, nullptr};
    *tail = n;
    tail = &n->fNext;
  }
  return head;
}

OMX_ERRORTYPE SizePort(OMX_HANDLETYPE h, OMX_U32 port, OMX_U32 bytes, uint32_t w, uint32_t hgt) {
  auto d = Rec<OMX_PARAM_PORTDEFINITIONTYPE>(port);
  OMX_ERRORTYPE err = OMX_GetParameter(h, OMX_IndexParamPortDefinition, &d);
  if (err != OMX_ErrorNone) return err;
  if (d.nBufferSize != bytes) d.nBufferSize = bytes;
  d.format.image.nFrameWidth = w;
  d.format.image.nFrameHeight = hgt;
  return OMX_SetParameter(h, OMX_IndexParamPortDefinition, &d);
}

INT32 data_write_buffer(void* data, UINT8* buffer, INT32 length) {
  auto* sink = static_cast<std::pair<uint8_t*, uint32_t>*>(data);
  std::memcpy(sink->first + sink->second, buffer, static_cast<size_t>(length));
  sink->second += static_cast<uint32_t>(length);
  return length;
}
INT32 data_read_buffer(void*, UINT8*, INT32) {
  STILL_TRACE("!Error...empty function:data_read_buffer \r\n ");
  return 0;
}
INT32 data_seek_buffer(void*, INT32) {
  STILL_TRACE("!Error...empty function: data_seek_buffer \r\n");
  return 0;
}

}  // namespace

void rgb565_to_yuyv(const uint8_t* src, uint8_t* dst, uint32_t width, uint32_t height) {
  const uint32_t pairs = width * height / 2;
  for (uint32_t i = 0; i < pairs; ++i) {
    int r[2], g[2], b[2], y[2];
    for (int k = 0; k < 2; ++k) {
      const uint32_t px = src[4 * i + 2 * k] | (uint32_t(src[4 * i + 2 * k + 1]) << 8);
      r[k] = int((px >> 11) & 0x1F) << 3;
      g[k] = int((px >> 5) & 0x3F) << 2;
      b[k] = int(px & 0x1F) << 3;
      y[k] = (77 * r[k] + 150 * g[k] + 29 * b[k] + 128) >> 8;
    }
    const int R = (r[0] + r[1]) / 2, G = (g[0] + g[1]) / 2, B = (b[0] + b[1]) / 2;
    const int u = ((128 * B - 43 * R - 85 * G + 128) >> 8) + 128;
    const int v = ((128 * R - 107 * G - 21 * B + 128) >> 8) + 128;
    dst[4 * i] = uint8_t(y[0]);
    dst[4 * i + 1] = uint8_t(u);
    dst[4 * i + 2] = uint8_t(y[1]);
    dst[4 * i + 3] = uint8_t(v);
  }
}

void uvsemi_to_planar(const uint8_t* src, uint8_t* dst, uint32_t width, uint32_t rows) {
  const uint32_t pairs = width * rows;
  for (uint32_t i = 0; i < pairs; ++i) {
    dst[i] = src[2 * i];
    dst[rows * width + i] = src[2 * i + 1];
  }
}

OMX_ERRORTYPE image_encoder_EventHandler(OMX_HANDLETYPE, OMX_PTR, OMX_EVENTTYPE event,
                                         OMX_U32 data1, OMX_U32 data2, OMX_PTR) {
  if (event == OMX_EventCmdComplete && data1 == OMX_CommandStateSet) {
    static const char* const kNames[] = {"OMX_StateInvalid", "OMX_StateLoaded", "OMX_StateIdle",
                                         "OMX_StateExecuting"};
    if (data2 == OMX_StateLoaded || data2 == OMX_StateIdle || data2 == OMX_StateExecuting) {
      STILL_TRACE("\r\n [ImageEncoderTest] ImageEncoder component in %s \r\n", kNames[data2]);
      if (iencAppData[kStateReached] != nullptr) OMX_OSAL_EventSet(iencAppData[kStateReached]);
    }
  }
  // A picture the encoder could not code keeps its output buffer: the
  // error ends the wait for it.
  if (event == OMX_EventError) {
    gEncodeError = static_cast<OMX_ERRORTYPE>(data1);
    if (iencAppData[kOutputDone] != nullptr) OMX_OSAL_EventSet(iencAppData[kOutputDone]);
  }
  return OMX_ErrorNone;
}

OMX_ERRORTYPE image_encoder_EmptyBufferDone(OMX_HANDLETYPE, OMX_PTR, OMX_BUFFERHEADERTYPE*) {
  if (iencAppData[kInputDone] != nullptr) OMX_OSAL_EventSet(iencAppData[kInputDone]);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE image_encoder_FillBufferDone(OMX_HANDLETYPE, OMX_PTR, OMX_BUFFERHEADERTYPE* b) {
  if (b != nullptr && b->pBuffer != nullptr && b->nFilledLen >= 16) {
    const uint8_t* p = b->pBuffer + b->nOffset;
    STILL_TRACE(
        "\r\n [ImageEncoderTest] output %u bytes: %02x %02x %02x %02x %02x %02x %02x %02x "
        "%02x %02x %02x %02x %02x %02x %02x %02x\r\n",
        static_cast<unsigned>(b->nFilledLen), p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8],
        p[9], p[10], p[11], p[12], p[13], p[14], p[15]);
  }
  if (iencAppData[kOutputDone] != nullptr) OMX_OSAL_EventSet(iencAppData[kOutputDone]);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE Still_Jpeg_Encode(uint8_t* input, uint32_t qFactor, uint32_t width, uint32_t height,
                                uint8_t* output, OMX_COLOR_FORMATTYPE format, uint32_t* jpegSize,
                                CameraExifInfo_t* exif) {
  const uint32_t bytes = width * height * 2;
  if (jpegSize != nullptr) *jpegSize = 0;
  if (input == nullptr || output == nullptr || width == 0 || height == 0)
    return OMX_ErrorBadParameter;
  Encode enc;
  uint8_t* picture = input;
  OMX_COLOR_FORMATTYPE coded = format;
  switch (format) {
    case OMX_COLOR_Format16bitRGB565:
      gConversion = static_cast<uint8_t*>(MemAlloc(bytes));
      if (gConversion == nullptr) return OMX_ErrorInsufficientResources;
      rgb565_to_yuyv(input, gConversion, width, height);
      picture = gConversion;
      coded = OMX_COLOR_FormatYCbYCr;
      break;
    case OMX_COLOR_FormatYUV420SemiPlanar: {
      const uint32_t chroma = width * height / 2;
      gConversion = static_cast<uint8_t*>(MemAlloc(chroma));
      if (gConversion == nullptr) return OMX_ErrorInsufficientResources;
      uvsemi_to_planar(input + width * height, gConversion, width / 2, height / 2);
      std::memcpy(input + width * height, gConversion, chroma);
      coded = OMX_COLOR_FormatYUV420Planar;
      break;
    }
    case OMX_COLOR_FormatYCbYCr:
    case OMX_COLOR_FormatYUV420Planar:
      break;
    default:
      STILL_TRACE("\r\n [ImageEncoderTest] Unsusported color format \r\n");
      return OMX_ErrorBadParameter;
  }

  OMX_ERRORTYPE err = OMX_Init();
  if (err != OMX_ErrorNone) return err;
  enc.inited = true;
  for (OMX_HANDLETYPE& e : iencAppData)
    if (OMX_OSAL_EventCreate(&e) != OMX_ErrorNone) return OMX_ErrorInsufficientResources;
  err = OMX_GetHandle(&enc.h, const_cast<char*>(ImageEncCompName), iencAppData, &gCallbacks);
  if (err != OMX_ErrorNone || enc.h == nullptr) {
    enc.h = nullptr;
    STILL_TRACE("Still_Jpeg_Encode: no %s (%x)\r\n", ImageEncCompName, unsigned(err));
    return OMX_ErrorUndefined;
  }
  auto init = Rec<OMX_PORT_PARAM_TYPE>(0);
  if ((err = OMX_GetParameter(enc.h, OMX_IndexParamImageInit, &init)) != OMX_ErrorNone) return err;
  const OMX_U32 p = init.nStartPortNumber;
  enc.inPort = p;
  if ((err = PickFormat(enc.h, p, OMX_IMAGE_CodingUnused, coded, true)) != OMX_ErrorNone)
    return err;
  if ((err = SizePort(enc.h, p, bytes, width, height)) != OMX_ErrorNone) return err;
  if (exif != nullptr) {
    OMXEXIFFilePropertyListsItem_t* list = ExifList(exif);
    if (list == nullptr) return OMX_ErrorInsufficientResources;
    err = OMX_SetParameter(enc.h, static_cast<OMX_INDEXTYPE>(OMX_IndexSetEXIFFileProperty), list);
    if (err != OMX_ErrorNone) return err;
  }
  if ((err = PickFormat(enc.h, p + 1, OMX_IMAGE_CodingJPEG, coded, false)) != OMX_ErrorNone)
    return err;
  if ((err = SizePort(enc.h, p + 1, bytes / 8, width, height)) != OMX_ErrorNone) return err;
  auto q = Rec<OMX_IMAGE_PARAM_QFACTORTYPE>(p + 1);
  if ((err = OMX_GetParameter(enc.h, OMX_IndexParamQFactor, &q)) != OMX_ErrorNone) return err;
  q.nQFactor = qFactor;
  if ((err = OMX_SetParameter(enc.h, OMX_IndexParamQFactor, &q)) != OMX_ErrorNone) return err;

  if ((err = OMX_SendCommand(enc.h, OMX_CommandStateSet, OMX_StateIdle, nullptr)) != OMX_ErrorNone)
    return err;
  if ((err = OMX_UseBuffer(enc.h, &enc.in, p, nullptr, bytes, picture)) != OMX_ErrorNone)
    return err;
  if ((err = OMX_UseBuffer(enc.h, &enc.out, p + 1, nullptr, bytes / 8, output)) != OMX_ErrorNone)
    return err;
  Wait(kStateReached);
  if ((err = SetState(enc.h, OMX_StateExecuting)) != OMX_ErrorNone) return err;

  gEncodeError = OMX_ErrorNone;
  enc.in->nFilledLen = bytes;
  enc.in->nOffset = 0;
  if ((err = OMX_EmptyThisBuffer(enc.h, enc.in)) != OMX_ErrorNone) return err;
  if ((err = OMX_FillThisBuffer(enc.h, enc.out)) != OMX_ErrorNone) return err;
  Wait(kOutputDone);
  if (gEncodeError != OMX_ErrorNone) {
    STILL_TRACE("\r\n [ImageEncoderTest] encoding failed (%x) \r\n", unsigned(gEncodeError));
    return gEncodeError;
  }
  if (jpegSize != nullptr) *jpegSize = enc.out->nFilledLen;
  STILL_TRACE("\r\n jpgSize = %d\r\n", int(enc.out->nFilledLen));
  return OMX_ErrorNone;  // the encoder record winds the component down
}

uint32_t Still_Jpeg_Encode_Direct(uint8_t* input, uint32_t quality, uint32_t width, uint32_t height,
                                  uint8_t* output, OMX_COLOR_FORMATTYPE format) {
  if (input == nullptr || output == nullptr) return 0;
  INT32 level = static_cast<INT32>(quality / 10);
  if (level > 8) level = 8;
  Image_JPEG_Encode_Quality_Setting(level);
  STILL_TRACE("jpgQuality = %d\r\n", int(level));
  std::pair<uint8_t*, uint32_t> sink{output, 0};
  IMAGE_STREAM_FUNC_T stream{&sink, data_read_buffer, data_seek_buffer, data_write_buffer};
  UINT32 size = 0;
  const IMAGE_TYPE_t kind =
      format == OMX_COLOR_FormatYUV420Planar ? IMAGE_TYPE_YUV_PLANAR_420 : IMAGE_TYPE_COLOR_565;
  if (Image_Encode_Ex(input, kind, INT32(width), INT32(height), MEDIA_IMAGE_FIRST, &size,
                      &stream) != IMAGE_NO_ERROR) {
    STILL_TRACE("ERROR: Image Encoder Error !!!\n\r");
    return 0;
  }
  return size;
}

int Still_Jpeg_Decode(const uint8_t* src, uint32_t length, uint8_t* dst, uint32_t colourFormat,
                      uint32_t dstWidth, uint32_t dstHeight) {
  if (colourFormat >= IMAGE_TYPE_TOTAL || src == nullptr || dst == nullptr || length == 0) {
    STILL_TRACE("\n\n Bitstream parsing error \n\r");
    return IMAGE_ERR_INVALID_INPUT;
  }
  INT32 w = 0, h = 0;
  if (Image_GetInfo(src, length, &w, &h, nullptr) == MEDIA_UNKNOWN) return IMAGE_ERR_UNKNOWN;
  if (w == 0 || h == 0) {
    STILL_TRACE("\n\n Error for image width and height \n\r");
    return IMAGE_ERR_NOT_SUPPORTED;
  }
  // Rows of two bytes a pixel; a YCbCr picture's rows hold one luma byte a
  // pixel, so that its planes fit the width x height x 2 buffer it is given.
  const bool yuv = colourFormat >= IMAGE_TYPE_YUV_PLANAR_422;
  PAINT_PARM_t paint{0, 0, INT16(w),        INT16(h),         0,
                     0, 0, INT16(dstWidth), INT16(dstHeight), INT16(yuv ? dstWidth : dstWidth * 2)};
  if (Image_Decode(src, length, dst, IMAGE_TYPE_t(colourFormat), &paint, 0) != IMAGE_NO_ERROR) {
    STILL_TRACE("\n\n Error for image decode \n\r");
    return IMAGE_ERR_UNKNOWN;
  }
  return 0;
}

uint32_t Still_Jpeg_Encode_Ex(uint8_t* dst, const uint8_t* src) {
  const uint32_t size = CAM_GetJpegSize();
  if (dst != nullptr && src != nullptr) std::memcpy(dst, src, size);
  return size;
}

uint32_t Still_Jpeg_Encode1(uint8_t* dst, const uint8_t* src) {
  return Still_Jpeg_Encode_Ex(dst, src);
}

uint32_t Still_Jpeg_Encode2(const uint8_t* src) { return Still_Jpeg_Encode_Ex(localCamImage, src); }

uint32_t Still_Jpeg_CameraEncode(uint8_t* buf, uint32_t, uint32_t width, uint32_t height) {
  if (CAMERA_CaptureResize(width, height, buf, height)) OSTASK_Sleep(512);
  return 0;
}

uint32_t Still_Jpeg_DecodeResize() { return 0; }
uint32_t Still_Jpeg_Resize() { return 0; }
