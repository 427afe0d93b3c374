// The LCD display driver (driver entries 0 and 1): a display over one of
// the two panels. A prod registers the refresh as the panel's pending vsync
// function; the refresh composes every object into the kit's frame buffer
// and starts the transfer to the glass when the frame changed.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display.h"
#include "lcdkit/LcdKit.h"
#include "univ_mpu.h"
#include "vmcs.h"

namespace {

// Ties the refresh cycle to a panel's vsync. Prod hands vsync_callback to the panel; when called,
// it runs display_stripe_callback on the frame, with fetch_callback to start the transfer, or
// takes the skip path when the panel is not powered. The private record on driver_private joins
// the panel's functions, the frame descriptor and the no-vsync mark; init must fill it before prod
// or control runs.
constexpr const char* kFile = "display\\display_mpu.c";

struct MPU_PRIVATE_T {
  uint8_t no_vsync;  // the vsync function could not be registered
  VC_IMAGE_T* frame;
  UNIV_LCD_INFO_T* info;
  DISPLAY_T* display;
};

MPU_PRIVATE_T* Private(DISPLAY_T* d) { return static_cast<MPU_PRIVATE_T*>(d->driver_private); }
int PanelOf(const DISPLAY_T* d) { return d->driver == 1 ? 1 : 0; }

void fetch_callback(DISPLAY_T* display) {
  MPU_PRIVATE_T* p = Private(display);
  // Sends the frame from its first byte for its full size, whatever part of it changed.
  univ_smi_dma_chain_start(p->frame, p->frame->image_data, p->frame->size, display);
}

void skipped_callback(DISPLAY_T* display) { univ_release_transfer(PanelOf(display)); }

void vsync_callback(DISPLAY_T* display) {
  MPU_PRIVATE_T* p = Private(display);
  if (p->info->powered()) {
    display_stripe_callback(display, DISPLAY_FRAME_START, p->frame, fetch_callback, display);
    // Nothing was sent: the next refresh must not wait for a transfer.
    if (!display->send) univ_release_transfer(PanelOf(display));
    dispman_check_updates();
  } else {
    display_stripe_callback(display, DISPLAY_FRAME_SKIPPED, p->frame, skipped_callback, display);
  }
}

int display_mpu_init(DISPLAY_T* display) {
  VC_FATAL_CHECK(display->driver_private == nullptr, "display->driver_private == NULL", kFile);
  MPU_PRIVATE_T* p = static_cast<MPU_PRIVATE_T*>(
      calloc_priority((int)sizeof(MPU_PRIVATE_T), 32, 9999, "LCD driver"));
  if (p == nullptr) return -1;
  const bool sub = display->driver == 1;
  p->info = sub ? univ_secondary_lcd_get_info() : univ_primary_lcd_get_info();
  p->display = display;
  display->width = p->info->width;
  display->height = p->info->height;
  display->shape_width = (int16_t)p->info->width;
  display->shape_height = (int16_t)p->info->height;
  display->type = p->info->color32 ? VC_IMAGE_RGBA32 : VC_IMAGE_RGB565;
  display->shared = 1;
  // Only a descriptor is made here. Its pixels are the kit's own frame buffer, set below, so
  // composing writes straight into the memory the transfer reads.
  p->frame = vc_image_prioritymalloc_no_buf(display->type, display->width, display->height, 0, 9999,
                                            "LCD frame");
  // Both failure returns leave driver_private null, so a quit after a failed init returns at once.
  if (p->frame == nullptr) {
    free_256bit(p);
    return -1;
  }
  const LCD_DRV_INFO_T* kit = sub ? LCD_DRV_GetDriverInfo_S() : LCD_DRV_GetDriverInfo();
  p->frame->image_data = kit->frame_buffer;
  display->frame_buffer = kit->frame_buffer;
  display->driver_private = p;
  return 0;
}

int display_mpu_quit(DISPLAY_T* display) {
  MPU_PRIVATE_T* p = Private(display);
  if (p == nullptr) return 0;
  // vsync_callback reads the record and the frame, so it is taken away from the panel before
  // either is freed.
  p->info->set_vsync(nullptr, nullptr);
  vc_image_free(p->frame);
  free_256bit(p);
  display->driver_private = nullptr;
  return 0;
}

int display_mpu_field_even(DISPLAY_T*) { return 1; }

int display_mpu_control(DISPLAY_T* display, int count, const char** arguments, char* out) {
  MPU_PRIVATE_T* p = Private(display);
  // Results are appended at the end of the string, so it must start out empty.
  if (out != nullptr) out[0] = 0;
  // The first two arguments are skipped. With "gamma=12" and "on" as the third and fourth, control
  // gets gamma with 12 and on with the default 1, and their results are numbered 0 and 1.
  for (int i = 2; i < count; ++i) {
    char name[32];
    int value = 1;
    const char* eq = std::strchr(arguments[i], '=');
    const size_t n = eq != nullptr ? (size_t)(eq - arguments[i]) : std::strlen(arguments[i]);
    // A name is cut to 31 characters, leaving room for the terminator.
    std::snprintf(name, sizeof name, "%.*s", (int)(n < sizeof name ? n : sizeof name - 1),
                  arguments[i]);
    if (eq != nullptr) value = std::atoi(eq + 1);
    const int result = p->info->control(name, value);
    if (out != nullptr) std::sprintf(out + std::strlen(out), "%d=%d ", i - 2, result);
  }
  p->info->start();
  return 0;
}

int display_mpu_prod(DISPLAY_T* display) {
  MPU_PRIVATE_T* p = Private(display);
  display->process = p->info->process;
  display->self = display;
  p->info->init();
  if (p->info->set_vsync(vsync_callback, display) < 0) p->no_vsync = 1;
  // The corners are inclusive: a width of 240 gives 239 as the last column.
  p->info->window(0, 0, display->width - 1, display->height - 1);
  p->info->start();
  // With no vsync function registered, the refresh runs here instead, after the panel's window is
  // set and it has been started.
  if (p->no_vsync) vsync_callback(display);
  return 0;
}

constexpr DISPLAY_DRIVER_T kMpuDriver = {display_mpu_init,
                                         display_mpu_quit,
                                         display_mpu_field_even,
                                         display_mpu_control,
                                         display_mpu_prod,
                                         nullptr,
                                         nullptr};

}  // namespace

const DISPLAY_DRIVER_T* get_display_mpu_func_table() { return &kMpuDriver; }
