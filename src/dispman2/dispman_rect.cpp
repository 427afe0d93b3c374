// Rectangles of the display manager, and the signed min and max that other
// subsystems use as well.
#include "dispman.h"

int32_t min(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t max(int32_t a, int32_t b) { return a > b ? a : b; }

void dispman_rect_set(DISPMAN_RECT_T* r, int x, int y, int width, int height) {
  r->x = (int16_t)x;
  r->y = (int16_t)y;
  r->width = (int16_t)width;
  r->height = (int16_t)height;
}

void dispman_rect_or(DISPMAN_RECT_T* r, const DISPMAN_RECT_T* s) {
  if (s->width == 0 || s->height == 0) return;
  if (r->width == 0 || r->height == 0) {
    *r = *s;
    return;
  }
  const int32_t x0 = min(r->x, s->x), y0 = min(r->y, s->y);
  const int32_t x1 = max(r->x + r->width, s->x + s->width);
  const int32_t y1 = max(r->y + r->height, s->y + s->height);
  dispman_rect_set(r, x0, y0, x1 - x0, y1 - y0);
}

int dispman_rect_and(DISPMAN_RECT_T* r, const DISPMAN_RECT_T* s) {
  const int32_t x0 = max(r->x, s->x), y0 = max(r->y, s->y);
  const int32_t x1 = min(r->x + r->width, s->x + s->width);
  const int32_t y1 = min(r->y + r->height, s->y + s->height);
  if (x1 <= x0 || y1 <= y0) {
    dispman_rect_set(r, 0, 0, 0, 0);
    return 0;
  }
  dispman_rect_set(r, x0, y0, x1 - x0, y1 - y0);
  return r->height;
}

void dispman_rect_transform(DISPMAN_RECT_T* r, int area_width, int area_height,
                            VC_IMAGE_TRANSFORM_T transform) {
  int x = r->x, y = r->y, w = r->width, h = r->height;
  vc_image_transform_rect(&x, &y, &w, &h, area_width, area_height, transform);
  dispman_rect_set(r, x, y, w, h);
}

void dispman_rect_map(DISPMAN_RECT_T* r, const DISPMAN_RECT_T* part, const DISPMAN_RECT_T* whole,
                      VC_IMAGE_TRANSFORM_T transform) {
  DISPMAN_RECT_T p = *part, w = *whole;
  dispman_rect_transform(&p, whole->width, whole->height, transform);
  dispman_rect_transform(&w, whole->width, whole->height, transform);
  if (w.width == 0 || w.height == 0) return;
  const int32_t x = r->x + r->width * (p.x - w.x) / w.width;
  const int32_t y = r->y + r->height * (p.y - w.y) / w.height;
  dispman_rect_set(r, x, y, r->width * p.width / w.width, r->height * p.height / w.height);
}

void dispman_rect_scale(DISPMAN_RECT_T* r, uint32_t to, uint32_t from) {
  const int32_t tw = (int32_t)(to & 0xFFFF), th = (int32_t)(to >> 16);
  const int32_t fw = (int32_t)(from & 0xFFFF), fh = (int32_t)(from >> 16);
  if (fw == 0 || fh == 0) return;
  dispman_rect_set(r, r->x * tw / fw, r->y * th / fh, r->width * tw / fw, r->height * th / fh);
}
