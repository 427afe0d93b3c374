// What the display services' tests share: the run with the display
// manager started over both panels, pictures, and waiting for refreshes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "display.h"
#include "dispman.h"

namespace disptest {

// Platform, media-services host and display manager up; the panel reset.
void RunDisplay(const std::function<void()>& body);

// An RGB565 picture and its descriptor.
struct Rgb565Picture {
  std::vector<uint16_t> px;
  VC_IMAGE_T image;
  Rgb565Picture(int w, int h);
  void Set(int x, int y, uint16_t v) { px[(size_t)y * image.width + x] = v; }
  void Fill(uint16_t v);
};

// A planar 4:2:0 picture: a luma ramp with chroma bands.
struct Yuv420Picture {
  std::vector<uint8_t> data;
  VC_IMAGE_T image;
  Yuv420Picture(int w, int h);
};

uint16_t Rgb(int r, int g, int b);

// Counts completion callbacks: use Callback with the counter as argument.
void CountCallback(DISPMAN_UPDATE_T* update, void* counter);

// Lets the panels refresh (virtual time).
void Settle(uint32_t ms = 200);

}  // namespace disptest
