// The audio writers "OMX.zoze.audio_writer.amr", ".aac", ".wav" and ".mp3"
// (role "audio_writer.binary"): the ends of a sound-only recording. Each is
// a container muxer (SVXContainerMuxer.h) whose audio port takes one
// encoding and hands every buffer to its format handler's writer: the
// content URI names the file, which the handler makes when the recording
// starts (refusing an extension it does not write or a volume without the
// free-space reserve), appends to and finishes when it stops.
//
//   writer  encoding  parameter (port 0)             handler
//   amr     AMR       OMX_IndexParamAudioAmr         AMR (".amr", ".awb")
//   aac     AAC       OMX_IndexParamAudioAacEncode   AAC (".aac", ".adts")
//   wav     PCM       OMX_IndexParamAudioPcm         WAV (".wav", ".pcm")
//   mp3     MP3       OMX_IndexParamAudioMP3Encode   MP3 (".mp3")
//
// A write the AMR, AAC or MP3 handler refuses whole means the size limit
// of the record-limit parameter was reached: the limit callback is called
// (once) and the buffer keeps its data; a short write is
// OMX_ErrorFileWriteFailed. The WAV handler has no limit; its failures are
// OMX_ErrorUndefined. A cancelled WAV recording keeps the header of zero
// sizes it began with.
//
// The four differ only by their row of the family table; the code is one.
//
// Relies on the container muxer base and the format handlers.
#pragma once

#include "OMX_Audio.h"
#include "SVXContainerMuxer.h"
#include "svx_handler.h"

struct SVXAudioWriterFamily;

struct SVXAudioWriterPrivate : SVXContainerMuxerPrivate {
  const SVXAudioWriterFamily* pFamily;
  OMX_AUDIO_PARAM_PORTFORMATTYPE sFormat;  // the audio port's one format
  OMX_AUDIO_PARAM_AMRTYPE sAmr;
  OMX_AUDIO_PARAM_AACENCODETYPE sAac;
  OMX_AUDIO_PARAM_PCMMODETYPE sPcm;
  OMX_AUDIO_PARAM_MP3ENCODETYPE sMp3;
  svx_record_request_t sRequest;  // read by the handler until the finish
  OMX_ERRORTYPE (*pBaseGetParameter)(OMX_HANDLETYPE, OMX_INDEXTYPE, OMX_PTR);
  OMX_ERRORTYPE (*pBaseSetParameter)(OMX_HANDLETYPE, OMX_INDEXTYPE, OMX_PTR);
};

OMX_ERRORTYPE SVXAMRWriterCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAMRWriterSetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXAMRWriterGetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXAMRWriterDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAMRWriterCreateContent(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAMRWriterEmptyThisBuffer(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* pBuffer);
OMX_ERRORTYPE SVXAMRWriterFinish(OMX_HANDLETYPE hComponent);

OMX_ERRORTYPE SVXAACWriterCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAACWriterSetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXAACWriterGetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXAACWriterDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAACWriterCreateContent(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAACWriterEmptyThisBuffer(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* pBuffer);
OMX_ERRORTYPE SVXAACWriterFinish(OMX_HANDLETYPE hComponent);

OMX_ERRORTYPE SVXWAVWriterCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXWAVWriterSetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXWAVWriterGetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXWAVWriterDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXWAVWriterCreateContent(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXWAVWriterEmptyThisBuffer(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* pBuffer);
OMX_ERRORTYPE SVXWAVWriterFinish(OMX_HANDLETYPE hComponent);

OMX_ERRORTYPE SVXMP3WriterCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXMP3WriterSetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXMP3WriterGetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXMP3WriterDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXMP3WriterCreateContent(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXMP3WriterEmptyThisBuffer(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* pBuffer);
OMX_ERRORTYPE SVXMP3WriterFinish(OMX_HANDLETYPE hComponent);
