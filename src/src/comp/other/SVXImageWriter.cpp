// The still file writer (SVXImageWriter.h).
//
// Relies on the sink base, the board's file calls and the OS layer.
#include "SVXImageWriter.h"

#include <cstring>

#include "SVXAudioReader.h"
#include "file_stubs.h"

namespace {

// Writes each buffer that reaches a sink component's single input port into the file its URI
// names. Creation lets the sink base build the port, then sets JPEG defaults and lays this
// writer's parameter functions over the base's. The URI is stored through SetParameter in the
// Loaded state and turned into a path anew for each buffer. The file is opened, written and closed
// within one call, so nothing about it is carried from buffer to buffer. Each failure there goes
// through Refuse.
SVXImageWriterPrivate* Priv(OMX_HANDLETYPE h) {
  return static_cast<SVXImageWriterPrivate*>(SVXRootPriv(h));
}

// Sends the error event and hands the same code back, so that a single return statement tells both
// the client and the calling base.
OMX_ERRORTYPE Refuse(OMX_HANDLETYPE h, OMX_ERRORTYPE err) {
  SVXRootSendEvent(h, OMX_EventError, err, 0, nullptr);
  return err;
}

}  // namespace

OMX_ERRORTYPE SVXImageWriterCreate(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXCompSlot* slot = static_cast<SVXCompSlot*>(comp->pComponentPrivate);
  auto* p = static_cast<SVXImageWriterPrivate*>(OMX_OSAL_Malloc(sizeof(SVXImageWriterPrivate)));
  if (p == nullptr) return OMX_ErrorInsufficientResources;
  comp->pComponentPrivate = p;
  SVXRootSetInfo(slot, p);
  // Has to be known before the base creates the port. The plain root port record is enough here,
  // as this writer keeps no port fields of its own.
  p->nPortRecordSize = sizeof(SVXRootPort);
  OMX_ERRORTYPE err = SVXSinkCompCreate(h);
  // The destroy function is installed whatever the result, so the record allocated above can be
  // released even after a failed base creation.
  comp->ComponentDeInit = SVXImageWriterDestroy;
  if (err != OMX_ErrorNone) return err;
  // Keeps the base's own functions for the indexes not handled here; it must come before the two
  // replacements at the end.
  p->sBaseTable = *comp;
  p->sImageInit = {sizeof p->sImageInit, {}, 1, 0};
  // The one format this port offers. It is not changed after creation: SetParameter compares
  // against it and GetParameter reports it.
  p->sFormat = {sizeof p->sFormat, {}, 0, 0, OMX_IMAGE_CodingJPEG, OMX_COLOR_FormatUnused};
  p->sContentURI.nSize = sizeof p->sContentURI;
  OMX_PARAM_PORTDEFINITIONTYPE& def = p->pInputPort->sPortDef;
  def.eDomain = OMX_PortDomainImage;
  def.format.image = {};
  def.format.image.cMIMEType = const_cast<char*>("JPEG");
  def.format.image.eCompressionFormat = OMX_IMAGE_CodingJPEG;
  def.format.image.eColorFormat = OMX_COLOR_FormatUnused;
  def.nBufferCountActual = 1;
  def.nBufferSize = SVX_IMAGE_WRITER_BUFFER;
  p->pBufferProc = SVXImageWriterEmptyThisBuffer;
  comp->GetParameter = SVXImageWriterGetParameter;
  comp->SetParameter = SVXImageWriterSetParameter;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXImageWriterDestroy(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXImageWriterPrivate* p = Priv(h);
  if (p == nullptr) return OMX_ErrorNone;
  // The base goes first because it reaches its ports through the record that is freed next.
  if (p->pPorts != nullptr) SVXSinkCompDestroy(h);
  OMX_OSAL_Free(p);
  comp->pComponentPrivate = nullptr;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXImageWriterSetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXImageWriterPrivate* p = Priv(h);
  if (p->state_ != OMX_StateLoaded) return OMX_ErrorIncorrectStateOperation;
  if (v == nullptr) return OMX_ErrorBadParameter;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamImageInit:
      p->sImageInit = *static_cast<OMX_PORT_PARAM_TYPE*>(v);
      return OMX_ErrorNone;
    case OMX_IndexParamContentURI:
      p->sContentURI = *static_cast<OMX_PARAM_CONTENTURITYPE*>(v);
      // The array is copied whole from the caller and may lack a terminator; the path code reads
      // it as a string.
      p->sContentURI.contentURI[OMX_CONTENTURI_SIZE - 1] = '\0';
      return OMX_ErrorNone;
    case OMX_IndexParamPortDefinition: {
      auto* def = static_cast<OMX_PARAM_PORTDEFINITIONTYPE*>(v);
      if (def->nPortIndex != 0) return OMX_ErrorBadPortIndex;
      p->pInputPort->sPortDef = *def;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamImagePortFormat: {
      auto* f = static_cast<OMX_IMAGE_PARAM_PORTFORMATTYPE*>(v);
      if (f->nPortIndex != 0) return OMX_ErrorBadPortIndex;
      // sFormat holds JPEG, so any other coding is refused before the port definition is touched.
      if (f->eCompressionFormat != p->sFormat.eCompressionFormat)
        return OMX_ErrorUnsupportedSetting;
      OMX_IMAGE_PORTDEFINITIONTYPE& image = p->pInputPort->sPortDef.format.image;
      image.eCompressionFormat = f->eCompressionFormat;
      image.cMIMEType = const_cast<char*>("JPEG");
      return OMX_ErrorNone;
    }
    default:
      return p->sBaseTable.SetParameter(h, nIndex, v);
  }
}

OMX_ERRORTYPE SVXImageWriterGetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXImageWriterPrivate* p = Priv(h);
  if (p->state_ == OMX_StateInvalid) return OMX_ErrorIncorrectStateOperation;
  if (v == nullptr) return OMX_ErrorBadParameter;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamImageInit:
      *static_cast<OMX_PORT_PARAM_TYPE*>(v) = p->sImageInit;
      return OMX_ErrorNone;
    case OMX_IndexParamPortDefinition: {
      auto* def = static_cast<OMX_PARAM_PORTDEFINITIONTYPE*>(v);
      if (def->nPortIndex != 0) return OMX_ErrorBadPortIndex;
      *def = p->pInputPort->sPortDef;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamImagePortFormat: {
      auto* f = static_cast<OMX_IMAGE_PARAM_PORTFORMATTYPE*>(v);
      if (f->nPortIndex != 0) return OMX_ErrorBadPortIndex;
      // Index 0 is answered, 1 and above end the walk. Only the two format fields are written; the
      // rest of the caller's record stays as it was.
      if (f->nIndex > 0) return OMX_ErrorNoMore;
      f->eCompressionFormat = p->sFormat.eCompressionFormat;
      f->eColorFormat = p->sFormat.eColorFormat;
      return OMX_ErrorNone;
    }
    default:
      return p->sBaseTable.GetParameter(h, nIndex, v);
  }
}

OMX_ERRORTYPE SVXImageWriterEmptyThisBuffer(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE* in,
                                            OMX_BUFFERHEADERTYPE*) {
  SVXImageWriterPrivate* p = Priv(h);
  const char* name = SVXReaderPathFromUri(reinterpret_cast<const char*>(p->sContentURI.contentURI));
  if (name[0] == 0) return Refuse(h, OMX_ErrorFormatNotDetected);
  // Opening with "wb" empties an existing file at once, so the old picture is gone even if the
  // write then fails.
  FS_FILE fp = FS_Open(name, "wb");
  if (fp == FS_NULL) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\n [ImageWriter] Can not open the output file %s \r\n",
                   name);
    return Refuse(h, OMX_ErrorNotImplemented);
  }
  // The picture starts at nOffset, not at the start of the buffer, and nFilledLen counts from
  // there.
  const INT32 written = FS_Write(in->pBuffer + in->nOffset, 1, in->nFilledLen, fp);
  // Closing comes before the count is judged, so the file is released on every path. A close
  // failure outranks a short write, since data may reach the volume only on closing.
  if (FS_Close(fp) != 0) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\n [ImageWriter] Can not close the output file %s \r\n",
                   name);
    return Refuse(h, OMX_ErrorNotImplemented);
  }
  // These traces do not decide the result. With 5000 of 8000 bytes written the trace says
  // succeeded, yet the comparison below refuses the buffer; an empty buffer with a count of 0
  // traces a failure but returns OMX_ErrorNone.
  if (written <= 0) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n [ImageWriter] Writing failed \r\n");
  } else {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n [ImageWriter] Writing succeeded %d bytes\r\n",
                   (int)written);
  }
  // A picture cut short (a full volume) is a broken file, not a success.
  if (written != (INT32)in->nFilledLen)
    return Refuse(h, static_cast<OMX_ERRORTYPE>(OMX_ErrorFileWriteFailed));
  return OMX_ErrorNone;
}
