// The audio capturer "OMX.zoze.audio_capturer" (role "audio_capturer.pcm"):
// the source of the recording graph's audio branch. The format parameter
// the graph sets (PCM, AMR or MP3 encode) opens the one recording session
// (SVXAudioRecordSession.h) in that format; the first output buffer starts
// it, and every output buffer then carries one chunk of what the session
// collected, stamped with its capture time plus the wall-clock time of the
// first buffer. The DSP codes AMR and MP3 itself, so the capturer delivers
// them ready for the writer.
//
// With capturing off (OMX_IndexConfigCapturing) buffers go out empty while
// the session stays open; while the session has nothing the thread polls
// every 5 ticks, and after 100 polls the buffer goes out empty. Pausing and
// resuming the component pauses and resumes the session (what was
// buffered is dropped); Idle or a disable of port 0 closes it.
//
// Relies on the source base and the recording session.
#pragma once

#include "OMX_Audio.h"
#include "OMX_RecordZV.h"
#include "SVXBaseComp.h"

constexpr OMX_U32 SVX_ACAP_FORMATS = 3;
constexpr OMX_U32 SVX_ACAP_BUFFER = 16384;
constexpr OMX_U32 SVX_ACAP_POLL_TICKS = 5;
constexpr OMX_U32 SVX_ACAP_POLLS = 100;

struct SVXAudioCapturePrivate : SVXSourcePrivate {
  OMX_AUDIO_PARAM_PORTFORMATTYPE sFormats[SVX_ACAP_FORMATS];
  OMX_AUDIO_PARAM_PCMMODETYPE sPcm;
  OMX_AUDIO_PARAM_AMRTYPE sAmr;
  OMX_AUDIO_PARAM_MP3ENCODETYPE sMp3;
  OMX_U32 sessionOpen;
  OMX_U32 started;  // the first buffer was served
  OMX_U32 nChannel;
  OMX_U32 nVolume;
  OMX_U32 nStartTime;  // ms, at the first buffer
  OMX_U32 capturing;
  OMX_AUDIOINPUTSOURCETYPEZV eSource;
  SVXStateProc pBaseExecutingProc;
  SVXStateProc pBasePausedProc;
  OMX_COMPONENTTYPE sBaseTable;  // the function table as the source base left it
};

OMX_ERRORTYPE SVXAudioCaptureCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAudioCapturePrivateInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAudioCapturePrivateDeinit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAudioCaptureDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAudioCaptureSetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                          OMX_PTR p);
OMX_ERRORTYPE SVXAudioCaptureGetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                          OMX_PTR p);
OMX_ERRORTYPE SVXAudioCaptureSetConfig(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXAudioCaptureGetConfig(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXAudioCaptureFillBuffer(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* pIn,
                                        OMX_BUFFERHEADERTYPE* pOut);
OMX_ERRORTYPE SVXAudioCaptureExecutingProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
OMX_ERRORTYPE SVXAudioCapturePausedProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
