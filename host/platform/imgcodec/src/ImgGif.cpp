// Image codec: GIF pictures through the media middleware's GIF decoder,
// first frame only, drawn at the logical screen's size over a transparent
// raster (so the frame's transparent index and the screen outside the frame
// stay transparent). A file without any image is refused.
//
// Relies on the media middleware (src/Multimedia).
#include "Image_API.h"
#include "Image_GIF.h"
#include "ImgInternal.h"

namespace imgcodec {

UINT32 GifInfo(const uint8_t* data, size_t size, int32_t* w, int32_t* h) {
  if (size > 0xFFFFFFFFu) return IMG_ERR_TOO_LARGE;
  INT32 gw = 0, gh = 0;
  ANIMATION_INFO_t ani{};
  if (Image_GIF_GetInfo(data, (UINT32)size, &gw, &gh, &ani) != 1) return IMG_ERR_CORRUPTED;
  if (ani.frames == 0) return IMG_ERR_CORRUPTED;
  if (gw < 1 || gh < 1) return IMG_ERR_CORRUPTED;
  if (gw > IMG_MAX_SIDE || gh > IMG_MAX_SIDE) return IMG_ERR_TOO_LARGE;
  *w = gw;
  *h = gh;
  return 0;
}

UINT32 GifDecode(const uint8_t* data, size_t size, Raster* out) {
  int32_t w = 0, h = 0;
  UINT32 err = GifInfo(data, size, &w, &h);
  if (err == 0) err = out->Allocate(w, h);
  if (err != 0) return err;
  PAINT_PARM_t paint{};
  paint.src_w = paint.dst_w = (INT16)w;
  paint.src_h = paint.dst_h = (INT16)h;
  paint.src_stride = (INT16)w;
  paint.dst_stride = (INT16)(w * 4);  // at most 4 x IMG_MAX_SIDE, within INT16
  INT32 frame = 0;
  const IMAGE_ERROR_t r = Image_GIF_Decode(data, (UINT32)size, reinterpret_cast<UINT8*>(out->px),
                                           IMAGE_TYPE_COLOR_ARGB, &paint, &frame);
  if (r == IMAGE_NO_ERROR) return 0;
  out->Allocate(0, 0);
  return r == IMAGE_ERR_OUT_OF_MEMORY ? IMG_ERR_MEMORY : IMG_ERR_CORRUPTED;
}

}  // namespace imgcodec
