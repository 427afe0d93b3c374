// The video encoder (SVXVideoEncoder.h): creation, the limit tables and
// the limits derived from them, module selection by compression, codec
// open and close, the parameters and configurations, and the per-frame
// coding.
#include "SVXVideoEncoder.h"

#include <cstdio>
#include <cstring>

namespace {

// Frame rates are 16.16 fixed point throughout: 0xF0000 / 65536 is 15 frames per second.
constexpr OMX_U32 kQ16Fps15 = 0xF0000;
constexpr OMX_U32 kDefaultBitrate = 64000;
// Matches the starting state: a 176x144 picture gives 38016 bytes, and MPEG-4 row 2 caps the coded
// frame at 20480.
constexpr OMX_U32 kDefaultMaxEnc = 20480;
constexpr OMX_U32 kRoleSize = OMX_MAX_STRINGNAME_SIZE;

// kRoles, kOutCodings and sOutFormats are parallel and nOutFormat indexes them all, so an entry
// added or moved in one has to move in the others too.
const char* const kRoles[SVX_VENC_OUTPUT_FORMATS] = {"video_encoder.mpeg4", "video_encoder.h263",
                                                     "video_encoder.avc"};
const OMX_VIDEO_CODINGTYPE kOutCodings[SVX_VENC_OUTPUT_FORMATS] = {
    OMX_VIDEO_CodingMPEG4, OMX_VIDEO_CodingH263, OMX_VIDEO_CodingAVC};
// Serves both as the list of accepted input colours and, through sInFormats, as the order in which
// the input port enumerates them.
const OMX_COLOR_FORMATTYPE kInColours[SVX_VENC_INPUT_FORMATS] = {
    OMX_COLOR_FormatYUV420Planar,     OMX_COLOR_FormatYUV420PackedPlanar,
    OMX_COLOR_FormatYUV420SemiPlanar, OMX_COLOR_FormatYUV420PackedSemiPlanar,
    OMX_COLOR_FormatYCbYCr,           OMX_COLOR_FormatCbYCrY};

SVXVideoEncoderPrivate* Priv(OMX_HANDLETYPE h) {
  return static_cast<SVXVideoEncoderPrivate*>(SVXRootPriv(h));
}
// Returns the port's live definition by reference, so an assignment through it changes the
// component's state at once. Port 0 is the input and port 1 the output.
OMX_PARAM_PORTDEFINITIONTYPE& Def(SVXVideoEncoderPrivate* p, OMX_U32 port) {
  return p->pPorts[port]->sPortDef;
}
OMX_VIDEO_CODINGTYPE OutCoding(SVXVideoEncoderPrivate* p) {
  return Def(p, 1).format.video.eCompressionFormat;
}
char* Mime(const char* text) { return const_cast<char*>(text); }

bool InTable(const OMX_COLOR_FORMATTYPE c) {
  for (OMX_COLOR_FORMATTYPE k : kInColours)
    if (k == c) return true;
  return false;
}
// Doubles as the test for a supported coding: callers treat a negative result as a refusal, and a
// result from 0 up as a valid nOutFormat.
int OutEntry(OMX_VIDEO_CODINGTYPE c) {
  for (OMX_U32 i = 0; i < SVX_VENC_OUTPUT_FORMATS; ++i)
    if (kOutCodings[i] == c) return int(i);
  return -1;
}
bool Interleaved(OMX_COLOR_FORMATTYPE c) {
  return c == OMX_COLOR_FormatYCbYCr || c == OMX_COLOR_FormatCbYCrY;
}
// For these two formats nStride counts luma bytes alone. The packed 4:2:0 formats count luma and
// chroma together in the stride, so a 176 pixel line has stride 176 here and 264 there.
bool Unpacked420(OMX_COLOR_FORMATTYPE c) {
  return c == OMX_COLOR_FormatYUV420Planar || c == OMX_COLOR_FormatYUV420SemiPlanar;
}

// The limit table of a coding, with its length.
const SVXVideoEncoderConstraint* TableOf(OMX_VIDEO_CODINGTYPE c, OMX_U32* rows) {
  // The row counts repeat the array sizes defined further down and have to change with them,
  // because the lookups and the profile enumeration are bounded by these numbers.
  switch (c) {
    case OMX_VIDEO_CodingMPEG4:
      *rows = 10;
      return SVX_VIDEO_ENCODER_MPEG4_CONSTRAINTS;
    case OMX_VIDEO_CodingH263:
      *rows = 8;
      return SVX_VIDEO_ENCODER_H263_CONSTRAINTS;
    case OMX_VIDEO_CodingAVC:
      *rows = 9;
      return SVX_VIDEO_ENCODER_AVC_CONSTRAINTS;
    default:
      *rows = 0;
      return nullptr;
  }
}
// Each coding remembers its own row, so switching from one coding to another and back finds the
// earlier profile and level still selected.
OMX_U32* RowOf(SVXVideoEncoderPrivate* p, OMX_VIDEO_CODINGTYPE c) {
  switch (c) {
    case OMX_VIDEO_CodingMPEG4:
      return &p->nMpeg4Row;
    case OMX_VIDEO_CodingH263:
      return &p->nH263Row;
    case OMX_VIDEO_CodingAVC:
      return &p->nAvcRow;
    default:
      return nullptr;
  }
}
// The row of the current compression; null for none.
const SVXVideoEncoderConstraint* CurrentRow(SVXVideoEncoderPrivate* p) {
  OMX_U32 rows = 0;
  const SVXVideoEncoderConstraint* t = TableOf(OutCoding(p), &rows);
  OMX_U32* row = RowOf(p, OutCoding(p));
  // TableOf and RowOf know the same three codings, so a non-null table means a non-null row
  // pointer. The null test has to stay first because the second test dereferences that pointer.
  if (t == nullptr || *row >= rows) return nullptr;
  return &t[*row];
}
// The row of (profile, level) in a coding's table, -1 when none.
int FindRow(OMX_VIDEO_CODINGTYPE c, OMX_U32 profile, OMX_U32 level) {
  // Both values have to match in the same row. MPEG-4 profile 1 with level 32 gives -1, although
  // level 32 exists under profile 131072. An unsupported coding has zero rows and gives -1 as
  // well.
  OMX_U32 rows = 0;
  const SVXVideoEncoderConstraint* t = TableOf(c, &rows);
  for (OMX_U32 i = 0; i < rows; ++i)
    if (t[i].eProfile == profile && t[i].eLevel == level) return int(i);
  return -1;
}

const video_enc_func_table_t* ModuleOf(OMX_VIDEO_CODINGTYPE c) {
  switch (c) {
    case OMX_VIDEO_CodingMPEG4:
      return get_mpeg4_enc_func_table();
    case OMX_VIDEO_CodingH263:
      return get_h263_enc_func_table();
    case OMX_VIDEO_CodingAVC:
      return get_h264_enc_func_table();
    default:
      return nullptr;
  }
}

// Requires that no codec instance is open, since enc_close is reached through the same table.
// Clearing pCodec makes a second call do nothing, and it also makes Open return early.
void UnloadModule(SVXVideoEncoderPrivate* p) {
  if (p->pCodec == nullptr) return;
  OMX_OSAL_Trace(OMX_TRACE_ENCODER, "\r\n [VideoEncoder] close module: %s\r\n",
                 p->pCodec->text_info());
  p->pCodec->module_close();
  p->pCodec = nullptr;
}

// Loads and opens the module of coding c; false when it does not open.
bool LoadModule(SVXVideoEncoderPrivate* p, OMX_VIDEO_CODINGTYPE c) {
  const video_enc_func_table_t* t = ModuleOf(c);
  if (t == nullptr) return false;
  // pCodec is set after module_open has succeeded, so UnloadModule never closes a module that did
  // not open.
  if (t->module_open() <= 0) return false;
  OMX_OSAL_Trace(OMX_TRACE_ENCODER, "\r\n [VideoEncoder] open module: %s\r\n", t->text_info());
  p->pCodec = t;
  return true;
}

// The profile and level values the codec is given.
void CodecProfileLevel(OMX_VIDEO_CODINGTYPE c, OMX_U32 profile, OMX_U32 level, OMX_U32* outProfile,
                       OMX_U32* outLevel) {
  *outProfile = SVX_VENC_NO_VALUE;
  *outLevel = SVX_VENC_NO_VALUE;
  // A power of two shares no bits with its predecessor: 8 & 7 is 0, while 12 & 11 is 8. Zero would
  // pass that test too and is therefore excluded by hand.
  const bool pow2 = level != 0 && (level & (level - 1)) == 0;
  // Profile and level are translated independently, and one without a match keeps
  // SVX_VENC_NO_VALUE from above. H.263 level 16, for example, is handed over as 2, while level 3
  // stays at SVX_VENC_NO_VALUE.
  switch (c) {
    case OMX_VIDEO_CodingH263:
      if (profile == 1) *outProfile = 1;
      if (level == 1 || level == 4 || level == 8 || level == 32 || level == 64 || level == 128)
        *outLevel = level;
      else if (level == 2 || level == 16)
        *outLevel = 2;
      break;
    case OMX_VIDEO_CodingMPEG4:
      if (profile == 1 || profile == 131072) *outProfile = profile;
      if (pow2 && level <= 128) *outLevel = level;
      break;
    case OMX_VIDEO_CodingAVC:
      if (profile == 1) *outProfile = 1;
      if (pow2 && level <= 256) *outLevel = level;
      break;
    default:
      break;
  }
}

// The H.263 picture sizes a row allows.
bool H263SizeAllowed(OMX_U32 row, OMX_U32 w, OMX_U32 h) {
  // row is a position in the H.263 table and not a level value, so reordering that table would
  // silently change the sizes allowed here. Rows 1 to 3 take three exact sizes, whereas rows 5 to
  // 7 take anything up to a bound: 320x240 is refused at row 3 and accepted at row 5.
  const bool qcif = (w == 128 && h == 96) || (w == 176 && h == 144);
  switch (row) {
    case 0:
    case 4:
      return qcif;
    case 1:
    case 2:
    case 3:
      return qcif || (w == 352 && h == 288);
    case 5:
      return w <= 352 && h <= 288;
    case 6:
      return w <= 720 && h <= 288;
    case 7:
      return w <= 720 && h <= 576;
    default:
      return false;
  }
}

// These are the values Open passes with VENC_PROP_INPUT_FORMAT. Packed and unpacked variants share
// a value, and both planar formats take the default of 0.
OMX_U32 CodecInputFormat(OMX_COLOR_FORMATTYPE c) {
  switch (c) {
    case OMX_COLOR_FormatYUV420SemiPlanar:
    case OMX_COLOR_FormatYUV420PackedSemiPlanar:
      return 1;
    case OMX_COLOR_FormatYCbYCr:
      return 2;
    case OMX_COLOR_FormatCbYCrY:
      return 3;
    default:
      return 0;
  }
}

// The input port's buffer size for its stride and height.
void SizeInputBuffer(SVXVideoEncoderPrivate* p) {
  OMX_PARAM_PORTDEFINITIONTYPE& in = Def(p, 0);
  const OMX_VIDEO_PORTDEFINITIONTYPE& v = in.format.video;
  // A negative stride is a valid OpenMAX setting for bottom-up pictures; its magnitude is what
  // determines the memory needed.
  const OMX_U32 stride = OMX_U32(v.nStride < 0 ? -v.nStride : v.nStride);
  // For unpacked formats the chroma half is added here, and for the others the stride already
  // contains it. At 176x144 the planar stride of 176 gives 38016, the packed stride of 264 also
  // gives 38016, and the interleaved stride of 352 gives 50688. Multiplying before dividing keeps
  // the 3 / 2 from being truncated early.
  in.nBufferSize =
      Unpacked420(v.eColorFormat) ? stride * v.nFrameHeight * 3 / 2 : stride * v.nFrameHeight;
}

// The bytes of one input picture as the codec reads it.
OMX_U32 InputFrameBytes(SVXVideoEncoderPrivate* p) {
  // Counted from the picture width and not from the stride, unlike SizeInputBuffer, so padding
  // does not raise the figure. ProcessBuffer uses it as the least fill an input buffer needs
  // before it is encoded: 176x144 needs 38016 bytes in 4:2:0 and 50688 interleaved.
  const OMX_VIDEO_PORTDEFINITIONTYPE& v = Def(p, 0).format.video;
  const OMX_U32 pixels = v.nFrameWidth * v.nFrameHeight;
  return Interleaved(v.eColorFormat) ? pixels * 2 : pixels * 3 / 2;
}

// Clears the whole video part before filling it, so stride, slice height, bitrate and frame rate
// are zero afterwards. PrivateInit has to set those it needs after this call, not before.
void SetVideoPort(SVXRootPort* port, const char* mime, OMX_VIDEO_CODINGTYPE coding,
                  OMX_COLOR_FORMATTYPE colour, OMX_U32 size, OMX_U32 buffers) {
  OMX_PARAM_PORTDEFINITIONTYPE& def = port->sPortDef;
  def.eDomain = OMX_PortDomainVideo;
  def.format.video = {};
  def.format.video.cMIMEType = Mime(mime);
  def.format.video.nFrameWidth = 176;
  def.format.video.nFrameHeight = 144;
  def.format.video.eCompressionFormat = coding;
  def.format.video.eColorFormat = colour;
  def.nBufferSize = size;
  def.nBufferCountActual = buffers;
}

// The results are string literals, so the port definition can keep the pointer for as long as it
// likes.
const char* MimeOf(OMX_VIDEO_CODINGTYPE c) {
  switch (c) {
    case OMX_VIDEO_CodingH263:
      return "H263";
    case OMX_VIDEO_CodingAVC:
      return "AVC";
    default:
      return "MPEG4";
  }
}

}  // namespace

// clang-format off
const SVXVideoEncoderConstraint SVX_VIDEO_ENCODER_MPEG4_CONSTRAINTS[10] = {
    {1, 1, 99, 1485, 64000, 20480},         {1, 2, 99, 1485, 64000, 40960},
    {1, 4, 99, 1485, 64000, 20480},         {1, 8, 396, 5940, 128000, 81920},
    {1, 16, 396, 11880, 384000, 81920},     {1, 64, 1200, 36000, 4000000, 163840},
    {1, 128, 1620, 40500, 8000000, 229376}, {131072, 16, 396, 11880, 768000, 81920},
    {131072, 32, 792, 23760, 3000000, 163840}, {131072, 128, 1200, 23760, 8000000, 229376},
};
// nMaxRate is in frames per second in this table, whereas the MPEG-4 and AVC tables give 256-pixel
// blocks per second; SVXVideoEncoderMaxFramerate treats them accordingly. The row order is also
// relied on by H263SizeAllowed.
const SVXVideoEncoderConstraint SVX_VIDEO_ENCODER_H263_CONSTRAINTS[8] = {
    {1, 1, 99, 15, 64000, 8192},        {1, 2, 396, 30, 128000, 32768},
    {1, 4, 396, 30, 384000, 32768},     {1, 8, 396, 30, 2048000, 32768},
    {1, 16, 99, 15, 128000, 8192},      {1, 32, 396, 30, 4096000, 32768},
    {1, 64, 810, 30, 8192000, 65536},   {1, 128, 1620, 30, 16384000, 131072},
};
// Row order is visible to clients: the supported-profile query walks the rows by index. Row 0 is
// the starting row set in PrivateInit, so it has to stay in step with the defaults in sAvc.
const SVXVideoEncoderConstraint SVX_VIDEO_ENCODER_AVC_CONSTRAINTS[9] = {
    {1, 1, 99, 1485, 64000, 19008},      {1, 2, 99, 1485, 128000, 19008},
    {1, 4, 396, 3000, 192000, 76032},    {1, 8, 396, 6000, 384000, 76032},
    {1, 16, 396, 11880, 768000, 76032},  {1, 32, 396, 11880, 2000000, 76032},
    {1, 64, 792, 19800, 4000000, 152064}, {1, 128, 1620, 20250, 4000000, 311040},
    {1, 256, 1620, 40500, 10000000, 311040},
};
// clang-format on

// ---- Limits -----------------------------------------------------------------------------------

OMX_U32 SVXVideoEncoderMaxFramerate(OMX_HANDLETYPE h) {
  // Gives whole frames per second, so callers scale it by 65536 before comparing it with a port
  // rate. It uses the output port's picture size, which SetInputDefinition keeps equal to the
  // input's. A zero result, from a missing row or an empty picture, makes any non-zero rate too
  // high.
  SVXVideoEncoderPrivate* p = Priv(h);
  const SVXVideoEncoderConstraint* row = CurrentRow(p);
  if (row == nullptr) return 0;
  if (OutCoding(p) == OMX_VIDEO_CodingH263) return row->nMaxRate;
  const OMX_VIDEO_PORTDEFINITIONTYPE& v = Def(p, 1).format.video;
  const OMX_U64 pixels = OMX_U64(v.nFrameWidth) * v.nFrameHeight;
  if (pixels == 0) return 0;
  // Blocks per second times 256 pixels, divided by the picture: 1485 * 256 / (176 * 144) = 15. The
  // division truncates, so the limit is never rounded up past what the row permits.
  return OMX_U32(OMX_U64(row->nMaxRate) * 256 / pixels);
}

OMX_U32 SVXVideoEncoderMaxBitrate(OMX_HANDLETYPE h) {
  const SVXVideoEncoderConstraint* row = CurrentRow(Priv(h));
  return row == nullptr ? 0 : row->nMaxBitrate;
}

// Takes the smallest of the raw 4:2:0 picture, the row's coded frame limit and a non-zero nSize;
// an nSize of 0 means no further cap. For 352x288 the raw size is 152064, and AVC row 0 brings it
// down to 19008. The row comes from the output port's current coding, so that has to be set before
// calling.
OMX_U32 SVXVideoEncoderMaxOutputBufferSize(OMX_HANDLETYPE h, OMX_U32 nSize) {
  SVXVideoEncoderPrivate* p = Priv(h);
  const OMX_VIDEO_PORTDEFINITIONTYPE& v = Def(p, 1).format.video;
  OMX_U32 size = v.nFrameWidth * v.nFrameHeight * 3 / 2;
  const SVXVideoEncoderConstraint* row = CurrentRow(p);
  if (row != nullptr && row->nMaxCodedFrame < size) size = row->nMaxCodedFrame;
  if (nSize != 0 && nSize < size) size = nSize;
  return size;
}

// ---- Creation ---------------------------------------------------------------------------------

OMX_ERRORTYPE SVXVideoEncoderCreate(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  // pComponentPrivate arrives holding the slot. It has to be read here because it is replaced by
  // the private record below; if the allocation fails, the slot is still in place.
  SVXCompSlot* slot = static_cast<SVXCompSlot*>(comp->pComponentPrivate);
  auto* p = static_cast<SVXVideoEncoderPrivate*>(OMX_OSAL_Malloc(sizeof(SVXVideoEncoderPrivate)));
  if (p == nullptr) return OMX_ErrorInsufficientResources;
  // Destroy depends on this zeroing when creation stops halfway: a null pPorts skips the base
  // teardown, a null pCodec skips the module and a false bValidId skips the codec.
  std::memset(static_cast<void*>(p), 0, sizeof *p);
  comp->pComponentPrivate = p;
  SVXRootSetInfo(slot, p);
  OMX_ERRORTYPE err = SVXFilterCompCreate(h);
  if (err != OMX_ErrorNone) {
    // p is already attached to the handle at this point. Installing Destroy lets the normal
    // de-init path free it even though the creation failed.
    comp->ComponentDeInit = SVXVideoEncoderDestroy;
    return err;
  }
  // The snapshot has to come after the base has filled its entries and before they are overridden
  // below. Taken later, it would hold this component's own functions, and their fallback for
  // unknown indexes would call itself without end.
  p->sBaseTable = *comp;
  p->pBaseLoadedProc = p->pLoadedProc;
  p->pBaseIdleProc = p->pIdleProc;
  // The error is held back until all entries are installed, so a component whose module did not
  // load is still torn down by SVXVideoEncoderDestroy.
  err = SVXVideoEncoderPrivateInit(h);
  comp->GetParameter = SVXVideoEncoderGetParameter;
  comp->SetParameter = SVXVideoEncoderSetParameter;
  comp->GetConfig = SVXVideoEncoderGetConfig;
  comp->SetConfig = SVXVideoEncoderSetConfig;
  comp->ComponentRoleEnum = SVXVideoEncoderComponentRoleEnum;
  comp->ComponentDeInit = SVXVideoEncoderDestroy;
  p->pLoadedProc = SVXVideoEncoderLoadedProc;
  p->pIdleProc = SVXVideoEncoderIdleProc;
  p->pBufferProc = SVXVideoEncoderProcessBuffer;
  return err;
}

// Brings the record to a consistent 176x144, 15 fps, 64000 bit/s MPEG-4 state. The same facts are
// held in several places (codec records, table rows, port definitions, nMaxEncSize), so a changed
// default has to be changed in each of them.
OMX_ERRORTYPE SVXVideoEncoderPrivateInit(OMX_HANDLETYPE h) {
  SVXVideoEncoderPrivate* p = Priv(h);
  for (OMX_U32 i = 0; i < SVX_VENC_INPUT_FORMATS; ++i)
    p->sInFormats[i] = {
        sizeof(OMX_VIDEO_PARAM_PORTFORMATTYPE), {}, 0, i, OMX_VIDEO_CodingUnused, kInColours[i], 0};
  // Each output entry carries its own frame rate. A later rate set through SetParameter updates
  // just the entry of the current coding, and selecting a role brings the remembered rate back.
  for (OMX_U32 i = 0; i < SVX_VENC_OUTPUT_FORMATS; ++i)
    p->sOutFormats[i] = {sizeof(OMX_VIDEO_PARAM_PORTFORMATTYPE),
                         {},
                         1,
                         i,
                         kOutCodings[i],
                         OMX_COLOR_FormatUnused,
                         kQ16Fps15};

  p->sMpeg4 = {};
  p->sMpeg4.nSize = sizeof p->sMpeg4;
  p->sMpeg4.nPortIndex = 1;
  p->sMpeg4.nPFrames = 14;
  p->sMpeg4.bACPred = OMX_TRUE;
  p->sMpeg4.eProfile = 1;  // simple
  p->sMpeg4.eLevel = 4;    // level 1
  p->sMpeg4.nAllowedPictureTypes = 3;
  p->sMpeg4.nHeaderExtension = 1;

  p->sH263 = {};
  p->sH263.nSize = sizeof p->sH263;
  p->sH263.nPortIndex = 1;
  p->sH263.nPFrames = 14;
  p->sH263.eProfile = 1;  // baseline
  p->sH263.eLevel = 1;    // level 10
  p->sH263.nAllowedPictureTypes = 3;
  p->sH263.bForceRoundingTypeToZero = OMX_TRUE;
  p->sH263.nGOBHeaderInterval = 1;

  p->sAvc = {};
  p->sAvc.nSize = sizeof p->sAvc;
  p->sAvc.nPortIndex = 1;
  p->sAvc.nPFrames = 14;
  p->sAvc.bUseHadamard = OMX_TRUE;
  p->sAvc.nRefFrames = 1;
  p->sAvc.eProfile = 1;  // baseline
  p->sAvc.eLevel = 1;    // level 1
  p->sAvc.nAllowedPictureTypes = 3;
  p->sAvc.bFrameMBsOnly = OMX_TRUE;

  p->sBitrate = {sizeof p->sBitrate, {}, 1, OMX_Video_ControlRateConstant, kDefaultBitrate};
  // The rows have to point at the profile and level stored in the records above: (1, 4) is MPEG-4
  // row 2, and (1, 1) is row 0 in both the H.263 and AVC tables. Limits are taken from the rows,
  // while the codec is given the values from the records.
  p->nMpeg4Row = 2;
  p->nH263Row = 0;
  p->nAvcRow = 0;
  p->sErrorCorrection = {
      sizeof p->sErrorCorrection, {}, 1, OMX_TRUE, OMX_TRUE, 0, OMX_FALSE, OMX_FALSE};
  // Follows the rule used in TakeCodecRecord, P frames plus B frames plus one: 14 + 0 + 1.
  p->nIntraPeriod = 15;
  p->bIntraRefresh = OMX_FALSE;
  // Zero makes ProcessBuffer request an intra picture for the very first frame.
  p->nIntraCountdown = 0;
  p->pEncOutput = nullptr;
  p->nMaxEncSize = kDefaultMaxEnc;
  p->nFrames = 0;
  p->nTotalBytes = 0;
  p->bBitrateChange = OMX_FALSE;
  p->bFramerateChange = OMX_FALSE;
  p->bValidId = OMX_FALSE;
  p->hCodec = nullptr;
  p->status = CODEC_SUCCESS;
  p->pCodec = nullptr;
  p->nOutFormat = 0;

  SVXRootPort* in = p->pPorts[0];
  // 38016 bytes is 176 * 144 * 3 / 2, the value SizeInputBuffer would give for the stride set
  // next.
  SetVideoPort(in, "YUV420", OMX_VIDEO_CodingUnused, OMX_COLOR_FormatYUV420Planar, 38016, 2);
  in->sPortDef.format.video.nStride = 176;
  in->sPortDef.format.video.nSliceHeight = 144;

  SVXRootPort* out = p->pPorts[1];
  SetVideoPort(out, "MPEG4", OMX_VIDEO_CodingMPEG4, OMX_COLOR_FormatUnused, kDefaultMaxEnc, 1);
  out->sPortDef.format.video.nBitrate = kDefaultBitrate;
  out->sPortDef.format.video.xFramerate = kQ16Fps15;

  // The module has to be loaded here to match the coding just given to the port: a later request
  // for MPEG-4 finds the coding unchanged and returns without loading anything. It also has to
  // follow the clearing of pCodec above.
  if (!LoadModule(p, OMX_VIDEO_CodingMPEG4)) return OMX_ErrorUndefined;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXVideoEncoderDestroy(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXVideoEncoderPrivate* p = Priv(h);
  if (p == nullptr) return OMX_ErrorNone;
  // The order matters: the codec instance is closed through the module's table, so it goes before
  // the module, and the base teardown and the free come last because the steps before them still
  // use p.
  SVXVideoEncoderClose(h);
  UnloadModule(p);
  // Ports are missing when the base creation failed before building them; there is then nothing
  // for the base to take down.
  if (p->pPorts != nullptr) SVXFilterCompDestroy(h);
  OMX_OSAL_Free(p);
  comp->pComponentPrivate = nullptr;
  return OMX_ErrorNone;
}

// ---- States -----------------------------------------------------------------------------------

namespace {
// The message kind sits in the low byte of type, so the higher bits are masked off before
// comparing. For a state message param carries the target state.
bool IsStateSet(const SVXCompMsg* msg, OMX_STATETYPE target) {
  return (msg->type & 0xFFu) == SVX_MSG_SetState && msg->param == static_cast<OMX_U32>(target);
}
}  // namespace

// Opens the codec before the base handles the move from Loaded to Idle, so it is ready before
// buffers flow. Open posts its own error event, and the base procedure runs whatever the result.
OMX_ERRORTYPE SVXVideoEncoderLoadedProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  SVXVideoEncoderPrivate* p = Priv(h);
  if (IsStateSet(msg, OMX_StateIdle)) SVXVideoEncoderOpen(h);
  return p->pBaseLoadedProc(h, msg);
}

// The counterpart of LoadedProc: going back to Loaded closes the codec but keeps its module.
// Parameters can then be changed again, and the next move to Idle opens the codec with the new
// values.
OMX_ERRORTYPE SVXVideoEncoderIdleProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  SVXVideoEncoderPrivate* p = Priv(h);
  if (IsStateSet(msg, OMX_StateLoaded)) SVXVideoEncoderClose(h);
  return p->pBaseIdleProc(h, msg);
}

OMX_ERRORTYPE SVXVideoEncoderComponentRoleEnum(OMX_HANDLETYPE h, OMX_U8* cRole, OMX_U32 nIndex) {
  if (h == nullptr || cRole == nullptr) return OMX_ErrorBadParameter;
  // With three roles, indexes 0 to 2 succeed and 3 ends the enumeration. GetParameter also calls
  // this with nOutFormat to report the current role.
  if (nIndex >= SVX_VENC_OUTPUT_FORMATS) return OMX_ErrorNoMore;
  // Clearing the whole field and copying at most kRoleSize - 1 characters guarantees a terminating
  // zero, which strncpy alone does not.
  std::memset(cRole, 0, kRoleSize);
  std::strncpy(reinterpret_cast<char*>(cRole), kRoles[nIndex], kRoleSize - 1);
  return OMX_ErrorNone;
}

// ---- Codec ------------------------------------------------------------------------------------

OMX_ERRORTYPE SVXVideoEncoderCompressionFormatChange(OMX_HANDLETYPE h, OMX_VIDEO_CODINGTYPE c) {
  // Swaps the codec module for another coding and brings the output port in line with it. Asking
  // for the current coding does nothing, so callers can pass the coding along with every port
  // setting without disturbing an open codec.
  SVXVideoEncoderPrivate* p = Priv(h);
  if (c == OutCoding(p)) return OMX_ErrorNone;
  // Checked before anything is closed, so an unsupported coding leaves the running codec and its
  // module untouched.
  const int entry = OutEntry(c);
  if (entry < 0) return OMX_ErrorUndefined;
  // The codec can be open even in the Loaded state, since reading the decoder configuration opens
  // it. Close clears bValidId, so the fact is saved here and used at the end to reopen under the
  // new coding.
  const bool wasOpen = p->bValidId;
  SVXVideoEncoderClose(h);
  UnloadModule(p);
  OMX_PARAM_PORTDEFINITIONTYPE& out = Def(p, 1);
  if (!LoadModule(p, c)) return OMX_ErrorUndefined;
  // The limits below are those of the new coding's row.
  out.format.video.eCompressionFormat = c;
  out.format.video.cMIMEType = Mime(MimeOf(c));
  p->nOutFormat = OMX_U32(entry);
  // From the defaults, a change to AVC gives min(38016, 19008) = 19008, and a change to H.263
  // gives 8192. The same figure goes into nMaxEncSize, which enc_open receives as its output
  // limit.
  out.nBufferSize = SVXVideoEncoderMaxOutputBufferSize(h, 0);
  p->nMaxEncSize = out.nBufferSize;
  if (wasOpen) return SVXVideoEncoderOpen(h);
  return OMX_ErrorNone;
}

// Validates the settings against the current row and then creates the codec instance. It returns
// OMX_ErrorNone without opening anything when no module is loaded, so a caller that needs the
// codec has to check bValidId and not just the result. An already open codec is left as it is.
OMX_ERRORTYPE SVXVideoEncoderOpen(OMX_HANDLETYPE h) {
  SVXVideoEncoderPrivate* p = Priv(h);
  if (p->pCodec == nullptr || p->bValidId) return OMX_ErrorNone;
  // The picture size comes from the input port, while bitrate, frame rate and coding come from the
  // output port.
  const OMX_VIDEO_PORTDEFINITIONTYPE& in = Def(p, 0).format.video;
  const OMX_VIDEO_PORTDEFINITIONTYPE& out = Def(p, 1).format.video;
  const OMX_VIDEO_CODINGTYPE coding = out.eCompressionFormat;
  OMX_U32 profile = SVX_VENC_NO_VALUE, level = SVX_VENC_NO_VALUE;
  switch (coding) {
    case OMX_VIDEO_CodingMPEG4:
      CodecProfileLevel(coding, p->sMpeg4.eProfile, p->sMpeg4.eLevel, &profile, &level);
      break;
    case OMX_VIDEO_CodingH263:
      CodecProfileLevel(coding, p->sH263.eProfile, p->sH263.eLevel, &profile, &level);
      break;
    case OMX_VIDEO_CodingAVC:
      CodecProfileLevel(coding, p->sAvc.eProfile, p->sAvc.eLevel, &profile, &level);
      break;
    default:
      break;
  }
  const int vbr = p->sBitrate.eControlRate == OMX_Video_ControlRateVariable ? 1 : 0;
  OMX_OSAL_Trace(OMX_TRACE_ENCODER,
                 "\r\n [VideoEncoder] enc_open: ifmt %d ofmt %d width %d height %d framerate 0x%x "
                 "bitrate %d intraperiod %d profile %d level %d VBR %d nMaxEncSize %d\r\n",
                 (int)in.eColorFormat, (int)coding, (int)in.nFrameWidth, (int)in.nFrameHeight,
                 (unsigned)out.xFramerate, (int)out.nBitrate, (int)p->nIntraPeriod, (int)profile,
                 (int)level, vbr, (int)p->nMaxEncSize);

  OMX_ERRORTYPE err = OMX_ErrorNone;
  const SVXVideoEncoderConstraint* row = CurrentRow(p);
  // The picture is measured in blocks of 16x16 pixels: 176 * 144 / 256 = 99, exactly what the
  // lowest rows allow. The checks below run while fits is still true, so none of them is reached
  // without a row.
  bool fits = row != nullptr && in.nFrameWidth * in.nFrameHeight / 256 <= row->nMaxFrameMbs;
  if (fits && coding == OMX_VIDEO_CodingH263)
    fits = H263SizeAllowed(p->nH263Row, in.nFrameWidth, in.nFrameHeight);
  // Compared in 16.16 form so fractions count: with a limit of 15, 0xF0000 passes and 0xF0001 does
  // not. The product is formed in 64 bits because the limit times 65536 can pass 32 bits.
  if (fits) fits = OMX_U64(out.xFramerate) <= OMX_U64(SVXVideoEncoderMaxFramerate(h)) * 65536;
  if (fits) fits = out.nBitrate <= SVXVideoEncoderMaxBitrate(h);
  if (!fits) {
    // The settings were refused before the codec was called; this status value appears in the
    // trace below.
    p->status = 255;
    err = OMX_ErrorBadParameter;
  } else {
    // Starts out as failed, so a codec that returns without writing a status is not mistaken for a
    // success.
    p->status = CODEC_FAILED;
    p->pEncOutput = nullptr;
    // enc_open receives the address of pEncOutput, and ProcessBuffer later copies the coded frames
    // from there. The frame rate is cut to whole frames: 7.5 fps, 0x78000, is passed as 7.
    p->hCodec = p->pCodec->enc_open(int(in.nFrameWidth), int(in.nFrameHeight), int(out.nBitrate),
                                    int(out.xFramerate / 65536), int(p->nIntraPeriod), profile,
                                    level, vbr, &p->pEncOutput, p->nMaxEncSize, &p->status);
    if (p->status != CODEC_SUCCESS || p->hCodec == nullptr) {
      // A success status without a handle still counts as a failure; correcting it keeps the trace
      // below truthful.
      if (p->status == CODEC_SUCCESS) p->status = CODEC_FAILED;
      err = OMX_ErrorInsufficientResources;
    }
  }
  if (err != OMX_ErrorNone) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\n [VideoEncoder] enc_open failed, status %d\r\n",
                   (int)p->status);
    // The failure is announced by the event here, so callers can ignore the result without losing
    // the error.
    p->hCodec = nullptr;
    UnloadModule(p);
    SVXRootSendEvent(h, OMX_EventError, err, 0, nullptr);
    return err;
  }
  // bValidId is the sign that hCodec may be used. It is set after a successful enc_open and before
  // the first property call on the new handle.
  p->bValidId = OMX_TRUE;
  OMX_U32 format = CodecInputFormat(in.eColorFormat);
  p->pCodec->property(p->hCodec, VENC_PROP_INPUT_FORMAT, &format);
  // A new instance starts new totals. Restart saves and restores them around this.
  p->nFrames = 0;
  p->nTotalBytes = 0;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXVideoEncoderClose(OMX_HANDLETYPE h) {
  SVXVideoEncoderPrivate* p = Priv(h);
  if (!p->bValidId) return OMX_ErrorNone;
  // Preset to failed for the same reason as in Open. If the close does fail, bValidId and hCodec
  // stay as they were.
  p->status = CODEC_FAILED;
  p->pCodec->enc_close(p->hCodec, &p->status);
  if (p->status != CODEC_SUCCESS) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\n [VideoEncoder] enc_close failed, status %d\r\n",
                   (int)p->status);
    SVXRootSendEvent(h, OMX_EventError, OMX_ErrorUndefined, 0, nullptr);
    return OMX_ErrorUndefined;
  }
  p->bValidId = OMX_FALSE;
  p->hCodec = nullptr;
  p->pEncOutput = nullptr;
  return OMX_ErrorNone;
}

// Closes and reopens the codec so that settings taken at enc_open, such as the frame rate, come
// into effect mid-stream. The frame and byte totals are carried across so that the summary at the
// end of the stream covers all of it.
OMX_ERRORTYPE SVXVideoEncoderRestart(OMX_HANDLETYPE h) {
  SVXVideoEncoderPrivate* p = Priv(h);
  const OMX_U32 frames = p->nFrames, total = p->nTotalBytes;
  OMX_ERRORTYPE err = SVXVideoEncoderClose(h);
  if (err != OMX_ErrorNone) return err;
  err = SVXVideoEncoderOpen(h);
  if (err == OMX_ErrorNone) {
    p->nFrames = frames;
    p->nTotalBytes = total;
  }
  return err;
}

// ---- Parameters -------------------------------------------------------------------------------

namespace {

// A codec record's (profile, level) selects its row; the intra period and
// the output buffer follow.
template <typename T>
OMX_ERRORTYPE TakeCodecRecord(OMX_HANDLETYPE h, SVXVideoEncoderPrivate* p, T* into, const T* rec,
                              OMX_VIDEO_CODINGTYPE c) {
  // Both checks come before the first write, so a refused record changes nothing. Just the
  // profile, the level and the two frame counts are taken; the caller's other fields are ignored
  // and the stored defaults remain.
  if (rec->nPortIndex != 1) return OMX_ErrorBadPortIndex;
  const int row = FindRow(c, rec->eProfile, rec->eLevel);
  if (row < 0) return OMX_ErrorUnsupportedSetting;
  *RowOf(p, c) = OMX_U32(row);
  into->eProfile = rec->eProfile;
  into->eLevel = rec->eLevel;
  into->nPFrames = rec->nPFrames;
  into->nBFrames = rec->nBFrames;
  // An intra picture followed by its P and B frames: 14 P and no B give a period of 15. The period
  // is shared by all codings, so the record set last decides it.
  p->nIntraPeriod = rec->nPFrames + rec->nBFrames + 1;
  // A record may be set for a coding that is not selected. Its row is remembered, but the output
  // buffer depends on the current coding alone and is left as it is.
  if (c == OutCoding(p)) {
    Def(p, 1).nBufferSize = SVXVideoEncoderMaxOutputBufferSize(h, 0);
    p->nMaxEncSize = Def(p, 1).nBufferSize;
  }
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SetInputDefinition(SVXVideoEncoderPrivate* p, const OMX_PARAM_PORTDEFINITIONTYPE* d,
                                 OMX_HANDLETYPE h) {
  const OMX_VIDEO_PORTDEFINITIONTYPE& v = d->format.video;
  if (!InTable(v.eColorFormat)) return OMX_ErrorUnsupportedSetting;
  // Turns the stride in bytes into pixels per line, the unit the checks below use. A line of 176
  // pixels has stride 176 unpacked, 352 interleaved (352 / 2) and 264 packed (264 * 2 / 3).
  const OMX_U32 stride = OMX_U32(v.nStride < 0 ? -v.nStride : v.nStride);
  OMX_U32 pixels = stride * 2 / 3;
  if (Unpacked420(v.eColorFormat))
    pixels = stride;
  else if (Interleaved(v.eColorFormat))
    pixels = stride / 2;
  // The width has to be a multiple of 4 but the line a multiple of 16 pixels, so a width of 180
  // needs a padded line of at least 192. The limits are 96 to 720 across and 96 to 480 down.
  if (v.nFrameWidth < 96 || v.nFrameWidth > 720 || v.nFrameWidth % 4 != 0 || v.nFrameHeight < 96 ||
      v.nFrameHeight > 480 || v.nFrameHeight % 2 != 0 || pixels == 0 || pixels % 16 != 0)
    return OMX_ErrorBadParameter;
  // The picture must fit the lines it is given.
  if (pixels < v.nFrameWidth) return OMX_ErrorBadParameter;
  // The buffer count the client agreed with the camera, as on the output.
  if (d->nBufferCountActual >= Def(p, 0).nBufferCountMin)
    Def(p, 0).nBufferCountActual = d->nBufferCountActual;
  // Reached after the size and colour checks have passed. The slice height is taken from the
  // picture height, so the caller's own nSliceHeight is ignored.
  OMX_VIDEO_PORTDEFINITIONTYPE& mine = Def(p, 0).format.video;
  mine.nSliceHeight = v.nFrameHeight;
  mine.eColorFormat = v.eColorFormat;
  mine.nFrameWidth = v.nFrameWidth;
  mine.nFrameHeight = v.nFrameHeight;
  mine.nStride = v.nStride;
  // Reads the stored definition, so it has to follow the assignments above.
  SizeInputBuffer(p);
  OMX_PARAM_PORTDEFINITIONTYPE& out = Def(p, 1);
  // The output picture always follows the input: the frame rate and buffer limits are worked out
  // from the output port's size, and SetOutputDefinition takes no size from the client.
  out.format.video.nFrameWidth = v.nFrameWidth;
  out.format.video.nFrameHeight = v.nFrameHeight;
  out.nBufferSize = SVXVideoEncoderMaxOutputBufferSize(h, 0);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SetOutputDefinition(SVXVideoEncoderPrivate* p, const OMX_PARAM_PORTDEFINITIONTYPE* d,
                                  OMX_HANDLETYPE h) {
  const OMX_VIDEO_PORTDEFINITIONTYPE& v = d->format.video;
  OMX_PARAM_PORTDEFINITIONTYPE& out = Def(p, 1);
  if (OutEntry(v.eCompressionFormat) < 0) return OMX_ErrorUnsupportedSetting;
  if (v.nBitrate == 0 || v.xFramerate == 0) return OMX_ErrorBadParameter;
  // Has to come before the assignments below: a change of coding replaces the MIME text, and it
  // moves nOutFormat, which selects the format entry that receives the new frame rate.
  OMX_ERRORTYPE err = SVXVideoEncoderCompressionFormatChange(h, v.eCompressionFormat);
  if (err != OMX_ErrorNone) return err;
  // The MIME text is kept as the caller's pointer when it differs; the
  // component's own texts are static.
  if (v.cMIMEType != nullptr && (out.format.video.cMIMEType == nullptr ||
                                 std::strcmp(v.cMIMEType, out.format.video.cMIMEType) != 0))
    out.format.video.cMIMEType = v.cMIMEType;
  // The bitrate is held twice: Open reads it from the port, while the configuration calls and the
  // per-frame update use sBitrate. Code that sets one has to set the other.
  out.format.video.nBitrate = v.nBitrate;
  p->sBitrate.nTargetBitrate = v.nBitrate;
  out.format.video.xFramerate = v.xFramerate;
  p->sOutFormats[p->nOutFormat].xFramerate = v.xFramerate;
  out.nBufferCountActual = d->nBufferCountActual;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SetParam(OMX_HANDLETYPE h, SVXVideoEncoderPrivate* p, OMX_INDEXTYPE nIndex,
                       OMX_PTR v) {
  switch (static_cast<OMX_U32>(nIndex)) {
    // Accepted for the sake of clients that write it, but nothing is taken from the record.
    case OMX_IndexParamVideoInit:
      return OMX_ErrorNone;
    case OMX_IndexParamVideoBitrate: {
      auto* b = static_cast<OMX_VIDEO_PARAM_BITRATETYPE*>(v);
      if (b->nPortIndex != 1) return OMX_ErrorBadPortIndex;
      // Only zero is refused here. A rate above the row's limit is caught by Open, since the
      // client may still choose a higher level before then.
      if (b->nTargetBitrate == 0) return OMX_ErrorBadParameter;
      p->sBitrate.eControlRate = b->eControlRate;
      p->sBitrate.nTargetBitrate = b->nTargetBitrate;
      Def(p, 1).format.video.nBitrate = b->nTargetBitrate;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamPortDefinition: {
      auto* d = static_cast<OMX_PARAM_PORTDEFINITIONTYPE*>(v);
      if (d->nPortIndex == 0) return SetInputDefinition(p, d, h);
      if (d->nPortIndex == 1) return SetOutputDefinition(p, d, h);
      return OMX_ErrorBadPortIndex;
    }
    case OMX_IndexParamVideoPortFormat: {
      auto* f = static_cast<OMX_VIDEO_PARAM_PORTFORMATTYPE*>(v);
      if (f->nPortIndex == 0) {
        if (!InTable(f->eColorFormat)) return OMX_ErrorUnsupportedSetting;
        OMX_VIDEO_PORTDEFINITIONTYPE& in = Def(p, 0).format.video;
        // An unchanged colour leaves the stride alone, so padding set through the port definition
        // survives. A new colour resets the stride to an unpadded line: for width 176 that is 176
        // unpacked, 264 packed or 352 interleaved.
        if (f->eColorFormat != in.eColorFormat) {
          in.eColorFormat = f->eColorFormat;
          OMX_U32 stride = in.nFrameWidth * 3 / 2;
          if (Unpacked420(f->eColorFormat))
            stride = in.nFrameWidth;
          else if (Interleaved(f->eColorFormat))
            stride = in.nFrameWidth * 2;
          in.nStride = OMX_S32(stride);
          SizeInputBuffer(p);
        }
        return OMX_ErrorNone;
      }
      if (f->nPortIndex != 1) return OMX_ErrorBadPortIndex;
      if (f->xFramerate == 0) return OMX_ErrorBadParameter;
      if (OutEntry(f->eCompressionFormat) < 0) return OMX_ErrorUnsupportedSetting;
      // The coding goes first because nOutFormat then names the entry that has to keep the new
      // frame rate.
      OMX_ERRORTYPE err = SVXVideoEncoderCompressionFormatChange(h, f->eCompressionFormat);
      if (err != OMX_ErrorNone) return err;
      Def(p, 1).format.video.xFramerate = f->xFramerate;
      p->sOutFormats[p->nOutFormat].xFramerate = f->xFramerate;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamVideoMpeg4:
      return TakeCodecRecord(h, p, &p->sMpeg4, static_cast<OMX_VIDEO_PARAM_MPEG4TYPE*>(v),
                             OMX_VIDEO_CodingMPEG4);
    case OMX_IndexParamVideoH263:
      return TakeCodecRecord(h, p, &p->sH263, static_cast<OMX_VIDEO_PARAM_H263TYPE*>(v),
                             OMX_VIDEO_CodingH263);
    case OMX_IndexParamVideoAvc:
      return TakeCodecRecord(h, p, &p->sAvc, static_cast<OMX_VIDEO_PARAM_AVCTYPE*>(v),
                             OMX_VIDEO_CodingAVC);
    case OMX_IndexParamVideoProfileLevelCurrent: {
      auto* pl = static_cast<OMX_VIDEO_PARAM_PROFILELEVELTYPE*>(v);
      if (pl->nPortIndex != 1) return OMX_ErrorBadPortIndex;
      const OMX_VIDEO_CODINGTYPE c = OutCoding(p);
      const int row = FindRow(c, pl->eProfile, pl->eLevel);
      if (row < 0) return OMX_ErrorUnsupportedSetting;
      *RowOf(p, c) = OMX_U32(row);
      // MPEG-4 is the starting choice and needs no test of its own: FindRow has already refused
      // any coding outside the three. The record is updated together with the row, so that the
      // codec gets the same profile and level as the limits assume.
      OMX_U32 *profile = &p->sMpeg4.eProfile, *level = &p->sMpeg4.eLevel;
      if (c == OMX_VIDEO_CodingH263) {
        profile = &p->sH263.eProfile;
        level = &p->sH263.eLevel;
      } else if (c == OMX_VIDEO_CodingAVC) {
        profile = &p->sAvc.eProfile;
        level = &p->sAvc.eLevel;
      }
      *profile = pl->eProfile;
      *level = pl->eLevel;
      // A different level may allow a larger or smaller coded frame. For a 352x288 picture, moving
      // AVC from level 1 to level 4 raises this from 19008 to 76032.
      Def(p, 1).nBufferSize = SVXVideoEncoderMaxOutputBufferSize(h, 0);
      p->nMaxEncSize = Def(p, 1).nBufferSize;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamVideoErrorCorrection: {
      auto* e = static_cast<OMX_VIDEO_PARAM_ERRORCORRECTIONTYPE*>(v);
      if (e->nPortIndex != 1) return OMX_ErrorBadPortIndex;
      // Copied field by field so that the stored record keeps its own size and port index.
      p->sErrorCorrection.bEnableHEC = e->bEnableHEC;
      p->sErrorCorrection.bEnableResync = e->bEnableResync;
      p->sErrorCorrection.nResynchMarkerSpacing = e->nResynchMarkerSpacing;
      p->sErrorCorrection.bEnableDataPartitioning = e->bEnableDataPartitioning;
      p->sErrorCorrection.bEnableRVLC = e->bEnableRVLC;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamCompBufferSupplier: {
      auto* s = static_cast<OMX_PARAM_BUFFERSUPPLIERTYPE*>(v);
      if (s->nPortIndex > 1) return OMX_ErrorBadPortIndex;
      p->pSuppliers[s->nPortIndex]->eBufferSupplier = s->eBufferSupplier;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamStandardComponentRole: {
      auto* r = static_cast<OMX_PARAM_COMPONENTROLETYPE*>(v);
      const char* name = reinterpret_cast<const char*>(r->cRole);
      for (OMX_U32 i = 0; i < SVX_VENC_OUTPUT_FORMATS; ++i) {
        // Bounded by the size of the field, because a client's role name need not be terminated.
        if (std::strncmp(name, kRoles[i], sizeof r->cRole) != 0) continue;
        OMX_ERRORTYPE err = SVXVideoEncoderCompressionFormatChange(h, kOutCodings[i]);
        if (err != OMX_ErrorNone) return err;
        // Unlike a plain change of coding, choosing a role also restores the frame rate last
        // stored for that coding.
        Def(p, 1).format.video.xFramerate = p->sOutFormats[i].xFramerate;
        return OMX_ErrorNone;
      }
      return OMX_ErrorBadParameter;
    }
    default:
      // Goes through the saved base entry; the handle's own SetParameter is this component's and
      // would lead straight back here.
      if (p->sBaseTable.SetParameter == nullptr) return OMX_ErrorUnsupportedIndex;
      return p->sBaseTable.SetParameter(h, nIndex, v);
  }
}

// The stream's decoder configuration, opening (or restarting) the codec
// when needed.
OMX_ERRORTYPE GetConfigInfo(OMX_HANDLETYPE h, SVXVideoEncoderPrivate* p,
                            OMX_PARAM_VIDEOCONFIGINFOZV* info) {
  // The header can be read from an open codec alone, so a query made before the component is
  // started opens it here. It then stays open, and the later move to Idle finds bValidId set.
  if (info->nPortIndex != 1) return OMX_ErrorBadPortIndex;
  OMX_ERRORTYPE err = OMX_ErrorNone;
  if (!p->bValidId) {
    err = SVXVideoEncoderOpen(h);
  } else if (p->bBitrateChange || p->bFramerateChange) {
    // A pending change could alter the header, so it is applied first. Open takes the current
    // rates from the port, which is why the flags can be cleared before the restart. Here a
    // bitrate change restarts the codec for any coding.
    p->bBitrateChange = OMX_FALSE;
    p->bFramerateChange = OMX_FALSE;
    err = SVXVideoEncoderRestart(h);
  }
  // The extra test covers the case where Open returned OMX_ErrorNone because no module was loaded.
  if (err != OMX_ErrorNone || !p->bValidId) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "\r\n [SVXVideoEncoderGetParameter] OMX_IndexParamVideoConfigInfo - fail to "
                   "open encoder (0x%x)\r\n",
                   (unsigned)err);
    return OMX_ErrorUndefined;
  }
  venc_header_t header{0, nullptr};
  if (p->pCodec->property(p->hCodec, VENC_PROP_HEADER, &header) != 1) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "\r\n [SVXVideoEncoderGetParameter] OMX_IndexParamVideoConfigInfo - fail to get "
                   "dci property (0x%x)\r\n",
                   (unsigned)OMX_ErrorUndefined);
    return OMX_ErrorUndefined;
  }
  info->nLength = header.length;
  // No copy is made: the client gets a pointer to the bytes the codec reported and must neither
  // write to them nor free them.
  info->pDCI = const_cast<OMX_U8*>(header.data);
  // Sixteen bytes at three characters each plus the terminator. Each snprintf writes two digits, a
  // space and a zero, and the next one overwrites that zero. A 20 byte header is traced as lines
  // of 16 and 4 bytes.
  char line[16 * 3 + 1];
  for (OMX_U32 i = 0; i < header.length; i += 16) {
    OMX_U32 n = 0;
    for (OMX_U32 j = i; j < header.length && j < i + 16; ++j, ++n)
      std::snprintf(line + n * 3, 4, "%02x ", header.data[j]);
    line[n * 3] = '\0';
    OMX_OSAL_Trace(OMX_TRACE_ENCODER, "%s\r\n", line);
  }
  return OMX_ErrorNone;
}

}  // namespace

OMX_ERRORTYPE SVXVideoEncoderSetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXVideoEncoderPrivate* p = Priv(h);
  // Parameters change in the Loaded state alone. Settings that may change while frames are being
  // coded go through SetConfig.
  if (p->state_ != OMX_StateLoaded) return OMX_ErrorIncorrectStateOperation;
  if (v == nullptr) return OMX_ErrorBadParameter;
  return SetParam(h, p, nIndex, v);
}

OMX_ERRORTYPE SVXVideoEncoderGetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXVideoEncoderPrivate* p = Priv(h);
  if (p->state_ == OMX_StateInvalid) return OMX_ErrorIncorrectStateOperation;
  if (v == nullptr) return OMX_ErrorBadParameter;
  // Read before the record type is known. For the video init and role queries the value is fetched
  // but not used.
  const OMX_U32 port = static_cast<OMX_PARAM_U32TYPE*>(v)->nPortIndex;  // every record has it here
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamVideoInit:
      *static_cast<OMX_PORT_PARAM_TYPE*>(v) = p->sPortParam;
      return OMX_ErrorNone;
    case OMX_IndexParamStandardComponentRole: {
      auto* r = static_cast<OMX_PARAM_COMPONENTROLETYPE*>(v);
      return SVXVideoEncoderComponentRoleEnum(h, r->cRole, p->nOutFormat);
    }
    case OMX_IndexParamPortDefinition:
    case OMX_IndexParamCompBufferSupplier:
      if (port > 1) return OMX_ErrorBadPortIndex;
      return p->sBaseTable.GetParameter(h, nIndex, v);
    // Clients enumerate by raising nIndex from 0 until OMX_ErrorNoMore, which comes at 6 on the
    // input and 3 on the output. The whole record is overwritten with the stored one.
    case OMX_IndexParamVideoPortFormat: {
      auto* f = static_cast<OMX_VIDEO_PARAM_PORTFORMATTYPE*>(v);
      if (f->nPortIndex == 0) {
        if (f->nIndex >= SVX_VENC_INPUT_FORMATS) return OMX_ErrorNoMore;
        *f = p->sInFormats[f->nIndex];
        return OMX_ErrorNone;
      }
      if (f->nPortIndex != 1) return OMX_ErrorBadPortIndex;
      if (f->nIndex >= SVX_VENC_OUTPUT_FORMATS) return OMX_ErrorNoMore;
      *f = p->sOutFormats[f->nIndex];
      return OMX_ErrorNone;
    }
    // These records belong to the output port, so the port is checked once here and the second
    // switch fills them in. A new index has to be added to both switches; if added here alone, it
    // would fall into the second default and be treated as a decoder configuration query.
    case OMX_IndexParamVideoBitrate:
    case OMX_IndexParamVideoMpeg4:
    case OMX_IndexParamVideoH263:
    case OMX_IndexParamVideoAvc:
    case OMX_IndexParamVideoErrorCorrection:
    case OMX_IndexParamVideoProfileLevelQuerySupported:
    case OMX_IndexParamVideoProfileLevelCurrent:
    case OMX_IndexParamVideoConfigInfo:
      if (port != 1) return OMX_ErrorBadPortIndex;
      break;
    default:
      if (p->sBaseTable.GetParameter == nullptr) return OMX_ErrorUnsupportedIndex;
      return p->sBaseTable.GetParameter(h, nIndex, v);
  }
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamVideoBitrate:
      *static_cast<OMX_VIDEO_PARAM_BITRATETYPE*>(v) = p->sBitrate;
      return OMX_ErrorNone;
    case OMX_IndexParamVideoMpeg4:
      *static_cast<OMX_VIDEO_PARAM_MPEG4TYPE*>(v) = p->sMpeg4;
      return OMX_ErrorNone;
    case OMX_IndexParamVideoH263:
      *static_cast<OMX_VIDEO_PARAM_H263TYPE*>(v) = p->sH263;
      return OMX_ErrorNone;
    case OMX_IndexParamVideoAvc:
      *static_cast<OMX_VIDEO_PARAM_AVCTYPE*>(v) = p->sAvc;
      return OMX_ErrorNone;
    case OMX_IndexParamVideoErrorCorrection:
      *static_cast<OMX_VIDEO_PARAM_ERRORCORRECTIONTYPE*>(v) = p->sErrorCorrection;
      return OMX_ErrorNone;
    case OMX_IndexParamVideoProfileLevelQuerySupported: {
      auto* pl = static_cast<OMX_VIDEO_PARAM_PROFILELEVELTYPE*>(v);
      OMX_U32 rows = 0;
      const SVXVideoEncoderConstraint* t = TableOf(OutCoding(p), &rows);
      // nProfileIndex counts rows of the current coding's table, that is profile and level pairs
      // and not profiles. AVC therefore answers indexes 0 to 8 and ends at 9.
      if (pl->nProfileIndex >= rows) return OMX_ErrorNoMore;
      pl->eProfile = t[pl->nProfileIndex].eProfile;
      pl->eLevel = t[pl->nProfileIndex].eLevel;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamVideoProfileLevelCurrent: {
      auto* pl = static_cast<OMX_VIDEO_PARAM_PROFILELEVELTYPE*>(v);
      // Answered from the selected row, the one the limits use, and not from the codec record.
      const SVXVideoEncoderConstraint* row = CurrentRow(p);
      if (row == nullptr) return OMX_ErrorUndefined;
      pl->eProfile = row->eProfile;
      pl->eLevel = row->eLevel;
      return OMX_ErrorNone;
    }
    default:  // OMX_IndexParamVideoConfigInfo
      return GetConfigInfo(h, p, static_cast<OMX_PARAM_VIDEOCONFIGINFOZV*>(v));
  }
}

// ---- Configurations ---------------------------------------------------------------------------

OMX_ERRORTYPE SVXVideoEncoderSetConfig(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  // Stores new values and marks them as pending; the codec is not touched here. ProcessBuffer
  // applies them at the next frame, or GetConfigInfo does when it is asked for the header first.
  SVXVideoEncoderPrivate* p = Priv(h);
  if (p->state_ == OMX_StateInvalid) return OMX_ErrorIncorrectStateOperation;
  if (v == nullptr) return OMX_ErrorBadParameter;
  const OMX_U32 port = static_cast<OMX_PARAM_U32TYPE*>(v)->nPortIndex;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexConfigVideoBitrate: {
      if (port != 1) return OMX_ErrorBadPortIndex;
      const OMX_U32 rate = static_cast<OMX_VIDEO_CONFIG_BITRATETYPE*>(v)->nEncodeBitrate;
      // The row's limit is enforced here while a codec is open. Before that, the level may still
      // change, and Open makes the check. Setting the same rate again raises no flag and so causes
      // no needless update or restart.
      if (rate == 0 || (p->bValidId && rate > SVXVideoEncoderMaxBitrate(h)))
        return OMX_ErrorBadParameter;
      if (rate != p->sBitrate.nTargetBitrate) {
        p->sBitrate.nTargetBitrate = rate;
        Def(p, 1).format.video.nBitrate = rate;
        p->bBitrateChange = OMX_TRUE;
      }
      return OMX_ErrorNone;
    }
    case OMX_IndexConfigVideoFramerate: {
      if (port != 1) return OMX_ErrorBadPortIndex;
      const OMX_U32 fps = static_cast<OMX_CONFIG_FRAMERATETYPE*>(v)->xEncodeFramerate;
      // The limit is in whole frames and is scaled to 16.16 for the comparison, as in Open: with a
      // limit of 15, values up to 0xF0000 pass.
      if (fps == 0 ||
          (p->bValidId && OMX_U64(fps) > OMX_U64(SVXVideoEncoderMaxFramerate(h)) * 65536))
        return OMX_ErrorBadParameter;
      if (fps != Def(p, 1).format.video.xFramerate) {
        Def(p, 1).format.video.xFramerate = fps;
        p->bFramerateChange = OMX_TRUE;
      }
      return OMX_ErrorNone;
    }
    case OMX_IndexConfigVideoIntraVOPRefresh:
      if (port != 1) return OMX_ErrorBadPortIndex;
      // A one-time request: ProcessBuffer clears it once it has asked the codec for an intra
      // picture. Until then the client can withdraw it by setting it to false.
      p->bIntraRefresh = static_cast<OMX_CONFIG_INTRAREFRESHVOPTYPE*>(v)->IntraRefreshVOP;
      return OMX_ErrorNone;
    default:
      if (p->sBaseTable.SetConfig == nullptr) return OMX_ErrorUnsupportedIndex;
      return p->sBaseTable.SetConfig(h, nIndex, v);
  }
}

OMX_ERRORTYPE SVXVideoEncoderGetConfig(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXVideoEncoderPrivate* p = Priv(h);
  if (p->state_ == OMX_StateInvalid) return OMX_ErrorIncorrectStateOperation;
  if (v == nullptr) return OMX_ErrorBadParameter;
  const OMX_U32 port = static_cast<OMX_PARAM_U32TYPE*>(v)->nPortIndex;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexConfigVideoBitrate:
      if (port != 1) return OMX_ErrorBadPortIndex;
      static_cast<OMX_VIDEO_CONFIG_BITRATETYPE*>(v)->nEncodeBitrate = p->sBitrate.nTargetBitrate;
      return OMX_ErrorNone;
    case OMX_IndexConfigVideoFramerate:
      if (port != 1) return OMX_ErrorBadPortIndex;
      static_cast<OMX_CONFIG_FRAMERATETYPE*>(v)->xEncodeFramerate =
          Def(p, 1).format.video.xFramerate;
      return OMX_ErrorNone;
    case OMX_IndexConfigVideoIntraVOPRefresh:
      if (port != 1) return OMX_ErrorBadPortIndex;
      // The same condition that ProcessBuffer tests, so the answer is whether the next frame will
      // be requested as intra, including one that is due by the period and not by request.
      static_cast<OMX_CONFIG_INTRAREFRESHVOPTYPE*>(v)->IntraRefreshVOP =
          (p->nIntraCountdown == 0 || p->bIntraRefresh) ? OMX_TRUE : OMX_FALSE;
      return OMX_ErrorNone;
    default:
      if (p->sBaseTable.GetConfig == nullptr) return OMX_ErrorUnsupportedIndex;
      return p->sBaseTable.GetConfig(h, nIndex, v);
  }
}

// ---- Frames -----------------------------------------------------------------------------------

OMX_ERRORTYPE SVXVideoEncoderProcessBuffer(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE* in,
                                           OMX_BUFFERHEADERTYPE* out) {
  SVXVideoEncoderPrivate* p = Priv(h);
  const bool avc = OutCoding(p) == OMX_VIDEO_CodingAVC;
  // A new frame rate needs a restart for any coding, a new bitrate for AVC alone; the other
  // codings take the bitrate through a property call below. When both are pending, one restart
  // covers both, since Open reads both from the port.
  if ((p->bBitrateChange && avc) || p->bFramerateChange) {
    p->bBitrateChange = OMX_FALSE;
    p->bFramerateChange = OMX_FALSE;
    SVXVideoEncoderRestart(h);
  }
  // Reset before anything can fail, so a frame that produces nothing goes back as an empty buffer
  // and not with the lengths and flags of its previous use.
  out->nOffset = 0;
  out->nFilledLen = 0;
  out->nFlags = 0;
  // Without a codec the frame is dropped with an error event, but both buffers are still handed
  // back at the end.
  if (!p->bValidId) {
    SVXRootSendEvent(h, OMX_EventError, OMX_ErrorUndefined, 0, nullptr);
  } else {
    // Still set at this point just for MPEG-4 and H.263, as the restart above has cleared it for
    // AVC.
    if (p->bBitrateChange) {
      OMX_U32 rate = p->sBitrate.nTargetBitrate;
      OMX_OSAL_Trace(OMX_TRACE_ENCODER, "\r\n [VideoEncoder] bitrate %d\r\n", (int)rate);
      p->pCodec->property(p->hCodec, VENC_PROP_BIT_RATE, &rate);
      p->bBitrateChange = OMX_FALSE;
    }
    if (p->nIntraCountdown == 0 || p->bIntraRefresh) {
      p->pCodec->property(p->hCodec, VENC_PROP_RESTART_INTRA, nullptr);
      p->bIntraRefresh = OMX_FALSE;
    }
    OMX_U32 quant = 31;
    // OpenMAX time stamps are in microseconds; the codec is given milliseconds, so 66667 becomes
    // 66.
    OMX_U32 millis = OMX_U32(in->nTimeStamp / 1000);
    p->pCodec->property(p->hCodec, 3, &quant);
    p->pCodec->property(p->hCodec, 4, &millis);
    OMX_U32 headerBytes = 0, key = 0;
    // Status and n start out as failures, so an input too short to be encoded takes the same error
    // path as a codec failure.
    p->status = CODEC_FAILED;
    int n = -1;
    // The codec reads a whole picture: a shorter input is not handed over.
    if (in->nFilledLen >= InputFrameBytes(p))
      n = p->pCodec->enc_frame(p->hCodec, in->pBuffer + in->nOffset, &headerBytes, &key,
                               &p->status);
    // From here on n is the number of bytes to deliver, and zero means no output. The frame is
    // still counted below, so nFrames includes failed ones.
    if (n < 0 || p->status != CODEC_SUCCESS) n = 0;
    ++p->nFrames;
    p->nTotalBytes += OMX_U32(n);
    // The countdown is reloaded when the codec reports a key frame, not when one is requested, so
    // an unanswered request is repeated at the next frame. With a period of 15, the key frame
    // leaves 14, the next 14 frames bring it to 0, and the 15th after the key frame is requested
    // as intra. The test for zero keeps the unsigned counter from wrapping.
    if (key) p->nIntraCountdown = p->nIntraPeriod;
    if (p->nIntraCountdown > 0) --p->nIntraCountdown;
    if (p->status != CODEC_SUCCESS) {
      OMX_OSAL_Trace(OMX_TRACE_ERROR,
                     "\r\n [VideoEncoder] failed, status %d, input buffer 0x%x output buffer "
                     "0x%x\r\n",
                     (int)p->status, (unsigned)reinterpret_cast<uintptr_t>(in),
                     (unsigned)reinterpret_cast<uintptr_t>(out));
    } else {
      OMX_OSAL_Trace(OMX_TRACE_ENCODER,
                     "\r\n [VideoEncoder] status %d time %d keyframe %d hdrbytes %d frames %d "
                     "bytes %d total %d\r\n",
                     (int)p->status, (int)millis, (int)key, (int)headerBytes, (int)p->nFrames, n,
                     (int)p->nTotalBytes);
    }
    OMX_U32 length = OMX_U32(n);
    if (length != 0) out->nFlags = OMX_BUFFERFLAG_ENDOFFRAME;
    // A frame that reaches the buffer's size is cut to it and loses the end-of-frame flag: 25000
    // coded bytes in a 20480 byte buffer deliver 20480 without the flag. A length equal to
    // nAllocLen is treated in the same way. The second test keeps an empty frame with a zero-sized
    // buffer from being traced as an error.
    if (length >= out->nAllocLen && length != 0) {
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\n [VideoEncoder] encode len %d, alloclen %d\r\n",
                     (int)length, (int)out->nAllocLen);
      length = out->nAllocLen;
      out->nFlags = 0;
    }
    if (length != 0) std::memcpy(out->pBuffer + out->nOffset, p->pEncOutput, length);
    out->nFilledLen = length;
    out->nTimeStamp = in->nTimeStamp;
    // Comes after the overflow handling, which resets nFlags, and so adds to what is left.
    if (key && length != 0) out->nFlags |= OMX_BUFFERFLAG_SYNCFRAME;
    // Passed on even when this frame gave no bytes, so the end of the stream still reaches the
    // next component.
    if (in->nFlags & OMX_BUFFERFLAG_EOS) {
      out->nFlags |= OMX_BUFFERFLAG_EOS;
      // The figures are for the trace alone: 30 frames at 64000 bit/s and 15 fps give 30 * 8000 /
      // 15 = 16000 expected bytes. A rate below one frame per second becomes 0 here, hence the
      // guard on the division.
      const OMX_U32 fps = Def(p, 1).format.video.xFramerate / 65536;
      const OMX_U64 expect =
          fps == 0 ? 0 : OMX_U64(p->nFrames) * (p->sBitrate.nTargetBitrate / 8) / fps;
      OMX_OSAL_Trace(OMX_TRACE_ENCODER, "\r\n [VideoEncoder] expect %d bytes, encoded %d bytes\r\n",
                     (int)expect, (int)p->nTotalBytes);
    }
  }
  // Each path ends here: the input is marked as used up, and both buffers go back to their owners
  // exactly once, the input first. Neither header may be touched after its call. A failed frame
  // still returns OMX_ErrorNone and shows up as an empty output.
  in->nFilledLen = 0;
  SVXRootEmptyBufferDone(h, in);
  SVXRootFillBufferDone(h, out);
  return OMX_ErrorNone;
}
