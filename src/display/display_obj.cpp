// Display objects (display_obj.h). Each object owns one display-manager
// object, resource and update; its completion semaphore lets at most one
// update of the object be in flight. A picture's private copy is replaced
// only under the manager lock, after the display has stopped showing the
// previous one, so a refresh never reads a buffer that is gone.
#include "display_obj.h"

#include <algorithm>
#include <cstring>

#include "chipkit/ChipKit.h"
#include "chipkit/KitSerial.h"
#include "display.h"
#include "dispman.h"
#include "image_pp.h"

// Shows pictures on a display through queued display-manager updates and keeps a ring of the
// objects that do so. Create links a record into the ring under gApiLock; the setters only store
// values for a later DISPLAY_Obj_Update. Update takes the object's done semaphore, puts the
// removal of the old picture and the addition of the new one into a single update and queues it,
// and DispMan_CB gives the semaphore back. Delete takes a shown picture off the same way, then
// unlinks the record, and the layer queries walk the ring.
struct DISPLAY_OBJ_T {
  // Set once the object was added in an update, cleared when its removal is put into one; it tells
  // Update and Delete whether there is a picture to take off.
  uint8_t shown;
  DOBJ_OBJ_TYPE_T type;
  uint8_t buffer_copy;
  // Owned by the object and reused while new pictures have the same size.
  void* buffer;
  int32_t buffer_size;
  DOBJ_RECT_T copy_region;  // width -1: none
  int32_t layer;
  // These three records are embedded, and the display manager works on them in place, so the whole
  // object must outlive a queued update.
  DISPMAN_RESOURCE_T resource;
  DISPMAN_OBJECT_T object;
  DISPMAN_UPDATE_T update;
  Semaphore_t done;
  DISPLAY_OBJ_T* next;
};

namespace {

// Any member of the ring; the last object's next points back to it, and it is null when there are
// no objects.
DISPLAY_OBJ_T* p_obj_queue = nullptr;
int obj_count = 0;
Semaphore_t gApiLock = nullptr;

// The product is formed in 64 bits, so a long wait at a high tick rate does not overflow before
// the division.
constexpr Ticks_t kWaitTicks = (Ticks_t)((uint64_t)DOBJ_WAIT_MS * TICKS_ONE_SECOND / 1000);

// The semaphore is made on first use with a count of 1, so the first caller obtains it at once. On
// true the caller must call Unlock on every way out.
bool Lock() {
  if (gApiLock == nullptr) {
    gApiLock = OSSEMAPHORE_CreateDebug(1, OSSUSPEND_FIFO, __FILE__, __LINE__);
    OSSEMAPHORE_ChangeName(gApiLock, "DispAPI_S");
  }
  return OSSEMAPHORE_ObtainDebug(gApiLock, kWaitTicks, __FILE__, __LINE__) == OSSTATUS_SUCCESS;
}
int Unlock() {
  return OSSEMAPHORE_ReleaseDebug(gApiLock, __FILE__, __LINE__) == OSSTATUS_SUCCESS ? 1 : 0;
}

// A successful wait uses up the semaphore's single count. Unless the object is being destroyed, an
// update must then be ended with DispMan_CB, or the next wait times out.
OSStatus_t WaitDone(DISPLAY_OBJ_T* o) {
  return OSSEMAPHORE_ObtainDebug(o->done, kWaitTicks, __FILE__, __LINE__);
}

DISPMAN_RECT_T Rect(const DOBJ_RECT_T& r) { return {r.x_offset, r.y_offset, r.width, r.height}; }

// A size of zero or less counts as a failed allocation.
void* Alloc(int32_t size) {
  void* block = size > 0 ? OSHEAP_Alloc((UInt32)size) : nullptr;
  if (block == nullptr) SERIAL_TraceOutput("DISPLAY_Obj_Update OSHEAP_Alloc Error.\r\n");
  return block;
}

// The picture into the private buffer: RGB pictures only in the region.
void DMA_Mem2Mem(void* buffer, const DOBJ_IMAGE_T* image, const DOBJ_RECT_T& region) {
  if (image->type == DOBJ_IMAGE_RGB565) {
    IMAGE_PP_T dst{IMAGE_PP_RGB_565, image->width, image->height,
                   image->stride,    image->size,  buffer};
    IMAGE_PP_T src{IMAGE_PP_RGB_565, image->width, image->height,
                   image->stride,    image->size,  image->image_data};
    // Source and destination share geometry and offsets, so the region keeps its place in the
    // buffer.
    image_pp_transparent_alpha_blt(&dst, region.x_offset, region.y_offset, &src, region.x_offset,
                                   region.y_offset, region.width, region.height,
                                   IMAGE_PP_NO_COLOUR_KEY, 255);
  } else if (image->type == DOBJ_IMAGE_RGBA32) {
    // Row copies: an alpha blend of the engine would not keep the pixels'
    // own alpha bytes, which the composition needs. Like the engine's
    // copy, only the part of the region on the picture is copied.
    const int x0 = std::max<int>(region.x_offset, 0), y0 = std::max<int>(region.y_offset, 0);
    // A region at x -10 with width 50 on a picture 30 wide gives x0 = 0 and x1 = min(40, 30) = 30,
    // so 120 bytes are copied for each row. Bytes outside the region keep what the buffer held
    // before.
    const int x1 = std::min<int>(region.x_offset + region.width, image->width);
    const int y1 = std::min<int>(region.y_offset + region.height, image->height);
    for (int y = y0; x0 < x1 && y < y1; ++y) {
      const size_t at = (size_t)y * image->stride + (size_t)x0 * 4;
      std::memcpy(static_cast<uint8_t*>(buffer) + at,
                  static_cast<const uint8_t*>(image->image_data) + at, (size_t)(x1 - x0) * 4);
    }
  } else {
    // For other types the region is ignored and all of image->size is copied.
    std::memcpy(buffer, image->image_data, (size_t)image->size);
  }
}

}  // namespace

// Gets the object's done semaphore as its argument, so it needs nothing else from the object, but
// the semaphore must still exist when the update completes.
void DispMan_CB(DISPMAN_UPDATE_T*, void* semaphore) {
  OSSEMAPHORE_ReleaseDebug(static_cast<Semaphore_t>(semaphore), __FILE__, __LINE__);
}

DOBJ_HANDLE DISPLAY_Obj_Create(int32_t layer) {
  if (layer < 0) return nullptr;
  if (!Lock()) return nullptr;  // the ring is not changed without the lock
  DISPLAY_OBJ_T* o = static_cast<DISPLAY_OBJ_T*>(OSHEAP_Alloc(sizeof(DISPLAY_OBJ_T)));
  if (o == nullptr) {
    Unlock();
    return nullptr;
  }
  std::memset(o, 0, sizeof *o);
  if (dispman_update_create(&o->update) != 0)
    SERIAL_TraceOutput("DISPLAY_Obj_Create Error: dispman_update_create.\r\n");
  if (dispman_object_create(&o->object) != 0)
    SERIAL_TraceOutput("DISPLAY_Obj_Create Error: dispman_object_create.\r\n");
  // Starts with a count of 1, so the first update does not wait.
  o->done = OSSEMAPHORE_CreateDebug(1, OSSUSPEND_FIFO, __FILE__, __LINE__);
  OSSEMAPHORE_ChangeName(o->done, "DispMan_CB_S");
  o->type = DOBJ_OBJ_NONVIDEO;
  o->buffer_copy = 1;
  o->copy_region.width = -1;
  o->layer = layer;
  if (p_obj_queue == nullptr) {
    // A lone object points to itself, which lets the walks below end without a null check.
    o->next = o;
    p_obj_queue = o;
  } else {
    DISPLAY_OBJ_T* last = p_obj_queue;
    while (last->next != p_obj_queue) last = last->next;
    // The new object goes between the last one and the head: A, B and back to A becomes A, B, C
    // and back to A.
    last->next = o;
    o->next = p_obj_queue;
  }
  ++obj_count;
  Unlock();
  return o;
}

int DISPLAY_Obj_Set_Type(DOBJ_HANDLE object, DOBJ_OBJ_TYPE_T type) {
  if (object == nullptr) return 0;
  object->type = type;
  return 1;
}

int DISPLAY_Obj_Set_Buffer_Copy(DOBJ_HANDLE object, int on) {
  if (object == nullptr) return 0;
  object->buffer_copy = on != 0;
  return 1;
}

// A region of width -1 switches back to copying the source rectangle given to Update.
int DISPLAY_Obj_Set_Buffer_Copy_Region(DOBJ_HANDLE object, const DOBJ_RECT_T* region) {
  if (object == nullptr || region == nullptr) return 0;
  object->copy_region = *region;
  return 1;
}

int DISPLAY_Obj_Change_Layer(DOBJ_HANDLE object, int32_t layer) {
  if (object == nullptr || layer < 0) return 0;
  // A picture already shown stays on its old layer until the next Update with a new picture, while
  // the layer queries report the new value at once.
  object->layer = layer;
  return 1;
}

// A nonzero new_picture replaces what is shown; zero only takes the current picture off. Returns 1
// when that was queued or there was nothing to do.
int DISPLAY_Obj_Update(DOBJ_HANDLE o, int new_picture, DISP_ID_T display, const DOBJ_IMAGE_T* image,
                       const DOBJ_RECT_T* source, const DOBJ_RECT_T* destination,
                       DOBJ_TRANSFORM_T transform) {
  if (o == nullptr) {
    SERIAL_TraceOutput("DISPLAY_Obj_Update Error: Invalid obj.\r\n");
    return 0;
  }
  if (new_picture && (image == nullptr || source == nullptr || destination == nullptr)) return 0;
  // A private buffer of the picture's size, made before anything changes.
  void* fresh = nullptr;
  const bool copy = o->buffer_copy && image != nullptr;
  // A buffer of 153600 bytes is reused for a picture of 153600 bytes; any other size gets a fresh
  // one. From here on, a new picture with copying on is sure to have a buffer of its own size.
  if (copy && (o->buffer == nullptr || (new_picture && o->buffer_size != image->size))) {
    fresh = Alloc(image->size);
    if (fresh == nullptr) return 0;
  }
  // Nothing is shown and nothing is to be shown, so no update is queued. A fresh buffer can exist
  // here only if the object had none, so storing it loses nothing.
  if (!new_picture && !o->shown) {
    if (fresh != nullptr) {
      o->buffer = fresh;
      o->buffer_size = image->size;
    }
    return 1;
  }
  const OSStatus_t waited = WaitDone(o);
  // A wait that timed out is an error only while the update is still in use; otherwise the update
  // is started again.
  if (waited != OSSTATUS_SUCCESS && o->update.in_use) {
    SERIAL_TracePrintf("DISPLAY_Obj_Update End Error: Update=%x, sema_ret=%x, in_use=%x.\r\n",
                       (unsigned)(uintptr_t)&o->update, (unsigned)waited,
                       (unsigned)o->update.in_use);
    // The previous update is still queued: it must not be started again.
    if (fresh != nullptr) OSHEAP_Delete(fresh);
    return 0;
  }
  dispman_update_start(&o->update);
  if (o->shown) {
    // Removal and addition go into the same update, so the display manager gets the change of
    // picture as one step.
    dispman_object_remove(&o->update, &o->object);
    dispman_resource_delete(&o->resource);
    o->shown = 0;
  }
  // The old private buffer goes only now: the next refresh applies this
  // update before it composes anything.
  if (fresh != nullptr) {
    if (o->buffer != nullptr) OSHEAP_Delete(o->buffer);
    o->buffer = fresh;
    o->buffer_size = image->size;
  }
  int result = 1;
  if (new_picture) {
    VC_IMAGE_T vc;
    vc_image_initialise(&vc);
    vc.type = image->type;
    vc.width = image->width;
    vc.height = image->height;
    vc.pitch = image->stride;
    vc.size = image->size;
    vc.b_transparent = image->b_transparent;
    vc.transparent_color = image->transparent_color;
    // With copying off the resource points at the caller's pixels, which must then stay valid for
    // as long as the picture is shown.
    vc.image_data = o->buffer_copy ? o->buffer : image->image_data;
    if (o->buffer_copy)
      DMA_Mem2Mem(o->buffer, image, o->copy_region.width != -1 ? o->copy_region : *source);
    dispman_resource_create(&o->resource, &vc, nullptr);
    dispman_resource_set_alpha(&o->resource, image->alpha);
    const DISPMAN_RECT_T dst = Rect(*destination), src = Rect(*source);
    if (dispman_object_add(&o->update, &o->object, dispman_display(display), o->type, o->layer,
                           &dst, &o->resource, &src, transform) == 0) {
      o->shown = 1;
    } else {
      // The object was not added, so the resource made for it is given up and shown stays 0; the
      // removal of the old picture is still queued below.
      dispman_resource_delete(&o->resource);
      result = 0;
    }
  }
  // Runs after a failed addition too: the started update has to be ended, and its callback returns
  // the count taken by WaitDone.
  dispman_update_end(&o->update, DispMan_CB, o->done);
  return result;
}

int DISPLAY_Obj_Delete(DOBJ_HANDLE o) {
  if (o == nullptr) return 0;
  if (!Lock()) return 0;
  if (WaitDone(o) != OSSTATUS_SUCCESS)
    SERIAL_TracePrintf("DISPLAY_Obj_Delete Error: sema_ret=%x.\r\n", (unsigned)OSSTATUS_TIMEOUT);
  bool queued = false;
  if (o->shown && !o->update.in_use) {
    dispman_update_start(&o->update);
    dispman_object_remove(&o->update, &o->object);
    dispman_resource_delete(&o->resource);
    o->shown = 0;
    dispman_update_end(&o->update, DispMan_CB, o->done);
    // The first wait was for an earlier update, this one is for the removal. The buffer and the
    // record can be freed only after the display has let go of them.
    const OSStatus_t waited = WaitDone(o);
    if (waited != OSSTATUS_SUCCESS) {
      SERIAL_TracePrintf("DISPLAY_Obj_Delete Error: sema_ret=%x.\r\n", (unsigned)waited);
      queued = o->update.in_use != 0;
    }
  } else if (o->update.in_use) {
    queued = true;
  }
  if (obj_count == 1) {
    p_obj_queue = nullptr;
  } else {
    // The search for the predecessor needs an object that is in the ring. Deleting the head A from
    // A, B goes round to B, points B to itself and makes B the head.
    DISPLAY_OBJ_T* prev = p_obj_queue;
    while (prev->next != o) prev = prev->next;
    prev->next = o->next;
    if (p_obj_queue == o) p_obj_queue = o->next;
  }
  --obj_count;
  // An update the display manager still holds keeps its record alive.
  if (!queued) {
    OSSEMAPHORE_DestroyDebug(o->done, __FILE__, __LINE__);
    if (o->buffer != nullptr) OSHEAP_Delete(o->buffer);
    OSHEAP_Delete(o);
  }
  return Unlock();
}

int DISPLAY_Obj_Delete_Ex(DOBJ_HANDLE object, DISP_ID_T display, int keep_updating) {
  DISPLAY_T* d = dispman_display(display);
  // LCD updates are held off across the deletion and turned on again afterwards; in that case the
  // result reports the turning on.
  if (!keep_updating && d != nullptr) dispman_LCD_update_off(d);
  const int result = DISPLAY_Obj_Delete(object);
  if (!keep_updating && d != nullptr) return dispman_LCD_update_on(d) == 0 ? 1 : 0;
  return result;
}

namespace {
// Walks the ring under the interface lock; false when it is not obtained.
template <typename Visit>
bool EachObject(Visit visit) {
  // The visitor runs with the lock held, so it must not call anything that takes the lock again:
  // that would wait out the time limit and fail.
  if (!Lock()) return false;
  if (p_obj_queue != nullptr) {
    const DISPLAY_OBJ_T* o = p_obj_queue;
    do {
      visit(o);
      o = o->next;
    } while (o != p_obj_queue);
  }
  Unlock();
  return true;
}
}  // namespace

int DISPMAN_Is_Layer_Available(int32_t layer) {
  if (layer < 0) return 0;
  bool used = false;
  // A lock that is not obtained reads as not available, the same answer as for a used layer.
  if (!EachObject([&](const DISPLAY_OBJ_T* o) { used = used || o->layer == layer; })) return 0;
  return used ? 0 : 1;
}

int32_t DISPMAN_Get_Top_Layer() {
  // Stays -1 when there are no objects or the lock is not obtained.
  int32_t top = -1;
  EachObject([&](const DISPLAY_OBJ_T* o) { top = o->layer > top ? o->layer : top; });
  return top;
}

int32_t DISPMAN_Get_Bottom_Layer() {
  int32_t bottom = -1;
  EachObject([&](const DISPLAY_OBJ_T* o) {
    // A negative value means none seen yet, which works because Create and Change_Layer refuse
    // negative layers. Layers 5, 2, 7 give 5, then 2, then 2.
    bottom = bottom < 0 || o->layer < bottom ? o->layer : bottom;
  });
  return bottom;
}

// Reads the count without the lock, so it does not wait; objects that are not shown count too.
int DISPMAN_Get_Total_Layer() { return obj_count; }

int DISPMAN_Set_LCD_Back_light(DISP_ID_T display, uint8_t level, uint8_t value) {
  return dispman_Set_LCD_Back_light(dispman_display(display), level, value);
}
int DISPMAN_Get_Composite_Buffer(DISP_ID_T display, void* out) {
  return dispman_Get_Composite_Buffer(dispman_display(display), out);
}
int DISPMAN_Set_Keep_Previous_Composite_Buffer(DISP_ID_T display, int on) {
  return dispman_Set_Keep_Previous_Composite_Buffer(dispman_display(display), on);
}
int DISPMAN_Get_Previous_Composite_Buffer(DISP_ID_T display, void* out) {
  return dispman_Get_Previous_Composite_Buffer(dispman_display(display), out);
}
