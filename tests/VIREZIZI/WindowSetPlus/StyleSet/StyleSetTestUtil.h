// Shared utilities of the style-set tests: files on the rig's RAM volume read and
// written whole through the file manager, 24-bit BMP pictures for the
// image codec, little-endian fields of a byte dump, test-owned bitmaps, and
// the clean-up of the prime set (which the system never frees).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "StyleSet/CWsStyleSet.h"

namespace sstest {

using Bytes = std::vector<uint8_t>;

bool WriteFileBytes(const char* path, const Bytes& bytes);
Bytes ReadFileBytes(const char* path);

// A 24-bit bottom-up BMP of w x h whose pixel (x, y) is rgb(x, y) (0xRRGGBB).
Bytes MakeBmp24(int w, int h, const std::function<uint32_t(int, int)>& rgb);

uint32_t Le32(const Bytes& b, size_t at);
uint16_t Le16(const Bytes& b, size_t at);
void PutLe32(Bytes& b, size_t at, uint32_t v);

// An uncompressed bitmap over pixels the test owns (16 or 32 bits).
struct TestBitmap {
  WmBitmap bm{};
  std::vector<uint16_t> p16;
  std::vector<uint32_t> p32;
  TestBitmap(int w, int h, int bpp, const std::function<uint32_t(int, int)>& px);
};

// RGB565 of 0xRRGGBB with the lowest green bit dropped.
constexpr uint16_t To555(uint32_t c) {
  return (uint16_t)(((c >> 8) & 0xF800) | ((c >> 5) & 0x07C0) | ((c >> 3) & 0x001F));
}

// Frees the prime set (no longer current), so a test ends with the heap it
// started with.
void DropPrime();

// The pixels of a set picture (16-bit).
std::vector<uint16_t> Pixels16(const WmBitmap* bm);

}  // namespace sstest
