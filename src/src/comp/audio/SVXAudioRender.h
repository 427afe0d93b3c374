// The audio renderer "OMX.zoze.audio_renderer" (role "audio_renderer.pcm"):
// the sink at the end of the playback graph's audio branch. It writes PCM
// from the audio decoder, or the AMR, MP3, AAC, MIDI or WAVE data the
// decoder passes through, into one playback context of the audio output
// (SVXAudioPlus.h), which hands it to the audio device.
//
// The format parameter the graph sets last while Loaded opens the context
// (an open one is closed first); the first move to Executing starts it;
// pausing and resuming the component pause and resume it, a flush while
// paused (a seek) empties it, destroying the component closes it. Without
// a context buffers are accepted and dropped. An end-of-stream buffer goes
// back only once the context has played out.
//
// Per PCM buffer an external sound-effect engine can run (four functions
// the graph installs with OMX_IndexParamAudioR2VS). In extraction mode
// (OMX_IndexParamAudioPcmExtract) nothing plays: the PCM of a time range
// is written to a file through the PCM writer instead, and the first
// buffer past the range carries the end-of-stream flag.
//
// The context's playing position is the audio reference time
// (OMX_IndexConfigTimeCurrentAudioReference) of the clock.
//
// Relies on the sink base, the audio output and the PCM writer.
#pragma once

#include "OMX_Audio.h"
#include "OMX_AudioZV.h"
#include "SVXAudioPlus.h"
#include "SVXBaseComp.h"

constexpr OMX_U32 SVX_ARENDER_FORMATS = 6;
constexpr OMX_U32 SVX_ARENDER_BUFFER = 16384;
constexpr OMX_U32 SVX_ARENDER_VOLUME_MAX = 40;
constexpr OMX_U32 SVX_ARENDER_OPEN_ATTEMPTS = 102;
constexpr OMX_U32 SVX_ARENDER_OPEN_RETRY_TICKS = 20;

// A renderer port: the base's, with the port's current format record.
struct SVXAudioRenderPort : SVXRootPort {
  OMX_AUDIO_PARAM_PORTFORMATTYPE* pFormat;
};

struct SVXAudioRenderPrivate : SVXSinkPrivate {
  OMX_AUDIO_PARAM_PORTFORMATTYPE sFormats[SVX_ARENDER_FORMATS];
  OMX_AUDIO_PARAM_PCMMODETYPE sPcm;
  OMX_U32 effectOn;
  OMX_S32 effectRate;  // -1: not set
  OMX_U8* pWork;       // the effect engine's output
  OMX_U32 effectChannels;
  OMX_AUDIO_PARAM_R2VSTYPE sEffect;
  OMX_U32 sessionOpen;
  OMX_U32 started;
  OMX_U32 outputChannel;
  OMX_U32 volume;
  OMX_U32 muted;
  svx_audio_play_t* session;
  void* writer;  // extraction mode
  OMX_U32 extractMode;
  OMX_AUDIO_PARAM_PCMEXTRACTTYPE sExtract;
  SVXStateProc pBaseIdleProc;
  SVXStateProc pBaseExecutingProc;
  SVXStateProc pBasePausedProc;
  OMX_COMPONENTTYPE sBaseTable;
};

OMX_ERRORTYPE SVXAudioRenderCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAudioRenderPrivateInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAudioRenderPrivateDeinit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAudioRenderDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAudioRenderSetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                         OMX_PTR p);
OMX_ERRORTYPE SVXAudioRenderGetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                         OMX_PTR p);
OMX_ERRORTYPE SVXAudioRenderSetConfig(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXAudioRenderGetConfig(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXAudioRenderEmptyBuffer(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* pIn,
                                        OMX_BUFFERHEADERTYPE* pOut);
OMX_ERRORTYPE SVXAudioRenderIdleProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
OMX_ERRORTYPE SVXAudioRenderExecutingProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
OMX_ERRORTYPE SVXAudioRenderPausedProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
