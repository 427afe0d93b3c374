// The MP4 muxer (SVXMP4Muxer.h): roles and format tables, codec records,
// the streams handed to the MP4 handler, and the writing of each buffer.
#include "SVXMP4Muxer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "OMX_Component.h"
#include "OMX_OSAL.h"

namespace {

// Turns coded audio and video buffers into an MP4 or 3GP file through the svx_mp4handler calls.
// The role chooses which codings the ports offer, and codec records set by the client wait in the
// private record until CreateContent builds one stream description per enabled port. From then on
// each buffer becomes one frame, and the first video buffer may first give up its decoder
// configuration. Finish closes the file and marks the ports as having no stream, so CreateContent
// has to run again before more buffers are taken.
constexpr char kRole3gp[] = "container_muxer.3gp";
constexpr char kRoleMp4[] = "container_muxer.mp4";
constexpr OMX_U32 kMpeg4Scan = 132;  // MPEG-4: bytes 4 to 131 are looked at
// Last byte of the MPEG-4 start code 00 00 01 B6, which opens a coded picture; what stands before
// it is configuration.
constexpr OMX_U8 kVopStartCode = 0xB6;
// H.264 unit types, held in the low five bits of the byte after a start code.
constexpr OMX_U8 kNalSps = 7;
constexpr OMX_U8 kNalPps = 8;

SVXMP4MuxerPrivate* Priv(OMX_HANDLETYPE h) {
  return static_cast<SVXMP4MuxerPrivate*>(SVXRootPriv(h));
}
// The cast holds because Create sets nPortRecordSize to this type's size. The index is not checked
// here, so callers must keep it below SVX_MUX_PORTS.
SVXMP4MuxerPort* MPort(SVXMP4MuxerPrivate* p, OMX_U32 i) {
  return static_cast<SVXMP4MuxerPort*>(p->pPorts[i]);
}

bool IsRole(const OMX_PARAM_COMPONENTROLETYPE* r, const char* role) {
  // Bounded by the field's size, so a role without a terminator is not read past its end. The
  // match is exact and case counts.
  return std::strncmp(reinterpret_cast<const char*>(r->cRole), role, OMX_MAX_STRINGNAME_SIZE) == 0;
}

// The format tables of a role; the video port takes entry 0.
void SetFormats(SVXMP4MuxerPrivate* p, bool mp4) {
  const OMX_AUDIO_CODINGTYPE audio[2] = {OMX_AUDIO_CodingAAC,
                                         mp4 ? OMX_AUDIO_CodingMP3 : OMX_AUDIO_CodingAMR};
  for (OMX_U32 i = 0; i < 2; ++i)
    p->sAudioFormats[i] = {sizeof p->sAudioFormats[i], {}, SVX_MUX_AUDIO_PORT, i, audio[i]};
  const OMX_VIDEO_CODINGTYPE video3gp[3] = {OMX_VIDEO_CodingMPEG4, OMX_VIDEO_CodingH263,
                                            OMX_VIDEO_CodingAVC};
  const OMX_VIDEO_CODINGTYPE videoMp4[2] = {OMX_VIDEO_CodingMPEG4, OMX_VIDEO_CodingAVC};
  // The 3gp role offers H.263 as well. For mp4 the third entry is filled as unused and left
  // outside nFormats.
  OMX_U32 videoCount = mp4 ? 2 : 3;
  for (OMX_U32 i = 0; i < 3; ++i) {
    OMX_VIDEO_CODINGTYPE c =
        i < videoCount ? (mp4 ? videoMp4[i] : video3gp[i]) : OMX_VIDEO_CodingUnused;
    p->sVideoFormats[i] = {sizeof p->sVideoFormats[i], {}, SVX_MUX_VIDEO_PORT, i, c,
                           OMX_COLOR_FormatUnused,     0};
  }
  p->pAudioPort->nFormats = 2;
  p->pAudioPort->pFormats = p->sAudioFormats;
  p->pVideoPort->nFormats = videoCount;
  p->pVideoPort->pFormats = p->sVideoFormats;
  // A change of role puts the video selection back to entry 0, MPEG-4 in both tables, so an
  // earlier choice such as H.263 cannot outlive the role that offered it.
  p->pVideoPort->nSelectedFormat = 0;
  p->pVideoPort->sPortDef.format.video.eCompressionFormat = p->sVideoFormats[0].eCompressionFormat;
  // RoleIsMp4 reads the role back from this text, so the text and the tables have to change
  // together.
  std::snprintf(reinterpret_cast<char*>(p->sCurrentRole.cRole), OMX_MAX_STRINGNAME_SIZE, "%s",
                mp4 ? kRoleMp4 : kRole3gp);
}

bool RoleIsMp4(SVXMP4MuxerPrivate* p) { return IsRole(&p->sCurrentRole, kRoleMp4); }

// For plain OMX records that have nSize and nPortIndex. Every other field, nVersion included, is
// left zero.
template <typename T>
void Init(T* r, OMX_U32 port) {
  std::memset(r, 0, sizeof *r);
  r->nSize = sizeof *r;
  r->nPortIndex = port;
}

// Where a stored codec record lives: its index, port and size.
void* Record(SVXMP4MuxerPrivate* p, OMX_U32 index, OMX_U32* port, OMX_U32* size) {
  // Null means the index is none of the six codec records; Get and SetParameter then pass the call
  // to the base, and port and size stay unwritten. Otherwise the pointer leads into the private
  // record itself, so writing through it changes the stored setting.
  switch (index) {
    case OMX_IndexParamAudioAac:
      *port = SVX_MUX_AUDIO_PORT;
      *size = sizeof p->sAac;
      return &p->sAac;
    case OMX_IndexParamAudioMp3:
      *port = SVX_MUX_AUDIO_PORT;
      *size = sizeof p->sMp3;
      return &p->sMp3;
    case OMX_IndexParamAudioAmr:
      *port = SVX_MUX_AUDIO_PORT;
      *size = sizeof p->sAmr;
      return &p->sAmr;
    case OMX_IndexParamVideoMpeg4:
      *port = SVX_MUX_VIDEO_PORT;
      *size = sizeof p->sMpeg4;
      return &p->sMpeg4;
    case OMX_IndexParamVideoAvc:
      *port = SVX_MUX_VIDEO_PORT;
      *size = sizeof p->sAvc;
      return &p->sAvc;
    case OMX_IndexParamVideoH263:
      *port = SVX_MUX_VIDEO_PORT;
      *size = sizeof p->sH263;
      return &p->sH263;
    default:
      return nullptr;
  }
}

// A start code at or after `from`, looked for in at most `window` bytes:
// its position (len when none) and length.
OMX_U32 FindStartCode(const OMX_U8* d, OMX_U32 from, OMX_U32 len, OMX_U32 window,
                      OMX_U32* codeLen) {
  OMX_U32 end = std::min(len, from + window);
  // A start code has to lie wholly inside the window; one that straddles its end is not found.
  for (OMX_U32 i = from; i + 3 <= end; ++i) {
    if (d[i] != 0 || d[i + 1] != 0) continue;
    if (d[i + 2] == 1) {
      *codeLen = 3;
      return i;
    }
    // The four-byte form is tested at its first zero, so 00 00 00 01 67 gives position 0 and
    // length 4. Without this test the code would be found at 1 with length 3, and the leading zero
    // would be counted with the unit before it.
    if (i + 4 <= end && d[i + 2] == 0 && d[i + 3] == 1) {
      *codeLen = 4;
      return i;
    }
  }
  // codeLen keeps its old value here, so callers must test the position first.
  return len;
}

// The stream record of an enabled port; OMX_ErrorUnsupportedSetting for a
// coding the files do not hold.
OMX_ERRORTYPE DescribeStream(SVXMP4MuxerPrivate* p, OMX_U32 index, svx_mp4_stream_t* s) {
  const SVXRootPort* port = SVXBasePortAt(p, index);
  if (port == nullptr) return OMX_ErrorBadPortIndex;
  const OMX_PARAM_PORTDEFINITIONTYPE& def = port->sPortDef;
  *s = {};
  // The two size fields depend on the stream type: channels and sample rate for audio, width and
  // height for video.
  if (index == SVX_MUX_AUDIO_PORT) {
    s->type = SVX_MP4_STREAM_AUDIO;
    switch (def.format.audio.eEncoding) {
      case OMX_AUDIO_CodingAMR:
        if (p->sAmr.eAMRBandMode < OMX_AUDIO_AMRBandModeNB0 ||
            p->sAmr.eAMRBandMode > OMX_AUDIO_AMRBandModeWB8)
          return OMX_ErrorUnsupportedSetting;
        // The band modes are ordered with the narrow band first. The default NB7 gives
        // SVX_CODE_AMR at 8000 Hz, while WB0 to WB8 give SVX_CODE_AMRW at 16000 Hz; the rate
        // follows from the band because it is not taken from the AMR record.
        s->codec = p->sAmr.eAMRBandMode <= OMX_AUDIO_AMRBandModeNB7 ? SVX_CODE_AMR : SVX_CODE_AMRW;
        s->size1 = p->sAmr.nChannels;
        s->bitrate = p->sAmr.nBitRate;
        s->size2 = s->codec == SVX_CODE_AMR ? 8000 : 16000;
        return OMX_ErrorNone;
      case OMX_AUDIO_CodingAAC:
        s->codec = SVX_CODE_AAC;
        s->size1 = p->sAac.nChannels;
        s->size2 = p->sAac.nSampleRate;
        s->bitrate = p->sAac.nBitRate;
        return OMX_ErrorNone;
      case OMX_AUDIO_CodingMP3:
        s->codec = SVX_CODE_MP3;
        s->size1 = p->sMp3.nChannels;
        s->size2 = p->sMp3.nSampleRate;
        s->bitrate = p->sMp3.nBitRate;
        return OMX_ErrorNone;
      default:
        return OMX_ErrorUnsupportedSetting;
    }
  }
  s->type = SVX_MP4_STREAM_VIDEO;
  s->size1 = def.format.video.nFrameWidth;
  s->size2 = def.format.video.nFrameHeight;
  s->bitrate = def.format.video.nBitrate;
  // Besides filling the description, each supported coding sets bNeedConfig, which decides whether
  // EmptyThisBuffer looks for a configuration in the first video buffer. H.263 has none to take
  // off.
  switch (def.format.video.eCompressionFormat) {
    case OMX_VIDEO_CodingH263:
      s->codec = SVX_CODE_H263;
      p->bNeedConfig = 0;
      return OMX_ErrorNone;
    case OMX_VIDEO_CodingMPEG4:
      s->codec = SVX_CODE_MPG4;
      p->bNeedConfig = 1;
      return OMX_ErrorNone;
    case OMX_VIDEO_CodingAVC:
      s->codec = SVX_CODE_H264;
      p->bNeedConfig = 1;
      return OMX_ErrorNone;
    default:
      return OMX_ErrorUnsupportedSetting;
  }
}

// Takes the decoder configuration off the first video buffer and hands it
// to the handler as stream information.
OMX_ERRORTYPE TakeConfig(SVXMP4MuxerPrivate* p, SVXMP4MuxerPort* port, OMX_U8** data,
                         OMX_U32* len) {
  // Cleared before anything else, so only one buffer per file is searched, whether or not a
  // configuration is found.
  p->bNeedConfig = 0;
  svx_mp4_stream_t* s = &port->sStream.sInfo;
  OMX_U32 n = s->codec == SVX_CODE_MPG4   ? SVXMP4MuxerMpeg4ConfigLen(*data, *len)
              : s->codec == SVX_CODE_H264 ? SVXMP4MuxerAvcConfigLen(*data, *len)
                                          : 0;
  // A configuration larger than the stream record holds stays in the sample.
  if (n == 0 || n > SVX_MP4_MUXER_CONFIG_MAX) return OMX_ErrorNone;
  // Copied into the port because the client's buffer is reused after this call, while the stream
  // record keeps pointing at the configuration.
  std::memcpy(port->sStream.config, *data, n);
  s->config = port->sStream.config;
  s->config_len = n;
  // Uses the number CreateContent gave the port. Data and length move on only after the handler
  // accepts: with 30 configuration bytes in a 1000-byte buffer, 970 remain as the sample.
  if (svx_mp4handler_update_stream_info(s, (OMX_U32)port->nStreamNumber) != 0)
    return OMX_ErrorUndefined;
  *data += n;
  *len -= n;
  return OMX_ErrorNone;
}

}  // namespace

OMX_U32 SVXMP4MuxerMpeg4ConfigLen(const OMX_U8* d, OMX_U32 len) {
  // A buffer that opens with a picture start code carries no configuration, and one under four
  // bytes cannot hold a start code.
  if (len < 4 || d[3] == kVopStartCode) return 0;
  // The byte found at i ends a four-byte start code, so the configuration stops at i - 3. With 28
  // bytes of configuration the B6 stands at 31 and the result is 28; the last position looked at,
  // 131, limits the result to 128.
  for (OMX_U32 i = 4; i < kMpeg4Scan && i + 1 < len; ++i)
    if (d[i] == kVopStartCode) return i - 3;
  return 0;
}

OMX_U32 SVXMP4MuxerAvcConfigLen(const OMX_U8* d, OMX_U32 len) {
  // Looking further than the stream record can hold would be of no use, since TakeConfig leaves a
  // larger configuration in the sample.
  OMX_U32 window = std::min<OMX_U32>(len, SVX_MP4_MUXER_CONFIG_MAX);
  OMX_U32 codeLen = 0;
  OMX_U32 at = FindStartCode(d, 0, len, window, &codeLen);
  OMX_U32 sets = 0;
  // The condition ends the loop when no start code is left and also ensures that the type byte
  // lies inside the data.
  while (at + codeLen < len) {
    // The mask drops the upper three bits: 0x67 gives 7 and 0x68 gives 8, while 0x65 gives 5, a
    // picture. With parameter sets at 0 and 14 and a picture at 22 the result is 22; a picture as
    // the first unit gives 0.
    OMX_U8 type = d[at + codeLen] & 0x1F;
    if (type != kNalSps && type != kNalPps) return sets > 0 ? at : 0;
    ++sets;
    at = FindStartCode(d, at + codeLen, len, window, &codeLen);
  }
  return 0;  // no unit other than parameter sets: nothing to take off
}

OMX_ERRORTYPE SVXMP4MuxerCreate(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXCompSlot* slot = static_cast<SVXCompSlot*>(comp->pComponentPrivate);
  auto* p = static_cast<SVXMP4MuxerPrivate*>(OMX_OSAL_Malloc(sizeof(SVXMP4MuxerPrivate)));
  if (p == nullptr) return OMX_ErrorInsufficientResources;
  // Zeroing leaves pPorts null until the base sets it, which is what Destroy tests after a failed
  // creation.
  std::memset(static_cast<void*>(p), 0, sizeof *p);
  comp->pComponentPrivate = p;
  SVXRootSetInfo(slot, p);
  p->nPortRecordSize = sizeof(SVXMP4MuxerPort);
  OMX_ERRORTYPE err = SVXContainerMuxerCreate(h);
  comp->ComponentDeInit = SVXMP4MuxerDestroy;
  if (err != OMX_ErrorNone) return err;
  // Needs the ports the base has just made, as it writes through pAudioPort and pVideoPort.
  SVXMP4MuxerPrivateInit(h);
  // Saved before the replacements below, so that indexes other than the role and the codec records
  // still reach the base.
  p->pBaseGetParameter = comp->GetParameter;
  p->pBaseSetParameter = comp->SetParameter;
  comp->GetParameter = SVXMP4MuxerGetParameter;
  comp->SetParameter = SVXMP4MuxerSetParameter;
  // The base record carries these hooks; through them the container-specific steps reach this
  // file.
  p->pCreateContent = SVXMP4MuxerCreateContent;
  p->pFinish = SVXMP4MuxerFinish;
  p->pGetRecordSize = SVXMP4MuxerGetRecordSize;
  p->pEmptyThisBuffer = SVXMP4MuxerEmptyThisBuffer;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXMP4MuxerPrivateInit(OMX_HANDLETYPE h) {
  SVXMP4MuxerPrivate* p = Priv(h);
  // A new muxer starts in the 3gp role.
  SetFormats(p, false);
  p->pAudioPort->sPortDef.format.audio.eEncoding = OMX_AUDIO_CodingAAC;
  // These defaults describe the audio stream when the client sets no codec record, so a file made
  // without settings gets mono AAC at 8000 Hz and 48000 bit/s.
  Init(&p->sAac, SVX_MUX_AUDIO_PORT);
  p->sAac.nChannels = 1;
  p->sAac.nSampleRate = 8000;
  p->sAac.nBitRate = 48000;
  Init(&p->sMp3, SVX_MUX_AUDIO_PORT);
  p->sMp3.nChannels = 2;
  p->sMp3.nSampleRate = 44100;
  p->sMp3.nBitRate = 128000;
  Init(&p->sAmr, SVX_MUX_AUDIO_PORT);
  p->sAmr.nChannels = 1;
  p->sAmr.nBitRate = 12200;
  p->sAmr.eAMRBandMode = OMX_AUDIO_AMRBandModeNB7;
  Init(&p->sMpeg4, SVX_MUX_VIDEO_PORT);
  Init(&p->sAvc, SVX_MUX_VIDEO_PORT);
  Init(&p->sH263, SVX_MUX_VIDEO_PORT);
  // -1 stands for no stream; EmptyThisBuffer refuses buffers for a port in that state.
  for (OMX_U32 i = 0; i < SVX_MUX_PORTS; ++i) MPort(p, i)->nStreamNumber = -1;
  p->bNeedConfig = 1;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXMP4MuxerDestroy(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXMP4MuxerPrivate* p = Priv(h);
  if (p == nullptr) return OMX_ErrorNone;
  // The base is taken down while its record still exists; a null pPorts means it built nothing to
  // release.
  if (p->pPorts != nullptr) SVXContainerMuxerDestroy(h);
  OMX_OSAL_Free(p);
  comp->pComponentPrivate = nullptr;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXMP4MuxerSetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXMP4MuxerPrivate* p = Priv(h);
  if (p->state_ != OMX_StateLoaded) return OMX_ErrorIncorrectStateOperation;
  if (v == nullptr) return OMX_ErrorBadParameter;
  if (nIndex == OMX_IndexParamStandardComponentRole) {
    auto* r = static_cast<OMX_PARAM_COMPONENTROLETYPE*>(v);
    // Asking for the current role again returns before the tables are rebuilt, so a video format
    // already selected is kept.
    if (IsRole(r, reinterpret_cast<const char*>(p->sCurrentRole.cRole))) return OMX_ErrorNone;
    if (!IsRole(r, kRoleMp4) && !IsRole(r, kRole3gp)) return OMX_ErrorBadParameter;
    SetFormats(p, IsRole(r, kRoleMp4));
    return OMX_ErrorNone;
  }
  OMX_U32 port = 0, size = 0;
  void* record = Record(p, (OMX_U32)nIndex, &port, &size);
  if (record == nullptr) return p->pBaseSetParameter(h, nIndex, v);
  // nPortIndex follows nSize and nVersion in every codec record.
  if (static_cast<OMX_AUDIO_PARAM_AACPROFILETYPE*>(v)->nPortIndex != port)
    return OMX_ErrorBadPortIndex;
  std::memcpy(record, v, size);
  // The caller's nSize came along with the copy; the stored record must state its real size, since
  // GetParameter hands it out as it is.
  static_cast<OMX_AUDIO_PARAM_AACPROFILETYPE*>(record)->nSize = size;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXMP4MuxerGetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXMP4MuxerPrivate* p = Priv(h);
  if (v == nullptr) return OMX_ErrorBadParameter;
  OMX_U32 port = 0, size = 0;
  void* record = Record(p, (OMX_U32)nIndex, &port, &size);
  if (record == nullptr) return p->pBaseGetParameter(h, nIndex, v);
  // The caller has to name the right port even for reading, because the port is checked before the
  // whole record is overwritten.
  if (static_cast<OMX_AUDIO_PARAM_AACPROFILETYPE*>(v)->nPortIndex != port)
    return OMX_ErrorBadPortIndex;
  std::memcpy(v, record, size);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXMP4MuxerCreateContent(OMX_HANDLETYPE h) {
  SVXMP4MuxerPrivate* p = Priv(h);
  const char* path = SVXContainerMuxerPath(h);
  if (path[0] == 0) return OMX_ErrorNotReady;
  // A role that does not fit the file's ending is only traced, and the file is still made with the
  // streams as set.
  bool threeGp = svx_path_has_ext(path, ".3gp");
  if (threeGp && RoleIsMp4(p))
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "\r\n [SVXMP4MuxerCreateContent] mp4 role with .3gp extension\r\n");
  if (!threeGp && !RoleIsMp4(p))
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "\r\n [SVXMP4MuxerCreateContent] 3gp role without .3gp extension\r\n");
  // Numbers are given to enabled ports only, without gaps: if the first port is disabled, the
  // second gets stream 0. The number is also the position in sStreams, so the two must advance
  // together.
  OMX_U32 streams = 0;
  for (OMX_U32 i = 0; i < SVX_MUX_PORTS; ++i) {
    SVXMP4MuxerPort* port = MPort(p, i);
    port->nStreamNumber = -1;
    if (!port->sPortDef.bEnabled) continue;
    port->sStream = {};
    OMX_ERRORTYPE err = DescribeStream(p, i, &port->sStream.sInfo);
    if (err != OMX_ErrorNone) return err;
    port->nStreamNumber = (OMX_S32)streams;
    p->sStreams[streams++] = port->sStream.sInfo;
  }
  p->sRequest = {};
  p->sRequest.path = path;
  // The number of valid entries in sStreams travels in this field.
  p->sRequest.reserved[0] = streams;
  p->sRequest.max_filesize = p->nMaxFileSize;
  if (svx_mp4handler_create(&p->sRequest, p->sStreams) != 0) return OMX_ErrorUndefined;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXMP4MuxerEmptyThisBuffer(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE* hdr) {
  SVXMP4MuxerPrivate* p = Priv(h);
  OMX_U32 index = hdr->nInputPortIndex;
  // The index test has to come first, as MPort does not check it. A negative stream number means a
  // disabled port or no open content.
  if (index >= SVX_MUX_PORTS || MPort(p, index)->nStreamNumber < 0) return OMX_ErrorBadPortIndex;
  SVXMP4MuxerPort* port = MPort(p, index);
  OMX_U8* data = hdr->pBuffer + hdr->nOffset;
  if (index == SVX_MUX_VIDEO_PORT && p->bNeedConfig) {
    OMX_U32 len = hdr->nFilledLen;
    OMX_ERRORTYPE err = TakeConfig(p, port, &data, &len);
    if (err != OMX_ErrorNone) return err;
    // Moves the header past the configuration just taken, so that data, nOffset and nFilledLen
    // describe the same bytes; the comparison with the written count below relies on that.
    hdr->nOffset += hdr->nFilledLen - len;
    hdr->nFilledLen = len;
  }
  frame_info_t frame = {};
  frame.stream_id = (OMX_U16)port->nStreamNumber;
  frame.key_frame = (hdr->nFlags & OMX_BUFFERFLAG_SYNCFRAME) ? 1 : 0;
  frame.seq_num = 0;
  // OMX time stamps count microseconds. Adding 1 before the division makes up for a stamp that was
  // rounded down: 39999 gives 40 ms instead of 39, while 33333 still gives 33.
  frame.time_ms = (OMX_U32)((hdr->nTimeStamp + 1) / 1000);
  frame.data = data;
  frame.num_bytes = hdr->nFilledLen;
  frame.packet_type = SVX_PACKET_COMPLETE;
  frame.end_of_stream = hdr->nFlags & OMX_BUFFERFLAG_EOS;
  OMX_S32 written = svx_mp4handler_write_frame(&frame, data);
  // Tested before the zero case, so that an empty buffer, such as one that only carries the
  // end-of-stream flag, counts as written and not as the limit. A filled length of 0 marks the
  // data as used up.
  if (written == (OMX_S32)hdr->nFilledLen) {
    hdr->nFilledLen = 0;
    return OMX_ErrorNone;
  }
  // Nothing written of a buffer that has data is taken as the file's size limit, not as an error.
  // The handler is told if one is set, and nFilledLen keeps its value.
  if (written == 0) {
    p->bLimitReached = 1;
    if (p->pLimitHandler != nullptr) p->pLimitHandler(h, p->pLimitAppData);
    return OMX_ErrorNone;
  }
  // What remains is a partial or negative count.
  OMX_OSAL_Trace(OMX_TRACE_ERROR,
                 "\r\n [SVXMP4MuxerEmptyThisBuffer] svx_mp4handler_write_frame failed "
                 "pBufHdr->nFilledLen %d bytesWritten %d\r\n",
                 (int)hdr->nFilledLen, (int)written);
  return static_cast<OMX_ERRORTYPE>(OMX_ErrorFileWriteFailed);
}

OMX_ERRORTYPE SVXMP4MuxerFinish(OMX_HANDLETYPE h) {
  SVXMP4MuxerPrivate* p = Priv(h);
  OMX_ERRORTYPE err = svx_mp4handler_finish(p->bCancel) == 0
                          ? OMX_ErrorNone
                          : static_cast<OMX_ERRORTYPE>(OMX_ErrorFileWriteFailed);
  // Done even when finishing failed, so the ports take no more buffers until new content is
  // created.
  for (OMX_U32 i = 0; i < SVX_MUX_PORTS; ++i) MPort(p, i)->nStreamNumber = -1;
  // The next file's first video buffer is searched again; CreateContent adjusts this to the video
  // coding.
  p->bNeedConfig = 1;
  return err;
}

// The figure comes from the handler alone; the component handle plays no part in it.
OMX_U32 SVXMP4MuxerGetRecordSize(OMX_HANDLETYPE) { return svx_mp4handler_getrecordsize(); }
