// Displays of the display manager: start-up, the displays' set-up with the
// manager's extension, the apply step every refresh begins with, the
// completion of updates, the display controls, the locked memory display
// and the manager lock "DispMgrS".
//
// Relies on the chip kit's semaphores, mutexes and heap, the kernel's event
// group "DISPMAN" through the kernel port, the kit's LCD driver, the 2-D
// graphics interface, the image post-processing and the media-services host.
#include <cstring>

#include "GE_API.h"
#include "OemKernel.h"
#include "chipkit/ChipKit.h"
#include "chipkit/KitSync.h"
#include "dispman_internal.h"
#include "image_pp.h"
#include "lcdkit/LcdKit.h"
#include "vmcs.h"

// Opened on first need elsewhere; dispman_check_updates closes and nulls it once no video object
// is left, so a copy of it must not be kept across an update's completion.
void* pp_handle = nullptr;
DISPMAN_VIDEO_ACTIVITY_T dispman_video_activity;

namespace {

constexpr const char* kFile = "dispman2\\dispman_display.c";

// Static, so zeroed before start-up: display slots that are never initialised stay null, and so
// does the locked display.
DISPMAN_GLOBALS_T dmg;
Semaphore_t gManagerLock = nullptr;

// Returns -1 so that a caller can log the broken rule and fail in one statement.
int Broken(int line) {
  vmcs_assert(0, line, kFile);
  return -1;
}

inline int RoundUp16(int v) { return (v + 15) & ~15; }

// The casts to 16 bits keep a negative width from spilling its sign into the height half. 240 x
// 320 gives 0x014000F0.
uint32_t PackSize(int width, int height) {
  return (uint32_t)(uint16_t)width | (uint32_t)(uint16_t)height << 16;
}

// A composite object of the composited mode: an object over a resource.
struct CompositeObject {
  DISPMAN_OBJECT_T object;
  DISPMAN_RESOURCE_T resource;
};

// The composite-buffer objects close the display list: those made for the
// display's present width go to its tail, after every other object; those
// of another width (the display changed size) leave it.
void RebuildComposites(DISPLAY_T* d) {
  DISPMAN_DISPLAY_EXT_T* ext = d->ext;
  // link addresses the pointer to the current block, so unlinking needs no previous block, and
  // after the loop it addresses the list's closing null, where the composites are appended.
  DISPMAN_BLOCK_T** link = &d->objects;
  while (*link != nullptr) {
    if ((*link)->flags & DISPMAN_FLAG_COMPOSITE)
      *link = (*link)->next;
    else
      link = &(*link)->next;
  }
  CompositeObject* comps = static_cast<CompositeObject*>(ext->comp_data);
  for (int i = 0; comps != nullptr && i < ext->num_buffers; ++i) {
    DISPMAN_BLOCK_T* b = &comps[i].object.current;
    if (comps[i].resource.image.width != d->width) continue;
    // An unlinked block keeps its old next pointer, so it must be cleared here or the tail would
    // lead back into the list.
    b->next = nullptr;
    *link = b;
    link = &b->next;
  }
  ext->composite_changed = 0;
}

void SetUpComposites(DISPLAY_T* d, VC_IMAGE_TYPE_T type, int num_buffers, int buffer_size) {
  DISPMAN_DISPLAY_EXT_T* ext = d->ext;
  const int bits = vc_image_bits_per_pixel(type);
  const int bytes = bits / 8 > 0 ? bits / 8 : 1;
  // Both sides are rounded up to whole 16-pixel blocks: at 2 bytes a pixel, 240 x 320 needs 2 *
  // 320 * 240 = 153600 bytes, while a height of 200 would count as 208.
  if (buffer_size == 0) buffer_size = bytes * RoundUp16(d->height) * RoundUp16(d->width);
  ext->comp_buffer =
      static_cast<uint8_t*>(calloc_priority(buffer_size, 32, DISPMAN_EXT_PRIORITY, "composites"));
  VC_FATAL_CHECK(ext->comp_buffer != nullptr, "d->comp_buffer", kFile);
  ext->comp_buffer_size = buffer_size;
  CompositeObject* comps = static_cast<CompositeObject*>(calloc_priority(
      num_buffers * (int)sizeof(CompositeObject), 4, DISPMAN_EXT_PRIORITY, "comp data"));
  VC_FATAL_CHECK(comps != nullptr, "d->comp_data", kFile);
  ext->comp_data = comps;
  for (int i = 0; i < num_buffers; ++i) {
    // As many whole 16-line bands of the display's width as the buffer holds.
    VC_IMAGE_T image;
    vc_image_initialise(&image);
    image.type = type;
    image.width = d->width;
    image.height = 16;
    vc_image_set_pitch(&image, 0);
    const int band = vc_image_required_size(&image);
    // If a row takes 480 bytes, a band takes 7680, and a buffer of 153600 holds 20 bands, so the
    // image is 320 lines high. The test on band avoids a division by zero.
    image.height = band > 0 ? 16 * (buffer_size / band) : 16;
    VC_FATAL_CHECK(vc_image_required_size(&image) <= buffer_size,
                   "vc_image_required_size(&image) <= buffer_size", kFile);
    image.size = buffer_size;
    // The composite objects all share this one buffer; they are separate list entries over the
    // same pixels, so writing through one changes what the others show.
    image.image_data = ext->comp_buffer;
    dispman_resource_create(&comps[i].resource, &image, nullptr);
    DISPMAN_OBJECT_T* o = &comps[i].object;
    dispman_object_create(o);
    // The current state is filled in directly because these objects never pass through an update;
    // RebuildComposites links exactly this block.
    o->current.resource = &comps[i].resource;
    o->current.flags = DISPMAN_FLAG_COMPOSITE;
    o->current.display = d;
    dispman_rect_set(&o->current.src_rect, 0, 0, image.width, image.height);
    dispman_rect_set(&o->current.dst_rect, 0, 0, image.width, image.height);
  }
  RebuildComposites(d);
}

}  // namespace

DISPMAN_GLOBALS_T* dispman_globals() { return &dmg; }

// The semaphore is created with a count of 1 on the first call. It is not recursive: a task that
// already holds it and calls again waits for ever, which is why completion callbacks must not
// start an update.
void Dispman_Lock() {
  if (gManagerLock == nullptr) {
    gManagerLock = OSSEMAPHORE_CreateDebug(1, OSSUSPEND_FIFO, __FILE__, __LINE__);
    OSSEMAPHORE_ChangeName(gManagerLock, "DispMgrS");
  }
  OSSEMAPHORE_ObtainDebug(gManagerLock, TICKS_FOREVER, __FILE__, __LINE__);
}

void Dispman_Unlock() {
  if (gManagerLock != nullptr) OSSEMAPHORE_ReleaseDebug(gManagerLock, __FILE__, __LINE__);
}

int dispman_initialise() {
  GE_Init(GE_EN_565_PACK, GE_DEST_BPP_16);
  dmg.event_group = OemKernelCreateEventGroup("DISPMAN");
  VC_FATAL_CHECK(dmg.event_group != nullptr, "status == NU_SUCCESS", kFile);
  dmg.updates = nullptr;
  dmg.locked = 0;
  std::memset(dmg.copies, 0, sizeof dmg.copies);
  // With no buffers the display runs in direct mode and gets no composite objects; the zero
  // composite sizes fall back to the display's own. A display that fails to start leaves a null
  // slot, and start-up still returns 0.
  initialise_display(0, 0, VC_IMAGE_RGB565, 0, 0, 0, 0);
  initialise_display(1, 1, VC_IMAGE_RGB565, 0, 0, 0, 0);
  dispman_video_activity.frame_shown = 0;
  dispman_video_activity.video_playing = 0;
  dispman_video_activity.unused = 0;
  // Created only when missing, so a repeated start-up keeps the mutex that others may already
  // hold.
  if (dispman_video_activity.mutex == nullptr)
    dispman_video_activity.mutex = OSMUTEX_CreateDebug(OSSUSPEND_PRIORITY, __FILE__, __LINE__);
  return 0;
}

// The number picks the manager's slot and the driver picks the hardware behind it; they need not
// match. A number out of range is logged and changes nothing, while a driver that is out of range
// or fails to start empties the slot without a log entry.
DISPLAY_T* initialise_display(int number, int driver, VC_IMAGE_TYPE_T type, int num_buffers,
                              int composite_width, int composite_height, int buffer_size) {
  if (number < 0 || number >= DISPMAN_MAX_DISPLAYS) {
    Broken(__LINE__);
    return nullptr;
  }
  DISPLAY_T* d = driver >= 0 && driver < DISPMAN_MAX_DISPLAYS
                     ? display_init(driver, DISPLAY_FLAG_ONE_SLOT)
                     : nullptr;
  if (d == nullptr) {
    dmg.displays[number] = nullptr;
    return nullptr;
  }
  d->mode = num_buffers != 0 ? DISPLAY_MODE_COMPOSITED : DISPLAY_MODE_DIRECT;
  d->composition_cb = dispman_display_cb_func;
  d->composition_arg = d;
  dispman_rect_set(&d->rect, 0, 0, d->width, d->height);
  DISPMAN_DISPLAY_EXT_T* ext = static_cast<DISPMAN_DISPLAY_EXT_T*>(calloc_priority(
      (int)sizeof(DISPMAN_DISPLAY_EXT_T), 4, DISPMAN_EXT_PRIORITY, "Dispman display"));
  VC_FATAL_CHECK(ext != nullptr, "d->ext", kFile);
  ext->number = (uint8_t)number;
  ext->width = (int16_t)d->width;
  ext->height = (int16_t)d->height;
  // Each side falls back on its own, so a caller may give a composite width and leave the height
  // to the display.
  ext->size_in_use = PackSize(composite_width != 0 ? composite_width : d->width,
                              composite_height != 0 ? composite_height : d->height);
  ext->size_committed = ext->size_requested = ext->size_in_use;
  ext->num_buffers = num_buffers;
  // Attached only after its fields are filled, since the composition callback is already installed
  // and returns early while ext is null. It must precede SetUpComposites, which reads it from the
  // display.
  d->ext = ext;
  if (d->mode == DISPLAY_MODE_COMPOSITED) SetUpComposites(d, type, num_buffers, buffer_size);
  dmg.displays[number] = d;
  // Chosen by driver, not by slot number. Start-up uses drivers 0 and 1 only, so locked_display
  // stays null unless a caller makes a display on driver 3.
  if (driver == 3) dmg.locked_display = d;
  d->effects = nullptr;
  d->lcd_update_off = 0;
  d->backlight = 1;
  d->keep_previous = 0;
  return d;
}

DISPLAY_T* dispman_display(int index) {
  return index >= 0 && index < DISPMAN_MAX_DISPLAYS ? dmg.displays[index] : nullptr;
}

void dispman_prod_isr(DISPLAY_T* display) { display_prod(display); }

void dispman_display_cb_func(DISPLAY_T* display) {
  DISPMAN_DISPLAY_EXT_T* ext = display->ext;
  // Returning here leaves update_pending set, so updates that arrive while the display is
  // suspended are applied at the first refresh after it resumes.
  if (ext == nullptr || ext->suspended) return;
  // Acts on a flag raised by an earlier run: when the steps below change the size or the list, the
  // composites are relinked at the start of the next refresh, behind the objects applied by then.
  if (display->mode == DISPLAY_MODE_COMPOSITED && ext->composite_changed)
    RebuildComposites(display);
  bool rescale = false, changed = false;
  if (display->width != ext->width || display->height != ext->height) {
    if (display->mode == DISPLAY_MODE_COMPOSITED) ext->composite_changed = 1;
    ext->width = (int16_t)display->width;
    ext->height = (int16_t)display->height;
    rescale = true;
  }
  if (ext->update_pending) {
    const uint32_t bit = dispman_display_bit(display);
    for (DISPMAN_UPDATE_T* u = dmg.updates; u != nullptr; u = u->next)
      if (u->resync_mask & bit) {
        // Several updates may ask for a resync at once. Each loses its own bit, as a bit left set
        // would keep forcing a rescale, but all take the same committed size.
        u->resync_mask &= ~bit;
        ext->size_in_use = ext->size_committed;
        rescale = true;
      }
    changed = dispman_do_updates(display);
    if (display->mode == DISPLAY_MODE_COMPOSITED && changed) ext->composite_changed = 1;
    // The locked memory display has nowhere to compose to until dispman_display_set_destination
    // gives it a resource, so it is not refreshed before then.
    if (display != dmg.locked_display || display->destination != nullptr)
      display->needs_refresh = 1;
  }
  // One pass serves both a changed display size and a resynchronised composite size. It follows
  // the updates so that objects they have just applied are rescaled too.
  if (rescale) dispman_rescale_objects(display);
  ext->update_pending = 0;
  if (changed) dmg.scheduled |= dispman_display_bit(display);
}

// Works in two phases: finished updates are first moved to a private list, then their callbacks
// run. No callback therefore runs while dmg.updates is being walked.
void dispman_check_updates() {
  // The updates applied everywhere leave the list in their order.
  DISPMAN_UPDATE_T* done = nullptr;
  DISPMAN_UPDATE_T** doneTail = &done;
  for (DISPMAN_UPDATE_T** link = &dmg.updates; *link != nullptr;) {
    DISPMAN_UPDATE_T* u = *link;
    // An update for two displays stays listed until both have cleared their bits in apply_mask.
    // One that has been started again carries DISPMAN_UPDATE_OPEN in second_mask and is held back
    // as well.
    if (u->list == nullptr && u->apply_mask == 0 && u->second_mask == 0) {
      *link = u->next;
      u->next = nullptr;
      *doneTail = u;
      doneTail = &u->next;
    } else {
      link = &u->next;
    }
  }
  while (done != nullptr) {
    DISPMAN_UPDATE_T* u = done;
    // The link is read and in_use cleared before the callback, because the callback may let the
    // owner reuse the update; nothing may touch u after it.
    done = u->next;
    u->next = nullptr;
    const bool was = u->in_use != 0;
    u->in_use = 0;
    if (was && u->callback != nullptr) u->callback(u, u->argument);
    // Tested inside the loop, so the post-processor is closed only when at least one update has
    // completed.
    if (video_obj_count == 0 && pp_handle != nullptr) {
      image_pp_close(pp_handle);
      pp_handle = nullptr;
    }
  }
}

// ---- Display controls -------------------------------------------------------------------------

int dispman_LCD_update_on(DISPLAY_T* display) {
  if (display == nullptr) return Broken(__LINE__);
  Dispman_Lock();
  display->lcd_update_off = 0;
  Dispman_Unlock();
  return 0;
}

int dispman_LCD_update_off(DISPLAY_T* display) {
  if (display == nullptr) return Broken(__LINE__);
  Dispman_Lock();
  display->lcd_update_off = 1;
  Dispman_Unlock();
  return 0;
}

int dispman_Set_LCD_Back_light(DISPLAY_T* display, uint8_t level, uint8_t value) {
  // Adding 1 turns Broken's -1 into 0, the failure result of this function, which reports success
  // as 1.
  if (display == nullptr) return Broken(__LINE__) + 1;
  Dispman_Lock();
  display->backlight = level;
  // The last field is 0 for driver 0 and 1 for every other driver.
  LCD_BACKLIGHT_T record{value, level, (uint8_t)(display->driver != 0 ? 1 : 0)};
  const int accepted = HAL_LCD_Ctrl(LCD_ACTION_BACKLIGHT, &record, nullptr) == HAL_LCD_SUCCESS;
  Dispman_Unlock();
  return accepted ? 1 : 0;
}

namespace {
// A result of 0 marks a pixel type that cannot be copied out, which callers must test. 240 x 320
// gives 153600 bytes in RGB565 and 307200 in RGBA32.
size_t FrameBytes(const DISPLAY_T* d) {
  if (d->type == VC_IMAGE_RGB565) return (size_t)d->width * d->height * 2;
  if (d->type == VC_IMAGE_RGBA32) return (size_t)d->width * d->height * 4;
  return 0;
}
}  // namespace

int dispman_Get_Composite_Buffer(DISPLAY_T* display, void* out) {
  if (display == nullptr || out == nullptr) return Broken(__LINE__);
  Dispman_Lock();
  // The caller's buffer must hold this many bytes; no size is passed in to check against.
  const size_t bytes = FrameBytes(display);
  if (bytes == 0 || display->frame_buffer == nullptr)
    vmcs_assert(0, __LINE__, kFile);
  else
    std::memcpy(out, display->frame_buffer, bytes);
  Dispman_Unlock();
  return bytes != 0 ? 0 : -1;
}

int dispman_Set_Keep_Previous_Composite_Buffer(DISPLAY_T* display, int on) {
  if (display == nullptr) return Broken(__LINE__);
  Dispman_Lock();
  int result = 0;
  if (on) {
    if (display->previous == nullptr && FrameBytes(display) != 0)
      display->previous = OSHEAP_Alloc((UInt32)FrameBytes(display));
    // The flag follows the buffer, so it is never set without one: a failed allocation or an
    // unsupported pixel type leaves it 0 and returns -1. Switching on twice keeps the first
    // buffer.
    display->keep_previous = display->previous != nullptr;
    result = display->previous != nullptr ? 0 : -1;
  } else {
    if (display->previous != nullptr) OSHEAP_Delete(display->previous);
    // Cleared so that switching off twice does not free the buffer twice, and a later switch-on
    // allocates anew.
    display->previous = nullptr;
    display->keep_previous = 0;
  }
  Dispman_Unlock();
  return result;
}

int dispman_Get_Previous_Composite_Buffer(DISPLAY_T* display, void* out) {
  if (display == nullptr || out == nullptr || display->previous == nullptr) return Broken(__LINE__);
  Dispman_Lock();
  std::memcpy(out, display->previous, FrameBytes(display));
  Dispman_Unlock();
  return 0;
}

// ---- The locked memory display ----------------------------------------------------------------

int dispman_lock(DISPMAN_BLOCK_T* list) {
  if (dmg.locked_semaphore == nullptr)
    dmg.locked_semaphore = OSSEMAPHORE_CreateDebug(1, OSSUSPEND_FIFO, __FILE__, __LINE__);
  // The semaphore is obtained inside the check's condition, so the macro must evaluate it in every
  // build. It stays held until dispman_unlock, and a second dispman_lock waits until then.
  VC_FATAL_CHECK(dmg.locked_semaphore != nullptr &&
                     OSSEMAPHORE_ObtainDebug(static_cast<Semaphore_t>(dmg.locked_semaphore),
                                             TICKS_FOREVER, __FILE__, __LINE__) == OSSTATUS_SUCCESS,
                 "status == NU_SUCCESS", kFile);
  dmg.locked = 1;
  if (dmg.locked_display != nullptr) dmg.locked_display->objects = list;
  return 0;
}

int dispman_unlock(DISPMAN_BLOCK_T** out) {
  // Refusing an unmatched unlock keeps the semaphore's count from rising above 1, which would let
  // two lockers in together.
  if (!dmg.locked) return Broken(__LINE__);
  if (out != nullptr) *out = dmg.locked_display != nullptr ? dmg.locked_display->objects : nullptr;
  if (dmg.locked_display != nullptr) dmg.locked_display->objects = nullptr;
  // Must come before the release: a waiting locker may run at once and set the flag, and clearing
  // it afterwards would undo that.
  dmg.locked = 0;
  OSSEMAPHORE_ReleaseDebug(static_cast<Semaphore_t>(dmg.locked_semaphore), __FILE__, __LINE__);
  VC_FATAL_CHECK(
      OemKernelSetEvents(static_cast<OemEventGroup>(dmg.event_group), DISPMAN_EVENT_UNLOCKED),
      "status == NU_SUCCESS", kFile);
  return 0;
}

int dispman_display_set_destination(DISPLAY_T* display, DISPMAN_RESOURCE_T* resource) {
  // Also fails when no locked display exists, since a display that is not null cannot equal a null
  // locked_display.
  if (display == nullptr || display != dmg.locked_display || !dmg.locked || resource == nullptr)
    return Broken(__LINE__);
  display->destination = resource;
  dispman_rect_set(&display->rect, 0, 0, resource->image.width, resource->image.height);
  return 0;
}

void* dispman_display_get_composite(DISPLAY_T* display) {
  if (display == nullptr || display->ext == nullptr || display->ext->comp_data == nullptr)
    return nullptr;
  // Reads the first composite object; as they share one buffer, any of them would give the same
  // address.
  return static_cast<CompositeObject*>(display->ext->comp_data)->resource.image.image_data;
}

int dispman_display_reconfigure(DISPMAN_UPDATE_T* update, DISPLAY_T* display, int width,
                                int height) {
  if (update == nullptr || display == nullptr || display->ext == nullptr || width <= 0 ||
      height <= 0)
    return Broken(__LINE__);
  // Only records the request. The bit in apply_mask keeps the update waiting for this display even
  // if it touches no object there, and the one in resync_mask makes the next apply step adopt the
  // committed size.
  display->ext->size_requested = PackSize(width, height);
  update->apply_mask |= dispman_display_bit(display);
  update->resync_mask |= dispman_display_bit(display);
  return 0;
}

int dispman_display_apply_effect_instance(DISPLAY_T* display, void* instance) {
  // Outside a dispman_lock and dispman_unlock pair the instance is ignored, and the result is
  // still 0.
  if (display != nullptr && dmg.locked) display->effects = instance;
  return 0;
}
