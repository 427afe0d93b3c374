// Shared set-up of the display services' tests.
#include "DisplayTestSupport.h"

#include <gtest/gtest.h>

#include "Capture.h"
#include "Harness.h"
#include "PlatformTask.h"
#include "kernel/Kernel.h"
#include "panel/Panel.h"
#include "vmcs.h"

namespace disptest {

// The display manager starts last, after the host and the panel reset, so body finds displays 0
// and 1 in place. Body runs inside the kernel, which Settle needs for its sleep.
void RunDisplay(const std::function<void()>& body) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  RunInKernel([&] {
    StartTestMainTask();
    vmcs_init();
    PanelReset();
    dispman_initialise();
    body();
  });
}

// Each part loses its low bits: Rgb(255, 0, 255) is 31 << 11 | 0 | 31, or 0xF81F. Nothing is
// masked, so parts must stay within 0 to 255 or they spill into the next field.
uint16_t Rgb(int r, int g, int b) { return (uint16_t)((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)); }

// The descriptor points into px, so a copied picture would still describe the pixels of the one it
// was copied from.
Rgb565Picture::Rgb565Picture(int w, int h) : px((size_t)w * h, 0) {
  vc_image_initialise(&image);
  image.type = VC_IMAGE_RGB565;
  image.width = w;
  image.height = h;
  // In bytes and without padding, which lets Set step by width in pixels.
  image.pitch = 2 * w;
  image.size = (int)(px.size() * 2);
  image.image_data = px.data();
  image.alpha = 255;
}

void Rgb565Picture::Fill(uint16_t v) { std::fill(px.begin(), px.end(), v); }

// The planes lie in one block: w * h bytes of luma, then two chroma planes of a quarter of that
// each. This takes an even w and h.
Yuv420Picture::Yuv420Picture(int w, int h) : data((size_t)w * h * 3 / 2) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) data[(size_t)y * w + x] = (uint8_t)(40 + (x + y) * 180 / (w + h));
  uint8_t* u = data.data() + (size_t)w * h;
  uint8_t* v = u + (size_t)w * h / 4;
  for (int y = 0; y < h / 2; ++y)
    for (int x = 0; x < w / 2; ++x) {
      // Four equal bands: with w = 32 a chroma row has 16 samples, so x 0 to 3 give band 0 and x
      // 12 to 15 band 3.
      const int band = (x * 4) / (w / 2);
      u[(size_t)y * (w / 2) + x] = (uint8_t)(band == 0   ? 90
                                             : band == 1 ? 200
                                             : band == 2 ? 128
                                                         : 60);
      v[(size_t)y * (w / 2) + x] = (uint8_t)(band == 0   ? 220
                                             : band == 1 ? 100
                                             : band == 2 ? 128
                                                         : 180);
    }
  vc_image_initialise(&image);
  image.type = VC_IMAGE_YUV420;
  image.width = w;
  image.height = h;
  image.pitch = w;
  image.size = (int)data.size();
  image.image_data = data.data();
  image.alpha = 255;
}

// The counter must outlive the update, because the call comes with the refresh and not inside
// dispman_update_end.
void CountCallback(DISPMAN_UPDATE_T*, void* counter) { ++*static_cast<int*>(counter); }

// Whole-number conversion that rounds down: 200 ms become 204 units of KnSleep.
void Settle(uint32_t ms) { KnSleep(ms * 1024 / 1000); }

}  // namespace disptest
