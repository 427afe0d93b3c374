// The library decoder both AAC kits use: 16-bit PCM out, channels as the
// stream has them (no down-mix to stereo).
#pragma once

#include <neaacdec.h>

namespace audiokit {

// A new library decoder set up so; null when the library cannot make one.
inline NeAACDecHandle OpenPcm16Decoder() {
  NeAACDecHandle dec = NeAACDecOpen();
  if (dec == nullptr) return nullptr;
  NeAACDecConfigurationPtr cfg = NeAACDecGetCurrentConfiguration(dec);
  cfg->outputFormat = FAAD_FMT_16BIT;
  cfg->downMatrix = 0;
  NeAACDecSetConfiguration(dec, cfg);
  return dec;
}

}  // namespace audiokit
