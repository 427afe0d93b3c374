// Objects of the display manager: their requests inside an update, the
// copies video objects are shown from, the display lists in layer order,
// and the application of committed updates to one display.
#include <cstring>
#include <initializer_list>

#include "dispman_internal.h"
#include "vmcs.h"

int video_obj_count = 0;

namespace {

constexpr const char* kFile = "dispman2\\dispman_object.c";

int Broken(int line) {
  vmcs_assert(0, line, kFile);
  return -1;
}

void ClearBlock(DISPMAN_BLOCK_T* b, DISPMAN_OBJECT_T* owner) {
  std::memset(b, 0, sizeof *b);
  b->owner = owner;
}

bool SameRect(const DISPMAN_RECT_T& a, const DISPMAN_RECT_T& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Inserts after every object of the same or a lower layer, before the
// composite-buffer objects.
void InsertBlock(DISPLAY_T* display, DISPMAN_BLOCK_T* block) {
  DISPMAN_BLOCK_T** link = &display->objects;
  while (*link != nullptr && (*link)->layer <= block->layer &&
         !((*link)->flags & DISPMAN_FLAG_COMPOSITE))
    link = &(*link)->next;
  block->next = *link;
  *link = block;
}

void UnlinkBlock(DISPLAY_T* display, DISPMAN_BLOCK_T* block) {
  for (DISPMAN_BLOCK_T** link = &display->objects; *link != nullptr; link = &(*link)->next)
    if (*link == block) {
      *link = block->next;
      block->next = nullptr;
      return;
    }
}

void AddToList(DISPLAY_T* display, DISPMAN_OBJECT_T* o) {
  o->current = o->pending;
  o->current.next = nullptr;
  o->current.owner = o;
  if ((o->current.flags & DISPMAN_FLAG_SCALED) && display->ext != nullptr)
    dispman_rect_scale(
        &o->current.dst_rect,
        (uint32_t)(uint16_t)display->ext->width | (uint32_t)(uint16_t)display->ext->height << 16,
        display->ext->size_committed);
  if (o->current.display == nullptr) return;
  DISPMAN_BLOCK_T* block = &o->current;
  if (o->current.flags & DISPMAN_FLAG_VIDEO) {
    DISPMAN_OBJECT_T* copy = dispman_object_alloc_copy(o);
    if (copy != nullptr) block = &copy->current;
  }
  InsertBlock(display, block);
  dispman_rect_or(&display->dirty, &o->current.dst_rect);
}

void RemoveFromList(DISPLAY_T* display, DISPMAN_OBJECT_T* o) {
  o->current.display = nullptr;
  UnlinkBlock(display, o->copy != nullptr ? &o->copy->current : &o->current);
  dispman_rect_or(&display->dirty, &o->current.dst_rect);
  if (o->copy != nullptr) {
    dispman_object_unuse_copy(o->copy);
    o->copy = nullptr;
  }
}

}  // namespace

void dispman_link_into_update(DISPMAN_UPDATE_T* update, DISPMAN_OBJECT_T* object) {
  if (object->update == update) return;
  object->update = update;
  object->requested.next = nullptr;
  DISPMAN_BLOCK_T** link = &update->list;
  while (*link != nullptr) link = &(*link)->next;
  *link = &object->requested;
}

int dispman_object_create(DISPMAN_OBJECT_T* object) {
  if (object == nullptr) return Broken(__LINE__);
  ClearBlock(&object->current, object);
  ClearBlock(&object->composite, object);
  ClearBlock(&object->pending, object);
  ClearBlock(&object->requested, object);
  object->committed_by = nullptr;
  object->update = nullptr;
  object->copy = nullptr;
  object->idle = 1;
  dispman_rect_set(&object->modified, 0, 0, 0, 0);
  return 0;
}

int dispman_object_delete(DISPMAN_OBJECT_T* object) {
  if (object == nullptr || object->requested.display != nullptr || object->update != nullptr ||
      object->committed_by != nullptr)
    return Broken(__LINE__);
  return 0;
}

int dispman_object_add(DISPMAN_UPDATE_T* update, DISPMAN_OBJECT_T* object, DISPLAY_T* display,
                       uint8_t flags, int32_t layer, const DISPMAN_RECT_T* destination,
                       DISPMAN_RESOURCE_T* resource, const DISPMAN_RECT_T* source,
                       VC_IMAGE_TRANSFORM_T transform) {
  if (update == nullptr || object == nullptr || display == nullptr || resource == nullptr ||
      destination == nullptr || source == nullptr)
    return Broken(__LINE__);
  if (object->requested.display != nullptr ||
      (object->update != nullptr && object->update != update))
    return Broken(__LINE__);
  dispman_link_into_update(update, object);
  DISPMAN_BLOCK_T& r = object->requested;
  r.resource = resource;
  r.flags = flags;
  r.layer = layer;
  r.dst_rect = *destination;
  r.src_rect = *source;
  r.transform = transform;
  r.display = display;
  ++resource->use_count;
  if (flags & DISPMAN_FLAG_VIDEO) ++video_obj_count;
  object->idle = 0;
  return 0;
}

int dispman_object_modify(DISPMAN_UPDATE_T* update, DISPMAN_OBJECT_T* object,
                          const DISPMAN_RECT_T* rectangle) {
  if (update == nullptr || object == nullptr || object->requested.display == nullptr ||
      (object->update != nullptr && object->update != update))
    return Broken(__LINE__);
  if (rectangle != nullptr) dispman_rect_or(&object->modified, rectangle);
  dispman_link_into_update(update, object);
  return 0;
}

int dispman_object_remove(DISPMAN_UPDATE_T* update, DISPMAN_OBJECT_T* object) {
  if (update == nullptr || object == nullptr || object->requested.display == nullptr ||
      (object->update != nullptr && object->update != update))
    return Broken(__LINE__);
  DISPMAN_BLOCK_T& r = object->requested;
  if (r.resource != nullptr) --r.resource->use_count;
  object->idle = 0;
  r.display = nullptr;
  dispman_link_into_update(update, object);
  if (r.flags & DISPMAN_FLAG_VIDEO) --video_obj_count;
  return 0;
}

DISPMAN_OBJECT_T* dispman_object_alloc_copy(DISPMAN_OBJECT_T* object) {
  DISPMAN_GLOBALS_T* g = dispman_globals();
  for (DISPMAN_COPY_SLOT_T& slot : g->copies) {
    if (slot.use_count != 0) continue;
    slot.object = *object;
    if (object->current.resource != nullptr) slot.resource = *object->current.resource;
    for (DISPMAN_BLOCK_T* b : {&slot.object.current, &slot.object.composite, &slot.object.pending,
                               &slot.object.requested}) {
      b->owner = &slot.object;
      b->resource = &slot.resource;
      b->next = nullptr;
    }
    slot.object.copy = nullptr;
    slot.use_count = 1;
    object->copy = &slot.object;
    return &slot.object;
  }
  vmcs_assert(0, __LINE__, kFile);  // every copy slot in use: the object is shown itself
  return nullptr;
}

namespace {
DISPMAN_COPY_SLOT_T* SlotOf(DISPMAN_OBJECT_T* copy) {
  for (DISPMAN_COPY_SLOT_T& slot : dispman_globals()->copies)
    if (&slot.object == copy) return &slot;
  return nullptr;
}
}  // namespace

int dispman_object_use_copy(DISPMAN_OBJECT_T* object) {
  DISPMAN_COPY_SLOT_T* slot = object != nullptr ? SlotOf(object->copy) : nullptr;
  if (slot == nullptr || slot->use_count + 1 >= 3) return Broken(__LINE__);
  ++slot->use_count;
  return 0;
}

int dispman_object_unuse_copy(DISPMAN_OBJECT_T* copy) {
  DISPMAN_COPY_SLOT_T* slot = SlotOf(copy);
  if (slot == nullptr || slot->use_count < 1 || slot->use_count > 2) return Broken(__LINE__);
  --slot->use_count;
  return 0;
}

void dispman_rescale_objects(DISPLAY_T* display) {
  if (display->ext == nullptr) return;
  for (DISPMAN_BLOCK_T* b = display->objects; b != nullptr; b = b->next) {
    DISPMAN_OBJECT_T* o = b->owner;
    if (!(b->flags & DISPMAN_FLAG_SCALED)) continue;
    b->dst_rect = o->pending.dst_rect;
    dispman_rect_scale(
        &b->dst_rect,
        (uint32_t)(uint16_t)display->ext->width | (uint32_t)(uint16_t)display->ext->height << 16,
        display->ext->size_committed);
  }
}

bool dispman_do_updates(DISPLAY_T* display) {
  bool changed = false;
  for (DISPMAN_UPDATE_T* u = dispman_globals()->updates; u != nullptr; u = u->next) {
    DISPMAN_BLOCK_T** link = &u->list;
    while (*link != nullptr) {
      DISPMAN_BLOCK_T* b = *link;
      DISPMAN_OBJECT_T* o = b->owner;
      DISPLAY_T* const C = o->current.display;
      DISPLAY_T* const P = b->display;
      bool done = true;
      if (C == nullptr && P == nullptr) {
        // Added and removed before it was ever shown.
      } else if (C != display && P != display) {
        done = false;  // the other display's
      } else if (P == nullptr) {
        RemoveFromList(display, o);
        changed = true;
      } else if (P == display && C == nullptr) {
        AddToList(display, o);
        changed = true;
      } else if (P == display && C != display) {
        done = false;  // the other display removes it first
      } else if (C == display && P != display) {
        RemoveFromList(display, o);
        changed = true;
        done = false;  // stays until the other display has added it
        if (P->ext != nullptr) P->ext->update_pending = 1;
        dispman_prod_isr(P);
      } else {
        const bool still = (o->current.flags & DISPMAN_FLAG_VIDEO) &&
                           o->current.layer == b->layer &&
                           SameRect(o->current.dst_rect, b->dst_rect);
        RemoveFromList(display, o);
        AddToList(display, o);
        changed = changed || !still;
      }
      if (done) {
        *link = b->next;
        b->next = nullptr;
        o->committed_by = nullptr;
        o->idle = 1;
        dispman_rect_set(&o->modified, 0, 0, 0, 0);
      } else {
        link = &b->next;
      }
    }
    u->apply_mask &= ~dispman_display_bit(display);
  }
  return changed;
}
