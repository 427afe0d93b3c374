// The memory-image display driver (driver entry 3): a display rendered in
// stripes of 320 lines into a destination resource, each stripe composed
// into a stripe image and posted to the destination with the resource's
// transfer operations. The system starts no such display.
#include <cstring>

#include "display.h"
#include "vmcs.h"

namespace {

// Renders a whole frame within one prod call: it shapes the stripe image to the destination, then
// for each stripe has the refresh cycle compose into it and copies the result to its place in the
// destination. The private record on driver_private carries the stripe and the transfer
// descriptors from init to prod and quit, so init must come first. The driver table at the end is
// how the rest of the program reaches these functions.
constexpr const char* kFile = "display\\display_image.c";
constexpr int kStripeLines = 320;
constexpr int kStripeWidth = 240;
constexpr size_t MAX_XFER_SIZE = 16;

struct IMAGE_PRIVATE_T {
  VC_IMAGE_T* stripe;
  // One descriptor slot for each plane of a YUV420 picture; other types use transfer0 alone.
  uint8_t transfer0[MAX_XFER_SIZE];
  uint8_t transfer1[MAX_XFER_SIZE];
  uint8_t transfer2[MAX_XFER_SIZE];
};

IMAGE_PRIVATE_T* Private(DISPLAY_T* d) { return static_cast<IMAGE_PRIVATE_T*>(d->driver_private); }

void Transfer(DISPMAN_RESOURCE_T* r, uint8_t* slot, void* to, const void* from, uint32_t length,
              const char* text) {
  uint8_t* end = static_cast<uint8_t*>(r->funcs->write_setup(r, slot, to, from, length));
  // The setup returns the end of the descriptor it wrote, so a descriptor larger than its slot is
  // caught here. An end of slot + 12 is within the 16 bytes.
  VC_FATAL_CHECK(end <= slot + MAX_XFER_SIZE, text, kFile);
}

// Posts the composed stripe (its real height `lines`) to the destination.
void PostStripe(DISPLAY_T* display, int index, int lines) {
  IMAGE_PRIVATE_T* p = Private(display);
  DISPMAN_RESOURCE_T* r = display->destination;
  const VC_IMAGE_T& dst = r->image;
  const VC_IMAGE_T& s = *p->stripe;
  // The lines are copied as one block of lines * pitch bytes, which lands right only when both
  // images have the same pitch.
  VC_FATAL_CHECK(s.pitch == dst.pitch && s.width == dst.width,
                 "stripe->pitch == dest->pitch && stripe->width == dest->width", kFile);
  uint8_t* base = static_cast<uint8_t*>(dst.image_data);
  const uint8_t* from = static_cast<const uint8_t*>(s.image_data);
  // First destination line of this stripe: index 2 gives 640.
  const size_t line = (size_t)kStripeLines * index;
  if (dst.type == VC_IMAGE_YUV420) {
    // The chroma planes start after a luma height rounded up to 16 lines: a height of 200 counts
    // as 208.
    const size_t luma = (size_t)dst.pitch * ((dst.height + 15) & ~15);
    const size_t sLuma = (size_t)s.pitch * ((s.height + 15) & ~15);
    Transfer(r, p->transfer0, base + line * dst.pitch, from, (uint32_t)(lines * s.pitch),
             "xfer_end <= (unsigned char *)image_state->transfer0+MAX_XFER_SIZE");
    // Chroma has half the lines at half the pitch, so stripe 1 at pitch 240 starts 160 * 240 / 2 =
    // 19200 bytes into its plane.
    Transfer(r, p->transfer1, base + luma + line / 2 * dst.pitch / 2, from + sLuma,
             (uint32_t)(lines / 2 * s.pitch / 2),
             "xfer_end <= (unsigned char *)image_state->transfer1+MAX_XFER_SIZE");
    // The second plane takes a quarter of the luma size, so the third starts at 5/4 of it.
    Transfer(r, p->transfer2, base + luma * 5 / 4 + line / 2 * dst.pitch / 2, from + sLuma * 5 / 4,
             (uint32_t)(lines / 2 * s.pitch / 2),
             "xfer_end <= (unsigned char *)image_state->transfer2+MAX_XFER_SIZE");
    r->funcs->chain(r, p->transfer0);
    r->funcs->chain(r, p->transfer1);
  } else {
    Transfer(r, p->transfer0, base + line * dst.pitch, from, (uint32_t)(lines * s.pitch),
             "xfer_end <= (unsigned char *)image_state->transfer0+MAX_XFER_SIZE");
  }
  r->funcs->post(r, p->transfer0, nullptr, nullptr);
  r->funcs->wait(r, p->transfer0);
}

int display_image_init(DISPLAY_T* display) {
  IMAGE_PRIVATE_T* p = static_cast<IMAGE_PRIVATE_T*>(
      calloc_priority((int)sizeof(IMAGE_PRIVATE_T), 32, 9999, "Image display"));
  VC_FATAL_CHECK(p != nullptr, "image_state", kFile);
  p->stripe =
      vc_image_prioritymalloc(VC_IMAGE_RGB565, kStripeWidth, kStripeLines, 0, 9999, "Image stripe");
  VC_FATAL_CHECK(p->stripe != nullptr, "image_state->stripe", kFile);
  display->driver_private = p;
  display->shape_width = 1;
  display->shape_height = 1;
  display->type = VC_IMAGE_RGBA32;
  display->frame_buffer = nullptr;
  return 0;
}

int display_image_quit(DISPLAY_T* display) {
  IMAGE_PRIVATE_T* p = Private(display);
  if (p == nullptr) return 0;
  vc_image_free(p->stripe);
  if (display->destination != nullptr) {
    // Quit also frees the destination's pixels and clears the pointer; the resource record itself
    // is not freed here.
    free_256bit(display->destination->image.image_data);
    display->destination->image.image_data = nullptr;
  }
  free_256bit(p);
  display->driver_private = nullptr;
  return 0;
}

int display_image_field_even(DISPLAY_T*) { return 1; }
int display_image_control(DISPLAY_T*, int, const char**, char*) { return 0; }

int display_image_prod(DISPLAY_T* display) {
  IMAGE_PRIVATE_T* p = Private(display);
  if (display->destination == nullptr) {
    if (display->composition_cb != nullptr) display->composition_cb(display);
    return 0;
  }
  const VC_IMAGE_T& dst = display->destination->image;
  display->width = dst.width;
  display->height = dst.height;
  // The stripe keeps the memory init gave it, 240 by 320 at two bytes a pixel, so a destination
  // whose 320-line stripe needs more stops here.
  VC_FATAL_CHECK(vc_image_reshape(p->stripe, dst.type, display->width, kStripeLines) == 0,
                 "vc_image_required_size(stripe) <= stripe->size", kFile);
  int remaining = display->height;
  // Rounded up: 400 lines make two stripes, of 320 and 80 lines.
  const int stripes = (display->height + kStripeLines - 1) / kStripeLines;
  for (int i = 0; i < stripes; ++i) {
    const int fetched = display_stripe_callback(
        display, i == 0 ? DISPLAY_FRAME_START : DISPLAY_NEXT_STRIPE, p->stripe, nullptr, nullptr);
    display_stripe_callback(display, DISPLAY_STRIPE_POSTED, p->stripe, nullptr, nullptr);
    const int lines = remaining < kStripeLines ? remaining : kStripeLines;
    // When no object was fetched the stripe is not copied, and the destination keeps its old lines
    // there.
    if (fetched) PostStripe(display, i, lines);
    remaining -= lines;
  }
  VC_FATAL_CHECK(remaining == 0, "remaining == 0", kFile);
  display_stripe_callback(display, 3, p->stripe, nullptr, nullptr);
  display_stripe_callback(display, DISPLAY_FRAME_END, p->stripe, nullptr, nullptr);
  return 0;
}

constexpr DISPLAY_DRIVER_T kImageDriver = {display_image_init,
                                           display_image_quit,
                                           display_image_field_even,
                                           display_image_control,
                                           display_image_prod,
                                           nullptr,
                                           nullptr};

}  // namespace

const DISPLAY_DRIVER_T* get_display_image_func_table() { return &kImageDriver; }
