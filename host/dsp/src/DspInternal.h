// Shared inside the DSP stand-in (DspKit.h): the DSP task, the call record,
// and the steps the task runs for the codec devices and the synthesizer.
#pragma once

#include <chipkit/ChipKit.h>

#include <string>

#include "dsp/DspKit.h"

namespace dspkit {

// Starts the DSP task when it does not run; wakes it.
void Start();
void Wake();
void Record(const std::string& call);

// Work of the codec devices: true while some is left for a later wake.
void AudvocRun();
void AudvocReset();
// The synthesizer: renders the blocks due by `now`; returns the tick of
// the next block, or 0 when it does not play.
uint64_t PolyRun(uint64_t now);
void PolyReset();

}  // namespace dspkit
