// Port negotiation of the recorder's connections (SVXCommon.h): the first
// format two ports share, a port made or checked against a requirement,
// the agreed buffer count and size, and the bytes per line of a colour
// format.
//
// Video and image ports describe pictures with the same fields under two
// names; a requirement of one domain can be met by a port of the other, so
// the code reads and writes both through one picture view.
//
// Relies on the OpenMAX core's types and the OS layer.
#include <cstdint>

#include "SVXCommon.h"

namespace {

// A failing OpenMAX call is traced with the place and its error returned.
#define SVX_TRY(call)                                                                 \
  do {                                                                                \
    OMX_ERRORTYPE svxErr_ = (call);                                                   \
    if (svxErr_ != OMX_ErrorNone) {                                                   \
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "%s line %d failed %x\r\n", __FILE__, __LINE__, \
                     static_cast<unsigned>(svxErr_));                                 \
      return svxErr_;                                                                 \
    }                                                                                 \
  } while (0)

// The picture fields of a video or image port.
struct Pic {
  OMX_U32 width = 0;
  OMX_U32 height = 0;
  OMX_S32 stride = 0;
  OMX_U32 slice = 0;
  OMX_U32 bitrate = 0;
  OMX_U32 framerate = 0;
  OMX_BOOL conceal = OMX_FALSE;
  OMX_U32 compression = 0;
  OMX_U32 color = 0;
};

bool IsPicture(OMX_U32 domain) {
  return domain == OMX_PortDomainVideo || domain == OMX_PortDomainImage;
}

Pic PicOf(const OMX_PARAM_PORTDEFINITIONTYPE& d) {
  Pic p;
  if (d.eDomain == OMX_PortDomainVideo) {
    const OMX_VIDEO_PORTDEFINITIONTYPE& v = d.format.video;
    p = {v.nFrameWidth,
         v.nFrameHeight,
         v.nStride,
         v.nSliceHeight,
         v.nBitrate,
         v.xFramerate,
         v.bFlagErrorConcealment,
         static_cast<OMX_U32>(v.eCompressionFormat),
         static_cast<OMX_U32>(v.eColorFormat)};
  } else {
    const OMX_IMAGE_PORTDEFINITIONTYPE& i = d.format.image;
    p = {i.nFrameWidth,
         i.nFrameHeight,
         i.nStride,
         i.nSliceHeight,
         0,
         0,
         i.bFlagErrorConcealment,
         static_cast<OMX_U32>(i.eCompressionFormat),
         static_cast<OMX_U32>(i.eColorFormat)};
  }
  return p;
}

// Copies a requirement's picture into a port definition of its own domain.
void SetPic(OMX_PARAM_PORTDEFINITIONTYPE& d, const Pic& p) {
  OMX_S32 stride =
      p.stride != 0 ? p.stride : static_cast<OMX_S32>(SVXCommonGetStride(p.color, p.width));
  if (d.eDomain == OMX_PortDomainVideo) {
    OMX_VIDEO_PORTDEFINITIONTYPE& v = d.format.video;
    v.nBitrate = p.bitrate;
    v.xFramerate = p.framerate;
    v.bFlagErrorConcealment = p.conceal;
    v.eCompressionFormat = static_cast<OMX_VIDEO_CODINGTYPE>(p.compression);
    v.eColorFormat = static_cast<OMX_COLOR_FORMATTYPE>(p.color);
    v.nFrameWidth = p.width;
    v.nFrameHeight = p.height;
    v.nSliceHeight = p.slice;
    v.nStride = stride;
  } else {
    OMX_IMAGE_PORTDEFINITIONTYPE& i = d.format.image;
    i.bFlagErrorConcealment = p.conceal;
    i.eCompressionFormat = static_cast<OMX_IMAGE_CODINGTYPE>(p.compression);
    i.eColorFormat = static_cast<OMX_COLOR_FORMATTYPE>(p.color);
    i.nFrameWidth = p.width;
    i.nFrameHeight = p.height;
    i.nSliceHeight = p.slice;
    i.nStride = stride;
  }
}

// One entry of a port's format list: the audio encoding or other format,
// or a picture's compression and colour.
struct Fmt {
  OMX_U32 value = 0;
  OMX_U32 compression = 0;
  OMX_U32 color = 0;
  OMX_U32 framerate = 0;  // a video entry's own frame rate, given back when it is chosen
};

bool SameFormat(OMX_U32 domain, const Fmt& a, const Fmt& b) {
  if (IsPicture(domain)) return a.compression == b.compression && a.color == b.color;
  return a.value == b.value;
}

OMX_ERRORTYPE EnumFormat(OMX_HANDLETYPE h, OMX_U32 port, OMX_U32 domain, OMX_U32 index, Fmt* out) {
  switch (domain) {
    case OMX_PortDomainAudio: {
      OMX_AUDIO_PARAM_PORTFORMATTYPE f = {sizeof f, {}, port, index, OMX_AUDIO_CodingUnused};
      OMX_ERRORTYPE err = OMX_GetParameter(h, OMX_IndexParamAudioPortFormat, &f);
      out->value = f.eEncoding;
      return err;
    }
    case OMX_PortDomainVideo: {
      OMX_VIDEO_PARAM_PORTFORMATTYPE f = {
          sizeof f, {}, port, index, OMX_VIDEO_CodingUnused, OMX_COLOR_FormatUnused, 0};
      OMX_ERRORTYPE err = OMX_GetParameter(h, OMX_IndexParamVideoPortFormat, &f);
      out->compression = f.eCompressionFormat;
      out->color = f.eColorFormat;
      out->framerate = f.xFramerate;
      return err;
    }
    case OMX_PortDomainImage: {
      OMX_IMAGE_PARAM_PORTFORMATTYPE f = {
          sizeof f, {}, port, index, OMX_IMAGE_CodingUnused, OMX_COLOR_FormatUnused};
      OMX_ERRORTYPE err = OMX_GetParameter(h, OMX_IndexParamImagePortFormat, &f);
      out->compression = f.eCompressionFormat;
      out->color = f.eColorFormat;
      return err;
    }
    default: {
      OMX_OTHER_PARAM_PORTFORMATTYPE f = {sizeof f, {}, port, index, OMX_OTHER_FormatTime};
      OMX_ERRORTYPE err = OMX_GetParameter(h, OMX_IndexParamOtherPortFormat, &f);
      out->value = f.eFormat;
      return err;
    }
  }
}

OMX_ERRORTYPE SetFormat(OMX_HANDLETYPE h, OMX_U32 port, OMX_U32 domain, OMX_U32 index,
                        const Fmt& fmt) {
  switch (domain) {
    case OMX_PortDomainAudio: {
      OMX_AUDIO_PARAM_PORTFORMATTYPE f = {
          sizeof f, {}, port, index, static_cast<OMX_AUDIO_CODINGTYPE>(fmt.value)};
      return OMX_SetParameter(h, OMX_IndexParamAudioPortFormat, &f);
    }
    case OMX_PortDomainVideo: {
      OMX_VIDEO_PARAM_PORTFORMATTYPE f = {sizeof f,
                                          {},
                                          port,
                                          index,
                                          static_cast<OMX_VIDEO_CODINGTYPE>(fmt.compression),
                                          static_cast<OMX_COLOR_FORMATTYPE>(fmt.color),
                                          fmt.framerate};
      return OMX_SetParameter(h, OMX_IndexParamVideoPortFormat, &f);
    }
    case OMX_PortDomainImage: {
      OMX_IMAGE_PARAM_PORTFORMATTYPE f = {sizeof f,
                                          {},
                                          port,
                                          index,
                                          static_cast<OMX_IMAGE_CODINGTYPE>(fmt.compression),
                                          static_cast<OMX_COLOR_FORMATTYPE>(fmt.color)};
      return OMX_SetParameter(h, OMX_IndexParamImagePortFormat, &f);
    }
    default: {
      OMX_OTHER_PARAM_PORTFORMATTYPE f = {
          sizeof f, {}, port, index, static_cast<OMX_OTHER_FORMATTYPE>(fmt.value)};
      return OMX_SetParameter(h, OMX_IndexParamOtherPortFormat, &f);
    }
  }
}

// The format a requirement asks for.
Fmt Wanted(const OMX_PARAM_PORTDEFINITIONTYPE& req) {
  Fmt f;
  if (req.eDomain == OMX_PortDomainAudio) {
    f.value = req.format.audio.eEncoding;
  } else if (IsPicture(req.eDomain)) {
    Pic p = PicOf(req);
    f.compression = p.compression;
    f.color = p.color;
  } else {
    f.value = req.format.other.eFormat;
  }
  return f;
}

// The format a port definition has now.
Fmt Current(const OMX_PARAM_PORTDEFINITIONTYPE& def) { return Wanted(def); }

void CopyFormatFields(const OMX_PARAM_PORTDEFINITIONTYPE& req, OMX_PARAM_PORTDEFINITIONTYPE& def) {
  if (def.eDomain == OMX_PortDomainAudio) {
    def.format.audio.eEncoding = req.format.audio.eEncoding;
    def.format.audio.bFlagErrorConcealment = req.format.audio.bFlagErrorConcealment;
  } else if (IsPicture(def.eDomain)) {
    SetPic(def, PicOf(req));
  } else {
    def.format.other.eFormat = req.format.other.eFormat;
  }
}

OMX_ERRORTYPE ReadPorts(OMX_HANDLETYPE h, OMX_INDEXTYPE index, OMX_PORT_PARAM_TYPE* ports) {
  *ports = {sizeof(OMX_PORT_PARAM_TYPE), {}, 0, 0};
  return OMX_GetParameter(h, index, ports);
}

OMX_ERRORTYPE ReadDef(OMX_HANDLETYPE h, OMX_U32 port, OMX_PARAM_PORTDEFINITIONTYPE* def) {
  *def = {};
  def->nSize = sizeof(OMX_PARAM_PORTDEFINITIONTYPE);
  def->nPortIndex = port;
  return OMX_GetParameter(h, OMX_IndexParamPortDefinition, def);
}

// Ports an endpoint may use: only its fixed port, or every listed one.
void PortRange(const SVXPortEndpoint_t& ep, const OMX_PORT_PARAM_TYPE& ports, OMX_U32* first,
               OMX_U32* count) {
  if (ep.bFixedPort) {
    *first = ep.nPortIndex;
    *count = 1;
  } else {
    *first = ports.nStartPortNumber;
    *count = ports.nPorts;
  }
}

// Picks the first format both ends share and writes it into the requirement.
OMX_ERRORTYPE ChooseFormat(SVXPortConfigData_t* c) {
  SVXPortEndpoint_t& recv = c->endpoint[0];
  SVXPortEndpoint_t& send = c->endpoint[1];
  OMX_PARAM_PORTDEFINITIONTYPE& req = c->requirement;
  OMX_PORT_PARAM_TYPE rports, sports;
  SVX_TRY(ReadPorts(recv.hComponent, recv.nInitIndex, &rports));
  OMX_U32 rfirst, rcount;
  PortRange(recv, rports, &rfirst, &rcount);
  for (OMX_U32 r = rfirst; r < rfirst + rcount; ++r) {
    OMX_PARAM_PORTDEFINITIONTYPE rdef;
    SVX_TRY(ReadDef(recv.hComponent, r, &rdef));
    if (rdef.eDir != OMX_DirInput) continue;
    SVX_TRY(ReadPorts(send.hComponent, send.nInitIndex, &sports));
    OMX_U32 sfirst, scount;
    PortRange(send, sports, &sfirst, &scount);
    for (OMX_U32 s = sfirst; s < sfirst + scount; ++s) {
      OMX_PARAM_PORTDEFINITIONTYPE sdef;
      SVX_TRY(ReadDef(send.hComponent, s, &sdef));
      if (sdef.eDir != OMX_DirOutput) continue;
      SVXPortFormat_t res;
      if (SVXCheckPortFormats(send.hComponent, recv.hComponent, &sdef, &rdef, &res) !=
          OMX_ErrorNone)
        continue;
      req.eDomain = static_cast<OMX_PORTDOMAINTYPE>(res.eDomain);
      if (res.eDomain == OMX_PortDomainAudio) {
        req.format.audio.eEncoding = static_cast<OMX_AUDIO_CODINGTYPE>(res.eFormat);
      } else if (res.eDomain == OMX_PortDomainVideo) {
        req.format.video.eColorFormat = static_cast<OMX_COLOR_FORMATTYPE>(res.eFormat);
        req.format.video.eCompressionFormat = static_cast<OMX_VIDEO_CODINGTYPE>(res.eCompression);
      } else if (res.eDomain == OMX_PortDomainImage) {
        req.format.image.eColorFormat = static_cast<OMX_COLOR_FORMATTYPE>(res.eFormat);
        req.format.image.eCompressionFormat = static_cast<OMX_IMAGE_CODINGTYPE>(res.eCompression);
      }
      return OMX_ErrorNone;
    }
  }
  return OMX_ErrorNone;  // nothing shared: the port checks below refuse the connection
}

}  // namespace

OMX_U32 SVXCommonGetStride(OMX_U32 colorFormat, OMX_U32 width) {
  switch (colorFormat) {
    case OMX_COLOR_Format12bitRGB444:
    case OMX_COLOR_Format16bitARGB4444:
    case OMX_COLOR_Format16bitARGB1555:
    case OMX_COLOR_Format16bitRGB565:
    case OMX_COLOR_Format16bitBGR565:
    case OMX_COLOR_FormatYUV422Planar:
    case OMX_COLOR_FormatYUV422PackedPlanar:
    case OMX_COLOR_FormatYCbYCr:
    case OMX_COLOR_FormatYCrYCb:
    case OMX_COLOR_FormatCbYCrY:
    case OMX_COLOR_FormatCrYCbY:
      return width * 2;
    case OMX_COLOR_Format18bitRGB666:
    case OMX_COLOR_Format18bitARGB1665:
    case OMX_COLOR_Format19bitARGB1666:
    case OMX_COLOR_Format24bitRGB888:
    case OMX_COLOR_Format24bitBGR888:
    case OMX_COLOR_Format24bitARGB1887:
      return width * 3;
    case OMX_COLOR_Format25bitARGB1888:
    case OMX_COLOR_Format32bitBGRA8888:
    case OMX_COLOR_Format32bitARGB8888:
      return width * 4;
    case OMX_COLOR_FormatYUV420Planar:
    case OMX_COLOR_FormatYUV420SemiPlanar:
      return width;
    case OMX_COLOR_FormatYUV420PackedPlanar:
    case OMX_COLOR_FormatYUV420PackedSemiPlanar:
      return width * 3 / 2;
    default:
      return 0;
  }
}

OMX_ERRORTYPE SVXCheckPortFormats(OMX_HANDLETYPE hOut, OMX_HANDLETYPE hIn,
                                  const OMX_PARAM_PORTDEFINITIONTYPE* outDef,
                                  const OMX_PARAM_PORTDEFINITIONTYPE* inDef,
                                  SVXPortFormat_t* result) {
  if (outDef->eDir == inDef->eDir) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "SVXCheckPortFormats() error, ports have the same direction!\r\n");
    return OMX_ErrorPortsNotCompatible;
  }
  OMX_U32 domain = outDef->eDomain;
  if (domain == inDef->eDomain) {
    for (OMX_U32 o = 0;; ++o) {
      Fmt fo;
      OMX_ERRORTYPE err = EnumFormat(hOut, outDef->nPortIndex, domain, o, &fo);
      if (err != OMX_ErrorNone) return err;
      for (OMX_U32 i = 0;; ++i) {
        Fmt fi;
        if (EnumFormat(hIn, inDef->nPortIndex, domain, i, &fi) != OMX_ErrorNone) break;
        if (!SameFormat(domain, fo, fi)) continue;
        *result = {domain, IsPicture(domain) ? fo.color : fo.value,
                   IsPicture(domain) ? fo.compression : 0};
        return OMX_ErrorNone;
      }
    }
  }
  if (IsPicture(domain) && IsPicture(inDef->eDomain)) {
    bool outIsVideo = domain == OMX_PortDomainVideo;
    OMX_HANDLETYPE hVideo = outIsVideo ? hOut : hIn;
    OMX_HANDLETYPE hImage = outIsVideo ? hIn : hOut;
    OMX_U32 videoPort = outIsVideo ? outDef->nPortIndex : inDef->nPortIndex;
    OMX_U32 imagePort = outIsVideo ? inDef->nPortIndex : outDef->nPortIndex;
    for (OMX_U32 v = 0;; ++v) {
      Fmt fv;
      OMX_ERRORTYPE err = EnumFormat(hVideo, videoPort, OMX_PortDomainVideo, v, &fv);
      if (err != OMX_ErrorNone) return err;
      for (OMX_U32 i = 0;; ++i) {
        Fmt fi;
        if (EnumFormat(hImage, imagePort, OMX_PortDomainImage, i, &fi) != OMX_ErrorNone) break;
        if (fv.color != 0 && fv.color == fi.color) {
          *result = {OMX_PortDomainVideo, fv.color, 0};
          return OMX_ErrorNone;
        }
      }
    }
  }
  OMX_OSAL_Trace(OMX_TRACE_ERROR,
                 "SVXCheckPortFormats() domain types don't match src %d, dest %d\r\n",
                 outDef->eDomain, inDef->eDomain);
  return OMX_ErrorPortsNotCompatible;
}

OMX_ERRORTYPE SVXCheckPortMinReq(OMX_HANDLETYPE hComponent, OMX_PARAM_PORTDEFINITIONTYPE* required,
                                 OMX_PARAM_PORTDEFINITIONTYPE* portDef, OMX_BOOL bSetFormat) {
  if (portDef->eDir != required->eDir) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXCheckPortMinReq() port direction doesn't match, id %d!\r\n",
                   portDef->nPortIndex);
    return OMX_ErrorPortsNotCompatible;
  }
  OMX_U32 domain = portDef->eDomain;
  if (domain != required->eDomain && !(IsPicture(domain) && IsPicture(required->eDomain)))
    return OMX_ErrorPortsNotCompatible;
  Fmt want = Wanted(*required);
  if (bSetFormat) {
    for (OMX_U32 index = 0;; ++index) {
      Fmt f;
      OMX_ERRORTYPE err = EnumFormat(hComponent, portDef->nPortIndex, domain, index, &f);
      if (err != OMX_ErrorNone) return err;  // the end of the port's list: nothing matched
      if (!SameFormat(domain, f, want)) continue;
      CopyFormatFields(*required, *portDef);
      return SetFormat(hComponent, portDef->nPortIndex, domain, index, f);
    }
  }
  if (SameFormat(domain, Current(*portDef), want)) return OMX_ErrorNone;
  OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXCheckPortMinReq() format not found\r\n");
  return OMX_ErrorPortsNotCompatible;
}

OMX_ERRORTYPE SVXPortConfig(SVXPortConfigData_t* c) {
  OMX_PARAM_PORTDEFINITIONTYPE& req = c->requirement;
  if (req.eDomain > OMX_PortDomainOther) return OMX_ErrorPortsNotCompatible;
  bool choose = false;
  if (req.eDomain == OMX_PortDomainAudio) {
    choose = req.format.audio.eEncoding == 0;
  } else if (IsPicture(req.eDomain)) {
    Pic p = PicOf(req);
    choose = p.compression == 0 && p.color == 0;
  }
  if (choose) SVX_TRY(ChooseFormat(c));

  OMX_PARAM_PORTDEFINITIONTYPE defs[2];
  for (int e = 0; e < 2; ++e) {
    SVXPortEndpoint_t& ep = c->endpoint[e];
    ep.bPortEnabled = OMX_FALSE;
    OMX_PORT_PARAM_TYPE ports;
    SVX_TRY(ReadPorts(ep.hComponent, ep.nInitIndex, &ports));
    req.eDir = e == 0 ? OMX_DirInput : OMX_DirOutput;
    if (ep.bFixedPort) {
      SVX_TRY(ReadDef(ep.hComponent, ep.nPortIndex, &defs[e]));
      SVX_TRY(SVXCheckPortMinReq(ep.hComponent, &req, &defs[e], ep.bSetFormat));
    } else {
      bool found = false;
      for (OMX_U32 i = ports.nStartPortNumber; i < ports.nStartPortNumber + ports.nPorts; ++i) {
        ep.nPortIndex = i;
        if (ReadDef(ep.hComponent, i, &defs[e]) == OMX_ErrorNone &&
            SVXCheckPortMinReq(ep.hComponent, &req, &defs[e], ep.bSetFormat) == OMX_ErrorNone) {
          found = true;
          break;
        }
      }
      if (!found) {
        OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXPortConfig() no compatible ports found %x!\r\n",
                       static_cast<unsigned>(reinterpret_cast<uintptr_t>(ep.hComponent)));
        return OMX_ErrorPortsNotCompatible;
      }
    }
    ep.bPortEnabled = defs[e].bEnabled;
  }

  OMX_U32 agreed = req.nBufferCountActual;
  for (const OMX_PARAM_PORTDEFINITIONTYPE& d : defs)
    if (d.nBufferCountMin > agreed) agreed = d.nBufferCountMin;
  req.nBufferCountActual = agreed;
  for (int e = 0; e < 2; ++e) {
    defs[e].nBufferCountActual = agreed;
    if (c->endpoint[e].bSetFormat)
      SVX_TRY(OMX_SetParameter(c->endpoint[e].hComponent, OMX_IndexParamPortDefinition, &defs[e]));
  }
  for (int e = 0; e < 2; ++e)
    SVX_TRY(ReadDef(c->endpoint[e].hComponent, c->endpoint[e].nPortIndex, &defs[e]));
  if (defs[0].nBufferCountActual != agreed || defs[1].nBufferCountActual != agreed) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "SVXPortConfig() buffer counts don't match, in %d, out %d, requested %d!\r\n",
                   defs[0].nBufferCountActual, defs[1].nBufferCountActual, agreed);
    return OMX_ErrorPortsNotCompatible;
  }
  for (const OMX_PARAM_PORTDEFINITIONTYPE& d : defs)
    if (d.nBufferSize > req.nBufferSize) req.nBufferSize = d.nBufferSize;
  return OMX_ErrorNone;
}
