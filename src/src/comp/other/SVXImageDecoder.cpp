// The image decoder (SVXImageDecoder.h).
//
// Relies on the filter base, the image codec modules and the OS layer.
#include "SVXImageDecoder.h"

#include <cstring>

#include "image_codec_module.h"

namespace {

// Decodes one coded picture per input buffer with the codec module that matches the input port's
// coding. One index ties a row of kInputs to its format record and its module, so the parameter
// calls that change the input format run ForgetModule, SelectInput and OpenModule in that order.
// SVXImageDecoderProcessBuffer, hooked in as pBufferProc, then opens a codec handle, passes on the
// output port's geometry, decodes and closes the handle. The module stays loaded between pictures,
// while a handle lasts for one picture.
SVXImageDecoderPrivate* Priv(OMX_HANDLETYPE h) {
  return static_cast<SVXImageDecoderPrivate*>(SVXRootPriv(h));
}
SVXImagePort* InPort(SVXImageDecoderPrivate* p) {
  return static_cast<SVXImagePort*>(p->pInputPort);
}
SVXImagePort* OutPort(SVXImageDecoderPrivate* p) {
  return static_cast<SVXImagePort*>(p->pOutputPort);
}

// A row's position is also the nIndex of its format record and the port's nFormatIndex, so
// reordering rows renumbers the formats clients see.
struct InputFormat {
  OMX_IMAGE_CODINGTYPE coding;
  const char* mime;
  const img_dec_func_table_t* (*module)();
};
// In format-record order.
constexpr InputFormat kInputs[SVX_IMAGE_DECODER_INPUT_FORMATS] = {
    {OMX_IMAGE_CodingJPEG, "JPEG", get_img_dec_func_table},
    {OMX_IMAGE_CodingGIF, "GIF", get_img_gif_dec_func_table},
    {OMX_IMAGE_CodingBMP, "WBMP", get_img_wbmp_dec_func_table},
    {OMX_IMAGE_CodingPNG, "PNG", get_img_png_dec_func_table},
    {OMX_IMAGE_CodingEXIF, "EXIF", get_img_exif_dec_func_table},
};
// Position gives the nIndex of the output record; entry 0 must stay the planar YUV that the output
// port defaults name.
constexpr OMX_COLOR_FORMATTYPE kOutputs[SVX_IMAGE_DECODER_OUTPUT_FORMATS] = {
    OMX_COLOR_FormatYUV420Planar, OMX_COLOR_FormatYUV420SemiPlanar, OMX_COLOR_Format16bitRGB565,
    OMX_COLOR_Format32bitARGB8888};

// Overwrites pModule without closing what was there, so ForgetModule must run first whenever a
// module is loaded.
void OpenModule(SVXImageDecoderPrivate* p, OMX_U32 index) {
  p->pModule = kInputs[index].module();
  p->pModule->module_open(&p->nCodecState, p->pInputPort, p->sInputFormats);
}

// Moves the index, record pointer, coding and MIME type together but leaves the module alone; the
// caller has to load the matching one.
void SelectInput(SVXImageDecoderPrivate* p, OMX_U32 index) {
  SVXImagePort* port = InPort(p);
  port->nFormatIndex = index;
  port->pFormat = &p->sInputFormats[index];
  port->sPortDef.format.image.eCompressionFormat = kInputs[index].coding;
  // The OMX field is a plain char pointer, but this points at a string literal, so nothing may
  // write through it.
  port->sPortDef.format.image.cMIMEType = const_cast<char*>(kInputs[index].mime);
}

// Does nothing unless both a handle and a module exist. Clearing the handle keeps a later
// ForgetModule from closing the same picture twice.
void CloseCodec(SVXImageDecoderPrivate* p) {
  if (p->hCodec == nullptr || p->pModule == nullptr) return;
  codec_status_t status = CODEC_SUCCESS;
  p->pModule->dec_close(p->hCodec, &status);
  p->hCodec = nullptr;
}

// The handle goes first because dec_close is reached through pModule. Both pointers end up null,
// so a second call, such as Destroy after PrivateDeInit, finds nothing to release.
void ForgetModule(SVXImageDecoderPrivate* p) {
  CloseCodec(p);
  if (p->pModule != nullptr) p->pModule->module_close();
  p->pModule = nullptr;
}

// Everything except the two RGB formats counts as YUV, so a colour format outside kOutputs would
// also be sized at 3/2 of the luma plane.
bool IsYuv(OMX_COLOR_FORMATTYPE c) {
  return c != OMX_COLOR_Format16bitRGB565 && c != OMX_COLOR_Format32bitARGB8888;
}

}  // namespace

OMX_ERRORTYPE SVXImageDecoderCreate(OMX_HANDLETYPE h) {
  return SVXImageFilterCreate(h, sizeof(SVXImageDecoderPrivate), SVXImageDecoderDestroy,
                              SVXImageDecoderPrivateInit, SVXImageDecoderGetParameter,
                              SVXImageDecoderSetParameter);
}

// Starts the component as a JPEG decoder with planar YUV output. OpenModule comes last because it
// hands the module the input port and the format records, which must be filled by then.
OMX_ERRORTYPE SVXImageDecoderPrivateInit(OMX_HANDLETYPE h) {
  SVXImageDecoderPrivate* p = Priv(h);
  for (OMX_U32 i = 0; i < SVX_IMAGE_DECODER_INPUT_FORMATS; ++i)
    p->sInputFormats[i] = {sizeof(OMX_IMAGE_PARAM_PORTFORMATTYPE),
                           {},
                           0,
                           i,
                           kInputs[i].coding,
                           OMX_COLOR_FormatUnused};
  for (OMX_U32 i = 0; i < SVX_IMAGE_DECODER_OUTPUT_FORMATS; ++i)
    p->sOutputFormats[i] = {
        sizeof(OMX_IMAGE_PARAM_PORTFORMATTYPE), {}, 1, i, OMX_IMAGE_CodingUnused, kOutputs[i]};
  p->sQuantTable.nSize = sizeof p->sQuantTable;
  p->sHuffmanTable.nSize = sizeof p->sHuffmanTable;
  // Two ports, numbered from 0: input 0 and output 1.
  p->sImageInit = {sizeof p->sImageInit, {}, 2, 0};

  // The null MIME type and unused coding are placeholders that SelectInput replaces straight away.
  SVXImagePortDefaults(&p->pInputPort->sPortDef, nullptr, 0, OMX_IMAGE_CodingUnused,
                       OMX_COLOR_FormatUnused, SVX_IMAGE_DECODER_INPUT_BUFFER);
  SelectInput(p, 0);
  // 640 * 480 * 3 / 2 is 460800 bytes, one 4:2:0 picture of that size.
  SVXImagePortDefaults(&p->pOutputPort->sPortDef, "YUV420", 640, OMX_IMAGE_CodingUnused,
                       OMX_COLOR_FormatYUV420Planar, 640 * 480 * 3 / 2);
  OutPort(p)->pFormat = &p->sOutputFormats[0];
  OutPort(p)->nFormatIndex = 0;

  p->pBufferProc = SVXImageDecoderProcessBuffer;
  OpenModule(p, 0);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXImageDecoderPrivateDeInit(OMX_HANDLETYPE h) {
  ForgetModule(Priv(h));
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXImageDecoderDestroy(OMX_HANDLETYPE h) {
  return SVXImageFilterDestroy(
      h, [](SVXImageFilterPrivate* p) { ForgetModule(static_cast<SVXImageDecoderPrivate*>(p)); });
}

OMX_ERRORTYPE SVXImageDecoderGetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXImageDecoderPrivate* p = Priv(h);
  // The last argument tells a read (false) from a write (true, in SetParameter); an error returns
  // before v is used.
  if (const OMX_ERRORTYPE e = SVXParameterCheck(p, v, false); e != OMX_ErrorNone) return e;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamImageInit:
    case OMX_IndexParamPortDefinition:
      return SVXImageFilterParameter(p, &p->sImageInit, nIndex, v, false);
    case OMX_IndexParamImagePortFormat:
      return SVXImagePortFormat(p->sInputFormats, SVX_IMAGE_DECODER_INPUT_FORMATS,
                                p->sOutputFormats, SVX_IMAGE_DECODER_OUTPUT_FORMATS,
                                static_cast<OMX_IMAGE_PARAM_PORTFORMATTYPE*>(v));
    case OMX_IndexParamQuantizationTable:
      return SVXImageKeptParameter(&p->sQuantTable, v, 0, false);
    case OMX_IndexParamHuffmanTable:
      return SVXImageKeptParameter(&p->sHuffmanTable, v, 0, false);
    default:
      return p->sBaseTable.GetParameter(h, nIndex, v);
  }
}

OMX_ERRORTYPE SVXImageDecoderSetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXImageDecoderPrivate* p = Priv(h);
  if (const OMX_ERRORTYPE e = SVXParameterCheck(p, v, true); e != OMX_ErrorNone) return e;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamImageInit:
    case OMX_IndexParamPortDefinition:
      return SVXImageFilterParameter(p, &p->sImageInit, nIndex, v, true);
    // Accepting the role puts the input back to JPEG, index 0. If JPEG is already chosen, the
    // loaded module is kept.
    case OMX_IndexParamStandardComponentRole: {
      if (!SVXImageTakeRole(&p->sCurrentRole, v, "image_decoder.jpeg"))
        return OMX_ErrorComponentNotFound;
      if (InPort(p)->nFormatIndex != 0) {
        ForgetModule(p);
        SelectInput(p, 0);
        OpenModule(p, 0);
      }
      return OMX_ErrorNone;
    }
    case OMX_IndexParamImagePortFormat: {
      auto* f = static_cast<OMX_IMAGE_PARAM_PORTFORMATTYPE*>(v);
      // Only the coding is looked up; the caller's nIndex is ignored. Asking for PNG while JPEG is
      // set gives i = 3, which differs from 0, so the module is swapped.
      if (f->nPortIndex == 0) {
        OMX_U32 i = 0;
        while (i < SVX_IMAGE_DECODER_INPUT_FORMATS && kInputs[i].coding != f->eCompressionFormat)
          ++i;
        // An unknown coding returns before anything is touched, so the former format and module
        // stay in use.
        if (i == SVX_IMAGE_DECODER_INPUT_FORMATS) return OMX_ErrorUnsupportedSetting;
        if (i != InPort(p)->nFormatIndex) {
          ForgetModule(p);
          SelectInput(p, i);
          OpenModule(p, i);
        }
        return OMX_ErrorNone;
      }
      // No module reload is needed here: the colour format is read from the port for each picture
      // and sent through set_property.
      if (f->nPortIndex == 1) {
        OMX_U32 i = 0;
        while (i < SVX_IMAGE_DECODER_OUTPUT_FORMATS && kOutputs[i] != f->eColorFormat) ++i;
        if (i == SVX_IMAGE_DECODER_OUTPUT_FORMATS) return OMX_ErrorUnsupportedSetting;
        OutPort(p)->pFormat = &p->sOutputFormats[i];
        OutPort(p)->nFormatIndex = i;
        p->pOutputPort->sPortDef.format.image.eColorFormat = kOutputs[i];
        return OMX_ErrorNone;
      }
      return OMX_ErrorBadPortIndex;
    }
    case OMX_IndexParamQuantizationTable:
      return SVXImageKeptParameter(&p->sQuantTable, v, 0, true);
    case OMX_IndexParamHuffmanTable:
      return SVXImageKeptParameter(&p->sHuffmanTable, v, 0, true);
    default:
      return p->sBaseTable.SetParameter(h, nIndex, v);
  }
}

// Three exits (property refused, decoded, failed) each return both buffers and close the handle.
// The input goes back only after dec_frame, since data points into it.
OMX_ERRORTYPE SVXImageDecoderProcessBuffer(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE* in,
                                           OMX_BUFFERHEADERTYPE* out) {
  SVXImageDecoderPrivate* p = Priv(h);
  OMX_OSAL_Trace(0, "\r\n [ImageDecoder] Buffer empty length=%d bytes \r\n", (int)in->nFilledLen);
  const OMX_U8* data = in->pBuffer + in->nOffset;
  OMX_S32 width = 0, height = 0;
  codec_status_t status = CODEC_SUCCESS;
  p->hCodec = p->pModule->dec_open(data, in->nFilledLen, &width, &height, &status);

  const OMX_IMAGE_PORTDEFINITIONTYPE& image = p->pOutputPort->sPortDef.format.image;
  const OMX_U32 outW = image.nFrameWidth, outH = image.nFrameHeight;
  const OMX_U32 stride = OMX_U32(image.nStride);
  // The stride counts bytes, so RGB needs no pixel factor: RGB565 at stride 1280 and 480 lines
  // takes 614400. YUV adds half for chroma: stride 640 and 480 lines give 307200, then 460800.
  OMX_U32 size = stride * outH;
  if (IsYuv(image.eColorFormat)) size = size * 3 / 2;
  // Planar and semi-planar output share this code; only the RGB formats replace it.
  OMX_U32 code = IMG_OUTPUT_YUV420;
  if (image.eColorFormat == OMX_COLOR_Format16bitRGB565) code = IMG_OUTPUT_RGB565;
  if (image.eColorFormat == OMX_COLOR_Format32bitARGB8888) code = IMG_OUTPUT_ARGB;
  // The order is positional: output code, the coded picture's height and width twice, two zeros,
  // then the output stride, height and width. Height precedes width throughout.
  const OMX_U32 property[10] = {
      code, OMX_U32(height), OMX_U32(width), OMX_U32(height), OMX_U32(width), 0, 0, stride, outH,
      outW};

  // The JPEG and EXIF modules write semi-planar YUV whatever the output
  // code, the chroma after a luma plane of whole 16-line rows. A picture
  // larger than the buffer the client gave would be written past its end:
  // it is refused like a failed decode.
  const OMX_IMAGE_CODINGTYPE coding = p->pInputPort->sPortDef.format.image.eCompressionFormat;
  // With stride 640 and 472 lines, size is 453120, but the rows round up to 480 and the module
  // writes 460800. Checking size alone would let the last 7680 bytes run over.
  OMX_U32 written = size;
  if (coding == OMX_IMAGE_CodingJPEG || coding == OMX_IMAGE_CodingEXIF)
    written = stride * ((outH + 15) & ~15u) * 3 / 2;
  const bool fits = written <= out->nAllocLen;
  status = CODEC_SUCCESS;
  p->pModule->set_property(p->hCodec, 0, property, &status);
  // The input has not been decoded at this point, yet it still goes back, paired with an empty
  // output.
  if (status != CODEC_SUCCESS) {
    OMX_OSAL_Trace(0, "\r\n [ImageDecoder] set property failed \r\n");
    CloseCodec(p);
    out->nFilledLen = 0;
    SVXRootEmptyBufferDone(h, in);
    SVXRootFillBufferDone(h, out);
    return OMX_ErrorNotImplemented;
  }
  // Skipping the call leaves status at success from set_property, which is why the test below
  // checks fits as well.
  if (fits)
    p->pModule->dec_frame(p->hCodec, data, in->nFilledLen, 0, 0, width, height, out->pBuffer,
                          int(outW), int(outH), int(stride), &status);
  SVXRootEmptyBufferDone(h, in);
  if (fits && status == CODEC_SUCCESS) {
    OMX_OSAL_Trace(0, "\r\n [ImageDecoder] Decoding succeeded \r\n");
    out->nFilledLen = size;
    out->nOffset = 0;
    SVXRootFillBufferDone(h, out);
    CloseCodec(p);
    return OMX_ErrorNone;
  }
  // Reached both when the buffer was too small and when the module reported an error.
  OMX_OSAL_Trace(0, "\r\n [ImageDecoder] Decoding failed \r\n");
  CloseCodec(p);
  out->nFilledLen = 0;
  SVXRootFillBufferDone(h, out);
  return OMX_ErrorNotImplemented;
}
