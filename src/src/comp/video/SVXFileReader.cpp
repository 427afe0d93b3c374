// The raw video file reader (SVXFileReader.h).
//
// Relies on the root component, the OS layer, the board's file calls and
// the picture layout moves.
#include "SVXFileReader.h"

#include <cstring>

#include "SVXBaseComp.h"
#include "chipkit/ChipKit.h"
#include "yuv_convert.h"

namespace {

SVXFileReaderPrivate* Priv(OMX_HANDLETYPE h) {
  return static_cast<SVXFileReaderPrivate*>(SVXRootPriv(h));
}

OMX_PARAM_PORTDEFINITIONTYPE& Def(SVXFileReaderPrivate* p, OMX_U32 port) {
  return p->pPorts[port]->sPortDef;
}

constexpr OMX_COLOR_FORMATTYPE kColors[SVX_FILE_READER_FORMATS] = {
    OMX_COLOR_FormatYUV420Planar,     OMX_COLOR_FormatYUV420PackedPlanar,
    OMX_COLOR_FormatYUV420SemiPlanar, OMX_COLOR_FormatYUV420PackedSemiPlanar,
    OMX_COLOR_FormatYCbYCr,           OMX_COLOR_FormatCbYCrY};

bool Is420(OMX_COLOR_FORMATTYPE c) {
  return c == OMX_COLOR_FormatYUV420Planar || c == OMX_COLOR_FormatYUV420PackedPlanar ||
         c == OMX_COLOR_FormatYUV420SemiPlanar || c == OMX_COLOR_FormatYUV420PackedSemiPlanar;
}

bool Supported(OMX_COLOR_FORMATTYPE c) {
  return Is420(c) || c == OMX_COLOR_FormatYCbYCr || c == OMX_COLOR_FormatCbYCrY;
}

void CloseFile(SVXFileReaderPrivate* p, OMX_U32 port) {
  if (p->pFile[port] != FS_NULL) FS_Close(p->pFile[port]);
  p->pFile[port] = FS_NULL;
}

// Closes the port's file and opens `path` in its place, under the mutex;
// false when it does not open.
bool Reopen(SVXFileReaderPrivate* p, OMX_U32 port, const char* path) {
  OMX_OSAL_MutexLock(p->hFileMutex);
  CloseFile(p, port);
  p->pFile[port] = FS_Open(path, "rb");
  const bool ok = p->pFile[port] != FS_NULL;
  OMX_OSAL_MutexUnlock(p->hFileMutex);
  return ok;
}

// The file path of a content URI, after its local-file prefix; the path
// keeps its leading "/", so that it stays rooted.
const char* UriPath(SVXFileReaderPrivate* p) {
  const char* uri = reinterpret_cast<const char*>(p->sContentURI.contentURI);
  for (const char* prefix : {"file://localhost/", "file:///"}) {
    const size_t n = std::strlen(prefix);
    if (std::strncmp(uri, prefix, n) == 0) return uri + n - 1;
  }
  return uri;
}

OMX_U64 NowMicroseconds() { return OMX_U64(OMX_OSAL_GetTime()) * 1000; }

bool StateCommand(SVXCompMsg* msg, OMX_STATETYPE target) {
  return (msg->type & 0xFFu) == SVX_MSG_SetState && msg->param == static_cast<OMX_U32>(target);
}

bool Take(SVXFileReaderPrivate* p, OMX_U32 port, OMX_BUFFERHEADERTYPE** out) {
  SVXRootPort* rec = p->pPorts[port];
  if (rec->hBufferQueue == nullptr || SVX_OSAL_QueueSize(rec->hBufferQueue) == 0) return false;
  return SVX_OSAL_QueueRemove(rec->hBufferQueue, out) == OMX_ErrorNone;
}

// Fills one queued buffer of `port` and returns it; false when none waits.
bool Serve(OMX_HANDLETYPE h, SVXFileReaderPrivate* p, OMX_U32 port) {
  OMX_BUFFERHEADERTYPE* b = nullptr;
  if (!Take(p, port, &b)) return false;
  const OMX_ERRORTYPE err = SVXFileReaderFillThisBuffer(h, b);
  if (err != OMX_ErrorNone) {
    b->nFilledLen = 0;
    SVXRootSendEvent(h, OMX_EventError, err, port, nullptr);
  }
  SVXRootFillBufferDone(h, b);
  return true;
}

// One capture frame; a one-shot capture stops capturing after it and, with
// auto-pause, pauses the component.
bool ServeCapture(OMX_HANDLETYPE h, SVXFileReaderPrivate* p) {
  if (!Serve(h, p, 1)) return false;
  if (p->sSensorMode.bOneShot == OMX_TRUE) {
    p->bCapturing = OMX_FALSE;
    if (p->bAutoPause == OMX_TRUE) p->state_ = p->nextState_ = OMX_StatePause;
  }
  return true;
}

void Arrive(SVXFileReaderPrivate* p, SVXCompMsg* msg) {
  OMX_BUFFERHEADERTYPE* b = msg->pBuffer;
  b->nTickCount = OMX_OSAL_GetTime();
  SVX_OSAL_QueueInsert(p->pPorts[b->nOutputPortIndex]->hBufferQueue, &b);
}

void PaintIfResized(SVXFileReaderPrivate* p, OMX_U32 port, OMX_BUFFERHEADERTYPE* hdr) {
  if (port >= SVX_FILE_READER_PORTS || hdr == nullptr) return;
  const OMX_VIDEO_PORTDEFINITIONTYPE& v = Def(p, port).format.video;
  if (v.nFrameWidth != p->sOutSize[port].nWidth || v.nFrameHeight != p->sOutSize[port].nHeight)
    SVXFileInitMemory(p, port, hdr->pBuffer, hdr->nAllocLen);
}

// Reads up to `n` bytes of the port's file into `dst`; at the end of the
// file rewinds and tries once more. The bytes read, 0 on failure.
OMX_U32 ReadFrame(SVXFileReaderPrivate* p, OMX_U32 port, OMX_U8* dst, OMX_U32 n) {
  INT32 got = FS_Read(dst, 1, n, p->pFile[port]);
  if (got > 0) return OMX_U32(got);
  if (FS_Rewind(p->pFile[port]) != 0) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\n [FileReader] seek failed \r\n");
    return 0;
  }
  got = FS_Read(dst, 1, n, p->pFile[port]);
  return got > 0 ? OMX_U32(got) : 0;
}

}  // namespace

// ---- Creation and teardown ----------------------------------------------------------------------

OMX_ERRORTYPE SVXFileReaderCreate(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXCompSlot* slot = static_cast<SVXCompSlot*>(comp->pComponentPrivate);
  auto* p = static_cast<SVXFileReaderPrivate*>(OMX_OSAL_Malloc(sizeof(SVXFileReaderPrivate)));
  if (p == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXFileReaderCreate unable to allocate private memory!\r\n");
    return OMX_ErrorInsufficientResources;
  }
  std::memset(static_cast<void*>(p), 0, sizeof *p);
  comp->pComponentPrivate = p;
  p->sSensorMode = {
      sizeof p->sSensorMode,      {},       SVX_FILE_READER_NO_PORT,
      SVX_FILE_READER_FRAME_RATE, OMX_TRUE, {sizeof(OMX_FRAMESIZETYPE), {}, 0, 176, 144}};
  p->nFrameInterval = SVX_FILE_READER_FRAME_INTERVAL;
  SVXRootSetInfo(slot, p);
  p->nPortRecordSize = static_cast<OMX_U32>(sizeof(SVXRootPort));
  OMX_ERRORTYPE err = SVXRootCompCreate(h);
  comp->ComponentDeInit = SVXFileReaderDestroy;
  if (err != OMX_ErrorNone) return err;
  p->sRootTable = *comp;
  err = SVXFileReaderPrivateInit(h);
  if (err != OMX_ErrorNone) return err;
  comp->GetParameter = SVXFileReaderGetParameter;
  comp->SetParameter = SVXFileReaderSetParameter;
  comp->GetConfig = SVXFileReaderGetConfig;
  comp->SetConfig = SVXFileReaderSetConfig;
  comp->UseBuffer = SVXFileUseBuffer;
  comp->AllocateBuffer = SVXFileAllocateBuffer;
  p->pRootLoadedProc = p->pLoadedProc;
  p->pRootIdleProc = p->pIdleProc;
  p->pRootExecutingProc = p->pExecutingProc;
  p->pRootPausedProc = p->pPausedProc;
  p->pLoadedProc = SVXFileReaderLoadedProc;
  p->pIdleProc = SVXFileReaderIdleProc;
  p->pExecutingProc = SVXFileReaderExecutingProc;
  p->pPausedProc = SVXFileReaderPausedProc;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXFileReaderPrivateInit(OMX_HANDLETYPE h) {
  SVXFileReaderPrivate* p = Priv(h);
  OMX_ERRORTYPE err = OMX_OSAL_MutexCreate(&p->hFileMutex);
  if (err != OMX_ErrorNone) return err;
  p->sPortParam = {sizeof p->sPortParam, {}, SVX_FILE_READER_PORTS, 0};
  err = SVXBaseMakePorts(p, SVX_FILE_READER_PORTS, static_cast<OMX_U32>(sizeof(SVXRootPort)));
  if (err != OMX_ErrorNone) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXFileReaderPrivateInit unable to allocate port!\r\n");
    return err;
  }
  for (OMX_U32 port = 0; port < SVX_FILE_READER_PORTS; ++port) {
    OMX_PARAM_PORTDEFINITIONTYPE& d = Def(p, port);
    d.nSize = sizeof d;
    d.nPortIndex = port;
    d.eDir = OMX_DirOutput;
    d.eDomain = OMX_PortDomainVideo;
    d.bEnabled = OMX_FALSE;
    d.nBufferCountActual = 1;
    d.nBufferCountMin = 1;
    d.nBufferSize = 0;
    d.format.video.cMIMEType = const_cast<char*>("YUV");
    d.format.video.eColorFormat = OMX_COLOR_FormatYUV420Planar;
  }
  for (OMX_U32 i = 0; i < SVX_FILE_READER_FORMATS; ++i)
    p->sFormats[i] = {sizeof(OMX_VIDEO_PARAM_PORTFORMATTYPE),
                      {},
                      0,
                      i,
                      OMX_VIDEO_CodingUnused,
                      kColors[i],
                      SVX_FILE_READER_FRAME_RATE};
  p->sContentURI.nSize = sizeof p->sContentURI;
  std::memset(p->sContentURI.contentURI, 0, sizeof p->sContentURI.contentURI);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXFileReaderPrivateDeInit(OMX_HANDLETYPE h) {
  SVXFileReaderPrivate* p = Priv(h);
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVXFileReaderPrivateDeInit\r\n");
  if (p->hFileMutex != nullptr) {
    OMX_OSAL_MutexLock(p->hFileMutex);
    for (OMX_U32 port = 0; port < SVX_FILE_READER_PORTS; ++port) CloseFile(p, port);
    OMX_OSAL_MutexUnlock(p->hFileMutex);
    OMX_OSAL_MutexDestroy(p->hFileMutex);
    p->hFileMutex = nullptr;
  }
  SVXBaseFreePortsAndRoles(p);
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVXFileReaderPrivateDeInit end\r\n");
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXFileReaderDestroy(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  if (comp->pComponentPrivate == nullptr) return OMX_ErrorNone;
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVXFileReaderDestroy\r\n");
  // The thread stops first, so that no frame is read while the files close.
  SVXRootCompDestroy(h);
  SVXFileReaderPrivateDeInit(h);
  OMX_OSAL_Free(comp->pComponentPrivate);
  comp->pComponentPrivate = nullptr;
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVXFileReaderDestroy end\r\n");
  return OMX_ErrorNone;
}

// ---- Parameters and configurations --------------------------------------------------------------

OMX_ERRORTYPE SVXFileReaderSetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR data) {
  SVXFileReaderPrivate* p = Priv(h);
  if (data == nullptr) return OMX_ErrorBadParameter;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamAudioInit:
    case OMX_IndexParamImageInit:
    case OMX_IndexParamVideoInit:
    case OMX_IndexParamOtherInit:
      return OMX_ErrorUnsupportedIndex;
    case OMX_IndexParamContentURI:
      std::memcpy(&p->sContentURI, data, sizeof p->sContentURI);
      p->sContentURI.contentURI[OMX_CONTENTURI_SIZE - 1] = 0;
      return OMX_ErrorNone;
    case OMX_IndexParamPortDefinition: {
      auto* d = static_cast<OMX_PARAM_PORTDEFINITIONTYPE*>(data);
      if (d->nPortIndex >= SVX_FILE_READER_PORTS) return OMX_ErrorBadPortIndex;
      Def(p, d->nPortIndex) = *d;
      p->sOutSize[d->nPortIndex] = {d->format.video.nFrameWidth, d->format.video.nFrameHeight};
      return OMX_ErrorNone;
    }
    case OMX_IndexParamVideoPortFormat: {
      auto* f = static_cast<OMX_VIDEO_PARAM_PORTFORMATTYPE*>(data);
      if (f->nPortIndex >= SVX_FILE_READER_PORTS) return OMX_ErrorBadPortIndex;
      if (f->nIndex > SVX_FILE_READER_FORMATS) return OMX_ErrorNoMore;
      if (f->eCompressionFormat != OMX_VIDEO_CodingUnused) return OMX_ErrorBadParameter;
      OMX_VIDEO_PORTDEFINITIONTYPE& v = Def(p, f->nPortIndex).format.video;
      if (f->eColorFormat != v.eColorFormat) {
        if (!Supported(f->eColorFormat)) {
          OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXFileReaderSetParameter invalid color format %d!\r\n",
                         static_cast<int>(f->eColorFormat));
          return OMX_ErrorUnsupportedSetting;
        }
        const char* path =
            Is420(f->eColorFormat) ? SVX_FILE_READER_YUV420_FILE : SVX_FILE_READER_YUV422_FILE;
        if (!Reopen(p, f->nPortIndex, path)) {
          OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXFileReaderSetParameter unable to open file %s!\r\n",
                         path);
          return OMX_ErrorInsufficientResources;
        }
      }
      v.eCompressionFormat = f->eCompressionFormat;
      v.eColorFormat = f->eColorFormat;
      v.xFramerate = f->xFramerate;
      p->nNextTimeStamp = NowMicroseconds();
      OMX_OSAL_Trace(OMX_TRACE_STATE, "SVXFileReaderSetParameter port %d, set color format %d!\r\n",
                     static_cast<int>(f->nPortIndex), static_cast<int>(f->eColorFormat));
      return OMX_ErrorNone;
    }
    case OMX_IndexParamCommonSensorMode: {
      auto* m = static_cast<OMX_PARAM_SENSORMODETYPE*>(data);
      if (m->nPortIndex != p->sSensorMode.nPortIndex) return OMX_ErrorBadPortIndex;
      // A rate below one frame a second has no whole interval.
      if ((m->nFrameRate >> 16) == 0) return OMX_ErrorBadParameter;
      p->sSensorMode = *m;
      p->nFrameInterval = 1000000 / (m->nFrameRate >> 16);
      return OMX_ErrorNone;
    }
    case OMX_IndexParamCommonOutputSize: {
      auto* s = static_cast<OMX_FRAMESIZETYPE*>(data);
      if (s->nPortIndex >= SVX_FILE_READER_PORTS) return OMX_ErrorBadPortIndex;
      p->sOutSize[s->nPortIndex] = {s->nWidth, s->nHeight};
      return OMX_ErrorNone;
    }
    default:
      return p->sRootTable.SetParameter(h, nIndex, data);
  }
}

OMX_ERRORTYPE SVXFileReaderGetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR data) {
  SVXFileReaderPrivate* p = Priv(h);
  if (data == nullptr) return OMX_ErrorBadParameter;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamAudioInit:
    case OMX_IndexParamImageInit:
    case OMX_IndexParamOtherInit:
      return OMX_ErrorUnsupportedIndex;
    case OMX_IndexParamVideoInit:
      *static_cast<OMX_PORT_PARAM_TYPE*>(data) = p->sPortParam;
      return OMX_ErrorNone;
    case OMX_IndexParamPortDefinition: {
      auto* d = static_cast<OMX_PARAM_PORTDEFINITIONTYPE*>(data);
      if (d->nPortIndex >= SVX_FILE_READER_PORTS) return OMX_ErrorBadPortIndex;
      *d = Def(p, d->nPortIndex);
      return OMX_ErrorNone;
    }
    case OMX_IndexParamVideoPortFormat: {
      auto* f = static_cast<OMX_VIDEO_PARAM_PORTFORMATTYPE*>(data);
      if (f->nPortIndex >= SVX_FILE_READER_PORTS) return OMX_ErrorBadPortIndex;
      if (f->nIndex >= SVX_FILE_READER_FORMATS) return OMX_ErrorNoMore;
      f->eCompressionFormat = p->sFormats[f->nIndex].eCompressionFormat;
      f->eColorFormat = p->sFormats[f->nIndex].eColorFormat;
      f->xFramerate = p->sFormats[f->nIndex].xFramerate;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamCommonSensorMode: {
      auto* m = static_cast<OMX_PARAM_SENSORMODETYPE*>(data);
      if (m->nPortIndex != p->sSensorMode.nPortIndex) return OMX_ErrorBadPortIndex;
      *m = p->sSensorMode;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamCommonOutputSize: {
      auto* s = static_cast<OMX_FRAMESIZETYPE*>(data);
      if (s->nPortIndex >= SVX_FILE_READER_PORTS) return OMX_ErrorBadPortIndex;
      s->nWidth = p->sOutSize[s->nPortIndex].nWidth;
      s->nHeight = p->sOutSize[s->nPortIndex].nHeight;
      return OMX_ErrorNone;
    }
    default:
      return p->sRootTable.GetParameter(h, nIndex, data);
  }
}

OMX_ERRORTYPE SVXFileReaderSetConfig(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR data) {
  SVXFileReaderPrivate* p = Priv(h);
  if (data == nullptr) return OMX_ErrorBadParameter;
  const OMX_BOOL on = static_cast<OMX_CONFIG_BOOLEANTYPE*>(data)->bEnabled;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexConfigCapturing:
      if (on != OMX_TRUE && p->bCapturing == OMX_TRUE && p->bAutoPause == OMX_TRUE)
        p->state_ = p->nextState_ = OMX_StatePause;
      p->bCapturing = on;
      return OMX_ErrorNone;
    case OMX_IndexAutoPauseAfterCapture:
      p->bAutoPause = on;
      return OMX_ErrorNone;
    default:
      return p->sRootTable.SetConfig(h, nIndex, data);
  }
}

OMX_ERRORTYPE SVXFileReaderGetConfig(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR data) {
  SVXFileReaderPrivate* p = Priv(h);
  if (data == nullptr) return OMX_ErrorBadParameter;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexConfigCapturing:
      static_cast<OMX_CONFIG_BOOLEANTYPE*>(data)->bEnabled = p->bCapturing;
      return OMX_ErrorNone;
    case OMX_IndexAutoPauseAfterCapture:
      static_cast<OMX_CONFIG_BOOLEANTYPE*>(data)->bEnabled = p->bAutoPause;
      return OMX_ErrorNone;
    default:
      return p->sRootTable.GetConfig(h, nIndex, data);
  }
}

// ---- Buffers ------------------------------------------------------------------------------------

void SVXFileInitMemory(SVXFileReaderPrivate* p, OMX_U32 port, OMX_U8* data, OMX_U32 size) {
  const OMX_COLOR_FORMATTYPE c = Def(p, port).format.video.eColorFormat;
  const OMX_VIDEO_PORTDEFINITIONTYPE& v = Def(p, port).format.video;
  const OMX_U32 pixels = v.nFrameWidth * v.nFrameHeight;
  if (Is420(c)) {
    const OMX_U32 luma = pixels < size ? pixels : size;
    const OMX_U32 chroma = pixels / 2 < size - luma ? pixels / 2 : size - luma;
    std::memset(data, 16, luma);
    std::memset(data + luma, 128, chroma);
  } else if (c == OMX_COLOR_FormatYCbYCr || c == OMX_COLOR_FormatCbYCrY) {
    const bool lumaFirst = c == OMX_COLOR_FormatYCbYCr;
    const OMX_U32 n = pixels * 2 < size ? pixels * 2 : size;
    for (OMX_U32 i = 0; i < n; ++i) data[i] = (i % 2 == 0) == lumaFirst ? 16 : 128;
  }
}

OMX_ERRORTYPE SVXFileUseBuffer(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE** pp, OMX_U32 port,
                               OMX_PTR app, OMX_U32 size, OMX_U8* buffer) {
  SVXFileReaderPrivate* p = Priv(h);
  const OMX_ERRORTYPE err = p->sRootTable.UseBuffer(h, pp, port, app, size, buffer);
  if (err == OMX_ErrorNone) PaintIfResized(p, port, *pp);
  return err;
}

OMX_ERRORTYPE SVXFileAllocateBuffer(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE** pp, OMX_U32 port,
                                    OMX_PTR app, OMX_U32 size) {
  SVXFileReaderPrivate* p = Priv(h);
  const OMX_ERRORTYPE err = p->sRootTable.AllocateBuffer(h, pp, port, app, size);
  if (err == OMX_ErrorNone) PaintIfResized(p, port, *pp);
  return err;
}

OMX_ERRORTYPE SVXFileReaderFillThisBuffer(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE* b) {
  SVXFileReaderPrivate* p = Priv(h);
  const OMX_U32 port = b->nOutputPortIndex;
  if (port >= SVX_FILE_READER_PORTS) return OMX_ErrorBadPortIndex;
  OMX_OSAL_MutexLock(p->hFileMutex);
  if (p->pFile[port] == FS_NULL) {
    OMX_OSAL_MutexUnlock(p->hFileMutex);
    return OMX_ErrorNotReady;
  }
  const OMX_VIDEO_PORTDEFINITIONTYPE& v = Def(p, port).format.video;
  const SVXFileReaderSize out = p->sOutSize[port];
  OMX_U32 got = 0;
  b->nFilledLen = 0;
  if (out.nWidth == v.nFrameWidth && out.nHeight == v.nFrameHeight) {
    got = ReadFrame(p, port, b->pBuffer, b->nAllocLen);
  } else {
    // A picture larger than the frame would not fit the buffer's planes.
    const bool sized = out.nWidth <= v.nFrameWidth && out.nHeight <= v.nFrameHeight &&
                       out.nWidth > 0 && out.nHeight > 0;
    const OMX_U32 n = sized ? OMX_U32(OMX_U64(b->nAllocLen) * out.nWidth / v.nFrameWidth *
                                      out.nHeight / v.nFrameHeight)
                            : 0;
    // The buffer holds the frame's planes, and the part read from the file
    // the smaller picture; a buffer smaller than the frame holds neither.
    const bool fits = sized &&
                      OMX_U64(b->nAllocLen) >= OMX_U64(v.nFrameWidth) * v.nFrameHeight * 3 / 2 &&
                      OMX_U64(n) >= OMX_U64(out.nWidth) * out.nHeight * 3 / 2;
    if (!fits || (v.eColorFormat != OMX_COLOR_FormatYUV420Planar &&
                  v.eColorFormat != OMX_COLOR_FormatYUV420PackedPlanar)) {
      OMX_OSAL_MutexUnlock(p->hFileMutex);
      OMX_OSAL_Trace(OMX_TRACE_ERROR,
                     "\r\n [FileReader] unsupported output/frame resolution %d%d/%d%d for color "
                     "format %d\r\n",
                     static_cast<int>(out.nWidth), static_cast<int>(out.nHeight),
                     static_cast<int>(v.nFrameWidth), static_cast<int>(v.nFrameHeight),
                     static_cast<int>(v.eColorFormat));
      return OMX_ErrorNotImplemented;
    }
    auto* block = static_cast<OMX_U8*>(OMX_OSAL_Malloc(n > 0 ? n : 1));
    if (block != nullptr) {
      got = ReadFrame(p, port, block, n);
      if (got > 0) {
        const OMX_U32 w = v.nFrameWidth, hgt = v.nFrameHeight;
        yuv_to_yv12(b->pBuffer, b->pBuffer + w * hgt, b->pBuffer + w * hgt * 5 / 4, block,
                    int(out.nWidth), int(out.nHeight), int(w));
      }
      OMX_OSAL_Free(block);
    }
  }
  OMX_OSAL_MutexUnlock(p->hFileMutex);
  if (got == 0) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\n [FileReader] read failed \r\n");
    return OMX_ErrorNone;
  }
  b->nTimeStamp = static_cast<OMX_TICKS>(p->nNextTimeStamp);
  b->nFilledLen = got;
  b->nOffset = 0;
  p->nNextTimeStamp += p->nFrameInterval;
  OSTASK_Sleep(static_cast<Ticks_t>(p->nFrameInterval / 1000));
  return OMX_ErrorNone;
}

// ---- State procedures ---------------------------------------------------------------------------

namespace {

// Opens every port's file for the move to Idle.
OMX_ERRORTYPE OpenForIdle(SVXFileReaderPrivate* p) {
  for (OMX_U32 port = 0; port < SVX_FILE_READER_PORTS; ++port) {
    const OMX_COLOR_FORMATTYPE c = Def(p, port).format.video.eColorFormat;
    OMX_OSAL_Trace(OMX_TRACE_STATE, "SVXFileReaderLoadedProc port %d, color format %d!\r\n",
                   static_cast<int>(port), static_cast<int>(c));
    if (!Supported(c)) {
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXFileReaderLoadedProc invalid color format %d!\r\n",
                     static_cast<int>(c));
      return OMX_ErrorUnsupportedSetting;
    }
    if (!Reopen(p, port, UriPath(p))) {
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXFileReaderLoadedProc unable to open file %s!\r\n",
                     UriPath(p));
      return OMX_ErrorInsufficientResources;
    }
  }
  return OMX_ErrorNone;
}

}  // namespace

OMX_ERRORTYPE SVXFileReaderLoadedProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  SVXFileReaderPrivate* p = Priv(h);
  if (StateCommand(msg, OMX_StateIdle)) {
    const OMX_ERRORTYPE err = OpenForIdle(p);
    if (err != OMX_ErrorNone) {
      // The move is refused: the client hears why, and buffers populated
      // afterwards do not complete it.
      p->nextState_ = OMX_StateLoaded;
      SVXRootSendEvent(h, OMX_EventError, err, 0, nullptr);
      return err;
    }
  }
  if ((msg->type & 0xFFu) == SVX_MSG_PortPopulated && p->nextState_ != OMX_StateIdle)
    return OMX_ErrorNone;
  return p->pRootLoadedProc(h, msg);
}

OMX_ERRORTYPE SVXFileReaderIdleProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  SVXFileReaderPrivate* p = Priv(h);
  if (StateCommand(msg, OMX_StateLoaded)) {
    OMX_OSAL_MutexLock(p->hFileMutex);
    for (OMX_U32 port = 0; port < SVX_FILE_READER_PORTS; ++port) CloseFile(p, port);
    OMX_OSAL_MutexUnlock(p->hFileMutex);
  }
  return p->pRootIdleProc(h, msg);
}

OMX_ERRORTYPE SVXFileReaderExecutingProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  SVXFileReaderPrivate* p = Priv(h);
  switch (msg->type & 0xFFu) {
    case SVX_MSG_EmptyBuf:
      return OMX_ErrorNotImplemented;
    case SVX_MSG_FillBuf:
      Arrive(p, msg);
      Serve(h, p, 0);
      if (p->bCapturing == OMX_TRUE) ServeCapture(h, p);
      return OMX_ErrorNone;
    default:
      return p->pRootExecutingProc(h, msg);
  }
}

OMX_ERRORTYPE SVXFileReaderPausedProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  SVXFileReaderPrivate* p = Priv(h);
  if ((msg->type & 0xFFu) == SVX_MSG_FillBuf) {
    Arrive(p, msg);
    return OMX_ErrorNone;
  }
  const OMX_ERRORTYPE err = p->pRootPausedProc(h, msg);
  if (!StateCommand(msg, OMX_StateExecuting) || p->state_ != OMX_StateExecuting) return err;
  while (Serve(h, p, 0)) {
  }
  while (p->bCapturing == OMX_TRUE && p->state_ == OMX_StateExecuting && ServeCapture(h, p)) {
  }
  return err;
}
