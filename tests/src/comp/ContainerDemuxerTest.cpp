// Tests of the container demuxer base on a scripted reader: frames handed
// out to the audio and video ports, end of stream on both outputs (and on
// one when the other port is disabled), accurate and fast seeking, frames
// gathered from pieces, extra data, the clock port, reader errors, the
// content's open and close with the state changes, and the parameters.
#include <cstring>

#include "Harness.h"
#include "MediaTest.h"
#include "SVXContainerDemuxer.h"
#include "chipkit/KitSerial.h"

namespace {

// One scripted frame: its output port, its time stamp in microseconds, its length, and in how many
// equal pieces Fill delivers it. The length has to divide evenly by the piece count, since Fill
// works out bytes / pieces as a whole number.
struct Frame {
  OMX_U32 port;
  OMX_TICKS ts;
  OMX_U32 bytes;
  OMX_U32 pieces = 1;
};

// What the reader hands out, and what was asked of it.
struct Script {
  std::vector<Frame> frames;
  // Index of the frame that Next hands out next. Seek moves it, and reaching the end of the list
  // is what raises the end of stream.
  size_t next = 0;
  // Pieces of the current frame still to be copied: Next sets it, Fill counts it down, and Next
  // takes no new frame until it is zero.
  OMX_U32 piecesLeft = 0;
  std::vector<std::string> calls;
  OMX_ERRORTYPE failNext = OMX_ErrorNone;
  OMX_U32 flags = 0;  // content-support flags
};

// The base's private data comes first, so the pointer SVXRootPriv gives can be cast down to this
// type and every hook finds its script through the handle alone. The script belongs to the test
// and has to outlive the component.
struct ReaderPrivate : SVXContainerDemuxerPrivate {
  Script* script;
};

Script* ScriptOf(OMX_HANDLETYPE h) { return static_cast<ReaderPrivate*>(SVXRootPriv(h))->script; }

OMX_ERRORTYPE Next(OMX_HANDLETYPE h) {
  ReaderPrivate* p = static_cast<ReaderPrivate*>(SVXRootPriv(h));
  Script* s = p->script;
  // An injected error comes before all else and leaves the script untouched, so the same frame is
  // still next once failNext is cleared.
  if (s->failNext != OMX_ErrorNone) return s->failNext;
  if (s->piecesLeft > 0) return OMX_ErrorNone;            // the next piece of the same frame
  if (s->next >= s->frames.size()) return OMX_ErrorNone;  // after the end: nothing new
  const Frame& f = s->frames[s->next++];
  p->nFramePortIndex = f.port;
  // pFrame points into the script's vector, so frames may not be added or removed while a reader
  // is running.
  p->pFrame = const_cast<Frame*>(&f);
  s->piecesLeft = f.pieces;
  // The end is raised together with the last frame, not by a further call. With four frames, the
  // call that takes index 3 sets next to 4 and bEndOfStream to 1. An empty script therefore never
  // reaches its end.
  if (s->next == s->frames.size()) p->bEndOfStream = 1;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE Fill(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE* hdr) {
  ReaderPrivate* p = static_cast<ReaderPrivate*>(SVXRootPriv(h));
  const Frame& f = *static_cast<Frame*>(p->pFrame);
  OMX_U32 piece = f.bytes / f.pieces;
  // Each piece goes behind what the buffer already holds: a frame of 30 bytes in 3 pieces leaves
  // nFilledLen at 10, 20 and then 30.
  std::memset(hdr->pBuffer + hdr->nFilledLen, static_cast<int>(f.ts / 1000), piece);
  hdr->nFilledLen += piece;
  hdr->nTimeStamp = f.ts;
  // Only the last piece marks the end of the frame, and only the last piece of the last frame
  // carries the end of stream as well. Up to then piecesLeft stays above zero and the buffer is
  // not complete.
  if (--p->script->piecesLeft == 0) {
    hdr->nFlags |= OMX_BUFFERFLAG_ENDOFFRAME;
    if (p->bEndOfStream) hdr->nFlags |= OMX_BUFFERFLAG_EOS;
  }
  return OMX_ErrorNone;
}

OMX_ERRORTYPE Detect(OMX_HANDLETYPE h) {
  ScriptOf(h)->calls.push_back("detect");
  return OMX_ErrorNone;
}
OMX_ERRORTYPE Close(OMX_HANDLETYPE h) {
  ScriptOf(h)->calls.push_back("close");
  return OMX_ErrorNone;
}
OMX_ERRORTYPE Seek(OMX_HANDLETYPE h, OMX_TIME_CONFIG_TIMESTAMPTYPE* t) {
  ReaderPrivate* p = static_cast<ReaderPrivate*>(SVXRootPriv(h));
  Script* s = p->script;
  // The call is noted before the error check, so a failed seek shows in the script's calls too.
  s->calls.push_back("seek " + std::to_string(t->nTimestamp));
  if (s->failNext != OMX_ErrorNone) return s->failNext;
  // The search starts again from the first frame, so a seek can go backwards. It stops at the
  // first frame no more than 500000 us before the target: for 10000000 the limit is 9500000, which
  // skips a frame at 9000000 and keeps one at exactly 9500000.
  s->next = 0;
  while (s->next < s->frames.size() && s->frames[s->next].ts < t->nTimestamp - 500000) ++s->next;
  return OMX_ErrorNone;
}
OMX_ERRORTYPE Support(OMX_HANDLETYPE h, OMX_U32* flag, OMX_AUDIO_CONTENT_SUPPORT_INFO* a,
                      OMX_VIDEO_CONTENT_SUPPORT_INFO*) {
  *flag = ScriptOf(h)->flags;
  a->nCodec = 0x4D5033;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE DestroyReader(OMX_HANDLETYPE h) {
  // The base is torn down while its private data still exists; only then is that memory released.
  // The component structure itself is left to the caller, who frees the handle afterwards.
  SVXContainerDemuxerDestroy(h);
  OMX_OSAL_Free(static_cast<OMX_COMPONENTTYPE*>(h)->pComponentPrivate);
  return OMX_ErrorNone;
}

// The numbers 29 and 13312 and the single role are repeated in the slot that MakeReader fills, so
// a change here belongs there too.
SVXCompRegInfo gDemuxRow = {"OMX.zoze.test_reader", nullptr, 29, 13312, 1, {23}};

OMX_HANDLETYPE MakeReader(Script* script, CallbackLog* log) {
  // Static, so that the slot outlives this call. Every reader made here shares it, which works
  // because each call writes the same values.
  static SVXCompSlot slot;
  slot.info = &gDemuxRow;
  slot.roleCount = 1;
  slot.roles[0] = "audio_reader.binary";
  slot.priority = 29;
  slot.stackSize = 13312;
  OMX_COMPONENTTYPE* comp =
      static_cast<OMX_COMPONENTTYPE*>(OMX_OSAL_Malloc(sizeof(OMX_COMPONENTTYPE)));
  ReaderPrivate* p = static_cast<ReaderPrivate*>(OMX_OSAL_Malloc(sizeof(ReaderPrivate)));
  p->script = script;
  // The private data is linked to its slot and to the component before Create runs, because Create
  // receives nothing but the component.
  SVXRootSetInfo(&slot, p);
  comp->pComponentPrivate = p;
  EXPECT_EQ(OMX_ErrorNone, SVXContainerDemuxerCreate(comp));
  // The hooks are stored after Create, so nothing Create writes to these fields can replace them.
  p->pGetNextFrame = Next;
  p->pFillThisBuffer = Fill;
  p->pDetectFormat = Detect;
  p->pClose = Close;
  p->pSeekTimePos = Seek;
  p->pContentSupportInfo = Support;
  // Only the two output ports get the small size; 64 bytes is also what Start allocates and is
  // enough for the largest scripted frame. The clock port keeps its own setting.
  for (OMX_U32 i = 0; i < 2; ++i) p->pPorts[i]->sPortDef.nBufferSize = 64;
  comp->ComponentDeInit = DestroyReader;
  comp->SetCallbacks(comp, log->Callbacks(), log);
  return comp;
}

// A running reader with its buffers. The video pointer stays null when that port is disabled, and
// Stop and RunToEnd go by that.
struct Session {
  OMX_HANDLETYPE h = nullptr;
  OMX_BUFFERHEADERTYPE* audio = nullptr;
  OMX_BUFFERHEADERTYPE* video = nullptr;
  OMX_BUFFERHEADERTYPE* clock = nullptr;
};

// Idle with one buffer on each enabled port, then Executing.
Session Start(Script* script, CallbackLog* log, bool withVideo = true) {
  Session s;
  s.h = MakeReader(script, log);
  // The port is disabled while the component is still in Loaded: an enabled port without buffers
  // would keep the move to Idle from completing.
  if (!withVideo) OMX_SendCommand(s.h, OMX_CommandPortDisable, SVX_DEMUX_VIDEO_PORT, nullptr);
  // The buffers are allocated after the command, as OpenMAX asks: the move to Idle is pending
  // until every enabled port has its buffers.
  OMX_SendCommand(s.h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
  OMX_AllocateBuffer(s.h, &s.audio, 0, nullptr, 64);
  if (withVideo) OMX_AllocateBuffer(s.h, &s.video, 1, nullptr, 64);
  OMX_AllocateBuffer(s.h, &s.clock, 2, nullptr, 64);
  log->Label(s.audio, "A");
  log->Label(s.video, "V");
  log->Label(s.clock, "C");
  OMX_SendCommand(s.h, OMX_CommandStateSet, OMX_StateExecuting, nullptr);
  // Drops the events of the start, so a test compares only what its own calls cause.
  log->Clear();
  return s;
}

void Stop(Session& s) {
  OMX_SendCommand(s.h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
  // The same rule in reverse: Loaded is requested first, and the move completes once the buffers
  // are freed. The state is therefore read only after the last of them is gone.
  OMX_SendCommand(s.h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
  OMX_FreeBuffer(s.h, 0, s.audio);
  if (s.video != nullptr) OMX_FreeBuffer(s.h, 1, s.video);
  OMX_FreeBuffer(s.h, 2, s.clock);
  OMX_STATETYPE st;
  OMX_GetState(s.h, &st);
  EXPECT_EQ(OMX_StateLoaded, st);
  OMX_COMP_(s.h)->ComponentDeInit(s.h);
  OMX_OSAL_Free(s.h);
}

// "A 20 0x12": port, time stamp in ms and flags of each buffer returned.
std::string Delivered(OMX_BUFFERHEADERTYPE* hdr) {
  char text[64];
  // The time stamp is cut to whole milliseconds, and any port other than 0 is written as V. In the
  // flags 0x1 is end of stream, 0x2 start time, 0x4 decode only and 0x10 end of frame, so 0x12 is
  // a whole frame that starts the clock.
  std::snprintf(text, sizeof text, "%s %lld 0x%x len %u", hdr->nOutputPortIndex == 0 ? "A" : "V",
                static_cast<long long>(hdr->nTimeStamp / 1000), hdr->nFlags, hdr->nFilledLen);
  return text;
}

// Hands each port's buffer back as soon as it returns, until both
// delivered end of stream (or nothing moves any more).
Lines RunToEnd(Session& s, CallbackLog& log) {
  Lines out;
  OMX_FillThisBuffer(s.h, s.audio);
  if (s.video != nullptr) OMX_FillThisBuffer(s.h, s.video);
  size_t seen = 0;
  // A missing video port counts as ended from the start, otherwise audio-only content could never
  // satisfy both conditions.
  bool audioEnd = false, videoEnd = s.video == nullptr;
  // Runs on only while the log has entries not yet looked at, so it counts on a refilled buffer
  // being returned before OMX_FillThisBuffer comes back. The guard bounds a reader that never
  // ends.
  for (int guard = 0; guard < 50 && !(audioEnd && videoEnd) && seen < log.filled.size(); ++guard) {
    while (seen < log.filled.size()) {
      OMX_BUFFERHEADERTYPE* hdr = log.filled[seen++];
      out.push_back(Delivered(hdr));
      bool end = (hdr->nFlags & OMX_BUFFERFLAG_EOS) != 0;
      (hdr == s.audio ? audioEnd : videoEnd) = end;
      // A buffer that brought the end of stream stays with the client, so each port ends once.
      if (!end) OMX_FillThisBuffer(s.h, hdr);
    }
  }
  return out;
}

TEST(ContainerDemuxer, EndOfStreamOnAVideoFrameReachesTheAudioPortToo) {
  RunInKernel([] {
    KitCounts before = KitCountsNow();
    Script script;
    script.frames = {{0, 0, 8}, {1, 0, 16}, {0, 20000, 8}, {1, 33000, 16}};
    CallbackLog log;
    Session s = Start(&script, &log);
    EXPECT_EQ((Lines{"A 0 0x12 len 8", "V 0 0x12 len 16", "A 20 0x10 len 8", "V 33 0x11 len 16",
                     "A 20 0x1 len 0"}),
              RunToEnd(s, log));
    // The audio port's end marker is an empty buffer with only the end
    // flag: its first buffer went out long ago.
    EXPECT_EQ((Lines{"BufferFlag(1, 17)", "BufferFlag(0, 1)"}), [&] {
      // Picks the flag events out of the log. 17 is 0x11, end of frame plus end of stream on the
      // last video frame; the audio port reports 1, the end of stream alone.
      Lines flags;
      for (const std::string& l : log.Lines())
        if (l.rfind("BufferFlag", 0) == 0) flags.push_back(l);
      return flags;
    }());
    Stop(s);
    // One detection on opening and one close on stopping, with no seek in between.
    EXPECT_EQ((Lines{"detect", "close"}), script.calls);
    ExpectNoLeaks(before);
  });
}

TEST(ContainerDemuxer, AudioOnlyContentNeedsNoVideoBuffer) {
  RunInKernel([] {
    Script script;
    script.frames = {{0, 0, 8}, {0, 26000, 8}};
    CallbackLog log;
    Session s = Start(&script, &log, false);
    EXPECT_EQ((Lines{"A 0 0x12 len 8", "A 26 0x11 len 8"}), RunToEnd(s, log));
    Stop(s);
  });
}

struct SeekCase {
  OMX_TIME_SEEKMODETYPE mode;
  Lines delivered;
};

// After a seek to 10 s, accurate mode decodes up to the target without
// showing it; fast mode starts at the first frame found.
TEST(ContainerDemuxer, SeekModesMarkTheFirstBuffersAfterASeek) {
  // Accurate mode sets 0x4, decode only, on 9500 and 9800 and keeps the start time flag for the
  // frame at the target. Fast mode puts the start time flag on 9500 and marks nothing as decode
  // only. The frame at 9000 is missing from both, as the Seek hook passes over it.
  const SeekCase cases[] = {
      {OMX_TIME_SeekModeAccurate,
       {"A 9500 0x14 len 8", "A 9800 0x14 len 8", "A 10000 0x12 len 8", "A 10200 0x11 len 8"}},
      {OMX_TIME_SeekModeFast,
       {"A 9500 0x12 len 8", "A 9800 0x10 len 8", "A 10000 0x10 len 8", "A 10200 0x11 len 8"}},
  };
  RunInKernel([&] {
    for (const SeekCase& c : cases) {
      Script script;
      script.frames = {
          {0, 9000000, 8}, {0, 9500000, 8}, {0, 9800000, 8}, {0, 10000000, 8}, {0, 10200000, 8}};
      CallbackLog log;
      Session s = Start(&script, &log, false);
      OMX_TIME_CONFIG_SEEKMODETYPE mode = {sizeof mode, {}, c.mode};
      EXPECT_EQ(OMX_ErrorNone, OMX_SetConfig(s.h, OMX_IndexConfigTimeSeekMode, &mode));
      OMX_TIME_CONFIG_TIMESTAMPTYPE pos = {sizeof pos, {}, OMX_ALL, 10000000};
      EXPECT_EQ(OMX_ErrorNone, OMX_SetConfig(s.h, OMX_IndexConfigTimePosition, &pos));
      EXPECT_EQ(c.delivered, RunToEnd(s, log)) << c.mode;
      // The position read back is the stamp of the last frame delivered, not the target of the
      // seek.
      OMX_GetConfig(s.h, OMX_IndexConfigTimePosition, &pos);
      EXPECT_EQ(10200000, pos.nTimestamp);
      Stop(s);
    }
  });
}

// A position set outside Executing and Pause changes nothing; a failing
// seek hook's error reaches the caller.
TEST(ContainerDemuxer, PositionIsSetOnlyWhileRunning) {
  RunInKernel([] {
    Script script;
    CallbackLog log;
    OMX_HANDLETYPE h = MakeReader(&script, &log);
    OMX_TIME_CONFIG_TIMESTAMPTYPE pos = {sizeof pos, {}, 0, 5000000};
    EXPECT_EQ(OMX_ErrorNone, OMX_SetConfig(h, OMX_IndexConfigTimePosition, &pos));
    // The call above succeeded, yet no hook was reached: the reader is still in Loaded.
    EXPECT_EQ(Lines{}, script.calls);
    // The port index is checked even when the position would be ignored.
    pos.nPortIndex = 3;
    EXPECT_EQ(OMX_ErrorBadPortIndex, OMX_SetConfig(h, OMX_IndexConfigTimePosition, &pos));
    OMX_COMP_(h)->ComponentDeInit(h);
    OMX_OSAL_Free(h);
    Session s = Start(&script, &log, false);
    // Set only once the reader runs and cleared before Stop, so that the seek alone meets the
    // error.
    script.failNext = OMX_ErrorStreamCorrupt;
    pos.nPortIndex = OMX_ALL;
    EXPECT_EQ(OMX_ErrorStreamCorrupt, OMX_SetConfig(s.h, OMX_IndexConfigTimePosition, &pos));
    script.failNext = OMX_ErrorNone;
    Stop(s);
  });
}

// A frame in three pieces fills one buffer, returned only with the last.
TEST(ContainerDemuxer, FrameInPiecesIsGatheredIntoOneBuffer) {
  RunInKernel([] {
    Script script;
    script.frames = {{0, 0, 30, 3}, {0, 40000, 6}};
    CallbackLog log;
    Session s = Start(&script, &log, false);
    EXPECT_EQ((Lines{"A 0 0x12 len 30", "A 40 0x11 len 6"}), RunToEnd(s, log));
    Stop(s);
  });
}

// A reader error returns the buffer in hand unfilled and reports it.
TEST(ContainerDemuxer, ReaderErrorReturnsTheBufferAndReportsIt) {
  RunInKernel([] {
    Script script;
    script.frames = {{0, 0, 8}};
    // Can be set before Start because Detect does not look at it; the first call of Next is what
    // fails.
    script.failNext = OMX_ErrorStreamCorrupt;
    CallbackLog log;
    Session s = Start(&script, &log, false);
    OMX_FillThisBuffer(s.h, s.audio);
    EXPECT_EQ((Lines{"Error(StreamCorrupt, 0)"}), log.Lines());  // no buffer was in hand yet
    script.failNext = OMX_ErrorNone;
    Stop(s);
  });
}

TEST(ContainerDemuxer, ClockPortBufferComesBackWithAnError) {
  RunInKernel([] {
    Script script;
    CallbackLog log;
    Session s = Start(&script, &log, false);
    OMX_EmptyThisBuffer(s.h, s.clock);
    EXPECT_EQ((Lines{"EmptyBufferDone(C)", "Error(Undefined, 0)"}), log.Lines());
    Stop(s);
  });
}

struct ExtraCase {
  OMX_U32 alloc;
  OMX_U32 filled;
  OMX_ERRORTYPE result;
};

TEST(ContainerDemuxer, ExtraDataGoesAfterTheAlignedPayloadWhenItFits) {
  const size_t record = sizeof(OMX_OTHER_EXTRADATATYPE);
  const ExtraCase cases[] = {
      {static_cast<OMX_U32>(8 + record), 5, OMX_ErrorNone},           // 5 -> 8, then the record
      {static_cast<OMX_U32>(8 + record - 1), 5, OMX_ErrorUnderflow},  // one byte short
  };
  for (const ExtraCase& c : cases) {
    // The 0xEE pattern shows which bytes the call wrote and, in the failing case, that it wrote
    // none.
    std::vector<OMX_U8> data(c.alloc, 0xEE);
    OMX_BUFFERHEADERTYPE hdr{};
    hdr.pBuffer = data.data();
    hdr.nAllocLen = c.alloc;
    hdr.nFilledLen = c.filled;
    hdr.nOutputPortIndex = 1;
    // Needs no component, only the header: type 2 with no data. Five payload bytes round up to 8,
    // so the record starts at offset 8 and has to end within nAllocLen.
    EXPECT_EQ(c.result, SVXContainerDemuxerFillExtraData(&hdr, 2, 0, nullptr));
    if (c.result != OMX_ErrorNone) {
      EXPECT_EQ(0u, hdr.nFlags);
      EXPECT_EQ(std::vector<OMX_U8>(c.alloc, 0xEE), data);
      continue;
    }
    EXPECT_EQ(OMX_BUFFERFLAG_EXTRADATA, hdr.nFlags);
    OMX_OTHER_EXTRADATATYPE extra;
    std::memcpy(&extra, data.data() + 8, record);
    EXPECT_EQ(1u, extra.nPortIndex);
    EXPECT_EQ(2u, static_cast<OMX_U32>(extra.eType));
    EXPECT_EQ(0u, extra.nDataSize);
    EXPECT_EQ(0xEEEEEEEEu, extra.nSize);  // not written
  }
}

TEST(ContainerDemuxer, ParametersOfTheThreePorts) {
  RunInKernel([] {
    Script script;
    script.flags = OMX_CONTENT_UNSUPPORTED_AUDIO_CODEC;
    CallbackLog log;
    OMX_HANDLETYPE h = MakeReader(&script, &log);
    OMX_PORT_PARAM_TYPE ports{};
    OMX_GetParameter(h, OMX_IndexParamVideoInit, &ports);
    EXPECT_EQ(1u, ports.nPorts);
    EXPECT_EQ(1u, ports.nStartPortNumber);
    OMX_PARAM_PORTDEFINITIONTYPE def{};
    def.nPortIndex = 2;
    EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamPortDefinition, &def));
    EXPECT_EQ(OMX_DirInput, def.eDir);
    EXPECT_EQ(OMX_PortDomainOther, def.eDomain);
    EXPECT_EQ(1u, def.nBufferCountActual);
    OMX_AUDIO_PARAM_PORTFORMATTYPE af = {sizeof af, {}, 0, 0, OMX_AUDIO_CodingMP3};
    EXPECT_EQ(OMX_ErrorBadParameter, OMX_SetParameter(h, OMX_IndexParamAudioPortFormat, &af));
    af.eEncoding = OMX_AUDIO_CodingUnused;  // the port's own format
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamAudioPortFormat, &af));
    af.nIndex = 1;
    EXPECT_EQ(OMX_ErrorNoMore, OMX_GetParameter(h, OMX_IndexParamAudioPortFormat, &af));
    // nIndex is still 1 here, so the answer also shows that the port is checked before the index.
    af.nPortIndex = 1;
    EXPECT_EQ(OMX_ErrorBadPortIndex, OMX_GetParameter(h, OMX_IndexParamAudioPortFormat, &af));
    OMX_PARAM_CONTENTURITYPE uri{};
    uri.nSize = sizeof uri;
    std::strcpy(reinterpret_cast<char*>(uri.contentURI), "file:///a/song.mp3");
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamContentURI, &uri));
    OMX_PARAM_CONTENTURITYPE back{};
    OMX_GetParameter(h, OMX_IndexParamContentURI, &back);
    EXPECT_STREQ("file:///a/song.mp3", reinterpret_cast<char*>(back.contentURI));
    OMX_CONFIG_CONTENTSUPPORTINFOZV info{};
    info.nPortIndex = OMX_ALL;
    EXPECT_EQ(OMX_ErrorNone, OMX_GetConfig(h, OMX_IndexConfigContentSupportInfo, &info));
    EXPECT_EQ(static_cast<OMX_U32>(OMX_CONTENT_UNSUPPORTED_AUDIO_CODEC), info.nFlag);
    EXPECT_EQ(0x4D5033u, info.audio.nCodec);
    // No buffers are allocated, so this move never completes; the request alone is enough to lock
    // the URI.
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    EXPECT_EQ(OMX_ErrorIncorrectStateOperation,
              OMX_SetParameter(h, OMX_IndexParamContentURI, &uri));  // the move to Idle began
    OMX_COMP_(h)->ComponentDeInit(h);
    OMX_OSAL_Free(h);
  });
}

}  // namespace
