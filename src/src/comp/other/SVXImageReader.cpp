// The still-image file reader (SVXImageReader.h).
//
// Relies on the source base, the image codec modules, the board's file
// calls and the OS layer.
#include "SVXImageReader.h"

#include <strings.h>

#include <cstring>

#include "file_stubs.h"
#include "image_codec_module.h"

namespace {

// Reads one named still-image file into the buffers of a source component's single output port and
// answers parameter calls about it. Creation puts the private record in place, lets the source
// base build the port, then lays this reader's parameter functions over the base's. SetParameter
// stores the URI and lets its ending pick the codec module. Filling a buffer and asking for file
// properties each open the file afresh through ReadFromStart, so no file position is kept between
// calls. The URI has to be stored, in the Loaded state, before either of them, since both refuse
// an empty name.
SVXImageReaderPrivate* Priv(OMX_HANDLETYPE h) {
  return static_cast<SVXImageReaderPrivate*>(SVXRootPriv(h));
}

// The position in this table is the format index: sFormats, nFormatIndex and the search in
// SetParameter all use it. Entry 0 must stay JPEG, because PrivateInit pairs sFormats[0] with a
// JPEG port definition.
constexpr OMX_IMAGE_CODINGTYPE kCodings[SVX_IMAGE_READER_FORMATS] = {
    OMX_IMAGE_CodingJPEG, OMX_IMAGE_CodingGIF, OMX_IMAGE_CodingBMP, OMX_IMAGE_CodingPNG,
    OMX_IMAGE_CodingEXIF};

// The URI is used as the file name just as stored. String functions may run on it because
// SetParameter forces its last byte to null.
const char* Uri(SVXImageReaderPrivate* p) {
  return reinterpret_cast<const char*>(p->sContentURI.contentURI);
}

// The text after the URI's last ".", or null.
const char* Ending(const char* uri) {
  // The search ignores slashes: "a.b/pic" gives "b/pic", which matches no known ending.
  // "x.tar.png" gives "png", and "pic." gives an empty string rather than null.
  const char* dot = std::strrchr(uri, '.');
  return dot != nullptr ? dot + 1 : nullptr;
}

// Case does not matter, so "A.JPG" counts. SetParameter uses this test to choose the EXIF module
// and GetFileProperty uses it to decide whether to ask for EXIF data, so the two agree on what a
// JPEG file is.
bool IsJpegName(const char* uri) {
  const char* e = Ending(uri);
  return e != nullptr && (strcasecmp(e, "jpg") == 0 || strcasecmp(e, "jpeg") == 0);
}

// Reads at most `capacity` bytes of the file `name` from its start into
// `dst`; *got the bytes read. An open or close failure is traced and gives
// OMX_ErrorNotImplemented.
OMX_ERRORTYPE ReadFromStart(const char* name, OMX_U8* dst, OMX_U32 capacity, OMX_U32* got) {
  *got = 0;
  FS_FILE fp = FS_Open(name, "rb");
  if (fp == FS_NULL) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\n [ImageReader] Can not open the input file %s \r\n", name);
    return OMX_ErrorNotImplemented;
  }
  // With an element size of 1 the result counts bytes. The file is closed before the count is
  // judged, so a failed read does not leave it open; a zero or negative count ends as *got == 0
  // with OMX_ErrorNone, and the caller must look at the length.
  const INT32 n = FS_Read(dst, 1, capacity, fp);
  if (FS_Close(fp) != 0) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\n [ImageReader] Can not close the input file %s \r\n",
                   name);
    return OMX_ErrorNotImplemented;
  }
  *got = n > 0 ? OMX_U32(n) : 0;
  return OMX_ErrorNone;
}

}  // namespace

OMX_ERRORTYPE SVXImageReaderCreate(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  // On entry the handle's private pointer holds the slot. It has to be fetched before the new
  // record overwrites that pointer.
  SVXCompSlot* slot = static_cast<SVXCompSlot*>(comp->pComponentPrivate);
  auto* p = static_cast<SVXImageReaderPrivate*>(OMX_OSAL_Malloc(sizeof(SVXImageReaderPrivate)));
  if (p == nullptr) return OMX_ErrorInsufficientResources;
  comp->pComponentPrivate = p;
  SVXRootSetInfo(slot, p);
  // Stated before the base builds its ports, because PrivateInit and SetParameter cast the output
  // port to SVXImagePort and need a record of that size.
  p->nPortRecordSize = sizeof(SVXImagePort);
  OMX_ERRORTYPE err = SVXSourceCompCreate(h);
  // Set before the error check, so that a component whose base creation failed still gets this
  // file's destroy function, which frees the record.
  comp->ComponentDeInit = SVXImageReaderDestroy;
  if (err != OMX_ErrorNone) return err;
  // Copied after the base has filled in its functions and before they are replaced below. Copied
  // later, the default branches of Get and SetParameter would call themselves without end.
  p->sBaseTable = *comp;
  SVXImageReaderPrivateInit(h);
  comp->GetParameter = SVXImageReaderGetParameter;
  comp->SetParameter = SVXImageReaderSetParameter;
  return OMX_ErrorNone;
}

// Runs after the base's creation, since it writes through pOutputPort.
OMX_ERRORTYPE SVXImageReaderPrivateInit(OMX_HANDLETYPE h) {
  SVXImageReaderPrivate* p = Priv(h);
  for (OMX_U32 i = 0; i < SVX_IMAGE_READER_FORMATS; ++i)
    p->sFormats[i] = {
        sizeof(OMX_IMAGE_PARAM_PORTFORMATTYPE), {}, 0, i, kCodings[i], OMX_COLOR_FormatUnused};
  p->sContentURI.nSize = sizeof p->sContentURI;
  // One port, starting at number 0; the port checks in Get and SetParameter rest on this.
  p->sImageInit = {sizeof p->sImageInit, {}, 1, 0};
  auto* port = static_cast<SVXImagePort*>(p->pOutputPort);
  OMX_PARAM_PORTDEFINITIONTYPE& def = port->sPortDef;
  def.eDomain = OMX_PortDomainImage;
  def.format.image = {};
  def.format.image.cMIMEType = const_cast<char*>("JPEG");
  def.format.image.eCompressionFormat = OMX_IMAGE_CodingJPEG;
  def.format.image.eColorFormat = OMX_COLOR_FormatUnused;
  def.nBufferCountActual = 1;
  def.nBufferSize = SVX_IMAGE_READER_BUFFER;
  // pFormat, nFormatIndex and the port's eCompressionFormat describe one choice and must change
  // together, as they do again in SetParameter.
  port->pFormat = &p->sFormats[0];
  port->nFormatIndex = 0;
  p->pBufferProc = SVXImageReaderFillThisBuffer;
  // A module has to be in place from the start, because SetParameter leaves the current one alone
  // when the URI has no ending or an unknown one.
  p->pModule = get_img_dec_func_table();
  p->pModule->module_open(&p->nCodecState, port, p->sFormats);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXImageReaderPrivateDeInit(OMX_HANDLETYPE) { return OMX_ErrorNone; }

OMX_ERRORTYPE SVXImageReaderDestroy(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXImageReaderPrivate* p = Priv(h);
  // A handle without a private record counts as already destroyed. Otherwise the base is taken
  // down first, while the record it works on still exists, and only then is the record freed.
  if (p == nullptr) return OMX_ErrorNone;
  if (p->pPorts != nullptr) SVXSourceCompDestroy(h);
  OMX_OSAL_Free(p);
  comp->pComponentPrivate = nullptr;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXImageReaderGetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXImageReaderPrivate* p = Priv(h);
  if (p->state_ == OMX_StateInvalid) return OMX_ErrorIncorrectStateOperation;
  if (v == nullptr) return OMX_ErrorBadParameter;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamImageInit:
      *static_cast<OMX_PORT_PARAM_TYPE*>(v) = p->sImageInit;
      return OMX_ErrorNone;
    case OMX_IndexParamPortDefinition: {
      auto* def = static_cast<OMX_PARAM_PORTDEFINITIONTYPE*>(v);
      if (def->nPortIndex != 0) return OMX_ErrorBadPortIndex;
      *def = p->pOutputPort->sPortDef;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamImagePortFormat: {
      auto* f = static_cast<OMX_IMAGE_PARAM_PORTFORMATTYPE*>(v);
      if (f->nPortIndex != 0) return OMX_ErrorBadPortIndex;
      // The caller walks the formats by raising nIndex: 0 to 4 each fill the record, 5 ends the
      // walk with OMX_ErrorNoMore.
      if (f->nIndex >= SVX_IMAGE_READER_FORMATS) return OMX_ErrorNoMore;
      *f = p->sFormats[f->nIndex];
      return OMX_ErrorNone;
    }
    case OMX_IndexGetFileProperty:
      SVXImageReaderGetFileProperty(h, static_cast<OMX_FILE_PROPERTYTYPE*>(v));
      return OMX_ErrorNone;
    default:
      return p->sBaseTable.GetParameter(h, nIndex, v);
  }
}

OMX_ERRORTYPE SVXImageReaderSetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXImageReaderPrivate* p = Priv(h);
  // Settings change only in the Loaded state, while reading them is refused only in the Invalid
  // state.
  if (p->state_ != OMX_StateLoaded) return OMX_ErrorIncorrectStateOperation;
  if (v == nullptr) return OMX_ErrorBadParameter;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamImageInit:
      p->sImageInit = *static_cast<OMX_PORT_PARAM_TYPE*>(v);
      return OMX_ErrorNone;
    case OMX_IndexParamContentURI: {
      p->sContentURI = *static_cast<OMX_PARAM_CONTENTURITYPE*>(v);
      p->sContentURI.contentURI[OMX_CONTENTURI_SIZE - 1] = '\0';
      const char* e = Ending(Uri(p));
      if (e == nullptr) return OMX_ErrorNone;
      if (IsJpegName(Uri(p)))
        p->pModule = get_img_exif_dec_func_table();
      else if (strcasecmp(e, "gif") == 0)
        p->pModule = get_img_gif_dec_func_table();
      else if (strcasecmp(e, "wbmp") == 0)
        p->pModule = get_img_wbmp_dec_func_table();
      else if (strcasecmp(e, "png") == 0)
        p->pModule = get_img_png_dec_func_table();
      return OMX_ErrorNone;
    }
    case OMX_IndexParamPortDefinition: {
      auto* def = static_cast<OMX_PARAM_PORTDEFINITIONTYPE*>(v);
      if (def->nPortIndex != 0) return OMX_ErrorBadPortIndex;
      // The definition is replaced whole, so a caller changing one field should pass the others
      // back as GetParameter gave them.
      p->pOutputPort->sPortDef = *def;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamImagePortFormat: {
      auto* f = static_cast<OMX_IMAGE_PARAM_PORTFORMATTYPE*>(v);
      if (f->nPortIndex != 0) return OMX_ErrorBadPortIndex;
      // OMX_IMAGE_CodingPNG stops the search at 3; a coding not in the table runs it to 5, which
      // is refused before the port is touched.
      OMX_U32 i = 0;
      while (i < SVX_IMAGE_READER_FORMATS && kCodings[i] != f->eCompressionFormat) ++i;
      if (i == SVX_IMAGE_READER_FORMATS) return OMX_ErrorUnsupportedSetting;
      auto* port = static_cast<SVXImagePort*>(p->pOutputPort);
      port->sPortDef.format.image.eCompressionFormat = kCodings[i];
      port->pFormat = &p->sFormats[i];
      port->nFormatIndex = i;
      return OMX_ErrorNone;
    }
    default:
      return p->sBaseTable.SetParameter(h, nIndex, v);
  }
}

OMX_ERRORTYPE SVXImageReaderGetFileProperty(OMX_HANDLETYPE h, OMX_FILE_PROPERTYTYPE* record) {
  SVXImageReaderPrivate* p = Priv(h);
  const char* name = Uri(p);
  if (name[0] == 0) return OMX_ErrorFormatNotDetected;
  auto* block = static_cast<OMX_U8*>(OMX_OSAL_Malloc(SVX_IMAGE_READER_BUFFER));
  if (block == nullptr) return OMX_ErrorInsufficientResources;
  OMX_U32 length = 0;
  const OMX_ERRORTYPE err = ReadFromStart(name, block, SVX_IMAGE_READER_BUFFER, &length);
  if (err != OMX_ErrorNone) {
    OMX_OSAL_Free(block);
    return err;
  }
  // Both start at 0, so the record gets defined values even if the module writes none.
  OMX_S32 width = 0, height = 0;
  codec_status_t status = CODEC_SUCCESS;
  p->hCodec = p->pModule->dec_open(block, length, &width, &height, &status);
  OMX_FM_IMAGE_PROPS& props = record->props.imageProps;
  props.width = OMX_U32(width);
  props.height = OMX_U32(height);
  if (IsJpegName(name)) {
    const void* exif = p->pModule->get_property(p->hCodec, 0, &status);
    if (exif != nullptr) std::memcpy(props.exif_info.tag_DateTime, exif, OMX_FM_EXIF_INFO_SIZE);
  }
  // Comes after the EXIF copy, as that data is reached through the open codec, and before the
  // block is freed, as the codec was opened on it.
  p->pModule->dec_close(p->hCodec, &status);
  p->hCodec = nullptr;
  record->propertyIndex = OMX_IMAGE_FILE;
  OMX_OSAL_Free(block);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXImageReaderFillThisBuffer(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE*,
                                           OMX_BUFFERHEADERTYPE* b) {
  SVXImageReaderPrivate* p = Priv(h);
  const char* name = Uri(p);
  if (name[0] == 0) return OMX_ErrorFormatNotDetected;
  // The buffer's own size is the limit: with 262144 bytes allocated, a 300000-byte file gives its
  // first 262144, and the next fill starts at byte 0 again. On failure nFilledLen is already 0.
  const OMX_ERRORTYPE err = ReadFromStart(name, b->pBuffer, b->nAllocLen, &b->nFilledLen);
  if (err != OMX_ErrorNone) return err;
  b->nOffset = 0;
  // An empty read is only traced; the buffer still goes on with length 0 and OMX_ErrorNone.
  if (b->nFilledLen == 0)
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n [ImageReader] Reading failed \r\n");
  else
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n [ImageReader] Reading succeeded %d bytes\r\n",
                   (int)b->nFilledLen);
  return OMX_ErrorNone;
}
