// The player's playback clock (SVXPlayer.h): the clock's ports used as
// timers, its configuration for a start or seek, decoded frames parked
// with it until their media time, the completion of seeks and resumes by
// the clock, the renderers' input and their returned buffers with the end
// of stream, looping and position reports.
//
// A decoded frame goes to the clock with a media-time request whose client
// value is the frame, so that the fulfilment names it whichever clock
// buffer carries it; the frame that reports the start time is remembered
// per port for the same reason. Audio is released 200 ms, video 1 ms ahead
// of its media time.
//
// Everything runs on the "SVXPlayer" task.
//
// Relies on the player's graph operations, the clock component and the OS
// layer.
#include <cstring>

#include "OMX_Other.h"
#include "SVXPlayerInternal.h"

namespace {

constexpr OMX_TICKS kAudioLead = 200000;
constexpr OMX_U32 kReportMs = 100;
// The port numbers serve in three places: as the clock's ports, as the index into
// trans.pStartFrame, and as the wait mask bits of SVXPlayerClockConfig (port 0 is 0x1, port 1 is
// 0x2). They have to change together.
constexpr OMX_U32 kAudioClockPort = 0;
constexpr OMX_TICKS kVideoLead = 1000;
constexpr OMX_U32 kVideoClockPort = 1;

SVXPlayerCompRecord* Comp(SVXPlayerData_t* p, OMX_U8 slot) { return SVXPlayerComp(p, slot); }
bool Stopping(const SVXPlayerData_t* p) { return SVXPlayerStopping(p); }

OMX_TIME_MEDIATIMETYPE* MediaTime(OMX_BUFFERHEADERTYPE* hdr) {
  // A clock buffer's data is itself the media time record, so it is read and written in place and
  // no copy is kept. Its contents hold until the buffer goes back to the clock.
  return reinterpret_cast<OMX_TIME_MEDIATIMETYPE*>(hdr->pBuffer);
}

// A clock buffer of the port that the clock does not hold.
SVXPlayerHdrItem* FreeClockBuffer(SVXPlayerCompRecord* clock, OMX_U32 port) {
  // Items without a header are passed over: they are not registered with the clock, or their
  // buffers were freed on the way to Loaded. For a clock buffer bWithClock is set in ClockOutput
  // and cleared when the buffer comes back in sPlayerClockFillBufferDone.
  for (SVXPlayerHdrItem* item = clock->fHdrList; item != nullptr; item = item->next)
    if (item->port != nullptr && item->port->nPortIndex == port && item->pHeader != nullptr &&
        !item->physBuf->bWithClock)
      return item;
  return nullptr;
}

// Whether every stream the graph plays has ended.
bool Ended(const SVXPlayerData_t* p) {
  const SVXPlayerDataTrans& t = p->trans;
  // A missing stream must not be waited for. With sound alone bAudioEnded decides, without sound
  // bVideoEnded does, and with both streams one that has ended is not enough.
  if (!t.bHasAudio) return t.bVideoEnded != 0;
  if (t.bHasVideo) return t.bAudioEnded && t.bVideoEnded;
  return t.bAudioEnded != 0;
}

bool Seekable(SVXPlayerData_t* p) {
  SVXPlayerCompRecord* demux = Comp(p, SVX_PLAYER_SLOT_DEMUX);
  if (demux == nullptr) return false;
  OMX_PARAM_SEEKABLETYPEZV s{};
  s.nSize = sizeof s;
  // A demuxer that fails the query counts as not seekable, so StreamEnded then stops at the end
  // instead of looping.
  return OMX_GetParameter(demux->fHandle, OMX_IndexParamSeekable, &s) == OMX_ErrorNone &&
         s.bSeekable;
}

OMX_ERRORTYPE Render(SVXPlayerData_t* p, SVXPlayerCompRecord* render, SVXPlayerHdrItem* frame) {
  SVXPlayerPhyBuf* buf = frame->physBuf;
  // The decoder's output header and the renderer's input header describe the same physical buffer.
  // Nothing of the sound itself is moved here: the header's details are carried over and the
  // renderer is given its own header.
  SVXPlayerHdrItem* in = buf->fInBufHdrItem;
  // Without a renderer header the frame is left as it is, still returned and marked 2, so that a
  // later SVXPlayerAudioRenderInput() with a null frame finds it again.
  if (in == nullptr || in->pHeader == nullptr) return OMX_ErrorNone;
  SVXCommonCopyInfo(frame->pHeader, in->pHeader);
  buf->state = SVX_PLAYER_BUF_WITH_CONSUMER;
  buf->holder = SVX_PLAYER_HOLDER_AUDIO_RENDER;
  buf->bWithClock = 0;
  OMX_OSAL_Trace(0, "\r\n Rendering data\r\n");
  (void)p;
  return OMX_EmptyThisBuffer(render->fHandle, in->pHeader);
}

}  // namespace

// Allocates as many buffers as the clock port asks for and registers each with OMX_UseBuffer. The
// port must already have a record in fPortList. On a failure halfway the buffers made so far stay
// in the player's lists and go with the graph's clean-up.
OMX_ERRORTYPE SVXPlayerClockPopulatePort(SVXPlayerData_t* p, OMX_U32 port) {
  SVXPlayerCompRecord* clock = Comp(p, SVX_PLAYER_SLOT_CLOCK);
  if (clock == nullptr) return OMX_ErrorDynamicResourcesUnavailable;
  OMX_PARAM_PORTDEFINITIONTYPE def{};
  def.nSize = sizeof def;
  def.nPortIndex = port;
  OMX_ERRORTYPE err = OMX_GetParameter(clock->fHandle, OMX_IndexParamPortDefinition, &def);
  if (err != OMX_ErrorNone) return err;
  SVXCommonPortInfo* rec = nullptr;
  for (SVXCommonPortInfo* r = clock->fPortList; r != nullptr; r = r->next)
    if (r->nPortIndex == port) rec = r;
  if (rec == nullptr) return OMX_ErrorBadPortIndex;
  for (OMX_U32 i = 0; i < def.nBufferCountActual; ++i) {
    SVXPlayerPhyBuf* buf =
        SVXPlayerAppendPhyBufItem(&p->fPhyBufList, SVX_PLAYER_BUF_CLOCK, def.nBufferSize);
    if (buf == nullptr) return OMX_ErrorInsufficientResources;
    buf->holder = SVX_PLAYER_HOLDER_CLOCK;
    SVXPlayerHdrItem* item = SVXPlayerHdrQueueAppend(&clock->fHdrList, buf, rec);
    if (item == nullptr) return OMX_ErrorInsufficientResources;
    // The item is passed as the application pointer. sPlayerClockFillBufferDone reads it back from
    // pAppPrivate to find the buffer and its port.
    err = OMX_UseBuffer(clock->fHandle, &item->pHeader, port, item, buf->nSize, buf->pData);
    if (err != OMX_ErrorNone) return err;
  }
  return OMX_ErrorNone;
}

// Can be called repeatedly while the graph comes up. As long as the clock's buffers or the demuxer
// are not ready it returns without an error and leaves fClockSetup set, so a later call does the
// work; after success further calls do nothing until fClockSetup is set again.
OMX_ERRORTYPE SVXPlayerClockConfig(SVXPlayerData_t* p) {
  SVXPlayerCompRecord* clock = Comp(p, SVX_PLAYER_SLOT_CLOCK);
  SVXPlayerCompRecord* demux = Comp(p, SVX_PLAYER_SLOT_DEMUX);
  if (clock == nullptr) return OMX_ErrorNone;
  if (clock->fClockSetup == 0) {
    OMX_OSAL_Trace(0, "\r\n SVXPlayerClockConfig() - clock running already\r\n");
    return OMX_ErrorNone;
  }
  if (SVXPlayerHdrQueueSearch(clock->fHdrList, 1, SVX_PLAYER_BUF_CLOCK) == nullptr) {
    OMX_OSAL_Trace(0, "\r\n SVXPlayerClockConfig() - clock not ready yet\r\n");
    return OMX_ErrorNone;
  }
  if (demux == nullptr ||
      (demux->fCompState != OMX_StateExecuting && demux->fCompState != OMX_StatePause)) {
    OMX_OSAL_Trace(0, "\r\n SVXPlayerClockConfig() - demux not ready yet\r\n");
    return OMX_ErrorNone;
  }
  // An extraction's start wins, then a seek target, then the start time of the request. A seek
  // target of 0 looks like no target and falls through to fStartTime.
  OMX_U32 start = p->fExtractEnabled ? p->fExtractStart
                  : p->fSeekTarget   ? p->fSeekTarget
                                     : p->start.fStartTime;
  // Cleared so that the start time counts once. A file started at 5000 ms is positioned there the
  // first time; when it loops, the seek target is 0 and the choice above falls through to
  // fStartTime, which must then be 0 and not 5000.
  p->start.fStartTime = 0;
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n SVXPlayerClockConfig() - startTime ==%d \r\n", start);
  // Milliseconds become the microseconds of OMX ticks: 5000 gives 5000000. The cast comes before
  // the multiplication because a 32-bit product would overflow beyond 4294967 ms, about 71
  // minutes.
  OMX_TIME_CONFIG_TIMESTAMPTYPE pos = {
      sizeof pos, {}, OMX_ALL, static_cast<OMX_TICKS>(start) * 1000};
  OMX_ERRORTYPE err = OMX_SetConfig(demux->fHandle, OMX_IndexConfigTimePosition, &pos);
  if (err != OMX_ErrorNone) return err;
  // Nothing has moved yet at a start; a seek throws away what was on its way.
  if (p->fReqType == SVX_PLAYER_REQ_SEEK) {
    // The demuxer has its new position before the old data is flushed, so what it delivers from
    // here on belongs to the target.
    err = SVXPlayerFlushAllDataBuffer(p);
    if (err != OMX_ErrorNone) return err;
    SVXPlayerRewindDataTrans(p);
  }
  // The clock leaves its waiting state once the ports in this mask have reported a start time,
  // which ClockOutput does with the first frame of a stream. Sound and picture give 0x3. A bit for
  // a stream that delivers nothing, such as the picture during an extraction, would keep the clock
  // waiting for good.
  OMX_U32 mask = 0;
  if (p->trans.bHasAudio) {
    mask |= 0x1;
    p->trans.bAudioStarted = 0;
  }
  if (p->trans.bHasVideo && !p->fExtractEnabled) {
    mask |= 0x2;
    p->trans.bVideoStarted = 0;
  }
  OMX_TIME_CONFIG_CLOCKSTATETYPE state = {
      sizeof state, {}, OMX_TIME_ClockStateWaitingForStartTime, 0, 0, mask};
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVXPlayerClockConfig() set clock to waiting state\r\n");
  err = OMX_SetConfig(clock->fHandle, OMX_IndexConfigTimeClockState, &state);
  if (err != OMX_ErrorNone) return err;
  OMX_TIME_CONFIG_SEEKMODETYPE mode = {sizeof mode, {}, OMX_TIME_SeekModeFast};
  err = OMX_SetConfig(demux->fHandle, OMX_IndexConfigTimeSeekMode, &mode);
  if (err != OMX_ErrorNone) return err;
  // Cleared last, so that a failure in a step above leaves the set-up still to be done.
  clock->fClockSetup = 0;
  return OMX_ErrorNone;
}

namespace {

// Parks a decoded frame of a stream (or, with null, the first returned
// one) with the clock until its media time.
OMX_ERRORTYPE ClockOutput(SVXPlayerData_t* p, SVXPlayerHdrItem* frame, bool video) {
  const OMX_U32 clockPort = video ? kVideoClockPort : kAudioClockPort;
  const OMX_TICKS lead = video ? kVideoLead : kAudioLead;
  // Taken by reference, because the flag is cleared below once the start time has been reported
  // for this stream.
  OMX_U8& forceStart = video ? p->trans.bForceVideoStart : p->trans.bForceAudioStart;
  SVXPlayerCompRecord* clock = Comp(p, SVX_PLAYER_SLOT_CLOCK);
  // A frame turned away here keeps its returned state and a bWithClock of 0. That is what the
  // search below looks for, so a later call with a null frame can still park it.
  if (clock == nullptr || clock->fCompState != OMX_StateExecuting || Stopping(p) ||
      p->fNextReq == SVX_PLAYER_REQ_RESTORE_PAUSE || p->fReqType == SVX_PLAYER_REQ_PAUSE) {
    OMX_OSAL_Trace(0, video
                          ? "\r\n SVXPlayerClockVideoOutput() - can not do output right now \r\n"
                          : "\r\n SVXPlayerClockAudioOutput() - can not do output right now \r\n");
    return OMX_ErrorNone;
  }
  SVXPlayerCompRecord* render =
      Comp(p, video ? SVX_PLAYER_SLOT_VIDEO_RENDER : SVX_PLAYER_SLOT_AUDIO_RENDER);
  // A missing renderer does not hold the frame back, since playback without display still runs by
  // the clock. One that exists but is not Executing does.
  if (render != nullptr && render->fCompState != OMX_StateExecuting) {
    OMX_OSAL_Trace(0, video ? "SVXPlayerClockVideoOutput() - can not output right now: video "
                              "render is not ready yet\r\n"
                            : "SVXPlayerClockAudioOutput() - can not output right now: audio "
                              "render is not ready yet\r\n");
    return OMX_ErrorNone;
  }
  SVXPlayerHdrItem* cbuf = FreeClockBuffer(clock, clockPort);
  // Frames dropped by a change of frame size still hold clock buffers: the
  // frame waits until one of them comes back.
  if (cbuf == nullptr && video && p->trans.nClockOrphans > 0) return OMX_ErrorNone;
  if (cbuf == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   video ? "[Clock] No buffer available\r\n"
                         : "SVXPlayerClockAudioOutput: clock audio port buffer is NULL\r\n");
    return OMX_ErrorDynamicResourcesUnavailable;
  }
  if (frame == nullptr) {
    SVXPlayerCompRecord* dec =
        Comp(p, video ? SVX_PLAYER_SLOT_VIDEO_DECODER : SVX_PLAYER_SLOT_AUDIO_DECODER);
    // Sound takes the first frame returned; a picture the earliest one (a
    // picture of time 0 at once), since the list keeps the decoder's
    // buffers in their own order, not in the order of their times.
    for (SVXPlayerHdrItem* item = dec != nullptr ? dec->fHdrList : nullptr; item != nullptr;
         item = item->next) {
      // Candidates are buffers of an enabled output port (direction 1) that the decoder has
      // returned and that are neither parked nor already due.
      if (item->port == nullptr || item->port->direction != 1 ||
          item->port->state != SVX_PLAYER_PORT_ENABLED || item->pHeader == nullptr ||
          item->physBuf->state != SVX_PLAYER_BUF_RETURNED || item->physBuf->bWithClock != 0)
        continue;
      // With pictures of 80000, 40000 and 120000 in the list, the one of 40000 is taken. For sound
      // the loop ends at its first candidate, whatever its time.
      if (frame == nullptr || item->pHeader->nTimeStamp < frame->pHeader->nTimeStamp) frame = item;
      if (!video || item->pHeader->nTimeStamp == 0) break;
    }
    if (frame == nullptr) return OMX_ErrorNone;
  }
  if (frame->physBuf->bWithClock != 0) return OMX_ErrorNone;  // parked already
  OMX_BUFFERHEADERTYPE* fh = frame->pHeader;
  // For a frame bWithClock has three values: 0 when the clock has nothing to do with it, 1 while
  // it is parked, and 2 when its time has come but the renderer has not taken it yet.
  frame->physBuf->bWithClock = 1;
  OMX_OSAL_Trace(0, "SVXPlayerClockAudioOutput: timestamp = %d \r\n",
                 static_cast<int>(fh->nTimeStamp / 1000));
  // An extraction asks for time 0 whatever the frame's own time is, so its frames do not wait for
  // their place in the file.
  OMX_TICKS t = p->fExtractEnabled ? 0 : fh->nTimeStamp;
  OMX_TIME_MEDIATIMETYPE* mt = MediaTime(cbuf->pHeader);
  cbuf->pHeader->pPlatformPrivate = frame;
  cbuf->physBuf->bWithClock = 1;
  // The first frame of a stream reports its time as the port's start time instead of asking for a
  // media time. The clock answers with a state change, which carries no client value; pStartFrame
  // is how the frame is found again.
  if ((fh->nFlags & OMX_BUFFERFLAG_STARTTIME) || forceStart) {
    forceStart = 0;
    p->trans.pStartFrame[clockPort] = frame;
    mt->eUpdateType = OMX_TIME_UpdateClockStateChanged;
    // The clock gets the buffer before the start time. The report may be the last one the clock
    // waits for, and it then needs a buffer of this port to announce that it runs.
    OMX_ERRORTYPE err = OMX_FillThisBuffer(clock->fHandle, cbuf->pHeader);
    if (err != OMX_ErrorNone) return err;
    OMX_TIME_CONFIG_TIMESTAMPTYPE st = {sizeof st, {}, clockPort, t};
    OMX_OSAL_Trace(0,
                   video ? "Video Clock Req StartTime %d\r\n" : "Audio Clock Req StartTime %d\r\n",
                   static_cast<int>(t / 1000));
    return OMX_SetConfig(clock->fHandle, OMX_IndexConfigTimeClientStartTime, &st);
  }
  // The last two fields are the frame's time and how far ahead of it the clock is to answer. For a
  // time of 1000000, sound is released when the clock reads 800000 and a picture when it reads
  // 999000.
  OMX_TIME_CONFIG_MEDIATIMEREQUESTTYPE req = {sizeof req, {}, clockPort, frame, t, lead};
  if (video)
    OMX_OSAL_Trace(0, "Video Clock Req (T %d Off 0x%x-%x) \r\n", static_cast<int>(t / 1000), 0u,
                   static_cast<unsigned>(lead));
  else
    OMX_OSAL_Trace(0, "Audio Clock Req (T %d Off 0x%x-%x Ptr 0x%x) \r\n",
                   static_cast<int>(t / 1000), 0u, static_cast<unsigned>(lead),
                   static_cast<unsigned>(reinterpret_cast<uintptr_t>(frame)));
  OMX_ERRORTYPE err = OMX_SetConfig(clock->fHandle, OMX_IndexConfigTimeMediaTimeRequest, &req);
  if (err != OMX_ErrorNone) {
    // A refused request parks nothing. Both marks are taken back, so the frame can be offered
    // again and the clock buffer counts as free.
    frame->physBuf->bWithClock = 0;
    cbuf->physBuf->bWithClock = 0;
    return err;
  }
  mt->eUpdateType = OMX_TIME_UpdateRequestFulfillment;
  return OMX_FillThisBuffer(clock->fHandle, cbuf->pHeader);
}

}  // namespace

OMX_ERRORTYPE SVXPlayerClockAudioOutput(SVXPlayerData_t* p, SVXPlayerHdrItem* frame) {
  return ClockOutput(p, frame, false);
}

OMX_ERRORTYPE SVXPlayerClockVideoOutput(SVXPlayerData_t* p, SVXPlayerHdrItem* frame) {
  return ClockOutput(p, frame, true);
}

// Handles a buffer coming back from the clock. It may complete a seek or a resume first, and then
// passes the frame that the update stands for to its renderer, or straight back to the decoder
// when nothing is displayed.
OMX_ERRORTYPE sPlayerClockFillBufferDone(OMX_HANDLETYPE, SVXPlayerData_t* p,
                                         OMX_BUFFERHEADERTYPE* hdr) {
  auto* citem = static_cast<SVXPlayerHdrItem*>(hdr->pAppPrivate);
  // Done before the check for a stop, so that FreeClockBuffer sees the buffer as free even when
  // its update is ignored.
  citem->physBuf->bWithClock = 0;
  citem->physBuf->state = SVX_PLAYER_BUF_RETURNED;
  if (Stopping(p)) return OMX_ErrorNone;
  OMX_TIME_MEDIATIMETYPE* mt = MediaTime(hdr);
  OMX_TIME_UPDATETYPE kind = mt->eUpdateType;
  bool ended = Ended(p);
  if (p->fReqType == SVX_PLAYER_REQ_SEEK) {
    // A seek is over when the clock reports its change of state, that is, when it has its start
    // times and runs. When the streams have already ended no new start frame can be counted on, so
    // the next buffer of whatever kind ends the seek.
    if (ended || kind == OMX_TIME_UpdateClockStateChanged) {
      if (ended)
        OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                       "\r\n ClockFillBufferDone(): start running  from clock for seek in "
                       "finish\r\n");
      OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                     "\r\n ClockFillBufferDone(): start running  from clock for seek\r\n");
      // The state is set first because SVXPlayerCheckCurReq completes a seek or a resume in
      // RUNNING and otherwise returns without doing anything.
      p->fState = SVX_PLAYER_RUNNING;
      SVXPlayerCheckCurReq(p);
    }
  } else if (p->fReqType == SVX_PLAYER_REQ_RESUME) {
    // The first fulfilled request shows that media time moves again. SVXPlayerCompStateChanged can
    // complete the resume as well; whichever comes first clears fReqType, so the client is told
    // once.
    if (ended || kind == OMX_TIME_UpdateRequestFulfillment) {
      if (ended)
        OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                       "\r\n ClockFillBufferDone(): start running  from clock for resume in "
                       "finish\r\n");
      OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                     "\r\n ClockFillBufferDone(): start running  from clock for resume \r\n");
      p->fState = SVX_PLAYER_RUNNING;
      SVXPlayerCheckCurReq(p);
    }
  }
  // A change of scale concerns the clock itself and stands for no frame.
  if (kind == OMX_TIME_UpdateScaleChanged) return OMX_ErrorNone;
  SVXPlayerHdrItem* frame = nullptr;
  OMX_U32 port = citem->port != nullptr ? citem->port->nPortIndex : 0;
  // The bound keeps the index inside the two start frames. The entry is emptied on use, so another
  // state change on the port does not deliver the same frame twice.
  if (kind == OMX_TIME_UpdateClockStateChanged && port < 2) {
    frame = p->trans.pStartFrame[port];
    p->trans.pStartFrame[port] = nullptr;
  } else if (kind == OMX_TIME_UpdateRequestFulfillment) {
    frame = static_cast<SVXPlayerHdrItem*>(mt->nClientPrivate);
  }
  // A frame dropped while the clock held it (its decoder port was taken
  // down) is no longer there to show.
  if (frame == nullptr || !SVXPlayerIsLiveFrame(p, frame) || frame->physBuf->bWithClock != 1) {
    OMX_OSAL_Trace(0, "\r\n ClockFillBufferDone(): decoderBufItem empty \r\n");
    // The buffer of a dropped frame is free for the next one waiting.
    if (port == kVideoClockPort && p->trans.nClockOrphans > 0) {
      // ClockOutput lets a picture wait without an error while orphans are counted and no buffer
      // is free. With two orphans, each of the two returns lowers the count and offers the freed
      // buffer to the earliest waiting picture.
      --p->trans.nClockOrphans;
      return SVXPlayerClockVideoOutput(p, nullptr);
    }
    return OMX_ErrorNone;
  }
  // A renderer that exists needs its own header for the buffer. With no renderer the frame goes
  // on, as the path without display below does not use that header.
  if (frame->physBuf->fInBufHdrItem == nullptr &&
      Comp(p, frame->physBuf->type == SVX_PLAYER_BUF_VIDEO
                  ? SVX_PLAYER_SLOT_VIDEO_RENDER
                  : SVX_PLAYER_SLOT_AUDIO_RENDER) != nullptr) {
    OMX_OSAL_Trace(0, "\r\n fInBufHdrItem==NULL, return \r\n");
    return OMX_ErrorNone;
  }
  frame->physBuf->bWithClock = 2;
  if (frame->physBuf->type == SVX_PLAYER_BUF_VIDEO) {
    OMX_OSAL_Trace(0, "Video Clock Ret (T %d Off 0x%x-%x WT %d)\r\n",
                   static_cast<int>(mt->nMediaTimestamp / 1000), 0u,
                   static_cast<unsigned>(mt->nOffset),
                   static_cast<int>(mt->nWallTimeAtMediaTime / 1000));
    // Without display no renderer returns the last buffer, so the end of the stream has to be
    // noticed here. Other pictures go back to the decoder as soon as their time has come, which
    // keeps the decoding at playback speed.
    if (!p->bNoDisplay) return SVXPlayerVideoRenderInput(p, frame);
    if (frame->pHeader->nFlags & OMX_BUFFERFLAG_EOS) {
      OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n in no display, send stop msg\r\n");
      return SVXCommonSendCommandMsg(p, SVX_PLAYER_INTERNAL_MSG_STOP, SVX_PLAYER_STOP_REQ_EOS, 0,
                                     nullptr);
    }
    frame->physBuf->state = SVX_PLAYER_BUF_FREE;
    frame->physBuf->bWithClock = 0;
    return SVXPlayerVideoDecoderOutput(p, frame->physBuf);
  }
  OMX_OSAL_Trace(0, "\r\n Audio Clock Ret (T %d Off 0x%x-%x Ptr 0x%x WT %d)\r\n",
                 static_cast<int>(mt->nMediaTimestamp / 1000), 0u,
                 static_cast<unsigned>(mt->nOffset),
                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(frame)),
                 static_cast<int>(mt->nWallTimeAtMediaTime / 1000));
  p->trans.bClockDeliveredAudio = 1;
  return SVXPlayerAudioRenderInput(p, frame);
}

// With a frame it hands over that one, with null it hands over the due ones (mark 2) in list
// order. When the renderer cannot take sound now, the call returns without an error and the frames
// keep their mark for the next null call.
OMX_ERRORTYPE SVXPlayerAudioRenderInput(SVXPlayerData_t* p, SVXPlayerHdrItem* frame) {
  SVXPlayerCompRecord* render = Comp(p, SVX_PLAYER_SLOT_AUDIO_RENDER);
  if (render == nullptr || p->fReqType == SVX_PLAYER_REQ_PAUSE) return OMX_ErrorNone;
  if (p->fNextReq == SVX_PLAYER_REQ_RESTORE_PAUSE) {
    OMX_OSAL_Trace(0,
                   "\r\n SVXPlayerAudioRenderInput() - next state is SVX_PLAYER_REQ_RESTORE_PAUSE, "
                   "do not rendering\r\n");
    return OMX_ErrorNone;
  }
  if (render->fCompState != OMX_StateExecuting || render->fInTrans) return OMX_ErrorNone;
  if (frame != nullptr) return Render(p, render, frame);
  SVXPlayerCompRecord* dec = Comp(p, SVX_PLAYER_SLOT_AUDIO_DECODER);
  for (SVXPlayerHdrItem* item = dec != nullptr ? dec->fHdrList : nullptr; item != nullptr;
       item = item->next) {
    if (item->port == nullptr || item->port->direction != 1 ||
        item->physBuf->state != SVX_PLAYER_BUF_RETURNED || item->physBuf->bWithClock != 2)
      continue;
    OMX_ERRORTYPE err = Render(p, render, item);
    if (err != OMX_ErrorNone) return err;
  }
  return OMX_ErrorNone;
}

namespace {

// The first picture the video decoder returned that nothing holds yet.
SVXPlayerHdrItem* FirstReadyPicture(SVXPlayerData_t* p) {
  SVXPlayerCompRecord* dec = Comp(p, SVX_PLAYER_SLOT_VIDEO_DECODER);
  for (SVXPlayerHdrItem* item = dec != nullptr ? dec->fHdrList : nullptr; item != nullptr;
       item = item->next)
    if (item->port != nullptr && item->port->direction == 1 && item->pHeader != nullptr &&
        item->physBuf->state == SVX_PLAYER_BUF_RETURNED && item->physBuf->bWithClock == 0)
      return item;
  return nullptr;
}

}  // namespace

// A picture ends in one of three ways: it goes to the renderer, it stays as it is for a renderer
// that is paused or coming back, or it is dropped and its buffer returns to the decoder.
OMX_ERRORTYPE SVXPlayerVideoRenderInput(SVXPlayerData_t* p, SVXPlayerHdrItem* frame) {
  SVXPlayerCompRecord* render = Comp(p, SVX_PLAYER_SLOT_VIDEO_RENDER);
  if (render == nullptr) return OMX_ErrorNone;
  // A browse shows its picture without the clock: one decoded before the
  // renderer could take it is handed over once the renderer is ready.
  if (frame == nullptr && p->start.fBrowse) frame = FirstReadyPicture(p);
  if (frame == nullptr) return OMX_ErrorNone;
  SVXPlayerHdrItem* in = frame->physBuf->fInBufHdrItem;
  // A frame due while the renderer pauses, is paused or is on its way
  // back waits for its return to Executing (SVXPlayerVideoRenderPending):
  // a paused display would keep every buffer it is given.
  const bool usable = in != nullptr && in->pHeader != nullptr;
  if (!usable || render->fInTrans || render->fCompState != OMX_StateExecuting) {
    // What counts is where the renderer is heading. On its way from Pause to Executing the picture
    // waits; on its way to Idle or Loaded it is dropped, since nothing would collect it.
    const bool waits = render->fCompState == OMX_StatePause ||
                       (render->fInTrans && (render->fCompDestState == OMX_StateExecuting ||
                                             render->fCompDestState == OMX_StatePause));
    // A browse keeps its picture in each of these cases, as there may be no next one to show.
    // FirstReadyPicture finds it again on the next call with null.
    if (p->start.fBrowse || (usable && waits)) return OMX_ErrorNone;
    // A renderer that cannot take it: the decoder gets the buffer back for
    // the next frame.
    OMX_OSAL_Trace(0, "\r\n Drop frame - \r\n");
    frame->physBuf->state = SVX_PLAYER_BUF_FREE;
    frame->physBuf->bWithClock = 0;
    return SVXPlayerVideoDecoderOutput(p, frame->physBuf);
  }
  SVXCommonCopyInfo(frame->pHeader, in->pHeader);
  frame->physBuf->state = SVX_PLAYER_BUF_WITH_CONSUMER;
  frame->physBuf->holder = SVX_PLAYER_HOLDER_VIDEO_RENDER;
  frame->physBuf->bWithClock = 0;
  // Remembers where the picture now given to the renderer starts, past the header's offset.
  render->fCurFrame = in->pHeader->pBuffer + in->pHeader->nOffset;
  render->fCurFrameLen = in->pHeader->nFilledLen;
  ++render->fFrameCount;
  return OMX_EmptyThisBuffer(render->fHandle, in->pHeader);
}

namespace {

// A renderer returned its end-of-stream buffer. Once the other stream
// (when there is one) has been rendered to its end too, the file ends or,
// with loops left and a source that can seek back, plays again from 0.
OMX_ERRORTYPE StreamEnded(SVXPlayerData_t* p, bool video) {
  SVXPlayerDataTrans& t = p->trans;
  (video ? t.bVideoEnded : t.bAudioEnded) = 1;
  const bool other = video ? t.bHasAudio : t.bHasVideo;
  // The other stream must have been rendered as well as ended. If the sound ends first,
  // bAudioEnded is set and nothing more happens; the end of the picture then finds it set and
  // finishes the file.
  const bool otherEnded =
      video ? t.bAudioRenderStarted && t.bAudioEnded : t.bVideoRenderStarted && t.bVideoEnded;
  if (other && !otherEnded) return OMX_ErrorNone;
  const char* who = video ? "[VideoRenderEmptyBufferDone]" : "[AudioRenderEmptyBufferDone]";
  // A source that cannot seek back plays once.
  if (p->start.loopcount < 2 || !Seekable(p)) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "%s EOS set. Send internal stop msg\r\n", who);
    return SVXCommonSendCommandMsg(p, SVX_PLAYER_INTERNAL_MSG_STOP, SVX_PLAYER_STOP_REQ_EOS, 0,
                                   nullptr);
  }
  // A count of 3 plays three times: the first end makes it 2 and seeks, the second makes it 1 and
  // seeks, and the third finds it below 2 and stops. A count of 0 or 1 plays once.
  --p->start.loopcount;
  OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                 video ? "[VideoRenderEmptyBufferDone] End of file reached. LoopCount=%d\r\n"
                       : "[AudioRenderEmptyBufferDone], End of file reached. LoopCount=%d\r\n",
                 p->start.loopcount);
  // The seek target is 0, the start of the file. It goes through the request queue like a client's
  // seek.
  return SVXCommonSendCommandMsg(p, SVX_PLAYER_INTERNAL_MSG_SEEK, 0, 0, nullptr);
}

// The position report of a renderer's returned buffer: at most one per
// 100 ms of wall time.
void Report(SVXPlayerData_t* p, SVXPlayerCompRecord* render, bool video) {
  OMX_U32 now = OMX_OSAL_GetTime();
  // The first buffer starts the interval and reports nothing. With 5000 stored, a buffer at 5100
  // is still silent and one at 5101 reports. A finished seek sets the stored time back to 0, which
  // starts a new interval.
  if (render->fLastReportTime == 0) render->fLastReportTime = now;
  if (p->fCallback == nullptr || now - static_cast<OMX_U32>(render->fLastReportTime) <= kReportMs)
    return;
  render->fLastReportTime = now;
  if (video) {
    OMX_OSAL_Trace(0, "\r\n send update msg VIDEO curTime=%d, ----------- \r\n", p->fCurElapseTime);
  } else {
    OMX_OSAL_Trace(0, "\r\n send audio curTime=%d, --- \r\n", p->fCurElapseTime);
  }
  SVXPlayerNotify(p, SVX_PLAYER_MSG_UPDATE, 0, p->fCurElapseTime);
}

}  // namespace

// Hands over the pictures that became due while the renderer was away, earliest first. The search
// starts anew for each, because handing one over changes the states that it looks at.
OMX_ERRORTYPE SVXPlayerVideoRenderPending(SVXPlayerData_t* p) {
  SVXPlayerCompRecord* dec = Comp(p, SVX_PLAYER_SLOT_VIDEO_DECODER);
  for (;;) {
    SVXPlayerHdrItem* next = nullptr;
    for (SVXPlayerHdrItem* item = dec != nullptr ? dec->fHdrList : nullptr; item != nullptr;
         item = item->next)
      if (item->port != nullptr && item->port->direction == 1 && item->pHeader != nullptr &&
          item->physBuf->state == SVX_PLAYER_BUF_RETURNED && item->physBuf->bWithClock == 2 &&
          (next == nullptr || item->pHeader->nTimeStamp < next->pHeader->nTimeStamp))
        next = item;
    if (next == nullptr) return OMX_ErrorNone;
    OMX_ERRORTYPE err = SVXPlayerVideoRenderInput(p, next);
    // A mark that is still 2 means the renderer did not take the picture. Another round would
    // choose the same one again without end.
    if (err != OMX_ErrorNone || next->physBuf->bWithClock == 2) return err;
  }
}

OMX_ERRORTYPE sPlayerVideoRenderEmptyBufferDone(OMX_HANDLETYPE, SVXPlayerData_t* p,
                                                OMX_BUFFERHEADERTYPE* hdr) {
  auto* item = static_cast<SVXPlayerHdrItem*>(hdr->pAppPrivate);
  SVXPlayerPhyBuf* buf = item->physBuf;
  SVXPlayerDataTrans& t = p->trans;
  SVXPlayerCompRecord* render = Comp(p, SVX_PLAYER_SLOT_VIDEO_RENDER);
  // A buffer coming back because its port is being disabled is not a shown picture. It must
  // neither move the position nor return to the decoder.
  if (render != nullptr && SVXPlayerCheckPortDisabling(render->fHandle, item)) return OMX_ErrorNone;
  t.bVideoRenderStarted = 1;
  // A returned buffer shows that the stream is playing, which clears the end left from an earlier
  // pass. StreamEnded sets it again when this buffer carries the end of stream.
  t.bVideoEnded = 0;
  buf->state = SVX_PLAYER_BUF_FREE;
  buf->bWithClock = 0;
  OMX_OSAL_Trace(0, "--- FRAME VIDEO PTS %d ---\r\n", static_cast<int>(hdr->nTimeStamp / 1000));
  if (Stopping(p)) {
    OMX_OSAL_Trace(0, "\r\n in SVX_PLAYER_REQ_STOP_DATA_TRANS\r\n");
    return OMX_ErrorNone;
  }
  // A browse is over with its first shown picture. The stop has the end-of-stream reason, so the
  // client receives the finish message.
  if (p->start.fBrowse) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n Browsing. send stop msg\r\n");
    return SVXCommonSendCommandMsg(p, SVX_PLAYER_INTERNAL_MSG_STOP, SVX_PLAYER_STOP_REQ_EOS, 0,
                                   nullptr);
  }
  p->fCurElapseTime = static_cast<OMX_U32>(hdr->nTimeStamp / 1000);
  // While sound plays, its renderer reports the position.
  SVXPlayerCompRecord* audio = Comp(p, SVX_PLAYER_SLOT_AUDIO_RENDER);
  // The picture reports when there is no sound renderer, when that one has not returned a buffer
  // yet, or when the sound has ended before the picture.
  if (render != nullptr && (audio == nullptr || !t.bAudioRenderStarted || t.bAudioEnded))
    Report(p, render, true);
  // The buffer with the end of stream is not given back to the decoder; after it the graph is
  // stopped, sought back or waiting for the other stream.
  if (!(hdr->nFlags & OMX_BUFFERFLAG_EOS)) return SVXPlayerVideoDecoderOutput(p, buf);
  return StreamEnded(p, true);
}

OMX_ERRORTYPE sPlayerAudioRenderEmptyBufferDone(OMX_HANDLETYPE, SVXPlayerData_t* p,
                                                OMX_BUFFERHEADERTYPE* hdr) {
  auto* item = static_cast<SVXPlayerHdrItem*>(hdr->pAppPrivate);
  SVXPlayerPhyBuf* buf = item->physBuf;
  SVXPlayerDataTrans& t = p->trans;
  t.bAudioRenderStarted = 1;
  t.bAudioEnded = 0;
  buf->state = SVX_PLAYER_BUF_FREE;
  buf->bWithClock = 0;
  OMX_OSAL_Trace(0, "--- FRAME AUDIO PTS %d ---\r\n", static_cast<int>(hdr->nTimeStamp / 1000));
  if (Stopping(p)) {
    OMX_OSAL_Trace(0, "\r\n in SVX_PLAYER_REQ_STOP_DATA_TRANS\r\n");
    return OMX_ErrorNone;
  }
  SVXPlayerCompRecord* render = Comp(p, SVX_PLAYER_SLOT_AUDIO_RENDER);
  p->fCurElapseTime = static_cast<OMX_U32>(hdr->nTimeStamp / 1000);
  Report(p, render, false);
  // As with the picture, an ordinary buffer goes round to the decoder to be filled again, and the
  // one with the end of stream goes to StreamEnded.
  if (!(hdr->nFlags & OMX_BUFFERFLAG_EOS)) return SVXPlayerAudioDecoderOutput(p, buf);
  return StreamEnded(p, false);
}
