// The audio file readers "OMX.zoze.audio_reader.mp3", ".aac", ".amr" and
// ".wav": container demuxers over the MP3, AAC, AMR and WAV format
// handlers. Each opens the file named by the content URI when it goes to
// Executing, sets its audio output port up from the file's first audio
// stream, announces the format it found, and hands out one coded frame per
// buffer with its time stamp, key-frame mark and end of stream; the
// decoder configuration of the stream (the ADIF header of an AAC file, the
// WAV header of an ADPCM file) goes once, in front of the first frame,
// described by a codec-header extra-data record. All answer
// OMX_IndexGetFileProperty with the file's properties, opening and closing
// the handler for it.
//
// The four differ only by their row of the family table (handler calls,
// accepted codecs, format parameters, property kind); the code is one.
//
// Relies on the container demuxer base and the format handlers.
#pragma once

#include "OMX_FileProperty.h"
#include "SVXContainerDemuxer.h"
#include "svx_handler.h"

constexpr OMX_U32 SVX_READER_AUDIO_BUFFER = 0x4000;
constexpr OMX_U32 SVX_READER_VIDEO_BUFFER = 0x10000;

struct SVXAudioReaderFamily;

// A reader's port: the demuxer's, with the file's stream assigned to it.
struct SVXReaderPort : SVXDemuxPort {
  OMX_S32 nStreamNumber;  // -1: none
};

struct SVXAudioReaderPrivate : SVXContainerDemuxerPrivate {
  const SVXAudioReaderFamily* pFamily;
  OMX_U32 nConfigLen;  // decoder configuration still to send
  OMX_U8* pConfig;
  OMX_U32 bSeekPending;
  OMX_U32 bSeekable;  // the AAC reader's follows the framing of the file
  frame_info_t sFrame;
  OMX_AUDIO_PARAM_AMRTYPE sAmr;
  OMX_AUDIO_PARAM_PCMMODETYPE sPcm;
  OMX_AUDIO_PARAM_ADPCMTYPE sAdpcm;
  OMX_ERRORTYPE (*pBaseGetParameter)(OMX_HANDLETYPE, OMX_INDEXTYPE, OMX_PTR);
  OMX_ERRORTYPE (*pBaseSetParameter)(OMX_HANDLETYPE, OMX_INDEXTYPE, OMX_PTR);
};

// The path of a content URI: from the "/" that ends "file://localhost/" or
// "file:///" (so the path is from the root), else the URI itself.
const char* SVXReaderPathFromUri(const char* uri);
// The band mode of an AMR bit rate (0 for a rate of no mode).
OMX_AUDIO_AMRBANDMODETYPE SVXReaderAmrBandMode(OMX_U32 bitRate);
// OMX_IndexParamActiveStream on a reader: only stream 0 of a port, and
// not on an enabled port once the reader has left Loaded.
OMX_ERRORTYPE SVXReaderSetActiveStream(SVXContainerDemuxerPrivate* p, const OMX_PARAM_U32TYPE* u);

OMX_ERRORTYPE SVXMP3ReaderCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXMP3ReaderPrivateInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXMP3ReaderPrivateDeinit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXMP3ReaderDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAACReaderCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAACReaderPrivateInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAACReaderPrivateDeinit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAACReaderDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAMRReaderCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAMRReaderPrivateInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAMRReaderPrivateDeinit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAMRReaderDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXWAVReaderCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXWAVReaderPrivateInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXWAVReaderPrivateDeinit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXWAVReaderDestroy(OMX_HANDLETYPE hComponent);

// Shared by the four (installed in their function tables and hooks).
OMX_ERRORTYPE SVXAudioReaderGetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                         OMX_PTR p);
OMX_ERRORTYPE SVXAudioReaderSetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                         OMX_PTR p);
OMX_ERRORTYPE SVXAudioReaderContentSupportInfo(OMX_HANDLETYPE hComponent, OMX_U32* pFlag,
                                               OMX_AUDIO_CONTENT_SUPPORT_INFO* pAudio,
                                               OMX_VIDEO_CONTENT_SUPPORT_INFO* pVideo);
OMX_ERRORTYPE SVXAudioReaderSeekTimePos(OMX_HANDLETYPE hComponent,
                                        OMX_TIME_CONFIG_TIMESTAMPTYPE* pos);
OMX_ERRORTYPE SVXAudioReaderDetectFormat(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAudioReaderClose(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAudioReaderGetNextFrame(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAudioReaderFillThisBuffer(OMX_HANDLETYPE hComponent,
                                           OMX_BUFFERHEADERTYPE* pBuffer);
