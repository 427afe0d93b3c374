// The display layer between the display manager and the display drivers:
// the display records with one driver table each, the refresh cycle a
// driver starts (the manager applies its updates, then every object of the
// display is composed into the destination), the composition of one
// object through the post-processing library, the resource transfer
// operations with the transfer stubs under them, and the fitting of a
// video frame onto a display.
//
// Drivers: 0 and 1 the LCD driver (main and sub panel, display_mpu.cpp),
// 2 none, 3 the memory-image driver (display_image.cpp).
//
// Everything here runs in a display's vsync task under the manager lock;
// broken preconditions of the refresh cycle and of the composition stop
// the system ("display\display.c").
//
// Relies on the display manager, the post-processing library, the image
// descriptors and the media-services host.
#pragma once

#include <cstdint>

#include "dispman.h"
#include "vc_image.h"

constexpr int DISPLAY_MAX = 4;                          // displays sharing the common area
constexpr uint32_t DISPLAY_FLAG_FORCE_SEND = 1u << 10;  // every refresh is sent
constexpr uint32_t DISPLAY_FLAG_ONE_SLOT = 1u << 11;    // one composition slot, not two
constexpr uint8_t DISPLAY_MODE_DIRECT = 3;
constexpr uint8_t DISPLAY_MODE_COMPOSITED = 6;
constexpr int DISPLAY_PP_BUFFER = 352 * 288 * 2;  // the composition's post-processor scratch

// Refresh-cycle kinds the drivers send.
constexpr int DISPLAY_FRAME_START = 0;
constexpr int DISPLAY_NEXT_STRIPE = 2;
constexpr int DISPLAY_STRIPE_POSTED = 4;
constexpr int DISPLAY_FRAME_END = 5;
constexpr int DISPLAY_FRAME_SKIPPED = 6;

struct DISPLAY_STATE_T;

// A driver's table: the first five entries are filled by both drivers.
struct DISPLAY_DRIVER_T {
  int (*init)(DISPLAY_T* display);
  int (*quit)(DISPLAY_T* display);
  int (*field_even)(DISPLAY_T* display);
  int (*control)(DISPLAY_T* display, int count, const char** arguments, char* out);
  int (*prod)(DISPLAY_T* display);
  int (*set_dimensions)(DISPLAY_T* display, int width, int height, int* out_width, int* out_height);
  void* spare;
};

typedef void (*DISPLAY_DONE_T)(DISPLAY_T* argument);

struct DISPLAY_T {
  uint8_t driver;  // also the display's number
  int32_t width, height;
  VC_IMAGE_TYPE_T type;
  VC_IMAGE_TRANSFORM_T transform;  // combined with every object's; 0 here
  uint32_t flags;
  uint8_t needs_refresh;
  uint8_t send;
  uint32_t lcd_word;  // set by the LCD driver, not read here
  int16_t shape_width, shape_height;
  void* frame_buffer;
  void (*composition_cb)(DISPLAY_T* display);
  void* composition_arg;
  void (*process)();  // the panel's pixel-processing function
  DISPLAY_T* self;
  DISPLAY_STATE_T* state;
  void* driver_private;
  uint8_t mode;    // 3 or 6: also the mask of object flags composed directly
  uint8_t shared;  // 1 for LCD displays
  void* effects;
  DISPMAN_DISPLAY_EXT_T* ext;
  DISPMAN_RECT_T rect;
  DISPMAN_RECT_T dirty;
  DISPMAN_BLOCK_T* objects;
  uint8_t lcd_update_off;
  int32_t backlight;
  uint8_t keep_previous;
  void* previous;
  DISPMAN_RESOURCE_T* destination;  // the memory display's target
};

struct DISPLAY_STATE_T {
  const DISPLAY_DRIVER_T* driver;
  DISPLAY_T* display;
  DISPMAN_BLOCK_T* current;  // the object being composed
  VC_IMAGE_T* stripe;        // the destination of the stripe being composed
  uint8_t field;
  DISPLAY_STATE_T* next_user;
};

// Resource transfer operations, in slot order.
struct DISPMAN_TRANSFER_FUNCS_T {
  void (*init)(DISPMAN_RESOURCE_T* resource);
  void (*open)(DISPMAN_RESOURCE_T* resource);
  void (*read_setup)(DISPMAN_RESOURCE_T* resource);
  // Copies at once; returns the descriptor's address plus 12.
  void* (*write_setup)(DISPMAN_RESOURCE_T* resource, void* descriptor, void* destination,
                       const void* source, uint32_t length);
  // Calls callback(descriptor, argument) at once.
  void (*post)(DISPMAN_RESOURCE_T* resource, void* descriptor,
               void (*callback)(void* descriptor, void* argument), void* argument);
  void (*chain)(DISPMAN_RESOURCE_T* resource, void* descriptor);
  int (*done)(DISPMAN_RESOURCE_T* resource, void* descriptor);
  void (*wait)(DISPMAN_RESOURCE_T* resource, void* descriptor);
  void (*close)(DISPMAN_RESOURCE_T* resource);
  void (*destroy)(DISPMAN_RESOURCE_T* resource);
};
extern const DISPMAN_TRANSFER_FUNCS_T resource_local_funcs;

// ---- Display records
// ------------------------------------------------------------------------------
DISPLAY_T* display_init(int driver, uint32_t flags);
void display_quit(DISPLAY_T* display);
void display_prod(DISPLAY_T* display);
int display_control(DISPLAY_T* display, int count, const char** arguments, char* out);
int display_set_dimensions(DISPLAY_T* display, int width, int height, int* out_width,
                           int* out_height);
// The refresh cycle; 1 when an object was fetched for composition.
int display_stripe_callback(DISPLAY_T* display, int kind, VC_IMAGE_T* destination,
                            DISPLAY_DONE_T done, DISPLAY_T* done_argument);
int next_fetch(DISPLAY_T* display, int restart);
void tv_composite(DISPLAY_T* display, const DISPMAN_BLOCK_T* object, VC_IMAGE_T* destination);
void display_sync(int number);

// ---- Transfer and decimation stubs -------------------------------------------------------------
struct DMA_DESCRIPTOR_T {
  void (*callback)(void* descriptor, void* argument);
  void* argument;
  uint32_t reserved;
};
void* dma_transfer_setup_memcpy_uncached(void* descriptor, void* destination, const void* source,
                                         uint32_t length);
void dma_transfer_queue_post(uint32_t queue, void* descriptor);
void dma_transfer_set_callback(void* descriptor, void (*callback)(void*, void*), void* argument);
int dma_transfer_has_finished(void* descriptor);
uint32_t dma_get_transfer_queue();
void dma_transfer_chain(void* descriptor, void* next);
void dma_transfer_queue_check_interrupt(uint32_t queue);
void dma_transfer_wait(void* descriptor);
void dma_transfer_queue_release(uint32_t queue);
void display_decimate_vert16(void* destination, const void* source, int width, int height);

// ---- Fitting a frame
// ------------------------------------------------------------------------------
constexpr int MP_DISP_SIZE_DISPLAY = 1;  // size the display to the frame
constexpr int MP_DISP_CROP = 2;          // crop instead of letterbox
constexpr int MP_DISP_ONE_TO_ONE = 4;    // show 1:1 centred
constexpr int MP_DISP_KEEP_ASPECT = 8;
struct MP_RECT_T {
  int32_t x, y, width, height;
};
void mp_disp_compute_rects(DISPLAY_T* display, const VC_IMAGE_T* image, MP_RECT_T* source,
                           MP_RECT_T* destination, int mode, int aspect_x, int aspect_y,
                           VC_IMAGE_TRANSFORM_T transform);

// ---- The drivers
// ----------------------------------------------------------------------------------
const DISPLAY_DRIVER_T* get_display_mpu_func_table();
const DISPLAY_DRIVER_T* get_display_image_func_table();
