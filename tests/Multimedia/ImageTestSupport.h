// Shared helpers of the media middleware's tests: the platform run wrapper,
// seeded pictures, PNG/GIF/JPEG writers and readers of the outside judges
// (libpng, giflib, libjpeg), and the pixel packings the decoders produce.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Harness.h"
#include "Image_API.h"

namespace imgtest {

using Bytes = std::vector<uint8_t>;

// Runs `body` in the platform's main test task (system base, OS layer,
// memory manager up); checks that the body ran to its end and that the run
// stopped idle. Assertion reports return to their caller; a report the
// test did not declare (capture::ExpectReports) fails it.
void RunPlatform(const std::function<void()>& body);

// ---- PNG (libpng) ------------------------------------------------------------------
struct PngSpec {
  int width = 8, height = 8;
  int colorType = 2;  // PNG colour type 0, 2, 3, 4, 6
  int depth = 8;
  bool interlace = false;
  int paletteSize = 0;     // entries written for type 3
  int trnsCount = -1;      // type 3: alpha entries; -1 none
  bool colorKey = false;   // types 0 and 2: a tRNS key taken from a pixel
  size_t idatSize = 8192;  // compression buffer: the size of each IDAT chunk
  uint32_t seed = 1;
  // Type 3: indices drawn from every value the depth holds, so some lie
  // past a shorter palette (a damaged file); otherwise they stay inside it.
  bool indicesPastPalette = false;
  // The one row filter (0 none, 1 sub, 2 up, 3 average, 4 Paeth) of every
  // row; -1: libpng's choice row by row.
  int filter = -1;
};
// Writes a PNG of seeded samples; samples holds the raw sample values the
// file carries (row-major, one value per sample, 16-bit values as such).
Bytes MakePng(const PngSpec& spec, std::vector<uint16_t>* samples = nullptr);

// libpng's reading of a PNG: every sample of every pixel (sub-byte samples
// unpacked, 16-bit kept), the palette and tRNS as stored.
struct PngDecoded {
  int width = 0, height = 0, colorType = 0, depth = 0, channels = 0;
  std::vector<uint16_t> samples;  // width * height * channels
  std::vector<uint8_t> palette;   // 3 bytes an entry
  std::vector<uint8_t> trns;      // palette alpha, or the key's bytes
  bool hasKey = false;
  uint16_t key[3] = {0, 0, 0};
};
bool ReadPngWithLibpng(const Bytes& file, PngDecoded* out);
// Writes 8-bit RGB rows as a PNG file.
bool WritePngRgb(const std::string& path, const std::vector<uint8_t>& rgb, int w, int h);

// ---- Pixels -------------------------------------------------------------------------
uint16_t Pack444(uint32_t r, uint32_t g, uint32_t b);
uint16_t Pack555(uint32_t r, uint32_t g, uint32_t b);
uint16_t Pack565(uint32_t r, uint32_t g, uint32_t b);
// A buffer of w x h pixels of `kind` filled with seeded bytes.
Bytes Prefilled(IMAGE_TYPE_t kind, int w, int h, uint32_t seed);
PAINT_PARM_t WholePaint(int w, int h, int bytesPerPixel);
// A paint mapping the whole w x h picture onto dw x dh.
PAINT_PARM_t ScaledPaint(int w, int h, int dw, int dh, int bytesPerPixel);

// ---- Files -----------------------------------------------------------------------------
Bytes ReadFile(const std::string& path);
bool WriteFile(const std::string& path, const Bytes& data);

}  // namespace imgtest
