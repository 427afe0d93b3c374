// What the camera tests share: the bytes a picture of the camera driver
// model's test pattern has in each camera format the viewfinder and the
// recorder use.
#pragma once

#include <cstring>
#include <vector>

#include "SVXHalCamIsp.h"
#include "camkit/CamKitSim.h"

// Frame n, w x h, in camera format `format` (RGB565, YCbYCr, YUV 4:2:0
// planar or semi-planar), drawn at the whole sensor area without effect.
inline std::vector<OMX_U8> CameraPattern(OMX_U8 format, uint32_t n, uint32_t w, uint32_t h) {
  std::vector<OMX_U8> out;
  if (format == SVX_CAM_FMT_RGB565 || format == SVX_CAM_FMT_YCBYCR) {
    out.resize(w * h * 2);
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x) {
        CamKitYuv p = CamKitPixel(n, x, y);
        OMX_U8* o = &out[2 * (y * w + x)];
        if (format == SVX_CAM_FMT_RGB565) {
          const uint16_t v = CamKitRgb565(p);
          std::memcpy(o, &v, 2);
        } else {
          o[0] = p.y;
          o[1] = x % 2 == 0 ? p.u : p.v;
        }
      }
    return out;
  }
  out.resize(w * h * 3 / 2);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      CamKitYuv p = CamKitPixel(n, x, y);
      out[y * w + x] = p.y;
      if (x % 2 || y % 2) continue;
      if (format == SVX_CAM_FMT_YUV420P) {
        out[w * h + (y / 2) * (w / 2) + x / 2] = p.u;
        out[w * h * 5 / 4 + (y / 2) * (w / 2) + x / 2] = p.v;
      } else {
        out[w * h + (y / 2) * w + x] = p.u;
        out[w * h + (y / 2) * w + x + 1] = p.v;
      }
    }
  return out;
}
