// The container demux readers (SVXDemuxReaders.h): the family table, the
// shared create and destroy, the parameters, and the demuxer hooks.
#include "SVXDemuxReaders.h"

#include <cstdio>
#include <cstring>

#include "OMX_Component.h"
#include "OMX_OSAL.h"
#include "svx_asfhandler.h"
#include "svx_realhandler.h"
#include "svx_rtsphandler.h"

namespace {

// What a stream of a family becomes on its port.
struct SVXStreamFormat {
  OMX_U32 subtype;
  OMX_U32 coding;  // OMX_AUDIO_CODINGTYPE or OMX_VIDEO_CODINGTYPE
  const char* mime;
  // When set, the stream's configuration bytes are written once, in front of the first frame that
  // reaches the port, and announced as codec header extra data.
  bool sendsConfig;
  OMX_U8 propertyType;  // OMX_FM_AUDIOTYPE_t or OMX_FM_VIDEOTYPE_t
};

}  // namespace

// One reader kind: its handler calls, what it accepts and how it reports.
struct SVXDemuxReaderFamily {
  const char* name;
  const char* role;  // answered and checked by the reader itself, or null
  OMX_FM_INDEX fileKind;
  OMX_U32 audioBufferSize;
  const SVXStreamFormat* audio;  // ended by subtype 0
  const SVXStreamFormat* video;
  // Also decides how a buffer is filled: with it a frame lands behind what the buffer already
  // holds and ENDOFFRAME waits for the last packet. Without it each frame starts the buffer afresh
  // and ends it.
  bool appendsPieces;  // frames may come in pieces, appended to one buffer
  bool mp4;
  bool audioParams;  // answers the AAC, MP3 and AMR parameter records
  bool rtsp;
};

namespace {

constexpr OMX_U32 kRoom = SVX_DEMUX_READER_VIDEO_BUFFER;  // of the MP4 frame buffer
// Asks the handler for the next frame of whichever stream comes first. It cannot match a port,
// because stream numbers are compared as 32-bit values and a port without a stream holds -1, not
// 65535.
constexpr OMX_U16 kAnyStream = 0xFFFF;
// Microseconds, like the buffer stamps: an end-of-stream stamp more than 100 s past the last video
// stamp is not believed.
constexpr OMX_TICKS kLateEos = 100000000;
// Microseconds: the 50 ms after the last video stamp at which such an end is placed instead.
constexpr OMX_TICKS kEosAfterLast = 50000;

// The last video stamp the MP4 readers delivered (one for all of them).
OMX_TICKS gLastVideoStamp = 0;

// The order of entries does not matter, but the entry with subtype 0 must stay last, since
// FormatOf stops only there. Both AMR subtypes share one coding; the band mode in the AMR record
// tells narrow from wide band.
const SVXStreamFormat kMp4Audio[] = {
    {SVX_CODE_AAC, OMX_AUDIO_CodingAAC, "AAC", true, AAC},
    {SVX_CODE_AMR, OMX_AUDIO_CodingAMR, "AMR", false, AMR},
    {SVX_CODE_AMRW, OMX_AUDIO_CodingAMR, "AMR", false, AMR},
    {SVX_CODE_MP3, OMX_AUDIO_CodingMP3, "MP3", false, MP3},
    {0, 0, nullptr, false, 0},
};
const SVXStreamFormat kMp4Video[] = {
    {SVX_CODE_H263, OMX_VIDEO_CodingH263, "H263", false, H263},
    {SVX_CODE_H264, OMX_VIDEO_CodingAVC, "H264", true, H264},
    {SVX_CODE_MPG4, OMX_VIDEO_CodingMPEG4, "MPEG4", true, MPEG4},
    {0, 0, nullptr, false, 0},
};
const SVXStreamFormat kAsfAudio[] = {
    {SVX_CODE_MP3, OMX_AUDIO_CodingMP3, "MP3", false, MP3},
    {SVX_CODE_WMA9, OMX_AUDIO_CodingWMA, "WMA", true, WMA},
    {0, 0, nullptr, false, 0},
};
const SVXStreamFormat kAsfVideo[] = {
    {SVX_CODE_MPG4, OMX_VIDEO_CodingMPEG4, "MPEG4", true, MPEG4},
    {SVX_CODE_WMV9, OMX_VIDEO_CodingWMV, "WMV", true, WMV},
    {0, 0, nullptr, false, 0},
};
const SVXStreamFormat kRealAudio[] = {
    {SVX_CODE_RA8, OMX_AUDIO_CodingRA, "REAL", true, REAL_AUDIO},
    {0, 0, nullptr, false, 0},
};
const SVXStreamFormat kRealVideo[] = {
    {SVX_CODE_RV89, OMX_VIDEO_CodingRV, "REAL", true, REAL_VIDEO},
    {0, 0, nullptr, false, 0},
};

// The four flags are positional: appendsPieces, mp4, audioParams, rtsp. The code also recognises a
// family by the address of its record, so a copy of this one would not be treated as MP4.
const SVXDemuxReaderFamily kMp4Family = {
    "MP4", nullptr, OMX_MP4_FILE, SVX_MP4_READER_AUDIO_BUFFER, kMp4Audio, kMp4Video, true,
    true,  true,    false};
const SVXDemuxReaderFamily kAsfFamily = {"ASF",        "container_demuxer.asf",
                                         OMX_ASF_FILE, SVX_ASF_READER_AUDIO_BUFFER,
                                         kAsfAudio,    kAsfVideo,
                                         false,        false,
                                         false,        false};
const SVXDemuxReaderFamily kRealFamily = {"REAL",        "container_demuxer.real",
                                          OMX_REAL_FILE, SVX_MP4_READER_AUDIO_BUFFER,
                                          kRealAudio,    kRealVideo,
                                          false,         false,
                                          false,         false};

// RTSP sessions: the MP4 reader's streams from the one session the RTSP
// handler keeps; the property record is laid out (and marked) as MP4's.
const SVXDemuxReaderFamily kRtspFamily = {
    "RTSP", nullptr, OMX_MP4_FILE, SVX_MP4_READER_AUDIO_BUFFER, kMp4Audio, kMp4Video, true,
    false,  true,    true};

// getframe calls that bring nothing (a second each) before a silent
// session counts as ended.
constexpr int kRtspStallCalls = 10;

// Looks a subtype up in a table ended by subtype 0. Null means the family does not play that
// format, and callers must check for it; a stream whose own subtype is 0 is never found.
const SVXStreamFormat* FormatOf(const SVXStreamFormat* table, OMX_U32 subtype) {
  for (; table->subtype != 0; ++table)
    if (table->subtype == subtype) return table;
  return nullptr;
}

SVXDemuxReaderPrivate* Priv(OMX_HANDLETYPE h) {
  return static_cast<SVXDemuxReaderPrivate*>(SVXRootPriv(h));
}
// The cast holds only because Create sets nPortRecordSize to this record's size before the base
// makes the ports.
SVXDemuxReaderPort* RPort(SVXDemuxReaderPrivate* p, OMX_U32 i) {
  return static_cast<SVXDemuxReaderPort*>(p->pPorts[i]);
}

// ---- The handler calls of the three kinds ------------------------------------------------------

// Opens the source; for MP4 the context goes to *ctx (closed again on failure).
OMX_S32 Open(const SVXDemuxReaderFamily* f, const char* path, OMX_U32* count,
             stream_info_t*** table, svx_mp4handler_ctx_t** ctx) {
  *count = 0;
  // Families are told apart by address, and one that matches no test falls through to the
  // RealMedia calls. A new family therefore needs its own branch here and in CloseHandler,
  // GetFrame, FileProperty, the seek and the content support hook.
  if (f == &kMp4Family) {
    svx_mp4handler_ctx_t* c = svx_mp4handler_selectplay(path, count, table);
    // A file that opens but has no streams counts as a failure. The context is closed at once, so
    // the caller gets null and has nothing to release.
    if (c != nullptr && *count == 0) {
      svx_mp4handler_close(c);
      c = nullptr;
    }
    *ctx = c;
    return c == nullptr ? -1 : 0;
  }
  if (f == &kAsfFamily) return svx_asfhandler_selectplay(path, count, table);
  if (f == &kRtspFamily) {
    // The result of the call is not used; whether the session opened is judged by the number of
    // streams it reports.
    svx_rtsphandler_selectplay(path, count, table);
    return *count > 0 ? 0 : -1;
  }
  return svx_realhandler_selectplay(path, count, table);
}

// For MP4 the context is set to null after closing, so calling this again does nothing. The other
// handlers take no context, so callers decide through bHandlerOpen whether the close is theirs to
// make.
void CloseHandler(const SVXDemuxReaderFamily* f, svx_mp4handler_ctx_t** ctx) {
  if (f == &kMp4Family) {
    if (*ctx != nullptr) svx_mp4handler_close(*ctx);
    *ctx = nullptr;
  } else if (f == &kAsfFamily) {
    svx_asfhandler_close();
  } else if (f == &kRtspFamily) {
    svx_rtsphandler_close();
  } else {
    svx_realhandler_close();
  }
}

// Reads one frame into fr. On entry fr->stream_id names the wanted stream, or kAnyStream; on
// return it names the stream the frame belongs to, which may be another one, so callers check it.
// Zero is success, and the end of the stream is reported through fr->end_of_stream, not as an
// error.
OMX_S32 GetFrame(SVXDemuxReaderPrivate* p, frame_info_t* fr, bool previousKey) {
  const SVXDemuxReaderFamily* f = p->pFamily;
  if (f == &kMp4Family) {
    // The MP4 handler writes into the reader's own buffer. num_bytes carries the room in and the
    // frame size out, so both must be set again before every call.
    fr->data = p->pFrameBuffer;
    fr->num_bytes = kRoom;
    return previousKey ? svx_mp4handler_getprevkeyframe(p->pMp4, fr)
                       : svx_mp4handler_getframe(p->pMp4, fr);
  }
  if (f == &kAsfFamily)
    return previousKey ? svx_asfhandler_getprevkeyframe(fr) : svx_asfhandler_getframe(fr);
  if (f == &kRtspFamily) {
    if (previousKey) return svx_rtsphandler_getprevkeyframe(fr);
    // Empty answers are retried so that a short gap in the session does not reach the caller.
    // After the tenth empty call in a row (i is 9, i + 1 reaches 10) the end of the stream is made
    // up here, which bounds the wait.
    for (int i = 0;; ++i) {
      svx_rtsphandler_getframe(fr);
      if (fr->num_bytes > 0 || fr->end_of_stream) return 0;
      if (i + 1 >= kRtspStallCalls) {
        OMX_OSAL_Trace(16, "[RTSP demux] no data from the session: end of stream\r\n");
        fr->end_of_stream = 1;
        return 0;
      }
    }
  }
  return previousKey ? svx_realhandler_getprevkeyframe() : svx_realhandler_getframe(fr);
}

// ---- Create and destroy ------------------------------------------------------------------------

void ResetStreams(SVXDemuxReaderPrivate* p) {
  // The value -1 marks a port without a stream; DetectFormat relies on it to give each port only
  // the first stream of its type. The configuration pointers are dropped here too, because they
  // point at the handler's data and not at a copy.
  for (OMX_U32 i = 0; i <= SVX_DEMUX_VIDEO_PORT; ++i) {
    RPort(p, i)->nStreamNumber = -1;
    RPort(p, i)->nFramesToTake = 0;
    p->nConfigLen[i] = 0;
    p->pConfig[i] = nullptr;
  }
}

// Needs the ports, so it can run only after the base create has made them. It replaces the buffer
// sizes with the family's own and drops any seek still waiting.
OMX_ERRORTYPE PrivateInit(OMX_HANDLETYPE h) {
  SVXDemuxReaderPrivate* p = Priv(h);
  p->pPorts[SVX_DEMUX_AUDIO_PORT]->sPortDef.nBufferSize = p->pFamily->audioBufferSize;
  p->pPorts[SVX_DEMUX_VIDEO_PORT]->sPortDef.nBufferSize = SVX_DEMUX_READER_VIDEO_BUFFER;
  ResetStreams(p);
  p->bSeekPending = 0;
  return OMX_ErrorNone;
}

// Builds the reader on top of the container demuxer: private record first, then the base, then the
// reader's own parameter calls and hooks over those of the base. On failure it returns without
// releasing anything; what was made stays reachable through pComponentPrivate for Destroy.
OMX_ERRORTYPE Create(OMX_HANDLETYPE h, const SVXDemuxReaderFamily* family,
                     OMX_ERRORTYPE (*destroy)(OMX_HANDLETYPE)) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  // The slot must be fetched before pComponentPrivate is overwritten below, as SVXRootSetInfo
  // still needs it.
  SVXCompSlot* slot = static_cast<SVXCompSlot*>(comp->pComponentPrivate);
  auto* p = static_cast<SVXDemuxReaderPrivate*>(OMX_OSAL_Malloc(sizeof(SVXDemuxReaderPrivate)));
  if (p == nullptr) return OMX_ErrorInsufficientResources;
  // Destroy tells what exists by testing pointers and flags for zero, so the whole record has to
  // be cleared before any step that can fail.
  std::memset(static_cast<void*>(p), 0, sizeof *p);
  comp->pComponentPrivate = p;
  SVXRootSetInfo(slot, p);
  // Must precede the base create: the ports made there have to be large enough for the reader's
  // longer port record.
  p->nPortRecordSize = sizeof(SVXDemuxReaderPort);
  p->pFamily = family;
  // Set before the first step that can fail after the record exists, so that a half-built
  // component is taken down by Destroy, which copes with missing ports and a missing frame buffer.
  comp->ComponentDeInit = destroy;
  if (family->mp4) {
    p->pFrameBuffer = static_cast<OMX_U8*>(OMX_OSAL_Malloc(kRoom));
    if (p->pFrameBuffer == nullptr) return OMX_ErrorInsufficientResources;
  }
  OMX_ERRORTYPE err = SVXContainerDemuxerCreate(h);
  if (err != OMX_ErrorNone) return err;
  PrivateInit(h);
  // The base's calls are saved before they are replaced; every index the reader does not answer
  // itself is passed on to them.
  p->pBaseGetParameter = comp->GetParameter;
  p->pBaseSetParameter = comp->SetParameter;
  comp->GetParameter = SVXDemuxReaderGetParameter;
  comp->SetParameter = SVXDemuxReaderSetParameter;
  // Set a second time so that the reader's destroy stands whatever the base create stored there.
  comp->ComponentDeInit = destroy;
  p->pContentSupportInfo = SVXDemuxReaderContentSupportInfo;
  p->pSeekTimePos = SVXDemuxReaderSeekTimePos;
  p->pDetectFormat = SVXDemuxReaderDetectFormat;
  p->pClose = family->mp4 ? SVXMP4DemuxReaderClose : SVXDemuxReaderClose;
  p->pGetNextFrame = SVXDemuxReaderGetNextFrame;
  p->pFillThisBuffer = SVXDemuxReaderFillThisBuffer;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE Destroy(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXDemuxReaderPrivate* p = Priv(h);
  // The pointer is cleared at the end, so a second destroy finds null here and does nothing.
  if (p == nullptr) return OMX_ErrorNone;
  // The ASF and RealMedia handlers serve one source for every reader: a
  // reader closes it only when it is the one that opened it.
  if (p->pFamily->mp4 || p->bHandlerOpen) CloseHandler(p->pFamily, &p->pMp4);
  // Without ports the base create did not get that far, and its destroy is skipped. The record
  // itself is freed last, since every step before reads from it.
  if (p->pPorts != nullptr) SVXContainerDemuxerDestroy(h);
  if (p->pFrameBuffer != nullptr) OMX_OSAL_Free(p->pFrameBuffer);
  OMX_OSAL_Free(p);
  comp->pComponentPrivate = nullptr;
  return OMX_ErrorNone;
}

// ---- File properties ---------------------------------------------------------------------------

const stream_info_t* FirstOf(stream_info_t** table, OMX_U32 count, OMX_U8 type) {
  // Table entries may be null and are passed over. Null is returned when no stream has the type,
  // which leaves the matching "is on" fields of the property record unwritten.
  for (OMX_U32 i = 0; i < count; ++i)
    if (table[i] != nullptr && table[i]->type == type) return table[i];
  return nullptr;
}

OMX_U8 PropertyType(const SVXStreamFormat* table, const stream_info_t* s) {
  const SVXStreamFormat* fmt = FormatOf(table, s->subtype);
  return fmt != nullptr ? fmt->propertyType : 0;
}

// The stream members every property layout shares: the count, the first
// audio and the first video stream.
template <typename Props>
void FillStreams(Props* m, const SVXDemuxReaderFamily* f, stream_info_t** table, OMX_U32 count) {
  m->num_streams = count;
  if (const stream_info_t* a = FirstOf(table, count, SVX_STREAM_AUDIO)) {
    m->is_audio_on = 1;
    m->audio_bitrate = a->bitrate;
    // The two shared members change meaning with the stream type: sample rate and channels for
    // audio here, height and width for video below.
    m->audio_samplerate = a->rate_or_height;
    m->audio_channels = (OMX_U8)a->channels_or_width;
    m->audio_type = (OMX_FM_AUDIOTYPE_t)PropertyType(f->audio, a);
  }
  if (const stream_info_t* v = FirstOf(table, count, SVX_STREAM_VIDEO)) {
    m->is_video_on = 1;
    m->video_bitrate = v->bitrate;
    m->video_width = (OMX_U16)v->channels_or_width;
    m->video_height = (OMX_U16)v->rate_or_height;
    m->video_type = (OMX_FM_VIDEOTYPE_t)PropertyType(f->video, v);
  }
}

// The property record in the family's own layout: MP4's for MP4 and
// RTSP, ASF's (with the tags and the WMV profile) and RealMedia's.
OMX_ERRORTYPE FileProperty(OMX_HANDLETYPE h, OMX_FILE_PROPERTYTYPE* props) {
  SVXDemuxReaderPrivate* p = Priv(h);
  const SVXDemuxReaderFamily* f = p->pFamily;
  props->propertyIndex = f->fileKind;
  const char* path = SVXReaderPathFromUri(reinterpret_cast<const char*>(p->sContentURI.contentURI));
  if (path[0] == 0) return OMX_ErrorBadParameter;
  if (f->rtsp && std::strstr(path, "rtsp") == nullptr) return OMX_ErrorBadParameter;
  // MP4 probes through a context of its own, so a playing file is not disturbed.
  svx_mp4handler_ctx_t* ctx = nullptr;
  OMX_U32 count = 0;
  stream_info_t** table = nullptr;
  // The handler is closed on failure as well; for MP4 the context is null by then and the close
  // does nothing.
  if (Open(f, path, &count, &table, &ctx) != 0) {
    CloseHandler(f, &ctx);
    return OMX_ErrorBadParameter;
  }
  OMX_U32 flags = 0;
  if (f == &kMp4Family) {
    OMX_FM_MP4_PROPS* m = &props->props.mp4Props;
    svx_mp4_info_t info = {};
    svx_mp4handler_getinfo(ctx, &info);
    flags = info.flags;
    m->duration = info.duration;
    OMX_U32 fps = 0, frames = 0;
    svx_mp4handler_getvfps(ctx, &fps, &frames);
    m->fmprops_ext.video_fps = fps;
    m->fmprops_ext.video_framenum = frames;
    m->fmprops_ext.profile = info.video_profile;
    m->fmprops_ext.level = info.video_level;
    FillStreams(m, f, table, count);
  } else if (f->rtsp) {
    svx_rtsp_info_t info = {};
    svx_rtsphandler_getinfo(&info);
    flags = info.flags;
    props->props.mp4Props.duration = info.duration;
    FillStreams(&props->props.mp4Props, f, table, count);
  } else if (f == &kAsfFamily) {
    OMX_FM_ASF_PROPS* m = &props->props.asfProps;
    svx_asf_props_t info = {};
    svx_asfhandler_getinfo(path, &info, &flags);
    m->duration = info.duration;
    m->tagInfo = info.tag;
    FillStreams(m, f, table, count);
    // The WMV profile: 0 simple, 1 main, 2 advanced.
    const stream_info_t* v = FirstOf(table, count, SVX_STREAM_VIDEO);
    // For example, a profile of 257 is reported as 1, main. Below 256 the subtraction would wrap
    // around, so the field is then left as it was.
    if (v != nullptr && v->profile >= 256) m->fmprops_ext.profile = (OMX_U8)(v->profile - 256);
  } else {
    svx_realhandler_getinfo();
    FillStreams(&props->props.realProps, f, table, count);
  }
  props->content_support_flag = svx_mp2omx_content_support_flag(flags);
  CloseHandler(f, &ctx);
  return OMX_ErrorNone;
}

// ---- Ports set from the streams ----------------------------------------------------------------

// The band mode of an AMR stream; RTSP sessions also give rates of their own.
OMX_AUDIO_AMRBANDMODETYPE BandMode(const SVXDemuxReaderFamily* f, OMX_U32 bitRate) {
  // These rates are tested before the shared table, so an RTSP stream of 26000 bit/s becomes WB7
  // here, while the same rate from an MP4 file is looked up in SVXReaderAmrBandMode.
  if (f->rtsp) {
    if (bitRate == 16000) return OMX_AUDIO_AMRBandModeNB4;
    if (bitRate == 15000 || bitRate == 18000) return OMX_AUDIO_AMRBandModeNB7;
    if (bitRate == 26000) return OMX_AUDIO_AMRBandModeWB7;
  }
  return SVXReaderAmrBandMode(bitRate);
}

// Fills the record that GetParameter later copies out. WMA and RealAudio have none and pass
// through unchanged. Clearing each record first leaves nPortIndex at 0, the audio port.
void SetAudioParameters(SVXDemuxReaderPrivate* p, const stream_info_t* s, OMX_U32 coding) {
  if (coding == OMX_AUDIO_CodingAAC) {
    p->sAac = {};
    p->sAac.nSize = sizeof p->sAac;
    p->sAac.nChannels = s->channels_or_width;
    p->sAac.nSampleRate = s->rate_or_height;
    p->sAac.nBitRate = s->bitrate;
    p->sAac.eAACStreamFormat = OMX_AUDIO_AACStreamFormatMP4FF;
  } else if (coding == OMX_AUDIO_CodingMP3) {
    p->sMp3 = {};
    p->sMp3.nSize = sizeof p->sMp3;
    p->sMp3.nChannels = s->channels_or_width;
    p->sMp3.nSampleRate = s->rate_or_height;
    p->sMp3.nBitRate = s->bitrate;
  } else if (coding == OMX_AUDIO_CodingAMR) {
    // Positional, so it follows the member order of the OpenMAX AMR record: size, version, port,
    // channels, bit rate, band mode, DTX mode, frame format.
    p->sAmr = {sizeof p->sAmr,
               {},
               0,
               s->channels_or_width,
               s->bitrate,
               BandMode(p->pFamily, s->bitrate),
               OMX_AUDIO_AMRDTXModeOff,
               OMX_AUDIO_AMRFrameFormatConformance};
  }
}

// Gives the stream to its port; whether the port was set to auto-detect.
bool Assign(SVXDemuxReaderPrivate* p, const stream_info_t* s, OMX_U32 number) {
  const SVXDemuxReaderFamily* f = p->pFamily;
  bool video = s->type == SVX_STREAM_VIDEO;
  OMX_U32 index = video ? SVX_DEMUX_VIDEO_PORT : SVX_DEMUX_AUDIO_PORT;
  SVXDemuxReaderPort* port = RPort(p, index);
  OMX_PARAM_PORTDEFINITIONTYPE* def = &port->sPortDef;
  // The number is the stream's index in the handler's table. PortOfStream compares it with the
  // stream_id of each frame, so the two must use the same numbering.
  port->nStreamNumber = (OMX_S32)number;
  port->nNumAvailableStreams = 1;
  int level = f->audioParams ? 8 : 0;
  const SVXStreamFormat* fmt = FormatOf(video ? f->video : f->audio, s->subtype);
  bool autoDetect;
  if (video) {
    OMX_OSAL_Trace(level, "[%s demux] video width %u height %u bitrate %u\r\n", f->name,
                   (unsigned)s->channels_or_width, (unsigned)s->rate_or_height,
                   (unsigned)s->bitrate);
    // Must be read before the detected coding overwrites both fields. DetectFormat uses the answer
    // to decide whether the client is told that the port's settings changed.
    autoDetect = def->format.video.eCompressionFormat == OMX_VIDEO_CodingAutoDetect ||
                 port->eCompressionFormat == OMX_VIDEO_CodingAutoDetect;
    // A format outside the table keeps the port's old settings, but the stream number set above
    // stays, so the port is taken and a later stream of the same type is not tried.
    if (fmt == nullptr) return autoDetect;
    def->format.video.cMIMEType = const_cast<char*>(fmt->mime);
    def->format.video.eCompressionFormat = (OMX_VIDEO_CODINGTYPE)fmt->coding;
    def->format.video.nFrameWidth = s->channels_or_width;
    def->format.video.nFrameHeight = s->rate_or_height;
    def->format.video.nBitrate = s->bitrate;
    def->format.video.eColorFormat = OMX_COLOR_FormatUnused;
    def->format.video.xFramerate = 0;
    port->eCompressionFormat = (OMX_VIDEO_CODINGTYPE)fmt->coding;
  } else {
    OMX_OSAL_Trace(level, "[%s demux] audio channels %u rate %u bitrate %u\r\n", f->name,
                   (unsigned)s->channels_or_width, (unsigned)s->rate_or_height,
                   (unsigned)s->bitrate);
    autoDetect = def->format.audio.eEncoding == OMX_AUDIO_CodingAutoDetect ||
                 port->eEncoding == OMX_AUDIO_CodingAutoDetect;
    if (fmt == nullptr) return autoDetect;
    def->format.audio.cMIMEType = const_cast<char*>(fmt->mime);
    def->format.audio.eEncoding = (OMX_AUDIO_CODINGTYPE)fmt->coding;
    def->format.audio.bFlagErrorConcealment = OMX_FALSE;
    port->eEncoding = (OMX_AUDIO_CODINGTYPE)fmt->coding;
    SetAudioParameters(p, s, fmt->coding);
  }
  // Only the pointer is kept, so the bytes must outlive the first frame; closing the source goes
  // together with ResetStreams, which drops it.
  if (fmt->sendsConfig && s->config_len > 0) {
    p->nConfigLen[index] = s->config_len;
    p->pConfig[index] = s->config;
  }
  return autoDetect;
}

SVXDemuxReaderPort* PortOfStream(SVXDemuxReaderPrivate* p, OMX_U16 stream) {
  for (OMX_U32 i = 0; i <= SVX_DEMUX_VIDEO_PORT; ++i)
    if (RPort(p, i)->nStreamNumber >= 0 && RPort(p, i)->nStreamNumber == (OMX_S32)stream)
      return RPort(p, i);
  return nullptr;
}

// After a seek: the video goes on from a key frame (ASF: one that starts
// at or before the target), given to the video port.
OMX_ERRORTYPE RestartOnKeyFrame(SVXDemuxReaderPrivate* p) {
  SVXDemuxReaderPort* video = RPort(p, SVX_DEMUX_VIDEO_PORT);
  frame_info_t* fr = &p->sFrame;
  fr->stream_id = (OMX_U16)video->nStreamNumber;
  if (GetFrame(p, fr, false) != 0) return OMX_ErrorStreamCorrupt;
  // An empty MP4 frame that carries the end is delivered as it is; looking for a key frame would
  // replace the end with older video.
  bool emptyLast = p->pFamily->mp4 && fr->end_of_stream && fr->num_bytes == 0;
  bool isVideo = fr->stream_id == (OMX_U16)video->nStreamNumber;
  if (!emptyLast && (!isVideo || !fr->key_frame)) {
    // The first read may have put another stream's number here, so the video stream has to be
    // named again.
    fr->stream_id = (OMX_U16)video->nStreamNumber;
    if (GetFrame(p, fr, true) != 0) return OMX_ErrorStreamCorrupt;
    if (p->pFamily == &kAsfFamily) {
      // Step back while the key frame found starts after the target.
      OMX_U32 last = fr->time_ms;
      // With a target of 7000 ms and a key frame found at 9000, an earlier one at 6000 is taken
      // and the loop ends. It also ends when the handler fails or no longer moves back in time,
      // which keeps it from running forever.
      while (fr->time_ms > p->nSeekMs) {
        // Works on a copy, so when the step back fails the frame header already found is still
        // intact.
        frame_info_t earlier = *fr;
        if (svx_asfhandler_getprevkeyframe(&earlier) != 0 || earlier.time_ms >= last) break;
        *fr = earlier;
        last = fr->time_ms;
      }
    }
  }
  p->bEndOfStream = fr->end_of_stream;
  p->nFramePortIndex = SVX_DEMUX_VIDEO_PORT;
  p->pFrame = fr;
  if (p->pFamily->mp4) {
    // Orders the next reads: GetNextFrame serves the audio count first and then the video count,
    // each going down by one per complete frame. With MPEG4 or H264 video that is one audio frame
    // and then one video frame; H263 asks for four video frames.
    RPort(p, SVX_DEMUX_AUDIO_PORT)->nFramesToTake += 1;
    video->nFramesToTake += video->eCompressionFormat == OMX_VIDEO_CodingH263 ? 4 : 1;
  }
  return OMX_ErrorNone;
}

}  // namespace

// ---- The three kinds ---------------------------------------------------------------------------

OMX_ERRORTYPE SVXMP4DemuxReaderCreate(OMX_HANDLETYPE h) {
  return Create(h, &kMp4Family, SVXMP4DemuxReaderDestroy);
}
OMX_ERRORTYPE SVXASFDemuxReaderCreate(OMX_HANDLETYPE h) {
  return Create(h, &kAsfFamily, SVXASFDemuxReaderDestroy);
}
OMX_ERRORTYPE SVXREALDemuxReaderCreate(OMX_HANDLETYPE h) {
  return Create(h, &kRealFamily, SVXREALDemuxReaderDestroy);
}
OMX_ERRORTYPE SVXRTSPDemuxReaderCreate(OMX_HANDLETYPE h) {
  OMX_ERRORTYPE err = Create(h, &kRtspFamily, SVXRTSPDemuxReaderDestroy);
  // The RTSP calls are installed only over a finished reader, since they need what Create has set
  // up.
  return err != OMX_ErrorNone ? err : SVXRTSPDemuxReaderInstall(h);
}
OMX_ERRORTYPE SVXMP4DemuxReaderDestroy(OMX_HANDLETYPE h) { return Destroy(h); }
OMX_ERRORTYPE SVXRTSPDemuxReaderDestroy(OMX_HANDLETYPE h) { return Destroy(h); }
OMX_ERRORTYPE SVXRTSPDemuxReaderPrivateInit(OMX_HANDLETYPE h) { return PrivateInit(h); }
OMX_ERRORTYPE SVXASFDemuxReaderDestroy(OMX_HANDLETYPE h) { return Destroy(h); }
OMX_ERRORTYPE SVXREALDemuxReaderDestroy(OMX_HANDLETYPE h) { return Destroy(h); }
OMX_ERRORTYPE SVXMP4DemuxReaderPrivateInit(OMX_HANDLETYPE h) { return PrivateInit(h); }
OMX_ERRORTYPE SVXASFDemuxReaderPrivateInit(OMX_HANDLETYPE h) { return PrivateInit(h); }
OMX_ERRORTYPE SVXREALDemuxReaderPrivateInit(OMX_HANDLETYPE h) { return PrivateInit(h); }
OMX_ERRORTYPE SVXMP4DemuxReaderClose(OMX_HANDLETYPE h) { return SVXDemuxReaderClose(h); }

// ---- Parameters --------------------------------------------------------------------------------

OMX_ERRORTYPE SVXDemuxReaderGetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXDemuxReaderPrivate* p = Priv(h);
  if (v == nullptr) return OMX_ErrorBadParameter;
  const SVXDemuxReaderFamily* f = p->pFamily;
  const void* record = nullptr;
  OMX_U32 size = 0;
  switch ((OMX_U32)nIndex) {
    case OMX_IndexGetFileProperty:
      return FileProperty(h, static_cast<OMX_FILE_PROPERTYTYPE*>(v));
    case OMX_IndexParamSeekable:
      static_cast<OMX_PARAM_SEEKABLETYPEZV*>(v)->bSeekable = OMX_TRUE;
      return OMX_ErrorNone;
    case OMX_IndexParamStandardComponentRole:
      // Without a role of its own the family leaves the question to the base.
      if (f->role == nullptr) break;
      std::snprintf(reinterpret_cast<char*>(static_cast<OMX_PARAM_COMPONENTROLETYPE*>(v)->cRole),
                    OMX_MAX_STRINGNAME_SIZE, "%s", f->role);
      return OMX_ErrorNone;
    case OMX_IndexParamAudioAac:
      record = &p->sAac;
      size = sizeof p->sAac;
      break;
    case OMX_IndexParamAudioMp3:
      record = &p->sMp3;
      size = sizeof p->sMp3;
      break;
    case OMX_IndexParamAudioAmr:
      record = &p->sAmr;
      size = sizeof p->sAmr;
      break;
    default:
      break;
  }
  // The records are filled when a stream is detected and are all zero before that. A family
  // without audio records passes these indexes on to the base.
  if (record != nullptr && f->audioParams) {
    // nPortIndex follows nSize and nVersion in every audio record.
    if (static_cast<OMX_AUDIO_PARAM_AACPROFILETYPE*>(v)->nPortIndex != 0)
      return OMX_ErrorBadPortIndex;
    std::memcpy(v, record, size);
    return OMX_ErrorNone;
  }
  return p->pBaseGetParameter(h, nIndex, v);
}

OMX_ERRORTYPE SVXDemuxReaderSetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXDemuxReaderPrivate* p = Priv(h);
  if (v == nullptr) return OMX_ErrorBadParameter;
  const SVXDemuxReaderFamily* f = p->pFamily;
  switch ((OMX_U32)nIndex) {
    case OMX_IndexParamActiveStream:
      return SVXReaderSetActiveStream(p, static_cast<OMX_PARAM_U32TYPE*>(v));
    case OMX_IndexParamStandardComponentRole:
      if (f->role == nullptr) break;
      // The role is only compared, not stored: any name other than the family's own is refused.
      return std::strncmp(
                 reinterpret_cast<const char*>(static_cast<OMX_PARAM_COMPONENTROLETYPE*>(v)->cRole),
                 f->role, OMX_MAX_STRINGNAME_SIZE) == 0
                 ? OMX_ErrorNone
                 : OMX_ErrorBadParameter;
    case OMX_IndexParamAudioAac:
    case OMX_IndexParamAudioMp3:
    case OMX_IndexParamAudioAmr:
      if (!f->audioParams) break;
      // A valid port index is accepted, but the values are not taken over; the records are set
      // from the stream alone.
      return static_cast<OMX_AUDIO_PARAM_AACPROFILETYPE*>(v)->nPortIndex == 0
                 ? OMX_ErrorNone
                 : OMX_ErrorBadPortIndex;
    default:
      break;
  }
  return p->pBaseSetParameter(h, nIndex, v);
}

// ---- Hooks -------------------------------------------------------------------------------------

OMX_ERRORTYPE SVXDemuxReaderContentSupportInfo(OMX_HANDLETYPE h, OMX_U32* pFlag,
                                               OMX_AUDIO_CONTENT_SUPPORT_INFO* pAudio,
                                               OMX_VIDEO_CONTENT_SUPPORT_INFO* pVideo) {
  SVXDemuxReaderPrivate* p = Priv(h);
  const SVXDemuxReaderFamily* f = p->pFamily;
  OMX_U32 flags = 0;
  SVX_MP_AUDIO_CONTENT_SUPPORT_INFO a = {};
  SVX_MP_VIDEO_CONTENT_SUPPORT_INFO vi = {};
  if (pFlag == nullptr || pAudio == nullptr || pVideo == nullptr) return OMX_ErrorBadParameter;
  // A handler failure stops the chain before anything is converted. The flag is written only when
  // everything succeeded, whereas pAudio may already be filled when the video conversion fails.
  OMX_S32 r = f == &kMp4Family    ? svx_mp4handler_getcontentsupportinfo(p->pMp4, &flags, &a, &vi)
              : f == &kAsfFamily  ? svx_asfhandler_getcontentsupportinfo(&flags, &a, &vi)
              : f == &kRtspFamily ? svx_rtsphandler_getcontentsupportinfo(&flags, &a, &vi)
                                  : svx_realhandler_getcontentsupportinfo(&flags, &a, &vi);
  // The RTSP reader converts the audio record only.
  if (r != 0 || svx_mp2omx_audio_content_support(&a, pAudio) != 0 ||
      (!f->rtsp && svx_mp2omx_video_content_support(&vi, pVideo) != 0))
    return OMX_ErrorBadParameter;
  *pFlag = svx_mp2omx_content_support_flag(flags);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXDemuxReaderSeekTimePos(OMX_HANDLETYPE h, OMX_TIME_CONFIG_TIMESTAMPTYPE* pos) {
  SVXDemuxReaderPrivate* p = Priv(h);
  const SVXDemuxReaderFamily* f = p->pFamily;
  if (pos == nullptr || pos->nTimestamp < 0) return OMX_ErrorBadParameter;
  // Microseconds to the handlers' milliseconds, rounded down: 1234567 becomes 1234.
  OMX_U32 ms = (OMX_U32)(pos->nTimestamp / 1000);
  if (f == &kMp4Family && p->pMp4 == nullptr) {
    // Not open yet: the seek is made once the file is.
    p->bSeekStored = 1;
    // Only one target is kept, so a later seek before the file opens replaces an earlier one.
    // DetectFormat carries it out.
    p->nStoredSeekMs = ms;
    return OMX_ErrorNone;
  }
  if (f->rtsp) {
    // A session cannot seek: no key-frame restart follows, which would hand
    // whatever frame comes next to the video port.
    return svx_rtsphandler_seek(ms) == 0 ? OMX_ErrorNone : OMX_ErrorBadParameter;
  }
  OMX_S32 r = f == &kMp4Family   ? svx_mp4handler_seek(p->pMp4, ms)
              : f == &kAsfFamily ? svx_asfhandler_seek(ms)
                                 : svx_realhandler_seek(ms);
  if (r != 0) return OMX_ErrorBadParameter;
  p->nSeekMs = ms;
  // The key-frame restart is left to the next GetNextFrame. An ASF seek to 0 skips it, and reading
  // goes on with whatever stream comes first.
  if (f != &kAsfFamily || ms != 0) p->bSeekPending = 1;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXDemuxReaderDetectFormat(OMX_HANDLETYPE h) {
  SVXDemuxReaderPrivate* p = Priv(h);
  const SVXDemuxReaderFamily* f = p->pFamily;
  const char* path = SVXReaderPathFromUri(reinterpret_cast<const char*>(p->sContentURI.contentURI));
  if (path[0] == 0 || (f->rtsp && std::strstr(path, "rtsp") == nullptr)) {
    OMX_OSAL_Trace(16, "*** can't find the file      !!!!!!\r\n");
    return OMX_ErrorFormatNotDetected;
  }
  // The old source has to go before the new one opens. The MP4 context may be null here, while the
  // shared handlers are closed only if this reader opened them.
  if (f->mp4 || p->bHandlerOpen) CloseHandler(f, &p->pMp4);
  // Must come before the loop below, which takes a port with a stream number of 0 or more as
  // already served.
  ResetStreams(p);
  OMX_U32 count = 0;
  stream_info_t** table = nullptr;
  bool assigned = false, audioAuto = false, videoAuto = false;
  OMX_S32 opened = Open(f, path, &count, &table, &p->pMp4);
  // Set even when the open failed, so the next detect, close or destroy still closes the handler.
  // MP4 readers leave it 0, because their context pointer says the same.
  p->bHandlerOpen = !f->mp4;
  if (opened == 0) {
    for (OMX_U32 i = 0; i < count; ++i) {
      const stream_info_t* s = table[i];
      if (s == nullptr || s->type > SVX_STREAM_VIDEO) continue;
      OMX_U32 index = s->type == SVX_STREAM_VIDEO ? SVX_DEMUX_VIDEO_PORT : SVX_DEMUX_AUDIO_PORT;
      // The first stream of each type wins. With a table of audio, video, audio the ports get
      // streams 0 and 1, and stream 2 is ignored.
      if (RPort(p, index)->nStreamNumber >= 0) continue;
      bool autoDetect = Assign(p, s, i);
      (index == SVX_DEMUX_VIDEO_PORT ? videoAuto : audioAuto) = autoDetect;
      assigned = true;
    }
  }
  // Covers both a source that did not open and one without a usable stream. The client learns it
  // from the event as well as from the returned error.
  if (!assigned) {
    SVXRootSendEvent(h, OMX_EventError, OMX_ErrorFormatNotDetected, 0, nullptr);
    return OMX_ErrorFormatNotDetected;
  }
  SVXRootSendEvent(h, OMX_EventPortFormatDetected, 0, 0, nullptr);
  // Sent only for ports that were set to auto-detect, after the general format event; the second
  // data value is the port index.
  if (audioAuto) SVXRootSendEvent(h, OMX_EventPortSettingsChanged, 0, 0, nullptr);
  if (videoAuto) SVXRootSendEvent(h, OMX_EventPortSettingsChanged, 0, 1, nullptr);
  if (f == &kMp4Family && p->bSeekStored) {
    p->bSeekStored = 0;
    // Done after the streams are assigned, since the restart it prepares needs the video port's
    // stream number.
    if (svx_mp4handler_seek(p->pMp4, p->nStoredSeekMs) != 0) return OMX_ErrorBadParameter;
    p->nSeekMs = p->nStoredSeekMs;
    p->bSeekPending = 1;
  }
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXDemuxReaderClose(OMX_HANDLETYPE h) {
  SVXDemuxReaderPrivate* p = Priv(h);
  if (p->pFamily->mp4 || p->bHandlerOpen) CloseHandler(p->pFamily, &p->pMp4);
  p->bHandlerOpen = 0;
  // Follows the close because the configuration pointers refer to the source that has just gone.
  ResetStreams(p);
  return OMX_ErrorNone;
}

// Picks the next frame and the port it belongs to, and leaves both in the private record;
// FillThisBuffer then copies the data out.
OMX_ERRORTYPE SVXDemuxReaderGetNextFrame(OMX_HANDLETYPE h) {
  SVXDemuxReaderPrivate* p = Priv(h);
  frame_info_t* fr = &p->sFrame;
  SVXDemuxReaderPort* audio = RPort(p, SVX_DEMUX_AUDIO_PORT);
  SVXDemuxReaderPort* video = RPort(p, SVX_DEMUX_VIDEO_PORT);
  if (p->bSeekPending) {
    p->bSeekPending = 0;
    // When no video is played the pending seek is simply dropped, and the audio goes on from where
    // the handler now stands.
    if (video->sPortDef.bEnabled && video->nStreamNumber >= 0) return RestartOnKeyFrame(p);
  }
  fr->stream_id = kAnyStream;
  if (audio->nFramesToTake > 0 && audio->nStreamNumber >= 0)
    fr->stream_id = (OMX_U16)audio->nStreamNumber;
  else if (video->nFramesToTake > 0 && video->nStreamNumber >= 0)
    fr->stream_id = (OMX_U16)video->nStreamNumber;
  OMX_U16 wanted = fr->stream_id;
  SVXDemuxReaderPort* port = nullptr;
  for (;;) {
    // The handler overwrites the number with that of the frame it found, so the wish is restored
    // on every round.
    fr->stream_id = wanted;
    if (GetFrame(p, fr, false) != 0) return OMX_ErrorStreamCorrupt;
    port = PortOfStream(p, fr->stream_id);
    // An empty frame of a stream not played (the ASF handler passes those
    // on): the next one.
    if (port != nullptr || fr->end_of_stream || fr->num_bytes > 0) break;
  }
  p->bEndOfStream = fr->end_of_stream;
  p->pFrame = fr;
  if (port == nullptr && fr->end_of_stream) {
    // The end names no stream: it goes to the first port that has one, and
    // the base then marks the other.
    port = audio->nStreamNumber >= 0 ? audio : video;
  }
  // Reached when a frame with data belongs to a stream no port plays; only empty ones are passed
  // over above.
  if (port == nullptr) return OMX_ErrorStreamCorrupt;
  p->nFramePortIndex = port == audio ? SVX_DEMUX_AUDIO_PORT : SVX_DEMUX_VIDEO_PORT;
  if (fr->end_of_stream) {
    // Nothing more will come, so outstanding orders are cancelled; a leftover count would tie
    // later reads to one stream.
    audio->nFramesToTake = 0;
    video->nFramesToTake = 0;
  } else if ((fr->packet_type & SVX_PACKET_LAST) && port->nFramesToTake > 0) {
    port->nFramesToTake -= 1;
  }
  return OMX_ErrorNone;
}

// Copies the frame in sFrame into the buffer, preceded by any configuration not yet sent. Expects
// eFrameDomain to match that frame. On overflow nothing has changed, so the same frame can be
// delivered into another buffer.
OMX_ERRORTYPE SVXDemuxReaderFillThisBuffer(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE* b) {
  SVXDemuxReaderPrivate* p = Priv(h);
  frame_info_t* fr = &p->sFrame;
  OMX_U32 index =
      p->eFrameDomain == OMX_PortDomainVideo ? SVX_DEMUX_VIDEO_PORT : SVX_DEMUX_AUDIO_PORT;
  OMX_U32 config = p->nConfigLen[index];
  bool append = p->pFamily->appendsPieces;
  // For example, with 300 bytes filled at offset 0, 20 of configuration and 1000 of frame, the
  // copy starts at 300 and leaves 1320 filled, so nAllocLen must be at least 1320.
  OMX_U32 at = append ? b->nOffset + b->nFilledLen : 0;
  // A piece goes whole or not at all.
  if ((OMX_U64)at + config + fr->num_bytes > b->nAllocLen) return OMX_ErrorOverflow;
  OMX_U8* dst = b->pBuffer + at;
  if (config > 0) std::memcpy(dst, p->pConfig[index], config);
  if (fr->num_bytes > 0) std::memcpy(dst + config, fr->data, fr->num_bytes);
  if (append) {
    // The flags are not cleared in this mode, so a key-frame mark set by an earlier piece survives
    // the later ones.
    b->nFilledLen += config + fr->num_bytes;
  } else {
    b->nOffset = 0;
    b->nFilledLen = config + fr->num_bytes;
    b->nFlags = 0;
  }
  OMX_TICKS stamp = (OMX_TICKS)fr->time_ms * 1000;
  if (p->pFamily->mp4 && index == SVX_DEMUX_VIDEO_PORT) {
    // With the last video at 5 s, an end stamped 200 s lies past 105 s and is moved to 5.05 s; one
    // stamped 60 s is kept.
    if (fr->end_of_stream && stamp > gLastVideoStamp + kLateEos)
      stamp = gLastVideoStamp + kEosAfterLast;
    gLastVideoStamp = stamp;
    OMX_OSAL_Trace(8, "[MP4 demux] video pts %d ms\r\n", (int)(stamp / 1000));
  }
  b->nTimeStamp = stamp;
  if (fr->end_of_stream) b->nFlags |= OMX_BUFFERFLAG_EOS;
  if (fr->key_frame) b->nFlags |= OMX_BUFFERFLAG_SYNCFRAME;
  if (!append || (fr->packet_type & SVX_PACKET_LAST)) b->nFlags |= OMX_BUFFERFLAG_ENDOFFRAME;
  if (config > 0) {
    p->pFillExtraData(b, OMX_ExtraDataCodecHeader, config, nullptr);
    // Zero marks the configuration as sent, so later frames go without it until a source is
    // detected again.
    p->nConfigLen[index] = 0;
  }
  // Marks the frame as consumed. It is cleared only after the copy, so a frame refused for lack of
  // room keeps its size.
  fr->num_bytes = 0;
  return OMX_ErrorNone;
}
