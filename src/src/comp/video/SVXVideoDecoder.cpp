// The video decoder (SVXVideoDecoder.h): creation with the energy
// manager's scaling client, module selection by compression, the
// admission test, the parameters, size changes and the per-buffer decode.
#include "SVXVideoDecoder.h"

#include <cstring>

#include "OMX_Other.h"
#include "drvkit/DrvKit.h"

namespace {

// Levels that SendDvfs puts in the last byte of its record: Create sends the first, Destroy the
// second.
constexpr OMX_U8 kDvfsOnLevel = 9;
constexpr OMX_U8 kDvfsOffLevel = 5;
// Frame rates in Q16, frames per second times 65536: 15 x 65536 = 0xF0000 and 30 x 65536 =
// 0x1E0000. The second equals SVX_VDEC_MAX_FRAMERATE, so it still passes the admission test.
constexpr OMX_U32 kQ16Fps15 = 0xF0000;
constexpr OMX_U32 kQ16Fps30 = 0x1E0000;

// State of the whole process, shared by all decoder instances. The energy manager client is
// registered by the first successful creation, and later instances send their records under the
// same gEmClient.
bool gEmRegistered = false;
OMX_U8 gEmClient = 0;
bool gRvScalingOff = false;  // a RealVideo decoder switched frequency scaling off

// The downcast holds because Create allocates the component's private record as an
// SVXVideoDecoderPrivate.
SVXVideoDecoderPrivate* Priv(OMX_HANDLETYPE h) {
  return static_cast<SVXVideoDecoderPrivate*>(SVXRootPriv(h));
}
// The downcast relies on Create setting nPortRecordSize to this type's size before the base is
// created. The index is not checked here, so a caller with an index from a client record must
// first refuse values above 1.
SVXVideoDecoderPort* VPort(SVXVideoDecoderPrivate* p, OMX_U32 i) {
  return static_cast<SVXVideoDecoderPort*>(p->pPorts[i]);
}
// cMIMEType is a non-const pointer, but the texts given here are string literals, so nothing may
// write through the result.
char* Mime(const char* text) { return const_cast<char*>(text); }

// The record's byte order is state, client, level. gEmClient has to be filled by the registration
// in Create before the record means anything to the energy manager.
void SendDvfs(OMX_U8 state, OMX_U8 level) {
  OMX_U8 record[3] = {state, gEmClient, level};
  HAL_EM_ENERGYMAN_Ctrl_Local(DEM_ENABLE_DVFS_FOR_CLIENT, record, nullptr);
}

// Null stands for a compression without a decoder module; CodecChange reports it as
// OMX_ErrorBadParameter.
const video_dec_func_table_t* ModuleOf(OMX_VIDEO_CODINGTYPE c) {
  switch (c) {
    case OMX_VIDEO_CodingH263:
      return get_h263_dec_func_table();
    case OMX_VIDEO_CodingMPEG4:
      return get_mpeg4_dec_func_table();
    case OMX_VIDEO_CodingWMV:
      return get_WMV_dec_func_table();
    case OMX_VIDEO_CodingRV:
      return get_rv_dec_func_table();
    case OMX_VIDEO_CodingAVC:
      return get_h264_dec_func_table();
    default:
      return nullptr;
  }
}

// The instance is closed before the module it came from. Clearing both pointers makes a second
// call do nothing, and a null pCodec makes ProcessBuffer hand buffers back undecoded.
void Unload(SVXVideoDecoderPrivate* p) {
  if (p->pCodec != nullptr) {
    codec_status_t st = CODEC_SUCCESS;
    if (p->hCodec != nullptr) p->pCodec->dec_close(p->hCodec, &st);
    p->pCodec->module_close();
  }
  p->pCodec = nullptr;
  p->hCodec = nullptr;
}

// Calls the energy manager only when the wanted state differs from gRvScalingOff, so repeated
// calls with the same argument have no effect. Destroy passes false to restore scaling that a
// RealVideo module had switched off.
void SetScaling(bool rv) {
  if (rv && !gRvScalingOff) {
    DEM_EnableDVFS(0);
    gRvScalingOff = true;
  } else if (!rv && gRvScalingOff) {
    DEM_EnableDVFS(1);
    gRvScalingOff = false;
  }
}

// Whether the port may take a parameter now: in Loaded, or disabled.
bool MayChange(SVXVideoDecoderPrivate* p, OMX_U32 port) {
  return p->state_ == OMX_StateLoaded || !p->pPorts[port]->sPortDef.bEnabled;
}

bool IsYuv420(OMX_COLOR_FORMATTYPE c) {
  return c == OMX_COLOR_FormatYUV420Planar || c == OMX_COLOR_FormatYUV420PackedPlanar ||
         c == OMX_COLOR_FormatYUV420SemiPlanar || c == OMX_COLOR_FormatYUV420PackedSemiPlanar;
}

// The output port's layout for a picture of w x h in its colour format.
void LayOutOutput(OMX_PARAM_PORTDEFINITIONTYPE* def, OMX_U32 w, OMX_U32 h) {
  // Width and height come from the caller and the colour format from the definition itself, so the
  // colour must be set first. For 176 x 144 the planar and semi-planar formats get stride 176 and
  // 144 x 176 x 3 / 2 = 38016 bytes; the packed ones get stride 264 and 57024 bytes.
  OMX_VIDEO_PORTDEFINITIONTYPE& v = def->format.video;
  const OMX_COLOR_FORMATTYPE c = v.eColorFormat;
  const bool packed =
      c == OMX_COLOR_FormatYUV420PackedPlanar || c == OMX_COLOR_FormatYUV420PackedSemiPlanar;
  v.nFrameWidth = w;
  v.nFrameHeight = h;
  v.nStride = (OMX_S32)(packed ? w * 3 / 2 : w);
  v.nSliceHeight = h;
  def->nBufferSize = h * (OMX_U32)v.nStride * 3 / 2;
}

// The colour is held twice, in the port definition and in the format record, and both have to
// change together.
void SetOutputColour(SVXVideoDecoderPrivate* p, OMX_COLOR_FORMATTYPE c) {
  SVXVideoDecoderPort* out = VPort(p, 1);
  out->sPortDef.format.video.eColorFormat = c;
  out->sFormat.eColorFormat = c;
}

// A codec record's profile and level become the current ones.
void TakeProfileLevel(SVXVideoDecoderPrivate* p, OMX_VIDEO_CODINGTYPE c) {
  // Runs when a role is set, after the codec change, so that the profile and level queries answer
  // for the new coding. WMV and RealVideo have no level here: their format number stands in as the
  // profile and the level is 0.
  OMX_VIDEO_PARAM_PROFILELEVELTYPE& pl = p->sProfileLevel;
  switch (c) {
    case OMX_VIDEO_CodingH263:
      pl.eProfile = p->sH263.eProfile;
      pl.eLevel = p->sH263.eLevel;
      break;
    case OMX_VIDEO_CodingMPEG4:
      pl.eProfile = p->sMpeg4.eProfile;
      pl.eLevel = p->sMpeg4.eLevel;
      break;
    case OMX_VIDEO_CodingAVC:
      pl.eProfile = p->sAvc.eProfile;
      pl.eLevel = p->sAvc.eLevel;
      break;
    case OMX_VIDEO_CodingWMV:
      pl.eProfile = p->sWmv.eFormat;
      pl.eLevel = 0;
      break;
    case OMX_VIDEO_CodingRV:
      pl.eProfile = p->sRv.eFormat;
      pl.eLevel = 0;
      break;
    default:
      break;
  }
}

// Port 0's definition tells which coding is selected; the codec change, the record checks and the
// format queries all compare against it.
OMX_VIDEO_CODINGTYPE InputCompression(SVXVideoDecoderPrivate* p) {
  return VPort(p, 0)->sPortDef.format.video.eCompressionFormat;
}

// A port's defaults: a 176 x 144 video port of one buffer, compression
// unused (the module load sets the input's), and its format record.
void SetVideoPort(SVXVideoDecoderPort* port, const char* mime, OMX_COLOR_FORMATTYPE colour,
                  OMX_U32 size, OMX_U32 fps) {
  // The definition's nPortIndex is copied into the format record below, so the base must have
  // numbered the ports before this runs.
  OMX_PARAM_PORTDEFINITIONTYPE& def = port->sPortDef;
  def.eDomain = OMX_PortDomainVideo;
  // Clears the whole video part, so bit rate, frame rate, stride and slice height have to be set
  // after this function returns, as PrivateInit does.
  def.format.video = {};
  def.format.video.cMIMEType = Mime(mime);
  def.format.video.nFrameWidth = 176;
  def.format.video.nFrameHeight = 144;
  // Unused also matters for the first load: CodecChange returns early when the compression already
  // matches, so starting with MPEG-4 here would leave the component without a module.
  def.format.video.eCompressionFormat = OMX_VIDEO_CodingUnused;
  def.format.video.eColorFormat = colour;
  def.nBufferSize = size;
  def.nBufferCountActual = 1;
  port->sFormat = {
      sizeof port->sFormat, {}, def.nPortIndex, 0, OMX_VIDEO_CodingUnused, colour, fps};
  port->bDeblocking = OMX_FALSE;
}

// Returns both buffers: the input as it stands, the output as it is.
void GiveBack(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE* in, OMX_BUFFERHEADERTYPE* out) {
  // Each path through ProcessBuffer calls this exactly once, as its last use of the two headers;
  // they must not be touched after it.
  SVXRootEmptyBufferDone(h, in);
  SVXRootFillBufferDone(h, out);
}

// The stream header, once per module; false when it cannot be decoded.
bool HandleHeader(OMX_HANDLETYPE h, SVXVideoDecoderPrivate* p, OMX_BUFFERHEADERTYPE* in) {
  // Set before the attempt, so a header that fails is not tried again on the next buffer.
  p->headerDone = OMX_TRUE;
  SVXVideoDecoderPort* inPort = VPort(p, 0);
  // The port's present size is the starting value: a module that leaves width and height alone
  // causes no size change below.
  OMX_U32 w = inPort->sPortDef.format.video.nFrameWidth;
  OMX_U32 ht = inPort->sPortDef.format.video.nFrameHeight;
  OMX_U32 length = 0;
  OMX_OTHER_EXTRADATATYPE* x = SVXFilterExtraData(in);
  if (x != nullptr && (x->eType & OMX_ExtraDataCodecHeader)) {
    // The size claimed by the extra data is limited to what the buffer holds: a claim of 50 bytes
    // in a buffer filled with 40 hands over 40.
    length = x->nDataSize <= in->nFilledLen ? x->nDataSize : in->nFilledLen;
  } else if (InputCompression(p) == OMX_VIDEO_CodingWMV) {
    // Without a marked codec header, the whole first WMV buffer is taken as the header.
    length = in->nFilledLen;
  } else {
    return true;  // nothing to hand over
  }
  // Starts as failed, so a module that reports no status counts as a failure.
  codec_status_t st = CODEC_FAILED;
  p->pCodec->dec_header(p->hCodec, in->pBuffer + in->nOffset, length, &w, &ht, &st);
  // The header bytes are consumed whether or not they could be decoded; the status is looked at
  // afterwards.
  SVXFilterConsume(in, length);
  if (st != CODEC_SUCCESS) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXVideoDecoderHandleHeader unable to decode header!!\r\n");
    return false;
  }
  // Lets the graph learn the picture size from the header, before the first frame is decoded.
  SVXVideoDecoderCheckFrameSize(h, w, ht);
  return true;
}

}  // namespace

// ---- Creation
// ------------------------------------------------------------------------------------

OMX_ERRORTYPE SVXVideoDecoderCreate(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  // pComponentPrivate holds the slot on entry and is overwritten with the private record below, so
  // the slot must be read first.
  SVXCompSlot* slot = static_cast<SVXCompSlot*>(comp->pComponentPrivate);
  auto* p = static_cast<SVXVideoDecoderPrivate*>(OMX_OSAL_Malloc(sizeof(SVXVideoDecoderPrivate)));
  if (p == nullptr) return OMX_ErrorInsufficientResources;
  // Zeroing matters beyond tidiness: Destroy reads pPorts and pCodec even after a failed creation
  // and takes null to mean there is nothing to release.
  std::memset(static_cast<void*>(p), 0, sizeof *p);
  comp->pComponentPrivate = p;
  SVXRootSetInfo(slot, p);
  // Must precede SVXFilterCompCreate, because VPort treats the base's ports as the larger
  // SVXVideoDecoderPort.
  p->nPortRecordSize = sizeof(SVXVideoDecoderPort);
  OMX_ERRORTYPE err = SVXFilterCompCreate(h);
  if (err != OMX_ErrorNone) {
    // The private record stays allocated on this failure; installing Destroy here lets the
    // component's de-initialisation release it.
    comp->ComponentDeInit = SVXVideoDecoderDestroy;
    return err;
  }
  // The base's function table is copied before the entries below are replaced. Taken later, it
  // would hold this decoder's own SetParameter and GetParameter, and their default cases would
  // call themselves without end.
  p->sBaseTable = *comp;
  // The error is kept and returned at the end, but the handlers are installed either way, so a
  // component whose codec did not open can still be destroyed.
  err = SVXVideoDecoderPrivateInit(h);
  comp->GetParameter = SVXVideoDecoderGetParameter;
  comp->SetParameter = SVXVideoDecoderSetParameter;
  comp->ComponentDeInit = SVXVideoDecoderDestroy;
  // Sent as the state byte at creation; Destroy sends the opposite value for the same setting, for
  // example 1 here and 0 there when video scaling is enabled.
  const OMX_U8 calibrated = SYSPARM_IsVideoDvfsEnabled() ? 1 : 0;
  if (!gEmRegistered) {
    HAL_EM_ENERGYMAN_Ctrl_Local(DEM_REGISTER_CLIENT_ID, &gEmClient, nullptr);
    gEmRegistered = true;
  }
  SendDvfs(calibrated, kDvfsOnLevel);
  return err;
}

OMX_ERRORTYPE SVXVideoDecoderPrivateInit(OMX_HANDLETYPE h) {
  SVXVideoDecoderPrivate* p = Priv(h);
  // Clearing a codec record leaves its nPortIndex at 0, the input port, which is the one port
  // CheckCodecRecord accepts.
  p->sMpeg4 = {};
  p->sMpeg4.nSize = sizeof p->sMpeg4;
  p->sMpeg4.eProfile = 1;  // simple
  p->sMpeg4.eLevel = 4;    // level 1
  p->sH263 = {};
  p->sH263.nSize = sizeof p->sH263;
  p->sH263.eProfile = 1;  // baseline
  p->sH263.eLevel = 1;    // level 10
  p->sH263.bForceRoundingTypeToZero = OMX_TRUE;
  p->sWmv = {sizeof p->sWmv, {}, 0, 8};  // WMV 9
  p->sAvc = {};
  p->sAvc.nSize = sizeof p->sAvc;
  p->sAvc.eProfile = 1;  // baseline
  p->sAvc.eLevel = 1;    // level 1
  p->sRv = {};
  p->sRv.nSize = sizeof p->sRv;
  p->sRv.eFormat = 2;  // RealVideo 9
  // How many levels the profile query lists per coding. Each index becomes one bit, so 8 levels
  // run from 1 to 0x80 and 9 levels run up to 0x100.
  p->nMpeg4Levels = 8;
  p->nH263Levels = 8;
  p->nAvcLevels = 9;
  // Profile 1 and level 4 repeat the MPEG-4 record above, since MPEG-4 is the module loaded at the
  // end of this function.
  p->sProfileLevel = {sizeof p->sProfileLevel, {}, 0, 1, 4, 0};
  // Both must be null before the codec change below, which starts by unloading whatever they point
  // to.
  p->pCodec = nullptr;
  p->hCodec = nullptr;
  p->fatal = OMX_FALSE;
  p->headerDone = OMX_FALSE;
  p->nErrors = 0;
  p->pBufferProc = SVXVideoDecoderProcessBuffer;

  SVXVideoDecoderPort* in = VPort(p, 0);
  SetVideoPort(in, "MPEG4", OMX_COLOR_FormatUnused, 0, kQ16Fps15);
  in->sPortDef.format.video.nBitrate = 64000;
  in->sPortDef.format.video.xFramerate = kQ16Fps15;

  SVXVideoDecoderPort* out = VPort(p, 1);
  // 38016 bytes is one 176 x 144 picture in 4:2:0: 176 x 144 x 3 / 2.
  SetVideoPort(out, "YUV420", OMX_COLOR_FormatYUV420SemiPlanar, 38016, kQ16Fps30);
  out->sPortDef.format.video.nStride = 264;
  out->sPortDef.format.video.nSliceHeight = 144;
  // Comes last because a successful change writes the compression and the output colour into the
  // port records, which SetVideoPort would otherwise overwrite.
  return SVXVideoDecoderCodecChange(h, OMX_VIDEO_CodingMPEG4);
}

OMX_ERRORTYPE SVXVideoDecoderPrivateDeInit(OMX_HANDLETYPE h) {
  // Releases the codec but leaves the ports and the record alone; Destroy calls it while both
  // still exist.
  Unload(Priv(h));
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXVideoDecoderDestroy(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXVideoDecoderPrivate* p = Priv(h);
  if (p == nullptr) return OMX_ErrorNone;
  SVXVideoDecoderPrivateDeInit(h);
  // pPorts is still null when the base's creation stopped before making the ports; there is then
  // nothing of the base to take down here.
  if (p->pPorts != nullptr) SVXFilterCompDestroy(h);
  // The codec and the base are taken down first, since both steps work on this record. The two
  // energy manager calls below use process-wide state and can follow the release.
  OMX_OSAL_Free(p);
  comp->pComponentPrivate = nullptr;
  SetScaling(false);
  SendDvfs(SYSPARM_IsVideoDvfsEnabled() ? 0 : 1, kDvfsOffLevel);
  return OMX_ErrorNone;
}

// ---- Codec and sizes
// -----------------------------------------------------------------------------

OMX_ERRORTYPE SVXVideoDecoderCodecChange(OMX_HANDLETYPE h, OMX_VIDEO_CODINGTYPE c) {
  SVXVideoDecoderPrivate* p = Priv(h);
  // Choosing the current coding again keeps the open instance along with its fatal flag, header
  // state and error count. Only a change to a different coding starts afresh.
  if (c == InputCompression(p)) return OMX_ErrorNone;
  // The old module goes before the new one is opened, so this component never holds two at once.
  // If a later step fails, no module is loaded and ProcessBuffer returns its buffers undecoded.
  Unload(p);
  const video_dec_func_table_t* t = ModuleOf(c);
  if (t == nullptr) return OMX_ErrorBadParameter;
  t->module_open();
  codec_status_t st = CODEC_FAILED;
  void* instance = t->dec_open(&st);
  // Success needs both an instance and a good status. An instance that came with a bad status is
  // closed here, before its module, because nothing has been stored that Unload could use.
  if (instance == nullptr || st != CODEC_SUCCESS) {
    if (instance != nullptr) t->dec_close(instance, &st);
    t->module_close();
    return SVX_VDEC_OPEN_FAILED;
  }
  // Stored only once the open has succeeded. A new instance has seen no data, so the fatal flag,
  // the header state and the error count start over with it.
  p->pCodec = t;
  p->hCodec = instance;
  p->fatal = OMX_FALSE;
  p->headerDone = OMX_FALSE;
  p->nErrors = 0;
  const bool rv = c == OMX_VIDEO_CodingRV;
  // RealVideo output is planar and that of the other codings semi-planar, in line with the two
  // format lists in GetParameter.
  SetOutputColour(p, rv ? OMX_COLOR_FormatYUV420Planar : OMX_COLOR_FormatYUV420SemiPlanar);
  SetScaling(rv);
  SVXVideoDecoderPort* in = VPort(p, 0);
  // Changed after the load has succeeded, in the definition and the format record alike.
  in->sPortDef.format.video.eCompressionFormat = c;
  in->sFormat.eCompressionFormat = c;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXVideoDecoderCheckCodecSettings(const OMX_VIDEO_PORTDEFINITIONTYPE* v,
                                                OMX_BOOL bIsOutput) {
  if (v == nullptr) return OMX_ErrorBadParameter;
  if (bIsOutput) {
    // An output port must be uncompressed, in one of the four 4:2:0 formats and at no more than 30
    // frames per second; exactly 1966080 still passes.
    if (v->eCompressionFormat != OMX_VIDEO_CodingUnused || !IsYuv420(v->eColorFormat) ||
        v->xFramerate > SVX_VDEC_MAX_FRAMERATE)
      return OMX_ErrorBadParameter;
    return OMX_ErrorNone;
  }
  if (v->eColorFormat != OMX_COLOR_FormatUnused) return OMX_ErrorBadParameter;
  // Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the limit.
  const OMX_U64 pixels = (OMX_U64)v->nFrameWidth * v->nFrameHeight;
  switch (v->eCompressionFormat) {
    case OMX_VIDEO_CodingH263:
    case OMX_VIDEO_CodingMPEG4:
    case OMX_VIDEO_CodingWMV:
    case OMX_VIDEO_CodingAVC:
      return pixels <= SVX_VDEC_MAX_PIXELS ? OMX_ErrorNone : OMX_ErrorBadParameter;
    case OMX_VIDEO_CodingRV:
      // RealVideo has the lower limit: 320 x 240 is exactly 76800 pixels and passes, while 352 x
      // 288, 101376 pixels, is refused here but allowed for the other codings.
      return pixels <= SVX_VDEC_MAX_RV_PIXELS ? OMX_ErrorNone : OMX_ErrorBadParameter;
    default:
      return OMX_ErrorBadParameter;
  }
}

void SVXVideoDecoderCheckFrameSize(OMX_HANDLETYPE h, OMX_U32 w, OMX_U32 ht) {
  SVXVideoDecoderPrivate* p = Priv(h);
  OMX_VIDEO_PORTDEFINITIONTYPE& in = VPort(p, 0)->sPortDef.format.video;
  // The ports are compared separately, so one call raises no, one or two events. Going from 176 x
  // 144 to 320 x 240 on both raises port 0's event, then port 1's; a repeat with the same size
  // raises none, which makes a call per frame harmless.
  if (in.nFrameWidth != w || in.nFrameHeight != ht) {
    in.nFrameWidth = w;
    in.nFrameHeight = ht;
    SVXRootSendEvent(h, OMX_EventPortSettingsChanged, 0, OMX_IndexParamPortDefinition, nullptr);
  }
  OMX_PARAM_PORTDEFINITIONTYPE& out = VPort(p, 1)->sPortDef;
  if (out.format.video.nFrameWidth != w || out.format.video.nFrameHeight != ht) {
    // The new layout, including the buffer size, is in place before the event goes out, so a
    // client that answers by reading the definition sees the new values.
    LayOutOutput(&out, w, ht);
    SVXRootSendEvent(h, OMX_EventPortSettingsChanged, 1, OMX_IndexParamPortDefinition, nullptr);
  }
}

// ---- Parameters
// ------------------------------------------------------------------------------------

namespace {

struct RoleRow {
  const char* role;
  OMX_VIDEO_CODINGTYPE coding;
};
const RoleRow kRoles[] = {
    {"video_decoder.h263", OMX_VIDEO_CodingH263}, {"video_decoder.mpeg4", OMX_VIDEO_CodingMPEG4},
    {"video_decoder.avc", OMX_VIDEO_CodingAVC},   {"video_decoder.wmv", OMX_VIDEO_CodingWMV},
    {"video_decoder.rv", OMX_VIDEO_CodingRV},
};

// A codec record's port and state checks; its coding must be the input's.
OMX_ERRORTYPE CheckCodecRecord(SVXVideoDecoderPrivate* p, OMX_U32 port, OMX_VIDEO_CODINGTYPE c) {
  // The order decides which error a client sees: wrong port, then wrong state, then wrong coding.
  // An AVC record offered while MPEG-4 is selected ends with OMX_ErrorUnsupportedIndex.
  if (port != 0) return OMX_ErrorBadPortIndex;
  if (!MayChange(p, 0)) return OMX_ErrorIncorrectStateOperation;
  if (InputCompression(p) != c) return OMX_ErrorUnsupportedIndex;
  return OMX_ErrorNone;
}

// Works for any record with an nPortIndex. It is copied whole once the checks pass and left
// untouched otherwise; the loaded codec is not told.
template <typename T>
OMX_ERRORTYPE StoreCodecRecord(SVXVideoDecoderPrivate* p, T* into, const void* v,
                               OMX_VIDEO_CODINGTYPE c) {
  const T* rec = static_cast<const T*>(v);
  OMX_ERRORTYPE err = CheckCodecRecord(p, rec->nPortIndex, c);
  if (err == OMX_ErrorNone) *into = *rec;
  return err;
}

OMX_ERRORTYPE SetParam(OMX_HANDLETYPE h, SVXVideoDecoderPrivate* p, OMX_INDEXTYPE nIndex,
                       OMX_PTR v) {
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamStandardComponentRole: {
      auto* role = static_cast<OMX_PARAM_COMPONENTROLETYPE*>(v);
      const char* name = reinterpret_cast<const char*>(role->cRole);
      const RoleRow* row = nullptr;
      // The comparison and the trace below are bounded by the size of cRole, so a name that fills
      // the array without a terminating zero is not read past its end.
      for (const RoleRow& r : kRoles)
        if (std::strncmp(name, r.role, sizeof role->cRole) == 0) row = &r;
      if (row == nullptr) {
        OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXVideoDecoderSetParameter unsupported role %.*s!\r\n",
                       (int)sizeof role->cRole, name);
        return OMX_ErrorBadParameter;
      }
      // The base takes a role in Loaded only; a refused role changes nothing.
      if (p->state_ != OMX_StateLoaded) return OMX_ErrorIncorrectStateOperation;
      // The codec is changed before the base hears of the role; if no module opens, the base's
      // role stays as it was.
      OMX_ERRORTYPE err = SVXVideoDecoderCodecChange(h, row->coding);
      if (err != OMX_ErrorNone) return err;
      TakeProfileLevel(p, row->coding);
      return p->sBaseTable.SetParameter(h, nIndex, v);
    }
    case OMX_IndexParamPortDefinition: {
      auto* def = static_cast<OMX_PARAM_PORTDEFINITIONTYPE*>(v);
      if (def->nPortIndex > 1) {
        OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXVideoDecoderSetParameter invalid port index %d!\r\n",
                       (int)def->nPortIndex);
        return OMX_ErrorBadPortIndex;
      }
      const OMX_BOOL isOut = def->nPortIndex == 1 ? OMX_TRUE : OMX_FALSE;
      // Tested before anything is stored, so a refused definition leaves the port unchanged.
      OMX_ERRORTYPE err = SVXVideoDecoderCheckCodecSettings(&def->format.video, isOut);
      if (err != OMX_ErrorNone) return err;
      OMX_PARAM_PORTDEFINITIONTYPE& mine = p->pPorts[def->nPortIndex]->sPortDef;
      mine = *def;
      // The client's stride, slice height and buffer size are replaced by computed ones. A
      // semi-planar 320 x 240 output gets stride 320 and 115200 bytes whatever the client wrote.
      if (isOut) LayOutOutput(&mine, mine.format.video.nFrameWidth, mine.format.video.nFrameHeight);
      return OMX_ErrorNone;
    }
    case OMX_IndexParamVideoPortFormat: {
      auto* f = static_cast<OMX_VIDEO_PARAM_PORTFORMATTYPE*>(v);
      if (f->nPortIndex > 1) return OMX_ErrorBadPortIndex;
      if (!MayChange(p, f->nPortIndex)) return OMX_ErrorIncorrectStateOperation;
      SVXVideoDecoderPort* port = VPort(p, f->nPortIndex);
      // A copy joins the port's current picture size with the new compression, colour and frame
      // rate, so the combination can be tested without touching the port.
      OMX_VIDEO_PORTDEFINITIONTYPE probe = port->sPortDef.format.video;
      probe.eCompressionFormat = f->eCompressionFormat;
      probe.eColorFormat = f->eColorFormat;
      probe.xFramerate = f->xFramerate;
      OMX_ERRORTYPE err =
          SVXVideoDecoderCheckCodecSettings(&probe, f->nPortIndex == 1 ? OMX_TRUE : OMX_FALSE);
      if (err != OMX_ErrorNone) return err;
      if (f->nPortIndex == 0) {
        err = SVXVideoDecoderCodecChange(h, f->eCompressionFormat);
        if (err != OMX_ErrorNone) return err;
      } else {
        port->sPortDef.format.video.eColorFormat = f->eColorFormat;
      }
      // Stored last, so a format that fails the test or whose module does not open leaves the
      // record as it was.
      port->sFormat = *f;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamVideoMpeg4:
      return StoreCodecRecord(p, &p->sMpeg4, v, OMX_VIDEO_CodingMPEG4);
    case OMX_IndexParamVideoWmv:
      return StoreCodecRecord(p, &p->sWmv, v, OMX_VIDEO_CodingWMV);
    case OMX_IndexParamVideoRv:
      return StoreCodecRecord(p, &p->sRv, v, OMX_VIDEO_CodingRV);
    case OMX_IndexParamVideoAvc:
      return StoreCodecRecord(p, &p->sAvc, v, OMX_VIDEO_CodingAVC);
    case OMX_IndexParamVideoH263:
      return StoreCodecRecord(p, &p->sH263, v, OMX_VIDEO_CodingH263);
    case OMX_IndexParamCommonDeblocking: {
      auto* d = static_cast<OMX_PARAM_DEBLOCKINGTYPE*>(v);
      if (d->nPortIndex > 1) return OMX_ErrorBadPortIndex;
      if (!MayChange(p, d->nPortIndex)) return OMX_ErrorIncorrectStateOperation;
      VPort(p, d->nPortIndex)->bDeblocking = d->bDeblocking;
      return OMX_ErrorNone;
    }
    default:
      return p->sBaseTable.SetParameter(h, nIndex, v);
  }
}

}  // namespace

OMX_ERRORTYPE SVXVideoDecoderSetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  // SetParam reads through the pointer without checking it, so null is refused here.
  if (v == nullptr) return OMX_ErrorBadParameter;
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n {OMXDecComp] entering setParameter \r\n");
  OMX_ERRORTYPE err = SetParam(h, Priv(h), nIndex, v);
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n [OMXDecComp] returning from setParam \r\n");
  return err;
}

OMX_ERRORTYPE SVXVideoDecoderGetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXVideoDecoderPrivate* p = Priv(h);
  if (p->state_ == OMX_StateInvalid) return OMX_ErrorIncorrectStateOperation;
  if (v == nullptr) return OMX_ErrorBadParameter;
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n [OMXDecComp] Entering get parameter \r\n");
  OMX_ERRORTYPE err = OMX_ErrorNone;
  const OMX_U32 port = static_cast<OMX_PARAM_U32TYPE*>(v)->nPortIndex;  // every record has it here
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamVideoInit: {
      auto* ports = static_cast<OMX_PORT_PARAM_TYPE*>(v);
      ports->nPorts = 2;
      ports->nStartPortNumber = 0;
      break;
    }
    case OMX_IndexParamVideoPortFormat: {
      auto* f = static_cast<OMX_VIDEO_PARAM_PORTFORMATTYPE*>(v);
      if (f->nPortIndex == 0) {
        static const OMX_VIDEO_CODINGTYPE kIn[] = {OMX_VIDEO_CodingMPEG4, OMX_VIDEO_CodingH263,
                                                   OMX_VIDEO_CodingAVC, OMX_VIDEO_CodingWMV,
                                                   OMX_VIDEO_CodingRV};
        // The client counts nIndex up from 0 until OMX_ErrorNoMore. The 5 must match the number of
        // entries in kIn: 0 gives MPEG-4, 4 gives RealVideo.
        if (f->nIndex >= 5) {
          err = OMX_ErrorNoMore;
          break;
        }
        f->eCompressionFormat = kIn[f->nIndex];
        f->eColorFormat = OMX_COLOR_FormatUnused;
        f->xFramerate = f->eCompressionFormat == OMX_VIDEO_CodingRV ? kQ16Fps15 : kQ16Fps30;
      } else if (f->nPortIndex == 1) {
        if (f->nIndex >= 2) {
          err = OMX_ErrorNoMore;
          break;
        }
        // The list follows the selected input coding, so it can change after a codec change. Entry
        // 1 of either list is the colour CodecChange sets as the default.
        const bool rv = InputCompression(p) == OMX_VIDEO_CodingRV;
        static const OMX_COLOR_FORMATTYPE kOut[2] = {OMX_COLOR_FormatYUV420PackedSemiPlanar,
                                                     OMX_COLOR_FormatYUV420SemiPlanar};
        static const OMX_COLOR_FORMATTYPE kOutRv[2] = {OMX_COLOR_FormatYUV420PackedPlanar,
                                                       OMX_COLOR_FormatYUV420Planar};
        f->eCompressionFormat = OMX_VIDEO_CodingUnused;
        f->eColorFormat = (rv ? kOutRv : kOut)[f->nIndex];
        f->xFramerate = kQ16Fps30;
      } else {
        err = OMX_ErrorBadPortIndex;
      }
      break;
    }
    case OMX_IndexParamVideoMpeg4:
      *static_cast<OMX_VIDEO_PARAM_MPEG4TYPE*>(v) = p->sMpeg4;
      break;
    case OMX_IndexParamVideoWmv:
      *static_cast<OMX_VIDEO_PARAM_WMVTYPE*>(v) = p->sWmv;
      break;
    case OMX_IndexParamVideoRv:
      *static_cast<OMX_VIDEO_PARAM_RVTYPE*>(v) = p->sRv;
      break;
    case OMX_IndexParamVideoAvc:
      *static_cast<OMX_VIDEO_PARAM_AVCTYPE*>(v) = p->sAvc;
      break;
    case OMX_IndexParamVideoH263:
      *static_cast<OMX_VIDEO_PARAM_H263TYPE*>(v) = p->sH263;
      break;
    case OMX_IndexParamVideoProfileLevelQuerySupported: {
      auto* pl = static_cast<OMX_VIDEO_PARAM_PROFILELEVELTYPE*>(v);
      if (port != 0) {
        err = OMX_ErrorBadParameter;
        break;
      }
      OMX_U32 levels = 1;  // WMV and RV list their format only
      switch (InputCompression(p)) {
        case OMX_VIDEO_CodingMPEG4:
          levels = p->nMpeg4Levels;
          break;
        case OMX_VIDEO_CodingH263:
          levels = p->nH263Levels;
          break;
        case OMX_VIDEO_CodingAVC:
          levels = p->nAvcLevels;
          break;
        default:
          break;
      }
      if (pl->nProfileIndex >= levels) {
        err = OMX_ErrorNoMore;
        break;
      }
      pl->eProfile = p->sProfileLevel.eProfile;
      // Each index is answered with one level bit: index 0 gives 1, index 3 gives 8, and AVC's
      // last index, 8, gives 0x100. The profile is the current one for each index.
      pl->eLevel = 1u << pl->nProfileIndex;
      break;
    }
    case OMX_IndexParamVideoProfileLevelCurrent:
      if (port != 0) {
        err = OMX_ErrorBadPortIndex;
        break;
      }
      *static_cast<OMX_VIDEO_PARAM_PROFILELEVELTYPE*>(v) = p->sProfileLevel;
      break;
    case OMX_IndexParamCommonDeblocking: {
      auto* d = static_cast<OMX_PARAM_DEBLOCKINGTYPE*>(v);
      if (d->nPortIndex > 1) {
        err = OMX_ErrorBadPortIndex;
        break;
      }
      d->bDeblocking = VPort(p, d->nPortIndex)->bDeblocking;
      break;
    }
    default:
      err = p->sBaseTable.GetParameter(h, nIndex, v);
      break;
  }
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n [OMXDecComp] leaving GetParam \r\n");
  return err;
}

// ---- Buffers
// -----------------------------------------------------------------------------------------

OMX_ERRORTYPE SVXVideoDecoderProcessBuffer(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE* in,
                                           OMX_BUFFERHEADERTYPE* out) {
  SVXVideoDecoderPrivate* p = Priv(h);
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "[VideoDecoder] Buffer empty length=%d bytes, %x \r\n",
                 (int)in->nFilledLen, (unsigned)in->nFlags);
  // Cleared before any return, so an output buffer handed back without a picture reads as empty.
  out->nOffset = 0;
  out->nFilledLen = 0;
  out->nFlags &= ~OMX_BUFFERFLAG_EXTRADATA;
  // A fatal or unloaded component still returns its buffers and reports no error, which keeps them
  // circulating.
  if (in->nFilledLen == 0 || p->fatal || p->pCodec == nullptr) {
    GiveBack(h, in, out);
    return OMX_ErrorNone;
  }
  // Modules without a header function skip this step, and their first buffer goes straight to
  // dec_frame.
  if (!p->headerDone && p->pCodec->dec_header != nullptr) {
    if (!HandleHeader(h, p, in)) {
      p->fatal = OMX_TRUE;
      GiveBack(h, in, out);
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "[VideoDecoder] handle header failed %x\r\n",
                     (unsigned)OMX_ErrorInvalidState);
      return OMX_ErrorInvalidState;
    }
  }
  p->headerDone = OMX_TRUE;
  // The header may have taken the whole buffer, as with WMV; there is then no frame data to
  // decode.
  if (in->nFilledLen == 0) {
    GiveBack(h, in, out);
    return OMX_ErrorNone;
  }
  OMX_U8* picture = nullptr;
  OMX_U32 w = 0, ht = 0, key = 0;
  codec_status_t st = CODEC_FAILED;
  const OMX_U32 start = OMX_OSAL_GetTime();
  int used = p->pCodec->dec_frame(p->hCodec, in->pBuffer + in->nOffset, in->nFilledLen, &picture,
                                  &w, &ht, &key, &st);
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "[VideoDecoder] decoded, DecTime %d bytes %d status %d\r\n",
                 (int)(OMX_OSAL_GetTime() - start), used, (int)st);
  // The module's byte count is forced into the range from 0 to nFilledLen before it is used to
  // consume input: -1 becomes 0, and 120 of 100 filled bytes becomes 100.
  if (used < 0) used = 0;
  if ((OMX_U32)used > in->nFilledLen) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "[VideoDecoder] error! decoded more bytes %d than passed in %d\r\n", used,
                   (int)in->nFilledLen);
    used = (int)in->nFilledLen;
  }
  // Fatal at once, without the tolerance that broken frames get below.
  if (st == CODEC_NO_MEMORY) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "[VideoDecoder] out of memory!!\r\n");
    p->fatal = OMX_TRUE;
    GiveBack(h, in, out);
    return OMX_ErrorInvalidState;
  }
  if (st == VCODEC_NO_PICTURE) {
    // Stream headers or a picture held back: consumed, nothing to show.
    SVXFilterConsume(in, (OMX_U32)used);
    // This case neither raises nor resets the error count.
    GiveBack(h, in, out);
    return OMX_ErrorNone;
  }
  if (st != CODEC_SUCCESS) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "[VideoDecoder] decoding failed %d\r\n", (int)st);
    out->nFlags |= OMX_BUFFERFLAG_DATACORRUPT;
    SVXFilterConsume(in, (OMX_U32)used);
    // The count goes up before the test, so the twentieth broken frame in a row is the fatal one.
    // The nineteen before it return OMX_ErrorNone with an empty output marked corrupt.
    if (++p->nErrors >= SVX_VDEC_MAX_ERRORS) {
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "[VideoDecoder] decoding error more then %d\r\n",
                     (int)SVX_VDEC_MAX_ERRORS);
      p->fatal = OMX_TRUE;
      GiveBack(h, in, out);
      return OMX_ErrorInvalidState;
    }
    GiveBack(h, in, out);
    return OMX_ErrorNone;
  }
  // One good picture wipes the count: nineteen broken frames, a good one and nineteen more do not
  // become fatal.
  p->nErrors = 0;
  // A copy, not a reference: the size check on the next line may overwrite the port's definition,
  // and the trace below needs the old size.
  const OMX_VIDEO_PORTDEFINITIONTYPE set = VPort(p, 1)->sPortDef.format.video;
  SVXVideoDecoderCheckFrameSize(h, w, ht);
  // Computed from the picture and not from the port's stride: 176 x 144 gives 38016 bytes.
  const OMX_U32 size = w * ht * 3 / 2;
  // The ports already carry the new size and the events are out, so the client can learn what
  // buffer is needed. This picture is not copied.
  if (out->nAllocLen < size) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "SVXVideoDecoderProcessBuffer decoded frame size (%d, %d) doesn't match set "
                   "size (%d, %d)!\r\n",
                   (int)w, (int)ht, (int)set.nFrameWidth, (int)set.nFrameHeight);
    GiveBack(h, in, out);
    return OMX_ErrorInsufficientResources;
  }
  // The picture lies in memory supplied by the module, so it is copied into the client's buffer
  // and not freed here.
  std::memcpy(out->pBuffer, picture, size);
  out->nFilledLen = size;
  if (key) out->nFlags |= OMX_BUFFERFLAG_SYNCFRAME;
  SVXFilterConsume(in, (OMX_U32)used);
  GiveBack(h, in, out);
  return OMX_ErrorNone;
}
