// Fitting a video frame onto a display (mp_disp_compute_rects): the source
// rectangle of the frame and the destination rectangle on the display for
// the modes the display component asks for: size the display to the frame,
// keep the aspect ratio by cropping or letterboxing, or show 1:1 centred.
#include "display.h"

void mp_disp_compute_rects(DISPLAY_T* display, const VC_IMAGE_T* image, MP_RECT_T* source,
                           MP_RECT_T* destination, int mode, int aspect_x, int aspect_y,
                           VC_IMAGE_TRANSFORM_T transform) {
  MP_RECT_T& s = *source;
  MP_RECT_T& d = *destination;
  if (s.width <= 0 || s.height <= 0 || s.x < 0 || s.y < 0 || s.x + s.width > image->width ||
      s.y + s.height > image->height)
    s = {0, 0, image->width, image->height};
  if (aspect_x == 0 || aspect_y == 0) aspect_x = aspect_y = 1;
  const bool transposing = (transform & VC_IMAGE_TRANSFORM_TRANSPOSE) != 0;
  const int32_t W = aspect_x * s.width, H = aspect_y * s.height;

  if (mode & MP_DISP_SIZE_DISPLAY) {
    int32_t w = transposing ? H : W, h = transposing ? W : H;
    const int32_t dw = display->shape_width, dh = display->shape_height;
    const bool narrower = (int64_t)dh * w < (int64_t)dw * h;
    if (narrower != ((mode & MP_DISP_CROP) != 0))
      w = dh != 0 ? dw * h / dh : w;
    else
      h = dw != 0 ? dh * w / dw : h;
    const int32_t m = aspect_x < aspect_y ? aspect_x : aspect_y;
    w /= m;
    h /= m;
    int out_w = 0, out_h = 0;
    display_set_dimensions(display, w, h, &out_w, &out_h);
    d = {0, 0, out_w, out_h};
  }

  if (mode & MP_DISP_KEEP_ASPECT) {
    if (mode & MP_DISP_CROP) {
      const int32_t Dw = transposing ? d.height : d.width, Dh = transposing ? d.width : d.height;
      // An empty destination (a client's region set to 0 x 0, or with a
      // negative side) has no shape to crop the picture to: the source
      // stays as it is.
      const bool empty = Dw <= 0 || Dh <= 0;
      if (empty) {
        // nothing to crop to
      } else if ((int64_t)W * Dh < (int64_t)H * Dw) {
        const int32_t v = (int32_t)((int64_t)W * Dh / ((int64_t)aspect_y * Dw));
        s.y = ((s.height - v) >> 2) * 2;
        s.height = v;
      } else {
        const int32_t v = (int32_t)((int64_t)H * Dw / ((int64_t)aspect_x * Dh));
        s.x = ((s.width - v) >> 2) * 2;
        s.width = v;
      }
    } else {
      const int32_t w = transposing ? H : W, h = transposing ? W : H;
      const int32_t Dw = d.width, Dh = d.height;
      if ((int64_t)Dh * w < (int64_t)Dw * h) {
        int32_t v = h != 0 ? (int32_t)((int64_t)Dh * w / h) : 0;
        d.x += Dw / 2 - (v + 1) / 2;
        d.width = (v + 1) & ~1;
      } else {
        int32_t v = w != 0 ? (int32_t)((int64_t)Dw * h / w) : 0;
        d.y += Dh / 2 - (v + 1) / 2;
        d.height = (v + 1) & ~1;
      }
    }
  }

  if (mode & MP_DISP_ONE_TO_ONE) {
    // In the transformed orientation: the picture against the destination.
    int32_t w = transposing ? image->height : image->width;
    int32_t h = transposing ? image->width : image->height;
    int32_t ox = 0, oy = 0;
    if (d.width > w) {
      d.x += (d.width - w) >> 1;
      d.width = w;
    } else {
      ox = (w - d.width) >> 1;
      w = d.width;
    }
    if (d.height > h) {
      d.y += (d.height - h) >> 1;
      d.height = h;
    } else {
      oy = (h - d.height) >> 1;
      h = d.height;
    }
    s = transposing ? MP_RECT_T{oy, ox, h, w} : MP_RECT_T{ox, oy, w, h};
  }
  // The source's x and width even.
  s.x = (s.x + 1) & ~1;
  s.width = (s.width + 1) & ~1;
}
