// The display layer (display.h): display records and their drivers, the
// refresh cycle, the composition of one object, the resource transfer
// operations and the transfer stubs. The transfers of this system are
// plain memory copies finished when they return.
#include "display.h"

#include <cstring>

#include "image_pp.h"
#include "vmcs.h"

namespace {

constexpr const char* kFile = "display\\display.c";

// One composition slot: the scratch an object is composed from.
struct DISPLAY_SLOT_T {
  DISPMAN_BLOCK_T block;
  DISPMAN_RESOURCE_T resource;
};

struct DISPLAY_COMMON_T {
  int users;
  int current_slot;
  DISPLAY_STATE_T* current_state;
  int num_slots;
  DISPLAY_SLOT_T slots[2];
  DISPLAY_STATE_T* states;
};
DISPLAY_COMMON_T gCommon;

const DISPLAY_DRIVER_T* Driver(int index) {
  switch (index) {
    case 0:
    case 1:
      return get_display_mpu_func_table();
    case 3:
      return get_display_image_func_table();
    default:
      return nullptr;
  }
}

IMAGE_PP_COLOR_FMT_T PpType(VC_IMAGE_TYPE_T type) {
  switch (type) {
    case VC_IMAGE_RGB565:
      return IMAGE_PP_RGB_565;
    case VC_IMAGE_YUV420:
      return IMAGE_PP_YUV420_PLANAR;
    case VC_IMAGE_YUV420_SEMIPLANAR:
      return IMAGE_PP_YUV420_SEMIPLANAR;
    case VC_IMAGE_RGBA32:
      return IMAGE_PP_ARGB_32;
    case VC_IMAGE_YUV422_INTERLEAVED:
      return IMAGE_PP_YUV422_INTERLEAVED;
    default:
      break;
  }
  vc_fatal_assert("!\"image type the post-processor does not take\"", kFile, __LINE__);
}

IMAGE_PP_T PpImage(const VC_IMAGE_T& i) {
  return {PpType(i.type), i.width, i.height, i.pitch, i.size, i.image_data};
}

RECT_PP_T PpRect(const DISPMAN_RECT_T& r) { return {r.x, r.y, r.width, r.height}; }

size_t FrameBytes(const DISPLAY_T* d) {
  const int bytes = d->type == VC_IMAGE_RGBA32 ? 4 : 2;
  return (size_t)d->width * d->height * bytes;
}

}  // namespace

// ---- Display records ----------------------------------------------------------------------------

DISPLAY_T* display_init(int driver, uint32_t flags) {
  const DISPLAY_DRIVER_T* table = driver >= 0 && driver < DISPLAY_MAX ? Driver(driver) : nullptr;
  if (table == nullptr || gCommon.users >= DISPLAY_MAX) return nullptr;
  DISPLAY_STATE_T* state = static_cast<DISPLAY_STATE_T*>(
      calloc_priority((int)sizeof(DISPLAY_STATE_T), 32, 9999, "Display state"));
  DISPLAY_T* d =
      static_cast<DISPLAY_T*>(calloc_priority((int)sizeof(DISPLAY_T), 4, 100, "Display"));
  if (state == nullptr || d == nullptr) {
    free_256bit(state);
    free_256bit(d);
    return nullptr;
  }
  d->flags = flags;
  d->mode = DISPLAY_MODE_DIRECT;
  if (gCommon.users == 0) {
    std::memset(&gCommon, 0, sizeof gCommon);
    gCommon.num_slots = (flags & DISPLAY_FLAG_ONE_SLOT) ? 1 : 2;
  }
  state->next_user = gCommon.states;
  gCommon.states = state;
  ++gCommon.users;
  d->driver = (uint8_t)driver;
  d->self = d;
  d->state = state;
  d->lcd_word = 0x00010000;
  state->driver = table;
  state->display = d;
  table->init(d);
  return d;
}

void display_quit(DISPLAY_T* display) {
  if (display == nullptr) return;
  DISPLAY_STATE_T* state = display->state;
  display->objects = nullptr;
  if (state != nullptr && state->driver != nullptr) state->driver->quit(display);
  for (DISPLAY_STATE_T** link = &gCommon.states; *link != nullptr; link = &(*link)->next_user)
    if (*link == state) {
      *link = state->next_user;
      break;
    }
  if (--gCommon.users == 0) std::memset(gCommon.slots, 0, sizeof gCommon.slots);
  free_256bit(display);
  free_256bit(state);
}

void display_prod(DISPLAY_T* display) {
  if (display != nullptr && display->state != nullptr && display->state->driver->prod != nullptr)
    display->state->driver->prod(display);
}

int display_control(DISPLAY_T* display, int count, const char** arguments, char* out) {
  if (display == nullptr || display->state == nullptr || display->state->driver->control == nullptr)
    return -1;
  return display->state->driver->control(display, count, arguments, out);
}

int display_set_dimensions(DISPLAY_T* display, int width, int height, int* out_width,
                           int* out_height) {
  const DISPLAY_DRIVER_T* driver = display->state != nullptr ? display->state->driver : nullptr;
  if (driver != nullptr && driver->set_dimensions != nullptr)
    return driver->set_dimensions(display, width, height, out_width, out_height);
  if (out_width != nullptr) *out_width = display->width;
  if (out_height != nullptr) *out_height = display->height;
  return 1;
}

void display_sync(int) {}

int next_fetch(DISPLAY_T* display, int restart) {
  DISPLAY_STATE_T* state = display->state;
  state->current = restart                     ? display->objects
                   : state->current != nullptr ? state->current->next
                                               : nullptr;
  return state->current != nullptr ? 1 : 0;
}

int display_stripe_callback(DISPLAY_T* display, int kind, VC_IMAGE_T* destination,
                            DISPLAY_DONE_T done, DISPLAY_T* done_argument) {
  VC_FATAL_CHECK(
      display != nullptr && display->state != nullptr && display->state->driver != nullptr,
      "display->state", kFile);
  DISPLAY_STATE_T* state = display->state;
  if (kind == 1 || kind == 3) return 0;
  VC_FATAL_CHECK(state->stripe == nullptr, "state->stripe == NULL", kFile);
  state->stripe = destination;
  switch (kind) {
    case DISPLAY_FRAME_START:
      VC_FATAL_CHECK(state->current == nullptr, "state->current == NULL", kFile);
      display->needs_refresh = 0;
      state->field = (uint8_t)state->driver->field_even(display);
      if (display->composition_cb != nullptr) display->composition_cb(display);
      display->send = display->needs_refresh || (display->flags & DISPLAY_FLAG_FORCE_SEND);
      next_fetch(display, 1);
      break;
    case DISPLAY_NEXT_STRIPE:
      next_fetch(display, 1);
      break;
    case DISPLAY_STRIPE_POSTED:
      break;
    case DISPLAY_FRAME_END:
      VC_FATAL_CHECK(state->current == nullptr, "state->current == NULL", kFile);
      break;
    case DISPLAY_FRAME_SKIPPED:
      if (done != nullptr) done(done_argument);
      break;
    default:
      vc_fatal_assert("!\"unknown refresh kind\"", kFile, __LINE__);
  }
  int fetched = 0;
  for (DISPLAY_STATE_T* s = gCommon.states; s != nullptr; s = s->next_user) {
    if (s->current == nullptr || !(display->shared || s->display == display)) continue;
    fetched = 1;
    if (display->keep_previous && display->previous != nullptr && display->frame_buffer != nullptr)
      std::memcpy(display->previous, display->frame_buffer, FrameBytes(display));
    DISPLAY_SLOT_T& slot = gCommon.slots[gCommon.current_slot];
    gCommon.current_state = s;
    for (const DISPMAN_BLOCK_T* b = s->current; b != nullptr; b = b->next) {
      slot.block = *b;
      slot.resource = *b->resource;
      slot.block.resource = &slot.resource;
      slot.block.transform = vc_image_combine_transforms(display->transform, b->transform);
      if (!display->lcd_update_off) tv_composite(display, &slot.block, state->stripe);
    }
    gCommon.current_slot = (gCommon.current_slot + 1) % gCommon.num_slots;
  }
  if (kind != DISPLAY_FRAME_SKIPPED && done != nullptr && display->send) done(done_argument);
  state->stripe = nullptr;
  for (DISPLAY_STATE_T* s = gCommon.states; s != nullptr; s = s->next_user)
    if (s->display == display || display->shared) s->current = nullptr;
  return fetched;
}

void tv_composite(DISPLAY_T* display, const DISPMAN_BLOCK_T* object, VC_IMAGE_T* destination) {
  VC_FATAL_CHECK(object->dst_rect.width != 0, "object->dst_rect.width != 0", kFile);
  VC_FATAL_CHECK(destination->type == VC_IMAGE_RGB565 || destination->type == VC_IMAGE_RGBA32,
                 "dest->type == VC_IMAGE_RGB565 || dest->type == VC_IMAGE_RGBA32", kFile);
  const DISPMAN_RESOURCE_T* res = object->resource;
  if (!(object->flags & display->mode) || res->alpha == 0) return;
  const bool video = (object->flags & DISPMAN_FLAG_VIDEO) != 0;
  const DISPMAN_RECT_T& dr = object->dst_rect;
  if (video && display->mode == 11) {
    const uint32_t key = destination->type == VC_IMAGE_RGB565    ? 1
                         : destination->type == VC_IMAGE_RGBA565 ? 0xE700
                                                                 : 0;
    vc_image_fill(destination, dr.x, dr.y, dr.width, dr.height, key);
    return;
  }
  if (object->flags & DISPMAN_FLAG_FRAMED) {
    const uint32_t c = res->image.transparent_color;
    const int w = destination->width, h = destination->height;
    if (dr.y > 0) vc_image_fill(destination, 0, 0, w, dr.y, c);
    if (dr.y + dr.height < h)
      vc_image_fill(destination, 0, dr.y + dr.height, w, h - dr.y - dr.height, c);
    if (dr.x > 0) vc_image_fill(destination, 0, dr.y, dr.x, dr.height, c);
    if (dr.x + dr.width < w)
      vc_image_fill(destination, dr.x + dr.width, dr.y, w - dr.x - dr.width, dr.height, c);
  }
  IMAGE_PP_T src = PpImage(res->image), dst = PpImage(*destination);
  const RECT_PP_T sr = PpRect(object->src_rect), dstRect = PpRect(dr);
  const int32_t key = video || !res->image.b_transparent ? IMAGE_PP_NO_COLOUR_KEY
                                                         : (int32_t)res->image.transparent_color;
  // The post-processor is needed for video and for any YUV picture; a
  // turned RGB picture needs the scratch buffer the open provides, which
  // may not exist yet when no video has been shown since start-up.
  const bool yuv = src.type != IMAGE_PP_RGB_565 && src.type != IMAGE_PP_ARGB_32;
  const bool turned = (object->transform & 7) != 0;
  if ((video_obj_count > 0 || yuv || turned) && pp_handle == nullptr) {
    pp_handle = image_pp_open(DISPLAY_PP_BUFFER);
    VC_FATAL_CHECK(pp_handle != nullptr, "pp_handle", kFile);
  }
  image_pp_composite_alpha(pp_handle, &src, &sr, &dst, &dstRect, key, object->transform,
                           res->alpha);
}

// ---- Resource transfer operations ---------------------------------------------------------------

namespace {

void ResInit(DISPMAN_RESOURCE_T* r) { r->transfer_queue = 0; }
void ResOpen(DISPMAN_RESOURCE_T* r) {
  vmcs_assert(r->transfer_queue == 0, __LINE__, kFile);
  r->transfer_queue = dma_get_transfer_queue();
}
void ResReadSetup(DISPMAN_RESOURCE_T*) {
  // The decimating reads are not provided by this system.
  vc_fatal_assert("!\"decimating transfers are not provided\"", kFile, __LINE__);
}
void* ResWriteSetup(DISPMAN_RESOURCE_T*, void* descriptor, void* destination, const void* source,
                    uint32_t length) {
  return dma_transfer_setup_memcpy_uncached(descriptor, destination, source, length);
}
void ResPost(DISPMAN_RESOURCE_T*, void* descriptor, void (*callback)(void*, void*),
             void* argument) {
  if (callback != nullptr) callback(descriptor, argument);
}
void ResChain(DISPMAN_RESOURCE_T*, void*) {}
int ResDone(DISPMAN_RESOURCE_T*, void*) { return 1; }
void ResWait(DISPMAN_RESOURCE_T*, void*) {}
void ResClose(DISPMAN_RESOURCE_T* r) {
  vmcs_assert(r->transfer_queue != 0, __LINE__, kFile);
  dma_transfer_queue_release(r->transfer_queue);
  r->transfer_queue = 0;
}
void ResDestroy(DISPMAN_RESOURCE_T* r) { r->transfer_queue = 0; }

}  // namespace

const DISPMAN_TRANSFER_FUNCS_T resource_local_funcs = {
    ResInit,  ResOpen, ResReadSetup, ResWriteSetup, ResPost,
    ResChain, ResDone, ResWait,      ResClose,      ResDestroy,
};

void* dma_transfer_setup_memcpy_uncached(void* descriptor, void* destination, const void* source,
                                         uint32_t length) {
  std::memcpy(destination, source, length);
  return static_cast<uint8_t*>(descriptor) + 12;
}

void dma_transfer_queue_post(uint32_t, void* descriptor) {
  DMA_DESCRIPTOR_T* d = static_cast<DMA_DESCRIPTOR_T*>(descriptor);
  if (d != nullptr && d->callback != nullptr) d->callback(d, d->argument);
}

void dma_transfer_set_callback(void* descriptor, void (*callback)(void*, void*), void* argument) {
  DMA_DESCRIPTOR_T* d = static_cast<DMA_DESCRIPTOR_T*>(descriptor);
  d->callback = callback;
  d->argument = argument;
}

int dma_transfer_has_finished(void*) { return 1; }
uint32_t dma_get_transfer_queue() { return 1; }
void dma_transfer_chain(void*, void*) {}
void dma_transfer_queue_check_interrupt(uint32_t) {}
void dma_transfer_wait(void*) {}
void dma_transfer_queue_release(uint32_t) {}
void display_decimate_vert16(void*, const void*, int, int) {}
