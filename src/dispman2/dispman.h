// The display manager: for every display an ordered set of objects (an
// image resource shown on a layer, from a source rectangle to a
// destination rectangle, with a transform), changed only in atomic
// updates.
//
// A client starts an update (taking the manager lock "DispMgrS"), adds,
// modifies or removes objects in it and ends it; ending commits the update
// to every display it touches and prods them. Each display applies the
// committed changes at the start of its next refresh, composes its
// objects into its frame buffer and sends the frame to the panel; when
// every display has applied an update, its completion callback runs (in a
// vsync task, with the manager lock held: it must not start an update).
//
// Object states: `requested` is written inside an open update, frozen
// into `pending` when the update ends, and becomes `current` when the
// display applies it. Video objects are shown from a copy, so their
// resource may change while the display still shows the last frame.
//
// Results: 0, or -1 for a broken rule, which is also logged through
// vmcs_assert (nothing changes). Layers are drawn in ascending order.
//
// Relies on the display layer (display.h), the image descriptors, the
// post-processing library, the media-services host and the chip kit.
#pragma once

#include <cstdint>

#include "vc_image.h"

struct DISPLAY_T;
struct DISPMAN_OBJECT_T;
struct DISPMAN_UPDATE_T;
struct DISPMAN_TRANSFER_FUNCS_T;

constexpr int DISPMAN_MAX_DISPLAYS = 4;  // 0 main LCD, 1 sub LCD, 2 TV, 3 memory display
constexpr int DISPMAN_COPY_SLOTS = 4;    // video objects shown at once
constexpr int DISPMAN_EXT_PRIORITY = 9999;
constexpr uint32_t DISPMAN_EVENT_UNLOCKED = 1;  // "DISPMAN" bit set by dispman_unlock

// Object flags.
constexpr uint8_t DISPMAN_FLAG_SCALED = 0x01;     // destination follows the composite size
constexpr uint8_t DISPMAN_FLAG_VIDEO = 0x02;      // shown from a copy, counted
constexpr uint8_t DISPMAN_FLAG_COMPOSITE = 0x04;  // a composite-buffer object (always last)
constexpr uint8_t DISPMAN_FLAG_FRAMED = 0x10;     // the rest of the destination in the key colour

struct DISPMAN_RECT_T {
  int16_t x, y, width, height;
};

struct DISPMAN_RESOURCE_T {
  VC_IMAGE_T image;
  const DISPMAN_TRANSFER_FUNCS_T* funcs;
  int32_t use_count;  // objects requested on a display with it
  uint32_t transfer_queue;
  uint8_t alpha;  // 255 when created
};

// One state of an object.
struct DISPMAN_BLOCK_T {
  DISPMAN_RESOURCE_T* resource;
  uint8_t flags;
  int32_t layer;
  DISPMAN_RECT_T src_rect;
  DISPMAN_RECT_T dst_rect;
  VC_IMAGE_TRANSFORM_T transform;
  DISPLAY_T* display;
  DISPMAN_OBJECT_T* owner;
  DISPMAN_BLOCK_T* next;  // in a display list or an update's list
};

struct DISPMAN_OBJECT_T {
  DISPMAN_BLOCK_T current;    // as composed on the display
  DISPMAN_BLOCK_T composite;  // the composited mode's
  DISPMAN_BLOCK_T pending;    // frozen when the update ended
  DISPMAN_BLOCK_T requested;  // written inside an open update
  DISPMAN_UPDATE_T* committed_by;
  DISPMAN_UPDATE_T* update;  // added to and not yet ended
  DISPMAN_OBJECT_T* copy;    // the copy a video object is shown from
  uint8_t idle;              // nothing requested since last applied
  DISPMAN_RECT_T modified;
};

constexpr uint32_t DISPMAN_UPDATE_OPEN = 0x80000000u;

typedef void (*DISPMAN_CALLBACK_T)(DISPMAN_UPDATE_T* update, void* argument);

struct DISPMAN_UPDATE_T {
  DISPMAN_CALLBACK_T callback;
  void* argument;
  DISPMAN_BLOCK_T* list;
  uint8_t in_use;
  DISPMAN_UPDATE_T* next;
  uint32_t apply_mask;   // displays still to apply it
  uint32_t second_mask;  // cleared on end; DISPMAN_UPDATE_OPEN while started
  uint32_t resync_mask;  // displays whose composite size must be resynchronised
};

// The manager's part of a display.
struct DISPMAN_DISPLAY_EXT_T {
  uint8_t number;
  uint8_t composite_changed;
  uint8_t update_pending;
  uint8_t suspended;
  int16_t width, height;  // current
  void* comp_data;        // the composite objects (composited mode)
  uint8_t* comp_buffer;
  int32_t comp_buffer_size;
  uint32_t size_in_use;  // width | height << 16
  uint32_t size_committed;
  uint32_t size_requested;
  int32_t num_buffers;
};

// The video-activity record shared with the media framework.
struct DISPMAN_VIDEO_ACTIVITY_T {
  uint32_t frame_shown;    // the display component showed a frame
  uint32_t video_playing;  // set when video starts, cleared on pause, stop, failure, destroy
  uint32_t unused;
  void* mutex;  // taken (at most 5000 ms) around each change
};

struct DISPMAN_COPY_SLOT_T {
  DISPMAN_OBJECT_T object;
  DISPMAN_RESOURCE_T resource;
  uint32_t use_count;  // 0 free, 1 or 2 in use
};

struct DISPMAN_GLOBALS_T {
  DISPLAY_T* displays[DISPMAN_MAX_DISPLAYS];
  DISPMAN_UPDATE_T* updates;  // committed, not yet applied everywhere (oldest first)
  uint32_t scheduled;         // displays whose composition is scheduled
  void* event_group;          // "DISPMAN"
  void* locked_semaphore;
  DISPLAY_T* locked_display;
  uint8_t locked;
  DISPMAN_COPY_SLOT_T copies[DISPMAN_COPY_SLOTS];
};

extern int video_obj_count;
extern void* pp_handle;  // the composition's post-processor handle, opened on first need
extern DISPMAN_VIDEO_ACTIVITY_T dispman_video_activity;

// ---- Start-up and displays ----------------------------------------------------------------------
int dispman_initialise();
DISPLAY_T* initialise_display(int number, int driver, VC_IMAGE_TYPE_T type, int num_buffers,
                              int composite_width, int composite_height, int buffer_size);
DISPLAY_T* dispman_display(int index);
DISPMAN_GLOBALS_T* dispman_globals();

// ---- Updates ------------------------------------------------------------------------------------
int dispman_update_create(DISPMAN_UPDATE_T* update);
int dispman_update_delete(DISPMAN_UPDATE_T* update);
int dispman_update_start(DISPMAN_UPDATE_T* update);
int dispman_update_end(DISPMAN_UPDATE_T* update, DISPMAN_CALLBACK_T callback, void* argument);

// ---- Objects ------------------------------------------------------------------------------------
int dispman_object_create(DISPMAN_OBJECT_T* object);
int dispman_object_delete(DISPMAN_OBJECT_T* object);
int dispman_object_add(DISPMAN_UPDATE_T* update, DISPMAN_OBJECT_T* object, DISPLAY_T* display,
                       uint8_t flags, int32_t layer, const DISPMAN_RECT_T* destination,
                       DISPMAN_RESOURCE_T* resource, const DISPMAN_RECT_T* source,
                       VC_IMAGE_TRANSFORM_T transform);
int dispman_object_modify(DISPMAN_UPDATE_T* update, DISPMAN_OBJECT_T* object,
                          const DISPMAN_RECT_T* rectangle);
int dispman_object_remove(DISPMAN_UPDATE_T* update, DISPMAN_OBJECT_T* object);
DISPMAN_OBJECT_T* dispman_object_alloc_copy(DISPMAN_OBJECT_T* object);
int dispman_object_use_copy(DISPMAN_OBJECT_T* object);
int dispman_object_unuse_copy(DISPMAN_OBJECT_T* copy);

// ---- Resources ----------------------------------------------------------------------------------
// Null operations select the local ones (display.h).
int dispman_resource_create(DISPMAN_RESOURCE_T* resource, const VC_IMAGE_T* image,
                            const DISPMAN_TRANSFER_FUNCS_T* operations);
int dispman_resource_delete(DISPMAN_RESOURCE_T* resource);
int dispman_resource_set_alpha(DISPMAN_RESOURCE_T* resource, uint8_t alpha);

// ---- Display controls (each under the manager lock) --------------------------------------------
int dispman_LCD_update_on(DISPLAY_T* display);
int dispman_LCD_update_off(DISPLAY_T* display);
// 1 when the LCD driver accepts the level; a level of 0 also stops transfers.
int dispman_Set_LCD_Back_light(DISPLAY_T* display, uint8_t level, uint8_t value);
int dispman_Get_Composite_Buffer(DISPLAY_T* display, void* out);
int dispman_Set_Keep_Previous_Composite_Buffer(DISPLAY_T* display, int on);
int dispman_Get_Previous_Composite_Buffer(DISPLAY_T* display, void* out);

// ---- The locked memory display (dormant: the system makes none) ---------------------------------
int dispman_lock(DISPMAN_BLOCK_T* list);
int dispman_unlock(DISPMAN_BLOCK_T** out);
int dispman_display_set_destination(DISPLAY_T* display, DISPMAN_RESOURCE_T* resource);
void* dispman_display_get_composite(DISPLAY_T* display);
int dispman_display_reconfigure(DISPMAN_UPDATE_T* update, DISPLAY_T* display, int width,
                                int height);
int dispman_display_apply_effect_instance(DISPLAY_T* display, void* instance);

// ---- Completion ---------------------------------------------------------------------------------
// After every composition: runs the callbacks of updates applied everywhere.
void dispman_check_updates();
void dispman_prod_isr(DISPLAY_T* display);
// The apply step a display runs at the start of every refresh.
void dispman_display_cb_func(DISPLAY_T* display);

// ---- The manager lock ---------------------------------------------------------------------------
void Dispman_Lock();
void Dispman_Unlock();

// ---- Rectangles ---------------------------------------------------------------------------------
void dispman_rect_set(DISPMAN_RECT_T* r, int x, int y, int width, int height);
void dispman_rect_or(DISPMAN_RECT_T* r, const DISPMAN_RECT_T* s);
int dispman_rect_and(DISPMAN_RECT_T* r, const DISPMAN_RECT_T* s);
void dispman_rect_transform(DISPMAN_RECT_T* r, int area_width, int area_height,
                            VC_IMAGE_TRANSFORM_T transform);
void dispman_rect_map(DISPMAN_RECT_T* r, const DISPMAN_RECT_T* part, const DISPMAN_RECT_T* whole,
                      VC_IMAGE_TRANSFORM_T transform);
// to and from: width | height << 16.
void dispman_rect_scale(DISPMAN_RECT_T* r, uint32_t to, uint32_t from);
int32_t min(int32_t a, int32_t b);
int32_t max(int32_t a, int32_t b);
