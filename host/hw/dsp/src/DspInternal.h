// Shared inside the DSP stand-in (DspKit.h): the DSP task, the call record,
// and the steps the task runs for the codec devices and the synthesizer.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "chipkit/ChipKit.h"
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

// The encoder pair's AAC-LC coder: null for a rate without an ADTS index,
// a channel count other than 1 or 2, or an encoder that refuses the
// settings (a bit rate of 0 takes 32 kbit/s a channel).
struct AacCoder;
AacCoder* AacCoderOpen(uint32_t rate, uint32_t channels, uint32_t bitRate);
// Codes one frame of 1024 interleaved samples a channel; appends the ADTS
// frames that come out (the encoder holds its first frame back, so the
// first call gives none).
void AacCoderFrame(AacCoder* coder, const int16_t* pcm, std::deque<std::vector<uint8_t>>* coded);
void AacCoderClose(AacCoder* coder);

}  // namespace dspkit
