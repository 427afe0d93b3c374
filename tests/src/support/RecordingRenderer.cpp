// The recording renderer of the media tests (RecordingRenderer.h).
#include "RecordingRenderer.h"

#include <cstring>

#include "OMX_Audio.h"
#include "SVXBaseComp.h"
#include "SVXCore.h"

namespace {

// Puts Create into the audio renderer's registry row, so components made from it are sinks whose
// buffer hook records into the caller's RecordingRenderer. The functions here reach the recorder
// through this one pointer, so it must be set before data arrives and stay valid while such a
// component runs.
RecordingRenderer* gSink = nullptr;

OMX_ERRORTYPE Hook(OMX_HANDLETYPE, OMX_BUFFERHEADERTYPE* in, OMX_BUFFERHEADERTYPE*) {
  gSink->buffers.push_back({in->nTimeStamp, OMX_OSAL_GetTime(), in->nFlags});
  size_t at = gSink->pcm.size();
  // Counts whole 16-bit samples: 5 bytes add 2 samples, and the odd byte is dropped.
  gSink->pcm.resize(at + in->nFilledLen / 2);
  if (in->nFilledLen >= 2)
    std::memcpy(gSink->pcm.data() + at, in->pBuffer + in->nOffset, in->nFilledLen / 2 * 2);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE i, OMX_PTR v) {
  if (i == OMX_IndexParamAudioPcm) {
    auto* pcm = static_cast<OMX_AUDIO_PARAM_PCMMODETYPE*>(v);
    gSink->rate = pcm->nSamplingRate;
    gSink->channels = pcm->nChannels;
    return OMX_ErrorNone;
  }
  // The sink base handles port definitions; other indexes are accepted without effect.
  if (i == OMX_IndexParamPortDefinition) return SVXSinkSetParameter(h, i, v);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE Config(OMX_HANDLETYPE, OMX_INDEXTYPE, OMX_PTR) { return OMX_ErrorNone; }

OMX_ERRORTYPE Destroy(OMX_HANDLETYPE h) {
  // The base tears down first, while the private block still exists.
  SVXSinkCompDestroy(h);
  OMX_OSAL_Free(static_cast<OMX_COMPONENTTYPE*>(h)->pComponentPrivate);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE Create(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  // The field arrives holding the registry slot, so it is read before the private block replaces
  // it.
  SVXCompSlot* slot = static_cast<SVXCompSlot*>(comp->pComponentPrivate);
  auto* p = static_cast<SVXSinkPrivate*>(OMX_OSAL_Malloc(sizeof(SVXSinkPrivate)));
  comp->pComponentPrivate = p;
  SVXRootSetInfo(slot, p);
  OMX_ERRORTYPE err = SVXSinkCompCreate(h);
  // Set before the error check, so a failed create can still be torn down.
  comp->ComponentDeInit = Destroy;
  if (err != OMX_ErrorNone) return err;
  p->pBufferProc = Hook;
  p->pInputPort->sPortDef.nBufferSize = 16384;
  p->pInputPort->sPortDef.nBufferCountActual = 1;
  comp->SetParameter = SetParameter;
  comp->SetConfig = Config;
  comp->GetConfig = Config;
  return OMX_ErrorNone;
}

}  // namespace

void UseRecordingRenderer(RecordingRenderer* sink) {
  gSink = sink;
  for (SVXCompRegInfo& row : cpInfo)
    if (std::strcmp(row.name, "OMX.zoze.audio_renderer") == 0) row.create = Create;
}
