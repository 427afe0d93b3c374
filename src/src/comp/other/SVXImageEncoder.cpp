// The image encoder (SVXImageEncoder.h).
//
// Relies on the filter base, the EXIF list builder, the image codec modules
// and the OS layer.
#include "SVXImageEncoder.h"

#include <cstring>
#include <utility>

#include "OMX_ExifZV.h"
#include "image_codec_module.h"

// Codes one raw picture per input buffer into JPEG through the encoder module's function table.
// SetParameter, accepted in the Loaded state only, stores the colour format, Q factor and EXIF
// text that SVXImageEncoderProcessBuffer later reads. The module hands coded chunks to
// WriteJpegBuffer, which fills the output buffer and records an overflow. The EXIF state lives in
// these globals and not in the component record, so encoder instances in one process share it and
// the next picture coded by any of them uses it up.
OMX_U32 exif_info = 0;
OMX_U32 exif_num = 0;
// Owned here: built by SVXExifBuildText, released by ClearExif. It is non-null exactly when
// exif_info is 1, and exif_num holds the count the builder reported.
char* exif_info_strings = nullptr;

namespace {

SVXImageEncoderPrivate* Priv(OMX_HANDLETYPE h) {
  return static_cast<SVXImageEncoderPrivate*>(SVXRootPriv(h));
}
SVXImagePort* InPort(SVXImageEncoderPrivate* p) {
  return static_cast<SVXImagePort*>(p->pInputPort);
}
SVXImagePort* OutPort(SVXImageEncoderPrivate* p) {
  return static_cast<SVXImagePort*>(p->pOutputPort);
}

// The row's position doubles as the record's nIndex and the input port's nFormatIndex.
struct InputFormat {
  OMX_COLOR_FORMATTYPE colour;
  const char* mime;
};
// In format-record order.
constexpr InputFormat kInputs[SVX_IMAGE_ENCODER_INPUT_FORMATS] = {
    {OMX_COLOR_FormatYUV420Planar, "YUV420"},
    {OMX_COLOR_FormatCbYCrY, "UYVY"},
    {OMX_COLOR_FormatYCbYCr, "YUYV"},
};

// Resets the pointer and both numbers together, so enc_open is not told of fields whose text has
// been freed.
void ClearExif() {
  OMX_OSAL_Free(exif_info_strings);
  exif_info_strings = nullptr;
  exif_info = 0;
  exif_num = 0;
}

// Needs both handle and module; with either missing it returns, which covers the first picture,
// when no handle is open yet.
void CloseCodec(SVXImageEncoderPrivate* p) {
  if (p->hCodec == nullptr || p->pModule == nullptr) return;
  codec_status_t status = CODEC_SUCCESS;
  p->pModule->enc_close(p->hCodec, &status);
  p->hCodec = nullptr;
}

// Closes the handle while the module's table can still be reached, then drops the module. Nulling
// both makes a repeated call do nothing.
void ForgetModule(SVXImageEncoderPrivate* p) {
  CloseCodec(p);
  if (p->pModule != nullptr) p->pModule->module_close();
  p->pModule = nullptr;
}

// Where the coded chunks go: the output buffer, never past its end.
struct JpegWriter {
  // Advances in step with dest, while room stays the full capacity, so the space left is room -
  // written.
  OMX_U32 written;
  OMX_U8* dest;
  OMX_U32 room;
  bool overflow;
};

// Returns the number of bytes taken, or 0 when it takes none. With room 262144 and 262000 written,
// a 200-byte chunk exceeds the 144 left, so none of it is copied and overflow is set.
INT32 WriteJpegBuffer(void* state, UINT8* chunk, INT32 length) {
  auto* w = static_cast<JpegWriter*>(state);
  if (length <= 0) return 0;
  const OMX_U32 n = OMX_U32(length);
  // written never exceeds room, so the subtraction cannot wrap, whereas written + n could. The
  // flag stays set because a later, smaller chunk that happened to fit would leave a gap in the
  // JPEG stream.
  if (w->overflow || n > w->room - w->written) {
    w->overflow = true;
    return 0;
  }
  std::memcpy(w->dest, chunk, n);
  w->dest += n;
  w->written += n;
  return length;
}

// The library reads interleaved pictures as CbYCrY: a YCbYCr picture has
// each byte pair swapped for the coding and back afterwards, so the
// client's buffer comes back as it was given.
void SwapPairs(OMX_U8* data, OMX_U32 length) {
  // Stops before an odd last byte. Running it twice over the same length restores the data.
  for (OMX_U32 i = 0; i + 1 < length; i += 2) std::swap(data[i], data[i + 1]);
}

void InitDefaults(SVXImageEncoderPrivate* p) {
  for (OMX_U32 i = 0; i < SVX_IMAGE_ENCODER_INPUT_FORMATS; ++i)
    p->sInputFormats[i] = {sizeof(OMX_IMAGE_PARAM_PORTFORMATTYPE),
                           {},
                           0,
                           i,
                           OMX_IMAGE_CodingUnused,
                           kInputs[i].colour};
  p->sOutputFormat = {sizeof p->sOutputFormat, {}, 1, 0, OMX_IMAGE_CodingJPEG,
                      OMX_COLOR_FormatUnused};
  // The default of 75 becomes level 7 when a picture is coded.
  p->sQFactor = {sizeof p->sQFactor, {}, 1, 75};
  p->sQuantTable = {};
  p->sQuantTable.nSize = sizeof p->sQuantTable;
  // The encoder's table belongs to output port 1; the decoder keeps its tables under port 0.
  p->sQuantTable.nPortIndex = 1;
  p->sImageInit = {sizeof p->sImageInit, {}, 2, 0};

  // The default input buffer of 614400 bytes holds a 640 by 480 picture at two bytes a pixel, more
  // than the 460800 that planar YUV needs.
  SVXImagePortDefaults(&p->pInputPort->sPortDef, kInputs[0].mime, 640, OMX_IMAGE_CodingUnused,
                       kInputs[0].colour, SVX_IMAGE_ENCODER_INPUT_BUFFER);
  InPort(p)->pFormat = &p->sInputFormats[0];
  InPort(p)->nFormatIndex = 0;

  SVXImagePortDefaults(&p->pOutputPort->sPortDef, "JPEG", 0, OMX_IMAGE_CodingJPEG,
                       OMX_COLOR_FormatUnused, SVX_IMAGE_ENCODER_OUTPUT_BUFFER);
  OutPort(p)->pFormat = &p->sOutputFormat;
  OutPort(p)->nFormatIndex = 0;
}

// The record's defaults, the JPEG encoder module loaded.
OMX_ERRORTYPE PrivateInit(OMX_HANDLETYPE h) {
  SVXImageEncoderPrivate* p = Priv(h);
  InitDefaults(p);
  // ProcessBuffer begins by closing the previous handle, so this must be null before the first
  // picture.
  p->hCodec = nullptr;
  p->pModule = get_img_enc_func_table();
  // Runs after InitDefaults because the module is given the input port and its format records.
  p->pModule->module_open(nullptr, p->pInputPort, p->sInputFormats);
  p->pBufferProc = SVXImageEncoderProcessBuffer;
  return OMX_ErrorNone;
}

}  // namespace

OMX_ERRORTYPE SVXImageEncoderCreate(OMX_HANDLETYPE h) {
  return SVXImageFilterCreate(h, sizeof(SVXImageEncoderPrivate), SVXImageEncoderDestroy,
                              PrivateInit, SVXImageEncoderGetParameter,
                              SVXImageEncoderSetParameter);
}

// Leaves handle and module null, so a later Destroy has nothing more to release.
OMX_ERRORTYPE SVXImageEncoderPrivateDeInit(OMX_HANDLETYPE h) {
  SVXImageEncoderPrivate* p = Priv(h);
  ForgetModule(p);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXImageEncoderDestroy(OMX_HANDLETYPE h) {
  return SVXImageFilterDestroy(
      h, [](SVXImageFilterPrivate* p) { ForgetModule(static_cast<SVXImageEncoderPrivate*>(p)); });
}

OMX_ERRORTYPE SVXImageEncoderGetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXImageEncoderPrivate* p = Priv(h);
  if (const OMX_ERRORTYPE e = SVXParameterCheck(p, v, false); e != OMX_ErrorNone) return e;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamImageInit:
    case OMX_IndexParamPortDefinition:
      return SVXImageFilterParameter(p, &p->sImageInit, nIndex, v, false);
    case OMX_IndexParamImagePortFormat:
      return SVXImagePortFormat(p->sInputFormats, SVX_IMAGE_ENCODER_INPUT_FORMATS,
                                &p->sOutputFormat, 1,
                                static_cast<OMX_IMAGE_PARAM_PORTFORMATTYPE*>(v));
    case OMX_IndexParamQFactor:
      return SVXImageKeptParameter(&p->sQFactor, v, 1, false);
    case OMX_IndexParamQuantizationTable:
      return SVXImageKeptParameter(&p->sQuantTable, v, 1, false);
    default:
      return p->sBaseTable.GetParameter(h, nIndex, v);
  }
}

// Makes its own state and null tests, because for the EXIF index a null pointer is a valid
// argument and must get past them.
OMX_ERRORTYPE SVXImageEncoderSetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXImageEncoderPrivate* p = Priv(h);
  if (p->state_ != OMX_StateLoaded) return OMX_ErrorIncorrectStateOperation;
  const OMX_U32 index = static_cast<OMX_U32>(nIndex);
  // A null EXIF list is a request: it clears the pending fields.
  if (index == OMX_IndexSetEXIFFileProperty) return SVXImageEncoderSetEXIFInfoProperty(h, v);
  if (v == nullptr) return OMX_ErrorBadParameter;
  switch (index) {
    case OMX_IndexParamImageInit:
    case OMX_IndexParamPortDefinition:
      return SVXImageFilterParameter(p, &p->sImageInit, nIndex, v, true);
    case OMX_IndexParamStandardComponentRole: {
      if (!SVXImageTakeRole(&p->sCurrentRole, v, "image_encoder.jpeg"))
        return OMX_ErrorComponentNotFound;
      // Only the output side is reset by the role; the input colour format, Q factor and any
      // pending EXIF fields stay as set.
      OMX_IMAGE_PORTDEFINITIONTYPE& image = p->pOutputPort->sPortDef.format.image;
      image.cMIMEType = const_cast<char*>("JPEG");
      image.eCompressionFormat = OMX_IMAGE_CodingJPEG;
      OutPort(p)->pFormat = &p->sOutputFormat;
      OutPort(p)->nFormatIndex = 0;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamImagePortFormat: {
      auto* f = static_cast<OMX_IMAGE_PARAM_PORTFORMATTYPE*>(v);
      // Looks up the colour only and ignores the caller's nIndex. The module is not reopened,
      // since ProcessBuffer tells enc_open the layout for each picture.
      if (f->nPortIndex == 0) {
        OMX_U32 i = 0;
        while (i < SVX_IMAGE_ENCODER_INPUT_FORMATS && kInputs[i].colour != f->eColorFormat) ++i;
        if (i == SVX_IMAGE_ENCODER_INPUT_FORMATS) return OMX_ErrorUnsupportedSetting;
        OMX_IMAGE_PORTDEFINITIONTYPE& image = p->pInputPort->sPortDef.format.image;
        image.eColorFormat = kInputs[i].colour;
        image.cMIMEType = const_cast<char*>(kInputs[i].mime);
        InPort(p)->pFormat = &p->sInputFormats[i];
        InPort(p)->nFormatIndex = i;
        return OMX_ErrorNone;
      }
      // JPEG is the single output coding, so agreeing to it leaves nothing to store.
      if (f->nPortIndex == 1)
        return f->eCompressionFormat == OMX_IMAGE_CodingJPEG ? OMX_ErrorNone
                                                             : OMX_ErrorUnsupportedSetting;
      return OMX_ErrorBadPortIndex;
    }
    case OMX_IndexParamQFactor: {
      auto* q = static_cast<OMX_IMAGE_PARAM_QFACTORTYPE*>(v);
      if (q->nPortIndex != 1) return OMX_ErrorBadPortIndex;
      // Copies the value alone, keeping the record's own size and port fields. The range is not
      // checked here; ProcessBuffer caps the level.
      p->sQFactor.nQFactor = q->nQFactor;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamQuantizationTable:
      return SVXImageKeptParameter(&p->sQuantTable, v, 1, true);
    default:
      return p->sBaseTable.SetParameter(h, nIndex, v);
  }
}

// The handle is unnamed because the state is global. The old fields go before the new text is
// built, so if building fails the next picture carries no EXIF fields.
OMX_ERRORTYPE SVXImageEncoderSetEXIFInfoProperty(OMX_HANDLETYPE, OMX_PTR v) {
  // A new list replaces one no picture has used yet.
  ClearExif();
  auto* list = static_cast<OMXEXIFFilePropertyListsItem_t*>(v);
  if (list == nullptr) return OMX_ErrorNone;
  OMX_U32 count = 0;
  exif_info_strings = SVXExifBuildText(list, SVX_IMAGE_ENCODER_EXIF_EXTRA, &count);
  if (exif_info_strings == nullptr) return OMX_ErrorInsufficientResources;
  // Set only once the text exists, so the flag and the pointer agree on each return.
  exif_info = 1;
  exif_num = count;
  return OMX_ErrorNone;
}

// Opens a codec handle for the picture, codes into the output buffer and returns both buffers on
// either outcome. The handle stays open afterwards, until the next picture or ForgetModule closes
// it.
OMX_ERRORTYPE SVXImageEncoderProcessBuffer(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE* in,
                                           OMX_BUFFERHEADERTYPE* out) {
  SVXImageEncoderPrivate* p = Priv(h);
  OMX_OSAL_Trace(0, "\r\n [ImageEncoder] Buffer empty length=%d bytes \r\n", (int)in->nFilledLen);
  const OMX_IMAGE_PORTDEFINITIONTYPE& image = p->pInputPort->sPortDef.format.image;
  const int width = int(image.nFrameWidth), height = int(image.nFrameHeight);
  // Integer division: 75 gives 7, and 100 gives 10, which the next line cuts to 9.
  OMX_U32 level = p->sQFactor.nQFactor / 10;
  if (level > 9) level = 9;
  // Decides the bytes per pixel: two when interleaved, one and a half when planar. At 640 by 480,
  // need is 614400 or 460800.
  const bool interleaved =
      image.eColorFormat == OMX_COLOR_FormatYCbYCr || image.eColorFormat == OMX_COLOR_FormatCbYCrY;
  // The picture the port describes must be in the input buffer.
  const OMX_U32 need =
      OMX_U32(width) * OMX_U32(height) * (interleaved ? 2 : 3) / (interleaved ? 1 : 2);
  codec_status_t status = CODEC_SUCCESS;
  // The previous picture's handle is still open here; enc_open's result would overwrite the only
  // pointer to it.
  CloseCodec(p);
  p->hCodec = p->pModule->enc_open(interleaved ? 1 : 0, 0, width, height, int(level),
                                   int(exif_info), int(exif_num), exif_info_strings, &status);
  JpegWriter writer{0, out->pBuffer, out->nAllocLen, false};
  OMX_U32 coded = 0;
  // Tests the size only if the open succeeded, so an earlier failure is kept. A short input is
  // refused before SwapPairs or the module could read past its data.
  if (status == CODEC_SUCCESS && (width <= 0 || height <= 0 || in->nFilledLen < need))
    status = CODEC_FAILED;
  const bool swap = image.eColorFormat == OMX_COLOR_FormatYCbYCr;
  if (status == CODEC_SUCCESS) {
    OMX_U8* data = in->pBuffer + in->nOffset;
    // Y0 Cb Y1 Cr becomes Cb Y0 Cr Y1. Both calls must cover the same need bytes, or part of the
    // picture would stay swapped.
    if (swap) SwapPairs(data, need);
    p->pModule->enc_frame(p->hCodec, data, width, height, &coded, WriteJpegBuffer, nullptr, &writer,
                          &status);
    // Runs even if enc_frame failed, and before the input buffer goes back to the client.
    if (swap) SwapPairs(data, need);
  }
  // Overrides the module's own status: the writer knows a chunk was refused even if enc_frame
  // reports success.
  if (writer.overflow) status = CODEC_FAILED;
  // Waits until enc_frame is done, as enc_open was given a pointer to this text. A failed picture
  // uses up the fields too.
  ClearExif();
  SVXRootEmptyBufferDone(h, in);
  if (status != CODEC_SUCCESS) {
    // The filter base has taken the output off its queue: it goes back
    // empty after the error, so the client neither loses it nor reads a
    // failed picture as a coded one.
    OMX_OSAL_Trace(0, "\r\n [ImageEncoder] Encoding failed \r\n");
    SVXRootSendEvent(h, OMX_EventError, OMX_ErrorNotImplemented, 0, nullptr);
    out->nFilledLen = 0;
    out->nOffset = 0;
    SVXRootFillBufferDone(h, out);
    return OMX_ErrorNotImplemented;
  }
  OMX_OSAL_Trace(0, "\r\n [ImageEncoder] Encoding succeeded \r\n");
  // The length comes from the module's count; an overflow has already been turned into a failure
  // above.
  out->nFilledLen = coded;
  out->nOffset = 0;
  SVXRootFillBufferDone(h, out);
  return OMX_ErrorNone;
}
