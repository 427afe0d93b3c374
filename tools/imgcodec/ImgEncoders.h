// Test-only encoders of the compact picture formats the handset decodes,
// written from the format descriptions so that every decoder can be proven
// by round trip:
//
// - EncodeV: the flash decoder's V format (still image), XOR or additive
//   residuals, with or without the per-block table-select bit, 16- or 32-bit
//   output flag. Per block it picks the cheapest of the four modes whose
//   references all fall on pixels decoded before.
// - EncodeW: the W format, palette runs (kind 1) or palette runs packed by
//   the halfword codec with the W format's own first unit (kind 2).
// - The animation's frame files: raw 16-bit pixels (no header), run-length
//   words, LZ with pixel-flagged literal runs (even-length and odd-length
//   forms), LZ with a flag array, and 4-byte pixels; each behind the 16-byte
//   name header the animation reads.
//
// Pixels are RGB565 (uint16_t) or 32-bit words in memory order; all
// multi-byte fields are little-endian except where the format says
// big-endian. Relies on the flash decoder's tables and the halfword-codec
// compressor of imgpack.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace imgenc {

using Bytes = std::vector<uint8_t>;

// ---- V format ----------------------------------------------------------------
struct VOptions {
  bool additive = false;  // flag bit 5
  int qp = 0;             // 0..31; non-zero adds a table-select bit per predicted block
  bool output32 = false;  // flag bit 6
  // Which block modes the encoder may use (bit m for mode m); literals
  // always remain possible.
  unsigned modes = 0xF;
};
Bytes EncodeV(const std::vector<uint16_t>& pixels, int w, int h, const VOptions& opt = {});

// ---- W format ----------------------------------------------------------------
struct WOptions {
  int kind = 1;               // 1 palette runs, 2 packed palette runs
  uint32_t maxPalette = 256;  // palette entries at most (codes above 255 take two bytes)
};
// The frame (width, height, kind, data) starting at offset 0.
Bytes EncodeW(const std::vector<uint32_t>& pixels, int w, int h, const WOptions& opt = {});
// The palette-run data alone (what kind 1 carries after the frame header).
Bytes EncodeWRuns(const std::vector<uint32_t>& pixels, uint32_t maxPalette);
// Packs data with the halfword codec and the W format's first unit.
Bytes PackW2nd(const Bytes& data);

// ---- Animation frame files ------------------------------------------------------
constexpr size_t kFrameHeaderSize = 16;
// The 16-byte header: the name, then zero bytes.
Bytes FrameHeader(const std::string& name);
// Frame file bodies (without header).
Bytes EncodeRaw(const std::vector<uint16_t>& pixels);
Bytes EncodeRle(const std::vector<uint16_t>& pixels);
// LZ with pixel-flagged literal runs. Every pixel but the last must have
// bit 5 clear (the format uses it to end literal runs); the odd-length form
// carries the last pixel whole in its final fix-up word, the even form
// needs it clear too. The even form holds a match section below 64 KB.
Bytes EncodeLz(const std::vector<uint16_t>& pixels, bool oddForm);
// LZ with a flag array (16-bit literal words, any value).
Bytes EncodeLz32(const std::vector<uint16_t>& pixels);
// 4-byte pixels.
Bytes EncodeNo32(const std::vector<uint32_t>& pixels);
// Whole frame files.
Bytes FrameFile(const std::string& name, const Bytes& body);

// ---- Pictures for tests and benchmarks ------------------------------------------------
// A deterministic picture with flat areas, gradients, stripes and noise (the
// mix a user interface shows), or pure noise.
std::vector<uint16_t> UiPicture(int w, int h, uint32_t seed);
std::vector<uint16_t> NoisePicture(int w, int h, uint32_t seed);
std::vector<uint32_t> ToArgb(const std::vector<uint16_t>& pixels);

}  // namespace imgenc
