// A renderer for the media tests: a sink component put into the audio
// renderer's registry row that records every buffer reaching it (stamp,
// wall time, flags) and its PCM, and answers the renderer's parameters and
// configurations the player sets.
//
// Relies on: the sink base and the component registry.
#pragma once

#include <cstdint>
#include <vector>

#include "OMX_Core.h"

struct RenderedBuffer {
  OMX_TICKS ts;
  OMX_U32 wallMs;
  OMX_U32 flags;
};

struct RecordingRenderer {
  std::vector<int16_t> pcm;
  std::vector<RenderedBuffer> buffers;
  OMX_U32 rate = 0;
  OMX_U32 channels = 0;
};

// Every audio renderer made from now on records into `sink`.
void UseRecordingRenderer(RecordingRenderer* sink);
