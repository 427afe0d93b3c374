// The player's data transfer (SVXPlayer.h): physical buffers and header
// items, the stream set-up after the source reported its streams, the
// audio and video decoder and renderer slots, the rings the source writes
// its frames into with the frame queues, and the feeding of the decoders.
//
// One ring per stream: the source fills a region of it per frame, the
// player queues a copy of each filled header and points the decoder's one
// input header at the frame, and the source is asked for more only when
// the ring has room for a whole worst-case frame. A ring's state word
// follows the source's side only (the decoder reads in place).
//
// Everything runs on the "SVXPlayer" task.
//
// Relies on the player's graph operations, the OpenMAX core and the OS
// layer.
#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "OMX_Other.h"
#include "SVXDisplay.h"
#include "SVXPlayerInternal.h"
#include "chipkit/KitSync.h"
#include "dispman.h"

namespace {

// Free bytes a ring must offer before the source is asked for another frame. Each has to cover the
// largest frame the source can deliver for that stream, because the size of a frame is known only
// once the source has written it.
constexpr OMX_U32 kVideoThreshold = 53248;
constexpr OMX_U32 kAudioThreshold = 4096;
// RingOf picks this in place of kAudioThreshold when the source's record has bAsf set.
constexpr OMX_U32 kAsfAudioThreshold = 17408;
// The refill test is "queue size <= limit" with no other fill out, so one more frame can still
// arrive at the limit: the video queue can reach 57 entries and the audio queue 237.
// SVX_PLAYER_FRAME_QUEUE has to be large enough for both if these are raised.
constexpr OMX_U32 kVideoQueueLimit = 56;
constexpr OMX_U32 kAudioQueueLimit = 236;
// Streaming: a stream starts on its frames before this time stamp (µs);
// later ones only wait in the queue until the decoders have started.
constexpr OMX_TICKS kStreamingStartLimit = 300000;

SVXPlayerCompRecord* Comp(SVXPlayerData_t* p, OMX_U8 slot) { return SVXPlayerComp(p, slot); }
bool Stopping(const SVXPlayerData_t* p) { return SVXPlayerStopping(p); }

SVXCommonPortInfo* FindPort(SVXCommonPortInfo* list, OMX_U32 port) {
  for (; list != nullptr; list = list->next)
    if (list->nPortIndex == port) return list;
  return nullptr;
}

// The record of a port, made (enabled) when the component has none yet.
SVXCommonPortInfo* PortRecord(SVXPlayerCompRecord* comp, OMX_U32 port, OMX_U8 direction) {
  // A record made here starts as enabled without any command being sent, so EnablePort and
  // UseClockPort send the enable command just for ports whose record already exists in another
  // state.
  SVXCommonPortInfo* rec = FindPort(comp->fPortList, port);
  return rec != nullptr ? rec
                        : SVXPlayerAppendPortInfoItem(&comp->fPortList, port,
                                                      SVX_PLAYER_PORT_ENABLED, direction);
}

// Gives a component a header over one of the player's buffers.
OMX_ERRORTYPE Use(SVXPlayerCompRecord* comp, OMX_U32 port, OMX_U8 direction, SVXPlayerPhyBuf* buf,
                  SVXPlayerHdrItem** out = nullptr) {
  SVXCommonPortInfo* rec = PortRecord(comp, port, direction);
  if (rec == nullptr || buf == nullptr) return OMX_ErrorInsufficientResources;
  // The item is linked into the component's list before OMX_UseBuffer, as its address goes along
  // as the header's pAppPrivate. The done handlers rely on this to get from a returned header back
  // to the item and its physical buffer.
  SVXPlayerHdrItem* item = SVXPlayerHdrQueueAppend(&comp->fHdrList, buf, rec);
  if (item == nullptr) return OMX_ErrorInsufficientResources;
  SVX_PLAYER_TRY(OMX_UseBuffer(comp->fHandle, &item->pHeader, port, item, buf->nSize, buf->pData));
  if (out != nullptr) *out = item;
  return OMX_ErrorNone;
}

// One stream's ring as the player sees it.
struct Ring {
  // The fields are pointers into SVXPlayerDataTrans, so a Ring is a cheap view that can be built
  // anew in each handler: what is written through it lands in the player's shared state, and
  // nothing is lost when the Ring goes out of scope.
  OMX_U8** start;
  OMX_U8** end;
  OMX_U8** write;
  OMX_U8** read;
  OMX_HANDLETYPE* queue;
  // Fills handed to the source and not yet returned. A new fill is requested after a frame only at
  // 0, since the stream has one source header and it must not be repointed while the source is
  // writing through it.
  OMX_U32* demuxFills;
  // Input headers the decoder currently holds. At 0 the one input header is back with the player
  // and may be loaded with the next frame.
  OMX_U32* decoderFrames;
  OMX_U8* started;
  // Set once the source delivered the stream's end; RefillAfterDecode then stops asking for data
  // even while older frames are still being decoded.
  OMX_U8* eosRead;
  OMX_U32 threshold;
  OMX_U32 queueLimit;
};

Ring RingOf(SVXPlayerData_t* p, bool video) {
  SVXPlayerDataTrans& t = p->trans;
  SVXPlayerCompRecord* demux = Comp(p, SVX_PLAYER_SLOT_DEMUX);
  if (video)
    return {&t.pVideoBufferStart,
            &t.pVideoBufferEnd,
            &t.pVideoWrite,
            &t.pVideoRead,
            &t.hVideoFrameQueue,
            &t.fDemuxVideoOutBufHdrCounter,
            &t.fVideoDecoderInputBufHdrCounter,
            &t.bVideoStarted,
            &t.bVideoEosRead,
            kVideoThreshold,
            kVideoQueueLimit};
  // The source's record may be gone when a late buffer returns, so a null record falls back to the
  // plain audio threshold instead of being read.
  return {&t.pAudioBufferStart,
          &t.pAudioBufferEnd,
          &t.pAudioWrite,
          &t.pAudioRead,
          &t.hAudioFrameQueue,
          &t.fDemuxAudioOutBufHdrCounter,
          &t.fAudioDecoderInputBufHdrCounter,
          &t.bAudioStarted,
          &t.bAudioEosRead,
          demux != nullptr && demux->bAsf ? kAsfAudioThreshold : kAudioThreshold,
          kAudioQueueLimit};
}

// Points the source's header at the next region of the ring to fill; false
// when no region is large enough now. Returned from the decoder, a region
// that reaches exactly the threshold at the ring's end is large enough.
bool ChooseRegion(const Ring& r, OMX_BUFFERHEADERTYPE* hdr, bool afterDecode) {
  OMX_U8* S = *r.start;
  OMX_U8* E = *r.end;
  OMX_U8* W = *r.write;
  OMX_U8* R = *r.read;
  OMX_U8* from = nullptr;
  OMX_U8* to = nullptr;
  OMX_U32 T = r.threshold;
  // With write behind read, the free space is the one gap between them. With write at or past
  // read, it lies in two pieces, the tail up to E and the head from S to read. Equal pointers fall
  // in the second case and so count as an empty ring.
  if (W < R) {
    if (static_cast<OMX_U32>(R - W) > T) {
      from = W;
      to = R;
    }
  } else if (afterDecode ? static_cast<OMX_U32>(E - W) >= T : static_cast<OMX_U32>(E - W) > T) {
    // The tail is tried before the head so that frames stay in order. The whole free stretch is
    // offered, not just T bytes, as the source needs one contiguous region per frame.
    from = W;
    to = E;
  } else if (static_cast<OMX_U32>(R - S) > T) {
    *r.write = S;
    // Wrapping gives up the tail. Take a video ring of 200000 bytes with write at 150000 and read
    // at 100000: the tail has 50000 bytes, below 53248, while the head has 100000, so write moves
    // to 0 and the region is 0 to 100000. Write is now behind read, which a later call handles as
    // the single-gap case.
    from = S;
    to = R;
  }
  // Nothing in the header has been changed at this point, so a caller that gets false can try
  // again later with the same header, normally when the decoder has moved read forward.
  if (from == nullptr) return false;
  hdr->pBuffer = from;
  hdr->nAllocLen = static_cast<OMX_U32>(to - from);
  hdr->nOffset = 0;
  hdr->nFilledLen = 0;
  OMX_OSAL_Trace(0, "DemuxFillBufferDone(): move pBuffer to %x\r\n",
                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(from)));
  return true;
}

// The end of what a filled source buffer used: its data and, behind it,
// the extra-data record it carries.
OMX_U8* FilledEnd(const OMX_BUFFERHEADERTYPE* hdr) {
  // The first free byte after the frame. For a buffer at 0x1000 with offset 0 and 0x102 bytes
  // filled this is 0x1102; an extra-data record would then start at 0x1104, the next multiple of
  // four.
  OMX_U8* end = hdr->pBuffer + hdr->nOffset + hdr->nFilledLen;
  if (!(hdr->nFlags & OMX_BUFFERFLAG_EXTRADATA)) return end;
  uintptr_t at = (reinterpret_cast<uintptr_t>(end) + 3u) & ~static_cast<uintptr_t>(3u);
  const auto* x = reinterpret_cast<const OMX_OTHER_EXTRADATATYPE*>(at);
  OMX_U8* recordEnd = reinterpret_cast<OMX_U8*>(at) + offsetof(OMX_OTHER_EXTRADATATYPE, data);
  // The record's own size field is read only when its fixed part lies within the allocation.
  // Otherwise the returned end already lies beyond the region.
  if (recordEnd <= hdr->pBuffer + hdr->nAllocLen) recordEnd += x->nDataSize;
  return recordEnd;
}

// The source's header item of a stream.
SVXPlayerHdrItem* DemuxItem(SVXPlayerData_t* p, bool video) {
  SVXPlayerCompRecord* demux = Comp(p, SVX_PLAYER_SLOT_DEMUX);
  if (demux == nullptr) return nullptr;
  return SVXPlayerHdrQueueSearch(demux->fHdrList, 1,
                                 video ? SVX_PLAYER_BUF_VIDEO : SVX_PLAYER_BUF_AUDIO);
}

void EnablePort(SVXPlayerCompRecord* comp, OMX_U32 port, OMX_U8 direction) {
  // The port becomes usable when the command's completion event sets the record to enabled. Until
  // then SVXPlayerDemuxOutput passes over the port's buffers.
  SVXCommonPortInfo* rec = PortRecord(comp, port, direction);
  if (rec != nullptr && rec->state != SVX_PLAYER_PORT_ENABLED) {
    rec->state = SVX_PLAYER_PORT_ENABLING;
    OMX_SendCommand(comp->fHandle, OMX_CommandPortEnable, port, nullptr);
  }
}

// The clock port of a stream enabled and given its buffers.
OMX_ERRORTYPE UseClockPort(SVXPlayerData_t* p, OMX_U32 port) {
  SVXPlayerCompRecord* clock = Comp(p, SVX_PLAYER_SLOT_CLOCK);
  if (clock == nullptr) return OMX_ErrorDynamicResourcesUnavailable;
  SVXCommonPortInfo* rec = PortRecord(clock, port, 1);
  // Works like EnablePort, but a refused command ends the stream set-up, as the stream needs its
  // clock port. The buffers are handed over right after the command, because an OpenMAX port
  // completes its enabling only when it has been given its buffers.
  if (rec != nullptr && rec->state != SVX_PLAYER_PORT_ENABLED) {
    rec->state = SVX_PLAYER_PORT_ENABLING;
    SVX_PLAYER_TRY(OMX_SendCommand(clock->fHandle, OMX_CommandPortEnable, port, nullptr));
  }
  return SVXPlayerClockPopulatePort(p, port);
}

// A stream's ring on the source's port, with its frame queue.
OMX_ERRORTYPE MakeRing(SVXPlayerData_t* p, OMX_U32 port, bool video, OMX_U32 size) {
  SVXPlayerCompRecord* demux = Comp(p, SVX_PLAYER_SLOT_DEMUX);
  // The enable command goes first and the buffer follows, for the same reason as on the clock
  // port. The caller has already checked that the source's record exists.
  EnablePort(demux, port, 1);
  SVXPlayerPhyBuf* buf = SVXPlayerAppendPhyBufItem(
      &p->fPhyBufList, video ? SVX_PLAYER_BUF_VIDEO : SVX_PLAYER_BUF_AUDIO, size);
  if (buf == nullptr) return OMX_ErrorInsufficientResources;
  SVX_PLAYER_TRY(Use(demux, port, 1, buf));
  // Start and end are fixed from here on, and write equal to read marks the ring as empty. The one
  // physical buffer serves the source's output header and, later, the decoder's input header as
  // well.
  Ring r = RingOf(p, video);
  *r.start = buf->pData;
  *r.end = buf->pData + size;
  *r.write = *r.read = buf->pData;
  // An existing queue is kept, so a second set-up does not replace the handle. Its elements are
  // pointers to header copies, not the headers themselves.
  if (*r.queue == nullptr)
    SVX_PLAYER_TRY(
        SVX_OSAL_QueueCreate(sizeof(OMX_BUFFERHEADERTYPE*), SVX_PLAYER_FRAME_QUEUE, r.queue));
  if (video) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n OMX_PortDomainVideo - bufferSize =%d\r\n", size);
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n pVideoBufferStart 0x%08x\r\n",
                   static_cast<unsigned>(reinterpret_cast<uintptr_t>(*r.start)));
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n pVideoBufferEnd   0x%08x\r\n",
                   static_cast<unsigned>(reinterpret_cast<uintptr_t>(*r.end)));
  } else {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n ring 0x%08x\r\n",
                   static_cast<unsigned>(reinterpret_cast<uintptr_t>(*r.start)));
  }
  return OMX_ErrorNone;
}

// Takes a decoder and its renderer out of the start sequence when the stream is absent or not
// wanted. For audio this matters later too: AudioDecoderEmptyBufferDone creates the renderer only
// while its slot is pending.
void NotPending(SVXPlayerData_t* p, OMX_U8 a, OMX_U8 b) {
  p->slots[a].fPending = SVX_PLAYER_PENDING_NONE;
  p->slots[b].fPending = SVX_PLAYER_PENDING_NONE;
}

OMX_ERRORTYPE SetPortFormat(OMX_HANDLETYPE h, OMX_U32 port, OMX_AUDIO_CODINGTYPE e) {
  OMX_AUDIO_PARAM_PORTFORMATTYPE f = {sizeof f, {}, port, 0, e};
  OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                 "AudioDecoder SetParameter OMX_IndexParamAudioPortFormat PortIndex %d eEncoding "
                 "%d\r\n",
                 port, e);
  return OMX_SetParameter(h, OMX_IndexParamAudioPortFormat, &f);
}

// Hands one source buffer to the source.
OMX_ERRORTYPE GiveToDemux(SVXPlayerData_t* p, SVXPlayerHdrItem* item) {
  SVXPlayerCompRecord* demux = Comp(p, SVX_PLAYER_SLOT_DEMUX);
  SVXPlayerPhyBuf* buf = item->physBuf;
  // State, holder and fill counter are set before the call, so the books already show the buffer
  // as out when the source gets it. sPlayerDemuxFillBufferDone undoes the state and the count.
  buf->state = SVX_PLAYER_BUF_WITH_PRODUCER;
  buf->holder = SVX_PLAYER_HOLDER_DEMUX;
  ++*RingOf(p, buf->type == SVX_PLAYER_BUF_VIDEO).demuxFills;
  return OMX_FillThisBuffer(demux->fHandle, item->pHeader);
}

// The display region as the media API packed it (thirteen words).
struct PlayerRegion {
  OMX_U32 display, srcX, srcY, srcWidth, srcHeight, dstX, dstY, dstWidth, dstHeight, pixelX, pixelY,
      modeTransform, layer;
};
// RegionOf copies the raw bytes into this layout, so both types must keep the same size. The check
// does not cover the order of the fields, which has to be kept by hand.
static_assert(sizeof(PlayerRegion) == sizeof(SVXPlayerRegion));

PlayerRegion RegionOf(const SVXPlayerData_t* p) {
  PlayerRegion g;
  std::memcpy(&g, p->start.fRegion.bytes, sizeof g);
  return g;
}

// A decoded frame earlier than the start of the other stream of an ASF
// file: the streams start together, so it is not shown.
bool BeforeOtherStart(SVXPlayerData_t* p, const OMX_BUFFERHEADERTYPE* hdr, bool video) {
  SVXPlayerCompRecord* demux = Comp(p, SVX_PLAYER_SLOT_DEMUX);
  // The filter needs both streams, an ASF source and a frame without the end flag. An end frame
  // passes whatever its time stamp, as dropping it would lose the end of the stream.
  const SVXPlayerDataTrans& t = p->trans;
  if (demux == nullptr || !demux->bAsf || !t.bHasAudio || !t.bHasVideo ||
      (hdr->nFlags & OMX_BUFFERFLAG_EOS))
    return false;
  // Until the other stream's start time has been seen there is nothing to compare with and the
  // frame is kept. With a first audio time of 120000, a video frame at 80000 is dropped and one at
  // 120000 is shown.
  if (video) return t.bAudioStartSeen && hdr->nTimeStamp < t.nFirstAudioTime;
  return t.bVideoStartSeen && hdr->nTimeStamp < t.nFirstVideoTime;
}

// ---- Slot handlers ------------------------------------------------------------------------------

}  // namespace

OMX_ERRORTYPE sPlayerDemuxFillBufferDone(OMX_HANDLETYPE, SVXPlayerData_t* p,
                                         OMX_BUFFERHEADERTYPE* hdr) {
  auto* item = static_cast<SVXPlayerHdrItem*>(hdr->pAppPrivate);
  SVXPlayerPhyBuf* buf = item->physBuf;
  // Marked as returned, not free: the ring may still hold frames to be decoded, and
  // SVXPlayerDemuxOutput without a buffer restarts free ones from the ring's beginning.
  buf->state = SVX_PLAYER_BUF_RETURNED;
  bool video = buf->type == SVX_PLAYER_BUF_VIDEO;
  Ring r = RingOf(p, video);
  // SVXPlayerRewindDataTrans sets the counter to 0, so a buffer returned after it must not take
  // the unsigned value below zero.
  if (*r.demuxFills > 0) --*r.demuxFills;
  if (!video)
    OMX_OSAL_Trace(0, "\r\n DemuxFillBufferDone(): fDemuxAudioOutBufHdrCounter = %d\r\n",
                   static_cast<int>(*r.demuxFills));
  // While stopping, the frame is dropped here, before the ring or the queue changes. The state and
  // the counter above are updated first so that the buffer is known to be back.
  if (Stopping(p)) return OMX_ErrorNone;
  SVXPlayerCompRecord* demux = Comp(p, SVX_PLAYER_SLOT_DEMUX);
  bool eos = (hdr->nFlags & OMX_BUFFERFLAG_EOS) != 0;
  if (hdr->nFilledLen == 0) {
    OMX_OSAL_Trace(0, "\r\n sPlayerDemuxFillBufferDone() - 0 bytes returned!\r\n");
    // An empty last buffer with audio switched off ends playback at once. Other empty buffers go
    // on through the normal path, so an empty buffer with the end flag is still queued and carries
    // that flag to the decoder.
    if (eos && p->bNoAudio) {
      OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n End of file reached. send stop msg\r\n");
      return SVXCommonSendCommandMsg(p, SVX_PLAYER_INTERNAL_MSG_STOP, SVX_PLAYER_STOP_REQ_EOS, 0,
                                     nullptr);
    }
  }
  if (!video && p->bNoAudio) {
    if (eos)
      return SVXCommonSendCommandMsg(p, SVX_PLAYER_INTERNAL_MSG_STOP, SVX_PLAYER_STOP_REQ_EOS, 0,
                                     nullptr);
    // With audio switched off no decoder reads this ring, so the buffer goes straight back with
    // its header unchanged, and the source overwrites the same region each time.
    return SVXPlayerDemuxOutput(p, buf);
  }
  const bool startTime = (hdr->nFlags & OMX_BUFFERFLAG_STARTTIME) != 0;
  OMX_OSAL_Trace(0, "\r\n sPlayerDemuxFillBufferDone(): %s timestamp = %d %s\r\n",
                 video ? "video" : "audio", static_cast<int>(hdr->nTimeStamp / 1000),
                 startTime ? "start time" : "normal");
  if (startTime) {
    // The start times are noted when the source delivers the frame, well before it is decoded, so
    // BeforeOtherStart can already judge the other stream's decoded frames against them.
    if (video) {
      p->trans.bVideoStartSeen = 1;
      p->trans.nFirstVideoTime = hdr->nTimeStamp;
    } else {
      p->trans.bAudioStartSeen = 1;
      p->trans.nFirstAudioTime = hdr->nTimeStamp;
    }
  }
  OMX_U8* end = FilledEnd(hdr);
  // Checked before write moves, because a write pointer past the ring's end would make the
  // unsigned space calculations in ChooseRegion come out as huge values.
  if (end > *r.end) return OMX_ErrorDynamicResourcesUnavailable;
  *r.write = end;
  if (!video)
    OMX_OSAL_Trace(0, "\r\n sPlayerDemuxFillBufferDone(): audio pAudioWriteBuffer 0x%x\r\n",
                   static_cast<unsigned>(reinterpret_cast<uintptr_t>(end)));
  OMX_OSAL_Trace(0, "DemuxFillBufferDone - Buffer Full Ness %d\r\n",
                 static_cast<int>(*r.write >= *r.read ? (*r.end - *r.write) + (*r.read - *r.start)
                                                      : *r.read - *r.write));
  // The copy has to be queued before ChooseRegion below repoints this same header, or the frame's
  // address and length would be lost.
  SVX_PLAYER_TRY(SVXPlayerInsertBufHdrQueue(*r.queue, hdr));
  OMX_OSAL_Trace(0, "\r\n sPlayerDemuxFillBufferDone() queue size %s %d\r\n",
                 video ? "video" : "audio", static_cast<int>(SVX_OSAL_QueueSize(*r.queue)));
  if (!video && demux->bMidi) {
    // MIDI data goes to the decoder at once, without a further fill request or the joint start
    // with video. If the decoder is not executing yet, the frame stays queued and is sent from its
    // event handler through SVXPlayerStartDecoders.
    OMX_OSAL_Trace(0, "\r\n sPlayerDemuxFillBufferDone(): audio send midi data to decoder\r\n");
    return SVXPlayerAudioDecoderInput(p, nullptr);
  }
  if (eos) {
    *r.eosRead = 1;
    // No new fill is requested after the end. When instead the queue is over its limit or the ring
    // has no room, the stream pauses here and RefillAfterDecode resumes it once the decoder has
    // returned a frame.
    OMX_OSAL_Trace(0, "\r\n sPlayerDemuxFillBufferDone(): %s EOS received TS = %d\r\n",
                   video ? "video" : "audio", static_cast<int>(hdr->nTimeStamp / 1000));
  } else if (SVX_OSAL_QueueSize(*r.queue) <= r.queueLimit && ChooseRegion(r, hdr, false) &&
             *r.demuxFills == 0) {
    OMX_OSAL_Trace(0, "DemuxFillBufferDone(): ask demux to fill the buffer again1\r\n");
    SVX_PLAYER_TRY(SVXPlayerDemuxOutput(p, buf));
  }
  // A decoder that has started is still fed from here when it is idle:
  // otherwise a frame that arrives after the decoder returned its input
  // would wait for ever.
  if (demux->bStreaming && hdr->nTimeStamp >= kStreamingStartLimit &&
      !(video ? p->trans.bVideoStarted : p->trans.bAudioStarted)) {
    OMX_OSAL_Trace(0, "\r\n sPlayerDemuxFillBufferDone(): streaming buffering\r\n");
    return OMX_ErrorNone;
  }
  return SVXPlayerStartDecoders(p);
}

namespace {

// The events every data slot handles alike; true when the slot's component
// may now move data (its handler then starts it).
bool SlotEvent(SVXPlayerData_t* p, OMX_U8 slot, OMX_EVENTTYPE e, OMX_U32 d1, OMX_U32 d2,
               void (*arrived)(SVXPlayerData_t*, SVXPlayerCompRecord*), OMX_ERRORTYPE* err) {
  // The callback "arrived" is passed on to SVXPlayerStateReached and may be null; the renderers
  // use it to complete a pause. A false result means there is nothing to start, and *err then
  // tells whether that is a failure.
  SVXPlayerCompRecord* comp = Comp(p, slot);
  *err = OMX_ErrorNone;
  if (comp == nullptr) return false;
  switch (e) {
    case OMX_EventCmdComplete:
      if (d1 == OMX_CommandStateSet)
        SVXPlayerStateReached(p, comp, static_cast<OMX_STATETYPE>(d2), arrived);
      if (d1 == OMX_CommandFlush) SVXPlayerCompFlushDone(p, slot, d2);
      if (d1 == OMX_CommandPortDisable)
        SVXPlayerSetPortState(comp->fPortList, d2, SVX_PLAYER_PORT_DISABLED);
      if (d1 == OMX_CommandPortEnable)
        SVXPlayerSetPortState(comp->fPortList, d2, SVX_PLAYER_PORT_ENABLED);
      break;
    case OMX_EventError:
      *err = SVXPlayerCompHandleEventError(p, comp, static_cast<OMX_ERRORTYPE>(d1));
      return false;
    default:
      return false;
  }
  // The record is looked up again, as the calls above act on the player and the slot may have
  // changed. Every completed command ends in this readiness check, since any of them may have been
  // the last one holding the data back.
  comp = Comp(p, slot);
  return comp != nullptr && SVXPlayerDataTransReady(p, comp);
}

OMX_ERRORTYPE AudioDecoderEvent(OMX_HANDLETYPE, SVXPlayerData_t* p, OMX_EVENTTYPE e, OMX_U32 d1,
                                OMX_U32 d2, OMX_PTR) {
  OMX_ERRORTYPE err;
  if (!SlotEvent(p, SVX_PLAYER_SLOT_AUDIO_DECODER, e, d1, d2, nullptr, &err)) return err;
  // Input is offered before output buffers. Both calls do nothing harmful when repeated: input
  // goes out only when none is with the decoder, and output only from buffers marked free.
  SVX_PLAYER_TRY(SVXPlayerStartDecoders(p));
  return SVXPlayerAudioDecoderOutput(p, nullptr);
}

// After a decoder consumed a frame: the source is asked for more of the
// stream when its ring has room, unless the stream's end was read.
OMX_ERRORTYPE RefillAfterDecode(SVXPlayerData_t* p, const Ring& r, SVXPlayerHdrItem* ring,
                                const OMX_BUFFERHEADERTYPE* hdr, const char* eosTrace) {
  // Two tests for the end: the consumed frame may itself be the last one, or the last one may
  // already have been read and still be waiting in the queue.
  if ((hdr->nFlags & OMX_BUFFERFLAG_EOS) || *r.eosRead) {
    OMX_OSAL_Trace(0, "%s", eosTrace);
  } else if (ring != nullptr && ring->physBuf->state == SVX_PLAYER_BUF_RETURNED &&
             *r.demuxFills == 0 && SVX_OSAL_QueueSize(*r.queue) <= r.queueLimit &&
             ChooseRegion(r, ring->pHeader, true)) {
    // The header must be back from the source, no fill may be out, the queue must be within its
    // limit and a region must exist. As ChooseRegion is the last test, header and write pointer
    // change only when the request will really be made.
    return SVXPlayerDemuxOutput(p, ring->physBuf);
  }
  return OMX_ErrorNone;
}

// A decoder that gives a frame back without taking any of it (one that has
// given up on the stream) would be handed the same frame for ever: after
// kMaxStalls such returns in a row the stream is taken as broken.
constexpr OMX_U32 kMaxStalls = 20;
bool Stalled(OMX_U32* left, OMX_U32* stalls, const OMX_BUFFERHEADERTYPE* hdr) {
  // Equal sizes on consecutive returns mean no progress. If 700 bytes are left each time, the
  // first return stores 700 and the next 20 count up, so the 21st return reports the stall. Any
  // other size starts the count again, and a fully consumed frame sets both values to 0.
  if (hdr->nFilledLen == *left) return ++*stalls >= kMaxStalls;
  *left = hdr->nFilledLen;
  *stalls = 0;
  return false;
}

OMX_ERRORTYPE AudioDecoderEmptyBufferDone(OMX_HANDLETYPE, SVXPlayerData_t* p,
                                          OMX_BUFFERHEADERTYPE* hdr) {
  Ring r = RingOf(p, false);
  // Taken down even while stopping. If the rest of the frame is sent again below, DecoderInput
  // counts it once more, so the counter stays in step with the header.
  if (*r.decoderFrames > 0) --*r.decoderFrames;
  if (Stopping(p)) return OMX_ErrorNone;
  SVXPlayerCompRecord* demux = Comp(p, SVX_PLAYER_SLOT_DEMUX);
  SVXPlayerHdrItem* ring = DemuxItem(p, false);
  if (hdr->nFilledLen != 0) {
    // Part of the frame is left: the same header goes again.
    if (Stalled(&p->trans.nAudioLeft, &p->trans.nAudioStalls, hdr)) {
      OMX_OSAL_Trace(OMX_TRACE_ERROR,
                     "AudioDecoderEmptyBufferDone(): the decoder takes nothing\r\n");
      return OMX_ErrorStreamCorrupt;
    }
    // The start mark belongs to the first part of the frame; left in place, it would go to the
    // decoder a second time with the rest of the same frame.
    hdr->nFlags &= ~OMX_BUFFERFLAG_STARTTIME;
    // Passing the ring's buffer tells DecoderInput to send the header as it stands; with null it
    // would load the next queued frame over the unread rest.
    return SVXPlayerAudioDecoderInput(p, ring != nullptr ? ring->physBuf : nullptr);
  }
  p->trans.nAudioLeft = p->trans.nAudioStalls = 0;
  *r.read = hdr->pBuffer + hdr->nOffset;
  // For MIDI decoded to PCM, the consumed header goes back to the decoder again and again until it
  // carries the end flag. No new data is queued for it, so these returns are what keeps the
  // decoder working.
  bool midiBack = demux != nullptr && demux->bMidi && p->bPCMBackModeOn;
  if (midiBack && !(hdr->nFlags & OMX_BUFFERFLAG_EOS)) {
    // This path calls the component directly instead of through DecoderInput, so it has to count
    // the header itself.
    ++*r.decoderFrames;
    SVX_PLAYER_TRY(OMX_EmptyThisBuffer(Comp(p, SVX_PLAYER_SLOT_AUDIO_DECODER)->fHandle, hdr));
  } else if (*r.decoderFrames == 0) {
    if (SVX_OSAL_QueueSize(*r.queue) == 0)
      OMX_OSAL_Trace(0, "AudioDecoderEmptyBufferDone(): queue is zero\r\n");
    else
      SVX_PLAYER_TRY(SVXPlayerAudioDecoderInput(p, nullptr));
  }
  SVX_PLAYER_TRY(RefillAfterDecode(
      p, r, ring, hdr, "AudioDecoderEmptyBufferDone - EOS do not request more data\r\n"));
  SVXPlayerSlot& render = p->slots[SVX_PLAYER_SLOT_AUDIO_RENDER];
  // The audio renderer is created here, after the decoder has consumed a frame, and not during
  // stream set-up: SVXPlayerAudioRenderStart copies its format from the decoder's output port,
  // which the decoder can describe once it has seen data.
  if (render.fComp == nullptr && render.fPending == SVX_PLAYER_PENDING_COMP)
    return SVXPlayerAudioRenderStart(p);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE AudioDecoderFillBufferDone(OMX_HANDLETYPE, SVXPlayerData_t* p,
                                         OMX_BUFFERHEADERTYPE* hdr) {
  auto* item = static_cast<SVXPlayerHdrItem*>(hdr->pAppPrivate);
  item->physBuf->state = SVX_PLAYER_BUF_RETURNED;
  if (Stopping(p)) return OMX_ErrorNone;
  if (hdr->nFlags & OMX_BUFFERFLAG_STARTTIME) p->trans.bForceAudioStart = 1;
  if (Comp(p, SVX_PLAYER_SLOT_DEMUX) == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "[AudioDecoderFillBufferDone] no DEMUX component\r\n");
    return OMX_ErrorDynamicResourcesUnavailable;
  }
  if (BeforeOtherStart(p, hdr, false)) {
    OMX_OSAL_Trace(0, "[AudioDecoderFillBufferDone] keep decoding the next audio data\r\n");
    // Marked free first, as DecoderOutput skips buffers in any other state. The decoder then
    // overwrites the early frame with the next one.
    item->physBuf->state = SVX_PLAYER_BUF_FREE;
    return SVXPlayerAudioDecoderOutput(p, item->physBuf);
  }
  return SVXPlayerClockAudioOutput(p, item);
}

// A renderer reached its state: a pause completes once the other renderer
// (when there is one) has paused too.
void RenderArrived(SVXPlayerData_t* p, SVXPlayerCompRecord* comp) {
  // Arriving in any other state, or without a pause request, needs no agreement between the
  // renderers and is ignored here.
  if (p->fReqType != SVX_PLAYER_REQ_PAUSE || comp->fCompState != OMX_StatePause) return;
  SVXPlayerCompRecord* other =
      Comp(p, comp == Comp(p, SVX_PLAYER_SLOT_AUDIO_RENDER) ? SVX_PLAYER_SLOT_VIDEO_RENDER
                                                            : SVX_PLAYER_SLOT_AUDIO_RENDER);
  // Whichever renderer pauses first returns here; the second one finds the other paused and
  // completes the request. With a single renderer there is no other record and the pause completes
  // at once.
  if (other != nullptr && other->fCompState != OMX_StatePause) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                   comp == Comp(p, SVX_PLAYER_SLOT_AUDIO_RENDER)
                       ? "\r\n [AudioRender]:wait for video render to pause\r\n"
                       : "\r\n [VideoRender]:wait for audio render to pause\r\n");
    return;
  }
  p->fState = SVX_PLAYER_PAUSE;
  SVXPlayerCheckCurReq(p);
}

OMX_ERRORTYPE AudioRenderEvent(OMX_HANDLETYPE, SVXPlayerData_t* p, OMX_EVENTTYPE e, OMX_U32 d1,
                               OMX_U32 d2, OMX_PTR) {
  OMX_ERRORTYPE err;
  if (!SlotEvent(p, SVX_PLAYER_SLOT_AUDIO_RENDER, e, d1, d2, RenderArrived, &err)) return err;
  // The clock is offered the waiting audio first, and the renderer gets input only if the clock
  // has delivered some.
  SVX_PLAYER_TRY(SVXPlayerClockAudioOutput(p, nullptr));
  if (p->trans.bClockDeliveredAudio) return SVXPlayerAudioRenderInput(p, nullptr);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE VideoDecoderEvent(OMX_HANDLETYPE, SVXPlayerData_t* p, OMX_EVENTTYPE e, OMX_U32 d1,
                                OMX_U32 d2, OMX_PTR) {
  OMX_ERRORTYPE err;
  // A change of picture size in mid-stream may claim the event for itself. True means it was
  // handled, and err is the handler's result; the next line catches an error reported along with
  // false.
  if (SVXPlayerReconfigDecoderEvent(p, e, d1, d2, &err)) return err;
  if (err != OMX_ErrorNone) return err;
  if (!SlotEvent(p, SVX_PLAYER_SLOT_VIDEO_DECODER, e, d1, d2, nullptr, &err)) return err;
  SVX_PLAYER_TRY(SVXPlayerStartDecoders(p));
  return SVXPlayerVideoDecoderOutput(p, nullptr);
}

OMX_ERRORTYPE VideoDecoderEmptyBufferDone(OMX_HANDLETYPE, SVXPlayerData_t* p,
                                          OMX_BUFFERHEADERTYPE* hdr) {
  Ring r = RingOf(p, true);
  if (*r.decoderFrames > 0) --*r.decoderFrames;
  SVXPlayerHdrItem* ring = DemuxItem(p, true);
  // Unlike audio, a rest that comes back while stopping goes on to the code below, which clears
  // the stall values and returns.
  if (hdr->nFilledLen != 0 && !Stopping(p)) {
    if (Stalled(&p->trans.nVideoLeft, &p->trans.nVideoStalls, hdr)) {
      OMX_OSAL_Trace(OMX_TRACE_ERROR,
                     "VideoDecoderEmptyBufferDone(): the decoder takes nothing\r\n");
      return OMX_ErrorStreamCorrupt;
    }
    hdr->nFlags &= ~OMX_BUFFERFLAG_STARTTIME;
    OMX_OSAL_Trace(0, "[VideoDecoderEmptyBufferDone] cleared buffer flag = 0x%x\r\n",
                   static_cast<unsigned>(hdr->nFlags));
    return SVXPlayerVideoDecoderInput(p, ring != nullptr ? ring->physBuf : nullptr);
  }
  p->trans.nVideoLeft = p->trans.nVideoStalls = 0;
  // A browse needs one picture, so once the decoder has consumed a frame neither the next frame
  // nor more source data is requested.
  if (Stopping(p) || p->start.fBrowse) return OMX_ErrorNone;
  *r.read = hdr->pBuffer + hdr->nOffset;
  if (*r.decoderFrames == 0) {
    if (SVX_OSAL_QueueSize(*r.queue) == 0)
      OMX_OSAL_Trace(0, "VideoDecoderEmptyBufferDone(): queue is zero\r\n");
    else
      SVX_PLAYER_TRY(SVXPlayerVideoDecoderInput(p, nullptr));
  }
  return RefillAfterDecode(p, r, ring, hdr,
                           "VideoDecoderEmptyBufferDone - EOS found, do not request more data\r\n");
}

OMX_ERRORTYPE VideoDecoderFillBufferDone(OMX_HANDLETYPE, SVXPlayerData_t* p,
                                         OMX_BUFFERHEADERTYPE* hdr) {
  auto* item = static_cast<SVXPlayerHdrItem*>(hdr->pAppPrivate);
  item->physBuf->state = SVX_PLAYER_BUF_RETURNED;
  OMX_ERRORTYPE err;
  // Asked before the stopping check, so that a size change in progress can collect the decoder's
  // outputs even while the player stops.
  if (SVXPlayerReconfigDecoderOutput(p, item, &err)) return err;
  if (Stopping(p)) return OMX_ErrorNone;
  // Noted before the frame may be dropped below, so the mark is kept even when the frame carrying
  // it is not shown.
  if (hdr->nFlags & OMX_BUFFERFLAG_STARTTIME) p->trans.bForceVideoStart = 1;
  if (Comp(p, SVX_PLAYER_SLOT_DEMUX) == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "[VideoDecoderFillBufferDone] no DEMUX component\r\n");
    return OMX_ErrorDynamicResourcesUnavailable;
  }
  // Browsing sets up no clock ports, so the picture goes straight to the renderer.
  if (p->start.fBrowse) return SVXPlayerVideoRenderInput(p, item);
  bool eos = (hdr->nFlags & OMX_BUFFERFLAG_EOS) != 0;
  // Empty, corrupt and too early frames go back to the decoder to be filled again. An end frame is
  // passed on even when empty, since the stages behind the clock need it to see the end.
  if (!eos && (hdr->nFilledLen == 0 || (hdr->nFlags & OMX_BUFFERFLAG_DATACORRUPT) ||
               BeforeOtherStart(p, hdr, true))) {
    item->physBuf->state = SVX_PLAYER_BUF_FREE;
    return SVXPlayerVideoDecoderOutput(p, item->physBuf);
  }
  return SVXPlayerClockVideoOutput(p, item);
}

OMX_ERRORTYPE VideoRenderEvent(OMX_HANDLETYPE, SVXPlayerData_t* p, OMX_EVENTTYPE e, OMX_U32 d1,
                               OMX_U32 d2, OMX_PTR) {
  OMX_ERRORTYPE err;
  if (SVXPlayerReconfigRenderEvent(p, e, d1, d2, &err)) return err;
  if (!SlotEvent(p, SVX_PLAYER_SLOT_VIDEO_RENDER, e, d1, d2, RenderArrived, &err)) return err;
  // Browsing bypasses the clock here as well. In normal play, frames already pending at the
  // renderer go first and the clock is asked for further ones after that.
  if (p->start.fBrowse) return SVXPlayerVideoRenderInput(p, nullptr);
  SVX_PLAYER_TRY(SVXPlayerVideoRenderPending(p));
  return SVXPlayerClockVideoOutput(p, nullptr);
}

}  // namespace

const SVXPlayerHandlers sPlayerAudioDecoderHandlers = {
    AudioDecoderEvent, AudioDecoderEmptyBufferDone, AudioDecoderFillBufferDone};
const SVXPlayerHandlers sPlayerVideoDecoderHandlers = {
    VideoDecoderEvent, VideoDecoderEmptyBufferDone, VideoDecoderFillBufferDone};
// A renderer has no output port, so there is no fill-done handler.
const SVXPlayerHandlers sPlayerAudioRenderHandlers = {AudioRenderEvent,
                                                      sPlayerAudioRenderEmptyBufferDone, nullptr};
const SVXPlayerHandlers sPlayerVideoRenderHandlers = {VideoRenderEvent,
                                                      sPlayerVideoRenderEmptyBufferDone, nullptr};

// ---- Buffers and header items
// -----------------------------------------------------------------------

SVXPlayerPhyBuf* SVXPlayerAppendPhyBufItem(SVXPlayerPhyBuf** list, OMX_U8 type, OMX_U32 size) {
  // Two allocations: the record and the memory that the components read and write. If the second
  // fails, the first is released and the list is unchanged.
  auto* buf = static_cast<SVXPlayerPhyBuf*>(OMX_OSAL_Malloc(sizeof(SVXPlayerPhyBuf)));
  if (buf == nullptr) return nullptr;
  buf->pData = static_cast<OMX_U8*>(OMX_OSAL_Malloc(size));
  if (buf->pData == nullptr) {
    OMX_OSAL_Free(buf);
    return nullptr;
  }
  buf->type = type;
  buf->nSize = size;
  // Appending at the tail keeps creation order. The walk ends at a null next, which no line here
  // sets in the new record, so the list depends on the allocator handing out cleared memory.
  SVXPlayerPhyBuf** at = list;
  while (*at != nullptr) at = &(*at)->next;
  *at = buf;
  return buf;
}

void SVXPlayerPhyBufRemoveItem(SVXPlayerPhyBuf** list, SVXPlayerPhyBuf* buf) {
  // Walking by the address of the link lets the head and later entries be unlinked in the same
  // way. A buffer that is not in the list is left alone. Header items over it have to be removed
  // first, because removing an item still writes to its physical buffer.
  for (SVXPlayerPhyBuf** at = list; *at != nullptr; at = &(*at)->next) {
    if (*at != buf) continue;
    *at = buf->next;
    OMX_OSAL_Free(buf->pData);
    OMX_OSAL_Free(buf);
    return;
  }
}

SVXPlayerHdrItem* SVXPlayerHdrQueueAppend(SVXPlayerHdrItem** list, SVXPlayerPhyBuf* buf,
                                          SVXCommonPortInfo* port) {
  auto* item = static_cast<SVXPlayerHdrItem*>(OMX_OSAL_Malloc(sizeof(SVXPlayerHdrItem)));
  if (item == nullptr) return nullptr;
  // The item borrows both the buffer and the port record and frees neither.
  item->physBuf = buf;
  item->port = port;
  SVXPlayerHdrItem** at = list;
  while (*at != nullptr) at = &(*at)->next;
  *at = item;
  // One physical buffer has up to two headers: the output header of the component that fills it
  // and the input header of the one that reads it. The ring joins source and decoder this way, and
  // a picture buffer joins decoder and renderer. An item without a port counts as input.
  if (port != nullptr && port->direction == 1)
    buf->fOutBufHdrItem = item;
  else
    buf->fInBufHdrItem = item;
  return item;
}

SVXPlayerHdrItem* SVXPlayerHdrQueueSearch(SVXPlayerHdrItem* first, OMX_U8 direction, OMX_U8 type) {
  for (; first != nullptr; first = first->next)
    if (first->port != nullptr && first->port->direction == direction &&
        first->physBuf != nullptr && first->physBuf->type == type)
      return first;
  return nullptr;
}

SVXPlayerHdrItem* SVXPlayerHdrQueueSearchByPort(SVXPlayerHdrItem* first, OMX_U32 port) {
  for (; first != nullptr; first = first->next)
    if (first->port != nullptr && first->port->nPortIndex == port) return first;
  return nullptr;
}

OMX_U32 SVXPlayerHdrQueueSearchPortIndex(SVXPlayerHdrItem* first, OMX_U8 direction, OMX_U8 type) {
  // A missing item trips the assertion; where assertions are off the result is 0, which is also a
  // valid port number, so callers have to know that the item exists.
  SVXPlayerHdrItem* item = SVXPlayerHdrQueueSearch(first, direction, type);
  OMX_ASSERT(item != nullptr);
  return item != nullptr ? item->port->nPortIndex : 0;
}

OMX_BUFFERHEADERTYPE* SVXPlayerHdrQueueSearchBufHdr(SVXPlayerHdrItem* first, OMX_U8 direction,
                                                    OMX_U8 type) {
  SVXPlayerHdrItem* item = SVXPlayerHdrQueueSearch(first, direction, type);
  OMX_ASSERT(item != nullptr);
  return item != nullptr ? item->pHeader : nullptr;
}

void SVXPlayerHdrQueueRemoveItem(SVXPlayerHdrItem** list, SVXPlayerHdrItem* item) {
  for (SVXPlayerHdrItem** at = list; *at != nullptr; at = &(*at)->next) {
    if (*at != item) continue;
    *at = item->next;
    // The buffer's back links are cleared only if they still point at this item, as a later item
    // may have taken their place. SVXPlayerDemuxOutput reads fOutBufHdrItem and would otherwise
    // follow a freed pointer.
    if (item->physBuf != nullptr && item->physBuf->fOutBufHdrItem == item)
      item->physBuf->fOutBufHdrItem = nullptr;
    if (item->physBuf != nullptr && item->physBuf->fInBufHdrItem == item)
      item->physBuf->fInBufHdrItem = nullptr;
    OMX_OSAL_Free(item);
    return;
  }
}

OMX_ERRORTYPE SVXPlayerInsertBufHdrQueue(OMX_HANDLETYPE queue, const OMX_BUFFERHEADERTYPE* header) {
  // A copy is needed because the source's single header is repointed for each fill while earlier
  // frames still wait. Only the header is copied; its pBuffer still points into the ring, where
  // the data must stay until the decoder is done with it.
  auto* copy = static_cast<OMX_BUFFERHEADERTYPE*>(OMX_OSAL_Malloc(sizeof(OMX_BUFFERHEADERTYPE)));
  if (copy == nullptr) return OMX_ErrorInsufficientResources;
  *copy = *header;
  // After a successful insert the queue owns the copy, and DecoderInput or
  // SVXPlayerRewindDataTrans frees it. After a failure it is freed here.
  OMX_ERRORTYPE err = SVX_OSAL_QueueInsert(queue, &copy);
  if (err != OMX_ErrorNone) OMX_OSAL_Free(copy);
  return err;
}

bool SVXPlayerChooseFillRegion(SVXPlayerData_t* p, bool video, OMX_BUFFERHEADERTYPE* hdr,
                               bool afterDecode) {
  return ChooseRegion(RingOf(p, video), hdr, afterDecode);
}

OMX_U32 SVXPlayerCalculateStride(OMX_U32 colorFormat, OMX_U32 width) {
  // The result is in bytes. RGB565 takes two bytes per pixel, so a width of 176 gives 352. For the
  // semi-planar YUV output that the player asks of the decoder, it is the width of the luma plane,
  // 176.
  return colorFormat == OMX_COLOR_Format16bitRGB565 ? width * 2 : width;
}

bool SVXPlayerDataTransReady(SVXPlayerData_t* p, SVXPlayerCompRecord* comp) {
  OMX_OSAL_Trace(0, "\r\nSVXPlayerDataTransReady()\n");
  bool ready = !Stopping(p) && comp->fCompState == OMX_StateExecuting && !comp->fInTrans;
  // A port on its way (being enabled or flushed) holds the data back; a
  // port the stream does not use stays disabled.
  for (SVXCommonPortInfo* port = comp->fPortList; ready && port != nullptr; port = port->next)
    ready = port->state == SVX_PLAYER_PORT_ENABLED || port->state == SVX_PLAYER_PORT_DISABLED;
  if (!ready)
    OMX_OSAL_Trace(0, "\r\nNextState=%d, compstate=%d not ready()\n", comp->fCompDestState,
                   comp->fCompState);
  return ready;
}

void SVXPlayerRewindDataTrans(SVXPlayerData_t* p) {
  SVXPlayerDataTrans& t = p->trans;
  for (OMX_HANDLETYPE queue : {t.hVideoFrameQueue, t.hAudioFrameQueue}) {
    // Each entry is a header copy that has to be freed, so the queues are emptied one by one. They
    // are kept for the next run, and a queue that was not created is skipped.
    while (queue != nullptr && SVX_OSAL_QueueSize(queue) > 0) {
      OMX_BUFFERHEADERTYPE* copy = nullptr;
      SVX_OSAL_QueueRemove(queue, &copy);
      OMX_OSAL_Free(copy);
    }
  }
  // Read equal to write empties the rings without touching their data.
  t.pVideoWrite = t.pVideoRead = t.pVideoBufferStart;
  t.pAudioWrite = t.pAudioRead = t.pAudioBufferStart;
  // The counters start from zero as if no buffer were out. The done handlers test for zero before
  // counting down, so a buffer that comes back late does no damage to them.
  t.fDemuxAudioOutBufHdrCounter = t.fDemuxVideoOutBufHdrCounter = 0;
  t.fAudioDecoderInputBufHdrCounter = t.fVideoDecoderInputBufHdrCounter = 0;
  t.bAudioStarted = t.bVideoStarted = 0;
  t.bAudioEosRead = t.bVideoEosRead = 0;
  t.bAudioStartSeen = t.bVideoStartSeen = 0;
  t.bForceAudioStart = t.bForceVideoStart = 0;
  t.bAudioRenderStarted = t.bVideoRenderStarted = 0;
  t.bAudioEnded = t.bVideoEnded = 0;
  t.bClockDeliveredAudio = 0;
  t.pStartFrame[0] = t.pStartFrame[1] = nullptr;
  // The ring memory, the decoders' input headers and the marks for which streams exist are left as
  // they are, so the same streams can start again without a new set-up.
  t.nClockOrphans = 0;
}

// ---- Stream set-up
// ----------------------------------------------------------------------------------

OMX_ERRORTYPE SVXPlayerDemuxHandlePortDetected(SVXPlayerData_t* p) {
  SVXPlayerCompRecord* demux = Comp(p, SVX_PLAYER_SLOT_DEMUX);
  if (demux == nullptr) return OMX_ErrorDynamicResourcesUnavailable;
  // Browsing needs a video stream and no clock; extraction needs audio and no video. These two
  // switches decide which of the steps below are taken.
  bool browse = p->start.fBrowse != 0;
  bool extract = p->fExtractEnabled != 0;
  OMX_VIDEO_CODINGTYPE compression = OMX_VIDEO_CodingUnused;
  OMX_AUDIO_CODINGTYPE encoding = OMX_AUDIO_CodingUnused;
  OMX_U32 videoPort = 0, audioPort = 0;
  OMX_PORT_PARAM_TYPE ports = {sizeof ports, {}, 0, 0};
  if (OMX_GetParameter(demux->fHandle, OMX_IndexParamVideoInit, &ports) == OMX_ErrorNone) {
    for (OMX_U32 i = ports.nStartPortNumber; i < ports.nStartPortNumber + ports.nPorts; ++i) {
      OMX_VIDEO_PARAM_PORTFORMATTYPE f{};
      f.nSize = sizeof f;
      f.nPortIndex = i;
      // The first port with a known coding is taken and the search ends there, so further video
      // streams are not set up. During extraction every video port is passed over, which leaves
      // compression unused.
      if (OMX_GetParameter(demux->fHandle, OMX_IndexParamVideoPortFormat, &f) != OMX_ErrorNone ||
          f.eCompressionFormat == OMX_VIDEO_CodingUnused ||
          f.eCompressionFormat == OMX_VIDEO_CodingAutoDetect || extract)
        continue;
      OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n OMX_PortDomainVideo - videoEncodingType =%d\r\n",
                     f.eCompressionFormat);
      // Video runs on clock port 1 and audio on port 0.
      if (!browse) SVX_PLAYER_TRY(UseClockPort(p, 1));
      SVX_PLAYER_TRY(MakeRing(p, i, true, SVX_PLAYER_VIDEO_RING));
      compression = f.eCompressionFormat;
      videoPort = i;
      p->trans.bHasVideo = 1;
      break;
    }
  }
  ports = {sizeof ports, {}, 0, 0};
  if (OMX_GetParameter(demux->fHandle, OMX_IndexParamAudioInit, &ports) == OMX_ErrorNone) {
    for (OMX_U32 i = ports.nStartPortNumber; i < ports.nStartPortNumber + ports.nPorts; ++i) {
      OMX_AUDIO_PARAM_PORTFORMATTYPE f = {sizeof f, {}, i, 0, OMX_AUDIO_CodingUnused};
      if (OMX_GetParameter(demux->fHandle, OMX_IndexParamAudioPortFormat, &f) != OMX_ErrorNone ||
          f.eEncoding == OMX_AUDIO_CodingUnused || f.eEncoding == OMX_AUDIO_CodingAutoDetect)
        continue;
      // With audio switched off the ring is still made, because the source goes on delivering that
      // stream and needs somewhere to put it; just the clock port is left out.
      if (!browse && !p->bNoAudio) SVX_PLAYER_TRY(UseClockPort(p, 0));
      SVX_PLAYER_TRY(
          MakeRing(p, i, false, demux->bMidi ? SVX_PLAYER_MIDI_RING : SVX_PLAYER_AUDIO_RING));
      encoding = f.eEncoding;
      audioPort = i;
      // Stays 0 when audio is switched off, so SVXPlayerStartDecoders and BeforeOtherStart treat
      // the file as video alone.
      p->trans.bHasAudio = p->bNoAudio ? 0 : 1;
      break;
    }
  }
  if (encoding == OMX_AUDIO_CodingUnused && compression == OMX_VIDEO_CodingUnused) {
    // Nothing the graph could play.
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\n [Demux]: no stream to play\r\n");
    return OMX_ErrorFormatNotDetected;
  }
  if (browse && compression == OMX_VIDEO_CodingUnused) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\n No video frame for browsing, stop and return error\r\n");
    // The error is reported through a stop message and this call itself succeeds, so the player
    // comes down through its usual stop path.
    return SVXCommonSendCommandMsg(p, SVX_PLAYER_INTERNAL_MSG_STOP, SVX_PLAYER_STOP_REQ_ERROR,
                                   OMX_ErrorUnsupportedSetting, nullptr);
  }
  if (p->bNoAudio) {
    NotPending(p, SVX_PLAYER_SLOT_AUDIO_DECODER, SVX_PLAYER_SLOT_AUDIO_RENDER);
  } else if (encoding != OMX_AUDIO_CodingUnused) {
    SVX_PLAYER_TRY(SVXPlayerAudioDecoderStart(p, encoding, audioPort));
  } else if (extract) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "[DemuxHandlePortDetected] extract PCM data but there is no audio stream "
                   "found\r\n");
    return OMX_ErrorUndefined;
  } else {
    NotPending(p, SVX_PLAYER_SLOT_AUDIO_DECODER, SVX_PLAYER_SLOT_AUDIO_RENDER);
  }
  if (compression != OMX_VIDEO_CodingUnused && !extract)
    SVX_PLAYER_TRY(SVXPlayerVideoDecoderStart(p, compression, videoPort));
  else
    NotPending(p, SVX_PLAYER_SLOT_VIDEO_DECODER, SVX_PLAYER_SLOT_VIDEO_RENDER);
  // The clock is configured from here only when the source is already executing, and browsing does
  // without it.
  if (demux->fCompState == OMX_StateExecuting && !browse) return SVXPlayerClockConfig(p);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXPlayerAudioDecoderStart(SVXPlayerData_t* p, OMX_AUDIO_CODINGTYPE encoding,
                                         OMX_U32 port) {
  SVXPlayerCompRecord* demux = Comp(p, SVX_PLAYER_SLOT_DEMUX);
  SVX_PLAYER_TRY(SVXPlayerCreateComp(p, SVX_PLAYER_SLOT_AUDIO_DECODER, "OMX.zoze.audio_decoder"));
  SVXPlayerCompRecord* dec = Comp(p, SVX_PLAYER_SLOT_AUDIO_DECODER);
  OMX_AUDIO_PARAM_AMRTYPE amr{};
  if (encoding == OMX_AUDIO_CodingAMR) {
    amr.nSize = sizeof amr;
    amr.nPortIndex = port;
    SVX_PLAYER_TRY(OMX_GetParameter(demux->fHandle, OMX_IndexParamAudioAmr, &amr));
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "--> amr type = %d\r\n", amr.eAMRBandMode);
    // In the OpenMAX enumeration the narrowband modes come before the wideband ones, so this takes
    // in everything up to NB7. Output channel 3 then gets the coded stream instead of PCM.
    if (p->start.fChannel == 3 && amr.eAMRBandMode <= OMX_AUDIO_AMRBandModeNB7)
      p->bPCMBackModeOn = 0;
  }
  SVX_PLAYER_TRY(SetPortFormat(dec->fHandle, 0, encoding));
  if (encoding == OMX_AUDIO_CodingAMR && p->bPCMBackModeOn) {
    // The figures were read from the source's port and are written to the decoder's input, port 0,
    // so the index in the same structure has to change in between.
    amr.nPortIndex = 0;
    OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                   "AudioDecoder SetParameter OMX_IndexParamAudioAmr PortIndex %d eAmrBandMode "
                   "%d\r\n",
                   0, amr.eAMRBandMode);
    SVX_PLAYER_TRY(OMX_SetParameter(dec->fHandle, OMX_IndexParamAudioAmr, &amr));
  }
  // PCM passes through the decoder, which reports the stream's figures to
  // the renderer: it takes them from the source.
  if (encoding == OMX_AUDIO_CodingPCM) {
    OMX_AUDIO_PARAM_PCMMODETYPE pcm{};
    pcm.nSize = sizeof pcm;
    pcm.nPortIndex = port;
    SVX_PLAYER_TRY(OMX_GetParameter(demux->fHandle, OMX_IndexParamAudioPcm, &pcm));
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n *** sampling freq = %d\r\n", pcm.nSamplingRate);
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n *** num channels  = %d\r\n", pcm.nChannels);
    // The same change of index as for AMR, but to port 1, the decoder's output, since
    // SVXPlayerAudioRenderStart reads the PCM figures from there.
    pcm.nPortIndex = 1;
    SVX_PLAYER_TRY(OMX_SetParameter(dec->fHandle, OMX_IndexParamAudioPcm, &pcm));
  }
  // With PCM back mode off, the output port gets the same coding as the input and the decoder
  // hands the stream through. SVXPlayerAudioRenderStart sees this coding on port 1 and sets the
  // renderer up for coded data.
  if (!p->bPCMBackModeOn && (encoding == OMX_AUDIO_CodingAMR || encoding == OMX_AUDIO_CodingMIDI))
    SVX_PLAYER_TRY(SetPortFormat(dec->fHandle, 1, encoding));
  SVXPlayerAppendPortInfoItem(&dec->fPortList, 0, SVX_PLAYER_PORT_ENABLED, 0);
  SVXPlayerAppendPortInfoItem(&dec->fPortList, 1, SVX_PLAYER_PORT_ENABLED, 1);
  // Parameters come before the state change and buffers after it: an OpenMAX component takes port
  // parameters while loaded, and completes its move to idle only when its enabled ports have
  // received their buffers.
  SVX_PLAYER_TRY(SVXPlayerCompTransToState(dec, OMX_StateExecuting));
  SVXPlayerHdrItem* ring = DemuxItem(p, false);
  if (ring == nullptr) return OMX_ErrorDynamicResourcesUnavailable;
  SVXPlayerHdrItem* in = nullptr;
  // The decoder's input header covers the whole ring. DecoderInput later points it at single
  // frames inside, so no audio data is copied between source and decoder.
  SVX_PLAYER_TRY(Use(dec, 0, 0, ring->physBuf, &in));
  p->trans.pAudioDecoderInput = in->pHeader;
  // One output buffer is enough for audio, and SVXPlayerAudioRenderStart later gives the same
  // buffer to the renderer.
  SVXPlayerPhyBuf* out =
      SVXPlayerAppendPhyBufItem(&p->fPhyBufList, SVX_PLAYER_BUF_AUDIO,
                                demux->bMidi ? SVX_PLAYER_MIDI_RING : SVX_PLAYER_AUDIO_DECODER_OUT);
  if (out == nullptr) return OMX_ErrorInsufficientResources;
  return Use(dec, 1, 1, out);
}

OMX_ERRORTYPE SVXPlayerVideoDecoderStart(SVXPlayerData_t* p, OMX_VIDEO_CODINGTYPE compression,
                                         OMX_U32 port) {
  SVXPlayerCompRecord* demux = Comp(p, SVX_PLAYER_SLOT_DEMUX);
  if (demux == nullptr) return OMX_ErrorDynamicResourcesUnavailable;
  SVX_PLAYER_TRY(SVXPlayerCreateComp(p, SVX_PLAYER_SLOT_VIDEO_DECODER, "OMX.zoze.video_decoder"));
  SVXPlayerCompRecord* dec = Comp(p, SVX_PLAYER_SLOT_VIDEO_DECODER);
  OMX_VIDEO_PARAM_PORTFORMATTYPE f{};
  f.nSize = sizeof f;
  f.nPortIndex = 0;
  f.eCompressionFormat = compression;
  SVX_PLAYER_TRY(OMX_SetParameter(dec->fHandle, OMX_IndexParamVideoPortFormat, &f));
  f = {};
  f.nSize = sizeof f;
  f.nPortIndex = 1;
  f.eColorFormat = OMX_COLOR_FormatYUV420SemiPlanar;
  SVX_PLAYER_TRY(OMX_SetParameter(dec->fHandle, OMX_IndexParamVideoPortFormat, &f));
  SVXPlayerAppendPortInfoItem(&dec->fPortList, 0, SVX_PLAYER_PORT_ENABLED, 0);
  SVXPlayerAppendPortInfoItem(&dec->fPortList, 1, SVX_PLAYER_PORT_ENABLED, 1);
  SVX_PLAYER_TRY(SVXPlayerCompTransToState(dec, OMX_StateExecuting));
  p->trans.bHasVideo = 1;
  // The frame size comes from the source's video port.
  OMX_PARAM_PORTDEFINITIONTYPE src{};
  src.nSize = sizeof src;
  src.nPortIndex = port;
  SVX_PLAYER_TRY(OMX_GetParameter(demux->fHandle, OMX_IndexParamPortDefinition, &src));
  OMX_PARAM_PORTDEFINITIONTYPE in{};
  in.nSize = sizeof in;
  in.nPortIndex = 0;
  SVX_PLAYER_TRY(OMX_GetParameter(dec->fHandle, OMX_IndexParamPortDefinition, &in));
  // A single input header, matching the player's scheme of one frame with the decoder at a time.
  in.nBufferCountActual = 1;
  in.nBufferSize = src.nBufferSize;
  in.format.video.nFrameWidth = src.format.video.nFrameWidth;
  in.format.video.nFrameHeight = src.format.video.nFrameHeight;
  SVX_PLAYER_TRY(OMX_SetParameter(dec->fHandle, OMX_IndexParamPortDefinition, &in));
  SVXPlayerHdrItem* ring = DemuxItem(p, true);
  if (ring == nullptr) return OMX_ErrorDynamicResourcesUnavailable;
  SVXPlayerHdrItem* inItem = nullptr;
  SVX_PLAYER_TRY(Use(dec, 0, 0, ring->physBuf, &inItem));
  p->trans.pVideoDecoderInput = inItem->pHeader;
  // The renderer does not exist yet, hence false. SVXPlayerVideoRenderStart attaches these buffers
  // to it afterwards, so the outputs have to be made first.
  SVX_PLAYER_TRY(SVXPlayerVideoDecoderMakeOutputs(p, src.format.video.nFrameWidth,
                                                  src.format.video.nFrameHeight, false));
  return SVXPlayerVideoRenderStart(p);
}

OMX_ERRORTYPE SVXPlayerVideoDecoderMakeOutputs(SVXPlayerData_t* p, OMX_U32 width, OMX_U32 height,
                                               bool toRender) {
  SVXPlayerCompRecord* dec = Comp(p, SVX_PLAYER_SLOT_VIDEO_DECODER);
  SVXPlayerCompRecord* render = Comp(p, SVX_PLAYER_SLOT_VIDEO_RENDER);
  if (dec == nullptr || (toRender && render == nullptr))
    return OMX_ErrorDynamicResourcesUnavailable;
  // One buffer for the single picture of a browse, three for playback.
  // SVXPlayerVideoRenderConfigPort and SVXPlayerVideoRenderStart use the same numbers, and all
  // three places must change together.
  OMX_U32 count = p->start.fBrowse ? 1 : 3;
  OMX_PARAM_PORTDEFINITIONTYPE out{};
  out.nSize = sizeof out;
  out.nPortIndex = 1;
  SVX_PLAYER_TRY(OMX_GetParameter(dec->fHandle, OMX_IndexParamPortDefinition, &out));
  out.nBufferCountActual = count;
  SVX_PLAYER_TRY(OMX_SetParameter(dec->fHandle, OMX_IndexParamPortDefinition, &out));
  // YUV 4:2:0 takes one and a half bytes per pixel: a 176 by 144 picture has 25344 pixels and
  // needs 38016 bytes.
  auto size = static_cast<OMX_U32>(static_cast<double>(width) * height * 1.5);
  for (OMX_U32 i = 0; i < count; ++i) {
    SVXPlayerPhyBuf* buf = SVXPlayerAppendPhyBufItem(&p->fPhyBufList, SVX_PLAYER_BUF_VIDEO, size);
    if (buf == nullptr) return OMX_ErrorInsufficientResources;
    SVX_PLAYER_TRY(Use(dec, 1, 1, buf));
    // When the renderer already exists, it gets its input header over each new buffer here, so
    // decoder and renderer keep sharing the same memory.
    if (toRender) SVX_PLAYER_TRY(Use(render, 0, 0, buf));
  }
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXPlayerVideoRenderSetScreenManager(SVXPlayerData_t* p) {
  SVXPlayerCompRecord* render = Comp(p, SVX_PLAYER_SLOT_VIDEO_RENDER);
  // Having no screen manager is a normal case and not an error; the renderer then keeps its own
  // setting.
  if (render == nullptr || p->fScreenManager == nullptr) return OMX_ErrorNone;
  return OMX_SetParameter(render->fHandle, OMX_IndexConfigScreenManager, &p->fScreenManager);
}

OMX_ERRORTYPE SVXPlayerVideoRenderRegionConfig(SVXPlayerData_t* p) {
  SVXPlayerCompRecord* render = Comp(p, SVX_PLAYER_SLOT_VIDEO_RENDER);
  SVXPlayerCompRecord* dec = Comp(p, SVX_PLAYER_SLOT_VIDEO_DECODER);
  if (render == nullptr || dec == nullptr) return OMX_ErrorDynamicResourcesUnavailable;
  OMX_CONFIG_DISPLAYREGIONTYPE r{};
  r.nSize = sizeof r;
  r.set = 0x3FF;  // read every field
  // The current settings are read first, so fields that are not assigned below go back with the
  // values the display already had.
  SVX_PLAYER_TRY(OMX_GetConfig(render->fHandle, OMX_IndexConfigDisplayRegion, &r));
  OMX_PARAM_PORTDEFINITIONTYPE out{};
  out.nSize = sizeof out;
  out.nPortIndex = 1;
  SVX_PLAYER_TRY(OMX_GetParameter(dec->fHandle, OMX_IndexParamPortDefinition, &out));
  const PlayerRegion g = RegionOf(p);
  // No source size: the whole frame the decoder gives (after a change of
  // size mid-stream, the new one).
  OMX_U32 srcW = g.srcWidth, srcH = g.srcHeight;
  if (srcW == 0 || srcH == 0) {
    srcW = out.format.video.nFrameWidth;
    srcH = out.format.video.nFrameHeight;
  }
  r.src_rect = {static_cast<OMX_S16>(g.srcX), static_cast<OMX_S16>(g.srcY),
                static_cast<OMX_S16>(srcW), static_cast<OMX_S16>(srcH)};
  r.dest_rect = {static_cast<OMX_S16>(g.dstX), static_cast<OMX_S16>(g.dstY),
                 static_cast<OMX_S16>(g.dstWidth), static_cast<OMX_S16>(g.dstHeight)};
  // A destination with all four values zero asks for the full screen. One value other than zero,
  // even just an offset, turns this off.
  r.fullscreen = (g.dstX | g.dstY | g.dstWidth | g.dstHeight) == 0 ? 1 : 0;
  // Two values share one word: transform is in bits 8 to 15 and mode in bits 0 to 7. For example,
  // 0x0102 gives transform 1 and mode 2.
  r.transform = static_cast<OMX_U8>((g.modeTransform >> 8) & 0xFFu);
  r.mode = static_cast<OMX_U8>(g.modeTransform & 0xFFu);
  r.pixel_x = g.pixelX;
  r.pixel_y = g.pixelY;
  r.layer = g.layer;
  r.noaspect = 1;
  // A browse shows one picture from its one buffer: the display keeps a
  // copy and gives the buffer back at once, which ends the browse.
  if (p->start.fBrowse) r.keepBuffer = 0;
  r.set = p->start.fBrowse ? 0x3FE : 0x1FE;
  return OMX_SetConfig(render->fHandle, OMX_IndexConfigDisplayRegion, &r);
}

OMX_ERRORTYPE SVXPlayerVideoRenderConfigPort(SVXPlayerData_t* p) {
  SVXPlayerCompRecord* render = Comp(p, SVX_PLAYER_SLOT_VIDEO_RENDER);
  SVXPlayerCompRecord* dec = Comp(p, SVX_PLAYER_SLOT_VIDEO_DECODER);
  if (render == nullptr || dec == nullptr) return OMX_ErrorDynamicResourcesUnavailable;
  SVX_PLAYER_TRY(SVXPlayerVideoRenderSetScreenManager(p));
  const PlayerRegion g = RegionOf(p);
  OMX_CONFIG_POINTTYPE at = {
      sizeof at, {}, 0, static_cast<OMX_S32>(g.dstX), static_cast<OMX_S32>(g.dstY)};
  SVX_PLAYER_TRY(OMX_SetConfig(render->fHandle, OMX_IndexConfigCommonOutputPosition, &at));
  OMX_PARAM_U32TYPE onPause = {sizeof onPause, {}, 0, 1};
  SVX_PLAYER_TRY(
      OMX_SetParameter(render->fHandle, OMX_IndexParamDisplayObjEnableOnPause, &onPause));
  OMX_PARAM_PORTDEFINITIONTYPE out{};
  out.nSize = sizeof out;
  out.nPortIndex = 1;
  SVX_PLAYER_TRY(OMX_GetParameter(dec->fHandle, OMX_IndexParamPortDefinition, &out));
  OMX_PARAM_PORTDEFINITIONTYPE in{};
  in.nSize = sizeof in;
  in.nPortIndex = 0;
  SVX_PLAYER_TRY(OMX_GetParameter(render->fHandle, OMX_IndexParamPortDefinition, &in));
  in.nBufferCountActual = p->start.fBrowse ? 1 : 3;
  in.format.video.nFrameWidth = out.format.video.nFrameWidth;
  in.format.video.nFrameHeight = out.format.video.nFrameHeight;
  in.format.video.eColorFormat = out.format.video.eColorFormat;
  // Width and colour format come from the decoder's output, so the stride has to be worked out
  // from the same pair; otherwise the renderer would read the rows of the shared buffers at the
  // wrong distance.
  in.format.video.nStride = static_cast<OMX_S32>(
      SVXPlayerCalculateStride(out.format.video.eColorFormat, out.format.video.nFrameWidth));
  SVX_PLAYER_TRY(OMX_SetParameter(render->fHandle, OMX_IndexParamPortDefinition, &in));
  return SVXPlayerVideoRenderRegionConfig(p);
}

OMX_ERRORTYPE SVXPlayerVideoRenderStart(SVXPlayerData_t* p) {
  SVXPlayerCompRecord* dec = Comp(p, SVX_PLAYER_SLOT_VIDEO_DECODER);
  if (dec == nullptr) return OMX_ErrorDynamicResourcesUnavailable;
  SVX_PLAYER_TRY(SVXPlayerCreateComp(p, SVX_PLAYER_SLOT_VIDEO_RENDER, "OMX.zoze.display"));
  SVXPlayerCompRecord* render = Comp(p, SVX_PLAYER_SLOT_VIDEO_RENDER);
  render->fLastReportTime = OMX_OSAL_GetTime();
  SVXPlayerSetVideoActivity(true);
  p->bVideoRenderStarted = 1;
  // Configured before the state change, as port parameters are taken while the component is still
  // loaded.
  SVX_PLAYER_TRY(SVXPlayerVideoRenderConfigPort(p));
  SVXPlayerAppendPortInfoItem(&render->fPortList, 0, SVX_PLAYER_PORT_ENABLED, 0);
  SVX_PLAYER_TRY(SVXPlayerCompTransToState(render, OMX_StateExecuting));
  OMX_U32 left = p->start.fBrowse ? 1 : 3;
  // The decoder's list also holds its input header over the ring, which the direction test skips.
  // What remains are the picture buffers, each of which gets a second header on the renderer's
  // input port.
  for (SVXPlayerHdrItem* item = dec->fHdrList; item != nullptr && left > 0; item = item->next) {
    if (item->port == nullptr || item->port->direction != 1) continue;
    SVX_PLAYER_TRY(Use(render, 0, 0, item->physBuf));
    --left;
  }
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXPlayerAudioRenderStart(SVXPlayerData_t* p) {
  SVXPlayerCompRecord* demux = Comp(p, SVX_PLAYER_SLOT_DEMUX);
  SVXPlayerCompRecord* dec = Comp(p, SVX_PLAYER_SLOT_AUDIO_DECODER);
  if (demux == nullptr || dec == nullptr) return OMX_ErrorDynamicResourcesUnavailable;
  SVX_PLAYER_TRY(SVXPlayerCreateComp(p, SVX_PLAYER_SLOT_AUDIO_RENDER, "OMX.zoze.audio_renderer"));
  SVXPlayerCompRecord* render = Comp(p, SVX_PLAYER_SLOT_AUDIO_RENDER);
  OMX_AUDIO_CONFIG_CHANNELVOLUMETYPE vol{};
  vol.nSize = sizeof vol;
  // Read, changed and written back, so the fields that the player does not set keep the renderer's
  // values.
  SVX_PLAYER_TRY(OMX_GetConfig(render->fHandle, OMX_IndexConfigAudioChannelVolume, &vol));
  vol.nPortIndex = 0;
  vol.nChannel = p->start.fChannel;
  vol.sVolume.nValue = p->start.fVolume;
  SVX_PLAYER_TRY(OMX_SetConfig(render->fHandle, OMX_IndexConfigAudioChannelVolume, &vol));
  if (p->fExtractEnabled) {
    OMX_AUDIO_PARAM_PCMEXTRACTTYPE x{};
    x.nSize = sizeof x;
    // OpenMAX ticks are microseconds, so a factor of 1000 means that the player's value is in
    // milliseconds: 1500 becomes 1500000. The cast comes before the multiplication so that it is
    // done in the wider type.
    x.nStartTime = static_cast<OMX_TICKS>(p->fExtractStart) * 1000;
    x.nDuration = static_cast<OMX_TICKS>(p->fExtractEnd) * 1000;
    x.nPause = p->fExtractCount;
    // The full size of the destination array is copied, whatever the length of the name, so
    // fExtractPath has to be at least that large.
    std::memcpy(x.cFileName, p->fExtractPath, sizeof x.cFileName);
    SVX_PLAYER_TRY(OMX_SetParameter(render->fHandle,
                                    static_cast<OMX_INDEXTYPE>(OMX_IndexParamAudioPcmExtract), &x));
  }
  OMX_AUDIO_CONFIG_EQUALIZERTYPEZV equ{};
  equ.nSize = sizeof equ;
  equ.bEnable = p->start.fEquOn ? OMX_TRUE : OMX_FALSE;
  std::memcpy(equ.bBandLevels, p->start.fEquLevels, sizeof equ.bBandLevels);
  SVX_PLAYER_TRY(OMX_SetConfig(render->fHandle, OMX_IndexConfigAudioEqualizer, &equ));
  if (p->fEffectEnable) {
    OMX_AUDIO_PARAM_R2VSTYPE fx{};
    fx.nSize = sizeof fx;
    // The casts give the stored callbacks the signatures of the structure's fields. The compiler
    // cannot check that the functions really have them, so a change on either side must be matched
    // on the other.
    fx.Config_IO = reinterpret_cast<void (*)(void*, void*, OMX_S32)>(p->fEffectSetup);
    fx.Config_FrameLength = reinterpret_cast<void (*)(OMX_S16)>(p->fEffectFrameLen);
    fx.Config_SamplingRate = reinterpret_cast<void (*)(OMX_S32)>(p->fEffectSampleRate);
    fx.Exe = reinterpret_cast<void (*)()>(p->fEffectExecute);
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n SVXPlayerAudioRenderStart() set R2VS config\r\n");
    SVX_PLAYER_TRY(OMX_SetParameter(render->fHandle,
                                    static_cast<OMX_INDEXTYPE>(OMX_IndexParamAudioR2VS), &fx));
  }
  OMX_AUDIO_PARAM_PORTFORMATTYPE demuxFormat = {
      sizeof demuxFormat, {}, 0, 0, OMX_AUDIO_CodingUnused};
  // The answer is used for the trace alone, so a failure is ignored and the format stays at
  // unused.
  OMX_GetParameter(demux->fHandle, OMX_IndexParamAudioPortFormat, &demuxFormat);
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "--> audio format type = %d\r\n", demuxFormat.eEncoding);
  // The renderer takes what the decoder gives it: decoded PCM with the
  // decoder's figures, or the stream itself when the decoder passes it on.
  OMX_PARAM_PORTDEFINITIONTYPE decOut{};
  decOut.nSize = sizeof decOut;
  decOut.nPortIndex = 1;
  SVX_PLAYER_TRY(OMX_GetParameter(dec->fHandle, OMX_IndexParamPortDefinition, &decOut));
  OMX_AUDIO_CODINGTYPE e = decOut.format.audio.eEncoding;
  if (p->bPCMBackModeOn) OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n *** PCM back mode\r\n");
  if (e == OMX_AUDIO_CodingPCM) {
    OMX_AUDIO_PARAM_PCMMODETYPE pcm{};
    pcm.nSize = sizeof pcm;
    pcm.nPortIndex = 1;
    SVX_PLAYER_TRY(OMX_GetParameter(dec->fHandle, OMX_IndexParamAudioPcm, &pcm));
    // Read from the decoder's output, port 1, and written to the renderer's input, port 0; the
    // sampling rate and channel count pass through unchanged.
    pcm.nPortIndex = 0;
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "AudioRender SetParameter OMX_IndexParamAudioPcm\r\n");
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "- PortIndex %d nSamplingRate %d nChannels %d\r\n", 0,
                   pcm.nSamplingRate, pcm.nChannels);
    SVX_PLAYER_TRY(OMX_SetParameter(render->fHandle, OMX_IndexParamAudioPcm, &pcm));
  } else {
    SVX_PLAYER_TRY(SetPortFormat(render->fHandle, 0, e));
    if (e == OMX_AUDIO_CodingAMR) {
      OMX_AUDIO_PARAM_AMRTYPE amr{};
      amr.nSize = sizeof amr;
      SVX_PLAYER_TRY(OMX_GetParameter(demux->fHandle, OMX_IndexParamAudioAmr, &amr));
      OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n *** bitrate       = %d\r\n", amr.nBitRate);
      OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n *** eAMRBandMode  = %d\r\n", amr.eAMRBandMode);
      SVX_PLAYER_TRY(OMX_SetParameter(render->fHandle, OMX_IndexParamAudioAmr, &amr));
    } else if (e == OMX_AUDIO_CodingMIDI) {
      OMX_PORT_PARAM_TYPE midi = {sizeof midi, {}, 0, 0};
      SVX_PLAYER_TRY(OMX_SetParameter(render->fHandle, OMX_IndexParamAudioMidi, &midi));
    }
  }
  SVXPlayerAppendPortInfoItem(&render->fPortList, 0, SVX_PLAYER_PORT_ENABLED, 0);
  SVX_PLAYER_TRY(SVXPlayerCompTransToState(render, OMX_StateExecuting));
  SVXPlayerHdrItem* out = SVXPlayerHdrQueueSearch(dec->fHdrList, 1, SVX_PLAYER_BUF_AUDIO);
  if (out == nullptr) return OMX_ErrorDynamicResourcesUnavailable;
  // The renderer reads the decoder's output buffer in place. As the buffer now has both an output
  // and an input header, it must not go back to the decoder until the renderer has finished with
  // it.
  return Use(render, 0, 0, out->physBuf);
}

// ---- Handing buffers over
// ----------------------------------------------------------------------------------

OMX_ERRORTYPE SVXPlayerDemuxOutput(SVXPlayerData_t* p, SVXPlayerPhyBuf* buf) {
  SVXPlayerCompRecord* demux = Comp(p, SVX_PLAYER_SLOT_DEMUX);
  // A source that is not executing is no error: nothing is sent and the buffer keeps its state.
  if (demux == nullptr || demux->fCompState != OMX_StateExecuting) return OMX_ErrorNone;
  // With a buffer given, the header goes out as it stands, so the caller must already have set its
  // region with ChooseRegion or want the old region filled again.
  if (buf != nullptr)
    return buf->fOutBufHdrItem != nullptr ? GiveToDemux(p, buf->fOutBufHdrItem) : OMX_ErrorNone;
  for (SVXPlayerHdrItem* item = demux->fHdrList; item != nullptr; item = item->next) {
    // Without a buffer this is the first fill of each stream. Ports still being enabled and
    // buffers that have been out before are skipped, so calling it again does not disturb a
    // running ring.
    if (item->port == nullptr || item->port->direction != 1 ||
        item->port->state != SVX_PLAYER_PORT_ENABLED || item->physBuf->state != SVX_PLAYER_BUF_FREE)
      continue;
    Ring r = RingOf(p, item->physBuf->type == SVX_PLAYER_BUF_VIDEO);
    // The first fill offers the whole ring from its start, and read and write are put back to
    // match.
    item->pHeader->pBuffer = *r.start;
    item->pHeader->nAllocLen = static_cast<OMX_U32>(*r.end - *r.start);
    *r.write = *r.read = *r.start;
    SVX_PLAYER_TRY(GiveToDemux(p, item));
  }
  return OMX_ErrorNone;
}

namespace {

// Sends a decoder its next queued frame through its one input header, or,
// with a buffer, the partly consumed frame again.
OMX_ERRORTYPE DecoderInput(SVXPlayerData_t* p, SVXPlayerPhyBuf* buf, bool video) {
  SVXPlayerCompRecord* dec =
      Comp(p, video ? SVX_PLAYER_SLOT_VIDEO_DECODER : SVX_PLAYER_SLOT_AUDIO_DECODER);
  OMX_BUFFERHEADERTYPE* in = video ? p->trans.pVideoDecoderInput : p->trans.pAudioDecoderInput;
  // A stream that is not set up has no decoder or input header, and the request simply has no
  // effect.
  if (dec == nullptr || in == nullptr) return OMX_ErrorNone;
  if (dec->fCompState != OMX_StateExecuting) {
    if (video)
      OMX_OSAL_Trace(0, "\r\n SVXPlayerVideoDecoderInput - video decoder state %d\r\n",
                     dec->fCompState);
    // A queued frame stays in the queue, since nothing has been removed yet, and can be sent once
    // the decoder executes.
    return OMX_ErrorNone;
  }
  Ring r = RingOf(p, video);
  if (buf != nullptr) {
    SVXPlayerCompRecord* demux = Comp(p, SVX_PLAYER_SLOT_DEMUX);
    if (!video && demux != nullptr && demux->bMidi) in->nFlags &= ~OMX_BUFFERFLAG_STARTTIME;
  } else {
    if (SVX_OSAL_QueueSize(*r.queue) == 0) {
      OMX_OSAL_Trace(0,
                     video ? "\r\n SVXPlayerVideoDecoderInput() nothing to decode\r\n"
                           : "\r\n SVXPlayerAudioDecoderInput() nothing for decoder to decode\r\n");
      return OMX_ErrorNone;
    }
    OMX_BUFFERHEADERTYPE* copy = nullptr;
    SVX_PLAYER_TRY(SVX_OSAL_QueueRemove(*r.queue, &copy));
    // The fields are copied one by one because the decoder's header has its own pAppPrivate and
    // port numbers, which must stay. The source's values for them would lead the done handler to
    // the wrong item.
    in->pBuffer = copy->pBuffer;
    in->nAllocLen = copy->nAllocLen;
    in->nFilledLen = copy->nFilledLen;
    in->nOffset = copy->nOffset;
    in->nTimeStamp = copy->nTimeStamp;
    in->nTickCount = copy->nTickCount;
    in->nFlags = copy->nFlags;
    OMX_OSAL_Free(copy);
  }
  // Counts new frames and resent rests alike; the decoder's empty-done handler takes one off for
  // each return.
  ++*r.decoderFrames;
  return OMX_EmptyThisBuffer(dec->fHandle, in);
}

// Gives a decoder its free output buffers (or only `buf`) to fill.
OMX_ERRORTYPE DecoderOutput(SVXPlayerData_t* p, SVXPlayerPhyBuf* buf, bool video) {
  SVXPlayerCompRecord* dec =
      Comp(p, video ? SVX_PLAYER_SLOT_VIDEO_DECODER : SVX_PLAYER_SLOT_AUDIO_DECODER);
  if (dec == nullptr || dec->fCompState != OMX_StateExecuting || Stopping(p)) return OMX_ErrorNone;
  for (SVXPlayerHdrItem* item = dec->fHdrList; item != nullptr; item = item->next) {
    if (item->port == nullptr || item->port->direction != 1 ||
        item->port->state != SVX_PLAYER_PORT_ENABLED)
      continue;
    SVXPlayerPhyBuf* b = item->physBuf;
    // Only free buffers are handed out, so a buffer that the clock or the renderer is still using
    // is passed over. This also makes it harmless to call the function for all buffers after each
    // event.
    if ((buf != nullptr && b != buf) || b->state != SVX_PLAYER_BUF_FREE) continue;
    b->state = SVX_PLAYER_BUF_WITH_PRODUCER;
    b->holder = video ? SVX_PLAYER_HOLDER_VIDEO_DECODER : SVX_PLAYER_HOLDER_AUDIO_DECODER;
    b->bWithClock = 0;
    SVX_PLAYER_TRY(OMX_FillThisBuffer(dec->fHandle, item->pHeader));
  }
  return OMX_ErrorNone;
}

}  // namespace

OMX_ERRORTYPE SVXPlayerAudioDecoderInput(SVXPlayerData_t* p, SVXPlayerPhyBuf* buf) {
  return DecoderInput(p, buf, false);
}

OMX_ERRORTYPE SVXPlayerVideoDecoderInput(SVXPlayerData_t* p, SVXPlayerPhyBuf* buf) {
  return DecoderInput(p, buf, true);
}

OMX_ERRORTYPE SVXPlayerAudioDecoderOutput(SVXPlayerData_t* p, SVXPlayerPhyBuf* buf) {
  return DecoderOutput(p, buf, false);
}

OMX_ERRORTYPE SVXPlayerVideoDecoderOutput(SVXPlayerData_t* p, SVXPlayerPhyBuf* buf) {
  return DecoderOutput(p, buf, true);
}

OMX_ERRORTYPE SVXPlayerStartDecoders(SVXPlayerData_t* p) {
  SVXPlayerCompRecord* adec = Comp(p, SVX_PLAYER_SLOT_AUDIO_DECODER);
  SVXPlayerCompRecord* vdec = Comp(p, SVX_PLAYER_SLOT_VIDEO_DECODER);
  SVXPlayerDataTrans& t = p->trans;
  // A stream counts as present when the source has it and its decoder exists; otherwise the other
  // stream does not wait for it.
  bool hasAudio = t.bHasAudio && adec != nullptr;
  bool hasVideo = t.bHasVideo && vdec != nullptr;
  bool audioReady = hasAudio && SVXPlayerDataTransReady(p, adec);
  bool videoReady = hasVideo && SVXPlayerDataTransReady(p, vdec);
  // Video on its own, or once audio runs: its next frame when none is out.
  if (videoReady && (t.bVideoStarted || !hasAudio || t.bAudioStarted)) {
    if (!t.bVideoStarted && SVX_OSAL_QueueSize(t.hVideoFrameQueue) != 0) {
      // A frame with the decoder before the video has started means that the start marks and the
      // counters disagree, so playback is ended with an error.
      if (t.fVideoDecoderInputBufHdrCounter != 0) {
        OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\n sPlayerDemuxFillBufferDone(): error case\r\n");
        return OMX_ErrorUndefined;
      }
      // The mark is set only when a frame is queued, so an early call with an empty queue leaves
      // the start to the next frame.
      t.bVideoStarted = 1;
      SVX_PLAYER_TRY(SVXPlayerVideoDecoderInput(p, nullptr));
    } else if (t.bVideoStarted && t.fVideoDecoderInputBufHdrCounter == 0) {
      SVX_PLAYER_TRY(SVXPlayerVideoDecoderInput(p, nullptr));
    } else if (t.bVideoStarted) {
      OMX_OSAL_Trace(0, "\r\n sPlayerDemuxFillBufferDone(): video decoder is decoding\r\n");
    }
  }
  if (!audioReady) return OMX_ErrorNone;
  if (t.bAudioStarted) {
    // With the decoder's header still out there is nothing to do, as its return sends the next
    // frame. An empty queue is handled in DecoderInput.
    if (t.fAudioDecoderInputBufHdrCounter == 0) return SVXPlayerAudioDecoderInput(p, nullptr);
    return OMX_ErrorNone;
  }
  if (!hasVideo || t.bVideoStarted) {
    // Audio without video, or after video has started, needs just one queued frame of its own.
    if (SVX_OSAL_QueueSize(t.hAudioFrameQueue) == 0) return OMX_ErrorNone;
    t.bAudioStarted = 1;
    return SVXPlayerAudioDecoderInput(p, nullptr);
  }
  // Audio and video start together once both decoders run.
  if (!videoReady || SVX_OSAL_QueueSize(t.hVideoFrameQueue) == 0) return OMX_ErrorNone;
  // Both queues need a frame. With three audio frames and no video queued nothing starts; the
  // first video frame to arrive brings another call, and then both decoders start in it.
  if (t.fAudioDecoderInputBufHdrCounter != 0 || SVX_OSAL_QueueSize(t.hAudioFrameQueue) == 0) {
    OMX_OSAL_Trace(0, "got video data, no audio yet\r\n");
    return OMX_ErrorNone;
  }
  OMX_OSAL_Trace(0, "video start audio decoder\r\n");
  t.bAudioStarted = 1;
  SVX_PLAYER_TRY(SVXPlayerAudioDecoderInput(p, nullptr));
  // Set only after the audio frame was accepted, so a failed audio start leaves the video
  // unstarted too.
  t.bVideoStarted = 1;
  return SVXPlayerVideoDecoderInput(p, nullptr);
}

void SVXPlayerSetVideoActivity(bool playing) {
  auto m = static_cast<Mutex_t>(dispman_video_activity.mutex);
  // Without the mutex the display manager's record is not in use and there is nothing to tell it.
  if (m == nullptr) return;
  // At 1024 ticks per second this makes 5120 ticks. The calling task is blocked for that long at
  // worst, after which the flag is left unchanged and playback goes on.
  constexpr OMX_U32 kWaitTicks = 5000u * 1024u / 1000u;  // 5000 ms
  if (OSMUTEX_ObtainDebug(m, kWaitTicks, __FILE__, __LINE__) != OSSTATUS_SUCCESS) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\n video activity: display manager busy\r\n");
    return;
  }
  dispman_video_activity.video_playing = playing ? 1 : 0;
  OSMUTEX_ReleaseDebug(m, __FILE__, __LINE__);
}

OMX_ERRORTYPE SVXPlayerFailed(OMX_ERRORTYPE err, const char* file, int line) {
  // Hands back the same error it was given, so a check can wrap a call and return the result
  // directly; a success passes through without a trace.
  if (err != OMX_ErrorNone)
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "%s line %d failed %x\r\n", file, line,
                   static_cast<unsigned>(err));
  return err;
}
