// The player's task side (SVXPlayer.h): dispatch of component messages to
// the slots' handlers, serialisation of requests through the request
// queue, the request handlers, the completion of requests, the player's
// states over its components' states, error stops and the clean-ups.
//
// Everything here runs on the "SVXPlayer" task, so the object needs no lock.
//
// Relies on the player's graph operations, the adaptation task loop, the
// OpenMAX core and the OS layer.
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "SVXPlayerInternal.h"

namespace {

bool RequestsWait(const SVXPlayerData_t* p) { return SVX_OSAL_QueueSize(p->fReqQueue) > 0; }

SVXPlayerCompRecord* Comp(SVXPlayerData_t* p, OMX_U8 slot) { return p->slots[slot].fComp; }

// Makes the player free for the next request: SVXPlayerHandleAppMsg takes one from the queue while
// fReqType is NONE. Clearing fTransFlags also lifts the halt of data transfer that a stop or seek
// has set. A caller that still needs fNextReq must save it first.
void ClearRequestFields(SVXPlayerData_t* p) {
  p->fReqType = SVX_PLAYER_REQ_NONE;
  p->fSavedReq = SVX_PLAYER_REQ_NONE;
  p->fTransFlags = 0;
  p->fNextReq = SVX_PLAYER_REQ_NONE;
}

// In this case pause, resume and stop reach the synthesiser as commands to the audio renderer. For
// pause and resume the components keep their states, so the handlers set the player's state
// themselves.
bool MidiWithoutBackMode(SVXPlayerData_t* p) {
  SVXPlayerCompRecord* demux = Comp(p, SVX_PLAYER_SLOT_DEMUX);
  return demux != nullptr && demux->bMidi && !p->bPCMBackModeOn;
}

OMX_U8 BackModeFor(OMX_U16 channel) { return channel == 3 || channel == 7 || channel == 8 ? 1 : 0; }

// Sends a MIDI command to the audio renderer (pause, resume or stop).
OMX_ERRORTYPE MidiCommand(SVXPlayerData_t* p, OMX_BOOL OMX_AUDIO_CONFIG_MIDICOMMANDTYPE::*flag) {
  SVXPlayerCompRecord* render = Comp(p, SVX_PLAYER_SLOT_AUDIO_RENDER);
  OMX_AUDIO_CONFIG_MIDICOMMANDTYPE cmd{};
  cmd.nSize = sizeof cmd;
  // The record is zeroed and the chosen member alone is set, so one call carries one command. The
  // renderer is not checked here; the stop, pause and resume handlers make sure that it exists
  // before they call.
  cmd.*flag = OMX_TRUE;
  return OMX_SetConfig(render->fHandle, OMX_IndexConfigAudioMidiCommand, &cmd);
}

// The first port of a domain of a component; false when it has none.
bool FirstPort(OMX_HANDLETYPE h, OMX_INDEXTYPE init, OMX_U32* port) {
  OMX_PORT_PARAM_TYPE ports = {sizeof ports, {}, 0, 0};
  // When there is no port the output is left untouched, so callers set it to 0 beforehand and may
  // ignore the result.
  if (OMX_GetParameter(h, init, &ports) != OMX_ErrorNone || ports.nPorts == 0) return false;
  *port = ports.nStartPortNumber;
  return true;
}

// ---- Equaliser and volume ----------------------------------------------------------------

// The renderer's equaliser record read, the switch (or the five band
// levels) set from the player, written back.
OMX_ERRORTYPE ApplyEqualizer(SVXPlayerData_t* p, bool levels) {
  // The levels and the switch are kept in p->start, so with no renderer the setting stays there
  // and the request still succeeds.
  SVXPlayerCompRecord* render = Comp(p, SVX_PLAYER_SLOT_AUDIO_RENDER);
  if (render == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                   "\r\n SVXPlayerHandleEnableEquMsg() - no audio render component, do nothing for "
                   "now \r\n");
    return OMX_ErrorNone;
  }
  OMX_U32 port = 0;
  FirstPort(render->fHandle, OMX_IndexParamAudioInit, &port);
  OMX_AUDIO_CONFIG_EQUALIZERTYPEZV equ{};
  equ.nSize = sizeof equ;
  equ.nPortIndex = port;
  // The record is read first so that changing the switch keeps the levels, and changing the levels
  // keeps the switch.
  OMX_ERRORTYPE err = OMX_GetConfig(render->fHandle, OMX_IndexConfigAudioEqualizer, &equ);
  if (err != OMX_ErrorNone) return err;
  if (levels) {
    // The size is that of the renderer's record, so fEquLevels must hold the same number of bands
    // in the same type.
    std::memcpy(equ.bBandLevels, p->start.fEquLevels, sizeof equ.bBandLevels);
  } else {
    equ.bEnable = p->start.fEquOn ? OMX_TRUE : OMX_FALSE;
  }
  return OMX_SetConfig(render->fHandle, OMX_IndexConfigAudioEqualizer, &equ);
}

OMX_ERRORTYPE SVXPlayerInternalEnableEqu(SVXPlayerData_t* p) { return ApplyEqualizer(p, false); }
OMX_ERRORTYPE SVXPlayerInternalSetEqu(SVXPlayerData_t* p) { return ApplyEqualizer(p, true); }

// The five levels of the band-level string (which the payload frees).
OMX_ERRORTYPE SVXPlayerHandleSetEquMsg(SVXPlayerData_t* p, const char* levels) {
  SVXPlayerParseEqualizer(levels, p->start.fEquLevels);
  return SVXPlayerInternalSetEqu(p);
}

OMX_ERRORTYPE HandleSetVol(SVXPlayerData_t* p, const SVXPlayerVolumeRecord* rec) {
  // A repeated setting does not reach the renderer.
  if (rec->fChannel == p->start.fChannel && rec->fVolume == p->start.fVolume) return OMX_ErrorNone;
  p->start.fChannel = rec->fChannel;
  p->start.fVolume = rec->fVolume;
  // The channel also decides the back mode, and with it whether the next pause, resume or stop of
  // a MIDI file goes by command. It is therefore updated even when there is no renderer yet.
  p->bPCMBackModeOn = BackModeFor(rec->fChannel);
  SVXPlayerCompRecord* render = Comp(p, SVX_PLAYER_SLOT_AUDIO_RENDER);
  if (render == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                   "\r\n SVXPlayerHandleSetVolMsg() - no audio component, do nothing \r\n");
    return OMX_ErrorNone;
  }
  OMX_AUDIO_CONFIG_CHANNELVOLUMETYPE vol{};
  vol.nSize = sizeof vol;
  OMX_ERRORTYPE err = OMX_GetConfig(render->fHandle, OMX_IndexConfigAudioChannelVolume, &vol);
  if (err != OMX_ErrorNone) return err;
  vol.nChannel = rec->fChannel;
  vol.sVolume.nValue = rec->fVolume;
  return OMX_SetConfig(render->fHandle, OMX_IndexConfigAudioChannelVolume, &vol);
}

// ---- Requests -----------------------------------------------------------------------------

// Takes over the parameters of a start record (the path included).
void TakeStart(SVXPlayerData_t* p, SVXPlayerStartRecord* rec) {
  p->start.fStartTime = rec->fStartTime;
  p->start.loopcount = rec->fLoopCount;
  p->start.fEofStop = rec->fEofStop;
  // The path moves from the record to the player. The previous one is freed before it is
  // overwritten, and the record's pointer is cleared below, so that freeing the request afterwards
  // cannot take the path away from the player.
  OMX_OSAL_Free(p->start.fPath);
  p->start.fPath = rec->fPath;
  rec->fPath = nullptr;
}

void SetBackMode(SVXPlayerData_t* p) {
  p->bPCMBackModeOn = BackModeFor(p->start.fChannel);
  if (p->bPCMBackModeOn)
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n SVXPlayerHandleStartMsg() set PCM back mode ON\r\n");
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n SVXPlayerHandleStartMsg() bPCMBackModeOn %d\r\n",
                 p->bPCMBackModeOn);
}

// Clock, pending slots, demuxer: the start of a graph (start and restore).
OMX_ERRORTYPE BuildGraph(SVXPlayerData_t* p) {
  // The clock comes before the demuxer. The slots are marked as pending before the demuxer starts
  // because SVXPlayerCompStateChanged holds back RUNNING while a slot is marked and has no
  // component; otherwise the player could count as running with a renderer still to come.
  OMX_ERRORTYPE err = SVXPlayerClockStart(p);
  if (err != OMX_ErrorNone) return err;
  for (OMX_U8 s = SVX_PLAYER_SLOT_DEMUX; s < SVX_PLAYER_SLOTS; ++s)
    p->slots[s].fPending = SVX_PLAYER_PENDING_COMP;
  return SVXPlayerDemuxStart(p, p->start.fPath);
}

// Begins a playback and returns long before it runs. The request stays open in fReqType until the
// components are Executing and SVXPlayerCheckCurReq tells the client; requests that arrive in the
// meantime stay in the queue.
OMX_ERRORTYPE HandleStart(SVXPlayerData_t* p, SVXPlayerStartRecord* rec) {
  // A start needs an idle player without a graph. The error returned here goes up to
  // SVXPlayerHandleMsg, which turns it into an error stop.
  if (p->fState != SVX_PLAYER_INIT || p->fReqType != SVX_PLAYER_REQ_NONE || rec == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\n SVXPlayerHandleStartMsg() - Wrong state or parm\r\n");
    return OMX_ErrorBadParameter;
  }
  p->fReqType = SVX_PLAYER_REQ_START;
  p->fState = SVX_PLAYER_LOADED;
  p->fStartKind = SVX_PLAYER_START_NEW;
  omx_profile_begin();  // a profile run (when enabled) spans the playback
  TakeStart(p, rec);
  p->start.fBrowse = 0;
  p->bNoDisplay = 0;
  SVXPlayerResetDataTrans(p);
  // Reads the channel kept in p->start, which the start record does not change.
  SetBackMode(p);
  return BuildGraph(p);
}

// Shows a single picture. Unlike BuildGraph it starts no clock; SVXPlayerVideoRenderInput gives
// the picture to the renderer directly, and the first buffer the renderer returns stops the graph.
OMX_ERRORTYPE HandleBrowse(SVXPlayerData_t* p, SVXPlayerStartRecord* rec) {
  if (p->fState != SVX_PLAYER_INIT || p->fReqType != SVX_PLAYER_REQ_NONE || rec == nullptr)
    return OMX_ErrorBadParameter;
  p->fReqType = SVX_PLAYER_REQ_START;
  p->start.fBrowse = 1;
  OMX_OSAL_Free(p->start.fPath);
  p->start.fPath = rec->fPath;
  rec->fPath = nullptr;
  for (OMX_U8 s = SVX_PLAYER_SLOT_DEMUX; s < SVX_PLAYER_SLOTS; ++s)
    p->slots[s].fPending = SVX_PLAYER_PENDING_COMP;
  return SVXPlayerDemuxStart(p, p->start.fPath);
}

// Takes one of three ways: an idle player has nothing to take down, a graph still in LOADED that
// is not heading for RUNNING is freed at once, and any other is driven down step by step. In the
// last case the clean-up follows when SVXPlayerCompStateChanged finds the components in Loaded.
OMX_ERRORTYPE HandleStop(SVXPlayerData_t* p, OMX_U8 reason, OMX_ERRORTYPE error) {
  omx_profile_end();
  p->bVideoRenderStarted = 0;
  // Has to come before the flushes below: fLastFrame points into one of the decoder's buffers, and
  // its content is to be copied while it is still there. With false the player then forgets the
  // client's buffer.
  SVXPlayerVideoHandleLastFrameProcess(p, false);
  p->fStopReason = reason;
  if (reason == SVX_PLAYER_STOP_REQ_ERROR) p->fStopError = error;
  if (p->fState == SVX_PLAYER_INIT) {
    SVXPlayerNextRequest(p);
    // A client that asks for a stop gets its answer even when nothing was playing. Stops for other
    // reasons end silently here.
    if (reason == SVX_PLAYER_STOP_REQ_CLIENT) SVXPlayerNotify(p, SVX_PLAYER_MSG_STOP, 0, 0);
    return OMX_ErrorNone;
  }
  if (p->fState == SVX_PLAYER_LOADED && p->fDestState != SVX_PLAYER_RUNNING)
    return SVXPlayerCompCleanup(p);
  SVXPlayerCompRecord* render = Comp(p, SVX_PLAYER_SLOT_AUDIO_RENDER);
  if (MidiWithoutBackMode(p) && render != nullptr &&
      (render->fCompState == OMX_StateExecuting || render->fCompState == OMX_StatePause)) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVXPlayerHandleStopMsg() - stop midi\r\n");
    MidiCommand(p, &OMX_AUDIO_CONFIG_MIDICOMMANDTYPE::bStop);
  }
  p->fReqType = SVX_PLAYER_REQ_STOP;
  // Set before the flushes, so that the buffers they bring back are put down as free and not sent
  // round the graph again.
  p->fTransFlags |= SVX_PLAYER_REQ_STOP_DATA_TRANS;
  p->fState = SVX_PLAYER_STOPPING;
  SVXPlayerRestoreAudioDecoderInput(p);
  SVXPlayerCompRecord* clock = Comp(p, SVX_PLAYER_SLOT_CLOCK);
  // SVXPlayerTransToState passes over the clock, so the clock is stopped, flushed and sent towards
  // Loaded separately. A browse has none.
  if (!p->start.fBrowse && clock != nullptr) {
    SVXPlayerStopClock(p);
    SVXPlayerFlushCompDataBuffer(p, SVX_PLAYER_SLOT_CLOCK);
    OMX_ERRORTYPE err = SVXPlayerCompTransToState(clock, OMX_StateLoaded);
    if (err != OMX_ErrorNone) return err;
  }
  for (OMX_U8 s = SVX_PLAYER_SLOT_DEMUX; s < SVX_PLAYER_SLOTS; ++s)
    SVXPlayerFlushCompDataBuffer(p, s);
  // This sets INIT as the destination and sends the first step down. An Executing component needs
  // two steps, Idle and then Loaded.
  OMX_ERRORTYPE err = SVXPlayerTransToState(p, SVX_PLAYER_INIT);
  // A graph that is already all in Loaded completes at once.
  SVXPlayerCompStateChanged(p);
  return err;
}

OMX_ERRORTYPE HandlePause(SVXPlayerData_t* p) {
  if (p->fState == SVX_PLAYER_PAUSE) return OMX_ErrorNone;
  // A pause is accepted while playing and with no other request under way. A player that is
  // already paused was dealt with above and gives no second message.
  if (p->fState != SVX_PLAYER_RUNNING || p->fReqType != SVX_PLAYER_REQ_NONE)
    return OMX_ErrorInvalidState;
  // The picture is copied for the client, but the references are kept, so a later pause or stop
  // can copy again.
  SVXPlayerVideoHandleLastFrameProcess(p, true);
  if (Comp(p, SVX_PLAYER_SLOT_DEMUX) == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "SVXPlayerHandlePauseMsg() - demux component is not available\r\n");
    return OMX_ErrorDynamicResourcesUnavailable;
  }
  if (MidiWithoutBackMode(p)) {
    SVXPlayerCompRecord* render = Comp(p, SVX_PLAYER_SLOT_AUDIO_RENDER);
    if (render == nullptr) {
      OMX_OSAL_Trace(OMX_TRACE_ERROR,
                     "SVXPlayerHandlePauseMsg() - audio render component is not available\r\n");
      return OMX_ErrorDynamicResourcesUnavailable;
    }
    // The renderer is paused by command and keeps its OpenMAX state. No state event will complete
    // the request, so the state is set and the completion called right here.
    if (render->fCompState == OMX_StateExecuting) {
      MidiCommand(p, &OMX_AUDIO_CONFIG_MIDICOMMANDTYPE::bPause);
      p->fReqType = SVX_PLAYER_REQ_PAUSE;
      p->fState = SVX_PLAYER_PAUSE;
      SVXPlayerCheckCurReq(p);
    }
    return OMX_ErrorNone;
  }
  // Media time is halted before the renderers are, so that the clock releases no further frames to
  // renderers on their way to Pause.
  OMX_ERRORTYPE err = SVXPlayerClockPause(p, true);
  if (err != OMX_ErrorNone) return err;
  p->fReqType = SVX_PLAYER_REQ_PAUSE;
  p->fDestState = SVX_PLAYER_PAUSE;
  for (OMX_U8 s : {SVX_PLAYER_SLOT_AUDIO_RENDER, SVX_PLAYER_SLOT_VIDEO_RENDER}) {
    SVXPlayerCompRecord* render = Comp(p, s);
    // A file with sound or picture alone has one renderer, and the missing one is skipped.
    if (render == nullptr) continue;
    err = SVXPlayerCompTransToState(render, OMX_StatePause);
    if (err != OMX_ErrorNone) return err;
  }
  return OMX_ErrorNone;
}

// Drives every present component of slots 1 to 5 to Pause and stops the
// clock: the first steps of a seek.
OMX_ERRORTYPE BeginSeek(SVXPlayerData_t* p) {
  // Set before the components move. When they reach Pause, SVXPlayerCheckCurReq sees a seek and
  // waits on, where another request type would be completed or ignored.
  p->fReqType = SVX_PLAYER_REQ_SEEK;
  p->fTransFlags |= SVX_PLAYER_REQ_STOP_DATA_TRANS;
  OMX_ERRORTYPE err = SVXPlayerTransToState(p, SVX_PLAYER_PAUSE);
  if (err != OMX_ErrorNone) return err;
  return SVXPlayerStopClock(p);
}

OMX_ERRORTYPE HandleResume(SVXPlayerData_t* p) {
  if (p->fReqType != SVX_PLAYER_REQ_NONE) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "\r\n SVXPlayerHandleResumeMsg() - invalid state - curReq = %d\r\n",
                   p->fReqType);
    return OMX_ErrorInvalidState;
  }
  // Resuming a player that is not paused is no error, and the client gets no message.
  if (p->fState != SVX_PLAYER_PAUSE) return OMX_ErrorNone;
  if (p->bVideoRenderStarted) SVXPlayerSetVideoActivity(true);
  // A seek made during the pause is carried out now. The clock is released and the request runs as
  // a seek, not as a resume; bSeekWhilePaused stays set, so that SVXPlayerCheckCurReq sends the
  // resume message the client is waiting for.
  if (p->bSeekWhilePaused) {
    p->fState = SVX_PLAYER_RUNNING;
    OMX_ERRORTYPE err = SVXPlayerClockPause(p, false);
    if (err != OMX_ErrorNone) return err;
    return BeginSeek(p);
  }
  if (MidiWithoutBackMode(p)) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVXPlayerHandleResumeMsg() - resume midi\r\n");
    if (Comp(p, SVX_PLAYER_SLOT_AUDIO_RENDER) != nullptr)
      MidiCommand(p, &OMX_AUDIO_CONFIG_MIDICOMMANDTYPE::bResume);
    // Completed on the spot, as in the pause, because no component changes its state.
    p->fReqType = SVX_PLAYER_REQ_RESUME;
    p->fState = SVX_PLAYER_RUNNING;
    SVXPlayerCheckCurReq(p);
    return OMX_ErrorNone;
  }
  OMX_ERRORTYPE err = SVXPlayerClockPause(p, false);
  if (err != OMX_ErrorNone) return err;
  // The request ends when SVXPlayerCompStateChanged finds the components Executing, or when the
  // clock fulfils its first media-time request, whichever is earlier.
  p->fReqType = SVX_PLAYER_REQ_RESUME;
  p->fDestState = SVX_PLAYER_RUNNING;
  for (OMX_U8 s : {SVX_PLAYER_SLOT_AUDIO_RENDER, SVX_PLAYER_SLOT_VIDEO_RENDER}) {
    SVXPlayerCompRecord* render = Comp(p, s);
    if (render == nullptr) continue;
    err = SVXPlayerCompTransToState(render, OMX_StateExecuting);
    if (err != OMX_ErrorNone) return err;
  }
  return OMX_ErrorNone;
}

OMX_ERRORTYPE HandleSeek(SVXPlayerData_t* p, OMX_U32 timeMs) {
  if (p->fReqType != SVX_PLAYER_REQ_NONE) return OMX_ErrorInvalidState;
  SVXPlayerCompRecord* demux = Comp(p, SVX_PLAYER_SLOT_DEMUX);
  if (demux == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "SVXPlayerHandleSeekMsg() - demux component is not available\r\n");
    return OMX_ErrorDynamicResourcesUnavailable;
  }
  OMX_PARAM_SEEKABLETYPEZV seekable{};
  seekable.nSize = sizeof seekable;
  // If the demuxer has no audio port the index stays 0 from the initialisation.
  FirstPort(demux->fHandle, OMX_IndexParamAudioInit, &seekable.nPortIndex);
  // A source that cannot seek, or cannot say whether it can, ignores the request. This returns no
  // error on purpose, since an error would stop the playback.
  if (OMX_GetParameter(demux->fHandle, OMX_IndexParamSeekable, &seekable) != OMX_ErrorNone ||
      !seekable.bSeekable) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVXPlayerHandleSeekMsg() - not seekable\r\n");
    return OMX_ErrorNone;
  }
  if (p->fState == SVX_PLAYER_PAUSE) {
    // While paused the target is merely noted. Seeks to 10000 and then 30000 leave 30000, and the
    // resume makes one seek to it.
    p->fSeekTarget = timeMs;
    p->bSeekWhilePaused = 1;
    return OMX_ErrorNone;
  }
  // In other states there is no playback to move, and the request is dropped without an error.
  if (p->fState != SVX_PLAYER_RUNNING) return OMX_ErrorNone;
  p->fSeekTarget = timeMs;
  return BeginSeek(p);
}

// Rebuilds a playback from a suspend record. It follows the path of a start, with two differences:
// the whole start record is taken over, and a player that was paused when suspended is paused
// again after it comes up.
OMX_ERRORTYPE HandleRestore(SVXPlayerData_t* p, SVXPlayerSuspendRecord* rec) {
  if (rec == nullptr) return OMX_ErrorBadParameter;
  p->fReqType = SVX_PLAYER_REQ_START;
  p->fStartKind = SVX_PLAYER_START_RESTORE;
  if (rec->fState == SVX_PLAYER_PAUSE) {
    OMX_OSAL_Trace(
        OMX_TRACE_GENERAL,
        "\r\n SVXPlayerHandleRestoreMsg() - next state =  SVX_PLAYER_REQ_RESTORE_PAUSE\r\n");
    // Kept until the start completes, when SVXPlayerCheckCurReq carries the pause out. In the
    // meantime ClockOutput and SVXPlayerAudioRenderInput hold their frames back, so that a paused
    // file does not play for a moment.
    p->fNextReq = SVX_PLAYER_REQ_RESTORE_PAUSE;
  } else {
    p->fNextReq = SVX_PLAYER_REQ_NONE;
  }
  p->fState = SVX_PLAYER_LOADED;
  OMX_OSAL_Free(p->start.fPath);
  // The assignment copies the path pointer as well. The old path was freed just before, and the
  // record gives up its own below, so that the path has one owner.
  p->start = rec->start;  // the player takes over the path
  rec->start.fPath = nullptr;
  // Depends on the channel that has just been taken over, so it cannot move up.
  SetBackMode(p);
  SVXPlayerResetDataTrans(p);
  return BuildGraph(p);
}

// Runs one request taken from the request queue.
OMX_ERRORTYPE RunRequest(SVXPlayerData_t* p, OMX_U8 type, SVXCommonRequestData_t* r) {
  // The request and its data are freed by SVXPlayerHandleAppMsg as soon as this returns. A handler
  // that wants to keep a pointer has to take it out of the record, as the start handlers do with
  // the path.
  switch (type) {
    case SVX_PLAYER_INTERNAL_MSG_START:
      return HandleStart(p, static_cast<SVXPlayerStartRecord*>(r->fData));
    case SVX_PLAYER_INTERNAL_MSG_BROWSE:
      // Whatever the command queue holds is older than the browse.
      while (SVX_OSAL_QueueSize(p->task.fMsgQueue) > 0) {
        SVXCommonInternalMsg_t stale;
        SVX_OSAL_QueueRemove(p->task.fMsgQueue, &stale);
        // The types up to FILL_BUFFER_DONE are component messages with a plain payload. Those
        // above are requests, whose data must be freed too.
        if (stale.fMsgType > SVX_COMMON_MSG_FILL_BUFFER_DONE) {
          SVXPlayerFreeRequest(stale.fMsgType,
                               static_cast<SVXCommonRequestData_t*>(stale.fMsgData));
        } else {
          OMX_OSAL_Free(stale.fMsgData);
        }
      }
      return HandleBrowse(p, static_cast<SVXPlayerStartRecord*>(r->fData));
    case SVX_PLAYER_INTERNAL_MSG_STOP:
      return HandleStop(p, static_cast<OMX_U8>(r->fParam1), static_cast<OMX_ERRORTYPE>(r->fParam2));
    case SVX_PLAYER_INTERNAL_MSG_DESTROY:
    case SVX_PLAYER_INTERNAL_MSG_SUSPEND:
      // Without running components the full clean-up can be done directly.
      if (p->fState == SVX_PLAYER_INIT || p->fState == SVX_PLAYER_LOADED)
        return SVXPlayerCleanup(p);
      if (p->fState == SVX_PLAYER_STOPPING) {
        p->bTeardownPending = 1;  // the running stop ends with the full clean-up
        return OMX_ErrorNone;
      }
      // A running graph is first stopped. The DESTROY reason makes SVXPlayerCompStateChanged ask
      // for the full clean-up instead of the one that leaves the player usable.
      return SVXCommonSendCommandMsg(p, SVX_PLAYER_INTERNAL_MSG_STOP, SVX_PLAYER_STOP_REQ_DESTROY,
                                     0, nullptr);
    case SVX_PLAYER_INTERNAL_MSG_PAUSE:
      return HandlePause(p);
    case SVX_PLAYER_INTERNAL_MSG_RESUME:
      return HandleResume(p);
    case SVX_PLAYER_INTERNAL_MSG_RESTORE:
      return HandleRestore(p, static_cast<SVXPlayerSuspendRecord*>(r->fData));
    case SVX_PLAYER_INTERNAL_MSG_SEEK:
      return HandleSeek(p, r->fParam1);
    case SVX_PLAYER_INTERNAL_MSG_SET_REGION:
      if (r->fData == nullptr) return OMX_ErrorNone;
      // The region is kept even when no picture is showing.
      p->start.fRegion = *static_cast<SVXPlayerRegion*>(r->fData);
      // A picture on the screen moves at once.
      if (p->fState == SVX_PLAYER_RUNNING && Comp(p, SVX_PLAYER_SLOT_VIDEO_RENDER) != nullptr)
        return SVXPlayerVideoRenderRegionConfig(p);
      return OMX_ErrorNone;
    case SVX_PLAYER_INTERNAL_MSG_SET_VOL:
      return r->fData != nullptr ? HandleSetVol(p, static_cast<SVXPlayerVolumeRecord*>(r->fData))
                                 : OMX_ErrorBadParameter;
    case SVX_PLAYER_INTERNAL_MSG_ENABLE_EQU:
    case SVX_PLAYER_INTERNAL_MSG_DISABLE_EQU:
      // Both messages differ in this flag alone; SVXPlayerInternalEnableEqu passes it on.
      p->start.fEquOn = type == SVX_PLAYER_INTERNAL_MSG_ENABLE_EQU ? 1 : 0;
      return SVXPlayerInternalEnableEqu(p);
    case SVX_PLAYER_INTERNAL_MSG_SET_EQU:
      return SVXPlayerHandleSetEquMsg(p, static_cast<const char*>(r->fData));
    case SVX_PLAYER_INTERNAL_MSG_SET_LAST_PLAYBACK: {
      auto* rec = static_cast<SVXPlayerLastPlaybackRecord*>(r->fData);
      if (rec == nullptr) return OMX_ErrorBadParameter;
      // The pointer is the client's buffer, which the player fills at a pause or stop. It has to
      // stay valid until a stop makes the player forget it.
      p->fLastBuffer = rec->fBuffer;
      p->fLastBufferSize = rec->fSize;
      // A playback that is running without a video renderer has no picture to copy, so the buffer
      // is given up straight away.
      if (p->fState == SVX_PLAYER_RUNNING && Comp(p, SVX_PLAYER_SLOT_VIDEO_RENDER) == nullptr) {
        p->fLastBuffer = nullptr;
        p->fLastBufferSize = 0;
      }
      return OMX_ErrorNone;
    }
    case SVX_PLAYER_INTERNAL_MSG_SET_SCREEN_MANAGER: {
      auto* rec = static_cast<SVXPlayerScreenManagerRecord*>(r->fData);
      if (rec == nullptr) return OMX_ErrorBadParameter;
      p->fScreenManager = rec->fCallback;
      SVXPlayerCompRecord* video = Comp(p, SVX_PLAYER_SLOT_VIDEO_RENDER);
      if (video != nullptr) {
        // The parameter is the address of the player's own field, not of the record, which is
        // freed after the request.
        return OMX_SetParameter(video->fHandle, OMX_IndexConfigScreenManager, &p->fScreenManager);
      }
      // Running without a picture, the callback has no use and is dropped. Before that point it is
      // kept, as a renderer may still come.
      if (p->fState == SVX_PLAYER_RUNNING) p->fScreenManager = nullptr;
      return OMX_ErrorNone;
    }
    default:
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\n SVXPlayerHandleAppMsg(): unknown msg type: %d\r\n",
                     type);
      return OMX_ErrorNone;
  }
}

}  // namespace

// ---- Dispatch
// ------------------------------------------------------------------------------------

void SVXPlayerNotify(SVXPlayerData_t* p, OMX_U32 msgId, uintptr_t param1, uintptr_t param2) {
  if (p->fCallback != nullptr) p->fCallback(p->fClientData, msgId, param1, param2);
}

void SVXPlayerNextRequest(SVXPlayerData_t* p) {
  // Sends a message instead of running the request directly. The caller can be deep inside a
  // component's handler, and the next request begins after that one has finished.
  if (RequestsWait(p))
    SVXCommonSendCommandMsg(p, SVX_PLAYER_INTERNAL_MSG_NEXT_REQUEST, 0, 0, nullptr);
}

// Reads the numbers one after another, each from where the last one ended. "3 -2 5" gives 3, -2
// and 5, and the bands left over get 0, as they do for a null string. Base 0 accepts hexadecimal,
// so 0x10 is 16. A comma is not skipped: "3,2" gives 3 and then zeros.
void SVXPlayerParseEqualizer(const char* levels, OMX_S16 out[OMX_AUDIO_EQUALIZER_BANDS]) {
  const char* at = levels != nullptr ? levels : "";
  for (OMX_U32 i = 0; i < OMX_AUDIO_EQUALIZER_BANDS; ++i) {
    char* end = nullptr;
    long v = std::strtol(at, &end, 0);
    // If strtol found no number it leaves end at its start. The position then does not advance,
    // and the remaining bands become 0 too.
    out[i] = static_cast<OMX_S16>(end != at ? v : 0);
    at = end;
  }
}

// Each message names its player in fAppData. Component messages go to the handlers of the slot
// that holds the component; the clean-ups run directly; requests go through the request queue, so
// that one long operation is finished before the next begins.
OMX_ERRORTYPE SVXPlayerHandleMsg(SVXCommonInternalMsg_t* msg) {
  auto* base = static_cast<SVXCommonInternalMsgBaseData_t*>(msg->fMsgData);
  if (base == nullptr) return OMX_ErrorBadParameter;
  SVXPlayerData_t* p = static_cast<SVXPlayerData_t*>(base->fAppData);
  OMX_ERRORTYPE err = OMX_ErrorNone;
  switch (msg->fMsgType) {
    case SVX_COMMON_MSG_EVENT:
    case SVX_COMMON_MSG_EMPTY_BUFFER_DONE:
    case SVX_COMMON_MSG_FILL_BUFFER_DONE: {
      OMX_HANDLETYPE h = msg->fMsgType == SVX_COMMON_MSG_EVENT
                             ? static_cast<SVXCommonEventData_t*>(base)->hComponent
                             : static_cast<SVXCommonBufferData_t*>(base)->hComponent;
      SVXPlayerSlot* slot = nullptr;
      // The component is looked up by its handle at the time of handling. SVXPlayerCompCleanup
      // empties the slots, so messages still queued from an old graph find no slot.
      for (SVXPlayerSlot& s : p->slots)
        if (s.fComp != nullptr && s.fComp->fHandle == h) slot = &s;
      if (slot == nullptr) {
        // A component freed since it called: what it said no longer applies.
        OMX_OSAL_Trace(OMX_TRACE_WARNING,
                       "\r\n SVXPlayerHandleMsg() - message of a freed component\r\n");
        return OMX_ErrorNone;
      }
      const SVXPlayerHandlers* handlers = slot->fHandlers;
      if (msg->fMsgType == SVX_COMMON_MSG_EVENT) {
        auto* e = static_cast<SVXCommonEventData_t*>(base);
        if (handlers->event != nullptr)
          err = handlers->event(h, p, e->eEvent, e->nData1, e->nData2, e->pEventData);
      } else {
        auto* b = static_cast<SVXCommonBufferData_t*>(base);
        // Notes the latest decoded picture while a client buffer waits for it. The length test
        // keeps an empty buffer, such as one that just carries the end of stream, from replacing a
        // real picture.
        if (msg->fMsgType == SVX_COMMON_MSG_FILL_BUFFER_DONE && p->fState == SVX_PLAYER_RUNNING &&
            slot->fSlotNum == SVX_PLAYER_SLOT_VIDEO_DECODER && p->fLastBuffer != nullptr &&
            b->pBuffer->nFilledLen != 0) {
          // Just the address is kept here, which costs nothing per frame;
          // SVXPlayerVideoHandleLastFrameProcess does the copying.
          p->fLastFrame = b->pBuffer->pBuffer;
          p->fLastFrameLen = b->pBuffer->nFilledLen;
          OMX_OSAL_Trace(OMX_TRACE_GENERAL, "Last playback :len= %d, buffer= %x\r\n",
                         p->fLastFrameLen,
                         static_cast<unsigned>(reinterpret_cast<uintptr_t>(p->fLastFrame)));
        }
        auto fn = msg->fMsgType == SVX_COMMON_MSG_EMPTY_BUFFER_DONE ? handlers->emptied
                                                                    : handlers->filled;
        // A slot may leave out a handler, and its message is then ignored.
        if (fn != nullptr) err = fn(h, p, b->pBuffer);
      }
      break;
    }
    // Arrives after a stop has brought the components to Loaded. It is not put in the request
    // queue, because the stop is still the current request and would block it.
    case SVX_PLAYER_INTERNAL_MSG_COMP_CLEANUP:
      err = SVXPlayerCompCleanup(p);
      break;
    case SVX_PLAYER_INTERNAL_MSG_CLEANUP:
      if (p->fState == SVX_PLAYER_STOPPING) {
        p->bTeardownPending = 1;  // after the stop, with the graph down
        return OMX_ErrorNone;
      }
      err = SVXPlayerCleanup(p);
      break;
    case SVX_PLAYER_INTERNAL_MSG_NO_DISPLAY:
      return OMX_ErrorNone;
    default:
      if (msg->fMsgType > SVX_PLAYER_INTERNAL_MSG_NEXT_REQUEST) return OMX_ErrorNone;
      err = SVXPlayerHandleAppMsg(p, msg);
      break;
  }
  // This is where an error returned by a handler or a request becomes an error stop. A handler
  // that wants the playback to go on must return OMX_ErrorNone.
  if (err != OMX_ErrorNone) SVXPlayerHandleGeneralError(p, err);
  return err;
}

// Puts a request at the back of the queue and runs one if the player is free. A pause that arrives
// during a start is queued, and the call returns; when the start completes, NEXT_REQUEST leads
// here again, adds nothing, and the pause is taken out.
OMX_ERRORTYPE SVXPlayerHandleAppMsg(SVXPlayerData_t* p, SVXCommonInternalMsg_t* msg) {
  if (msg->fMsgType != SVX_PLAYER_INTERNAL_MSG_NEXT_REQUEST) {
    // The request may wait far longer than the message lives, so the queue gets a copy of its own.
    auto* copy =
        static_cast<SVXCommonRequestData_t*>(OMX_OSAL_Malloc(sizeof(SVXCommonRequestData_t)));
    if (copy == nullptr) return OMX_ErrorInsufficientResources;
    *copy = *static_cast<SVXCommonRequestData_t*>(msg->fMsgData);
    // The data travels with the copy: the original payload goes without it.
    static_cast<SVXCommonRequestData_t*>(msg->fMsgData)->fData = nullptr;
    SVXCommonInternalMsg_t queued = {msg->fMsgType, copy};
    OMX_OSAL_Trace(0, "\r\n Insert fMsgType %d to app queue\r\n", msg->fMsgType);
    if (SVX_OSAL_QueueInsert(p->fReqQueue, &queued) != OMX_ErrorNone) {
      SVXPlayerFreeRequest(msg->fMsgType, copy);
      return OMX_ErrorInsufficientResources;
    }
  }
  // Returning OMX_ErrorNone means that the request is accepted, not that it has been carried out.
  if (p->fReqType != SVX_PLAYER_REQ_NONE) {
    OMX_OSAL_Trace(0, "\r\n Player is not ready yet\r\n");
    OMX_OSAL_Trace(0, "\r\n Busy with processing fReqType %d\r\n", p->fReqType);
    return OMX_ErrorNone;
  }
  if (!RequestsWait(p)) return OMX_ErrorNone;
  SVXCommonInternalMsg_t next;
  if (SVX_OSAL_QueueRemove(p->fReqQueue, &next) != OMX_ErrorNone) return OMX_ErrorNone;
  OMX_OSAL_Trace(0, "\r\n Start processing fReqType %d\r\n", next.fMsgType);
  auto* r = static_cast<SVXCommonRequestData_t*>(next.fMsgData);
  // What runs now is the request from the queue, which need not be the one that came with this
  // message.
  OMX_ERRORTYPE err = RunRequest(p, next.fMsgType, r);
  // Freed whether or not the request succeeded. Long operations have moved what they need into the
  // player by now.
  SVXPlayerFreeRequest(next.fMsgType, r);
  // A request that started no long operation makes way for the next one.
  if (err == OMX_ErrorNone && p->fReqType == SVX_PLAYER_REQ_NONE) SVXPlayerNextRequest(p);
  return err;
}

// ---- Errors
// ---------------------------------------------------------------------------------------

OMX_ERRORTYPE SVXPlayerHandleGeneralError(SVXPlayerData_t* p, OMX_ERRORTYPE error) {
  OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\n SVXPlayerHandleGeneralError - error = %x\r\n",
                 static_cast<unsigned>(error));
  // The reason is set when the error stop runs and cleared by SVXPlayerCompCleanup. Errors raised
  // by the graph in between are results of the same failure and start no second stop.
  if (p->fStopReason == SVX_PLAYER_STOP_REQ_ERROR) return OMX_ErrorNone;
  // The failed request would otherwise stay current, and SVXPlayerHandleAppMsg would leave the
  // stop message in the queue behind it.
  ClearRequestFields(p);
  return SVXCommonSendCommandMsg(p, SVX_PLAYER_INTERNAL_MSG_STOP, SVX_PLAYER_STOP_REQ_ERROR,
                                 static_cast<OMX_U32>(error), nullptr);
}

OMX_ERRORTYPE SVXPlayerCompHandleEventError(SVXPlayerData_t* p, SVXPlayerCompRecord* comp,
                                            OMX_ERRORTYPE error) {
  switch (error) {
    case OMX_ErrorSameState:
      // The component is already where it was sent, which does no harm.
      return OMX_ErrorNone;
    case OMX_ErrorComponentSuspended:
    case OMX_ErrorDynamicResourcesUnavailable:
      // A component that has lost its resources is recorded as paused and the playback is not
      // stopped. Later transitions start out from Pause.
      comp->fCompState = OMX_StatePause;
      return OMX_ErrorNone;
    default:
      return SVXPlayerHandleGeneralError(p, error);
  }
}

// ---- States
// ---------------------------------------------------------------------------------------

OMX_ERRORTYPE SVXPlayerCompTransToState(SVXPlayerCompRecord* comp, OMX_STATETYPE target) {
  // Sends one step towards the target. From Loaded to Executing the first call sends Idle, and a
  // further call from Idle sends Executing; from Executing to Loaded it is Idle and then Loaded.
  // The final target stays in fCompDestState, so that it is known when a step completes.
  if (comp == nullptr) return OMX_ErrorNone;
  // No command is sent, as the component would answer it with a same-state error.
  if (!comp->fInTrans && comp->fCompState == target) {
    comp->fCompDestState = target;
    OMX_OSAL_Trace(0, "\r\n SVXPlayerCompTransToState,same state trans %d,do nothing \r\n", target);
    return OMX_ErrorNone;
  }
  if (comp->fInTrans) {
    OMX_OSAL_Trace(
        0,
        "\r\n SVXPlayerCompTransToState, in trans from %d to %d, reset fCompDestState to "
        "%d\r\n",
        comp->fCompState, comp->fCompDestState, target);
    // A component works on one state command at a time here, so just the destination changes. If a
    // stop comes while it goes from Loaded to Idle for Executing, the destination becomes Loaded,
    // and the step from Idle then leads down instead of up.
    comp->fCompDestState = target;
    return OMX_ErrorNone;
  }
  comp->fCompDestState = target;
  OMX_STATETYPE from = comp->fCompState;
  OMX_STATETYPE command;
  bool freeBuffers = false;
  switch (target) {
    case OMX_StateLoaded:
      if (from == OMX_StateIdle) {
        command = OMX_StateLoaded;
        // Leaving Idle for Loaded is the step in which the buffers are given back.
        freeBuffers = true;
      } else if (from == OMX_StateExecuting || from == OMX_StatePause) {
        command = OMX_StateIdle;
      } else {
        return OMX_ErrorInvalidState;
      }
      break;
    case OMX_StateIdle:
      if (from != OMX_StateLoaded && from != OMX_StateExecuting && from != OMX_StatePause)
        return OMX_ErrorInvalidState;
      command = OMX_StateIdle;
      break;
    case OMX_StateExecuting:
      if (from == OMX_StateLoaded) {
        command = OMX_StateIdle;
      } else if (from == OMX_StateIdle || from == OMX_StatePause) {
        command = OMX_StateExecuting;
      } else {
        return OMX_ErrorInvalidState;
      }
      break;
    case OMX_StatePause:
      // There is no way from Loaded to Pause in one step, so the component must have been in Idle
      // or Executing.
      if (from != OMX_StateIdle && from != OMX_StateExecuting) return OMX_ErrorInvalidState;
      command = OMX_StatePause;
      break;
    default:
      return OMX_ErrorInvalidState;
  }
  // Set before the command goes out, and taken back when it is refused, since no event would then
  // arrive to end the transition.
  comp->fInTrans = 1;
  OMX_ERRORTYPE err = OMX_SendCommand(comp->fHandle, OMX_CommandStateSet, command, nullptr);
  if (err != OMX_ErrorNone) {
    comp->fInTrans = 0;
    return err;
  }
  // The buffers are freed after the command, as OpenMAX requires: the component completes its way
  // to Loaded once its ports hold no more buffers.
  if (freeBuffers) {
    for (SVXPlayerHdrItem* item = comp->fHdrList; item != nullptr; item = item->next) {
      if (item->pHeader == nullptr) continue;
      OMX_FreeBuffer(comp->fHandle, item->port != nullptr ? item->port->nPortIndex : 0,
                     item->pHeader);
      // Emptied so that the buffer is not freed a second time and other code can see that it is no
      // longer registered.
      item->pHeader = nullptr;
    }
  }
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXPlayerTransToState(SVXPlayerData_t* p, OMX_U8 playerState) {
  // Remembered before any command, because SVXPlayerCompStateChanged judges each later change
  // against this destination.
  p->fDestState = playerState;
  OMX_STATETYPE target;
  switch (playerState) {
    case SVX_PLAYER_INIT:
      target = OMX_StateLoaded;
      break;
    case SVX_PLAYER_RUNNING:
      target = OMX_StateExecuting;
      break;
    case SVX_PLAYER_PAUSE:
      target = OMX_StatePause;
      break;
    default:
      // States without a component counterpart are recorded as the destination and move nothing.
      return OMX_ErrorNone;
  }
  for (SVXPlayerSlot& slot : p->slots) {
    // The clock has its own calls for start, pause and stop and is left alone here.
    if (slot.fSlotNum == SVX_PLAYER_SLOT_CLOCK || slot.fComp == nullptr) continue;
    // The first refusal ends the loop; components before it are already on their way.
    OMX_ERRORTYPE err = SVXPlayerCompTransToState(slot.fComp, target);
    if (err != OMX_ErrorNone) return err;
  }
  return OMX_ErrorNone;
}

// Derives the player's state from the components' states. It is called after a change, returns
// while one of them is still missing its goal, and the call that finds the last one in place moves
// the player on.
void SVXPlayerCompStateChanged(SVXPlayerData_t* p) {
  auto all = [p](OMX_U8 first, OMX_STATETYPE state) {
    for (OMX_U8 s = first; s < SVX_PLAYER_SLOTS; ++s) {
      SVXPlayerCompRecord* c = p->slots[s].fComp;
      // Empty slots do not count. A component in transition fails the test even if its recorded
      // state matches, since it is about to leave it.
      if (c != nullptr && (c->fCompState != state || c->fInTrans)) return false;
    }
    return true;
  };
  if (p->fState != SVX_PLAYER_INIT && p->fDestState == SVX_PLAYER_INIT) {
    // Going down, the clock has to be in Loaded too. The tests for Pause and Executing start at
    // the demuxer, because the clock does not follow those states.
    if (!all(SVX_PLAYER_SLOT_CLOCK, OMX_StateLoaded)) return;
    p->fState = SVX_PLAYER_LOADED;
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\nSVXPlayer => SVX_PLAYER_LOADED  \r\n");
    bInChannelSet = 0;
    bool full = p->fStopReason == SVX_PLAYER_STOP_REQ_DESTROY || p->bTeardownPending;
    // The clean-up is requested by message because it frees the component records, and a handler
    // of one of them may still be running. A repeated COMP_CLEANUP does no harm: it finds INIT and
    // returns.
    SVXCommonSendCommandMsg(
        p, full ? SVX_PLAYER_INTERNAL_MSG_CLEANUP : SVX_PLAYER_INTERNAL_MSG_COMP_CLEANUP, 0, 0,
        nullptr);
    return;
  }
  if (p->fDestState == SVX_PLAYER_PAUSE) {
    if (!all(SVX_PLAYER_SLOT_DEMUX, OMX_StatePause)) return;
    p->fState = SVX_PLAYER_PAUSE;
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\nSVXPlayer => SVX_PLAYER_PAUSE  \r\n");
    // Completes a pause. For a seek, which also passes through Pause, the call returns and the
    // seek goes on.
    SVXPlayerCheckCurReq(p);
    return;
  }
  if (p->fDestState == SVX_PLAYER_RUNNING && p->fState != SVX_PLAYER_RUNNING) {
    if (!all(SVX_PLAYER_SLOT_DEMUX, OMX_StateExecuting)) return;
    // The components present may be Executing while others have yet to be created. A slot whose
    // mark was removed, for example because the file has no such stream, no longer holds the
    // player back.
    for (OMX_U8 s = SVX_PLAYER_SLOT_DEMUX; s < SVX_PLAYER_SLOTS; ++s)
      if (p->slots[s].fComp == nullptr && p->slots[s].fPending == SVX_PLAYER_PENDING_COMP) return;
    // After a seek the components run before the clock does. The state stays as it is until
    // sPlayerClockFillBufferDone sees the clock start, or the end of the streams, and sets
    // RUNNING.
    if (p->fReqType == SVX_PLAYER_REQ_SEEK) {
      OMX_OSAL_Trace(
          OMX_TRACE_GENERAL,
          "\r\nSVXPlayer all executing in SVX_PLAYER_REQ_SEEK wait for clock ready \r\n");
      return;
    }
    p->fState = SVX_PLAYER_RUNNING;
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\nSVXPlayer => SVX_PLAYER_RUNNING  \r\n");
    p->fStartKind = SVX_PLAYER_START_NONE;
    SVXPlayerCheckCurReq(p);
  }
}

// Completes the current request if the player has reached the state it asked for, and otherwise
// returns and leaves it open. Completing means freeing the player for the next request and, for
// most types, telling the client.
void SVXPlayerCheckCurReq(SVXPlayerData_t* p) {
  OMX_OSAL_Trace(0, "\r\nCurReq == %d\n", p->fReqType);
  switch (p->fReqType) {
    case SVX_PLAYER_REQ_START:
      if (p->fState != SVX_PLAYER_RUNNING) return;
      {
        // Saved first, because ClearRequestFields resets fNextReq.
        OMX_U8 next = p->fNextReq;
        ClearRequestFields(p);
        SVXPlayerNextRequest(p);
        for (OMX_U8 s = SVX_PLAYER_SLOT_DEMUX; s < SVX_PLAYER_SLOTS; ++s)
          p->slots[s].fPending = SVX_PLAYER_PENDING_NONE;
        SVXPlayerNotify(p, SVX_PLAYER_MSG_START, 0, 0);
        if (next == SVX_PLAYER_REQ_RESTORE_PAUSE) {
          // The pause of a restore is called directly. It makes the player busy before the
          // NEXT_REQUEST message sent above is handled, so requests of the client wait until the
          // pause is done.
          OMX_ERRORTYPE err = HandlePause(p);
          // The function returns nothing, so the error cannot reach SVXPlayerHandleMsg and is
          // handled here.
          if (err != OMX_ErrorNone) SVXPlayerHandleGeneralError(p, err);
        }
      }
      return;
    case SVX_PLAYER_REQ_PAUSE:
      if (p->fState != SVX_PLAYER_PAUSE) return;
      SVXPlayerNotify(p, SVX_PLAYER_MSG_PAUSE, 0, 0);
      ClearRequestFields(p);
      SVXPlayerNextRequest(p);
      return;
    case SVX_PLAYER_REQ_RESUME:
      if (p->fState != SVX_PLAYER_RUNNING) return;
      SVXPlayerNotify(p, SVX_PLAYER_MSG_RESUME, 0, 0);
      ClearRequestFields(p);
      SVXPlayerNextRequest(p);
      return;
    case SVX_PLAYER_REQ_SEEK:
      // Pause is the first half of a seek, not its end.
      if (p->fState == SVX_PLAYER_PAUSE) {
        OMX_OSAL_Trace(0, "\r\n SVXPlayerCheckSeekReq - Paused\r\n");
        return;
      }
      if (p->fState != SVX_PLAYER_RUNNING) return;
      ClearRequestFields(p);
      SVXPlayerNextRequest(p);
      // An ordinary seek sends no message of its own. One that began with a resume after a seek in
      // the pause owes the client the resume message.
      if (p->bSeekWhilePaused) {
        p->bSeekWhilePaused = 0;
        SVXPlayerNotify(p, SVX_PLAYER_MSG_RESUME, 0, 0);
      }
      // The position has jumped, so the renderers begin a new report interval.
      for (OMX_U8 s : {SVX_PLAYER_SLOT_AUDIO_RENDER, SVX_PLAYER_SLOT_VIDEO_RENDER})
        if (p->slots[s].fComp != nullptr) p->slots[s].fComp->fLastReportTime = 0;
      return;
    default:
      return;
  }
}

// ---- Clean-ups
// ------------------------------------------------------------------------------------

OMX_ERRORTYPE SVXPlayerCompCleanup(SVXPlayerData_t* p) {
  if (p->fState == SVX_PLAYER_INIT) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                   "\r\nSVXPlayerCompCleanup - already in state SVX_PLAYER_INIT\r\n");
    return OMX_ErrorNone;
  }
  if (p->fState != SVX_PLAYER_LOADED) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\nSVXPlayerCompCleanup - invalid state = %d\r\n", p->fState);
    return OMX_ErrorInvalidState;
  }
  for (OMX_U8 s = 0; s < SVX_PLAYER_SLOTS; ++s) {
    SVXPlayerSlot& slot = p->slots[s];
    if (slot.fComp == nullptr) continue;
    // A component that cannot be freed is reported in the trace and its record is released all the
    // same, so that one failure does not keep the other slots occupied.
    OMX_ERRORTYPE err = OMX_FreeHandle(slot.fComp->fHandle);
    if (err != OMX_ErrorNone)
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\nSVXPlayerStop() - error free %d handle - %d \r\n", s,
                     err);
    SVXPlayerFreeCompRecord(slot.fComp);
    slot.fComp = nullptr;
    slot.fHandlers = nullptr;
    slot.fPending = SVX_PLAYER_PENDING_NONE;
  }
  // The physical buffers go after the components that had them in use.
  SVXPlayerPhyBufQueueClean(&p->fPhyBufList);
  SVXPlayerResetDataTrans(p);  // drains and destroys the frame queues
  // The state is settled before the client is called below, so the callback already finds an idle
  // player.
  p->fState = SVX_PLAYER_INIT;
  p->fDestState = SVX_PLAYER_INIT;
  p->fNextReq = SVX_PLAYER_REQ_NONE;
  p->fTransFlags = 0;
  p->start.fBrowse = 0;
  p->bNoDisplay = 0;
  // A change of frame size that the stop cut short goes with the graph.
  p->bPortReconfig = 0;
  p->bReconfigOwnsReq = 0;
  // Each reason has its message: the end of the streams gives FINISH, a stop by the client or by a
  // destroy gives STOP, and an error gives ERROR with the code kept in fStopError. With no reason
  // set, as when a graph is cleaned up without a stop, nothing is sent.
  switch (p->fStopReason) {
    case SVX_PLAYER_STOP_REQ_EOS:
      SVXPlayerNotify(p, SVX_PLAYER_MSG_FINISH, 0, 0);
      break;
    case SVX_PLAYER_STOP_REQ_CLIENT:
    case SVX_PLAYER_STOP_REQ_DESTROY:
      SVXPlayerNotify(p, SVX_PLAYER_MSG_STOP, 0, 0);
      break;
    case SVX_PLAYER_STOP_REQ_ERROR:
      OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                     "\r\n SVXPlayerCompCleanup() -  SVX_PLAYER_MSG_ERROR. \r\n");
      SVXPlayerNotify(p, SVX_PLAYER_MSG_ERROR, static_cast<uintptr_t>(p->fStopError),
                      p->fContentFlags);
      break;
    default:
      break;
  }
  // The stop was still the current request up to here. Clearing it lets the message sent next take
  // a waiting request from the queue.
  p->fReqType = SVX_PLAYER_REQ_NONE;
  if (RequestsWait(p)) {
    OMX_OSAL_Trace(0, "\r\n SVXPlayerCompCleanup() send dummy msg\r\n");
    SVXPlayerNextRequest(p);
  }
  ClearRequestFields(p);
  p->start.loopcount = 0;
  // Reset after the switch has used it. This also lets SVXPlayerHandleGeneralError react to errors
  // again in the next playback.
  p->fStopReason = 0;
  p->fStopError = OMX_ErrorNone;
  return OMX_ErrorNone;
}

// Ends the player for good. Failures on the way are traced and the teardown goes on, so the task
// ends in any case and the result is OMX_ErrorNone.
OMX_ERRORTYPE SVXPlayerCleanup(SVXPlayerData_t* p) {
  OMX_ERRORTYPE err = SVXPlayerCompCleanup(p);
  if (err != OMX_ErrorNone) {
    for (OMX_U8 s = 0; s < SVX_PLAYER_SLOTS; ++s)
      if (p->slots[s].fComp != nullptr)
        OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\ncomponent i=%d free fail \r\n", s);
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\nSVXPlayerCompCleanup fail errType=%d \r\n", err);
  }
  // Comes after the component handles have been freed, since the core must outlive them.
  err = OMX_Deinit();
  if (err != OMX_ErrorNone)
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\nSVXPlayerCleanup() - error in OMX_Deinit - %d \r\n", err);
  OMX_OSAL_Free(p->start.fPath);
  p->start.fPath = nullptr;
  // Tells the task loop to finish; no request is to be expected after this.
  p->task.fStopTask = 1;
  SVX_Lock_Destroy();
  return OMX_ErrorNone;
}

// ---- Last frame
// -------------------------------------------------------------------------------------

OMX_ERRORTYPE SVXPlayerVideoHandleLastFrameProcess(SVXPlayerData_t* p, bool keep) {
  OMX_OSAL_Trace(0, "\r\n SVXPlayerVideoHandleLastFrameProcess() \r\n");
  // Copying needs a buffer from the client, a picture noted by SVXPlayerHandleMsg and somebody to
  // tell. Without one of them this is a normal pause or stop and no error.
  if (p->fLastBuffer == nullptr || p->fLastFrame == nullptr || p->fCallback == nullptr)
    return OMX_ErrorNone;
  SVXPlayerCompRecord* demux = Comp(p, SVX_PLAYER_SLOT_DEMUX);
  // The size of the picture in the file, asked from the demuxer. It stays 0 by 0 when there is no
  // demuxer or it has no video port; with several video ports the last one counts.
  OMX_U16 srcWidth = 0, srcHeight = 0;
  if (demux != nullptr) {
    OMX_PORT_PARAM_TYPE ports = {sizeof ports, {}, 0, 0};
    OMX_ERRORTYPE err = OMX_GetParameter(demux->fHandle, OMX_IndexParamVideoInit, &ports);
    if (err != OMX_ErrorNone) {
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "%s line %d failed %x\r\n", __FILE__, __LINE__,
                     static_cast<unsigned>(err) & 0xFFu);
      return OMX_ErrorNone;  // the pause or stop that asked goes on without the copy
    }
    for (OMX_U32 i = ports.nStartPortNumber; i < ports.nStartPortNumber + ports.nPorts; ++i) {
      OMX_PARAM_PORTDEFINITIONTYPE def{};
      def.nSize = sizeof def;
      def.nPortIndex = i;
      err = OMX_GetParameter(demux->fHandle, OMX_IndexParamPortDefinition, &def);
      if (err != OMX_ErrorNone) {
        OMX_OSAL_Trace(OMX_TRACE_ERROR, "%s line %d failed %x\r\n", __FILE__, __LINE__,
                       static_cast<unsigned>(err) & 0xFFu);
        return OMX_ErrorNone;
      }
      if (def.eDomain != OMX_PortDomainVideo) continue;
      srcWidth = static_cast<OMX_U16>(def.format.video.nFrameWidth);
      srcHeight = static_cast<OMX_U16>(def.format.video.nFrameHeight);
      OMX_OSAL_Trace(OMX_TRACE_GENERAL, "Src rect width= %d, height = %d \r\n", srcWidth,
                     srcHeight);
    }
  }
  SVXPlayerCompRecord* render = Comp(p, SVX_PLAYER_SLOT_VIDEO_RENDER);
  // The renderer's input port describes the picture as decoded, which can differ from the size in
  // the file. The client is given both.
  OMX_PARAM_PORTDEFINITIONTYPE in{};
  in.nSize = sizeof in;
  in.nPortIndex = 0;
  if (render == nullptr ||
      OMX_GetParameter(render->fHandle, OMX_IndexParamPortDefinition, &in) != OMX_ErrorNone)
    return OMX_ErrorNone;  // nothing to copy from
  {
    // The copy is cut to the client's buffer: a picture of 460800 bytes and a buffer of 300000
    // give 300000. The shortened length is stored and reported, so the client knows how much is
    // filled.
    OMX_U32 size = p->fLastFrameLen > p->fLastBufferSize ? p->fLastBufferSize : p->fLastFrameLen;
    p->fLastFrameLen = size;
    std::memcpy(p->fLastBuffer, p->fLastFrame, size);
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "Copy last playback data, buffer= %x, size= %d\r\n",
                   static_cast<unsigned>(reinterpret_cast<uintptr_t>(p->fLastBuffer)), size);
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "Decoder video width= %d, height = %d, format = %d \r\n",
                   in.format.video.nFrameWidth, in.format.video.nFrameHeight,
                   in.format.video.eColorFormat);
    if (p->fCallback != nullptr && p->fClientData != nullptr) {
      OMX_OSAL_Trace(OMX_TRACE_GENERAL, "Prepare to callback with last preview buffer size\r\n");
      // Both records live on the stack and are passed by address, so the client has to copy what
      // it needs before its callback returns. Fields not set here are 0.
      OMX_PARAM_PORTDEFINITIONTYPE source{}, frame{};
      source.format.video.nFrameWidth = srcWidth;
      source.format.video.nFrameHeight = srcHeight;
      frame.format.video.nFrameWidth = in.format.video.nFrameWidth;
      frame.format.video.nFrameHeight = in.format.video.nFrameHeight;
      frame.format.video.eColorFormat = in.format.video.eColorFormat;
      frame.nBufferSize = size;
      frame.bEnabled = OMX_TRUE;
      SVXPlayerNotify(p, SVX_PLAYER_MSG_LASTFRAME, reinterpret_cast<uintptr_t>(&source),
                      reinterpret_cast<uintptr_t>(&frame));
    }
  }
  // A pause keeps the references for the next copy. After a stop they must go, because the
  // decoder's buffer is freed with the graph and fLastFrame would point to nothing.
  if (!keep) {
    p->fLastBuffer = nullptr;
    p->fLastBufferSize = 0;
    p->fLastFrame = nullptr;
    p->fLastFrameLen = 0;
  }
  return OMX_ErrorNone;
}
