// The display crop of the adaptation layer (SVXCommon.h): which part of a
// picture is shown where, cropping the picture to fill the destination or
// shrinking the destination to the picture's shape, with the transforms
// that swap the axes.
//
// Relies on nothing but the records of SVXCommon.h.
#include <utility>

#include "SVXCommon.h"

void SVXCommonGetCropRegion(const SVXCommonDisplayRegion_t* region, SVXCommonDisplayRegion_t* out) {
  bool swap = region->transform >= 4 && region->transform <= 7;
  bool destGiven = region->dst.width != 0 && region->dst.height != 0;
  bool srcGiven = region->src.width != 0 && region->src.height != 0;
  out->dst = destGiven ? region->dst : SVXCommonRect_t{0, 0, SVX_LCD_WIDTH, SVX_LCD_HEIGHT};
  if (destGiven && srcGiven) {
    out->src = region->src;
    return;
  }
  SVXCommonRect_t src = {0, 0, srcGiven ? region->src.width : out->src.width,
                         srcGiven ? region->src.height : out->src.height};
  if (swap) std::swap(src.width, src.height);
  OMX_U32 W = out->dst.width, H = out->dst.height;
  OMX_U32 w = src.width, h = src.height;
  if (W != w || H != h) {
    // Cross products in 64 bits: no picture size can overflow them.
    uint64_t lhs = static_cast<uint64_t>(H) * w, rhs = static_cast<uint64_t>(W) * h;
    if (region->fitMode == 0) {
      if (lhs > rhs) {
        src.width = static_cast<OMX_U32>(rhs / H);
        src.x = (w - src.width) / 2;
      } else if (W != 0) {
        src.height = static_cast<OMX_U32>(lhs / W);
        src.y = (h - src.height) / 2;
      }
    } else if (lhs > rhs && w != 0) {
      out->dst.height = static_cast<OMX_U32>(rhs / w);
    } else if (h != 0) {
      out->dst.width = static_cast<OMX_U32>(lhs / h);
    }
  }
  if (swap) {
    std::swap(src.width, src.height);
    std::swap(src.x, src.y);
  }
  out->src = src;
}
